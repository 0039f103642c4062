// The making side of the demo server's game rules on the bundled script:
// the crafts at entry, crafting by recipe, the mixing windows and the stall
// with Lina buying from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoGame.h"
#include "TestServerDemo.h"
#include "support/DemoAnswers.h"
#include "support/DemoServerFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using demo_test::Key;
using demo_test::Keys;
using demo_test::Record;
using demo_test::Records;
using demo_test::Text;
using demo_test::U16;
using demo_test::U32;
using Answer = std::vector<std::string>;

constexpr int kHerb = 1, kSword = 2, kBread = 3, kCap = 4, kTonic = 5, kHerbBread = 6, kStuddedCap = 7, kHonedSword = 8;
constexpr int kOil = 9, kKeenSword = 10;

// Ayla (slot 1 of the demo): 1,250 gold; five herbs (id 1f5), the short
// sword (1f6), three loaves (1f7), the leather cap (1f8).
class DemoCraft : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(script.Parse(demo_test::WithoutTimedBlocks(demo_test::DemoScriptText()), &error)) << error;
        game = std::make_unique<DemoGame>(script.Items(), script.Shops(), script.Monsters(), script.Quests());
        game->SetSocial(script.Social());
        game->SetCraft(script.Craft());
        game->SetSkills(script.Skills());
        game->SetMall(script.Mall());
        game->SetClock([this] { return now; });
        game->SetDice([this](int) { return roll; });
        vars = {{"hero", "Ayla"},     {"heroid", "1001"},         {"herocloth", "11001"}, {"herolevel", "12"},
                {"herocash", "1250"}, {"herobag", "1x5 2 3x3 4"}, {"heromall", "12345"}};
        Bytes out;
        game->Enter(kWho, vars, &out);
        entry = Records(out);
    }
    Answer Line(const std::string& line, bool* handled = nullptr) { return Keys(Answered(line, handled)); }
    std::vector<Record> Answered(const std::string& line, bool* handled = nullptr) {
        Bytes out;
        const bool h = game->OnLine(kWho, vars, line, &out);
        if (handled) *handled = h;
        return Records(out);
    }
    Answer Tick() {
        Bytes out;
        game->Tick(kWho, vars, &out);
        return Keys(Records(out));
    }
    int Count(int number) const { return game->BagCount(kWho, number); }

    static constexpr const char* kWho = "ayla/1001";
    DemoScript script;
    std::unique_ptr<DemoGame> game;
    DemoGame::Variables vars;
    std::vector<Record> entry;
    int64_t now = 100000;
    int roll = 1;
};

// The entry lists the herbalism and smithing crafts, their groups and
// recipes with their products, materials and auxiliary items, and the stall
// action.
TEST_F(DemoCraft, TheEntryListsTheCraftsAndTheStallAction) {
    std::vector<Record> crafts, actions;
    for (const Record& r : entry) {
        if (r[0] == 96) crafts.push_back(r);
        if (r[0] == 80 && U16(r, 1) < 1000) actions.push_back(r);
    }
    EXPECT_EQ(Keys(crafts), (Answer{"96/1", "96/4", "96/6", "96/8", "96/6", "96/8", "96/1", "96/4", "96/6", "96/8"}));
    ASSERT_EQ(crafts.size(), 10u);
    EXPECT_EQ(U16(crafts[0], 2), 8);
    EXPECT_EQ(Text(crafts[0], 10), "Herbalism");
    EXPECT_EQ(Text(crafts[1], 6), "Remedies");
    EXPECT_EQ(U32(crafts[2], 6), 801u);
    EXPECT_EQ(Text(crafts[2], 10), "Herb Tonic");
    // Content: product 5, no auxiliary item, two herbs and a loaf; the client
    // counts the pairs from the record's length.
    const Record& tonic = crafts[3];
    ASSERT_EQ(tonic.size(), 16u + 8u);
    EXPECT_EQ(U16(tonic, 10), kTonic);
    EXPECT_EQ(U16(tonic, 14), 0);
    EXPECT_EQ(std::vector<int>({U16(tonic, 16), U16(tonic, 18), U16(tonic, 20), U16(tonic, 22)}),
              std::vector<int>({kHerb, 2, kBread, 1}));
    // The keen sword: a short sword, made with whetstone oil in the make window.
    EXPECT_EQ(Text(crafts[6], 10), "Smithing");
    const Record& keen = crafts[9];
    ASSERT_EQ(keen.size(), 16u + 4u);
    EXPECT_EQ(U32(keen, 6), 901u);
    EXPECT_EQ(U16(keen, 10), kKeenSword);
    EXPECT_EQ(U16(keen, 14), kOil);
    EXPECT_EQ(std::vector<int>({U16(keen, 16), U16(keen, 18)}), std::vector<int>({kSword, 1}));
    // The follow action first (the basic page's first entry is always it), then the stall.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(U16(actions[0], 1), 1);
    EXPECT_EQ(U16(actions[1], 1), 12);
    EXPECT_EQ(actions[1][3], 11);  // used without a target: "pf2 12"
    EXPECT_EQ(Text(actions[1], 8), "Stall");
    EXPECT_EQ(Line("desc pf 12"), Answer{"55/12"});
}

