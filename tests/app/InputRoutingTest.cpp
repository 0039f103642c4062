// The main window's mouse and key handlers, driven through the message map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WindowStack.h"
#include "support/InputFixture.h"
#include "ui/EditBox.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTalk.h"

namespace {

using namespace input_test;

class InputRoutingTest : public InputFixture {
protected:
    // Every front-end screen and the game screen, all shown, none consuming.
    void MakeScreens() {
        ClientObjects& o = Objects();
        auto* newLogin = o.menu_new_login.Make<Probe<MenuNewLogin>>("newlogin", &log);
        auto* login = o.menu_login.Make<Probe<MenuLogin>>("login", &log);
        auto* server = o.menu_server.Make<Probe<MenuServer>>("server", &log);
        auto* staff = o.menu_staff.Make<Probe<MenuStaff>>("staff", &log);
        auto* sel = o.menu_sel_person.Make<Probe<MenuSelPerson>>("selperson", &log);
        auto* agreement = o.menu_agreement.Make<Probe<MenuAgreement>>("agreement", &log);
        auto* game = o.game.Make<Probe<WinGame>>("game", &log);
        probes = {{"newlogin", newLogin}, {"login", login},         {"server", server}, {"staff", staff},
                  {"selperson", sel},     {"agreement", agreement}, {"game", game}};
        for (auto& p : probes) p.window->Show(true);
    }
    void SetResult(const std::string& name, int result) {
        for (auto& p : probes) {
            if (p.name != name) continue;
            if (auto* w = dynamic_cast<Probe<MenuNewLogin>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<MenuLogin>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<MenuServer>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<MenuStaff>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<MenuSelPerson>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<MenuAgreement>*>(p.window)) w->result = result;
            if (auto* w = dynamic_cast<Probe<WinGame>*>(p.window)) w->result = result;
        }
    }
    void Hide(const std::string& name) {
        for (auto& p : probes)
            if (p.name == name) p.window->Show(false);
    }
    struct Named {
        std::string name;
        MenuWindow* window;
    };
    std::vector<Named> probes;
    Log log;
};

Log Events(std::initializer_list<const char*> names, const char* event) {
    Log out;
    for (const char* n : names) out.push_back(std::string(n) + ":" + event);
    return out;
}

// A press goes to the shown screen in front (the first in drawing order) and
// to no screen behind it, whether it takes the press or not; the game takes
// presses only while no screen before the world is shown.
TEST_F(InputRoutingTest, PressesGoToTheScreenInFrontOrElseTheGame) {
    struct Case {
        const char* consumer;  // the one that returns non-zero, or ""
        std::vector<const char*> hidden;
        Log expected;
        int result;
    };
    const std::vector<const char*> screens = {"newlogin", "login", "server", "staff", "selperson", "agreement"};
    const Case cases[] = {
        {"", {}, Events({"newlogin"}, "down"), 0},
        {"login", {}, Events({"newlogin"}, "down"), 0},
        {"newlogin", {}, Events({"newlogin"}, "down"), 1},
        {"agreement", {"newlogin", "login", "server"}, Events({"staff"}, "down"), 0},
        {"selperson", {"newlogin", "login", "server", "staff"}, Events({"selperson"}, "down"), 1},
        {"game", {"newlogin"}, Events({"login"}, "down"), 0},
        {"game", screens, Events({"game"}, "down"), 1},
        {"", screens, Events({"game"}, "down"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.consumer) + "/" + std::to_string(c.hidden.size()) + " hidden");
        FreeClientGlobals();  // the screens of the previous case
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        log.clear();
        MakeScreens();
        if (*c.consumer) SetResult(c.consumer, 1);
        for (const char* h : c.hidden) Hide(h);
        EXPECT_EQ(app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 20)), c.result);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(app->left_down, 1);
    }
}

