// The player's walk driver: the "go" lines of long paths in chunks, the server
// walking mode and map test mode, following, attacking and picking up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MotionFixtures.h"
#include "core/Config.h"
#include "engine/WCanvas.h"
#include "ui/TcbImage.h"

using namespace motion_test;

namespace {

class WalkDriverTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        hero_ = &Make(1, 30, 30);
        hero_->iFlag = 1;
        hero_->maxframe = 8;
        g_hero = hero_;
        g_walkDriver.hooks.send_timed = [this](const char* line) {
            timed.emplace_back(line);
            return 1;
        };
        g_walkDriver.hooks.find_path = [this](int fx, int fy, int tx, int ty) {
            searches.push_back({fx, fy, tx, ty});
            return route;
        };
    }
    Person& hero() { return *hero_; }
    // The hero walked every step sent so far.
    void Walked() { hero_->begin = hero_->end; }
    void Drive() { hero_->DriveHero(nullptr); }
    static std::string Go(int x, int y, const std::string& digits) {
        return "go " + std::to_string(x) + "," + std::to_string(y) + " " + digits + "\r\n";
    }

    Person* hero_ = nullptr;
    std::vector<std::string> timed;
    std::vector<std::vector<int>> searches;
    std::string route;
};

TEST_F(WalkDriverTest, LongPathGoesOutInChunksAfterEachWalkAndGap) {
    struct Case {
        int chunk;
        const char* path;
        std::vector<std::string> chunks;
    };
    const Case cases[] = {
        {2, "1234567", {"12", "34", "56", "7"}},
        {3, "1234567", {"123", "456", "7"}},
        {2, "12", {"12"}},
        {0, "123", {"1", "2", "3"}},    // a chunk of 0 would never advance
        {-4, "12", {"1", "2"}},         // nor may a negative one cut the text
        {500, "1234567", {"1234567"}},  // a chunk longer than the route
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chunk " << c.chunk << " path " << c.path);
        timed.clear();
        g_walkDriver.Reset();
        g_walkDriver.SetWalkChunk(c.chunk);
        hero().PlaceAt(30, 30);
        Walked();
        g_walkDriver.StartAutoWalk(c.path);
        EXPECT_EQ(g_personScene.auto_walk_active, 1);
        std::vector<std::string> expected;
        for (const std::string& digits : c.chunks) {
            expected.push_back(Go(hero().end_x, hero().end_y, digits));
            Drive();
            ASSERT_EQ(timed.size(), expected.size());
            EXPECT_EQ(timed.back(), expected.back());
            EXPECT_EQ(hero().QueuedCount(), int(digits.size()));
            EXPECT_EQ(g_walkDriver.walk_pending, 1);
            // Nothing more before the steps are walked, nor within 500 ms.
            g_now += 600;
            Drive();
            EXPECT_EQ(timed.size(), expected.size());
            Walked();
            g_now -= 100;
            Drive();
            EXPECT_EQ(timed.size(), expected.size());
            g_now += 1;
        }
        Drive();
        EXPECT_EQ(timed, expected);
        EXPECT_EQ(g_walkDriver.auto_walk_pos, 0);
        EXPECT_EQ(g_personScene.auto_walk_active, 0);
    }
}

TEST_F(WalkDriverTest, ServerWalkSendsTheSameLinesWithoutMovingTheHero) {
    g_walkDriver.server_walk = 1;
    g_walkDriver.StartAutoWalk("1234567");
    for (int i = 0; i < 4; ++i) {
        Drive();
        EXPECT_TRUE(hero().RingEmpty());
        g_now += 501;
    }
    const std::vector<std::string> expected = {Go(30, 30, "12"), Go(30, 30, "34"), Go(30, 30, "56"), Go(30, 30, "7")};
    EXPECT_EQ(timed, expected);
}

TEST_F(WalkDriverTest, MapTestModeSendsNothing) {
    g_checkMap = 1;
    g_walkMessage = 1;
    g_walkDriver.StartAutoWalk("123");
    Drive();
    EXPECT_TRUE(timed.empty());
    EXPECT_EQ(g_walkDriver.walk_pending, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Go(30, 30, "12"));
}

TEST_F(WalkDriverTest, RoutesKeepOnlyDirectionDigits) {
    g_walkDriver.SetWalkChunk(10);
    g_walkDriver.StartAutoWalk("12x34");
    Drive();
    EXPECT_EQ(timed, std::vector<std::string>{Go(30, 30, "12")});
    g_walkDriver.StartAutoWalk("9");
    EXPECT_EQ(g_walkDriver.auto_walk_pos, 0);
    const std::string longRoute(150, '3');
    g_walkDriver.StartAutoWalk(longRoute.c_str());
    EXPECT_EQ(std::string(g_walkDriver.auto_walk_path + 1), std::string(98, '3'));
}

TEST_F(WalkDriverTest, PendingLineClearsAfterThreeSeconds) {
    g_walkDriver.StartAutoWalk("1");
    Drive();
    ASSERT_EQ(g_walkDriver.walk_pending, 1);
    g_now += 500 + 2999;
    Drive();
    EXPECT_EQ(g_walkDriver.walk_pending, 1);
    g_now += 1;
    Drive();
    EXPECT_EQ(g_walkDriver.walk_pending, 0);
}

