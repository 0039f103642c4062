#include "app/ClientObjects.h"
#include "records/HandleServerMsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/MainApp.h"
#include "core/Config.h"
#include "engine/WEngine.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "records/HandleWorldMsg.h"
#include "records/RoleAttrMsg.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"

namespace {

struct Seen {
    uint8_t type;
    uint8_t n;
};
std::vector<Seen> g_seen;
void Spy(RecordView r) { g_seen.push_back({r.U8(1), r.U8(0)}); }

class HandleServerMsgTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        g_hero->id = 77;
        g_loginSession = {};
        saved_ = g_shortRoutes;
        g_seen.clear();
    }
    void TearDown() override {
        g_shortRoutes = saved_;
        SetClockSource(nullptr);
        GlobalsFixture::TearDown();
    }
    // Sends every record of the world dispatcher's and the role-attribute
    // handler's types to the spy.
    void SpyOnHandlers() {
        for (auto& h : g_shortRoutes)
            if (h == &HandleWorldMsg || h == &HandleRoleAttrMsg) h = &Spy;
    }
    static void Handle(std::vector<uint8_t> buf) { HandleServerMsg(buf.data(), buf.size()); }

    static std::vector<uint8_t> Greeting(uint8_t firstKeyByte, uint32_t serverTime) {
        std::vector<uint8_t> key(32);
        for (size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(firstKeyByte + i);
        return RecordBuilder::Short(73).U8(1).U8(0xAA).U8(0xBB).Bytes(key).U32(serverTime).Buffer(64);
    }

    std::array<RecordHandler, 256> saved_{};
};

// Which records reach the handlers behind the dispatcher, with the length guards.
TEST_F(HandleServerMsgTest, RoutesAndLengthGuards) {
    SpyOnHandlers();
    struct Case {
        uint8_t type;
        uint8_t n;  // N of the record
        bool reaches;
    } cases[] = {
        {47, 5, false}, {47, 6, true},    {60, 3, false},  {60, 4, true},  {94, 6, false},
        {94, 7, true},  {103, 10, false}, {103, 11, true}, {71, 2, true},  {120, 2, true},
        {61, 3, true},  {200, 2, true},   {128, 5, false}, {34, 2, false},  // 34 has its own handler
    };
    for (const Case& c : cases) {
        g_seen.clear();
        auto b = RecordBuilder::Short(c.type).Zeros(c.n - 2u);
        Handle(b.Buffer(300));
        EXPECT_EQ(g_seen.size(), c.reaches ? 1u : 0u) << "type " << int(c.type) << " N " << int(c.n);
        if (!g_seen.empty()) {
            EXPECT_EQ(g_seen[0].type, c.type);
        }
    }
}

TEST_F(HandleServerMsgTest, EmptyAndZeroLengthRecordsDoNothing) {
    SpyOnHandlers();
    uint8_t zero[4] = {0, 71, 0, 0};
    HandleServerMsg(zero, sizeof zero);
    HandleServerMsg(nullptr, 10);
    HandleServerMsg(RecordView());
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(HandleServerMsgTest, GreetingStoresKeyAndTimeAndWipesTheRecordCopy) {
    SetClockSource(&FakeClock);
    g_fakeNow = 123456;
    auto buf = Greeting(0x10, 0x01020304);
    ASSERT_EQ(buf[0], 41);
    HandleServerMsg(buf.data(), buf.size());
    // The key served the login line the greeting sent and is gone with it.
    ASSERT_TRUE(g_game);
    for (uint8_t b : g_screenShell->login_key) EXPECT_EQ(b, 0);
    for (uint8_t b : g_loginSession.login_key) EXPECT_EQ(b, 0);
    EXPECT_EQ(g_loginSession.server_time, 0x01020304u);
    EXPECT_NEAR(double(g_loginSession.server_time_local), double(std::time(nullptr)), 5.0);
    EXPECT_EQ(g_loginSession.action_tick, 123456u);
    for (size_t i = 5; i < 37; ++i) EXPECT_EQ(buf[i], 0) << i;  // no key left for the echo
}

// A greeting shorter than its key and clock is dropped: nothing read from beyond
// the record, nothing stored, no login sent.
TEST_F(HandleServerMsgTest, ShortGreetingIsDropped) {
    auto full = Greeting(0x10, 99);
    std::vector<uint8_t> buf(full.begin(), full.begin() + 30);
    buf[0] = 29;
    buf[29] = 0;
    HandleServerMsg(buf.data(), buf.size());
    for (uint8_t b : g_loginSession.login_key) EXPECT_EQ(b, 0);
    EXPECT_EQ(g_loginSession.server_time, 0u);
    EXPECT_EQ(g_menuLogin, nullptr);
}

TEST_F(HandleServerMsgTest, LoginSenderFollowsTheShownScreen) {
    Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    ASSERT_NE(g_app, nullptr);
    Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0);
    Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    struct Case {
        bool selShown, newShown, gameShown, serverShown;
        int launchMode;
        LoginSender want;
    } cases[] = {
        {true, false, false, false, 0, LoginSender::SlotLogin},
        // The screen in front decides: the creation screen over the selection,
        // the server list over a selection left shown behind it.
        {true, true, false, true, 0, LoginSender::CreateLine},
        {true, false, false, true, 0, LoginSender::AccountLogin},
        {false, true, true, true, 1, LoginSender::CreateLine},
        {false, false, false, false, 0, LoginSender::AccountLogin},
        {false, false, true, false, 0, LoginSender::None},
        {false, false, false, true, 2, LoginSender::LauncherLogin},
        {false, false, false, false, 1, LoginSender::None},
        {false, false, true, true, 1, LoginSender::None},
    };
    for (const Case& c : cases) {
        g_menuSelPerson->Show(c.selShown);
        g_menuNewLogin->Show(c.newShown);
        g_game->Show(c.gameShown);
        g_menuServer->Show(c.serverShown);
        g_app->launch_mode = c.launchMode;
        EXPECT_EQ(ChooseLoginSender(), c.want)
            << c.selShown << c.newShown << c.gameShown << c.serverShown << c.launchMode;
    }
    // Before the world there is no game object: the screens alone decide.
    g_menuSelPerson->Show(false);
    g_menuNewLogin->Show(false);
    g_menuServer->Show(true);
    Objects().game.Reset();
    g_app->launch_mode = 0;
    EXPECT_EQ(ChooseLoginSender(), LoginSender::AccountLogin);
    g_app->launch_mode = 2;
    EXPECT_EQ(ChooseLoginSender(), LoginSender::LauncherLogin);
}