TEST_F(InputRoutingTest, ReleasesAndRightPresses) {
    MakeScreens();
    Hide("newlogin");
    Hide("login");
    SetResult("server", 1);
    // A left release goes to the front screen's release slot and ends the left_down state.
    app->left_down = 1;
    EXPECT_EQ(app->SendMessage(WM_LBUTTONUP, 0, Point(5, 5)), 1);
    EXPECT_EQ(log, Events({"server"}, "up"));
    EXPECT_EQ(app->left_down, 0);

    // A right release reaches the screen as a left release.
    log.clear();
    EXPECT_EQ(app->SendMessage(WM_RBUTTONUP, 0, Point(5, 5)), 1);
    EXPECT_EQ(log, Events({"server"}, "up"));

    // A right press goes to the game screen, and only while no screen is in front of it.
    log.clear();
    EXPECT_EQ(app->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Point(5, 5)), 0);
    EXPECT_TRUE(log.empty());
    for (const char* h : {"server", "staff", "selperson", "agreement"}) Hide(h);
    EXPECT_EQ(app->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Point(5, 5)), 0);
    EXPECT_EQ(log, Events({"game"}, "rdown"));
    EXPECT_EQ(app->left_down, 1);
    SetResult("game", 1);
    EXPECT_EQ(app->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Point(5, 5)), 1);

    // Without any shown screen nothing consumes a release.
    for (auto& p : probes) p.window->Show(false);
    log.clear();
    EXPECT_EQ(app->SendMessage(WM_LBUTTONUP, 0, Point(5, 5)), 0);
    EXPECT_EQ(app->SendMessage(WM_RBUTTONUP, 0, Point(5, 5)), 0);
    EXPECT_EQ(app->SendMessage(WM_RBUTTONDOWN, 0, Point(5, 5)), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRoutingTest, DoubleClickNeedsTheSamePointWithin300Ms) {
    struct Case {
        uint32_t first;
        uint32_t gap;
        int dx, dy;
        int expected;
    };
    const Case cases[] = {
        {1000, 299, 0, 0, 1},          {1000, 300, 0, 0, 0}, {1000, 0, 0, 0, 1},
        {1000, 299, 1, 0, 0},          {1000, 299, 0, 1, 0}, {1000, 5000, 0, 0, 0},
        {0xFFFFFF00u, 0x120, 0, 0, 1},  // across the clock's wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.gap << " d(" << c.dx << "," << c.dy << ")");
        ResetInputState();
        g_fakeNow = c.first;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 300));
        EXPECT_EQ(g_doubleClick, 0);
        g_fakeNow = c.first + c.gap;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(200 + c.dx, 300 + c.dy));
        EXPECT_EQ(g_doubleClick, c.expected);
    }
    // A third press right after a double click counts against the second one.
    g_fakeNow += 100;
    app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(200, 300));
    EXPECT_EQ(g_doubleClick, 1);
    // The very first press of a run is never a double click, even at (0, 0).
    ResetInputState();
    g_fakeNow = 10;
    app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(0, 0));
    EXPECT_EQ(g_doubleClick, 0);
}

class FakeHoverButton : public HoverButton {
public:
    void GetHoverRect(int& l, int& t, int& w, int& h) const override {
        l = 100;
        t = 100;
        w = 50;
        h = 20;
    }
    void OnMouseLeave(WPARAM, LPARAM lParam) override {
        ++leaves;
        last = lParam;
    }
    int leaves = 0;
    LPARAM last = 0;
};

TEST_F(InputRoutingTest, MovesOutsideTheGameAreaAreDropped) {
    MakeScreens();
    struct Case {
        LPARAM lParam;
        bool routed;
    };
    const Case cases[] = {
        {Point(1, 1), true},    {Point(799, 599), true}, {Point(0, 10), false},
        {Point(10, 0), false},  {Point(800, 10), false}, {Point(10, 600), false},
        {Point(-5, 10), false}, {Point(10, -1), false},  // a captured mouse left of or above the window
    };
    FakeHoverButton button;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.lParam);
        log.clear();
        g_hoverButton = &button;
        button.leaves = 0;
        EXPECT_EQ(app->SendMessage(WM_MOUSEMOVE, 0, c.lParam), -1);
        EXPECT_EQ(log.size(), c.routed ? 1u : 0u);
        // A dropped move does no hover work either.
        EXPECT_EQ(button.leaves, c.routed ? 1 : 0);
    }
    // The screen in front takes the move alone; the result stays -1.
    log.clear();
    Hide("newlogin");
    SetResult("login", 1);
    EXPECT_EQ(app->SendMessage(WM_MOUSEMOVE, 0, Point(50, 50)), -1);
    EXPECT_EQ(log, Events({"login"}, "move"));
    log.clear();
    SetResult("login", 0);
    EXPECT_EQ(app->SendMessage(WM_MOUSEMOVE, 0, Point(50, 50)), -1);
    EXPECT_EQ(log, Events({"login"}, "move"));
}

