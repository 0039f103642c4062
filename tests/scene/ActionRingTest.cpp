// The action ring: its writers and their limits, the start of each kind of
// entry, and walking cell by cell with the player's view following.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "scene/PersonFixtures.h"

using namespace person_test;

namespace {

class ActionRingTest : public PersonFixture {
protected:
    void SetUp() override {
        PersonFixture::SetUp();
        // A composed model: standing and walking bodies of 8 frames, and the
        // bare-handed weapon of an odd build.
        const std::vector<uint8_t> eight = SpriteSet(8, 8);
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "char/c10000.dat",
            picture_test::MemoryPack::Members{
                {"char/c10000/99/01.tcp", eight}, {"char/c10000/99/02.tcp", eight}, {"char/c10000/99/06.tcp", eight}}));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "char/w12310.dat", picture_test::MemoryPack::Members{{"char/w12310/06/01.tcp", SpriteSet(6, 8, 3)}}));
    }
    void TearDown() override {
        packs.clear();
        PersonFixture::TearDown();
    }
    // A walker of the composed model standing at (x, y).
    Person& Walker(int32_t id, int x, int y) {
        Person& p = Make(id, x, y);
        p.cloth = 10000;
        p.weapon = 60;
        p.LoadImages();
        return p;
    }
    void Run(Person& p, int frames) {
        for (int i = 0; i < frames; ++i) p.Process(nullptr, 0);
    }
    std::vector<std::unique_ptr<picture_test::MemoryPack>> packs;
};

