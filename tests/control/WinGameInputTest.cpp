// The game screen's input: presses, moves, releases and keys offered to the open
// windows from the front, window dragging and F12 (the quit dialog first:
// tests/frontend/game/WinGameInputTest.cpp; the messages through the
// application: tests/app/control/WinGameInputTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/WinGameInputFixture.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WEngine.h"
#include "scene/GameCursor.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/ControlFixture.h"
#include "support/MousePoint.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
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

class WinGameInputTest : public WinGameInputFixtureOn<ControlFixture> {};

TEST_F(WinGameInputTest, PressGoesToTheFrontmostWindowUnderThePointer) {
    ASSERT_EQ(Stack(), (std::vector<MenuWindow*>{a, b, c}));
    struct Case {
        int x, y;
        Log expected;
        int result;
    };
    const Case cases[] = {
        {150, 150, {"a:down"}, 1},  // both a and b contain it: the front one takes it
        {190, 190, {"a:down"}, 1},  // right and bottom edges are inside
        {195, 195, {"b:down"}, 1},
        {700, 50, {}, 0},  // nobody there
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        log.clear();
        EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(k.x, k.y)), k.result);
        EXPECT_EQ(log, k.expected);
        EXPECT_EQ(g_mouseDown, 1);
        EXPECT_EQ(g_dragWindow, nullptr);
    }
    // A window that refuses the press still takes it; b came to the front above.
    ASSERT_EQ(Stack(), (std::vector<MenuWindow*>{b, a, c}));
    c->mouse_result = 0;
    c->redraw = 0;
    log.clear();
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(450, 350)), 1);
    EXPECT_EQ(log, Log{"c:down"});
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{c, b, a}));
    EXPECT_EQ(c->redraw, 1);

    // A hidden window is passed over: the press falls through to b.
    a->Show(false);
    a->shown = true;  // shown again without telling the stack: still out of it
    log.clear();
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(150, 150)), 1);
    EXPECT_EQ(log, Log{"b:down"});
}

TEST_F(WinGameInputTest, TheChatToolBarKeepsItsPlaceWhenPressed) {
    MenuOthers* bar = g_game->windows->others.get();
    bar->SetPos(600, 500);
    bar->w = 100;
    bar->h = 50;
    bar->Show(true);
    a->Show(true);
    ASSERT_EQ(Stack().front(), a);
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(650, 520)), 1);
    EXPECT_EQ(Stack().front(), a);
    EXPECT_EQ(Stack()[1], bar);
}

TEST_F(WinGameInputTest, DraggingMovesTheGrabbedWindowAndKeepsItsHome) {
    b->grab = true;
    b->SetPos(100, 100);  // its first position becomes its home
    ASSERT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(110, 110)), 1);
    ASSERT_EQ(g_dragWindow, b);
    // The press on a window behind brought it to the front.
    ASSERT_EQ(Stack().front(), b);

    c->Show(true);  // another window comes to the front meanwhile
    b->redraw = 0;
    log.clear();
    EXPECT_EQ(g_game->OnMouseMove(MK_LBUTTON, Point(130, 125)), 1);
    EXPECT_EQ(b->x, 120);
    EXPECT_EQ(b->y, 115);
    EXPECT_EQ(b->redraw, 1);
    EXPECT_EQ(Stack().front(), b);  // dragged back to the front
    EXPECT_TRUE(log.empty());       // a movable window does not see the moves
    EXPECT_EQ(g_game->OnMouseMove(MK_LBUTTON, Point(100, 200)), 1);
    EXPECT_EQ(b->x, 90);
    EXPECT_EQ(b->y, 190);
    EXPECT_EQ(b->home_x, 100);
    EXPECT_EQ(b->home_y, 100);

    // A window that is not movable gets the drag's moves instead.
    b->movable = 0;
    EXPECT_EQ(g_game->OnMouseMove(MK_LBUTTON, Point(300, 300)), 1);
    EXPECT_EQ(log, Log{"b:move"});
    EXPECT_EQ(b->x, 90);

    // The release ends the drag; later moves only hover.
    b->movable = 1;
    EXPECT_EQ(g_game->HandleLButtonUp(0, Point(300, 300)), 1);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(g_dragWindow, nullptr);
    EXPECT_EQ(g_game->OnMouseMove(0, Point(320, 320)), 0);
    EXPECT_EQ(b->x, 90);
}

