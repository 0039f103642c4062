// The game screen's input with the front end's quit dialog: it comes before
// every window, and Esc closes it before any window sees the key.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/WinGameInputFixture.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "frontend/MenuQuit.h"
#include "platform/MessageBox.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/FrontEndFixture.h"
#include "support/MousePoint.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuBook.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using input_test::Point;
using wingame_input_test::Log;
using wingame_input_test::LogWindow;

class WinGameInputTest : public WinGameInputFixtureOn<FrontEndFixture> {};

TEST_F(WinGameInputTest, TheQuitDialogComesBeforeEveryWindow) {
    g_game->windows->quit = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    g_game->windows->quit->Show(true);
    // Showing it hides the stacked windows; it is not one of them.
    EXPECT_TRUE(Stack().empty());
    // A window shown again while it is up still comes after it: presses and
    // moves outside its buttons are not consumed, and no window sees them.
    a->Show(true);
    log.clear();
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(150, 150)), 0);
    EXPECT_EQ(g_game->OnMouseMove(0, Point(150, 150)), 0);
    EXPECT_TRUE(log.empty());
    // Esc closes it before any window sees the key.
    EXPECT_EQ(g_game->OnKeyDown(27, 0), 1);
    EXPECT_FALSE(g_game->windows->quit->IsShown());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
    EXPECT_EQ(log, (Log{"a:key27"}));
}

}  // namespace
