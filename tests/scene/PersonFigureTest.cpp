// Figures drawn in windows: the showcase cycle with and without the new
// layer-order tables (shared by every showcase figure), dead figures, the idle
// figure's random actions, and which frame is drawn.
#include "scene/PersonFigure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PersonFixtures.h"
#include "engine/WCanvas.h"

namespace {

using namespace person_test;
using picture_test::MemoryPack;

// Every animation of figure 10001 (common weapon class): standing 4 frames,
// the others 3.
MemoryPack::Members FigureSets() {
    MemoryPack::Members m;
    for (int a = 1; a <= 14; ++a) {
        char name[40];
        std::snprintf(name, sizeof name, "char/c10001/99/%02d.tcp", a);
        m[name] = SpriteSet(a == 1 ? 4 : 3, 8, a * 10);
    }
    return m;
}

std::vector<int> g_randSequence;
size_t g_randAt = 0;
int SequenceRand() { return g_randAt < g_randSequence.size() ? g_randSequence[g_randAt++] : 1; }

// One drawn frame: the game's frame stamp advances as the frame loop does, so
// that the sprite-set cache may reuse slots that rested.
void Step(Person& p, WCanvas& canvas, int x, int y) {
    ++g_personScene.frame_stamp;
    p.DrawAt(&canvas, x, y);
}

// Draws the figure once on a fresh canvas: true when anything showed.
bool DrawsSomething(Person& p) {
    WCanvas canvas(64, 64);
    Step(p, canvas, 20, 20);
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x)
            if (canvas.PixelAt(x, y) != 0) return true;
    return false;
}

class PersonFigureTest : public PersonFixture {
protected:
    void SetUp() override {
        PersonFixture::SetUp();
        g_figureShowcase = {};
        g_personScene.frame_stamp = 100;
        // One "char.dat": the figure code opens and closes the packs it names itself.
        pack_ = std::make_unique<MemoryPack>(FigureSets());
    }
    void TearDown() override {
        pack_.reset();
        g_figureShowcase = {};
        PersonFixture::TearDown();
    }
    Person& Figure(int mode, int action = 1) {
        people_.push_back(std::make_unique<Person>(false));
        Person& p = *people_.back();
        p.id = 1;
        p.cloth = 10001;
        p.weapon = 60;
        p.iFlag = 2;
        p.action = action;
        p.figure_mode = mode;
        p.LoadImages();
        return p;
    }
    std::unique_ptr<MemoryPack> pack_;
};

TEST(ShowcaseCycleTest, NextActions) {
    for (bool newModels : {false, true}) {
        SCOPED_TRACE(newModels);
        const std::vector<int> want =
            newModels ? std::vector<int>{1, 2, 1, 2, 1, 2, 1} : std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 0, 1, 2, 5};
        std::vector<int> got;
        int a = 0;
        for (size_t i = 0; i < want.size(); ++i) got.push_back(a = NextShowcaseAction(a, newModels));
        EXPECT_EQ(got, want);
    }
}

// A showcase figure stands 32 frames, then plays the shared next action; two
// figures on screen count one common pause.
TEST_F(PersonFigureTest, ShowcaseFiguresShareOneCycle) {
    WCanvas canvas(64, 64);
    Person& a = Figure(2);
    Person& b = Figure(3);
    g_figureShowcase.next_action = 2;
    for (int i = 0; i < 16; ++i) {
        Step(a, canvas, 10, 10);
        Step(b, canvas, 30, 10);
    }
    EXPECT_EQ(g_figureShowcase.stand_counter, 32);
    EXPECT_EQ(a.action, 1);
    EXPECT_EQ(b.action, 1);
    Step(a, canvas, 10, 10);
    EXPECT_EQ(a.action, 2);
    EXPECT_EQ(a.CountChar, 0);
    EXPECT_EQ(g_figureShowcase.next_action, 5);
    EXPECT_EQ(g_figureShowcase.stand_counter, 0);
    Step(b, canvas, 30, 10);
    EXPECT_EQ(b.action, 1);  // b waits for the next pause
    EXPECT_EQ(g_figureShowcase.stand_counter, 1);
    // The action plays once and the figure stands again; an attack returns to
    // the fighting stance.
    for (int i = 0; i < 2000 && a.action == 2; ++i) Step(a, canvas, 10, 10);
    EXPECT_EQ(a.action, 1);
    Person& c = Figure(4, 6);
    for (int i = 0; i < 2000 && c.action == 6; ++i) Step(c, canvas, 10, 10);
    EXPECT_EQ(c.action, 11);
    // An action out of range stands.
    Person& d = Figure(2, 40);
    Step(d, canvas, 10, 10);
    EXPECT_EQ(d.action, 1);
}