TEST_F(InputRoutingTest, HoverEndsOnlyWhenThePointerLeavesTheButton) {
    FakeHoverButton picture, text;
    struct Case {
        int x, y;
        bool leaves;
    };
    // The rectangle is (100, 100) 50 x 20; all four edges count as outside.
    const Case cases[] = {{125, 110, false}, {101, 101, false}, {149, 119, false}, {100, 110, true},
                          {150, 110, true},  {125, 100, true},  {125, 120, true},  {400, 400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        picture.leaves = text.leaves = 0;
        g_hoverButton = &picture;
        g_hoverTextButton = &text;
        app->SendMessage(WM_MOUSEMOVE, 0, Point(c.x, c.y));
        EXPECT_EQ(picture.leaves, c.leaves ? 1 : 0);
        EXPECT_EQ(text.leaves, c.leaves ? 1 : 0);
        EXPECT_EQ(g_hoverButton, c.leaves ? nullptr : &picture);
        EXPECT_EQ(g_hoverTextButton, c.leaves ? nullptr : &text);
        if (c.leaves) {
            EXPECT_EQ(picture.last, Point(c.x, c.y));
        }
    }
    g_hoverButton = g_hoverTextButton = nullptr;
}

WPARAM Wheel(int delta) { return WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16); }

TEST_F(InputRoutingTest, WheelPositionStaysWithinStartAndRange) {
    MenuLogin* list = Objects().menu_login.Make(nullptr, 0, 0, 0, 0);  // any window serves as the receiver
    list->Show(true);
    std::vector<int> seen;
    SetWheelHandler(
        list, [&](int pos) { seen.push_back(pos); }, 10, 20, 30, 7);
    // The first step starts from the thumb's place; the wheel turned towards
    // the player (a negative delta) moves on, as in every scrolling view; a
    // step past either end stops at it.
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0), 0);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(240), 0);  // one step whatever the size
    for (int i = 0; i < 3; ++i) app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0);
    EXPECT_EQ(seen, (std::vector<int>{27, 34, 40, 33, 26, 19, 12}));

    // A new registration (another list) starts from its own thumb's place; a
    // registration that reports its thumb's place steps from there.
    seen.clear();
    SetWheelHandler(
        list, [&](int pos) { seen.push_back(pos); }, 0, 50, 100, 1);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0);
    int thumb = 80;
    SetWheelHandler(
        list, [&](int pos) { seen.push_back(pos); }, 0, 50, 100, 1, [&thumb] { return thumb; });
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0);
    thumb = 5;  // dragged since
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(seen, (std::vector<int>{49, 81, 6}));

    // A hidden receiver takes nothing; a null window clears the registration.
    seen.clear();
    list->Show(false);
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0), 0);
    list->Show(true);
    SetWheelHandler(nullptr, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0), 0);
    EXPECT_TRUE(seen.empty());
}

// Before the world only the screen in front takes the wheel: a receiver left
// shown behind it (the server list under the login or creation screen) gets
// no step, and takes the wheel again once it is in front.
TEST_F(InputRoutingTest, ARegisteredReceiverBehindTheScreenInFrontTakesNoWheel) {
    MakeScreens();
    MenuWindow* behind = g_menuServer;
    int steps = 0;
    SetWheelHandler(
        behind, [&](int) { ++steps; }, 0, 0, 100, 10);
    for (const char* front : {"newlogin", "login"}) {
        SCOPED_TRACE(front);
        ASSERT_NE(FrontScreen(), behind);
        app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), Point(400, 300));
        EXPECT_EQ(steps, 0) << "the screen behind took the wheel";
        Hide(front);
    }
    ASSERT_EQ(FrontScreen(), behind);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), Point(400, 300));
    EXPECT_EQ(steps, 1);
    SetWheelHandler(nullptr, nullptr, 0, 0, 0, 0);
}

TEST_F(InputRoutingTest, WheelWithoutReceiverGoesToTheGame) {
    // No game screen: nothing to scroll.
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0), 0);
    EXPECT_EQ(app->SendMessage(WM_MBUTTONUP, 0, 0), 0);
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    g_game->Show(true);
    // The chat box scrolls (its scroll answers 1), or the dialogue when it is
    // the topmost window.
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0), 1);
    g_game->windows->talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
    g_game->windows->talk->Show(true);
    UpdateWindowStack(g_game->windows->talk.get());
    ASSERT_EQ(g_game->window_stack[0], g_game->windows->talk.get());
    EXPECT_EQ(app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0), 0);
    EXPECT_EQ(app->SendMessage(WM_MBUTTONUP, 0, 0), 1);
}