TEST_F(WinGameInputTest, AWindowWithoutHomeTakesItsFirstDraggedPositionAsHome) {
    // Constructed at (140, 140) without a remembered position.
    ASSERT_EQ(a->home_x, MenuWindow::kHomeUnset);
    a->grab = true;
    g_game->OnLButtonDown(MK_LBUTTON, Point(150, 150));
    g_game->OnMouseMove(MK_LBUTTON, Point(160, 155));
    EXPECT_EQ(a->x, 150);
    EXPECT_EQ(a->home_x, 150);
    EXPECT_EQ(a->home_y, 145);
}

TEST_F(WinGameInputTest, MovesHoverTheFrontmostWindowAndNameTheDescriptionSubject) {
    ASSERT_NE(g_game->desc_popup, nullptr);
    log.clear();
    EXPECT_EQ(g_game->OnMouseMove(0, Point(150, 150)), 1);
    EXPECT_EQ(log, Log{"a:move"});
    EXPECT_EQ(g_game->desc_popup->subject, a);
    // Off every window the popup follows the pointer and describes nothing.
    g_game->desc_popup->SetAnchor(1, 2, 3, 1);
    EXPECT_EQ(g_game->OnMouseMove(0, Point(700, 50)), 0);
    EXPECT_EQ(g_game->desc_popup->subject, nullptr);
    EXPECT_EQ(g_game->desc_popup->anchored, 0);
    EXPECT_EQ(g_game->desc_popup->top, 700);
    EXPECT_EQ(g_game->desc_popup->bottom, 50);
}