TEST_F(WalkDriverTest, FollowingApproachesFromThreeCellsAndStopsAtTen) {
    struct Case {
        int dx, dy;
        bool approach, following;
    };
    const Case cases[] = {
        {2, 0, false, true}, {2, -2, false, true},  {3, 0, true, true},     {0, -3, true, true},
        {9, 9, true, true},  {10, 0, false, false}, {0, -10, false, false},
    };
    route = "333";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        timed.clear();
        searches.clear();
        g_walkDriver.Reset();
        hero().PlaceAt(30, 30);
        Walked();
        Person& t = Make(9, 30 + c.dx, 30 + c.dy);
        g_walkDriver.follow_id = 9;
        g_walkDriver.follow_person = &t;
        Drive();
        EXPECT_EQ(timed.size(), c.approach ? 1u : 0u);
        if (c.approach) {
            EXPECT_EQ(timed[0], Go(30, 30, "33"));
            EXPECT_EQ(searches[0], (std::vector<int>{30, 30, 30 + c.dx, 30 + c.dy}));
            EXPECT_EQ(g_walkDriver.auto_walk_pos, 3);  // one digit left
        }
        EXPECT_EQ(g_walkDriver.follow_id, c.following ? 9 : 0);
        EXPECT_EQ(g_walkDriver.follow_person, c.following ? &t : nullptr);
        EXPECT_TRUE(sent.empty());
    }
}

TEST_F(WalkDriverTest, FollowEndsForGoneTargets) {
    struct Case {
        const char* name;
        void (*change)(Person&);
    };
    const Case cases[] = {
        {"dead", [](Person& t) { t.if_die = 1; }},
        {"freed", [](Person& t) { t.id = -1; }},
        {"hidden", [](Person& t) { t.hidden2 = 1; }},
        {"player while players are hidden",
         [](Person& t) {
             t.is_player = 1;
             g_personScene.show_players = 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_personScene.show_players = 1;
        Person& t = Make(9, 34, 30);
        c.change(t);
        g_walkDriver.follow_id = 9;
        g_walkDriver.follow_person = &t;
        Drive();
        EXPECT_EQ(g_walkDriver.follow_id, 0);
        EXPECT_EQ(g_walkDriver.follow_person, nullptr);
        EXPECT_TRUE(searches.empty());
    }
}

TEST_F(WalkDriverTest, AttackLines) {
    struct Case {
        const char* name;
        int dx, stage, isPlayer, heroFrames;
        std::vector<std::string> lines;
        int attackOn, stageAfter;
    };
    const Case cases[] = {
        {"once, one cell", 1, 0, 0, 8, {"kill 1a#\r\n"}, 0, 0},
        {"once, a player", 1, 0, 1, 8, {"kill 777\r\n"}, 0, 0},
        {"repeated, ready", 1, 1, 0, 8, {"kill 1a#\r\n"}, 1, 2},
        {"repeated, struck", 1, 2, 0, 8, {}, 1, 2},
        {"images not loaded", 1, 0, 0, 2, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        g_walkDriver.Reset();
        hero().maxframe = c.heroFrames;
        Person& t = Make(26, 30 + c.dx, 30);
        t.is_player = int8_t(c.isPlayer);
        t.real_id = 777;
        g_walkDriver.attack_on = 1;
        g_walkDriver.attack_stage = c.stage;
        g_walkDriver.follow_person = &t;
        Drive();
        EXPECT_EQ(sent, c.lines);
        EXPECT_EQ(g_walkDriver.attack_on, c.attackOn);
        EXPECT_EQ(g_walkDriver.attack_stage, c.stageAfter);
        EXPECT_TRUE(timed.empty());
    }
}

TEST_F(WalkDriverTest, AttackAfterApproachingUsesTheArmedSkillFirst) {
    // Two cells away (reach 2): of the route onto the target's cell the hero
    // walks the first step, which ends beside the target, and strikes.
    Person& t = Make(26, 32, 30);
    route = "33";
    int skills = 0;
    g_walkDriver.hooks.use_armed_skill = [&](Person& target) {
        EXPECT_EQ(&target, &t);
        EXPECT_TRUE(sent.empty());
        ++skills;
    };
    // The route's step must bring the hero next to the target.
    hero().QueueSteps("3", 1);
    const int stepX = hero().end_x - 30, stepY = hero().end_y - 30;
    hero().PlaceAt(30, 30);
    Walked();
    t.PlaceAt(30 + 2 * stepX, 30 + 2 * stepY);
    g_walkDriver.attack_on = 1;
    g_walkDriver.follow_person = &t;
    Drive();
    EXPECT_EQ(timed, std::vector<std::string>{Go(30, 30, "3")});
    EXPECT_EQ(skills, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"kill 1a#\r\n"});
    EXPECT_EQ(g_walkDriver.attack_on, 0);
}

TEST_F(WalkDriverTest, PickUpWithinThreeCellsElseWalkFirst) {
    struct Case {
        int dx, dy;
        bool picked;
    };
    const Case cases[] = {{3, 0, true}, {-3, 3, true}, {0, 0, true}, {4, 0, false}, {0, -4, false}};
    route = "555";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        sent.clear();
        timed.clear();
        g_walkDriver.Reset();
        int mode = 0;
        g_walkDriver.hooks.set_cursor_mode = [&](int m) { mode = m; };
        g_walkDriver.pickup_x = 30 + c.dx;
        g_walkDriver.pickup_y = 30 + c.dy;
        Drive();
        if (c.picked) {
            EXPECT_EQ(sent, std::vector<std::string>{"get " + std::to_string(30 + c.dx) + " " +
                                                     std::to_string(30 + c.dy) + "\r\n"});
            EXPECT_EQ(g_walkDriver.pickup_x, 0);
            EXPECT_EQ(mode, WalkDriver::kPickupCursorMode);
            EXPECT_TRUE(timed.empty());
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(timed, std::vector<std::string>{Go(30, 30, "55")});
            EXPECT_EQ(g_walkDriver.pickup_x, 30 + c.dx);
        }
        Walked();
        hero().PlaceAt(30, 30);
        g_now += 501;
    }
}

TEST_F(WalkDriverTest, NoPickUpWhileALineIsPending) {
    g_walkDriver.walk_pending = 1;
    g_walkDriver.walk_sent_at = g_now;
    g_walkDriver.pickup_x = g_walkDriver.pickup_y = 31;
    Drive();
    EXPECT_TRUE(sent.empty());
}

TEST_F(WalkDriverTest, StopCancelsEveryWalk) {
    Person& t = Make(9, 35, 30);
    g_walkDriver.StartAutoWalk("1234");
    g_walkDriver.follow_id = 9;
    g_walkDriver.attack_on = 1;
    g_walkDriver.follow_person = &t;
    g_walkDriver.walk_stop = 1;
    Drive();
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_walkDriver.attack_on, 0);
    EXPECT_EQ(g_walkDriver.follow_person, nullptr);
    EXPECT_EQ(g_walkDriver.auto_walk_pos, 0);
    EXPECT_TRUE(timed.empty());
}

