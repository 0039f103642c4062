// The give window's fixture on a rank fixture `Base` (tradetest::TradeFixtureOn):
// the give and item windows made, money in hand, the window opened for a
// person and items carried onto its cells.
#pragma once
#include <cstring>
#include <memory>

#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeWindowSupport.h"

template <class Base>
class MenuGiveFixtureOn : public tradetest::TradeFixtureOn<Base> {
protected:
    using Fixture = tradetest::TradeFixtureOn<Base>;
    void SetUp() override {
        Fixture::SetUp();
        g_game->windows->give = std::make_unique<MenuGive>(nullptr, 0, 0, 0, 0);
        g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
        give = g_game->windows->give.get();
        g_roleAttr->cash = 1000;
    }
    void OpenFor(bool player) {
        Person p(false);
        p.is_player = player ? 1 : 0;
        p.id = 0x30;
        p.real_id = 4242;
        std::strcpy(p.charname, "Mei");
        give->OpenFor(&p);
        g_game->windows->item_wnd->Show(true);
    }
    // Carries bag slot `slot` onto cell `cell`.
    void Drop(int slot, int cell) {
        Fixture::Bag().picked_slot = slot;
        Fixture::Cursor().SetMode(16);
        give->OnLButtonDown(0, wintest::At(give->x + 19 + 33 * (cell % 3) + 3, give->y + (cell < 3 ? 60 : 100)));
    }
    MenuGive* give = nullptr;
};