TEST_F(ActionRingTest, EveryWriterDropsItsEntryWhenTheRingHolds99) {
    struct Case {
        const char* name;
        std::function<void(Person&)> write;
    };
    const Case cases[] = {
        {"QueueAction", [](Person& p) { p.QueueAction(50, 1); }},
        {"QueueActionToward", [](Person& p) { p.QueueActionToward(50, 0, 1); }},
        {"QueueAttack", [](Person& p) { p.QueueAttack(1, 0, 0, 0, 0, 1, 0); }},
        {"PushAction", [](Person& p) { p.PushAction(22, 0, 0, 1, 1, 2, 2); }},
        {"QueueSteps", [](Person& p) { p.QueueSteps("1", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Make(3, 10, 10);
        p.begin = p.end = 37;
        for (int i = 0; i < 99; ++i) c.write(p);
        EXPECT_EQ(p.QueuedCount(), 99);
        EXPECT_TRUE(p.RingFull());
        const int begin = p.begin, end = p.end;
        c.write(p);
        EXPECT_EQ(p.begin, begin);
        EXPECT_EQ(p.end, end);
    }
}

TEST_F(ActionRingTest, ADieEntryEmptiesTheRingAndPullsBackADiagonalGoal) {
    struct Case {
        const char* steps;
        int end_x, end_y;  // goal afterwards
    };
    for (const Case& c : {Case{"88", 10, 10}, Case{"11", 12, 10}}) {
        SCOPED_TRACE(c.steps);
        Person& p = Make(3, 10, 10);
        p.weapon = 61;
        p.QueueSteps(c.steps, 0);
        SharedMap().AddToCell(p.end_x, p.end_y, &p, 1);
        const int gx = p.end_x, gy = p.end_y;
        p.QueueAction(int8_t(61 + 3), 9);
        EXPECT_EQ(p.begin, 0);
        EXPECT_EQ(p.end, 1);
        EXPECT_EQ(p.ring[0].code, 64);
        EXPECT_EQ(p.ring[0].arg, 9);
        EXPECT_EQ(p.end_x, c.end_x);
        EXPECT_EQ(p.end_y, c.end_y);
        const bool pulled = c.end_x == 10 && c.end_y == 10;
        int listed = 0;
        for (const CellNode* n = SharedMap().Cell(gx, gy)->first.get(); n; n = n->next.get()) listed += n->person == &p;
        EXPECT_EQ(listed, pulled ? 0 : 1);
        SharedMap().RemoveFromCell(gx, gy, &p);
    }
    // The die entry goes in even when the ring is full.
    Person& full = Make(4, 1, 1);
    for (int i = 0; i < 99; ++i) full.QueueAction(50, 0);
    full.QueueActionToward(int8_t(full.weapon + 3), 0, 0);
    EXPECT_EQ(full.QueuedCount(), 1);
}

TEST_F(ActionRingTest, TheHeroTurnsTowardItsTarget) {
    struct Case {
        int tx, ty;
        int code;
    };
    const Case cases[] = {{10, 10, 10}, {12, 10, 10}, {12, 12, 17}, {12, 8, 11}, {8, 12, 15},
                          {8, 10, 14},  {8, 8, 13},   {10, 12, 16}, {10, 8, 12}};
    Person& hero = Make(1, 10, 10);
    hero.iFlag = 1;
    Person& target = Make(60, 0, 0, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
        target.end_x = c.tx;
        target.end_y = c.ty;
        hero.begin = hero.end = 0;
        hero.QueueActionToward(66, 60, 0);
        EXPECT_EQ(hero.ring[0].code, c.code);
        EXPECT_EQ(hero.ring[0].target_slot, 8);
    }
    // Others keep their code and record no target.
    Person& other = Make(2, 10, 10);
    other.QueueActionToward(66, 60, 0);
    EXPECT_EQ(other.ring[0].code, 66);
    EXPECT_EQ(other.ring[0].target_slot, 0);
}

TEST_F(ActionRingTest, RangedAttacksNeedATargetStandingOnTheMap) {
    Person& archer = Make(2, 10, 10);
    archer.weapon = 61;
    Person& target = Make(70, 15, 16, 0);
    struct Case {
        int kind;
        int32_t target;
        bool queued;
    };
    for (const Case& c : {Case{5, 70, true}, Case{6, 0, false}, Case{7, 71, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(c.kind);
        archer.begin = archer.end = 0;
        archer.QueueAttack(c.kind, 2, 3, 4, 0, 5, c.target);
        ASSERT_EQ(archer.QueuedCount(), c.queued ? 1 : 0);
        if (!c.queued) continue;
        EXPECT_EQ(archer.ring[0].code, 67);
        EXPECT_EQ(archer.ring[0].mode, c.kind);
        EXPECT_EQ(archer.ring[0].light, 4);
        EXPECT_EQ(archer.ring[0].target_x, c.kind == 5 ? 15 : 0);
    }
    target.x = 0;
    archer.begin = archer.end = 0;
    archer.QueueAttack(5, 0, 0, 0, 0, 0, 70);
    EXPECT_EQ(archer.QueuedCount(), 0);
}

TEST_F(ActionRingTest, RushEntriesStartASlide) {
    struct Case {
        int8_t code;
        int8_t mode;
        int action, last_dir;
    };
    for (const Case& c : {Case{23, 0, 2, 3}, Case{35, 2, 6, 5}}) {
        SCOPED_TRACE(int(c.code));
        Person& p = Walker(3, 10, 10);
        p.PushAction(c.code, c.mode, 0, 10, 10, 13, 10);
        p.StartNextAction();
        EXPECT_EQ(p.rush, 3);
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.LastDir, c.last_dir);
        EXPECT_EQ(p.CountDir, -2);
        EXPECT_EQ(p.act_kind, c.action == 6 ? c.mode : 0);
        EXPECT_EQ(p.rush_ex, 13);
        EXPECT_EQ(p.framecount, p.frame_base);
        EXPECT_TRUE(p.RingEmpty());
    }
}

TEST_F(ActionRingTest, RushRecordsQueueBySlideKind) {
    struct Case {
        int kind;
        int code;  // -1: nothing queued
    };
    const Case cases[] = {{0, 25}, {1, 35}, {3, 35}, {4, -1}, {5, 35}, {7, 35}, {8, -1}, {9, 35}, {10, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Person& p = Make(3, 10, 10);
        p.QueueRush(5, c.kind, 10, 10, 14, 6);
        ASSERT_EQ(p.QueuedCount(), c.code < 0 ? 0 : 1);
        if (c.code < 0) continue;
        EXPECT_EQ(p.ring[0].code, c.code);
        EXPECT_EQ(p.ring[0].mode, c.code >= 30 ? c.kind : 0);
        EXPECT_EQ(p.ring[0].to_x, 14);
        EXPECT_EQ(p.ring[0].to_y, 6);
    }
}

TEST_F(ActionRingTest, AnUnarmedAttackDrawsTheBareHandsAndKeepsTheWeapon) {
    Person& p = Make(3, 10, 10);
    p.cloth = 12345;  // hundreds digit 3: the odd build's bare hands (70)
    p.weapon = 65;
    p.QueueAttack(0, 0, 0, 0, 1, 0, 0);
    ASSERT_EQ(p.ring[0].code, 65 + 26);
    p.StartNextAction();
    EXPECT_EQ(p.action, 6);
    EXPECT_EQ(p.weapon, 65);
    EXPECT_EQ(p.status, 11);
    EXPECT_EQ(p.status_time, g_now);
    ASSERT_NE(p.LayerSet(1), nullptr);  // loaded from the bare-handed weapon's pack
    EXPECT_EQ(p.LayerSet(1)->frames_per_dir, 6);
    EXPECT_EQ(g_personScene.pending_hits, -1);
}

// A fall queued behind a running blow, with the fall's facing before it: once
// the blow ends the figure lies dead facing that way, not in the fighting
// stance the blow left.
TEST_F(ActionRingTest, AFallQueuedBehindABlowLiesDeadFacingItsWay) {
    Person& p = Walker(3, 10, 10);
    p.QueueAttack(1, 1, 1, 0, 0, 0, 0);
    p.StartNextAction();
    ASSERT_EQ(p.action, 6);
    ASSERT_EQ(p.status, 11);
    p.QueueAction(int8_t(kFacingCode + 5), 0);
    p.QueueAction(int8_t(p.weapon + 3), 0);
    for (int i = 0; i < 1000 && !(p.action == 3 && p.RingEmpty()); ++i) p.Process(nullptr, 0);
    EXPECT_EQ(p.action, 3);
    EXPECT_TRUE(p.RingEmpty());
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.LastDir, 5);
}

TEST_F(ActionRingTest, AnAttackOnAVanishedTargetIsSkipped) {
    Person& p = Make(3, 10, 10);
    p.cloth = 12345;
    p.weapon = 65;
    Person& target = Make(-1, 11, 10, 4);
    (void)target;
    p.QueueActionToward(int8_t(65 + 26), 0, 0);
    p.ring[0].target_slot = 5;
    p.StartNextAction();
    EXPECT_TRUE(p.RingEmpty());
    EXPECT_EQ(p.CountDir, -1);
    EXPECT_EQ(p.weapon, 65);  // the bare hands were only for this entry
}

TEST_F(ActionRingTest, FacingsBeforeAStepAreConsumedInOneCall) {
    Person& p = Walker(3, 10, 10);
    p.QueueAction(11, 0);
    p.QueueAction(12, 0);
    p.QueueAction(13, 0);
    p.QueueSteps("7", 0);
    p.StartNextAction();
    EXPECT_TRUE(p.RingEmpty());
    EXPECT_EQ(p.LastDir, 3);
    EXPECT_EQ(p.CountDir, 6);
    EXPECT_EQ(p.action, 2);
}

TEST_F(ActionRingTest, AStepTakesEightFramesOfTenTicks) {
    Person& p = Walker(3, 10, 10);
    p.QueueSteps("1", 0);
    p.StartNextAction();
    ASSERT_EQ(p.maxframe, 8);
    ASSERT_EQ(p.framecount, 10);
    for (int frame = 1; frame <= 7; ++frame) {
        SCOPED_TRACE(frame);
        p.Process(nullptr, 0);
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(p.deltax, -48 * 10 * frame / 80);
    }
    p.Process(nullptr, 0);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.deltax, 0);
    EXPECT_EQ(p.CountDir, -1);
    EXPECT_EQ(p.LastDir, 0);
    EXPECT_EQ(p.action, 1);
    EXPECT_EQ(p.cur_x, 11);
    int listed = 0;
    for (const CellNode* n = SharedMap().Cell(11, 10)->first.get(); n; n = n->next.get()) listed += n->person == &p;
    EXPECT_EQ(listed, 1);
}

TEST_F(ActionRingTest, TheHerosViewFollowsAndRecentresAtTheMargin) {
    Person& hero = Walker(1, 20, 20);
    hero.iFlag = 1;
    g_hero = &hero;
    std::vector<std::pair<int, int>> centred;
    g_personScene.set_view_center = [&](int x, int y) { centred.push_back({x, y}); };
    hero.QueueSteps("111", 0);
    // The second step ends at the margin: the view recentres before a step
    // could carry it past the back canvas.
    const int bases[] = {144, 96, 144};
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE(cell);
        for (int i = 0; i < 40 && hero.x == 20 + cell; ++i) hero.Process(nullptr, 0);
        EXPECT_EQ(hero.x, 21 + cell);
        EXPECT_EQ(g_personScene.view_base_x, bases[cell]);
        EXPECT_EQ(g_personScene.view_x, bases[cell]);
        EXPECT_EQ(SharedMap().step_offset_x, 0);
    }
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0], std::make_pair(22, 20));
    EXPECT_EQ(origins.back(), std::make_pair(144, 64));
}