// The make window: the rate of the keen sword grows with each whetstone oil
// in its slots (one oil fills one slot; a cap does not help), and the make
// takes the sword and one of each slot's oil; a failed roll spends them all
// the same, a cap in a slot or too few oils change nothing.
TEST_F(DemoCraft, TheMakeWindowsRateAndMakeWithWhetstoneOil) {
    Bytes ignored;
    DemoGame::Variables oily = vars;
    // Swords 1f5 and 1f6, oils 1f7, 1f8 and 1f9, the cap 1fa.
    oily["herobag"] = "2 2 9 9 9 4";
    game->Enter("oily/1001", oily, &ignored);
    struct Case {
        const char* line;
        int roll;
        Answer answer;
        int rate;                 // of a rate answer; -1 for none
        std::vector<int> counts;  // swords, oils, caps, keen swords
    } cases[] = {
        {"pf4 ? 901 0# 0# 0#", 1, {"96/9"}, 40, {2, 3, 1, 0}},
        {"pf4 ? 901 1f7# 0# 0#", 1, {"96/9"}, 70, {2, 3, 1, 0}},
        {"pf4 ? 901 1f7# 1f7# 0#", 1, {"96/9"}, 70, {2, 3, 1, 0}},  // one oil, one slot
        {"pf4 ? 901 1fa# 1f8# 0#", 1, {"96/9"}, 70, {2, 3, 1, 0}},  // the cap does not help
        {"pf4 ? 901 1f7# 1f8# 1f9#", 1, {"96/9"}, 100, {2, 3, 1, 0}},
        {"pf4 901 1 0 1fa# 0# 0#", 1, {"67/10", "34"}, -1, {2, 3, 1, 0}},  // a cap is no auxiliary item
        {"pf4 901 2 0 1f7# 0# 0#", 1, {"67/10", "34"}, -1, {2, 3, 1, 0}},  // one oil for two swords
        {"pf4 901 1 0 1f7# 0# 0#", 71, {"45/245", "45/247", "67/10", "34"}, -1, {1, 2, 1, 0}},  // 70%: fails
        {"pf4 901 1 0 1f8# 0# 0#", 70, {"45/246", "45/248", "43/251", "67/10", "34"}, -1, {0, 1, 1, 1}},
        {"pf4 901 1 0 1f9# 0# 0#", 1, {"67/10", "34"}, -1, {0, 1, 1, 1}},  // no sword left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        roll = c.roll;
        Bytes out;
        EXPECT_TRUE(game->OnLine("oily/1001", oily, c.line, &out));
        const std::vector<Record> rs = Records(out);
        EXPECT_EQ(Keys(rs), c.answer);
        if (c.rate >= 0 && !rs.empty()) {
            EXPECT_EQ(U32(rs[0], 2), 901u);
            EXPECT_EQ(rs[0][6], c.rate);
        }
        std::vector<int> counts;
        for (int k : {kSword, kOil, kCap, kKeenSword}) counts.push_back(game->BagCount("oily/1001", k));
        EXPECT_EQ(counts, c.counts);
    }
}

