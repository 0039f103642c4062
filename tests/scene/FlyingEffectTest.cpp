// Flying effects: direction and velocity of a launch, the flight frame by frame,
// arrival on the target cell with its arrival effect, and the pool limits.
#include <gtest/gtest.h>

#include "MotionFixtures.h"
#include "ui/TcpSpriteSet.h"

using namespace motion_test;

namespace {

class FlyingEffectTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        FreePool(4);
    }
    // Frames until arrival (the pool entry freed), at most 50.
    static int FramesToArrive(Person& p) {
        for (int f = 1; f <= 50; ++f) {
            p.Process(nullptr, 0);
            if (p.id == -1) return f;
        }
        return -1;
    }
};

TEST_F(FlyingEffectTest, DirectionOfEverySector) {
    struct Case {
        int dx, dy, dir;
    };
    // dy counts toward larger y cells; the table's q is 100 dy / dx toward zero.
    const Case cases[] = {
        {48, 0, 0},      {-48, 0, 8},     {0, 32, 12},    {0, -32, 4},    {48, 32, 15},    {-48, 32, 9},
        {100, 149, 13},  {100, 148, 14},  {100, 66, 15},  {100, 67, 14},  {100, 19, 0},    {100, 20, 15},
        {100, -20, 0},   {100, -21, 1},   {100, -67, 1},  {100, -68, 2},  {100, -150, 2},  {100, -151, 3},
        {100, -503, 3},  {100, -504, 4},  {100, 502, 13}, {100, 503, 12}, {-100, 149, 10}, {-100, -150, 5},
        {-100, 503, 11}, {-100, -504, 4}, {-100, 10, 8},  {-100, -30, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        EXPECT_EQ(FlyingEffects::FlightDirection(c.dx, c.dy), c.dir);
    }
}

TEST_F(FlyingEffectTest, LaunchVelocityAndFlight) {
    struct Case {
        int bx, by, ex, ey, perform, arched;
        int dir, vx, vy, frames;
    };
    const Case cases[] = {
        {30, 30, 32, 30, 500, 0, 0, 40, 0, 3},  // 96 pixels reached in the third frame
        {30, 30, 30, 27, 500, 0, 4, 0, 40, 3},  // toward smaller y: not negated
        {30, 30, 31, 31, 500, 0, 15, 32, -20, 2}, {30, 30, 29, 31, 500, 0, 9, -32, -20, 2},
        {30, 30, 32, 30, 9901, 0, 0, 20, 0, 5},   // the shared flight flies at half speed
        {30, 30, 30, 33, 500, 1, 12, 0, -26, 4},  // arched with dx = 0 flies straight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.ex << "," << c.ey << " perform " << c.perform);
        Person* p = g_flyingEffects.LaunchRush(RushLaunch{7, c.bx, c.by, c.ex, c.ey, c.perform, 0, 0, 0, 0, c.arched});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->iFlag, 4);
        EXPECT_EQ(p->id, 0);
        EXPECT_EQ(p->iBusy, 7);
        EXPECT_EQ(p->LastDir, c.dir);
        EXPECT_EQ(p->rush_dx, c.vx);
        EXPECT_EQ(p->rush_dy, c.vy);
        EXPECT_EQ(p->rush_index, c.arched ? 1 : 0);
        if (c.arched) {
            EXPECT_EQ(p->rush_x[1], 0);
            EXPECT_EQ(p->rush_y[2], 0);
        }
        EXPECT_EQ(FramesToArrive(*p), c.frames);
        EXPECT_EQ(p->rush_x[0] * (c.arched ? 1 : 0), 0);
    }
}

TEST_F(FlyingEffectTest, ArchedFlightCurvesAndArrives) {
    Person* p = g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 36, 30, 500, 0, 0, 0, 0, 1});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rush_index, 1);
    EXPECT_NE(p->rush_y[1], 0);  // a side velocity...
    EXPECT_NE(p->rush_y[2], 0);  // ...against an acceleration
    EXPECT_LT(p->rush_y[1] * p->rush_y[2], 0);
    bool off = false;
    for (int f = 0; f < 50 && p->id != -1; ++f) {
        p->Process(nullptr, 0);
        off = off || p->rush_y[0] != 0;
    }
    EXPECT_TRUE(off);
    EXPECT_EQ(p->id, -1);
}