TEST_F(WinGameInputTest, ReleasesGoToTheWindowUnderThePointer) {
    log.clear();
    EXPECT_EQ(g_game->HandleLButtonUp(0, Point(150, 150)), 1);
    EXPECT_EQ(g_game->HandleRButtonUp(0, Point(450, 350)), 1);
    EXPECT_EQ(log, (Log{"a:up", "c:up"}));
    // Off every window a release is still taken.
    log.clear();
    EXPECT_EQ(g_game->HandleLButtonUp(0, Point(700, 50)), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(WinGameInputTest, KeysGoFrontToBackUntilAWindowTakesOne) {
    struct Case {
        int a_result, b_result;
        bool b_shown;
        Log expected;
        int result;
    };
    const Case cases[] = {
        {1, 1, true, {"a:key65", "b:key65", "c:key65"}, 0},  // nobody takes it
        {1, 0, true, {"a:key65", "b:key65"}, 1},             // b takes it: c never sees it
        {0, 0, true, {"a:key65"}, 1},
        {1, 0, false, {"a:key65", "c:key65"}, 0},  // a hidden window is skipped
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected.size());
        a->key_result = k.a_result;
        b->key_result = k.b_result;
        // Stack order a, b, c (b left out when hidden).
        c->Show(true);
        b->Show(k.b_shown);
        a->Show(true);
        log.clear();
        EXPECT_EQ(g_game->OnKeyDown('A', 0), k.result);
        EXPECT_EQ(log, k.expected);
    }
}

TEST_F(WinGameInputTest, AltFunctionKeysActAsFunctionKeys) {
    log.clear();
    EXPECT_EQ(g_game->HandleSysKeyDown(116, 0), -1);  // Alt+F5
    EXPECT_EQ(log, (Log{"a:key116", "b:key116", "c:key116"}));
    log.clear();
    EXPECT_EQ(g_game->HandleSysKeyDown('X', 0), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(g_game->HandleKeyUp(17, 0), 0);
    EXPECT_EQ(g_game->HandleChar('x', 0), 0);
}

TEST_F(WinGameInputTest, KeyLeftOfOneOpensAndClosesTheChatToolbarPanel) {
    ASSERT_TRUE(g_game->windows->others);
    g_game->windows->others->Show(false);
    EXPECT_EQ(g_game->HandleSysKeyDown(192, 0), -1);
    EXPECT_TRUE(g_game->windows->others->IsShown());
    EXPECT_EQ(g_game->windows->others->panel_mode, 1);
    EXPECT_EQ(g_game->HandleSysKeyDown(192, 0), -1);
    EXPECT_EQ(g_game->windows->others->panel_mode, 0);
    EXPECT_TRUE(g_game->windows->others->IsShown());  // the bar stays
    EXPECT_EQ(g_game->HandleSysKeyDown(192, 0), -1);
    EXPECT_EQ(g_game->windows->others->panel_mode, 1);
}

TEST_F(WinGameInputTest, PressesOnTheChatToolbarTextPanelPickAndCloseIt) {
    SceneObjects().role_attr.Make();
    g_roleAttr->vip_flag = 1;
    MenuOthers& bar = *g_game->windows->others;
    bar.Show(true);
    // The panel shows the text; a pick inserts the code.
    std::snprintf(bar.panel_texts[1][2].text, sizeof bar.panel_texts[1][2].text, "%s", "Wave!");
    std::snprintf(bar.panel_texts[1][2].code, sizeof bar.panel_texts[1][2].code, "%s", "wave");
    bar.panel_texts[1][2].shown = 1;
    auto press = [](int x, int y) { return g_game->OnLButtonDown(0, LPARAM((y << 16) | x)); };
    struct Case {
        const char* name;
        int x, y;
        int panel_after;
        char letter;
        const char* chat;
    };
    const Case cases[] = {
        {"third colour box", 489 + 46 + 5, 395, 0, 'Y', ""},
        {"last colour box, right edge", 502 + 138, 403, 0, 'W', ""},
        {"between two boxes", 489 + 15, 395, 2, 0, ""},  // no text entry there either
        {"an empty text entry", 35, 55, 2, 0, ""},
        {"the text entry of row 1, column 2", 30 + 140 + 5, 50 + 20 + 5, 0, 0, "*wave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.panel_mode = 2;
        g_game->vip_letter = 0;
        g_game->chat_typing = 0;
        g_game->chat_input->Clear();
        press(c.x, c.y);
        EXPECT_EQ(bar.panel_mode, c.panel_after);
        EXPECT_EQ(g_game->vip_letter, c.letter);
        EXPECT_STREQ(g_game->chat_input->text, c.chat);
        EXPECT_EQ(g_game->chat_typing, c.chat[0] ? 1 : 0);
    }
}

TEST_F(WinGameInputTest, F12PutsEveryOpenWindowBackHome) {
    b->SetPos(100, 100);
    b->SetPos(300, 250);  // moved since: the home stays (100, 100)
    c->SetPos(400, 300);
    c->SetPos(10, 20);
    b->redraw = c->redraw = a->redraw = 0;
    g_game->OnKeyDown(123, 0);
    EXPECT_EQ(b->x, 100);
    EXPECT_EQ(b->y, 100);
    EXPECT_EQ(c->x, 400);
    EXPECT_EQ(c->y, 300);
    EXPECT_EQ(b->redraw, 1);
    EXPECT_EQ(c->redraw, 1);
    // A window never placed since its construction has no home and stays.
    EXPECT_EQ(a->x, 140);
    EXPECT_EQ(a->y, 140);
    EXPECT_EQ(a->redraw, 1);

    // A hidden window has left the stack and is not moved.
    b->SetPos(300, 250);
    b->Show(false);
    g_game->OnKeyDown(123, 0);
    EXPECT_EQ(b->x, 300);
}

TEST_F(WinGameInputTest, GameWindowsJoinTheStackWhenShown) {
    g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    MenuItemWnd* items = g_game->windows->item_wnd.get();
    items->Show(true);
    EXPECT_EQ(Stack().front(), items);
    EXPECT_EQ(g_game->window_count, 4);
    items->Show(false);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{a, b, c}));
}

// The sect map keeps the keys it is offered while it is open.
TEST_F(WinGameInputTest, TheSectMapTakesKeyUpsAndCharacters) {
    auto& dak = g_game->windows->dak;
    if (!dak) dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);
    dak->shown = 1;
    EXPECT_EQ(g_game->HandleKeyUp(17, 0), 1);
    EXPECT_EQ(g_game->HandleChar('x', 0), 1);
    dak->shown = 0;
    EXPECT_EQ(g_game->HandleKeyUp(17, 0), 0);
}

}  // namespace

