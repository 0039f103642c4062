// Walking: clicks and held buttons on the ground become walk lines, and the hero
// queues the same steps at once. Lines are recorded by the send hooks; the clock
// is the fake one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/Walking.h"
#include "core/Config.h"
#include "scene/GameMap.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"

namespace {

constexpr int kHeroX = 20, kHeroY = 20;

class WalkingTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        InstallFakeClock(100000);
        map = std::make_unique<GameMap>();
        map->SetWalkSize(60, 60);
        hero = std::make_unique<Person>();
        hero->id = 1;
        hero->x = hero->end_x = kHeroX;
        hero->y = hero->end_y = kHeroY;
        role = std::make_unique<RoleAttr>();
        walker = std::make_unique<Walker>();
        walker->hero = hero.get();
        walker->role = role.get();
        walker->map = map.get();
        walker->hooks.send_timed = [this](const char* line) {
            lines.push_back(line);
            return 1;
        };
        walker->hooks.send_line = [this](char* line, int length) {
            lines.push_back(std::string(line, size_t(length)));
            return 1;
        };
        walker->hooks.echo = [](const char*) {};
        lines.clear();
        std::memset(g_pendingPath, 0, sizeof g_pendingPath);
        g_pendingPathIndex = 0;
        g_leftHeld = g_rightHeld = 0;
    }
    void TearDown() override {
        walker.reset();
        RemoveFakeClock();
        ControlFixture::TearDown();
    }
    // The screen point in the middle of the cell dx, dy from the hero.
    static int Sx(int dx) { return 406 + dx * 48 + 24; }
    static int Sy(int dy) { return 318 - dy * 32 - 16; }
    int Click(int dx, int dy, int single = 0) { return walker->WalkToScreenPoint(Sx(dx), Sy(dy), single); }
    // The hero finishes its queued steps and the server confirms the walk.
    void Arrive() {
        hero->begin = hero->end;
        hero->x = hero->end_x;
        hero->y = hero->end_y;
        role->walk_pending = 0;
    }
    std::string Pending() const {
        return g_pendingPathIndex > 0 ? std::string(g_pendingPath + g_pendingPathIndex) : "";
    }

public:
    std::unique_ptr<GameMap> map;
    std::unique_ptr<Person> hero;
    std::unique_ptr<RoleAttr> role;
    std::unique_ptr<Walker> walker;
    std::vector<std::string> lines;
};

TEST_F(WalkingTest, ScreenPointsMapToCells) {
    struct Case {
        int sx, sy, x, y;
    };
    const Case cases[] = {
        {432, 304, kHeroX, kHeroY},     {406, 287, kHeroX, kHeroY},     {453, 318, kHeroX, kHeroY},
        {454, 304, kHeroX + 1, kHeroY}, {405, 304, kHeroX - 1, kHeroY}, {432, 319, kHeroX, kHeroY - 1},
        {432, 286, kHeroX, kHeroY + 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.sx) + "," + std::to_string(k.sy));
        int x = 0, y = 0;
        walker->ScreenToCell(k.sx, k.sy, &x, &y);
        EXPECT_EQ(x, k.x);
        EXPECT_EQ(y, k.y);
    }
}

TEST_F(WalkingTest, DirectionTowardAPoint) {
    struct Case {
        int sx, sy;
        char digit;
    };
    const Case cases[] = {
        {432, 200, '7'}, {432, 304, '3'}, {532, 304, '1'}, {332, 304, '5'}, {532, 204, '8'},
        {532, 404, '2'}, {332, 204, '6'}, {332, 404, '4'}, {442, 100, '7'}, {442, 500, '3'},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.sx) + "," + std::to_string(k.sy));
        EXPECT_EQ(Walker::DirectionToward(k.sx, k.sy), k.digit);
    }
}

