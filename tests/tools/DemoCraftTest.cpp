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

using Bytes = DemoGame::Bytes;
using demo_test::Key;
using demo_test::Keys;
using demo_test::Record;
using demo_test::Records;
using demo_test::Text;
using demo_test::U16;
using demo_test::U32;
using Answer = std::vector<std::string>;

constexpr int kHerb = 1, kSword = 2, kBread = 3, kCap = 4, kTonic = 5, kHerbBread = 6, kStuddedCap = 7, kHonedSword = 8;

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
        game->SetClock([this] { return now; });
        vars = {{"hero", "Ayla"},    {"heroid", "1001"},   {"herocloth", "11001"},
                {"herolevel", "12"}, {"herocash", "1250"}, {"herobag", "1x5 2 3x3 4"}};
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
};

// The entry lists the herbalism craft, its group and its two recipes with
// their products and materials, and the stall action.
TEST_F(DemoCraft, TheEntryListsTheCraftsAndTheStallAction) {
    std::vector<Record> crafts, actions;
    for (const Record& r : entry) {
        if (r[0] == 96) crafts.push_back(r);
        if (r[0] == 80 && U16(r, 1) < 1000) actions.push_back(r);
    }
    EXPECT_EQ(Keys(crafts), (Answer{"96/1", "96/4", "96/6", "96/8", "96/6", "96/8"}));
    ASSERT_EQ(crafts.size(), 6u);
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
    // The follow action first (the basic page's first entry is always it), then the stall.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(U16(actions[0], 1), 1);
    EXPECT_EQ(U16(actions[1], 1), 12);
    EXPECT_EQ(actions[1][3], 11);  // used without a target: "pf2 12"
    EXPECT_EQ(Text(actions[1], 8), "Stall");
    EXPECT_EQ(Line("desc pf 12"), Answer{"55/12"});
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
        {"pf4 801 2", {"78/245", "78/247", "43/249", "67/10"}, 1, 1, 2, 0},
        {"pf4 801 1", {"67/10"}, 1, 1, 2, 0},  // one herb left: too few
        {"pf4 802 1", {"45/245", "45/247", "43/250", "67/10"}, 0, 0, 2, 1},
        {"pf4 802 1", {"67/10"}, 0, 0, 2, 1},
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
    EXPECT_EQ(Keys(Records(out)), Answer{"67/10"});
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
        {"pf4 bb9# 6502 1f9#", {"67/10"}, {5, 1, 3, 1, 1, 1, 1}},  // Old Mira keeps no bench
        {"pf4 bba# 6502 0#", {"67/10"}, {5, 1, 3, 1, 1, 1, 1}},    // nothing dropped
        {"pf4 bba# 6502 2ff#", {"67/10"}, {5, 1, 3, 1, 1, 1, 1}},  // not in the bag
        {"pf4 bba# 6502 1f6#", {"67/10"}, {5, 1, 3, 1, 1, 1, 1}},  // bought, not made
        {"pf4 bba# 6502 1f9#", {"45/249", "78/245", "78/247", "67/10"}, {6, 1, 4, 1, 0, 1, 1}},
        {"pf4 bba# 6502 1fa#", {"45/250", "78/245", "43/252", "67/10"}, {7, 2, 4, 1, 0, 0, 1}},
        {"pf4 bba# 6502 1fb#", {"45/251", "43/253", "43/254", "67/10"}, {7, 2, 4, 3, 0, 0, 0}},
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
    EXPECT_EQ(Keys(Records(out)), Answer{"67/10"});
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
        {"mix2 XX# 1f5# 1f7#", {"78/245", "78/247", "43/250", "67/10"}, 4, 2, 2, 1, 0},
        {"mix2 XX# 1f7# 1f5#", {"78/247", "78/245", "78/250", "67/10"}, 3, 1, 2, 2, 0},  // either order
        {"mix2 XX# 1f5# 1f6#", {"67/10"}, 3, 1, 2, 2, 0},                                // herb and sword
        {"mix2 XX# 1f5# 1f5#", {"67/10"}, 3, 1, 2, 2, 0},                                // one item twice
        {"mix2 XX# 1f5# 2ff#", {"67/10"}, 3, 1, 2, 2, 0},                                // not in the bag
        {"mix5 1f8# 0# 0# 0# 0#", {"67/10"}, 3, 1, 2, 2, 0},                             // one cap
        {"mix3 ? XX# 1f5# 1f7#", {"37/0"}, 3, 1, 2, 2, 0},                               // the rate: no such mix
        {"mix5 1f8# 0# 1f9# 0# 0#", {"45/248", "45/249", "43/251", "67/10"}, 3, 1, 0, 2, 1},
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
    EXPECT_EQ(line("mix3 XX# 1f5# 1f7#"), Answer{"67/10"});
    EXPECT_EQ(line("mix2 XX# 1f6# 1f5#"), Answer{"67/10"});  // a honing only in its own window
    EXPECT_EQ(game->BagCount("two/1001", kSword), 1);
    EXPECT_EQ(line("mix3 XX# 1f6# 1f5#"), (Answer{"45/246", "78/245", "43/252", "67/10"}));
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
    EXPECT_EQ(Line("store + 1f8# 100 "), Answer{"67/10"});  // no stall yet
    std::vector<Record> open = Answered("pf2 12");
    ASSERT_EQ(Keys(open), (Answer{"123/0", "67/10"}));
    EXPECT_EQ(open[0][2], 1);  // open
    EXPECT_EQ(open[0][3], 1);  // anew
    std::vector<Record> named = Answered("store name Ayla's Goods");
    ASSERT_EQ(Keys(named), Answer{"123/255"});
    EXPECT_EQ(Text(named[0], 2, 19), "Ayla's Goods");

    struct Case {
        const char* line;
        Answer answer;
    } cases[] = {
        {"store + 1f8# 100 ", {"123/4"}},  // the cap, bag cell 4
        {"store + 1f6# 0 ", {}},           // no price: not a sale line
        {"store + 1f6# 50000001 ", {}},    // too dear
        {"store + 2ff# 10 ", {"67/10"}},   // not on the bag's first page
        {"store + 1f6# 300 ", {"123/2"}},  // the sword
        {"store - 1f6#", {"123/2"}},       // and off again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Line(c.line), c.answer);
    }
    // Lina comes after three seconds, not before.
    now += 2999;
    EXPECT_EQ(Tick(), Answer{});
    now += 1;
    EXPECT_EQ(Tick(), (Answer{"45/248", "61/70", "61/72", "61/71", "123/253", "123/254", "67/10"}));
    EXPECT_EQ(Count(kCap), 0);
    EXPECT_EQ(Count(kSword), 1);
    EXPECT_EQ(game->Cash(kWho), 1350);
    now += 10000;
    EXPECT_EQ(Tick(), Answer{});  // nothing else on sale

    // Closing ends the sales; a new entry finds the stall closed.
    EXPECT_EQ(Line("store + 1f6# 300 "), Answer{"123/2"});
    EXPECT_EQ(Line("store close"), (Answer{"123/0", "67/10"}));
    now += 10000;
    EXPECT_EQ(Tick(), Answer{});
    EXPECT_EQ(Count(kSword), 1);
    EXPECT_EQ(Line("store + 1f6# 300 "), Answer{"67/10"});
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
