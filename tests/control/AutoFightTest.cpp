// The auto-fight settings window (the five numbers and their "auto" lines) and
// the auto-hunt tick on a fake clock: pick-ups, target choice, casting in reach,
// approaching, wandering and stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "control/AutoFight.h"
#include "control/Walking.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/GameMap.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"

namespace {

class AutoFightWindowTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        std::string table = "\xFF\xFE";
        for (int n = 0; n < 2400; ++n) table += "L" + std::to_string(n) + "\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        MakeGameObjects();
        w = std::make_unique<MenuAutoFight>(nullptr, 0, 0, 0, 0);
        w->send_line = [this](char* line, int n) {
            sent.emplace_back(line, size_t(n));
            return 1;
        };
    }
    void TearDown() override {
        w.reset();
        ControlFixture::TearDown();
    }
    std::unique_ptr<MenuAutoFight> w;
    std::vector<std::string> sent;
};

TEST_F(AutoFightWindowTest, ArrowsStayWithinOneToTen) {
    struct Case {
        int start, delta, expected;
    };
    const Case cases[] = {{1, -1, 1}, {1, 1, 2}, {10, 1, 10}, {9, 1, 10}, {10, -1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.delta));
        w->settings[2] = c.start;
        (c.delta > 0 ? w->right_arrows[2] : w->left_arrows[2])->on_click();
        EXPECT_EQ(w->settings[2], c.expected);
    }
}

TEST_F(AutoFightWindowTest, ApplyButtonsSendTheirRow) {
    for (int r = 0; r < MenuAutoFight::kRows; ++r) w->settings[r] = r + 3;
    for (int r = MenuAutoFight::kRows - 1; r >= 0; --r) w->apply_buttons[r]->on_click();
    EXPECT_EQ(sent, (std::vector<std::string>{"auto 5 7\r\n", "auto 4 6\r\n", "auto 3 5\r\n", "auto 2 4\r\n",
                                              "auto 1 3\r\n"}));
    EXPECT_STREQ(w->apply_buttons[0]->caption, "L2311");
}

TEST_F(AutoFightWindowTest, RowsShowTheNumberAndItsProduct) {
    w->settings[2] = 4;
    w->settings[0] = 3;
    char number[64], product[64];
    w->RowTexts(2, number, sizeof number, product, sizeof product);
    EXPECT_STREQ(number, "4L2313");
    EXPECT_STREQ(product, "6.0L2314");
    w->RowTexts(0, number, sizeof number, product, sizeof product);
    EXPECT_STREQ(product, "1.5L2314");
}

// Line 97 heads the card market's amount column; the effect's unit is a line of
// the window's own, and a table without it gives the built-in unit.
TEST_F(AutoFightWindowTest, TheEffectUnitIsNotTheCardMarketsColumnHeader) {
    std::string table = "\xFF\xFE";
    for (int n = 0; n < 2314; ++n) table += (n == 97 ? "Amount" : "L" + std::to_string(n)) + "\n";
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 0);
    ASSERT_STREQ(GetTextLine(97), "Amount");
    w->settings[1] = 2;
    char number[64], product[64];
    w->RowTexts(1, number, sizeof number, product, sizeof product);
    EXPECT_STREQ(product, "2.0倍");
}

TEST_F(AutoFightWindowTest, OpensCentredAndHiddenAndClosesByItsButtons) {
    w->w = 600;
    w->h = 400;
    w->Show(true);
    w->Open(0);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->x, 100);
    EXPECT_EQ(w->y, 100);
    w->Show(true);
    EXPECT_EQ(g_game->window_stack[0], w.get());
    w->close_button->on_click();
    EXPECT_FALSE(w->IsShown());
    w->Show(true);
    EXPECT_EQ(w->OnRButtonDown(0, 0), 1);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->OnKeyDown(27, 0), 1) << "keys pass on";
    // A press off the buttons grabs the window for dragging.
    EXPECT_EQ(w->OnLButtonDown(0, LPARAM(110 | (110 << 16))), 1);
    EXPECT_EQ(g_dragWindow, w.get());
}

