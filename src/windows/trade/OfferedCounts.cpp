// The give and trade windows' typed quantities against the bag, once a frame.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "windows/GameWindows.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"

namespace {

// A cell's typed quantity kept within what its bag stack allows; the box shows
// the lowered value.
void ClampCell(ItemBag& bag, ItemBag::OfferWindow window, int32_t itemId, EditBox* box) {
    if (!box) return;
    const int typed = box->Number();
    const int kept = bag.ClampOffer(window, itemId, typed);
    if (kept == typed) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", kept);
    box->SetText(text);
}

}  // namespace

void GameWindows::ClampOfferedCounts(WinGame& game) {
    if (!game.item_bag) return;
    ItemBag& bag = *game.item_bag;
    bag.BeginOfferClamp();
    MenuExchange* trade = exchange.get();
    if (!give && !trade) return;
    for (int i = std::min(game.window_count, WinGame::kWindowStackSize) - 1; i >= 0; --i) {
        const MenuWindow* w = game.window_stack[i];
        if (!w) continue;
        if (give && w == give.get()) {
            for (int k = 0; k < MenuGive::kCells; ++k)
                ClampCell(bag, ItemBag::OfferWindow::Give, give->cells[k].item_id, give->count_boxes[k].get());
        } else if (trade && w == trade) {
            for (int k = 0; k < MenuExchange::kOwnCells; ++k)
                ClampCell(bag, ItemBag::OfferWindow::Trade, trade->cells[k].id, trade->count_boxes[k].get());
        }
    }
}