// Whetstone oil is sold in the item mall's fourth tab, into the bag, each oil
// in a cell of its own.
TEST_F(DemoCraft, TheMallSellsWhetstoneOil) {
    EXPECT_EQ(Line("buyitem 4 0 2"), (Answer{"43/249", "43/250", "69/2", "67/10", "34"}));
    EXPECT_EQ(Count(kOil), 2);
    EXPECT_EQ(game->MallMoney(kWho), 12345 - 100);
}

// The steal skill: taught by Garrick under its own word, used on a
// townsperson it shows what they carry (the window's target, cells and look);
// a pick takes one of an item at the skill's chance, then cools down.
TEST_F(DemoCraft, TheStealSkillShowsAndTakesWhatATownspersonCarries) {
    Bytes ignored;
    DemoGame::Variables thief = vars;
    thief["heroexp"] = "5200";
    thief["herobag"] = "3";
    game->Enter("thief/1001", thief, &ignored);
    std::vector<Record> rs;
    auto line = [&](const std::string& l, bool* handled = nullptr) {
        Bytes out;
        const bool h = game->OnLine("thief/1001", thief, l, &out);
        if (handled) *handled = h;
        rs = Records(out);
        return Keys(rs);
    };
    // Each lesson lists its own skills.
    EXPECT_EQ(line("talk bba# thief"), (Answer{"115/0", "115/107", "80/48"}));
    EXPECT_EQ(U16(rs[1], 1), 363);
    EXPECT_EQ(line("talk bba# learn"), (Answer{"115/0", "115/198", "80/189"}));
    EXPECT_EQ(line("pf 3632 2001"), (Answer{"67/10", "34"}));  // not learned yet
    EXPECT_EQ(line("learn bba# !! 363")[0], "61/70");
    EXPECT_EQ(game->SkillLevel("thief/1001", 363), 1);

    struct Case {
        const char* line;
        int roll;
        int64_t later;  // ms before the line
        Answer answer;
        int stolen;  // loaves taken so far
    } cases[] = {
        {"pf 3632 2001", 1, 0, {"178/0", "178/77", "178/254"}, 0},
        {"pf 3632 fa1#", 1, 0, {"67/10", "34"}, 0},              // a goblin carries nothing to steal
        {"pf 3632 2001 1", 61, 0, {"80/48", "67/10", "34"}, 0},  // 60%: caught
        {"pf 3632 2001 1", 1, 1000, {"67/10", "34"}, 0},         // cooling down
        {"pf 3632 2001 1", 60, 1000, {"80/48", "78/245", "67/10", "34", "178/0", "178/77", "178/254"}, 1},
        {"pf 3632 2001 1", 1, 2000, {"80/48", "78/245", "67/10", "34", "178/0", "178/254"}, 2},  // the last loaf
        {"pf 3632 2001 1", 1, 2000, {"67/10", "34"}, 2},                                         // nothing left there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        roll = c.roll;
        now += c.later;
        EXPECT_EQ(line(c.line), c.answer);
        EXPECT_EQ(game->BagCount("thief/1001", kBread), 1 + c.stolen);
    }
    // What the window shows of Lina: her id, name and level, her three herbs
    // in the first cell with their name and text, her figure.
    line("pf 3632 2002");
    ASSERT_EQ(Keys(rs), (Answer{"178/0", "178/77", "178/254"}));
    EXPECT_EQ(U32(rs[0], 2), 2002u);
    EXPECT_EQ(Text(rs[0], 6), "Lina(2002) 7 Lv.7 - -");
    EXPECT_EQ(U16(rs[1], 2), 8);  // the herb's icon
    EXPECT_EQ(U16(rs[1], 4), 3);  // three of them
    EXPECT_EQ(Text(rs[1], 7, 12), "Healing Herb");
    EXPECT_EQ(Text(rs[1], 19).substr(0, 16), "A bitter meadow ");
    EXPECT_EQ(U32(rs[2], 2), 11001u);
    bool handled = true;
    line("pf 3632 2001 25", &handled);  // beyond the window's cells
    EXPECT_FALSE(handled);
}