TEST_F(PersonFigureTest, ShowcaseStanceShowsFrameOneWithNewTables) {
    WCanvas canvas(64, 64);
    Person& p = Figure(2, 11);
    g_newModels = 1;
    Step(p, canvas, 0, 0);
    EXPECT_EQ(p.cur_frame, 1);
    g_newModels = 0;
    p.action = 11;
    p.CountChar = 0;
    Step(p, canvas, 0, 0);
    EXPECT_EQ(p.cur_frame, 0);
}

TEST_F(PersonFigureTest, ModeZeroDrawsOnlyTheDead) {
    Person& alive = Figure(0, 1);
    EXPECT_FALSE(DrawsSomething(alive));

    Person& dead = Figure(0, 3);
    dead.cur_dir = 9;
    EXPECT_TRUE(DrawsSomething(dead));
    EXPECT_EQ(dead.cur_dir, 1);
    EXPECT_EQ(dead.cur_frame, dead.maxframe - 1);

    // Modes outside 0..4 and ground items draw nothing.
    for (int mode : {5, -1}) {
        Person& other = Figure(mode, 1);
        EXPECT_FALSE(DrawsSomething(other)) << mode;
    }
    Person& item = Figure(1, 1);
    item.iFlag = 3;
    EXPECT_FALSE(DrawsSomething(item));
    Person& shown = Figure(2, 1);
    EXPECT_TRUE(DrawsSomething(shown));
}

// An idle figure with is_trans -1 picks a random action at the end of a stand
// cycle (1 in 3); with any other is_trans it keeps standing.
TEST_F(PersonFigureTest, IdleFiguresPickRandomActionsOnlyWhenAsked) {
    WCanvas canvas(64, 64);
    SetRandomSource(&SequenceRand);
    for (int trans : {-1, 0, 130}) {
        SCOPED_TRACE(trans);
        g_randSequence = {0, 1};  // picks, then the second of stand, 9, 6
        g_randAt = 0;
        Person& p = Figure(1, 1);
        p.is_trans = trans;
        std::vector<int> actions;
        for (int i = 0; i < 400; ++i) {
            Step(p, canvas, 10, 10);
            if (actions.empty() || actions.back() != p.action) actions.push_back(p.action);
        }
        if (trans == -1)
            EXPECT_EQ(actions, (std::vector<int>{1, 9, 11, 1}));
        else
            EXPECT_EQ(actions, std::vector<int>{1});
    }
    // A figure that was in another action returns to standing when it stops
    // being the selected one.
    Person& p = Figure(1, 6);
    p.is_trans = 130;
    for (int i = 0; i < 100; ++i) Step(p, canvas, 10, 10);
    EXPECT_EQ(p.action, 1);
}

TEST_F(PersonFigureTest, FramesFollowTheCounter) {
    WCanvas canvas(64, 64);
    Person& p = Figure(1, 1);
    p.is_trans = 130;
    ASSERT_EQ(p.maxframe, 4);
    std::vector<int> frames;
    for (int i = 0; i < 4 * p.framecount / 10; ++i) {
        Step(p, canvas, 0, 0);
        if (frames.empty() || frames.back() != p.cur_frame) frames.push_back(p.cur_frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
}

// A sprite set evicted from the cache is loaded again before drawing.
TEST_F(PersonFigureTest, EvictedSetsAreReloaded) {
    Person& p = Figure(1, 1);
    ASSERT_TRUE(p.LayerValid(0));
    g_spriteSetCache.Clear();
    EXPECT_FALSE(p.LayerValid(0));
    EXPECT_TRUE(DrawsSomething(p));
    EXPECT_TRUE(p.LayerValid(0));
}

}  // namespace
