// Special models and map walkers: drifting offsets carried into the cell,
// falling objects restarting near the player, the walkers' choice of the next
// facing inside their area, and the walkers' look as the map adds them.
#include <gtest/gtest.h>

#include "MotionFixtures.h"
#include "core/GameFormula.h"

using namespace motion_test;

namespace {

class MapWalkerTest : public MotionFixture {
protected:
    // A drifting model one tick before its cycle ends (4 frames of 16 ticks).
    Person& Drifter(int model, int dir, int ox, int oy) {
        Person& p = Make(0, 30, 30);
        p.cloth = 100;
        p.hair = model;
        p.maxframe = 4;
        p.maxdir = 16;
        p.framecount = 16;
        p.CountChar = 4 * 16 - p.frame_base;
        p.CountDir = dir;
        p.cur_x = ox;
        p.cur_y = oy;
        return p;
    }
    // A walker facing `dir` one frame before its cycle ends, area (x1,y1)-(x2,y2).
    Person& Walker(int dir, int x1, int y1, int x2, int y2, int shape = 0) {
        Person& p = Make(0, 30, 30);
        p.cloth = 100;
        p.hair = 30;
        p.maxframe = 4;
        p.maxdir = 16;
        p.framecount = 16;
        p.CountChar = 4 * 16 - 10;
        p.cur_dir = dir;
        p.rush_index = shape;
        p.rush_bx = x1, p.rush_by = y1, p.rush_ex = x2, p.rush_ey = y2;
        return p;
    }
};

TEST_F(MapWalkerTest, DriftVectorsAndCarry) {
    struct Case {
        int v, x, y;
    };
    const Case vectors[] = {{0, -48, 0},   {3, -24, -32}, {7, 48, -16}, {12, 0, 32},
                            {15, -48, 16}, {16, 0, 0},    {-1, 0, 0}};
    for (const Case& c : vectors) {
        SCOPED_TRACE(c.v);
        int x, y;
        Person::DriftVector(c.v, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    struct Carry {
        int ox, oy, cx, cy, rx, ry;
    };
    const Carry carries[] = {{-48, 0, 1, 0, 0, 0},     {-24, -32, 0, -1, -24, 0}, {-72, 40, 1, 1, -24, 8},
                             {48, -16, -1, 0, 0, -16}, {100, -70, -2, -2, 4, -6}, {0, 0, 0, 0, 0, 0}};
    for (const Carry& c : carries) {
        SCOPED_TRACE(testing::Message() << c.ox << "," << c.oy);
        int x = 10, y = 10, ox = c.ox, oy = c.oy;
        Person::CarryOffset(&x, &y, &ox, &oy);
        EXPECT_EQ(x, 10 + c.cx);
        EXPECT_EQ(y, 10 + c.cy);
        EXPECT_EQ(ox, c.rx);
        EXPECT_EQ(oy, c.ry);
    }
}

TEST_F(MapWalkerTest, DriftingModelEndsItsCycleInTheNextCell) {
    struct Case {
        int dir, ox, oy;
        int x, y, rx, ry;
    };
    const Case cases[] = {
        {0, 0, 0, 31, 30, 0, 0},   {3, 0, 0, 30, 29, -24, 0},
        {3, -24, 0, 31, 29, 0, 0},                            // the second cycle completes the step in x
        {12, 0, 0, 30, 31, 0, 0},  {16, 5, 0, 30, 30, 5, 0},  // no vector: no move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " offset " << c.ox);
        Person& p = Drifter(60, c.dir, c.ox, c.oy);
        p.StepSpecialModel(nullptr);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.cur_x, c.rx);
        EXPECT_EQ(p.cur_y, c.ry);
        EXPECT_EQ(p.deltax, c.rx);
        EXPECT_EQ(p.CountChar, 0);
        EXPECT_EQ(p.cur_dir, (std::max(0, c.dir) + 10) % 16);
        EXPECT_EQ(p.alpha, -1);
    }
}

TEST_F(MapWalkerTest, DriftingModelSlidesWithinItsCycle) {
    Person& p = Drifter(60, 3, 0, 0);
    p.CountChar = 16;  // frame 1, then 1.5
    p.StepSpecialModel(nullptr);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.deltax, -24 * 1 / 4);
    EXPECT_EQ(p.deltay, -32 * 1 / 4);
    EXPECT_EQ(p.cur_frame, 1);
}

TEST_F(MapWalkerTest, ModelsFiftyAndFiftyOneMayTurn) {
    struct Case {
        int model, dir;
        std::deque<int> rands;
        int newDir;
    };
    const Case cases[] = {
        {50, 15, {1, 0}, 0},  // odd then even: one step up, wrapping
        {50, 0, {1, 1}, 15},  // odd then odd: one step down, wrapping
        {51, 4, {0}, 4},      // even: no turn
        {60, 4, {1, 1}, 4},   // other models never turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " dir " << c.dir);
        g_randQueue = c.rands;
        Person& p = Drifter(c.model, c.dir, 0, 0);
        p.StepSpecialModel(nullptr);
        EXPECT_EQ(p.CountDir, c.newDir);
    }
}

TEST_F(MapWalkerTest, FallingObjectRestartsNearThePlayer) {
    Person& hero = Make(1, 40, 40);
    g_hero = &hero;
    struct Case {
        int rand, x;
    };
    for (const Case& c : {Case{0, 30}, Case{19, 49}, Case{20, 30}, Case{39, 49}, Case{10, 40}}) {
        SCOPED_TRACE(c.rand);
        Person& p = Make(0, 30, 30);
        p.cloth = 100;
        p.hair = 70;
        p.maxframe = 4;
        p.framecount = 48;
        p.CountChar = 4 * 48 + 95 * p.frame_base + 1;
        g_randQueue = {c.rand};
        p.StepSpecialModel(nullptr);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.status, 8);
        EXPECT_EQ(p.CountChar, 0);
    }
    // Waiting: the count grows and the object rests (status 1) after the fall.
    Person& p = Make(0, 30, 30);
    p.cloth = 100, p.hair = 70, p.maxframe = 4, p.framecount = 48, p.status = 8;
    p.CountChar = 4 * 48 - p.frame_base;
    p.StepSpecialModel(nullptr);
    EXPECT_EQ(p.CountChar, 4 * 48);
    EXPECT_EQ(p.status, 1);
}