// The point-card market: Garrick opens its pages with the player's points;
// a card put on sale takes its points, Lina buys it after three seconds, its
// gold is collected; an unsold card comes back; the townsfolk's cards are
// bought for gold. Wrong sales and too little money change nothing.
TEST_F(DemoCraft, ThePointCardMarketSellsAndBuysCards) {
    std::vector<Record> rs;
    auto line = [&](const std::string& l) {
        Bytes out;
        EXPECT_TRUE(game->OnLine(kWho, vars, l, &out)) << l;
        rs = Records(out);
        return Keys(rs);
    };
    EXPECT_EQ(line("talk bba# buycard"), (Answer{"69/2", "146/1", "146/2", "146/2"}));
    EXPECT_EQ(U32(rs[0], 2), 12345u);
    EXPECT_EQ(rs[1][2], 2);  // the market's page
    EXPECT_EQ(std::vector<uint32_t>({U32(rs[2], 2), U32(rs[2], 6), U32(rs[2], 10)}),
              std::vector<uint32_t>({1, 50, 10000}));
    EXPECT_EQ(line("talk bba# sellcard"), (Answer{"69/2", "146/1"}));
    EXPECT_EQ(line("talk bba# mycards"), (Answer{"69/2", "146/1"}));  // none yet

    struct Case {
        const char* line;
        Answer answer;
        int cash, mall;
    } cases[] = {
        {"consign buy 1", {"67/10", "34"}, 1250, 12345},                // 10000 gold needed
        {"consign sale 50 28800 9000", {"67/10", "34"}, 1250, 12345},   // below the least price
        {"consign sale 50 28800 15500", {"67/10", "34"}, 1250, 12345},  // not in steps of 1000
        {"consign sale 60 28800 10000", {"67/10", "34"}, 1250, 12345},  // no such card
        {"consign sale 50 3600 10000", {"67/10", "34"}, 1250, 12345},   // no such time
        {"consign sale 50 28800 10000", {"69/2", "146/1", "146/3", "67/10", "34"}, 1250, 11845},
        {"consign get 9001", {"67/10", "34"}, 1250, 11845},  // not sold yet
        {"consign sale 100 86400 20000", {"69/2", "146/1", "146/3", "146/3", "67/10", "34"}, 1250, 10845},
        {"consign cancel 9002", {"69/2", "67/10", "34", "146/3"}, 1250, 11845},
        {"consign cancel 9002", {"67/10", "34"}, 1250, 11845},  // gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(line(c.line), c.answer);
        EXPECT_EQ(game->Cash(kWho), c.cash);
        EXPECT_EQ(game->MallMoney(kWho), c.mall);
    }
    ASSERT_EQ(game->OwnCards(kWho).size(), 1u);
    // Lina buys the card once it has been on sale three seconds.
    now += 2999;
    EXPECT_EQ(Tick(), Answer{});
    now += 1;
    EXPECT_EQ(Tick(), (Answer{"146/3", "67/10", "34"}));
    EXPECT_EQ(game->OwnCards(kWho)[0].flag, 2);
    EXPECT_EQ(line("consign cancel 9001"), (Answer{"67/10", "34"}));  // sold: collect it
    EXPECT_EQ(line("consign get 9001"), (Answer{"61/70", "61/71", "67/10", "34", "146/3"}));
    EXPECT_EQ(U32(rs[4], 6), 0u);  // the offer leaves the list
    EXPECT_EQ(game->Cash(kWho), 11250);
    EXPECT_TRUE(game->OwnCards(kWho).empty());
    EXPECT_EQ(line("consign buy 1"), (Answer{"61/70", "61/71", "69/2", "146/2", "67/10", "34"}));
    EXPECT_EQ(U32(rs[2], 2), 11845u + 500u);
    EXPECT_EQ(U32(rs[3], 6), 0u);
    EXPECT_EQ(game->Cash(kWho), 1250);
    EXPECT_EQ(line("consign buy 1"), (Answer{"67/10", "34"}));  // sold already
    EXPECT_EQ(line("talk bba# buycard"), (Answer{"69/2", "146/1", "146/2"}));
}

