// Joins between the areas: the login session kept in the game object, the
// role's task flags filled by the long record, and the test fixture's reset of
// the shared state.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "app/ClientObjects.h"
#include "app/WheelHandler.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "engine/WEngine.h"
#include "frontend/MenuLogin.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"

namespace {

class IntegrationTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        g_fakeNow = 4242;
        SetClockSource(&FakeClock);
        Objects().game.Make(nullptr, 0, 0, 800, 600);
        Objects().role_attr.Make();
        Objects().hero.Make();
        g_loginSession = {};
    }
    void TearDown() override {
        SetClockSource(nullptr);
        GlobalsFixture::TearDown();
    }
    static void Handle(std::vector<uint8_t> buf) { HandleServerMsg(buf.data(), buf.size()); }
    static void Dispatch(std::vector<uint8_t> buf) { DispatchServerMsg(buf.data(), buf.size()); }
    static std::vector<uint8_t> Greeting(uint8_t firstKeyByte, uint32_t serverTime) {
        std::vector<uint8_t> key(32);
        for (size_t i = 0; i < key.size(); ++i) key[i] = uint8_t(firstKeyByte + i);
        return RecordBuilder::Short(73).U8(1).U8(0xAA).U8(0xBB).Bytes(key).U32(serverTime).Buffer(64);
    }
    static bool KeyIsZero() {
        for (uint8_t b : g_screenShell->login_key)
            if (b != 0) return false;
        return true;
    }
};

TEST_F(IntegrationTest, TheGreetingReachesTheGameObject) {
    const long long before = std::time(nullptr);
    Handle(Greeting(0x10, 1000000));
    const long long after = std::time(nullptr);
    for (size_t i = 0; i < 32; ++i) ASSERT_EQ(g_screenShell->login_key[i], uint8_t(0x10 + i)) << i;
    EXPECT_EQ(g_game->server_time, 1000000u);
    EXPECT_GE(g_game->server_time_local, before);
    EXPECT_LE(g_game->server_time_local, after);
    EXPECT_EQ(g_game->action_tick, 4242u);
    // Timed lines now count from the server's clock, not the local one.
    const int now = ServerTimeNow();
    EXPECT_GE(now, 1000000);
    EXPECT_LE(now, 1000000 + int(std::time(nullptr) - before) + 1);

    // The server-time and play-time records keep it in step.
    Handle(RecordBuilder::Short(73).U8(3).U32(2000000).Buffer(32));
    EXPECT_EQ(g_game->server_time, 2000000u);
    g_fakeNow = 9000;
    Handle(RecordBuilder::Short(73).U8(10).U32(36000).Buffer(32));
    EXPECT_EQ(g_game->play_time, 36000);
    EXPECT_EQ(g_game->play_time_tick, 9000u);
}

TEST_F(IntegrationTest, TheLoginKeyIsWipedWhenPlayEnds) {
    Handle(Greeting(0x41, 5));
    ASSERT_FALSE(KeyIsZero());
    g_game->Reset();
    EXPECT_TRUE(KeyIsZero());
    // The clock values are no secret and stay.
    EXPECT_EQ(g_game->server_time, 5u);
    // A new greeting brings a new key.
    Handle(Greeting(0x01, 6));
    EXPECT_EQ(g_screenShell->login_key[0], 0x01);
    EXPECT_EQ(g_screenShell->login_key[31], 0x20);
}

TEST_F(IntegrationTest, TheAcceptedAccountIsRememberedWhenAsked) {
    std::strcpy(g_screenShell->account_name, "wanderer");
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    g_menuLogin->remember_name = 1;
    Handle(RecordBuilder::Short(73).U8(2).Buffer(16));
    char name[32] = {};
    GetPrivateProfileStringA("USER", "name", "", name, sizeof name, g_iniFileName.c_str());
    EXPECT_STREQ(name, "wanderer");

    // A full 21-byte field without a terminator is read within its bounds.
    std::memset(g_screenShell->account_name, 'z', sizeof g_screenShell->account_name);
    Handle(RecordBuilder::Short(73).U8(2).Buffer(16));
    GetPrivateProfileStringA("USER", "name", "", name, sizeof name, g_iniFileName.c_str());
    EXPECT_EQ(std::string(name), std::string(sizeof g_screenShell->account_name, 'z'));
}

TEST_F(IntegrationTest, TheTaskFlagBlockFillsTheRole) {
    RecordBuilder b = RecordBuilder::Long(61).U8(32);
    for (int i = 0; i < 1200; ++i) b.U8(uint8_t(i % 251 + 1));
    Dispatch(b.Buffer());
    // At most the role's 1,000 flag bytes are stored; of a short block, the last
    // two bytes before its end are not.
    for (int k : {0, 1, 500, 999}) EXPECT_EQ(g_roleAttr->task_flags[k], uint8_t(k % 251 + 1)) << k;

    RoleAttr fresh;
    Dispatch(RecordBuilder::Long(61).U8(32).Bytes({7, 8, 9, 10}).Buffer());
    EXPECT_EQ(g_roleAttr->task_flags[0], 7);
    EXPECT_EQ(g_roleAttr->task_flags[1], 8);
    EXPECT_EQ(g_roleAttr->task_flags[2], 3);  // from the block before
    g_roleAttr->Reset();
    EXPECT_EQ(std::memcmp(g_roleAttr->task_flags, fresh.task_flags, sizeof fresh.task_flags), 0);
    EXPECT_EQ(g_roleAttr->org_rank, 0);
    EXPECT_EQ(g_roleAttr->level, 0);
}

// The fixture gives every test fresh shared state, whatever the last one left.
TEST_F(IntegrationTest, TheFixtureResetsTheSharedState) {
    // What the game's own windows cache while it is made (button captions).
    const int freshFonts = g_fontCache.count;
    FontDesc desc;
    desc.height = 12;
    desc.weight = 400;
    ASSERT_NE(g_fontCache.Get(desc), nullptr);
    g_mouseDown = 1;
    g_doubleClick = 1;
    MenuWindow window(0, 0, 10, 10);
    g_dragWindow = &window;
    SetWheelHandler(
        &window, [](int) {}, 0, 0, 10, 1);
    Person target;
    target.id = 5;
    g_targetPerson = &target;
    g_targetId = 5;
    ASSERT_NE(g_tooltipHook, nullptr);  // the game installed it

    TearDown();
    SetUp();
    EXPECT_EQ(g_fontCache.count, freshFonts);
    EXPECT_EQ(g_fontCache.Find(desc), -1);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(g_doubleClick, 0);
    EXPECT_EQ(g_dragWindow, nullptr);
    EXPECT_EQ(g_wheel.window, nullptr);
    EXPECT_FALSE(g_wheel.callback);
    EXPECT_EQ(g_targetPerson, nullptr);
    EXPECT_EQ(g_targetId, -1);
    EXPECT_NE(g_tooltipHook, nullptr);  // the new game's
}

}  // namespace