TEST_F(MapWalkerTest, OnlyPoolSpecialModelsStep) {
    struct Case {
        int iFlag, cloth, hair;
    };
    for (const Case& c : {Case{3, 100, 60}, Case{4, 100, 60}, Case{2, 99, 60}, Case{2, 100, 49}}) {
        SCOPED_TRACE(testing::Message() << c.iFlag << " " << c.cloth << " " << c.hair);
        Person& p = Drifter(c.hair, 0, 0, 0);
        p.iFlag = c.iFlag;
        p.cloth = c.cloth;
        const int before = p.CountChar;
        p.StepSpecialModel(nullptr);
        EXPECT_EQ(p.CountChar, before);
        EXPECT_EQ(p.x, 30);
    }
}

TEST_F(MapWalkerTest, WalkerChoosesNearestTieOrStraight) {
    struct Case {
        const char* name;
        int dir;
        int x1, y1, x2, y2;
        int rand;
        int x, y;  // the cell reached
        int newDir;
    };
    // Facing 10 moves along vector 0 (-48, 0): one cell toward larger x.
    const Case cases[] = {
        {"all inside, nearest", 10, 0, 0, 60, 60, 0, 31, 30, 9},
        {"all inside, tie", 10, 0, 0, 60, 60, 1, 31, 30, 11},
        {"all inside, straight", 10, 0, 0, 60, 60, 2, 31, 30, 10},
        {"only (x-1, y): nearest", 10, 30, 30, 30, 30, 0, 31, 30, 1},
        {"only (x-1, y): tie", 10, 30, 30, 30, 30, 1, 31, 30, 3},
        {"no neighbour inside: keeps facing", 10, 50, 50, 55, 55, 1, 31, 30, 10},
        {"facing 4 moves along (48, 32)", 4, 0, 0, 60, 60, 2, 29, 31, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& w = Walker(c.dir, c.x1, c.y1, c.x2, c.y2);
        g_randQueue = {c.rand};
        w.WanderStep();
        EXPECT_EQ(w.x, c.x);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.cur_dir, c.newDir);
        EXPECT_EQ(w.rush_dx, 0);
        EXPECT_EQ(w.rush_dy, 0);
        EXPECT_EQ(w.CountChar, 0);
        EXPECT_EQ(ListCount(SharedMap().DrawCell(w.cur_x2, w.cur_y2), &w), 1);
    }
}