TEST_F(InputRoutingTest, SystemCursorShownOnlyOffTheGameArea) {
    // The cursor is reported in client coordinates, so the client area sits at (0, 0).
    WSetCursorPos(50, 60);
    app->cursor_shown = 1;
    app->SendMessage(WM_MOUSEMOVE, 0, Point(50, 60));
    EXPECT_EQ(app->cursor_shown, 0);
    WSetCursorPos(0, 60);
    app->SendMessage(WM_MOUSEMOVE, 0, Point(0, 60));
    EXPECT_EQ(app->cursor_shown, 1);
    // A captured pointer above the window comes as a negative place.
    app->SendMessage(WM_MOUSEMOVE, 0, Point(50, 60));
    EXPECT_EQ(app->cursor_shown, 0);
    app->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(50, -8));
    EXPECT_EQ(app->cursor_shown, 1);
    // Full screen leaves the system cursor to the frame loop.
    app->windowed = 0;
    WSetCursorPos(50, 60);
    app->SendMessage(WM_MOUSEMOVE, 0, Point(50, 60));
    EXPECT_EQ(app->cursor_shown, 1);
}

TEST_F(InputRoutingTest, WheelWithHugeValuesDoesNotOverflow) {
    MenuLogin* list = Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    list->Show(true);
    int last = 0;
    SetWheelHandler(
        list, [&](int pos) { last = pos; }, 2000000000, 2000000000, 2000000000, 2000000000);
    app->SendMessage(WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(last, INT32_MAX);
    SetWheelHandler(
        list, [&](int pos) { last = pos; }, -2000000000, 0, 10, 2000000000);
    for (int i = 0; i < 3; ++i) app->SendMessage(WM_MOUSEWHEEL, Wheel(120), 0);
    EXPECT_EQ(last, -2000000000);
}

TEST_F(InputRoutingTest, ModifierKeys) {
    ASSERT_NE(g_keyMods, nullptr);
    struct Step {
        uint32_t msg;
        WPARAM key;
        int result;
        uint8_t alt, ctrl, shift;
    };
    const Step steps[] = {
        {WM_SYSKEYDOWN, 18, -1, 1, 0, 0}, {WM_KEYDOWN, 17, 0, 1, 1, 0},  {WM_KEYDOWN, 16, 0, 1, 1, 1},
        {WM_KEYDOWN, 'A', 0, 1, 1, 1},    {WM_SYSKEYUP, 18, 0, 0, 1, 1}, {WM_KEYUP, 17, 0, 0, 0, 1},
        {WM_SYSKEYDOWN, 'X', 0, 0, 0, 1}, {WM_KEYUP, 16, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.msg << " " << s.key);
        EXPECT_EQ(app->SendMessage(s.msg, s.key, 0), s.result);
        EXPECT_EQ(g_keyMods->alt, s.alt);
        EXPECT_EQ(g_keyMods->ctrl, s.ctrl);
        EXPECT_EQ(g_keyMods->shift, s.shift);
    }
    g_keyMods->shift = 1;
    g_keyMods->Reset();
    EXPECT_EQ(g_keyMods->shift, 0);
}

class FakeEdit : public EditControl {
public:
    explicit FakeEdit(Log* log) : log_(log) {}
    int OnKeyDown(int vkey, LPARAM) override {
        log_->push_back("edit:key" + std::to_string(vkey));
        return 0;
    }
    int OnChar(int ch, LPARAM) override {
        log_->push_back("edit:char" + std::to_string(ch));
        return 0;
    }

private:
    Log* log_;
};

// Keys go to the login screen when it is in front, to the game while no
// screen is in front of it, and then to the focused edit control: with a
// screen in front, only to an edit box of that screen.
TEST_F(InputRoutingTest, KeysGoToLoginGameThenTheFocusedEdit) {
    MakeScreens();
    for (const char* h : {"newlogin", "login", "server", "staff", "selperson", "agreement"}) Hide(h);
    FakeEdit edit(&log);
    SetEditFocus(&edit, kEditKindBox);
    app->suppress_char = 1;
    EXPECT_EQ(app->SendMessage(WM_KEYDOWN, 'K', 0), 0);
    EXPECT_EQ(app->suppress_char, 0);
    // Results of the screens do not stop the key.
    EXPECT_EQ(log, (Log{"game:key75", "edit:key75"}));

    // While the chat line types, the edit control gets nothing.
    log.clear();
    g_game->chat_typing = 1;
    app->SendMessage(WM_KEYDOWN, 'K', 0);
    app->SendMessage(WM_CHAR, 'k', 0);
    EXPECT_EQ(log, (Log{"game:key75"}));
    g_game->chat_typing = 0;

    // Characters: the edit control gets them unless a handler returned -1.
    log.clear();
    EXPECT_EQ(app->SendMessage(WM_CHAR, 'k', 0), 0);
    EXPECT_EQ(log, (Log{"edit:char107"}));
    log.clear();
    app->suppress_char = 1;
    EXPECT_EQ(app->SendMessage(WM_CHAR, 'k', 0), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app->suppress_char, 0);
    app->SendMessage(WM_CHAR, 'k', 0);
    EXPECT_EQ(log, (Log{"edit:char107"}));

    // Without a focused control keys end at the game screen.
    log.clear();
    ClearEditFocus();
    app->SendMessage(WM_KEYDOWN, 'K', 0);
    app->SendMessage(WM_CHAR, 'k', 0);
    EXPECT_EQ(log, (Log{"game:key75"}));

    // The login screen in front takes the keys; the game behind it and an
    // edit control that is no box of the login screen take none.
    for (auto& p : probes)
        if (p.name == "login") p.window->Show(true);
    SetEditFocus(&edit, kEditKindBox);
    log.clear();
    app->SendMessage(WM_KEYDOWN, 'K', 0);
    app->SendMessage(WM_CHAR, 'k', 0);
    EXPECT_EQ(log, (Log{"login:key75"}));
    // Its own box takes them.
    log.clear();
    SetEditFocus(g_menuLogin->account_box.get(), kEditKindBox);
    app->SendMessage(WM_CHAR, 'k', 0);
    EXPECT_EQ(std::string(g_menuLogin->account_box->text), "k");
    ClearEditFocus();
}

TEST_F(InputRoutingTest, EditFocusAndTheChatLine) {
    Log unused;
    FakeEdit a(&unused), b(&unused);
    // Without a game the focus still moves.
    SetEditFocus(&a, kEditKindMemo);
    EXPECT_EQ(g_focusEdit, &a);
    EXPECT_EQ(g_focusEditKind, kEditKindMemo);
    a.focus = 1;
    ClearEditFocus();
    EXPECT_EQ(g_focusEdit, nullptr);
    EXPECT_EQ(a.focus, 0);

    Objects().game.Make(nullptr, 0, 0, 800, 600);
    struct Case {
        uint8_t chat_first;
        uint8_t typing_after_clear;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}}) {
        g_game->chat_first = c.chat_first;
        g_game->chat_typing = 1;
        SetEditFocus(&b, kEditKindBox);
        EXPECT_EQ(g_game->chat_typing, 0);
        b.focus = 1;
        ClearEditFocus();
        EXPECT_EQ(b.focus, 0);
        EXPECT_EQ(g_focusEdit, nullptr);
        EXPECT_EQ(g_game->chat_typing, c.typing_after_clear);
    }
}

