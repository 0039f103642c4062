// The hotkey bar against the test server: a key slot whose skill the tables no
// longer hold is emptied and the server is told once with "key %d 0".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestServer.h"
#include "engine/WCanvas.h"
#include "net/NetLink.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

constexpr int kWait = 5000;

class HotkeyWireTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        MakeGameObjects();
        ASSERT_TRUE(server.Listen());
        g_net->Connect(server.Address().c_str());
        ASSERT_TRUE(server.Accept(kWait));
        ASSERT_TRUE(server.Handshake(1));
        server.StartReader();
        for (int i = 0; i < 250 && g_net->State() != HandshakeKeyed; ++i) Sleep(20);
        ASSERT_EQ(g_net->State(), HandshakeKeyed);
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        server.CloseClient();
        WindowsFixture::TearDown();
    }
    TestServer server;
};

TEST_F(HotkeyWireTest, AVanishedSkillEmptiesItsSlotAndTellsTheServerOnce) {
    WinGame& g = *g_game;
    MenuSkill& skills = *g.windows->skill;
    skills.sect.groups[2].skills[3].id = 1204;  // reference 204 holds skill 1204
    struct Slot {
        int s, skill, ref;
    };
    // Page 2 shows slots 20..29: 23 names an empty entry, 25 a valid skill;
    // slot 3 (page 0) is stale too but not shown.
    const Slot slots[] = {{23, 1203, 203}, {25, 1204, 204}, {3, 1203, 203}};
    for (const Slot& sl : slots) {
        skills.key_slots[sl.s].id = sl.skill;
        skills.key_slots[sl.s].pos = sl.ref;
    }
    g.bound_number = 2;
    WCanvas canvas(800, 600);
    g.DrawHotkeyBar(&canvas);
    g.DrawHotkeyBar(&canvas);
    // A line sent after both frames arrives after whatever they sent: once it is
    // in, every key line the frames sent is in too.
    char mark[] = "mark\r\n";
    ASSERT_EQ(SendLine(mark, 6), 1);
    ASSERT_TRUE(server.WaitLines(2, kWait));
    const std::vector<std::string> lines = server.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "key 24 0\r\n");
    EXPECT_EQ(lines[1], "mark\r\n");
    EXPECT_EQ(skills.key_slots[23].id, 0);
    EXPECT_EQ(skills.key_slots[23].pos, 0);
    EXPECT_EQ(skills.key_slots[25].id, 1204);
    EXPECT_EQ(skills.key_slots[3].id, 1203);
}

}  // namespace
