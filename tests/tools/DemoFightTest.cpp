// The player's fight on the demo server, on the game's own clock: one attack
// line starts it and the player strikes on at the swing's pace until the
// monster falls, stands out of reach, or the player walks, strikes another or
// uses a skill; a monster that strikes first is fought back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoGame.h"
#include "TestServerDemo.h"
#include "support/DemoAnswers.h"
#include "support/DemoServerFixture.h"

namespace {

using namespace demo_test;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kOgre = 0xFA1, kOther = 0xFA2;
constexpr int kBlow = 10;  // a level-1 player's blow
constexpr int kOgreBlow = 12;

// A game on the test's clock and one character in it, line by line.
class GameOnTheTestsClock : public ::testing::Test {
protected:
    // Enters the character into the game, the clock the test's.
    void Start(std::unique_ptr<DemoGame> g, std::string character, DemoGame::Variables variables) {
        game = std::move(g);
        who = std::move(character);
        vars = std::move(variables);
        game->SetClock([this] { return now; });
        Bytes out;
        game->Enter(who, vars, &out);
    }
    // The records of the answer to a line (none for an empty one), then of the
    // time passing by `wait` milliseconds.
    std::vector<Record> Line(const std::string& line, int wait = 0) {
        Bytes out;
        if (!line.empty()) game->OnLine(who, vars, line, &out);
        now += wait;
        game->Tick(who, vars, &out);
        return Records(out);
    }
    // The blows among the records that `striker` struck.
    static int BlowsBy(const std::vector<Record>& rs, uint32_t striker) {
        int blows = 0;
        for (const Record& r : rs) blows += r[0] == 65 && U32(r, 1) == striker;
        return blows;
    }