TEST_F(WalkingTest, AReplayedWalkPathMovesTheHeroWithoutSending) {
    struct Case {
        const char* text;
        int end_x, end_y;  // where the queued steps end
        bool walks;
    };
    // Digit 1 steps one cell along x.
    const Case cases[] = {
        {"11\n", kHeroX + 2, kHeroY, true},
        {"127.0.0.1:5000", kHeroX, kHeroY, false},  // a recorded server address
        {"", kHeroX, kHeroY, false},
        {"19", kHeroX, kHeroY, false},  // 9 is no direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Arrive();
        hero->x = hero->end_x = kHeroX;
        hero->y = hero->end_y = kHeroY;
        const int begin = hero->end;
        walker->ReplayWalk(c.text, int(std::strlen(c.text)));
        EXPECT_EQ(hero->end_x, c.end_x);
        EXPECT_EQ(hero->end_y, c.end_y);
        EXPECT_EQ(role->walk_pending, c.walks ? 1 : 0);
        if (c.walks) {
            EXPECT_EQ(role->walk_ring_index, begin);
            EXPECT_EQ(role->walk_start_x, kHeroX);
        }
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(WalkingTest, ClickSendsTheStepLimitAndTheRestFollows) {
    // Seven cells east: two digits now, five pending; the driver sends the rest.
    EXPECT_EQ(Click(7, 0), 0);
    ASSERT_EQ(lines, (std::vector<std::string>{"go 20,20 11\r\n"}));
    EXPECT_EQ(hero->end_x, 22);
    EXPECT_EQ(hero->QueuedCount(), 2);
    EXPECT_EQ(role->walk_pending, 1);
    EXPECT_EQ(role->walk_start_x, 20);
    EXPECT_EQ(Pending(), "11111");
    const char* expected[] = {"go 22,20 11\r\n", "go 24,20 11\r\n", "go 26,20 1\r\n"};
    for (size_t i = 0; i < std::size(expected); ++i) {
        walker->Drive(0, 0);  // too early: the hero still walks
        EXPECT_EQ(lines.size(), i + 1);
        Arrive();
        g_fakeNow += 501;
        walker->Drive(0, 0);
        EXPECT_EQ(lines.back(), expected[i]);
    }
    EXPECT_EQ(g_pendingPathIndex, 0);
    EXPECT_EQ(hero->end_x, 27);
}

TEST_F(WalkingTest, ClickRules) {
    struct Case {
        const char* name;
        std::function<void(WalkingTest&)> setup;
        int dx, dy;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"own cell sends nothing", nullptr, 0, 0, {}},
        {"mirrored: two east walks two west",
         [](WalkingTest& t) { t.role->walk_mirrored = 1; },
         2,
         0,
         {"go 20,20 55\r\n"}},
        // Rows grow upward on the screen: y + 1 is digit 7.
        {"up the screen", nullptr, 0, 2, {"go 20,20 77\r\n"}},
        {"outside the grid", nullptr, -30, 0, {}},
        {"a walk line unanswered", [](WalkingTest& t) { t.role->walk_pending = 1; }, 2, 0, {}},
        {"dead", [](WalkingTest& t) { t.hero->if_die = 1; }, 2, 0, {}},
        {"single sends one digit", nullptr, 3, 0, {"go 20,20 1\r\n"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        if (k.setup) k.setup(*this);
        Click(k.dx, k.dy, std::string(k.name).rfind("single", 0) == 0 ? 1 : 0);
        EXPECT_EQ(lines, k.expected);
    }
}

TEST_F(WalkingTest, ThrottleAndPendingWalk) {
    Click(1, 0);
    g_fakeNow += 100;
    Click(0, 1);  // within 250 ms of the line: ignored
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Pending(), "");
    g_fakeNow += 200;  // 300 ms after the line, the hero still walks
    role->walk_pending = 0;
    EXPECT_EQ(Click(3, 0), 1);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Pending(), "11");  // from the hero's end cell (21, 20)
}

TEST_F(WalkingTest, FirstClickIsTakenAndTheThrottleSurvivesTheWrap) {
    // An unsigned "now < next - 250" refused every click while no walk had been sent.
    g_fakeNow = 100;
    Click(1, 0);
    EXPECT_EQ(lines.size(), 1u);
    Arrive();
    g_fakeNow = 0xFFFFFFF0u;  // the clock wraps before the next walk is due
    Click(1, 0);
    EXPECT_EQ(lines.size(), 1u);
    g_fakeNow = 100 + 600;
    Click(1, 0);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(WalkingTest, HeldButtonStepsDirectly) {
    g_leftHeld = 1;
    g_leftHeldTime = g_fakeNow - 250;
    // Pointer well to the east: two direct steps; one cell away: one.
    walker->WalkToScreenPoint(Sx(5), Sy(0), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"go 20,20 11\r\n"}));
    Arrive();
    g_fakeNow += 501;
    walker->WalkToScreenPoint(Sx(1), Sy(0), 0);
    EXPECT_EQ(lines.back(), "go 22,20 1\r\n");
    Arrive();
    // Step limit 1: one digit however far.
    walker->walk_step_limit = 1;
    g_fakeNow += 501;
    walker->WalkToScreenPoint(Sx(5), Sy(0), 0);
    EXPECT_EQ(lines.back(), "go 23,20 1\r\n");
}

