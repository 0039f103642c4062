// The login screen: the account rules and the wait guard, focus moves by Tab,
// Enter and clicks, the remember mark, the web links from play.ini, the return
// and exit buttons, what the sent login line leaves behind, the spark, light and
// emote animations, and a golden picture of the screen (the status answers
// through the dispatcher: tests/records/frontend/MenuLoginTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrontEndFixtures.h"
#include "MenuLoginFixture.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

using namespace frontend_test;
using button_test::Solid;
using button_test::SolidTca;

namespace {

using login_test::kEmoteFrames;

using input_test::Point;
// Inside each control (all hit tests are strict).
LPARAM OnLogin() { return Point(479 + 5, 132 + 5); }
LPARAM OnReturn() { return Point(747 + 5, 500 + 5); }
LPARAM OnApply() { return Point(284 + 5, 494 + 5); }
LPARAM OnPay() { return Point(332 + 5, 494 + 5); }
LPARAM OnWeb() { return Point(378 + 5, 494 + 5); }
LPARAM OnExit() { return Point(471 + 5, 494 + 5); }
LPARAM OnAccount() { return Point(333 + 10, 150 + 10); }
LPARAM OnPassword() { return Point(333 + 10, 176 + 10); }

class MenuLoginTest : public MenuLoginFixtureOn<FrontEndFixture> {};

TEST_F(MenuLoginTest, AccountRulesDecideWhetherToConnect) {
    struct Case {
        const char* account;
        bool connects;
    };
    const Case cases[] = {
        {"abc", true},
        {"abcdefghijklmnopqrst", true},    // 20 bytes
        {"ab", false},                     // too short
        {"abcdefghijklmnopqrstu", false},  // 21 bytes
        {"", false},
        {"a bc", false},                             // a blank, whatever the length
        {"abcdefghij abcdefghijabcdefghij", false},  // both faults: the blank is told
    };
    LoadTexts({{1934, "Account: 3 to 20 characters"}, {1937, "No blanks in the account"}});
    MenuLogin& l = Make();
    l.Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        g_game->cursor->SetMode(0);
        g_game->notice_banner->Hide();
        connects = 0;
        l.account_box->SetText(c.account);
        l.login_button->state = 1;
        ClearEditFocus();  // as Enter leaves it
        l.OnLoginButton();
        EXPECT_EQ(connects, c.connects ? 1 : 0);
        // A refused name keeps the keyboard in its box, so that typing mends it.
        EXPECT_EQ(g_focusEdit, c.connects ? nullptr : l.account_box.get());
        EXPECT_EQ(g_game->notice_banner->IsShown(), !c.connects);
        if (!c.connects) {
            const bool blank = std::strchr(c.account, ' ') != nullptr;
            EXPECT_EQ(g_game->notice_banner->text, blank ? "No blanks in the account" : "Account: 3 to 20 characters");
        }
        EXPECT_EQ(g_game->cursor->CursorMode(), c.connects ? 49 : 0);
        EXPECT_EQ(l.login_button->state, c.connects ? 3 : 1);
    }
}

// A refused account name is told until the player acts (his next key or
// press), not for the banner's short life: he reads it before mending the name.
TEST_F(MenuLoginTest, ARefusedAccountIsToldUntilThePlayerActs) {
    LoadTexts({{1934, "Account: 3 to 20 characters"}});
    MenuLogin& l = Make();
    l.Show(true);
    l.account_box->SetText("ab");
    l.OnLoginButton();
    NoticeBanner& banner = *g_game->notice_banner;
    ASSERT_TRUE(banner.IsShown());
    WCanvas canvas(800, 600);
    for (int frame = 0; frame < 3 * NoticeBanner::kLifeStart / NoticeBanner::kLifeStep; ++frame) banner.Draw(&canvas);
    EXPECT_TRUE(banner.IsShown()) << "the refusal faded before the player acted";
    banner.EndLasting();
    EXPECT_FALSE(banner.IsShown());
}