// Crafting takes the materials and puts the products into the bag, or says
// what is missing and changes nothing.
TEST_F(DemoCraft, CraftingTakesTheMaterialsAndGivesTheProduct) {
    struct Case {
        const char* line;
        Answer answer;
        int herbs, bread, tonics, herbBread;
    } cases[] = {
        // Two tonics: four herbs and two loaves.
        {"pf4 801 2", {"78/245", "78/247", "43/249", "67/10", "34"}, 1, 1, 2, 0},
        {"pf4 801 1", {"67/10", "34"}, 1, 1, 2, 0},  // one herb left: too few
        {"pf4 802 1", {"45/245", "45/247", "43/250", "67/10", "34"}, 0, 0, 2, 1},
        {"pf4 802 1", {"67/10", "34"}, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(c.line), c.answer);
        EXPECT_EQ(std::vector<int>({Count(kHerb), Count(kBread), Count(kTonic), Count(kHerbBread)}),
                  std::vector<int>({c.herbs, c.bread, c.tonics, c.herbBread}));
    }
    // A recipe the rules do not know, and the other "pf4" forms, are the script's.
    for (const char* line : {"pf4 999 1", "pf4 ? 801 1f5#", "pf4 801"}) {
        bool handled = true;
        Line(line, &handled);
        EXPECT_FALSE(handled) << line;
    }
}

// A bag with no room for the product keeps its materials.
TEST_F(DemoCraft, AFullBagKeepsItsMaterials) {
    DemoGame::Variables full = vars;
    full["herobag"] = "1x2 3x2";
    for (int i = 2; i < DemoGame::kBagCells; ++i) full["herobag"] += " 2";
    Bytes out;
    game->Enter("full/1001", full, &out);
    out.clear();
    ASSERT_TRUE(game->OnLine("full/1001", full, "pf4 802 1", &out));
    EXPECT_EQ(Keys(Records(out)), (Answer{"67/10", "34"}));
    EXPECT_EQ(game->BagCount("full/1001", kHerb), 2);
    EXPECT_EQ(game->BagCount("full/1001", kBread), 2);
    EXPECT_EQ(game->BagCount("full/1001", kHerbBread), 0);
}

