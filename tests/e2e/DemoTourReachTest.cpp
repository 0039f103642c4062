// A fight started from a distance, as a player starts it: a click on a goblin
// that stands a few cells away walks the hero up to it and strikes, with no
// further click.
#include <gtest/gtest.h>

#include <atomic>

#include "DemoClientFixture.h"

namespace {

using namespace demo_client;

class DemoTourReachTest : public DemoClientFixture {
protected:
    std::atomic<int64_t> fight{0};  // the demo server's fight clock, held still
};

TEST_F(DemoTourReachTest, DemoTourAClickOnAGoblinTwoCellsAwayWalksUpAndStrikes) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // Up the dirt path to the meadow's gate (54, 47), then two cells east of the goblin at (48, 52).
    Click(430 - 48, 302 - 8 * 32);
    ASSERT_TRUE(FramesUntil([] { return g_hero->x == 54 && g_hero->y == 47 && g_hero->CountDir == -1; }))
        << "the hero did not walk to the gate; server log:\n"
        << server.Log();
    Click(430 - 4 * 48, 302 - 5 * 32);
    ASSERT_TRUE(FramesUntil([] { return g_hero->x == 50 && g_hero->y == 52 && g_hero->CountDir == -1; }))
        << "the hero did not walk to two cells from the goblin; server log:\n"
        << server.Log();
    Person* goblin = Person::Find(0xFA1);
    ASSERT_NE(goblin, nullptr);
    ASSERT_EQ(goblin->x, 48);
    ASSERT_EQ(goblin->y, 52);
    const size_t mark = Mark();
    ClickPerson(*goblin);
    // One click: the hero walks up beside the goblin and strikes.
    EXPECT_TRUE(FramesUntil([&] { return demo_test::DemoServerRun::Holds(server.Log(), "<- kill fa1#\n", 0, mark); }))
        << "the hero did not strike; it stands at (" << g_hero->x << ", " << g_hero->y << "); server log:\n"
        << server.Log().substr(mark);
    EXPECT_LE(std::abs(g_hero->x - 48), 1) << server.Log().substr(mark);
    EXPECT_LE(std::abs(g_hero->y - 52), 1);
}

}  // namespace