TEST_F(MapWalkerTest, WalkerInsideALozenge) {
    // A lozenge inscribed in (28,28)-(32,32): only its centre lines reach the corners.
    Person& w = Walker(10, 28, 28, 34, 32, 1);
    for (int r = 0; r < 3; ++r) {
        Person& w2 = Walker(10, 28, 28, 34, 32, 1);
        g_randQueue = {r};
        w2.WanderStep();
        int vx, vy;
        Person::DriftVector((w2.cur_dir + 6) % 16, &vx, &vy);
        int nx = w2.x, ny = w2.y;
        Person::CarryOffset(&nx, &ny, &vx, &vy);
        EXPECT_TRUE(PointInArea(nx, ny, 1, 28, 28, 34, 32)) << r;
    }
    w.WanderStep();
    int vx, vy;
    Person::DriftVector((w.cur_dir + 6) % 16, &vx, &vy);
    int nx = w.x, ny = w.y;
    Person::CarryOffset(&nx, &ny, &vx, &vy);
    EXPECT_TRUE(PointInArea(nx, ny, 1, 28, 28, 34, 32));
}

TEST_F(MapWalkerTest, WalkerSlidesAndMarksFrameChanges) {
    Person& w = Walker(10, 0, 0, 60, 60);
    w.CountChar = 0;
    w.cur_frame = 0;
    w.changed = 0;
    w.WanderStep();  // 10 ticks: still frame 0
    EXPECT_EQ(w.changed, 0);
    EXPECT_EQ(w.deltax, 0);
    w.WanderStep();  // 20 ticks: frame 1
    EXPECT_EQ(w.changed, 1);
    EXPECT_EQ(w.cur_frame, 1);
    EXPECT_EQ(w.deltax, -48 / 4);
    EXPECT_EQ(w.x, 30);
}

TEST_F(MapWalkerTest, AddWalkerGivesTheModelItsLookAndArea) {
    MountModels();
    MapWalkerGroup group;
    group.shape = 1;
    group.SetArea(28, 27, 34, 33);
    struct Case {
        int model, rand, alpha, dir;
    };
    for (const Case& c : {Case{10, 13, 100, 5}, Case{30, 3, -1, 3}}) {
        SCOPED_TRACE(c.model);
        g_randQueue = {c.rand};
        ASSERT_TRUE(group.AddWalker(SharedMap(), 31, 30, c.model));
        const Person& w = *group.walkers[group.count - 1];
        EXPECT_EQ(w.cloth, 100);
        EXPECT_EQ(w.hair, c.model);
        EXPECT_EQ(w.alpha, c.alpha);
        EXPECT_EQ(w.rush_index, 1);
        EXPECT_EQ(w.rush_bx, 28);
        EXPECT_EQ(w.rush_by, 27);
        EXPECT_EQ(w.rush_ex, 34);
        EXPECT_EQ(w.rush_ey, 33);
        EXPECT_EQ(w.maxdir, 8);
        EXPECT_EQ(w.cur_dir, c.dir);
        EXPECT_EQ(w.CountChar, 0);
        EXPECT_TRUE(w.InWalkArea(31, 30));
        EXPECT_FALSE(w.InWalkArea(28, 27));
    }
    group.Process();
    EXPECT_EQ(group.walkers[0]->CountChar, 10);
    group.Clear();
}

}  // namespace
