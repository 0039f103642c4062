// The game screen's windows as the application hands them its messages: a
// press, drag and release, a key, and typing into the front window's focused
// box arriving once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "control/WinGameInputFixture.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "platform/MessageBox.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/GlobalsFixture.h"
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

class WinGameInputTest : public WinGameInputFixtureOn<GlobalsFixture> {};

// The whole road: the main window's messages reach the game's windows.
TEST_F(WinGameInputTest, MessagesReachTheWindowsThroughTheApplication) {
    WEngine_SetHeadless(true);
    SetMessageBoxHeadless(true);
    WResetBackend();
    auto* app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    b->grab = true;
    log.clear();
    EXPECT_EQ(app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(105, 105)), 1);
    EXPECT_EQ(app->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(125, 115)), -1);
    EXPECT_EQ(b->x, 120);
    EXPECT_EQ(b->y, 110);
    EXPECT_EQ(app->SendMessage(WM_LBUTTONUP, 0, Point(125, 115)), 1);
    EXPECT_EQ(g_dragWindow, nullptr);
    b->key_result = 0;
    EXPECT_EQ(app->SendMessage(WM_KEYDOWN, 'K', 0), 0);
    EXPECT_EQ(log, (Log{"b:down", "b:up", "b:key75"}));
    Objects().app.Reset();
    WResetBackend();
}

// A window in front types a character into its own box; when that box also has
// the input focus the application must not type it a second time.
TEST_F(WinGameInputTest, TypingInTheFrontWindowsFocusedBoxArrivesOnce) {
    WEngine_SetHeadless(true);
    SetMessageBoxHeadless(true);
    WResetBackend();
    auto* app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    GameWindows& w = *g_game->windows;
    struct Case {
        const char* name;
        std::function<EditBox*()> show;  // shows the window in front, returns its box
    };
    const Case cases[] = {
        {"point-card market",
         [&w] {
             if (!w.dian_card) w.dian_card = std::make_unique<MenuDianCard>(nullptr, 0, 0, 0, 0);
             w.dian_card->Show(true);
             return w.dian_card->amount_box.get();
         }},
        {"book",
         [&w] {
             if (!w.book) w.book = std::make_unique<MenuBook>(nullptr, 0, 0, 0, 0);
             w.book->Show(true);
             return w.book->level_input.get();
         }},
        {"shop",
         [&w] {
             if (!w.buy) w.buy = std::make_unique<MenuBuy>(nullptr, 0, 0, 0, 0);
             w.buy->Show(true);
             return w.buy->count_box.get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditBox* box = c.show();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(g_game->window_stack[0] != nullptr, true);
        box->Reset();
        SetEditFocus(box, kEditKindBox);
        box->focused = 1;
        app->SendMessage(WM_CHAR, '7', 0);
        EXPECT_STREQ(box->text, "7");
        ClearEditFocus();
        box->focused = 0;
        g_game->window_stack[0]->Show(false);
    }
    Objects().app.Reset();
    WResetBackend();
}

}  // namespace