// Garrick's bench takes a made item apart into what its recipe (before a mix)
// took; an item that was not made, one not in the bag, or another keeper
// changes nothing, and a bag without room for the parts keeps the item.
TEST_F(DemoCraft, TheBenchTakesAMadeItemApart) {
    Bytes ignored;
    DemoGame::Variables made = vars;
    // Herbs 1f5, sword 1f6, bread 1f7, cap 1f8, herb bread 1f9, honed sword 1fa, studded cap 1fb.
    made["herobag"] = "1x5 2 3x3 4 6 8 7";
    game->Enter("made/1001", made, &ignored);
    struct Case {
        const char* line;
        Answer answer;
        std::vector<int> counts;  // herbs, swords, bread, caps, herb bread, honed swords, studded caps
    } cases[] = {
        {"pf4 bb9# 6502 1f9#", {"67/10", "34"}, {5, 1, 3, 1, 1, 1, 1}},  // Old Mira keeps no bench
        {"pf4 bba# 6502 0#", {"67/10", "34"}, {5, 1, 3, 1, 1, 1, 1}},    // nothing dropped
        {"pf4 bba# 6502 2ff#", {"67/10", "34"}, {5, 1, 3, 1, 1, 1, 1}},  // not in the bag
        {"pf4 bba# 6502 1f6#", {"67/10", "34"}, {5, 1, 3, 1, 1, 1, 1}},  // bought, not made
        {"pf4 bba# 6502 1f9#", {"45/249", "78/245", "78/247", "67/10", "34"}, {6, 1, 4, 1, 0, 1, 1}},
        {"pf4 bba# 6502 1fa#", {"45/250", "78/245", "43/252", "67/10", "34"}, {7, 2, 4, 1, 0, 0, 1}},
        {"pf4 bba# 6502 1fb#", {"45/251", "43/253", "43/254", "67/10", "34"}, {7, 2, 4, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Bytes out;
        EXPECT_TRUE(game->OnLine("made/1001", made, c.line, &out));
        EXPECT_EQ(Keys(Records(out)), c.answer);
        std::vector<int> counts;
        for (int k : {kHerb, kSword, kBread, kCap, kHerbBread, kHonedSword, kStuddedCap})
            counts.push_back(game->BagCount("made/1001", k));
        EXPECT_EQ(counts, c.counts);
    }

    DemoGame::Variables full = vars;
    full["herobag"] = "6";
    for (int i = 1; i < DemoGame::kBagCells; ++i) full["herobag"] += " 2";
    game->Enter("full/1001", full, &ignored);
    Bytes out;
    ASSERT_TRUE(game->OnLine("full/1001", full, "pf4 bba# 6502 1f5#", &out));
    EXPECT_EQ(Keys(Records(out)), (Answer{"67/10", "34"}));
    EXPECT_EQ(game->BagCount("full/1001", kHerbBread), 1);
    EXPECT_EQ(game->BagCount("full/1001", kHerb), 0);
}

// The mixing windows: a mix the script knows gives its result; anything else
// keeps the items and says so.
TEST_F(DemoCraft, MixingGivesTheResultOfAKnownMix) {
    Bytes ignored;
    DemoGame::Variables two = vars;
    two["herobag"] = "1x5 2 3x3 4 4";  // a second cap in a cell of its own (1f9)
    game->Enter("two/1001", two, &ignored);
    auto line = [&](const std::string& l) {
        Bytes out;
        game->OnLine("two/1001", two, l, &out);
        return Keys(Records(out));
    };
    struct Case {
        const char* line;
        Answer answer;
        int herbs, bread, caps, herbBread, studded;
    } cases[] = {
        {"mix2 XX# 1f5# 1f7#", {"78/245", "78/247", "43/250", "67/10", "34"}, 4, 2, 2, 1, 0},
        {"mix2 XX# 1f7# 1f5#", {"78/247", "78/245", "78/250", "67/10", "34"}, 3, 1, 2, 2, 0},  // either order
        {"mix2 XX# 1f5# 1f6#", {"67/10", "34"}, 3, 1, 2, 2, 0},                                // herb and sword
        {"mix2 XX# 1f5# 1f5#", {"67/10", "34"}, 3, 1, 2, 2, 0},                                // one item twice
        {"mix2 XX# 1f5# 2ff#", {"67/10", "34"}, 3, 1, 2, 2, 0},                                // not in the bag
        {"mix5 1f8# 0# 0# 0# 0#", {"67/10", "34"}, 3, 1, 2, 2, 0},                             // one cap
        {"mix3 ? XX# 1f5# 1f7#", {"37/0"}, 3, 1, 2, 2, 0},                                     // the rate: no such mix
        {"mix5 1f8# 0# 1f9# 0# 0#", {"45/248", "45/249", "43/251", "67/10", "34"}, 3, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(line(c.line), c.answer);
        const auto n = [&](int k) { return game->BagCount("two/1001", k); };
        EXPECT_EQ(std::vector<int>({n(kHerb), n(kBread), n(kCap), n(kHerbBread), n(kStuddedCap)}),
                  std::vector<int>({c.herbs, c.bread, c.caps, c.herbBread, c.studded}));
    }
    // Garrick's proficiency window: the rate of its two slots, then the sword
    // honed with a herb's oil (either slot order); a pair it does not know
    // keeps its items at a rate of 0.
    const auto rate = [&](const std::string& l) {
        Bytes out;
        game->OnLine("two/1001", two, l, &out);
        const std::vector<Record> rs = Records(out);
        return rs.size() == 1 && Key(rs[0]) == "37/0" ? int(rs[0][2]) : -1;
    };
    EXPECT_EQ(rate("mix3 ? XX# 1f6# 1f5#"), 100);
    EXPECT_EQ(rate("mix3 ? XX# 1f5# 1f6#"), 100);
    EXPECT_EQ(rate("mix3 ? XX# 1f5# 1f7#"), 0);
    EXPECT_EQ(line("mix3 XX# 1f5# 1f7#"), (Answer{"67/10", "34"}));
    EXPECT_EQ(line("mix2 XX# 1f6# 1f5#"), (Answer{"67/10", "34"}));  // a honing only in its own window
    EXPECT_EQ(game->BagCount("two/1001", kSword), 1);
    EXPECT_EQ(line("mix3 XX# 1f6# 1f5#"), (Answer{"45/246", "78/245", "43/252", "67/10", "34"}));
    EXPECT_EQ(game->BagCount("two/1001", kSword), 0);
    EXPECT_EQ(game->BagCount("two/1001", kHerb), 2);
    EXPECT_EQ(game->BagCount("two/1001", kHonedSword), 1);

    // Lines of another shape are the script's.
    bool handled = true;
    Bytes out;
    handled = game->OnLine("two/1001", two, "mix2 1f5# 1f7#", &out);
    EXPECT_FALSE(handled);
}

// The stall: opened by its action, an item put on sale, Lina buys it after
// the wait: the item leaves the bag, the money and the stall's takings grow.
TEST_F(DemoCraft, LinaBuysFromTheStall) {
    EXPECT_EQ(Line("store + 1f8# 100 "), (Answer{"67/10", "34"}));  // no stall yet
    std::vector<Record> open = Answered("pf2 12");
    ASSERT_EQ(Keys(open), (Answer{"123/0", "67/10", "34"}));
    EXPECT_EQ(open[0][2], 1);  // open
    EXPECT_EQ(open[0][3], 1);  // anew
    std::vector<Record> named = Answered("store name Ayla's Goods");
    ASSERT_EQ(Keys(named), Answer{"123/255"});
    EXPECT_EQ(Text(named[0], 2, 19), "Ayla's Goods");

    struct Case {
        const char* line;
        Answer answer;
    } cases[] = {
        {"store + 1f8# 100 ", {"123/4"}},       // the cap, bag cell 4
        {"store + 1f6# 0 ", {}},                // no price: not a sale line
        {"store + 1f6# 50000001 ", {}},         // too dear
        {"store + 2ff# 10 ", {"67/10", "34"}},  // not on the bag's first page
        {"store + 1f6# 300 ", {"123/2"}},       // the sword
        {"store - 1f6#", {"123/2"}},            // and off again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(c.line), c.answer);
    }
    // Lina comes after three seconds, not before.
    now += 2999;
    EXPECT_EQ(Tick(), Answer{});
    now += 1;
    EXPECT_EQ(Tick(), (Answer{"45/248", "61/70", "61/71", "123/253", "123/254", "67/10", "34"}));
    EXPECT_EQ(Count(kCap), 0);
    EXPECT_EQ(Count(kSword), 1);
    EXPECT_EQ(game->Cash(kWho), 1350);
    now += 10000;
    EXPECT_EQ(Tick(), Answer{});  // nothing else on sale

    // Closing ends the sales; a new entry finds the stall closed.
    EXPECT_EQ(Line("store + 1f6# 300 "), Answer{"123/2"});
    EXPECT_EQ(Line("store close"), (Answer{"123/0", "67/10", "34"}));
    now += 10000;
    EXPECT_EQ(Tick(), Answer{});
    EXPECT_EQ(Count(kSword), 1);
    EXPECT_EQ(Line("store + 1f6# 300 "), (Answer{"67/10", "34"}));
}

// Bad statements name what is wrong.
TEST(DemoCraftScript, BadStatementsAreRefused) {
    const std::string items = "item 1 \"Herb\" 1 1 0 1 0 15\nitem 3 \"Bread\" 3 1 0 1 0 5\n";
    for (const char* bad : {
             "recipe 8 \"Herbalism\" 1 \"Remedies\" 801 9 \"1x2\"",            // no item 9
             "recipe 8 \"Herbalism\" 1 \"Remedies\" 801 1 \"1x2 9\"",          // no material 9
             "recipe 8 \"Herbalism\" 1 \"Remedies\" 801 1 \"\"",               // no materials
             "recipe 8 \"Herbalism\" 1 \"Remedies\" 801 1 \"1 1 1 1 1 1 1\"",  // seven
             "recipe 0 \"Herbalism\" 1 \"Remedies\" 801 1 \"1\"",
             "mix 4 \"1 3\" 1",  // no such window
             "mix 2 \"1\" 3",    // two slots, one item
             "mix 5 \"1x6\" 3",  // five slots, six items
             "stall 2002",
         }) {
        SCOPED_TRACE(bad);
        DemoScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(items + bad + "\non connect\n", &error));
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    }
}

}  // namespace