// A press on the chat's scroll-back pane closes it and ends a pointer that
// waits for a character (the add-friend crosshair): the pointer does not stay
// armed over the HUD until Escape.
TEST_F(WinGameInputTest, APressOnTheChatsScrollBackPaneEndsTheAddFriendPointer) {
    ASSERT_TRUE(g_game->cursor && g_game->chat_box);
    GameCursor& cursor = *g_game->cursor;
    ChatBox& chat = *g_game->chat_box;
    for (int i = 0; i < 40; ++i) chat.AddMessage(("line " + std::to_string(i)).c_str(), 0);
    for (const int armed : {MenuOthers::kAddMode, MenuOthers::kAddSteadyMode}) {
        SCOPED_TRACE(armed);
        chat.PageUp();
        ASSERT_TRUE(chat.scrolled_back) << "the pane did not open";
        cursor.SetMode(armed, "friend +");
        const int x = chat.geom.x + 20, y = chat.geom.y + chat.line_h / 2;
        g_game->OnLButtonDown(MK_LBUTTON, Point(x, y));
        g_game->OnLButtonUp(0, Point(x, y));
        EXPECT_FALSE(chat.scrolled_back) << "the press did not close the pane";
        EXPECT_NE(cursor.mode, MenuOthers::kAddMode);
        EXPECT_NE(cursor.mode, MenuOthers::kAddSteadyMode);
    }
    cursor.SetMode(0);
}

TEST_F(WinGameInputTest, TheChatToolbarsAddButtonPressedAgainEndsItsPointer) {
    ASSERT_TRUE(g_game->cursor);
    GameCursor& cursor = *g_game->cursor;
    MenuOthers& bar = *g_game->windows->others;
    bar.LoadSkin(0);
    bar.Show(true);
    MenuButton* add = bar.buttons[0];
    ASSERT_TRUE(add);
    if (add->geom.w <= 0 || add->geom.h <= 0) add->geom.w = add->geom.h = 18;  // no picture in the test data
    const int x = bar.x + add->geom.x + add->geom.w / 2, y = bar.y + add->geom.y + add->geom.h / 2;
    const auto click = [&] {
        g_game->OnLButtonDown(MK_LBUTTON, Point(x, y));
        g_game->OnLButtonUp(0, Point(x, y));
    };
    cursor.SetMode(0);
    click();
    ASSERT_EQ(cursor.mode, MenuOthers::kAddMode) << "the first press arms the add-friend pointer";
    // Pressed again, in its entry animation or once steady, it disarms the pointer.
    for (const int armed : {MenuOthers::kAddMode, MenuOthers::kAddSteadyMode}) {
        SCOPED_TRACE(armed);
        cursor.SetMode(armed, "friend +");
        click();
        EXPECT_NE(cursor.mode, armed);
        EXPECT_NE(cursor.mode, MenuOthers::kAddMode);
        EXPECT_NE(cursor.mode, MenuOthers::kAddSteadyMode);
    }
    cursor.SetMode(0);
}