TEST_F(InputRoutingTest, AltEnterSwitchesFullScreen) {
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    g_game->windows->setting = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
    ASSERT_TRUE(app->CreateMainWindow());
    const LPARAM alt = KF_ALTDOWN_LPARAM;

    // Enter without Alt is an ordinary character.
    EXPECT_EQ(app->SendMessage(WM_SYSCHAR, VK_RETURN, 0), 0);
    EXPECT_EQ(app->SendMessage(WM_CHAR, VK_RETURN, 0), 0);
    EXPECT_EQ(app->windowed, 1);
    EXPECT_FALSE(WGetBackend().IsFullScreen());

    EXPECT_EQ(app->SendMessage(WM_SYSCHAR, VK_RETURN, alt), -1);
    EXPECT_EQ(app->windowed, 0);
    EXPECT_TRUE(app->surface.IsActive());
    EXPECT_EQ(app->surface.GetCanvas(), app->CurrentCanvas());
    EXPECT_TRUE(WGetBackend().IsFullScreen());
    EXPECT_EQ(g_game->windows->setting->full_screen, 1);

    EXPECT_EQ(app->SendMessage(WM_SYSCHAR, VK_RETURN, alt), -1);
    EXPECT_EQ(app->windowed, 1);
    EXPECT_FALSE(app->surface.IsActive());
    EXPECT_FALSE(WGetBackend().IsFullScreen());
    EXPECT_EQ(g_game->windows->setting->full_screen, 0);

    // Another Alt character changes nothing here.
    EXPECT_EQ(app->SendMessage(WM_SYSCHAR, 'x', alt), -1);
    EXPECT_EQ(app->windowed, 1);
    app->MainWindow().Destroy();
}