// In launch mode 0 with no screen of its own shown, the greeting makes the login
// screen when it is missing and sends its line; with the selection screen shown it
// does not.
TEST_F(HandleServerMsgTest, GreetingMakesTheLoginScreenOnlyWhenItsLineIsSent) {
    Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0);
    g_menuSelPerson->Show(true);
    Handle(Greeting(1, 2));
    EXPECT_EQ(g_menuLogin, nullptr);
    g_menuSelPerson->Show(false);
    Handle(Greeting(1, 2));
    EXPECT_NE(g_menuLogin, nullptr);
}

TEST_F(HandleServerMsgTest, ServerTimeAndPlayTime) {
    SetClockSource(&FakeClock);
    g_fakeNow = 5000;
    Handle(RecordBuilder::Short(73).U8(3).U32(0xCAFE0001).Buffer(32));
    EXPECT_EQ(g_loginSession.server_time, 0xCAFE0001u);
    Handle(RecordBuilder::Short(73).U8(10).U32(36000).Buffer(32));
    EXPECT_EQ(g_loginSession.play_time, 36000u);
    EXPECT_EQ(g_loginSession.play_time_tick, 5000u);
    // Too short for their value: dropped.
    Handle(RecordBuilder::Short(73).U8(3).U16(7).Buffer(32));
    EXPECT_EQ(g_loginSession.server_time, 0xCAFE0001u);
    // Before the world (no game object) the session keeps the play time, and
    // the game object made at entry takes it.
    Objects().game.Reset();
    Handle(RecordBuilder::Short(73).U8(10).U32(1).Buffer(32));
    EXPECT_EQ(g_loginSession.play_time, 1u);
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    MirrorLoginSessionIntoGame();
    EXPECT_EQ(g_game->play_time, 1);
    EXPECT_EQ(g_game->server_time, 0xCAFE0001u);
}

TEST_F(HandleServerMsgTest, CharacterListShowsTheSelectionScreenAlone) {
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    g_menuServer->Show(true);
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->Show(true);
    g_game->Show(true);
    g_game->cursor->SetMode(49);
    for (uint8_t sub : {9, 11}) {
        Handle(RecordBuilder::Short(73).U8(sub).Text("hero").Buffer(64));
        ASSERT_NE(g_menuSelPerson, nullptr);
        EXPECT_TRUE(g_menuSelPerson->IsShown());
        EXPECT_FALSE(g_menuServer->IsShown());
        EXPECT_FALSE(g_menuLogin->IsShown());
        EXPECT_FALSE(g_game->IsShown());
        EXPECT_EQ(g_game->cursor->mode, 0);
    }
}

TEST_F(HandleServerMsgTest, LoginAccepted) {
    // An "accepted" that answers no login under way sets no wait pointer,
    // which nothing would end.
    ASSERT_FALSE(g_net->AwaitingAnswer());
    Handle(RecordBuilder::Short(73).U8(2).Buffer(16));
    EXPECT_EQ(g_game->cursor->mode, 0);
    // Playing: the cursor takes the logged-in mode while the rest of the
    // answer is awaited (it is no answer itself); the main role keeps its id.
    g_net->AwaitAnswer();
    Handle(RecordBuilder::Short(73).U8(2).Buffer(16));
    EXPECT_EQ(g_game->cursor->mode, 49);
    EXPECT_TRUE(g_net->AwaitingAnswer());
    EXPECT_EQ(g_hero->id, 77);
    // Replaying: the main role gives up its id, the settings file is not touched.
    g_playMode = 1;
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->remember_name = 1;
    Handle(RecordBuilder::Short(73).U8(2).Buffer(16));
    EXPECT_EQ(g_hero->id, -1);
    EXPECT_FALSE(Exists("vd.ini"));
}

TEST_F(HandleServerMsgTest, QuitSubtypeEndsTheProgramWithoutTouchingTheLink) {
    Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    Handle(RecordBuilder::Short(73).U8(7).Buffer(16));  // unknown subtype
    EXPECT_FALSE(g_app->IsQuitting());
    Handle(RecordBuilder::Short(73).U8(255).Buffer(16));
    EXPECT_TRUE(g_app->IsQuitting());
    EXPECT_EQ(g_net->stop.load(), 0);
}

}  // namespace
