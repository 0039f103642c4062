// The give window's hover mark as the game screen's input moves the pointer
// over it: it follows the cells and goes when the pointer leaves the window.
#include <gtest/gtest.h>

#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "windows/trade/MenuGiveFixture.h"

namespace {

using wintest::At;

class MenuGiveTest : public MenuGiveFixtureOn<ControlFixture> {};

// The game's pointer routing: the hover mark follows the pointer from cell to
// cell and goes when the pointer leaves the window.
TEST_F(MenuGiveTest, TheHoverMarkGoesWhenThePointerLeavesTheWindow) {
    OpenFor(true);
    give->SetPos(200, 150);
    give->w = 230;  // the demo picture's size (none is loaded here)
    give->h = 185;
    Put(0, 0x100, 5, 1);
    Put(1, 0x200, 5, 1);
    Drop(0, 1);
    Drop(1, 3);
    g_game->windows->item_wnd->Show(false);
    const auto cell = [this](int c) { return At(give->x + 18 + 33 * (c % 3) + 10, give->y + (c < 3 ? 60 : 100)); };
    struct Step {
        const char* name;
        LPARAM at;
        int hovered;
    };
    const Step steps[] = {
        {"onto cell 1", cell(1), 2},
        {"onto cell 3", cell(3), 4},
        {"off the window onto the ground", At(100, 400), 0},
        {"back onto cell 1", cell(1), 2},
        {"off the window's top edge", At(give->x + 60, give->y - 5), 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        g_game->OnMouseMove(0, step.at);
        EXPECT_EQ(give->hovered_cell, step.hovered);
    }
}

}  // namespace