// The game's arrow is drawn where the frame's last mouse message put the
// pointer, whatever came before it in the frame (a hand sends several moves a
// frame), in the window and in full screen, and through the switches between.
TEST_F(InputRoutingTest, TheArrowIsDrawnWhereTheLastMouseMessageOfTheFramePutThePointer) {
    Objects().shell.Make();
    g_screenShell->cursor = std::make_unique<GameCursor>();
    GameCursor& arrow = *g_screenShell->cursor;
    ASSERT_TRUE(app->CreateMainWindow());
    const LPARAM alt = KF_ALTDOWN_LPARAM;
    struct Msg {
        uint32_t msg;
        int x, y;
    };
    struct Frame {
        const char* what;
        std::vector<Msg> msgs;
        bool drawn;        // the game's arrow is drawn (not the system's pointer)
        int x = 0, y = 0;  // where
    };
    const int kX = 400, kY = 300;
    const Frame frames[] = {
        {"two moves", {{WM_MOUSEMOVE, kX - 100, kY - 100}, {WM_MOUSEMOVE, kX, kY}}, true, kX, kY},
        {"one move after them", {{WM_MOUSEMOVE, kX + 10, kY + 5}}, true, kX + 10, kY + 5},
        {"a press between moves",
         {{WM_MOUSEMOVE, kX + 20, kY + 10}, {WM_LBUTTONDOWN, kX + 20, kY + 10}, {WM_MOUSEMOVE, kX + 30, kY + 15}},
         true,
         kX + 30,
         kY + 15},
        {"the release, then a move",
         {{WM_LBUTTONUP, kX + 30, kY + 15}, {WM_MOUSEMOVE, kX + 40, kY + 20}},
         true,
         kX + 40,
         kY + 20},
        {"out of the window's left edge", {{WM_MOUSEMOVE, 30, 300}, {WM_MOUSEMOVE, -20, 300}}, false},
        {"back in", {{WM_MOUSEMOVE, 15, 300}, {WM_MOUSEMOVE, 60, 310}}, true, 60, 310},
        {"a frame without messages", {}, true, 60, 310},
        {"full screen between two moves",
         {{WM_MOUSEMOVE, 100, 100}, {WM_SYSCHAR, VK_RETURN, 0}, {WM_MOUSEMOVE, 120, 130}},
         true,
         120,
         130},
        {"moves in full screen", {{WM_MOUSEMOVE, 500, 400}, {WM_MOUSEMOVE, 510, 410}}, true, 510, 410},
        {"off the area in full screen", {{WM_MOUSEMOVE, -6, 410}}, true, -6, 410},
        {"back to the window after a move", {{WM_MOUSEMOVE, 300, 300}, {WM_SYSCHAR, VK_RETURN, 0}}, true, 300, 300},
        {"moves in the window again", {{WM_MOUSEMOVE, 250, 250}, {WM_MOUSEMOVE, 262, 266}}, true, 262, 266},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        // The engine takes the frame's messages in before it dispatches the
        // first: the back end's cursor is at the last of them.
        for (const Msg& m : f.msgs)
            if (m.msg != WM_SYSCHAR) WSetCursorPos(m.x, m.y);
        for (const Msg& m : f.msgs) {
            if (m.msg == WM_SYSCHAR)
                app->SendMessage(WM_SYSCHAR, VK_RETURN, alt);
            else
                app->SendMessage(m.msg, m.msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, Point(m.x, m.y));
        }
        arrow.mouse_x = arrow.mouse_y = -1000;  // not drawn this frame
        app->Idle();
        if (!f.drawn) {
            EXPECT_EQ(arrow.mouse_x, -1000) << "the arrow is drawn while the system's pointer shows";
            EXPECT_EQ(app->cursor_shown, 1);
            continue;
        }
        EXPECT_EQ(arrow.mouse_x, f.x);
        EXPECT_EQ(arrow.mouse_y, f.y);
    }
    EXPECT_EQ(app->windowed, 1);
    app->MainWindow().Destroy();
}

}  // namespace