    std::unique_ptr<DemoGame> game;
    std::string who;
    DemoGame::Variables vars;
    int64_t now = 100000;
};

// A level-1 player (1001) at (31, 30) between two ogres at (30, 30) and
// (32, 30), each with 1000 life; Swift Strike (group 710) is learned from its
// teacher.
class DemoFight : public GameOnTheTestsClock {
protected:
    void SetUp() override {
        auto g = std::make_unique<DemoGame>(std::map<int, DemoGame::ItemKind>{}, std::map<int32_t, std::vector<int>>{},
                                            std::map<int32_t, DemoGame::MonsterKind>{
                                                {kOgre, {"Ogre", 60, 30, 30, 1000, kOgreBlow, 0, 0}},
                                                {kOther, {"Ogre", 60, 32, 30, 1000, kOgreBlow, 0, 0}},
                                            });
        g->SetSkills({{7101, {"Swift Strike", "Blade Arts", "", 0xBBA, 45, 4}}});
        Start(std::move(g), "w/1001",
              {{"heroid", "1001"},
               {"herox", "31"},
               {"heroy", "30"},
               {"heroexp", "10000"},
               {"heroneed", "1000000"},
               {"heromaxlife", "500"},  // enough to stand a long fight
               {"herocash", "5000"}});
        Line("learn bba# !! 710");
        ASSERT_EQ(game->SkillLevel(who, 710), 1);
    }
    static int PlayerBlows(const std::vector<Record>& rs) { return BlowsBy(rs, 1001); }
    int Life(int32_t ogre) const { return game->MonsterLife(who, ogre); }
};

// One attack line: a blow at once, then one a swing later, and so on until
// the ogre falls; lines again meanwhile strike nothing more. The ogre hits
// back at its own pace, and is not answered by more than the swing's blows.
TEST_F(DemoFight, OneAttackLineStrikesOnAtTheSwingsPace) {
    EXPECT_EQ(PlayerBlows(Line("kill fa1#")), 1);
    EXPECT_EQ(Life(kOgre), 1000 - kBlow);
    EXPECT_EQ(PlayerBlows(Line("kill fa1#", DemoGame::kSwingMs - 1)), 0) << "a second line struck before the swing";
    EXPECT_EQ(Life(kOgre), 1000 - kBlow);
    EXPECT_EQ(PlayerBlows(Line("", 1)), 1) << "no blow a swing after the line";
    EXPECT_EQ(Life(kOgre), 1000 - 2 * kBlow);
    int blows = 2;
    for (int swing = 0; swing < 200 && Life(kOgre) > 0; ++swing) {
        const std::vector<Record> rs = Line("", DemoGame::kSwingMs);
        EXPECT_EQ(PlayerBlows(rs), 1) << "swing " << swing;
        blows += PlayerBlows(rs);
    }
    EXPECT_EQ(Life(kOgre), -1) << "the ogre did not fall";
    EXPECT_EQ(blows, 1000 / kBlow);
    EXPECT_LT(game->Life(who), 420) << "the ogre never hit back";
    EXPECT_EQ(Life(kOther), 1000) << "the other ogre was struck";
    // Fallen: nothing more is struck.
    EXPECT_EQ(PlayerBlows(Line("", DemoGame::kSwingMs)), 0);
}

// After a blow, what ends the player's blows (the ogre then only hits back);
// the table names it. Another ogre struck takes the blows over.
TEST_F(DemoFight, TheBlowsEndWithAWalkAnotherTargetOrASkill) {
    struct Case {
        const char* what;
        const char* line;
        int ogre_after;   // the first ogre's life two swings after the line
        int other_after;  // the other's
    } cases[] = {
        {"a walk that stays beside", "go 31,30 7", 1000 - kBlow, 1000},
        {"a turn on the spot goes on", "go >7", 1000 - 3 * kBlow, 1000},
        {"another ogre struck", "kill fa2#", 1000 - kBlow, 1000 - 2 * kBlow},
        {"a skill", "pf 7101 fa1#", 1000 - kBlow - 45, 1000},
        // A line at no monster of the game (a player: the script's) leaves the blows going.
        {"an attack on a player", "kill fa9#", 1000 - 3 * kBlow, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(SetUp());
        ASSERT_EQ(PlayerBlows(Line("kill fa1#")), 1);
        Line(c.line);
        Line("", DemoGame::kSwingMs);
        Line("", DemoGame::kSwingMs);
        EXPECT_EQ(Life(kOgre), c.ogre_after);
        EXPECT_EQ(Life(kOther), c.other_after);
    }
}

// A monster the player struck and walked away from hits the player, who does
// not strike back: the player fled.
TEST_F(DemoFight, AMonsterThePlayerFledFromIsNotFoughtBack) {
    ASSERT_EQ(PlayerBlows(Line("kill fa1#")), 1);
    Line("go 31,30 7");  // beside both ogres still
    const int life = game->Life(who);
    int blows = 0;
    for (int tick = 0; tick < 10; ++tick) blows += PlayerBlows(Line("", DemoGame::kSwingMs));
    EXPECT_LT(game->Life(who), life) << "the ogre did not hit the player";
    EXPECT_EQ(blows, 0);
    EXPECT_EQ(Life(kOgre), 1000 - kBlow);
}

// A monster that strikes first (here a goblin that fought the pet, which went
// back to rest) is fought back: the player strikes it on at the swing's pace.
class DemoFightBack : public GameOnTheTestsClock {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(script.Parse(WithoutTimedBlocks(DemoScriptText()), &error)) << error;
        auto g = std::make_unique<DemoGame>(script.Items(), script.Shops(), script.Monsters(), script.Quests());
        g->SetPets(script.Pets());
        Start(std::move(g), "n/1003", {{"heroid", "1003"}, {"herolevel", "1"}, {"herox", "55"}, {"heroy", "39"}});
    }
    DemoScript script;
};

TEST_F(DemoFightBack, AMonsterThatStrikesFirstIsFoughtBack) {
    constexpr int32_t kGoblin = 0xFA1;
    Line("talk bb9# pet");
    Line("go 53,52 5555 1");  // beside the goblin at (48, 52)
    Line("pet 6001# show");
    Line("pet 6001# 1 fa1#");
    // The pet walks up and strikes; the goblin turns on it.
    for (int tick = 0; tick < 50 && game->MonsterLife(who, kGoblin) == 60; ++tick) Line("", 100);
    ASSERT_LT(game->MonsterLife(who, kGoblin), 60) << "the pet did not strike";
    Line("pet 6001# hide");
    // The goblin turns on the player and strikes first; the player answers.
    const int life = game->Life(who);
    for (int tick = 0; tick < 60 && game->Life(who) == life; ++tick) Line("", 100);
    ASSERT_LT(game->Life(who), life) << "the goblin did not strike the player";
    int blows = 0;
    for (int tick = 0; tick < 100 && game->MonsterLife(who, kGoblin) > 0; ++tick) blows += BlowsBy(Line("", 100), 1003);
    EXPECT_EQ(game->MonsterLife(who, kGoblin), -1) << "the player did not fight the goblin back";
    EXPECT_GT(blows, 0);
}

}  // namespace

// A hero's figures are those of his level: a new level-1 hero has not the
// level-12 Ayla's 500 life and attack 55, and a level gained raises them.
TEST(DemoFigures, AHerosFiguresAreThoseOfHisLevel) {
    // The full life and the attack of the last figures record among some records.
    const auto figures = [](const std::vector<Record>& rs) {
        std::pair<int, int> f{-1, -1};
        for (const Record& r : rs)
            if (r.size() >= 12 && r[0] == 61 && r[1] == 163) f = {U16(r, 4), U16(r, 10)};
        return f;
    };
    struct Case {
        int level;
        int life, attack;
    } cases[] = {{1, 133, 14}, {7, 333, 36}, {12, 500, 55}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        DemoGame game({}, {}, {});
        Bytes out;
        game.Enter("h/7", {{"heroid", "7"}, {"herolevel", std::to_string(c.level)}}, &out);
        EXPECT_EQ(figures(Records(out)), std::make_pair(c.life, c.attack));
        EXPECT_EQ(game.Life("h/7"), c.life);
    }
    // Level 1 to 2 (100 experience): the figures of level 2.
    DemoGame game({}, {}, {{0xFA1, {"Ogre", 60, 30, 30, 1, 12, 100, 0}}});
    Bytes out;
    DemoGame::Variables vars = {{"heroid", "7"}, {"herolevel", "1"}, {"herox", "31"}, {"heroy", "30"}};
    game.Enter("h/7", vars, &out);
    out.clear();
    game.OnLine("h/7", vars, "kill fa1#", &out);
    EXPECT_EQ(figures(Records(out)), std::make_pair(166, 18));
}