// The five habits' labels stand in one column, evenly spaced, each starting
// just above its row of number, arrows and Apply button.
TEST_F(AutoFightWindowTest, TheHabitLabelsStandInLineWithTheirRows) {
    g_hudText.wrapped = g_fontCache.Get(FontDesc::Of(13, 0, 400, "Tahoma"));
    w->SetPos(0, 0);
    WCanvas canvas(800, 600);
    w->Draw(&canvas);
    g_hudText.wrapped = nullptr;
    // The ink of each row's band left of the numbers (x < 360): its left edge and top.
    int left[MenuAutoFight::kRows], top[MenuAutoFight::kRows];
    for (int r = 0; r < MenuAutoFight::kRows; ++r) {
        SCOPED_TRACE(r);
        left[r] = top[r] = INT_MAX;
        const int rowY = w->apply_buttons[r]->geom.y;
        for (int y = rowY - 14; y < rowY + 20; ++y)
            for (int x = 0; x < 360; ++x)
                if (canvas.RemainingAt(x, y) < 255) {
                    left[r] = std::min(left[r], x);
                    top[r] = std::min(top[r], y);
                }
        ASSERT_NE(left[r], INT_MAX) << "no label beside row " << r;
        EXPECT_EQ(left[r], left[0]);
        EXPECT_LT(top[r], rowY) << "the label starts above its row";
        if (r > 1) {
            EXPECT_EQ(top[r] - top[r - 1], top[1] - top[0]) << "one step between the labels";
        }
    }
}

// ---- the auto-hunt ----

class AutoHuntTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        InstallFakeClock(100000);
        MakeGameObjects();
        hero = g_hero;
        hero->id = 1;
        hero->iFlag = 1;
        Place(*hero, 50, 50);
        g_autoHunt.Reset();
        g_autoHunt.hooks = {};
        AutoHunt::Hooks& h = g_autoHunt.hooks;
        h.send_line = [this](char* line, int n) {
            log.push_back(std::string(line, size_t(n - 2)));
            return 1;
        };
        h.random_bit = [this] {
            const int b = bits.empty() ? 0 : bits.front();
            if (!bits.empty()) bits.erase(bits.begin());
            return b;
        };
        h.slot_skill = [this](int slot, HuntSkill* s) {
            last_slot = slot;
            *s = skill;
            return has_skills;
        };
        h.use_key_slot = [this](int slot) { log.push_back("cast " + std::to_string(slot)); };
        h.selected = [this] { return selected; };
        h.select = [this](Person* p) { selected = p; };
        h.set_pending_attack = [this](Person* p) { attack = p; };
        h.walk_to_cell = [this](int x, int y) { log.push_back("step " + Cell(x, y)); };
        h.walk_to_point = [this](int x, int y) { log.push_back("wander " + Cell(x, y)); };
        h.start_route = [this](int x, int y) {
            log.push_back("route " + Cell(x, y));
            routed = true;
        };
        h.route_set = [this] { return routed; };
        g_game->SetAutoHunt(true);
    }
    void TearDown() override {
        g_autoHunt.hooks = {};
        g_autoHunt.Reset();
        RemoveFakeClock();
        ControlFixture::TearDown();
    }
    static std::string Cell(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static void Place(Person& p, int x, int y) {
        p.x = p.end_x = p.cur_x = x;
        p.y = p.end_y = p.cur_y = y;
    }
    // A monster at (x, y) in pool entry i.
    Person& Monster(int i, int x, int y, int id) {
        Person& p = *SceneObjects().persons.Make(i);
        p.id = id;
        p.iFlag = 2;
        p.cType = 130;
        p.is_player = 0;
        Place(p, x, y);
        return p;
    }
    void Tick() { g_autoHunt.AutoFight(*hero); }
    void Advance(uint32_t ms) { g_fakeNow += ms; }

    Person* hero = nullptr;
    Person* selected = nullptr;
    Person* attack = nullptr;
    bool routed = false;
    bool has_skills = true;
    HuntSkill skill;
    int last_slot = -1;
    std::vector<int> bits;
    std::vector<std::string> log;
};

TEST_F(AutoHuntTest, TargetChoiceSkipsWhatCannotBeHunted) {
    g_roleAttr->pets[0][0] = 77;
    struct Case {
        const char* name;
        void (*spoil)(Person&);
    };
    const Case spoilt[] = {
        {"dead", [](Person& p) { p.if_die = 1; }},      {"no id", [](Person& p) { p.id = 0; }},
        {"own pet", [](Person& p) { p.id = 77; }},      {"hidden", [](Person& p) { p.hidden1 = 1; }},
        {"player", [](Person& p) { p.is_player = 1; }}, {"ground item", [](Person& p) { p.iFlag = 3; }},
        {"NPC", [](Person& p) { p.cType = 128; }},
    };
    for (const Case& c : spoilt) {
        SCOPED_TRACE(c.name);
        selected = nullptr;
        Person& near = Monster(0, 51, 50, 10);
        c.spoil(near);
        Person& far = Monster(1, 60, 60, 11);
        far.cType = 131;  // the second monster kind
        EXPECT_EQ(g_autoHunt.ChooseHuntTarget(*hero), &far);
        EXPECT_EQ(selected, &far);
    }
}