TEST_F(WalkDriverTest, HoldingTheButtonWalksTowardTheMouse) {
    int steps = 0;
    g_walkDriver.hooks.walk_toward_mouse = [&] { ++steps; };
    g_personScene.hold_to_walk = 1;
    g_walkDriver.StartAutoWalk("12");
    Drive();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(timed.empty());  // the held button comes first
    g_walkDriver.attack_on = 1;
    g_now += 501;
    Drive();
    EXPECT_EQ(steps, 1);
}

TEST_F(WalkDriverTest, BusyHeroWaitsAndOnlyTheHeroDrives) {
    Person& t = Make(9, 35, 30);
    g_walkDriver.follow_id = 9;
    g_walkDriver.follow_person = &t;
    hero().iBusy = 1;
    Drive();
    EXPECT_TRUE(searches.empty());
    hero().iBusy = 0;
    hero().id = 0;
    Drive();
    EXPECT_TRUE(searches.empty());
}

TEST_F(WalkDriverTest, BarsAboveTheHeroExceptWhileKeepingAStall) {
    std::string err;
    const auto tcb = [&](int w, int seed) {
        return BuildTcb(picture_test::MakeFrame(w, 3, seed, 0), false, 0, 0, &err);
    };
    picture_test::MemoryPack pack("menu/share.dat", picture_test::MemoryPack::Members{
                                                        {"menu/share/blood1.tcb", tcb(35, 1)},
                                                        {"menu/share/blood2.tcb", tcb(1, 2)},
                                                        {"menu/share/magic.tcb", tcb(33, 3)},
                                                        {"menu/share/magic2.tcb", tcb(1, 4)},
                                                    });
    g_personScene.LoadBarPictures();
    g_walkDriver.LoadBarPictures();
    struct Case {
        const char* name;
        int shop, mount;
        int top;  // the life bar's row, -1 none
    };
    const Case cases[] = {{"standing", 0, 0, 64 + 214}, {"riding", 0, 1, 64 + 164}, {"keeping a stall", 1, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCanvas canvas;
        ASSERT_TRUE(canvas.Create(600, 300));
        canvas.BeginDraw();
        hero().shopflag = c.shop;
        hero().mount = c.mount;
        hero().cur_frame = 50;
        hero().DriveHero(&canvas);
        EXPECT_EQ(hero().cur_frame, hero().maxframe - 1);
        int covered = 0, topRow = -1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x)
                if (canvas.RemainingAt(x, y) != 255) {
                    ++covered;
                    if (topRow < 0) topRow = y;
                }
        EXPECT_EQ(topRow, c.top);
        EXPECT_EQ(covered > 0, c.top >= 0);
    }
    for (auto& picture : g_personScene.bar_pictures) picture.reset();
}

}  // namespace
