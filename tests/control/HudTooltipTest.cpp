// The head-up display's tooltip as the game screen's input moves the pointer:
// a move onto the experience bar is taken by the tooltip, and while the pointer
// rests each frame takes the newest numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/WCanvas.h"
#include "scene/HudTooltipFixture.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "ui/DescPopup.h"

namespace {

class HudTooltipTest : public HudTooltipFixtureOn<ControlFixture> {};

TEST_F(HudTooltipTest, TheMouseMoveAndTheFrameKeepTheNumbersCurrent) {
    // A move onto the experience bar is taken by the tooltip.
    Mark();
    EXPECT_EQ(game->OnMouseMove(0, LPARAM(100 | (15 << 16))), 1);
    EXPECT_STREQ(Popup().text, "L1869:500\nL1870:900\n");
    EXPECT_EQ(game->mouse_x, 100);
    // Elsewhere on the map the move goes on to the rest of the screen.
    Mark();
    EXPECT_EQ(game->OnMouseMove(0, LPARAM(500 | (400 << 16))), 0);
    EXPECT_EQ(std::string(Popup().text).find("L18"), std::string::npos);
    // While the mouse rests, each frame takes the newest numbers.
    game->OnMouseMove(0, LPARAM(80 | (60 << 16)));
    role->hp = 12;
    WCanvas canvas(992, 728);
    game->Draw(&canvas);
    EXPECT_STREQ(Popup().text, "L1871:12/50");
}

}  // namespace
