// Against the demo server on loopback: the hero enters Greenvale, a press on the
// ground east of it sends the walk line the server answers with the hero's walk
// record, and the hero queues the steps at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "control/Walking.h"
#include "net/NetLink.h"
#include "net/SendLine.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/DemoServerFixture.h"
#include "support/MousePoint.h"

namespace {

using Bytes = std::vector<uint8_t>;

using input_test::Point;

uint32_t U32(const Bytes& r, size_t at) {
    return uint32_t(r[at]) | uint32_t(r[at + 1]) << 8 | uint32_t(r[at + 2]) << 16 | uint32_t(r[at + 3]) << 24;
}
int S16(const Bytes& r, size_t at) { return int16_t(uint16_t(r[at] | r[at + 1] << 8)); }

// The next record that is neither a filler nor a status record (empty on timeout).
Bytes NextGameRecord(NetLink& link, int ms = 3000) {
    static uint8_t buf[NetLink::kMaxRecord];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int n = link.Receive(buf);
        if (n > 1 && buf[1] != 0xFF) return Bytes(buf, buf + n);
        if (n > 0) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return {};
        link.WaitIncoming(int(left));
    }
}

class DemoWalkTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        MakeGameObjects();
        std::string error;
        ASSERT_TRUE(server.Start(demo_test::DemoScriptText(), &error)) << error;
    }
    void TearDown() override {
        g_personScene.map = nullptr;
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.ReleaseButtons();
        g_pendingPathIndex = 0;
        if (g_net) g_net->Close();
        server.Stop();
        ControlFixture::TearDown();
    }
    void Line(std::string line) {
        line += "\r\n";
        ASSERT_EQ(SendLine(line.data(), int(line.size())), 1);
    }

    demo_test::DemoServerRun server;
};

TEST_F(DemoWalkTest, PressOnTheDemoMapWalksTheHero) {
    g_net->Connect(server.Address().c_str());
    ASSERT_FALSE(NextGameRecord(*g_net).empty());  // the greeting
    Line("LOGIN walker 00112233445566778899AABBCCDDEEFF 1");
    // The hero's record places it on Greenvale's plaza (the server does not
    // check blocking).
    int heroId = 0;
    for (int i = 0; i < 40 && heroId == 0; ++i) {
        const Bytes r = NextGameRecord(*g_net);
        ASSERT_FALSE(r.empty());
        if (r[1] == 105 && (r[2] == 0 || r[2] == 10) && U32(r, 3) == 1001u) {  // basic or full form
            heroId = 1001;
            g_hero->id = heroId;
            g_hero->x = g_hero->end_x = S16(r, 7);
            g_hero->y = g_hero->end_y = S16(r, 9);
        }
    }
    ASSERT_EQ(heroId, 1001);
    ASSERT_EQ(g_hero->x, 55);
    ASSERT_EQ(g_hero->y, 39);
    // The game screen's own map is the one walking reads.
    ASSERT_EQ(g_personScene.map, g_game->map.get());
    g_game->map->SetWalkSize(100, 100);
    g_game->Show(true);

    // Three cells east of the hero's screen cell. A walk does not consume the
    // press (0): nothing after the game screen would take it anyway.
    EXPECT_EQ(g_game->OnLButtonDown(MK_LBUTTON, Point(432 + 3 * 48, 304)), 0);
    g_game->HandleLButtonUp(0, Point(432 + 3 * 48, 304));
    EXPECT_EQ(g_hero->end_x, 57);
    EXPECT_EQ(g_hero->QueuedCount(), 2);

    // The server answers with the hero's walk record from the cell the line named.
    Bytes walk;
    for (int i = 0; i < 400 && (walk.size() < 14 || walk[1] != 71 || U32(walk, 2) != 1001u); ++i)
        walk = NextGameRecord(*g_net);
    ASSERT_GE(walk.size(), 14u);
    EXPECT_EQ(walk[1], 71);
    EXPECT_EQ(S16(walk, 10), 55);
    EXPECT_EQ(S16(walk, 12), 39);

    g_net->Close();
    server.Stop();
    const std::string log = server.Log();
    EXPECT_NE(log.find("<- go 55,39 11 "), std::string::npos) << log;
}

}  // namespace