TEST_F(FlyingEffectTest, SharedFlightSitsFiveCellsUpWhenAimedUpward) {
    MountPerforms();
    Person ref(false);
    struct Case {
        int ey, drawY;
    };
    for (const Case& c : {Case{30, 25}, Case{28, 25}, Case{33, 30}}) {
        SCOPED_TRACE(c.ey);
        Person* p = g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 34, c.ey, 9901, 0, 0, 0, 0, 0});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->magic[0], FlyingEffects::kSharedSlot);
        SharedMap().AddToDrawCell(30, c.drawY, &ref, 1);
        EXPECT_EQ(p->cur_x2, ref.cur_x2);
        EXPECT_EQ(p->cur_y2, ref.cur_y2);
        SharedMap().RemoveFromDrawCell(ref.cur_x2, ref.cur_y2, &ref);
        SharedMap().RemoveFromDrawCell(p->cur_x2, p->cur_y2, p);
        p->id = -1;
    }
    ASSERT_NE(g_flyingEffects.RushSet(), nullptr);
    EXPECT_EQ(g_flyingEffects.RushSet()->frames_per_dir, 4);
}

TEST_F(FlyingEffectTest, SharedFlightFrameStaysInsideItsSet) {
    MountPerforms();
    Person* p = g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 40, 30, 9901, 0, 0, 0, 0, 0});
    ASSERT_NE(p, nullptr);
    p->cur_frame = -5;
    p->Process(nullptr, 0);
    EXPECT_EQ(p->cur_frame, 0);
    for (int f = 0; f < 10; ++f) p->Process(nullptr, 0);
    EXPECT_EQ(p->cur_frame, 3);
}

TEST_F(FlyingEffectTest, ArrivalLeavesItsEffectOnTheTargetCell) {
    MountPerforms();
    Person* p = g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 32, 31, 456, 123, 2, 3, 2, 0});
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->magic[0], 1);
    EXPECT_EQ(FramesToArrive(*p), 3);
    ASSERT_EQ(g_mapEffects.Size(), 1u);
    const MapEffect& n = g_mapEffects.Nodes().front();
    EXPECT_EQ(n.cell_x, 32);
    EXPECT_EQ(n.cell_y, 31);
    EXPECT_EQ(n.play_mode, 2);
    EXPECT_EQ(n.frame_ticks, 3);
    EXPECT_EQ(n.draw_layer, 2);
    EXPECT_EQ(n.effect_slot, cache->GetPerformSlot(123));
    EXPECT_EQ(ListCount(SharedMap().DrawCell(p->cur_x2, p->cur_y2), p), 0);
}

TEST_F(FlyingEffectTest, ArrivalWithoutAnArrivalPerformLeavesNothing) {
    MountPerforms();
    Person* p = g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 32, 30, 16101, 0, 0, 0, 0, 0});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FramesToArrive(*p), 3);
    EXPECT_TRUE(g_mapEffects.Empty());
}

TEST_F(FlyingEffectTest, NoLaunchToTheSameCellOrIntoAFullPool) {
    EXPECT_EQ(g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 30, 30, 500, 0, 0, 0, 0, 0}), nullptr);
    // Cells from a peer record far outside any map.
    EXPECT_EQ(g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 2000000000, 30, 500, 0, 0, 0, 0, 1}), nullptr);
    EXPECT_EQ(g_flyingEffects.LaunchRush(RushLaunch{0, 30, -2000000000, 30, 2000000000, 500, 0, 0, 0, 0, 0}), nullptr);
    EXPECT_EQ(g_persons[0]->id, -1);
    std::vector<std::unique_ptr<Person>> busy;
    for (Person*& slot : g_persons) {
        if (!slot) {
            busy.push_back(std::make_unique<Person>(false));
            slot = busy.back().get();
        }
        slot->id = 1;
    }
    EXPECT_EQ(g_flyingEffects.LaunchRush(RushLaunch{0, 30, 30, 31, 30, 500, 0, 0, 0, 0, 0}), nullptr);
    for (Person*& slot : g_persons)
        for (const auto& own : busy)
            if (slot == own.get()) slot = nullptr;
}

TEST_F(FlyingEffectTest, ActorsLaunchThroughTheScene) {
    // With no hook set, the scene starts the flight itself.
    g_personScene.LaunchRush(RushLaunch{0, 30, 30, 31, 30, 500, 0, 0, 0, 0, 0});
    EXPECT_EQ(g_persons[0]->iFlag, 4);
    EXPECT_EQ(g_persons[0]->id, 0);
}

}  // namespace