// The game area is presented from the back canvas at the view's origin; an
// origin past the canvas's margin shows black over the HUD's edge (the
// portrait, the chat box, the main bar) for the frames of that step.
TEST_F(ActionRingTest, TheHerosViewStaysOnTheBackCanvasInEveryFrameOfAWalk) {
    for (const char* steps : {"11111", "22222", "33333", "44444", "55555", "66666", "77777", "88888", "1357246813"}) {
        SCOPED_TRACE(steps);
        Person& hero = Walker(1, 20, 20);
        hero.iFlag = 1;
        g_hero = &hero;
        g_personScene.view_x = g_personScene.view_base_x = PersonScene::kViewCentreX;
        g_personScene.view_y = g_personScene.view_base_y = PersonScene::kViewCentreY;
        origins.clear();
        hero.QueueSteps(steps, 0);
        Run(hero, 20 * int(std::string(steps).size()));
        ASSERT_TRUE(hero.RingEmpty());
        ASSERT_FALSE(origins.empty());
        for (const auto& [x, y] : origins) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, PersonScene::kViewMaxX);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, PersonScene::kViewMaxY);
        }
        ClearPool();
        SharedMap().ClearAllLists();
    }
}

TEST_F(ActionRingTest, TipsAreSentOncePerMapLoad) {
    Person& hero = Walker(1, 20, 20);
    hero.iFlag = 1;
    g_hero = &hero;
    SharedMap().SetHelp(21, 20, 3);
    SharedMap().SetHelp(22, 20, 3);
    SharedMap().SetHelp(23, 20, 25);  // beyond 20: shares the last flag
    hero.QueueSteps("111", 0);
    Run(hero, 40);
    EXPECT_EQ(sent, (std::vector<std::string>{"tips 3\r\n", "tips 25\r\n"}));
    for (uint8_t& t : SharedMap().tip_pending) t = 1;  // a new map
    hero.QueueSteps("5", 0);
    Run(hero, 20);
    EXPECT_EQ(sent.back(), "tips 3\r\n");
    EXPECT_EQ(sent.size(), 3u);
}

}  // namespace
