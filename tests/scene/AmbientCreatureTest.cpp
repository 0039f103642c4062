// Ambient creatures: where they appear around the player, which numbers and
// pools give none, and when they are dropped and drawn.
#include <gtest/gtest.h>

#include "MotionFixtures.h"

using namespace motion_test;

namespace {

class AmbientCreatureTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        MountModels();
        FreePool(6);
        Person& hero = Make(1, 40, 40);
        g_hero = &hero;
    }
};

TEST_F(AmbientCreatureTest, SpawnsThirteenCellsAwayOnARandomSide) {
    struct Case {
        int side, spread;
        int x, y;
    };
    const Case cases[] = {
        {0, 0, 27, 30}, {1, 19, 53, 49}, {2, 10, 40, 27},
        {3, 0, 30, 53}, {3, 19, 49, 53}, {7, 5, 35, 53},  // 7 mod 4 = side 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " spread " << c.spread);
        g_ambient.Reset();
        g_randQueue = {c.side, c.spread, 13};
        Person* p = g_ambient.Spawn(60);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->end_x, c.x);
        EXPECT_EQ(p->end_y, c.y);
        EXPECT_EQ(p->CountDir, 13 % 8);
        EXPECT_EQ(p->cloth, 100);
        EXPECT_EQ(p->hair, 60);
        EXPECT_EQ(p->iFlag, 2);
        EXPECT_EQ(p->id, 0);
        EXPECT_TRUE(p->RingEmpty());
        ASSERT_EQ(g_ambient.list.Size(), 1u);
        EXPECT_EQ(g_ambient.list.Nodes().front().body, p);
    }
}

TEST_F(AmbientCreatureTest, NoCreatureForBadNumbersMissingImagesOrAFullPool) {
    for (int model : {-1, 0, 49, 55}) {  // 55 has no pictures
        SCOPED_TRACE(model);
        EXPECT_EQ(g_ambient.Spawn(model), nullptr);
        EXPECT_TRUE(g_ambient.list.Empty());
    }
    for (Person*& slot : g_persons)
        if (!slot) slot = g_persons[0];
    for (int i = 0; i < 6; ++i) g_persons[i]->id = 3;
    EXPECT_EQ(g_ambient.Spawn(60), nullptr);
    for (int i = 6; i < kPersonPoolSize; ++i)
        if (g_persons[i] == g_persons[0]) g_persons[i] = nullptr;
}

TEST_F(AmbientCreatureTest, PruneDropsFreedAndDistantCreatures) {
    struct Case {
        int dx, dy;
        bool kept;
    };
    const Case cases[] = {{29, 0, true}, {30, 0, false}, {0, -29, true}, {0, -30, false}, {-30, 29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        g_ambient.Reset();
        Person* p = g_ambient.Spawn(60);
        ASSERT_NE(p, nullptr);
        g_ambient.count = 1;
        p->x = 40 + c.dx;
        p->y = 40 + c.dy;
        g_ambient.Prune();
        EXPECT_EQ(g_ambient.list.Size(), c.kept ? 1u : 0u);
        EXPECT_EQ(p->id, c.kept ? 0 : -1);
        EXPECT_EQ(g_ambient.count, c.kept ? 1 : 0);
    }
    // A freed creature goes too; the count never drops below 0.
    g_ambient.Reset();
    Person* p = g_ambient.Spawn(60);
    p->id = -1;
    g_ambient.Prune();
    EXPECT_TRUE(g_ambient.list.Empty());
    EXPECT_EQ(g_ambient.count, 0);
}

TEST_F(AmbientCreatureTest, DrawTakesOneLayerAndDropsWithoutCounting) {
    Person* falling = g_ambient.Spawn(70);
    Person* bird = g_ambient.Spawn(60);
    ASSERT_TRUE(falling && bird);
    falling->status = 8;
    bird->status = 1;
    g_ambient.count = 2;
    std::vector<Person*> drawn;
    auto draw = [&](Person& p, WCanvas*) { drawn.push_back(&p); };
    g_ambient.Draw(nullptr, false, draw);
    EXPECT_EQ(drawn, std::vector<Person*>{falling});
    drawn.clear();
    bird->x = 40 + 31;
    g_ambient.Draw(nullptr, true, draw);
    EXPECT_EQ(drawn, std::vector<Person*>{bird});
    EXPECT_EQ(bird->id, -1);
    EXPECT_EQ(g_ambient.list.Size(), 1u);
    EXPECT_EQ(g_ambient.count, 2);
    g_ambient.Reset();
    EXPECT_EQ(falling->id, -1);
    EXPECT_EQ(g_ambient.count, 0);
}

}  // namespace