TEST_F(WalkingTest, HeldButtonBlockedSearchesThenTurns) {
    g_leftHeld = 1;
    g_leftHeldTime = g_fakeNow - 250;
    // A block west of the hero: the path goes round it.
    map->SetBlock(19, 20, 1);
    walker->WalkToScreenPoint(Sx(-3), Sy(0), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 9), "go 20,20 ");
    EXPECT_NE(lines[0][9], '5');
    // Walled in: only a turn toward the pointer, at most every 100 ms.
    TearDown();
    SetUp();
    g_leftHeld = 1;
    g_leftHeldTime = g_fakeNow - 250;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) map->SetBlock(kHeroX + dx, kHeroY + dy, 1);
    walker->WalkToScreenPoint(Sx(-3), Sy(0), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"go >5\r\n"}));
    EXPECT_EQ(walker->walk_search_failed, 1);
    g_fakeNow += 50;
    walker->WalkToScreenPoint(Sx(-3), Sy(0), 0);
    EXPECT_EQ(lines.size(), 1u);
    g_fakeNow += 60;
    walker->WalkToScreenPoint(Sx(-3), Sy(0), 0);
    EXPECT_EQ(lines.size(), 2u);
    // Already facing the pointer: no turn.
    hero->CountDir = -1;
    hero->LastDir = 4;
    g_fakeNow += 200;
    walker->WalkToScreenPoint(Sx(-3), Sy(0), 0);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(WalkingTest, DriverKeepsAHeldButtonWalking) {
    walker->PressToWalk(0, Sx(6), Sy(0));
    EXPECT_EQ(lines, (std::vector<std::string>{"go 20,20 11\r\n"}));
    // The path's rest is pending; the driver sends it while the button is held.
    Arrive();
    g_fakeNow += 501;
    walker->Drive(Sx(6), Sy(0));
    EXPECT_EQ(lines.back(), "go 22,20 11\r\n");
    Arrive();
    g_fakeNow += 501;
    walker->Drive(Sx(6), Sy(0));
    EXPECT_EQ(lines.back(), "go 24,20 11\r\n");
    Arrive();
    // Nothing pending now: held for over 200 ms, the driver steps toward the pointer.
    g_fakeNow += 501;
    walker->Drive(Sx(6) + 3 * 48, Sy(0));
    EXPECT_EQ(lines.back(), "go 26,20 11\r\n");
    // Released: the driver stops.
    walker->ReleaseButtons();
    Arrive();
    g_fakeNow += 501;
    const size_t n = lines.size();
    walker->Drive(Sx(6), Sy(0));
    EXPECT_EQ(lines.size(), n);
}

TEST_F(WalkingTest, WalkToCell) {
    walker->WalkToCell(kHeroX + 1, kHeroY + 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"go 20,20 8\r\n"}));
    EXPECT_EQ(g_pendingPathIndex, 0);
    Arrive();
    g_fakeNow += 501;
    walker->WalkToCell(kHeroX + 1 + 4, kHeroY + 1);
    EXPECT_EQ(lines.back(), "go 21,21 11\r\n");
    EXPECT_EQ(Pending(), "11");
}

TEST_F(WalkingTest, UnansweredWalkStopsBlockingAfterThreeSeconds) {
    Click(1, 0);
    hero->begin = hero->end;
    g_fakeNow += 500 + 3001;
    walker->Drive(0, 0);
    EXPECT_EQ(role->walk_pending, 0);
}

}  // namespace

namespace {

TEST_F(WalkingTest, EchoesNameTheEndCellAndTheLine) {
    std::vector<std::string> echoes;
    walker->hooks.echo = [&](const char* text) { echoes.push_back(text); };
    walker->hooks.echo_traffic = [] { return true; };
    const int saved = g_walkMessage;
    g_walkMessage = 1;
    Click(2, 0);
    g_walkMessage = saved;
    EXPECT_EQ(echoes, (std::vector<std::string>{"go 20,20 11\r\n", "你发送了走路指令3,最终坐标22,20"}));
}

TEST_F(WalkingTest, StepTowardAPointMovesOneOrTwoCells) {
    EXPECT_EQ(walker->StepTowardScreenPoint(Sx(-4), Sy(0)), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"go 20,20 55\r\n"}));
    // While steps are queued it does nothing.
    EXPECT_EQ(walker->StepTowardScreenPoint(Sx(-4), Sy(0)), 0);
    EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