TEST_F(AutoHuntTest, NearestWinsEarliestOnATieAndAFarLoneMonsterStillCounts) {
    Person& a = Monster(0, 53, 50, 10);  // 3 cells
    Person& b = Monster(1, 50, 47, 11);  // 3 cells too, later in the pool
    Monster(2, 55, 55, 12);
    EXPECT_EQ(g_autoHunt.ChooseHuntTarget(*hero), &a);
    (void)b;
    SceneObjects().persons.ResetAll();
    Person& lone = Monster(5, 200, 50, 13);  // 150 cells away
    EXPECT_EQ(g_autoHunt.ChooseHuntTarget(*hero), &lone);
    SceneObjects().persons.ResetAll();
    Person other(false);
    selected = &other;
    EXPECT_EQ(g_autoHunt.ChooseHuntTarget(*hero), nullptr);
    EXPECT_EQ(selected, &other) << "nothing around: the selection stays";
}

TEST_F(AutoHuntTest, MeleeAndOutOfReachTargetsBecomeThePendingAttack) {
    struct Case {
        const char* name;
        int skill_id, level, dx;
        bool attack;
    };
    const Case cases[] = {
        {"melee in reach", 2110, 0, 1, true},      {"ranged in reach", 2310, 0, 1, false},
        {"ranged out of reach", 2310, 0, 3, true}, {"long reach", 2612, 3, 8, false},
        {"no attack skill", 1234, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attack = nullptr;
        skill = {c.skill_id, 101, c.level};
        Person& m = Monster(0, 50 + c.dx, 50, 10);
        g_autoHunt.ChooseHuntTarget(*hero);
        EXPECT_EQ(attack, c.attack ? &m : nullptr);
    }
}

TEST_F(AutoHuntTest, ReachOfTheKeySlotSkill) {
    struct Case {
        const char* name;
        int id, pos, level, dx, dy;
        bool reach;
    };
    const Case cases[] = {
        {"long reach 8", 2612, 101, 3, 8, 8, true}, {"long reach 9", 2612, 101, 3, 9, 8, false},
        {"short 1", 2110, 101, 0, 1, 1, true},      {"short 2", 2110, 101, 0, 2, 0, false},
        {"not listed", 2117, 101, 0, 1, 0, false},  {"no place", 2110, 0, 0, 1, 0, false},
        {"4231", 4231, 5, 1, 0, 1, true},           {"2517 reach only", 2517, 5, 0, 1, 0, true},
    };
    Person& m = Monster(0, 0, 0, 10);
    selected = &m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skill = {c.id, c.pos, c.level};
        Place(m, 50 + c.dx, 50 - c.dy);
        EXPECT_EQ(g_autoHunt.TargetInReach(*hero), c.reach);
    }
    skill = {2110, 101, 0};
    has_skills = false;
    EXPECT_FALSE(g_autoHunt.TargetInReach(*hero)) << "no skill window";
    has_skills = true;
    selected = nullptr;
    EXPECT_FALSE(g_autoHunt.TargetInReach(*hero)) << "nothing selected";
    EXPECT_TRUE(AutoHunt::IsMeleeSkill(2516));
    EXPECT_FALSE(AutoHunt::IsMeleeSkill(2517));
}

TEST_F(AutoHuntTest, TheSlotIsTheFirstOfThePageShown) {
    g_game->bound_number = 2;
    Monster(0, 51, 50, 10);
    Tick();
    EXPECT_EQ(last_slot, 20);
}

TEST_F(AutoHuntTest, PicksUpBeforeTargetingUntilTheBagIsFull) {
    Person& item = *SceneObjects().persons.Make(3);
    item.id = 99;
    item.iFlag = 3;
    g_game->map->AddToCell(53, 52, &item, 2);
    Person& m = Monster(0, 51, 50, 10);
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"get 53 52"});
    EXPECT_EQ(selected, nullptr) << "no target chosen while picking up";
    // Within the second the next pick-up waits and the target is chosen.
    log.clear();
    Advance(500);
    Tick();
    EXPECT_EQ(selected, &m);
    EXPECT_TRUE(log.empty());
    // Five bag-full notices stop the pick-ups.
    g_game->windows->screen.overload_count = 5;
    selected = nullptr;
    Advance(1000);
    Tick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(selected, &m);
    g_game->map->RemoveFromCell(53, 52, &item);
}

TEST_F(AutoHuntTest, CastsWhenInReachOncePerSecondAndStops) {
    skill = {2310, 101, 0};
    Person& m = Monster(0, 51, 50, 10);
    selected = &m;
    g_autoHunt.target_drop = {true, g_fakeNow + 60000};
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"cast 0"});
    Advance(500);
    Tick();  // within the second: no cast; alive and selected: nothing else
    EXPECT_EQ(log, std::vector<std::string>{"cast 0"});
    Advance(600);
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"cast 0", "cast 0"}));
}

