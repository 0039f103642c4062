// The HUD tooltips' fixture on a rank fixture `Base`: display-text line n reads
// "Ln:" (lines 92 and 87 name the vigour sects), the game objects with the
// hero's bars and pet gauges made and the role record's numbers set. The
// scene's tests take it on the scene's fixture; the one that moves the pointer
// through the game screen's input on the controls' (tests/control/HudTooltipTest.cpp).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/TextTable.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/DescPopup.h"

// Display-text line n reads "Ln:" (lines 92 and 87 name the vigour sects).
inline void LoadHudTooltipLines() {
    std::string table = "xx";
    for (int i = 0; i < 1880; ++i) {
        if (i == 92)
            table += "Monk\r\n";
        else if (i == 87)
            table += "Sage\r\n";
        else
            table += "L" + std::to_string(i) + ":\r\n";
    }
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 1877);
}

template <class Base>
class HudTooltipFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        LoadHudTooltipLines();
        Base::MakeGameObjects();
        game = g_game;
        role = g_roleAttr;
        game->bar_images[0].Create(20, 4);  // hero hp
        game->bar_images[1].Create(30, 4);  // hero mp
        game->pet_bars[0].Create(10, 4);
        game->pet_bars[1].Create(12, 4);
        role->exp = 500;
        role->next_level_exp = 900;
        role->hp = 40;
        role->max_hp = 50;
        role->mp = 7;
        role->max_mp = 9;
        role->vigour = 3;
        role->max_vigour = 4;
    }
    DescPopup& Popup() { return *game->desc_popup; }
    void Mark() {
        std::snprintf(Popup().text, sizeof Popup().text, "untouched");
        Popup().SetAnchor(-1, -1, -1, 0);
    }
    WinGame* game = nullptr;
    RoleAttr* role = nullptr;
};