TEST_F(MenuLoginTest, WaitCursorBlocksASecondLoginAndEveryClick) {
    MenuLogin& l = Make();
    l.Show(true);
    l.account_box->SetText("player");
    for (int mode : {15, 49, 50}) {
        SCOPED_TRACE(mode);
        g_game->cursor->SetMode(mode);
        l.OnLoginButton();
        EXPECT_EQ(connects, 0);
        l.remember = 1;
        EXPECT_EQ(l.OnLButtonDown(0, Point(335, 225)), 1);  // on the mark: consumed, nothing toggles
        EXPECT_EQ(l.remember, 1);
        EXPECT_EQ(l.OnLButtonDown(0, OnLogin()), 1);
        EXPECT_EQ(connects, 0);
    }
}

// Back always works: while a login waits for its answer, Back gives it up (the
// link ends, the wait cursor goes) and shows the server list again.
TEST_F(MenuLoginTest, BackWorksWhileALoginWaits) {
    FrontEndScreens().menu_server.Make(nullptr, 0, 0, 0, 0);
    SceneObjects().net.Make();
    MenuLogin& l = Make();
    for (int mode : {15, 49, 50}) {
        SCOPED_TRACE(mode);
        l.Show(true);
        g_menuServer->Show(false);
        g_game->cursor->SetMode(mode);
        g_net->stop.store(0);
        g_net->AwaitAnswer();
        l.OnLButtonDown(0, OnReturn());
        EXPECT_FALSE(l.IsShown());
        EXPECT_TRUE(g_menuServer->IsShown());
        EXPECT_EQ(g_game->cursor->CursorMode(), 0);
        EXPECT_EQ(g_net->stop.load(), 1);
        EXPECT_FALSE(g_net->AwaitingAnswer());
        EXPECT_EQ(l.login_button->state, 1);
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(MenuLoginTest, ShowTakesTheStoredNameAndFocusesTheRightBox) {
    MenuLogin& l = Make();
    l.remember = 0;
    l.Show(true);
    EXPECT_EQ(l.remember, 1);
    EXPECT_STREQ(l.Account(), "");
    EXPECT_EQ(g_focusEdit, l.account_box.get());

    WriteFile("vd.ini", "[USER]\nname=hero42\n");
    l.password_box->SetText("secret");
    l.remember = 0;
    l.Show(true);
    EXPECT_EQ(l.remember, 1);
    EXPECT_STREQ(l.Account(), "hero42");
    EXPECT_STREQ(l.Password(), "");
    EXPECT_EQ(g_focusEdit, l.password_box.get());
}

TEST_F(MenuLoginTest, TabAndEnterMoveTheFocus) {
    MenuLogin& l = Make();
    l.Show(true);  // no stored name: the account box
    EXPECT_EQ(l.OnKeyDown(MenuLogin::kKeyTab, 0), 1);
    EXPECT_EQ(g_focusEdit, l.password_box.get());
    l.OnKeyDown(MenuLogin::kKeyTab, 0);
    EXPECT_EQ(g_focusEdit, l.account_box.get());
    ClearEditFocus();
    l.OnKeyDown(MenuLogin::kKeyTab, 0);  // nothing focused: the account box
    EXPECT_EQ(g_focusEdit, l.account_box.get());
    EXPECT_EQ(l.OnKeyDown('A', 0), 1);
    EXPECT_EQ(g_focusEdit, l.account_box.get());

    Type("player");
    EXPECT_EQ(l.OnChar(MenuLogin::kCharEnter, 0), 1);  // account box: only moves on
    EXPECT_EQ(g_focusEdit, l.password_box.get());
    EXPECT_EQ(connects, 0);
    Type("pw");
    EXPECT_STREQ(l.Password(), "pw");
    l.OnChar(MenuLogin::kCharEnter, 0);  // password box: logs in
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(g_focusEdit, nullptr);
}

TEST_F(MenuLoginTest, EnterLeavesNoCopyOfThePassword) {
    MenuLogin& l = Make();
    l.Show(true);
    l.OnLButtonDown(0, OnPassword());
    Type("hunter2");
    l.OnLButtonDown(0, OnAccount());
    Type("player");
    Type("\r");  // with a password typed, Enter in the account box logs in
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(g_focusEdit, nullptr);
    EXPECT_EQ(std::string(g_editBoxText).find("hunter2"), std::string::npos);
}

TEST_F(MenuLoginTest, EnterWithNoFocusLogsIn) {
    MenuLogin& l = Make();
    l.Show(true);
    l.account_box->SetText("player");
    ClearEditFocus();
    l.OnChar(MenuLogin::kCharEnter, 0);
    EXPECT_EQ(connects, 1);
}

TEST_F(MenuLoginTest, ClicksFocusTheBoxes) {
    MenuLogin& l = Make();
    l.Show(true);
    EXPECT_EQ(l.OnLButtonDown(0, OnPassword()), 1);
    EXPECT_EQ(g_focusEdit, l.password_box.get());
    EXPECT_EQ(l.password_box->focused, 1);
    EXPECT_EQ(l.OnLButtonDown(0, OnAccount()), 1);
    EXPECT_EQ(g_focusEdit, l.account_box.get());
    EXPECT_EQ(l.password_box->focused, 0);
}

TEST_F(MenuLoginTest, RememberMarkTogglesOnItsEdges) {
    struct Case {
        int x, y;
        bool toggles;
    };
    const Case cases[] = {{332, 221, true},  {344, 233, true},  {338, 227, true}, {331, 227, false},
                          {345, 227, false}, {338, 220, false}, {338, 234, false}};
    MenuLogin& l = Make();
    l.Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        l.remember = 1;
        EXPECT_EQ(l.OnLButtonDown(0, Point(c.x, c.y)), 1);
        EXPECT_EQ(l.remember, c.toggles ? 0 : 1);
    }
}

TEST_F(MenuLoginTest, WebButtonsOpenOnlyHttpLinks) {
    WriteFile("play.ini",
              "[URLLINK]\nWeb=https://example.org/\nRegister=http://example.org/new\nPay=file:///etc/passwd\n");
    MenuLogin& l = Make();
    l.Show(true);
    l.OnLButtonDown(0, OnWeb());
    l.OnLButtonDown(0, OnApply());
    l.OnLButtonDown(0, OnPay());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/", "http://example.org/new"}));
}

TEST_F(MenuLoginTest, MissingPlayIniOpensNothing) {
    MenuLogin& l = Make();
    l.Show(true);
    l.OnLButtonDown(0, OnWeb());
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuLoginTest, ReturnShowsTheServerListAndExitEndsTheProgram) {
    FrontEndScreens().menu_server.Make(nullptr, 0, 0, 0, 0);
    MenuLogin& l = Make();
    l.Show(true);
    l.OnLButtonDown(0, OnReturn());
    EXPECT_FALSE(l.IsShown());
    EXPECT_TRUE(g_menuServer->IsShown());
    EXPECT_EQ(quits, 0);
    l.OnLButtonDown(0, OnExit());
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuLoginTest, SentLoginLineLeavesNoPasswordBehind) {
    MenuLogin& l = Make();
    l.Show(true);
    l.account_box->SetText("player");
    l.OnLButtonDown(0, OnPassword());
    Type("hunter2");
    l.OnLoginButton();
    EXPECT_EQ(l.login_button->state, 3);
    SendLoginLine();
    EXPECT_EQ(l.login_button->state, 1);
    EXPECT_STREQ(l.Password(), "");
    for (char c : l.password_box->text) EXPECT_EQ(c, '\0');
    EXPECT_EQ(g_focusEdit, nullptr);
    EXPECT_STREQ(l.Account(), "player");
}

TEST_F(MenuLoginTest, MouseMoveResetsButtonsAndHoversTheOneUnderThePointer) {
    MenuLogin& l = Make();
    l.Show(true);
    l.login_button->state = 3;
    EXPECT_EQ(l.OnMouseMove(0, OnWeb()), 1);
    EXPECT_EQ(l.login_button->state, 1);
    EXPECT_EQ(l.web_button->state, 2);
    EXPECT_EQ(g_hoverButton, static_cast<HoverButton*>(l.web_button.get()));
    login.reset();  // deleting the screen drops the hover pointer
    g_menuLogin = nullptr;
    EXPECT_EQ(g_hoverButton, nullptr);
}

TEST_F(MenuLoginTest, SparkWithoutSwingRisesStraightUp) {
    MenuLogin& l = Make();
    FireSpark s;
    s.x = 400;
    s.y = 450;
    s.vx = 0;
    s.swing = 0;
    s.vy = -2;
    s.amplitude = 3;
    s.life = s.life_left = 100;
    for (int g = 1; g <= 10; ++g) l.StepSpark(s, g);
    EXPECT_EQ(s.x, 400);
    EXPECT_EQ(s.y, 450 - 10 * 4);  // two steps of vy per frame
    EXPECT_EQ(s.life_left, 80);    // two life points per frame
}

TEST_F(MenuLoginTest, SparkSwingReversesThreeTimesAndDiesOut) {
    MenuLogin& l = Make();
    FireSpark s;
    s.vx = 1;
    s.swing = -1;  // r = 1 swings left first
    s.amplitude = 3;
    s.life = s.life_left = 10000;
    int reversals = 0, lastSwing = s.swing;
    for (int g = 0; g < 400; ++g) {
        l.StepSpark(s, g);
        if (s.swing != lastSwing) ++reversals;
        lastSwing = s.swing;
    }
    EXPECT_EQ(s.swing, 0);
    EXPECT_EQ(s.amplitude, 0);
    EXPECT_EQ(s.vx, 0);
    EXPECT_EQ(reversals, 3);  // -1 -> 1 -> -1 -> 0
}

TEST_F(MenuLoginTest, DeadSparkRespawnsInTheFireArea) {
    MenuLogin& l = Make();
    for (int i = 0; i < 200; ++i) {
        FireSpark s;
        s.life = 100;
        s.life_left = 1;
        l.StepSpark(s, 1);
        SCOPED_TRACE(i);
        EXPECT_GE(s.x, 300 - 2);
        EXPECT_LT(s.x, 470 + 2);
        EXPECT_GE(s.y, 380 - 4);
        EXPECT_LT(s.y, 500);
        EXPECT_GE(s.life, 64);
        EXPECT_LT(s.life, 128);
        EXPECT_GE(s.frame, 0);
        EXPECT_LT(s.frame, l.fire_frame_count);
    }
}

TEST_F(MenuLoginTest, LightPlaysOnceThenLoopsItsLastFrames) {
    MenuLogin& l = Make();
    WCanvas canvas(800, 600);
    std::vector<int> frames;
    for (int i = 0; i < 250; ++i) {
        canvas.Clear(0);
        l.Draw(&canvas);
        if (frames.empty() || frames.back() != l.light_frame) frames.push_back(l.light_frame);
    }
    std::vector<int> want;
    for (int f = 0; f <= 15; ++f) want.push_back(f);
    for (int loop = 0; loop < 2; ++loop)
        for (int f = 9; f <= 15; ++f) want.push_back(f);
    ASSERT_GE(frames.size(), want.size());
    frames.resize(want.size());
    EXPECT_EQ(frames, want);
}

TEST_F(MenuLoginTest, EmoteDelaysCoverEveryFrame) {
    MenuLogin& l = Make();
    ASSERT_EQ(l.emote.count, kEmoteFrames);
    EXPECT_EQ(l.EmoteDelay(0), 2500);
    EXPECT_EQ(l.EmoteDelay(6), 500);
    EXPECT_EQ(l.EmoteDelay(9), MenuLogin::kDefaultEmoteDelay);
    EXPECT_EQ(l.EmoteDelay(1000), MenuLogin::kDefaultEmoteDelay);
    l.Show(true);
    WCanvas canvas(800, 600);
    // Walk the whole animation twice with the clock: every frame is reached and
    // the count wraps to 0.
    int seen = 0;
    for (int step = 0; step < 2 * kEmoteFrames; ++step) {
        g_fakeNow += 2600;
        l.Draw(&canvas);
        seen |= 1 << l.emote_frame;
    }
    EXPECT_EQ(seen, (1 << kEmoteFrames) - 1);
}

TEST_F(MenuLoginTest, FirstLoginFlagIsRead) {
    EXPECT_EQ(Make().first_login, 1);  // default "1"
    login.reset();
    WriteFile("vd.ini", "[LOGIN]\nFirstLogin=0\n");
    EXPECT_EQ(Make().first_login, 0);
}

TEST_F(MenuLoginTest, GoldenLoginScreen) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    WriteFile("vd.ini", "[USER]\nname=player\n");
    MenuLogin& l = Make();
    l.Show(true);
    l.OnLButtonDown(0, OnPassword());
    Type("pw1234");
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    l.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "login_screen", "tests/frontend/golden");
}

}  // namespace