TEST_F(AutoHuntTest, FarTargetsAreApproachedByTheRoute) {
    Person& m = Monster(0, 70, 50, 10);
    selected = &m;
    g_autoHunt.target_drop = {true, g_fakeNow + 60000};
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"route 70,50"});
    Tick();  // the route is set: not asked again
    EXPECT_EQ(log, std::vector<std::string>{"route 70,50"});
}

TEST_F(AutoHuntTest, WithNothingAroundItStepsEveryHalfSecondAndWandersEveryTwenty) {
    const uint32_t start = g_fakeNow;
    std::vector<uint32_t> steps, wanders;
    // 45 s of frames 100 ms apart.
    for (int i = 0; i < 450; ++i) {
        log.clear();
        Tick();
        for (const std::string& l : log) {
            if (l.rfind("step ", 0) == 0) steps.push_back(g_fakeNow - start);
            if (l.rfind("wander ", 0) == 0) wanders.push_back(g_fakeNow - start);
        }
        Advance(100);
    }
    ASSERT_EQ(wanders.size(), 2u);
    EXPECT_GT(wanders[0], 20000u);
    EXPECT_LE(wanders[0], 20100u);
    EXPECT_GT(wanders[1] - wanders[0], 20000u);
    EXPECT_LE(wanders[1] - wanders[0], 20100u);
    ASSERT_GT(steps.size(), 40u);
    EXPECT_EQ(steps[0], 600u) << "the first step once half a second passed";
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i] - steps[i - 1], 500u) << i;
        // Nothing during the pause after a wander walk.
        for (uint32_t w : wanders) EXPECT_FALSE(steps[i] > w && steps[i] < w + 5000) << steps[i];
    }
}

TEST_F(AutoHuntTest, StepsAndWanderWalksGoRandomWays) {
    bits = {1, 0};
    Tick();
    Advance(501);
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"step 51,49"});
    log.clear();
    bits = {0, 1};
    g_autoHunt.wander_time = {true, g_fakeNow - 20001};
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"wander 36,60"});
    EXPECT_TRUE(g_autoHunt.next_action.set);
}

TEST_F(AutoHuntTest, AStaleTargetMakesItWander) {
    Person& m = Monster(0, 52, 50, 10);
    Tick();
    EXPECT_EQ(selected, &m);
    ASSERT_TRUE(g_autoHunt.target_since.set);
    log.clear();
    bits = {1, 1};
    hero->action = 7;  // fighting keeps the wander mark fresh, but not past 40 s
    Advance(40001);
    g_autoHunt.target_drop = {true, g_fakeNow + 60000};
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"wander 64,60"});
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(attack, nullptr);
}

TEST_F(AutoHuntTest, TheSelectionIsDroppedEveryTenSeconds) {
    Person& m = Monster(0, 51, 50, 10);
    Tick();
    EXPECT_EQ(selected, &m);
    Person& nearer = Monster(1, 50, 50, 11);
    Advance(5000);
    Tick();
    EXPECT_EQ(selected, &m) << "a living monster is kept";
    Advance(5001);
    Tick();  // dropped, then chosen again in the same tick
    EXPECT_EQ(selected, &nearer);
}

TEST_F(AutoHuntTest, SwitchedOffItDoesNothing) {
    g_game->SetAutoHunt(false);
    Monster(0, 51, 50, 10);
    for (int i = 0; i < 5; ++i) {
        Advance(1000);
        Tick();
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(selected, nullptr);
    EXPECT_FALSE(g_game->windows->world_map);
    g_game->SetAutoHunt(true);
    Tick();
    EXPECT_TRUE(g_game->windows->world_map) << "the route's world map is made";
}

TEST_F(AutoHuntTest, TheWalkDriverRunsTheTick) {
    Monster(0, 51, 50, 10);
    ASSERT_TRUE(g_walkDriver.hooks.auto_fight);
    g_walkDriver.hooks.auto_fight();
    EXPECT_NE(selected, nullptr);
}

}  // namespace

namespace {

TEST_F(AutoHuntTest, WithoutHooksItUsesTheGamesTargetAndTheWalkDriversAttack) {
    g_autoHunt.hooks = {};
    Person& m = Monster(4, 52, 50, 33);
    EXPECT_EQ(g_autoHunt.ChooseHuntTarget(*hero), &m);
    EXPECT_EQ(g_targetPerson, &m);
    EXPECT_EQ(g_targetId, 33);
    // No skill window: not in reach, so the walk driver approaches and strikes.
    EXPECT_EQ(g_walkDriver.follow_person, &m);
    EXPECT_EQ(g_walkDriver.attack_on, 1);
    EXPECT_EQ(g_walker.attack_target_id, 33) << "a held button does not walk elsewhere meanwhile";
    g_walkDriver.Reset();  // the person goes with the test
    g_walker.attack_target_id = 0;
}

}  // namespace
