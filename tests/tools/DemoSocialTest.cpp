// The social side of the demo server's game rules, line by line on the
// bundled script's townsfolk and guild: trade and gifts with Tobin and Lina,
// the team, private messages and mail, the guild's savings and notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "TestServerDemo.h"
#include "support/DemoAnswers.h"
#include "support/DemoServerFixture.h"
#include "ui/LinkToken.h"
#include "windows/social/ChatRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;
using demo_test::Key;
using demo_test::Record;
using demo_test::Records;
using demo_test::Text;
using demo_test::U16;
using demo_test::U32;

// Ayla (slot 1 of the demo): 1,250 gold; five herbs (id 1f5), the short
// sword (1f6), three loaves (1f7), the leather cap (1f8).
class DemoSocial : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(script.Parse(demo_test::WithoutTimedBlocks(demo_test::DemoScriptText()), &error)) << error;
        game = std::make_unique<DemoGame>(script.Items(), script.Shops(), script.Monsters(), script.Quests());
        game->SetSocial(script.Social());
        vars = {{"hero", "Ayla"},    {"heroid", "1001"},   {"herocloth", "11001"},
                {"herolevel", "12"}, {"herocash", "1250"}, {"herobag", "1x5 2 3x3 4"}};
        Bytes ignored;
        game->Enter(kWho, vars, &ignored);
    }
    // The records of the answer to a line; none when the rules leave it to the script.
    std::vector<Record> Line(const std::string& line, bool* handled = nullptr) {
        Bytes out;
        const bool h = game->OnLine(kWho, vars, line, &out);
        if (handled) *handled = h;
        return Records(out);
    }
    static std::vector<std::string> Keys(const std::vector<Record>& rs) { return demo_test::Keys(rs); }
    int Bread() const { return game->BagCount(kWho, 3); }
    int Caps() const { return game->BagCount(kWho, 4); }
    int Herbs() const { return game->BagCount(kWho, 1); }

    static constexpr const char* kWho = "ayla/1001";
    DemoScript script;
    std::unique_ptr<DemoGame> game;
    DemoGame::Variables vars;
};

const std::vector<std::string> kMoney = {"61/70", "61/71"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A trade with Tobin as the window leads it: the start, the player's offer
// (the cap), Tobin's offer (two loaves and 20 gold), both accepted, both bags
// changed, and his mail after it.
TEST_F(DemoSocial, ATradeWithTobinChangesBothSidesAndBringsHisMail) {
    std::vector<Record> start = Line("exchange 2001");
    ASSERT_EQ(Keys(start), std::vector<std::string>{"38/1"});
    const uint32_t id = U32(start[0], 2);
    EXPECT_EQ(id, 2001u) << "the trade names its partner by the number every other window shows";
    EXPECT_EQ(Text(start[0], 6), "Tobin");
    const std::string n = std::to_string(id);

    std::vector<Record> offer = Line("exchange + " + n + " 1f8#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#");
    ASSERT_EQ(Keys(offer), std::vector<std::string>{"38/2"});
    // Six cells of nine bytes from the record's third byte, then the money.
    const Record& his = offer[0];
    ASSERT_EQ(his.size(), 2u + 54u + 4u);
    EXPECT_NE(U32(his, 2), 0u);
    EXPECT_EQ(U16(his, 6), 3);  // the bread's icon
    EXPECT_EQ(U16(his, 8), 2);  // two loaves
    EXPECT_EQ(U32(his, 11), 0u);
    EXPECT_EQ(U32(his, 56), 20u);
    std::vector<Record> about = Line("exchange ? " + n + " " + [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", U32(his, 2));
        return std::string(hex);
    }());
    ASSERT_EQ(Keys(about), std::vector<std::string>{"38/6"});
    EXPECT_EQ(Text(about[0], 6), "Bread\nOffered by Tobin.");

    std::vector<Record> done = Line("exchange = " + n);
    EXPECT_EQ(Keys(done), Join({"45/248", "78/247"}, Join(kMoney, {"38/0", "67/10", "34", "77/255"})));
    EXPECT_EQ(game->Cash(kWho), 1270);
    EXPECT_EQ(Bread(), 5);
    EXPECT_EQ(Caps(), 0);
    // The notice of his message; the client fetches it with "mail".
    EXPECT_EQ(U32(done.back(), 2), 2001u);
    std::vector<Record> mail = Line("mail");
    ASSERT_EQ(Keys(mail), std::vector<std::string>{"77/0"});
    EXPECT_EQ(U32(mail[0], 2), 2001u);
    EXPECT_EQ(Text(mail[0], 6, 19).size(), 19u);  // the time
    EXPECT_EQ(Text(mail[0], 25, 12), "Tobin");
    EXPECT_EQ(Text(mail[0], 37), "Thanks for the trade! The bread is from the mill's own oven. - Tobin");
    EXPECT_TRUE(Line("mail").empty());
}

// The lines of a trade that cannot go on, and what stays as it was.
TEST_F(DemoSocial, ATradeRefusesWhatThePlayerDoesNotHold) {
    const std::string empty = " 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#";
    struct Case {
        const char* line;
        std::vector<std::string> answer;
    } cases[] = {
        {"exchange 2002", {"38/1"}},  // a trade with Lina, named by her number
        // More herbs than the bag holds, more money than the purse, a pet.
        {"exchange + 2002 1f5#9 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", {"67/10", "34", "38/4"}},
        {"exchange + 2002 0#0 0#0 0#0 0#0 0#0 0#0 $5000 0# 0# 0#", {"67/10", "34", "38/4"}},
        {"exchange + 2002 1f5#1 0#0 0#0 0#0 0#0 0#0 $0 7# 0# 0#", {"67/10", "34", "38/4"}},
        // Accepting an empty offer: Lina asks for something.
        {"exchange + 2002 0#0 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", {"38/2"}},
        {"exchange = 2002", {"67/6", "38/4"}},
        // Unlocked, then accepted: Lina takes her offer back, and nothing happens.
        {"exchange + 2002 1f5#2 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", {"38/2"}},
        {"exchange # 2002", {"38/3"}},
        {"exchange # 2002", {}},
        {"exchange = 2002", {}},
        // Cancelled: a later accept only closes a window left open.
        {"exchange - 2002", {"38/0"}},
        {"exchange = 2002", {"38/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
    }
    EXPECT_EQ(game->Cash(kWho), 1250);
    EXPECT_EQ(Herbs(), 5);
    // Someone who is no townsperson is the script's.
    bool handled = true;
    Line("exchange 2999", &handled);
    EXPECT_FALSE(handled);
}

// A bag too full for the partner's goods keeps both sides as they were.
TEST_F(DemoSocial, AFullBagEndsTheTradeWithNothingChanged) {
    Bytes ignored;
    DemoGame::Variables full = vars;
    full["herobag"] = "";
    for (int i = 0; i < DemoGame::kBagCells; ++i) full["herobag"] += "2 ";
    game->Enter("full/1001", full, &ignored);
    auto line = [&](const std::string& l) {
        Bytes out;
        game->OnLine("full/1001", full, l, &out);
        return Keys(Records(out));
    };
    ASSERT_EQ(line("exchange 2001"), std::vector<std::string>{"38/1"});
    ASSERT_EQ(line("exchange + 2001 0#0 0#0 0#0 0#0 0#0 0#0 $10 0# 0# 0#"), std::vector<std::string>{"38/2"});
    EXPECT_EQ(line("exchange = 2001"), (std::vector<std::string>{"38/0", "67/10", "34"}));
    EXPECT_EQ(game->Cash("full/1001"), 1250);
    EXPECT_EQ(game->BagCount("full/1001", 2), DemoGame::kBagCells);
}

// Gifts to the townsfolk leave the bag and the purse.
TEST_F(DemoSocial, AGiftLeavesTheBag) {
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        int cash, herbs, caps;
    } cases[] = {
        {"give 2001 1f8#1 1f5#2 0#0 0#0 0#0 0#0 $10", Join({"45/248", "78/245"}, Join(kMoney, {"67/10", "34", "67/6"})),
         1240, 3, 0},
        {"give 2002 1f5#9 0#0 0#0 0#0 0#0 0#0 $0", {"67/10", "34"}, 1240, 3, 0},  // more than the bag holds
        {"give 2002 0#0 0#0 0#0 0#0 0#0 0#0 $0", {"67/10", "34"}, 1240, 3, 0},    // nothing
        {"give 7d2# 1f5#1 0#0 0#0 0#0 0#0 0#0 $0", {"78/245", "67/10", "34", "67/6"}, 1240, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
        EXPECT_EQ(game->Cash(kWho), c.cash);
        EXPECT_EQ(Herbs(), c.herbs);
        EXPECT_EQ(Caps(), c.caps);
    }
    std::vector<Record> given = Line("give 2001 1f5#1 0#0 0#0 0#0 0#0 0#0 $0");
    ASSERT_EQ(given.size(), 4u);
    EXPECT_EQ(Text(given[1], 6), "You give Tobin 1 Healing Herb.");
    EXPECT_EQ(Text(given[2], 1), "You give Tobin 1 Healing Herb.");  // the message log's copy
    EXPECT_EQ(U32(given[3], 2), 2001u);                              // his thanks, over his head
    bool handled = true;
    Line("give bb9# 1f5#1 0#0 0#0 0#0 0#0 0#0 $0", &handled);  // Old Mira takes no gifts
    EXPECT_FALSE(handled);
}

// What someone says reaches the chat as a real server writes it: the speaker's
// name as a player link (a whisper goes to its id), then " : " and the words,
// so the chat box shows the name and the words and the bubble only the words.
TEST_F(DemoSocial, SpokenLinesNameTheirSpeakerAsAPlayerLink) {
    const struct {
        const char* line;
        size_t record;
        const char* name;
        int id;
        const char* shown;
    } cases[] = {
        {"give 2001 1f5#1 0#0 0#0 0#0 0#0 0#0 $0", 3, "Tobin", 2001, "Tobin : Thank you kindly!"},
        {"say hello there", 0, "Ayla", 1001, "Ayla : hello there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> rs = Line(c.line);
        ASSERT_GT(rs.size(), c.record);
        ASSERT_EQ(Key(rs[c.record]), "67/6");
        const std::string text = Text(rs[c.record], 6);
        LinkToken link{};
        ASSERT_TRUE(ParseLinkToken(text.c_str(), &link));
        EXPECT_EQ(link.complete, 1) << text;
        EXPECT_EQ(link.kind, 1);
        EXPECT_STREQ(link.name, c.name);
        EXPECT_EQ(link.number1, c.id);
        char plain[256] = {};
        text.copy(plain, sizeof plain - 1);
        StripLinkMarkup(plain);
        EXPECT_STREQ(plain, c.shown);
    }
    // The script's own spoken lines (the townsfolk's chatter) have the same
    // form; a speaker who is no player (found by actor id) ends the name with
    // the name mark ESC ']' and a colon instead.
    DemoScript whole;
    std::string error;
    ASSERT_TRUE(whole.Parse(demo_test::DemoScriptText(), &error)) << error;
    int spoken = 0;
    for (const DemoScript::Block& block : whole.Blocks())
        for (const auto& phase : block.phases)
            for (const DemoScript::Step& step : phase) {
                if (step.kind != DemoScript::Step::Send || step.type != 67) continue;
                Bytes record;
                ASSERT_TRUE(DemoScript::BuildRecord(step, {}, vars, &record, &error)) << error;
                if (record.size() < 7 || record[2] == 10) continue;  // system lines have no speaker
                SCOPED_TRACE("script line " + std::to_string(step.line));
                ++spoken;
                const std::string text = Text(record, 7);
                LinkToken link{};
                ASSERT_TRUE(ParseLinkToken(text.c_str(), &link));
                EXPECT_EQ(link.complete, 1);
                EXPECT_EQ(link.kind, 1);
                const bool player = script.Social().people.count(link.number1) > 0;
                // The English town writes the name mark's colon plain: no
                // full-width colon reaches the chat line.
                EXPECT_NE(text.find(player ? "\t- : " : "\t-\x1B]: "), std::string::npos) << text;
                EXPECT_EQ(text.find("\xEF\xBC\x9A"), std::string::npos) << text;
            }
    EXPECT_GT(spoken, 0);
}

// Tobin and Lina join the player's team and leave it; the player leads.
TEST_F(DemoSocial, TownsfolkJoinTheTeamAndLeaveIt) {
    std::vector<Record> joined = Line("team + 2001");
    ASSERT_EQ(Keys(joined),
              (std::vector<std::string>{"84/1", "84/23", "84/24", "84/2", "84/3", "84/4", "67/10", "34"}));
    // Leader and member: id, portrait, level, a name of 19 bytes.
    EXPECT_EQ(U32(joined[0], 2), 1001u);
    EXPECT_EQ(U32(joined[0], 6), 11001u);
    EXPECT_EQ(joined[0][10], 12);
    EXPECT_EQ(Text(joined[0], 11, 19), "Ayla");
    EXPECT_EQ(joined[0].size(), 30u);
    EXPECT_EQ(U32(joined[1], 2), 0u);  // the loot mode: everyone picks up
    EXPECT_EQ(U32(joined[3], 2), 2001u);
    EXPECT_EQ(U32(joined[3], 6), 10001u);
    EXPECT_EQ(joined[3][10], 9);
    EXPECT_EQ(Text(joined[3], 11, 19), "Tobin");
    EXPECT_EQ(game->Team(kWho), std::vector<int32_t>{2001});
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        std::vector<int32_t> team;
    } cases[] = {
        {"team + 2001", {"67/10", "34"}, {2001}},  // in the team already
        {"team + 2002", {"84/2", "84/3", "84/4", "67/10", "34"}, {2001, 2002}},
        {"team gain mode 2", {"84/23"}, {2001, 2002}},
        {"team gain type 9", {}, {2001, 2002}},               // no such type: the script's
        {"team follow 2001", {"67/10", "34"}, {2001, 2002}},  // the player leads: no one to follow
        {"team - 2001", {"84/0", "67/10", "34"}, {2002}},
        {"team - 2002", {"84/0", "67/10", "34", "84/255"}, {}},  // no one left
        {"team + 2002", {"84/1", "84/23", "84/24", "84/2", "84/3", "84/4", "67/10", "34"}, {2002}},
        {"team - 1001", {"84/255", "67/10", "34"}, {}},  // the player leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
        EXPECT_EQ(game->Team(kWho), c.team);
    }
}

// A private message to a townsperson is answered; automatic answers are not.
TEST_F(DemoSocial, TownsfolkAnswerPrivateMessages) {
    std::vector<Record> notice = Line("mail 2002 hello there");
    ASSERT_EQ(Keys(notice), std::vector<std::string>{"77/255"});
    EXPECT_EQ(U32(notice[0], 2), 2002u);
    EXPECT_EQ(Text(notice[0], 6), "Fresh herbs by the well today, come and see.");
    EXPECT_TRUE(Line("mail 2001 \tI am away").empty());
    EXPECT_EQ(Keys(Line("mail 2001 and you?")), std::vector<std::string>{"77/255"});
    // Two stored: the first says that another waits.
    std::vector<Record> first = Line("mail"), second = Line("mail");
    ASSERT_EQ(Keys(first), std::vector<std::string>{"77/1"});
    ASSERT_EQ(Keys(second), std::vector<std::string>{"77/0"});
    EXPECT_EQ(Text(first[0], 25, 12), "Lina");
    EXPECT_EQ(U32(second[0], 2), 2001u);
    bool handled = true;
    Line("mail 2999 anyone?", &handled);
    EXPECT_FALSE(handled);
}

// Donations change the guild's savings and the player's share; the leader
// writes the notes.
TEST_F(DemoSocial, DonationsChangeTheGuildsSavingsAndNotesArePosted) {
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        int cash, savings;
    } cases[] = {
        {"talk bb9# savings", {"149/60", "149/62"}, 1250, 1550},
        {"talk bb9# savings.100", Join(kMoney, {"149/60", "149/62", "67/10", "34"}), 1150, 1650},
        {"talk bb9# savings.5000", {"67/10", "34"}, 1150, 1650},  // more than the purse
        {"talk bb9# savings.", {"67/10", "34"}, 1150, 1650},      // no amount typed
        {"talk bb9# note", {"149/40"}, 1150, 1650},
        {"talk bb9# note.2", {"149/41"}, 1150, 1650},
        {"talk bb9# note.1.Market day moves^Nto Friday.", {"149/40", "67/10", "34"}, 1150, 1650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
        EXPECT_EQ(game->Cash(kWho), c.cash);
        EXPECT_EQ(game->GuildSavings(kWho), c.savings);
    }
    std::vector<Record> page = Line("talk bb9# savings");
    EXPECT_EQ(U32(page[0], 2), 3001u);
    EXPECT_EQ(U32(page[0], 6), 1650u);
    EXPECT_EQ(U32(page[1], 2), 900u);
    std::vector<Record> note = Line("talk bb9# note.1");
    EXPECT_EQ(U32(note[0], 2), 3001u);
    EXPECT_EQ(note[0][6], 9);
    EXPECT_EQ(Text(note[0], 7), "Market day moves^Nto Friday.");
    EXPECT_EQ(Text(Line("talk bb9# note.2")[0], 7), "The road patrol leaves at dawn.");
    // Other talk is the quest's and the script's.
    bool handled = true;
    Line("talk bb9# town", &handled);
    EXPECT_FALSE(handled);
}

// The team's loot, the groups window and the strolls, on the game's own
// clock and dice.
class DemoTeam : public DemoSocial {
protected:
    void SetUp() override {
        DemoSocial::SetUp();
        game->SetClock([this] { return now; });
        game->SetDice([this](int) {
            const int roll = rolls.empty() ? 1 : rolls.front();
            if (!rolls.empty()) rolls.erase(rolls.begin());
            return roll;
        });
    }
    // Walks up to the goblin at (48,52) and fells it (two blows); the
    // records of the last blow.
    std::vector<Record> FellGoblin() {
        Line("go 53,52 5555 1");  // four steps to (49,52), beside the goblin
        now += 1000;
        Line("kill fa1#");
        now += 1000;
        return Line("kill fa1#");
    }
    // Lets the clock run on by `ms`; the records of the game's tick.
    std::vector<Record> Wait(int ms) {
        now += ms;
        Bytes out;
        game->Tick(kWho, vars, &out);
        return Records(out);
    }
    // The system lines among the records; each comes with its copy for the
    // message log right after it.
    static std::vector<std::string> Said(const std::vector<Record>& rs) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < rs.size(); ++i) {
            if (Key(rs[i]) != "67/10") continue;
            lines.push_back(Text(rs[i], 6));
            const bool logged = i + 1 < rs.size() && Key(rs[i + 1]) == "34" && Text(rs[i + 1], 1) == lines.back();
            EXPECT_TRUE(logged) << "\"" << lines.back() << "\" has no copy for the message log";
        }
        return lines;
    }
    static bool Has(const std::vector<Record>& rs, const std::string& key) {
        const std::vector<std::string> k = Keys(rs);
        return std::find(k.begin(), k.end(), key) != k.end();
    }
    int64_t now = 100000;
    std::vector<int> rolls;
};

// A goblin's herb under each loot mode: on the ground, to the dice (the
// player joins and wins; or he does not and Tobin's roll takes it when the
// time is up), handed out by the leader, by chance, in turn.
TEST_F(DemoTeam, AGoblinsDropGoesByTheTeamsLootMode) {
    struct Case {
        const char* mode;
        std::vector<int> rolls;
        std::string answer;  // the line that settles the drop ("" waits out the dice)
        int herbs;           // the player's herbs after it (five before)
        std::vector<std::string> said;
    } cases[] = {
        {"0", {}, "", 5, {}},
        {"1",
         {90, 40},
         "team bet 7801#",
         6,
         {"Ayla rolls 90 for the Healing Herb.", "Tobin rolls 40 for the Healing Herb.", "Ayla wins the Healing Herb.",
          "The Healing Herb goes into your bag."}},
        {"1",
         {30, 40},
         "team bet 7801#",
         5,
         {"Ayla rolls 30 for the Healing Herb.", "Tobin rolls 40 for the Healing Herb.", "Tobin wins the Healing Herb.",
          "Tobin takes the Healing Herb."}},
        {"1",
         {99},
         "",
         5,
         {"The time for the dice is up.", "Tobin rolls 99 for the Healing Herb.", "Tobin wins the Healing Herb.",
          "Tobin takes the Healing Herb."}},
        {"2", {}, "team give 1001 7801#", 6, {"The Healing Herb goes into your bag."}},
        {"2", {}, "team give 2001 7801#", 5, {"Tobin takes the Healing Herb."}},
        {"3", {2}, "", 5, {"Tobin takes the Healing Herb."}},
        {"4", {}, "", 6, {"The Healing Herb goes into your bag."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + " " + c.answer);
        SetUp();
        ASSERT_EQ(Line("team + 2001").size(), 8u);
        ASSERT_EQ(Keys(Line(std::string("team gain mode ") + c.mode)), std::vector<std::string>{"84/23"});
        rolls = c.rolls;
        const std::vector<Record> fell = FellGoblin();
        ASSERT_TRUE(std::any_of(fell.begin(), fell.end(), [](const Record& r) { return r[0] == 95; }))
            << "the goblin did not fall";
        const bool grounded = std::any_of(fell.begin(), fell.end(), [](const Record& r) { return r[0] == 46; });
        EXPECT_EQ(grounded, *c.mode == '0') << "the herb on the ground";
        std::vector<Record> settled;
        if (*c.mode == '1') {
            // The dice window: the drop's id, its icon, 15 seconds and its name.
            const auto dice = std::find_if(fell.begin(), fell.end(), [](const Record& r) { return Key(r) == "84/25"; });
            ASSERT_NE(dice, fell.end());
            EXPECT_EQ(U32(*dice, 2), 0x7801u);
            EXPECT_EQ(U32(*dice, 6), 8u);  // the herb's icon
            EXPECT_EQ(U32(*dice, 10), 15u);
            EXPECT_EQ(Text(*dice, 14), "Healing Herb");
            // Its description for the window's tip.
            std::vector<Record> desc = Line("desc ? 7801#");
            ASSERT_EQ(Keys(desc), std::vector<std::string>{"49/1"});
            EXPECT_EQ(Text(desc[0], 5), "A bitter meadow herb. Restores 200 health.");
            settled = c.answer.empty() ? Wait(15000) : Line(c.answer);
            EXPECT_EQ(Said(Line("team bet 7801#")), std::vector<std::string>{"The dice for that have been cast."});
        } else if (*c.mode == '2') {
            // The leader's window: the player and Tobin, then the drop.
            const auto share =
                std::find_if(fell.begin(), fell.end(), [](const Record& r) { return Key(r) == "84/26"; });
            ASSERT_NE(share, fell.end());
            EXPECT_EQ(U32(*share, 2), 2u);
            EXPECT_EQ(U32(*share, 6), 1001u);
            EXPECT_EQ(U32(*share, 10), 2001u);
            EXPECT_EQ(U32(*share, 14), 0x7801u);
            EXPECT_EQ(Text(*share, 22), "Healing Herb");
            EXPECT_EQ(Said(Line("team give 2002 7801#")), std::vector<std::string>{"Hand it to someone in your team."});
            settled = Line(c.answer);
            EXPECT_EQ(Said(Line(c.answer)), std::vector<std::string>{"That has been handed out."});
        } else {
            settled = fell;
        }
        // What is said of it comes last (after the fall and the experience).
        std::vector<std::string> said = Said(settled);
        if (said.size() > c.said.size()) said.erase(said.begin(), said.end() - long(c.said.size()));
        if (*c.mode != '0') {
            EXPECT_EQ(said, c.said);
        }
        EXPECT_EQ(Herbs(), c.herbs);
    }
}

// The groups window lists the player (leading group 1) and the members; the
// leader sends a member away, then leaves.
TEST_F(DemoTeam, TheGroupsWindowListsTheTeamAndItsButtonsAreAnswered) {
    bool handled = false;
    EXPECT_TRUE(Line("team gInfo 1001", &handled).empty());  // no team, no groups
    EXPECT_TRUE(handled);
    Line("team + 2001");
    Line("team + 2002");
    std::vector<Record> groups = Line("team gInfo 1001");
    ASSERT_EQ(Keys(groups), (std::vector<std::string>{"162/7", "162/7", "162/7"}));
    // Group, id, number, name of 19 bytes.
    EXPECT_EQ(groups[0][2], 1);
    EXPECT_EQ(U32(groups[0], 3), 1001u);
    EXPECT_EQ(U32(groups[0], 7), 12u);
    EXPECT_EQ(Text(groups[0], 11, 19), "Ayla");
    EXPECT_EQ(groups[0].size(), 30u);
    EXPECT_EQ(U32(groups[2], 3), 2002u);
    EXPECT_EQ(Text(groups[2], 11, 19), "Lina");
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        std::vector<int32_t> team;
    } cases[] = {
        {"team g- 1001", {"67/10", "34"}, {2001, 2002}},  // the leader is no one to send away
        {"team gl 2001", {"67/10", "34"}, {2001, 2002}},  // only the player leaves himself
        {"team g- 2999", {"67/10", "34"}, {2001, 2002}},
        {"team g- 2001", {"84/0", "67/10", "34", "162/8"}, {2002}},
        {"team gl 1001", {"84/255", "67/10", "34", "162/8"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
        EXPECT_EQ(game->Team(kWho), c.team);
    }
}

// Tobin strolls between (48,37) and (52,37), Lina between (57,41) and
// (57,43): a walk on each beat of the script ("game stroll"), or at the next
// tick when asked for.
TEST_F(DemoTeam, StrollingTownsfolkWalkToAndFro) {
    auto walks = [](const std::vector<Record>& rs) {
        std::vector<std::string> w;
        for (const Record& r : rs)
            if (r[0] == 71)
                w.push_back(std::to_string(U32(r, 1)) + "@" + std::to_string(U16(r, 9)) + "," +
                            std::to_string(U16(r, 11)) + ":" + Text(r, 16));
        return w;
    };
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "stroll", &out));
    EXPECT_EQ(walks(Records(out)), (std::vector<std::string>{"2001@48,37:1111", "2002@57,41:77"}));
    EXPECT_TRUE(walks(Wait(5000)).empty());  // no walk between the beats
    game->StrollNow(kWho);
    EXPECT_EQ(walks(Wait(0)), (std::vector<std::string>{"2001@52,37:5555", "2002@57,43:33"}));
    EXPECT_TRUE(walks(Wait(0)).empty());
    out.clear();
    game->SocialCommand(kWho, vars, "stroll", &out);
    EXPECT_EQ(walks(Records(out)), (std::vector<std::string>{"2001@48,37:1111", "2002@57,41:77"}));
    // A new entry puts them back at the start of their way.
    out.clear();
    game->SocialCommand(kWho, vars, "stroll", &out);
    game->Enter(kWho, vars, &out);
    out.clear();
    game->SocialCommand(kWho, vars, "stroll", &out);
    EXPECT_EQ(walks(Records(out)), (std::vector<std::string>{"2001@48,37:1111", "2002@57,41:77"}));
}

// The lead handed to Tobin: he leads, the player follows him on and off (the
// client is told where he walks), and the leader's part is his.
TEST_F(DemoTeam, TobinTakesTheLeadAndThePlayerFollowsHim) {
    auto follows = [](const std::vector<Record>& rs) {
        std::vector<std::string> f;
        for (const Record& r : rs)
            if (Key(r) == "165/3") {
                f.push_back("on " + std::to_string(r[2]));
            } else if (Key(r) == "165/2") {
                f.push_back(std::to_string(U32(r, 2)) + "@" + std::to_string(U32(r, 6)) + "," +
                            std::to_string(U32(r, 10)));
            }
        return f;
    };
    ASSERT_FALSE(Line("team + 2001").empty());
    struct Case {
        const char* line;
        std::vector<std::string> answer, follow;
    } cases[] = {
        {"team follow 2001", {"67/10", "34"}, {}},  // the player leads
        {"team = 2001", {"84/1", "67/10", "34"}, {}},
        {"team = 2001", {"67/10", "34"}, {}},  // only the leader hands it on
        {"team gain mode 1", {"67/10", "34"}, {}},
        {"team + 2002", {"67/10", "34"}, {}},
        {"team - 2001", {"67/10", "34"}, {}},
        {"team follow 2002", {}, {}},  // not the leader
        // On: where he stands (the middle of his stroll's first cell, 48,37).
        {"team follow 2001", {"165/3", "165/2", "67/10", "34"}, {"on 1", "2001@2328,1200"}},
        {"team follow 2001", {"165/3", "67/10", "34"}, {"on 0"}},
        {"team follow 2001", {"165/3", "165/2", "67/10", "34"}, {"on 1", "2001@2328,1200"}},
        {"team gInfo 1001", {"162/7", "162/7"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> answer = Line(c.line);
        EXPECT_EQ(Keys(answer), c.answer);
        EXPECT_EQ(follows(answer), c.follow);
        // The groups window lists the leader first.
        if (c.answer.size() == 2 && c.answer[0] == "162/7") {
            EXPECT_EQ(U32(answer[0], 3), 2001u);
            EXPECT_EQ(U32(answer[1], 3), 1001u);
        }
    }
    EXPECT_EQ(game->Team(kWho), std::vector<int32_t>{2001});
    // His walk, and where it ends for the client that follows him; Lina's walk is not followed.
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "stroll", &out));
    std::vector<std::string> kinds;
    for (const Record& r : Records(out)) kinds.push_back(r[0] == 71 ? "walk" : Key(r));
    EXPECT_EQ(kinds, (std::vector<std::string>{"walk", "165/2", "walk"}));
    EXPECT_EQ(follows(Records(out)), std::vector<std::string>{"2001@2520,1200"});
    // The player leaves: the team ends, and a new one is his to lead.
    EXPECT_EQ(Keys(Line("team - 1001")), (std::vector<std::string>{"84/255", "67/10", "34"}));
    const std::vector<Record> again = Line("team + 2001");
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(U32(again[0], 2), 1001u);
    EXPECT_EQ(Keys(Line("team follow 2001")), (std::vector<std::string>{"67/10", "34"}));
}

// The friend list: Tobin and Lina at first; Lina removed and added again.
TEST_F(DemoSocial, FriendsAreAddedAndRemoved) {
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "friends", &out));
    std::vector<Record> list = Records(out);
    ASSERT_EQ(Keys(list), (std::vector<std::string>{"70/1", "70/1", "70/9", "70/9"}));
    // A new friend's layout (name at 22 of the payload) and a known one's (at 42).
    EXPECT_EQ(U32(list[1], 2), 2002u);
    EXPECT_EQ(list[1][7], 1);  // notice
    EXPECT_EQ(Text(list[1], 12, 6), "Healer");
    EXPECT_EQ(Text(list[1], 28, 20), "Lina");
    EXPECT_EQ(Text(list[1], 48, 19), "Lina");
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        std::vector<int32_t> friends;
    } cases[] = {
        {"friend + 2001", {"67/10", "34"}, {2001, 2002}},  // a friend already
        {"friend - 2002", {"70/0", "67/10", "34"}, {2001}},
        {"friend - 2002", {"67/10", "34"}, {2001}},
        {"friend + 2002", {"70/1", "70/9", "67/10", "34"}, {2001, 2002}},
        {"friend - 2001", {"70/0", "67/10", "34"}, {2002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Keys(Line(c.line)), c.answer);
        EXPECT_EQ(game->Friends(kWho), c.friends);
    }
    out.clear();
    game->SocialCommand(kWho, vars, "friends", &out);
    EXPECT_EQ(Keys(Records(out)), (std::vector<std::string>{"70/1", "70/9"}));
    bool handled = true;
    Line("friend + 2999", &handled);  // no townsperson: the script's
    EXPECT_FALSE(handled);
}

// The notice mark in front of a friend's row, and the blacklist: who is on it
// leaves the friends, and his answers to private messages are not kept.
TEST_F(DemoSocial, TheNoticeMarkAndTheBlacklist) {
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "blacklist", &out));
    std::vector<Record> list = Records(out);
    ASSERT_EQ(Keys(list), (std::vector<std::string>{"32/0", "32/1"}));
    EXPECT_EQ(U32(list[1], 2), 2099u);
    EXPECT_EQ(Text(list[1], 6, 19), "Grimble");
    struct Case {
        const char* line;
        std::vector<std::string> answer;
        int notice;  // the notice byte of the friend record sent, -1 none
        std::vector<int32_t> friends, blacklist;
    } cases[] = {
        {"friend ! 2001", {"70/1", "67/10", "34"}, 1, {2001, 2002}, {2099}},
        {"friend / 2002", {"70/1", "67/10", "34"}, 0, {2001, 2002}, {2099}},
        {"friend ! 2099", {}, -1, {2001, 2002}, {2099}},  // no townsperson: the script's
        {"black + 2001 Tobin", {"32/1", "67/10", "34"}, -1, {2002}, {2099, 2001}},
        {"friend - 2001", {}, -1, {2002}, {2099, 2001}},               // the client's line after it: taken off already
        {"friend ! 2001", {"67/10", "34"}, -1, {2002}, {2099, 2001}},  // not a friend now
        {"black + 2001 Tobin", {"67/10", "34"}, -1, {2002}, {2099, 2001}},
        {"black + 1001 Ayla", {}, -1, {2002}, {2099, 2001}},  // not oneself
        {"black + 2500", {}, -1, {2002}, {2099, 2001}},       // no name
        {"black + 2500 Wren", {"32/1", "67/10", "34"}, -1, {2002}, {2099, 2001, 2500}},
        {"black - 2099", {"32/0", "67/10", "34"}, -1, {2002}, {2001, 2500}},
        {"black - 2099", {}, -1, {2002}, {2001, 2500}},
        {"friend + 2001", {"32/0", "70/1", "70/9", "67/10", "34"}, 0, {2002, 2001}, {2500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool handled = false;
        const std::vector<Record> answer = Line(c.line, &handled);
        EXPECT_EQ(Keys(answer), c.answer);
        for (const Record& r : answer)
            if (Keys({r}) == std::vector<std::string>{"70/1"}) {
                EXPECT_EQ(r[7], c.notice);
            }
        EXPECT_EQ(game->Friends(kWho), c.friends);
        EXPECT_EQ(game->Blacklist(kWho), c.blacklist);
    }
    // A blacklisted townsperson's answer is told (the client hides it) but
    // not kept: the next fetch finds nothing of it.
    EXPECT_EQ(Keys(Line("black + 2002 Lina")), (std::vector<std::string>{"32/1", "67/10", "34"}));
    EXPECT_EQ(Keys(Line("mail 2002 hello")), std::vector<std::string>{"77/255"});
    EXPECT_TRUE(Line("mail").empty());
    // The friend list and the blacklist as the window asks for them again.
    out.clear();
    game->SocialCommand(kWho, vars, "friends", &out);
    EXPECT_EQ(Keys(Records(out)), (std::vector<std::string>{"70/1", "70/9"}));
    out.clear();
    game->SocialCommand(kWho, vars, "blacklist", &out);
    EXPECT_EQ(Keys(Records(out)), (std::vector<std::string>{"32/0", "32/1", "32/0", "32/1"}));
}

// Ranks given from the ledger (Old Mira's guild window) and the sheet's guild
// page, the lead handed to Tobin, and the members' details.
TEST_F(DemoSocial, RanksTheLeadHandedOverAndAMembersDetails) {
    const std::vector<std::string> kPage = {"149/81", "149/91", "149/91", "149/91"};
    const std::vector<std::string> kLedger = {"149/10", "149/11", "149/11", "149/11"};
    struct Case {
        const char* line;
        std::vector<std::string> answer;  // empty and not handled: left to the script
        const char* title;                // the member's title in his ledger row sent, or ""
        int rank;                         // the player's rank on the sheet's page sent, 0 none
    } cases[] = {
        {"talk bb9# appoint.2002.6", Join(Join({"149/11"}, kPage), {"67/10", "34"}), "Hall Master", 9},
        {"org appoint 2002.7", Join(Join({"149/11"}, kPage), {"67/10", "34"}), "Elder", 9},
        {"org appoint 2002.9", {}, "", 0},               // no such rank
        {"org appoint 2999.3", {}, "", 0},               // no townsperson
        {"org appoint 1001.3", {"67/10", "34"}, "", 0},  // not oneself
        {"talk bb9# demise.2001", Join(Join(Join({"61/49"}, kLedger), kPage), {"67/10", "34"}), "Leader", 8},
        // From the sheet the ledger's rows change in place, its window stays shut (no header).
        {"org appoint 2002.3", Join(Join({"149/11"}, kPage), {"67/10", "34"}), "Merchant", 8},
        // A deputy now: the leader is out of his reach, and so are the lead and the deputy's rank.
        {"org appoint 2001.3", {"67/10", "34"}, "", 0},
        {"org banish 2001", {"67/10", "34"}, "", 0},
        {"talk bb9# demise.2002", {"67/10", "34"}, "", 0},
        {"org appoint 2002.8", {"67/10", "34"}, "", 0},
        {"org appoint 2002.5", Join(Join({"149/11"}, kPage), {"67/10", "34"}), "Warden", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        bool handled = false;
        const std::vector<Record> answer = Line(c.line, &handled);
        EXPECT_EQ(handled, !c.answer.empty());
        ASSERT_EQ(Keys(answer), c.answer);
        // The member the line names: its first number after the ledger's address.
        std::string line = c.line;
        if (line.rfind("talk bb9# ", 0) == 0) line = line.substr(10);
        const uint32_t who = uint32_t(std::stoul(line.substr(line.find_first_of("0123456789"))));
        for (const Record& r : answer) {
            const std::string key = Keys({r})[0];
            std::string expected = key == "149/11" && U32(r, 2) == who ? c.title : "";
            if (key == "149/11" && U32(r, 2) == 1001u) expected = c.rank == 9 ? "Leader" : "Deputy";
            if (!expected.empty()) {
                EXPECT_EQ(Text(r, 32, 19), expected);
            }
            const int rank = key == "149/81" ? r[45] : key == "149/10" ? r[6] : key == "61/49" ? r[2] : c.rank;
            EXPECT_EQ(rank, c.rank) << key;
        }
    }
    // The details: the ledger's (sex, what was given, a school) and the sheet's (the name last).
    struct Detail {
        const char* line;
        const char* key;
        int sex, given;
        const char* text;
    } details[] = {
        {"talk bb9# info.2002", "149/12", 2, 300, "Citizen"},
        {"org info 2001", "149/92", 1, 450, "Tobin"},
        {"talk bb9# info.1001", "149/12", 2, 800, "Citizen"},
    };
    for (const Detail& d : details) {
        SCOPED_TRACE(d.line);
        const std::vector<Record> answer = Line(d.line);
        ASSERT_EQ(Keys(answer), std::vector<std::string>{d.key});
        EXPECT_EQ(answer[0][6], d.sex);
        EXPECT_EQ(U32(answer[0], 7), uint32_t(d.given));
        EXPECT_EQ(Text(answer[0], 15, 8), d.text);
    }
    bool handled = false;
    EXPECT_TRUE(Line("org banish 2002").size() > 0);
    EXPECT_TRUE(Line("talk bb9# info.2002", &handled).empty()) << "no details of one who left";
    EXPECT_TRUE(handled);
}

// The rank the scene names at each entry is the one the player holds now:
// the leader's until the lead is handed over, the deputy's after it.
TEST_F(DemoSocial, TheRankAtEntryIsTheOneThePlayerHoldsNow) {
    auto rank = [&] {
        Bytes out;
        EXPECT_TRUE(game->SocialCommand(kWho, vars, "guildrank", &out));
        const std::vector<Record> rs = Records(out);
        EXPECT_EQ(Keys(rs), std::vector<std::string>{"61/49"});
        EXPECT_EQ(Text(rs.at(0), 3), "Lantern");
        return int(rs.at(0)[2]);
    };
    EXPECT_EQ(rank(), 9);
    ASSERT_EQ(Keys(Line("talk bb9# demise.2001")).front(), "61/49");
    EXPECT_EQ(rank(), 8);
    Bytes ignored;
    game->Enter(kWho, vars, &ignored);
    EXPECT_EQ(rank(), 8);
}

// Lina's stall: the sign over her, the stall window with what is left (item,
// count, price), a ware's tip, and buys that take gold and fill the bag, or
// are refused with nothing changed.
// The player menu's Look on a townsperson: the inspect window's texts (which
// show it), the gear each in the entry of its worn place, the figure as the
// town sees it. Anyone else is not answered.
TEST_F(DemoSocial, LookingAtATownspersonShowsTheGearWornAndTheFigure) {
    const std::vector<Record> look = Line("desc char 2001");
    // The sword (worn place 2: entry 1, subtype 'f'), then the cap (place 1: 'e').
    ASSERT_EQ(Keys(look), (std::vector<std::string>{"86/0", "86/102", "86/101", "86/254"}));
    EXPECT_EQ(Text(look[0], 2), "Tobin(2001) 9 Lv.9 - -");
    struct Worn {
        int icon, quality;
        std::string name, desc;
    } const kWorn[] = {{2, 1, "Short Sword", "A light blade"}, {4, 2, "Leather Cap", "Boiled leather"}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(kWorn[k].name);
        const Record& r = look[size_t(k) + 1];
        EXPECT_EQ(U16(r, 2), kWorn[k].icon);
        EXPECT_EQ(U16(r, 4), 1);
        EXPECT_EQ(r[6], kWorn[k].quality);
        EXPECT_EQ(Text(r, 7, 20), kWorn[k].name);
        EXPECT_EQ(Text(r, 27).substr(0, kWorn[k].desc.size()), kWorn[k].desc);
    }
    EXPECT_EQ(U32(look[3], 2), 10001u);  // his cloth
    EXPECT_EQ(look[3][20], 60);          // his weapon

    EXPECT_EQ(Keys(Line("desc char 2002")), (std::vector<std::string>{"86/0", "86/101", "86/254"}));
    for (const char* other : {"desc char 3001", "desc char x", "desc char"}) {
        bool handled = true;
        EXPECT_TRUE(Line(other, &handled).empty()) << other;
        EXPECT_FALSE(handled) << other;
    }
}

// Look on the hero himself (his own portrait as the target): his name and
// level, what he wears as he wears it now, his own figure and hair.
TEST_F(DemoSocial, LookingAtOneselfShowsTheHerosOwnGearAndFigure) {
    vars["herohair"] = "1003";
    std::vector<Record> look = Line("desc char 1001");
    ASSERT_EQ(Keys(look), (std::vector<std::string>{"86/0", "86/254"}));  // nothing worn yet
    EXPECT_EQ(Text(look[0], 2), "Ayla(1001) 12 Lv.12 - -");
    EXPECT_EQ(U32(look[1], 2), 11001u);  // her cloth
    EXPECT_EQ(U16(look[1], 8), 1003);    // her hair
    EXPECT_EQ(look[1][20], 60);          // the weapon the scene shows

    Line("use 1f8#");  // the leather cap goes on: worn place 1
    look = Line("desc char 1001");
    ASSERT_EQ(Keys(look), (std::vector<std::string>{"86/0", "86/101", "86/254"}));
    EXPECT_EQ(Text(look[1], 7, 20), "Leather Cap");
    EXPECT_EQ(U16(look[1], 4), 1);
    Line("use 1f8#");  // and off again
    EXPECT_EQ(Keys(Line("desc char 1001")), (std::vector<std::string>{"86/0", "86/254"}));
}

// The pet on Lina's stall: listed on the pet page after the grid's rows,
// described on request (the record, the sprite's qualities, its skills), bought
// at its price onto the pet page, then gone from the stall.
TEST_F(DemoSocial, LinasStallSellsAPetOntoThePetPage) {
    game->SetPets(script.Pets());
    auto pets = [](const std::vector<Record>& rs) {
        std::vector<std::string> p;
        for (const Record& r : rs)
            if (r[0] == 40 && r[1] >= 25)
                p.push_back(std::to_string(r[1]) + ":" + std::to_string(U32(r, 2)) + " " + Text(r, 12));
        return p;
    };
    EXPECT_EQ(pets(Line("list 2002")), std::vector<std::string>{"25:600 Moss Sprite"});
    const std::vector<Record> details = Line("store ? 2002 24");
    ASSERT_EQ(Keys(details), (std::vector<std::string>{"161/23", "161/24", "161/25"}));
    const uint32_t kSprite[8] = {1240, 1380, 980, 1120, 1150, 1420, 1260, 108};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(U32(details[1], 6 + 4 * k), kSprite[k]) << k;
    EXPECT_EQ(Text(details[0], 6 + 25 * 4 + 1, 19), "Moss Sprite");
    EXPECT_TRUE(Line("store ? 2002 25").empty());  // no second pet

    // A buy at another price changes nothing; at hers the gold goes and the pet comes.
    std::vector<Record> refused = Line("buy 2002 24 1 500");
    EXPECT_EQ(Keys(refused).at(0), "67/10");
    EXPECT_EQ(game->Cash(kWho), 1250);
    EXPECT_TRUE(game->Pets(kWho).empty());
    const std::vector<Record> bought = Line("buy 2002 24 1 600");
    const std::vector<std::string> keys = Keys(bought);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "161/1"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "161/2"), 1);
    EXPECT_EQ(game->Cash(kWho), 650);
    ASSERT_EQ(game->Pets(kWho).size(), 1u);
    EXPECT_EQ(game->Pets(kWho)[0].name, "Moss Sprite");
    EXPECT_TRUE(pets(bought).empty()) << "the stall still lists the pet";
    EXPECT_TRUE(pets(Line("list 2002")).empty());
    EXPECT_TRUE(Line("store ? 2002 24").empty());
    EXPECT_EQ(Keys(Line("buy 2002 24 1 600")).at(0), "67/10");
    EXPECT_EQ(game->Cash(kWho), 650);
}

TEST_F(DemoSocial, LinasStallIsOpenedDescribedAndBoughtFrom) {
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "stalls", &out));
    const std::vector<Record> sign = Records(out);
    ASSERT_EQ(Keys(sign), std::vector<std::string>{"61/81"});
    EXPECT_EQ(U32(sign[0], 2), 2002u);
    EXPECT_EQ(Text(sign[0], 6), "Lina's Herbs");

    // The wares as the stall window reads them: number, price, icon, count, quality, name.
    auto wares = [](const std::vector<Record>& rs) {
        std::vector<std::string> w;
        for (const Record& r : rs)
            if (r[0] == 40 && r[1] > 0)
                w.push_back(std::to_string(r[1]) + ":" + std::to_string(U32(r, 2)) + "x" + std::to_string(U16(r, 8)) +
                            " " + Text(r, 12));
        return w;
    };
    const std::vector<Record> open = Line("list 2002");
    ASSERT_EQ(Keys(open), (std::vector<std::string>{"40/0", "40/1", "40/2", "40/3"}));
    EXPECT_EQ(open[0][2], 1);  // a player's stall
    EXPECT_EQ(U32(open[0], 3), 2002u);
    EXPECT_EQ(Text(open[0], 7, 12), "Lina");
    EXPECT_EQ(Text(open[0], 19, 19), "Lina's Herbs");
    EXPECT_EQ(wares(open), (std::vector<std::string>{"1:18x8 Healing Herb", "2:14x4 Herb Bread", "3:45x3 Herb Tonic"}));
    const std::vector<Record> tip = Line("desc 2002 3");
    ASSERT_EQ(Keys(tip), std::vector<std::string>{"51/3"});
    EXPECT_NE(Text(tip[0], 2).find("Sold at Lina's Herbs."), std::string::npos);
    EXPECT_TRUE(Line("desc 2002 9").empty());

    const std::vector<std::string> kBought = Join({"78/245"}, kMoney);
    struct Case {
        const char* line;
        std::vector<std::string> answer;  // before the wares sent again
        int cash, herbs, tonics;
        std::vector<std::string> left;
    } cases[] = {
        {"buy 2002 1 2 18",
         Join(kBought, {"67/10", "34"}),
         1214,
         7,
         0,
         {"1:18x6 Healing Herb", "2:14x4 Herb Bread", "3:45x3 Herb Tonic"}},
        {"buy 2002 1 7 18",
         {"67/10", "34"},
         1214,
         7,
         0,
         {"1:18x6 Healing Herb", "2:14x4 Herb Bread", "3:45x3 Herb Tonic"}},
        {"buy 2002 3 1 40",
         {"67/10", "34"},
         1214,
         7,
         0,
         {"1:18x6 Healing Herb", "2:14x4 Herb Bread", "3:45x3 Herb Tonic"}},
        {"buy 2002 3 3 45",
         Join({"43/249"}, Join(kMoney, {"67/10", "34"})),
         1079,
         7,
         3,
         {"1:18x6 Healing Herb", "2:14x4 Herb Bread"}},
        {"buy 2002 3 1 45", {"67/10", "34"}, 1079, 7, 3, {"1:18x6 Healing Herb", "2:14x4 Herb Bread"}},
        {"buy 2002 25 1 45", {"67/10", "34"}, 1079, 7, 3, {"1:18x6 Healing Herb", "2:14x4 Herb Bread"}},
        // A ware dragged onto the bag names no price: it costs the stall's.
        {"buy 2002 1 1", Join(kBought, {"67/10", "34"}), 1061, 8, 3, {"1:18x5 Healing Herb", "2:14x4 Herb Bread"}},
        {"buy 2002 1 6", {"67/10", "34"}, 1061, 8, 3, {"1:18x5 Healing Herb", "2:14x4 Herb Bread"}},
        {"buy 2002 9 1", {"67/10", "34"}, 1061, 8, 3, {"1:18x5 Healing Herb", "2:14x4 Herb Bread"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> answer = Line(c.line);
        std::vector<std::string> keys = Keys(answer);
        keys.resize(c.answer.size());
        EXPECT_EQ(keys, c.answer);
        EXPECT_EQ(wares(answer), c.left);
        EXPECT_EQ(game->Cash(kWho), c.cash);
        EXPECT_EQ(Herbs(), c.herbs);
        EXPECT_EQ(game->BagCount(kWho, 5), c.tonics);
    }
    // Another character finds the stall full; short of gold it buys nothing.
    DemoGame::Variables poor = vars;
    poor["herocash"] = "20";
    game->Enter("poor/1002", poor, &out);
    out.clear();
    for (const char* line : {"buy 2002 1 2 18", "buy 2002 1 2"}) {
        SCOPED_TRACE(line);
        out.clear();
        ASSERT_TRUE(game->OnLine("poor/1002", poor, line, &out));
        const std::vector<Record> refused = Records(out);
        EXPECT_EQ(Text(refused.at(0), 6), "You do not have enough money.");
        EXPECT_EQ(wares(refused).front(), "1:18x8 Healing Herb");
        EXPECT_EQ(game->Cash("poor/1002"), 20);
    }
    // Garrick keeps no stall: his lines are the shop's.
    bool handled = true;
    Line("list 3002", &handled);
    EXPECT_FALSE(handled);
}

// Tobin takes the player's pets in a trade: the pet leaves the pet page when
// the trade is done, and he offers it back in his next trade. A locked pet, a
// pet out beside the player and a pet not the player's are refused, and the
// offer stays open.
TEST_F(DemoSocial, TobinTakesAPetInATrade) {
    game->SetPets(script.Pets());
    ASSERT_FALSE(Line("talk bb9# pet").empty());
    ASSERT_FALSE(Line("talk bb9# pet").empty());
    ASSERT_EQ(game->Pets(kWho).size(), 2u);
    ASSERT_FALSE(Line("pet 6002# rename Ember|Imp").empty());
    const std::string kItems = " 0#0 0#0 0#0 0#0 0#0 0#0 $0 ";
    const std::vector<Record> start = Line("exchange 2001");
    const std::string n = std::to_string(U32(start.at(0), 2));
    struct Case {
        const char* before;  // a line first, or ""
        const char* pets;
        const char* refusal;  // "" when Tobin locks his offer
    } cases[] = {
        {"pet 6001# lock", "6001# 0# 0#", "Moss Sprite is locked: unlock it before you trade it."},
        {"pet 6001# lock", "6002# 0# 0#", ""},
        {"exchange # ", "6099# 0# 0#", "That pet is not yours to trade."},
        {"pet 6002# show", "0# 6002# 0#", "Call Ember|Imp back before you trade it."},
        {"pet 6002# hide", "0# 6002# 6002#", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pets);
        if (*c.before) Line(std::string(c.before) + (c.before[0] == 'e' ? n : ""));
        const std::vector<Record> answer = Line("exchange + " + n + kItems + c.pets);
        if (*c.refusal) {
            ASSERT_EQ(Keys(answer), (std::vector<std::string>{"67/10", "34", "38/4"}));
            EXPECT_EQ(Text(answer[0], 6), c.refusal);
        } else {
            EXPECT_EQ(Keys(answer), std::vector<std::string>{"38/2"});
        }
    }
    // Accepted: his loaves and gold come in, the imp leaves the pet page.
    const std::vector<Record> done = Line("exchange = " + n);
    const std::vector<std::string> keys = Keys(done);
    const auto gone = std::find(keys.begin(), keys.end(), "161/10");
    ASSERT_NE(gone, keys.end()) << "the pet page is not told";
    EXPECT_EQ(U32(done[size_t(gone - keys.begin())], 2), 0x6002u);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "161/10"), 1);
    const std::vector<DemoPetState::Pet> pets = game->Pets(kWho);
    ASSERT_EQ(pets.size(), 1u);
    EXPECT_EQ(pets[0].name, "Moss Sprite");
    EXPECT_EQ(Bread(), 5);
    EXPECT_EQ(game->Cash(kWho), 1270);

    // His next offer carries the imp ("|ID|NAME|" after the goods, a '|' of
    // its name written '/'); taken, it comes back onto the pet page.
    const std::string next = std::to_string(U32(Line("exchange 2001").at(0), 2));
    const std::vector<Record> offer = Line("exchange + " + next + " 1f7#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#");
    ASSERT_EQ(Keys(offer), std::vector<std::string>{"38/7"});
    EXPECT_EQ(Text(offer[0], 2 + 54 + 4), "|24578|Ember/Imp|");
    // Its details asked from his pet list: the record, the imp's qualities
    // and its skills (none), under its id; a pet he does not offer has none.
    const std::vector<Record> details = Line("exchange ?? 6002#");
    ASSERT_EQ(Keys(details), (std::vector<std::string>{"161/23", "161/24", "161/25"}));
    for (const Record& r : details) EXPECT_EQ(U32(r, 2), 0x6002u);
    EXPECT_EQ(U32(details[0], 6), 1u);  // its level
    EXPECT_EQ(Text(details[0], 6 + 25 * 4 + 1, 19), "Ember|Imp");
    const uint32_t kImp[8] = {1080, 1150, 1360, 940, 1310, 1020, 1180, 104};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(U32(details[1], 6 + 4 * k), kImp[k]) << k;
    for (size_t k = 0; k < 10; ++k) EXPECT_EQ(U32(details[2], 6 + 4 * k), 0u) << k;
    bool handled = false;
    EXPECT_TRUE(Line("exchange ?? 6001#", &handled).empty());
    EXPECT_TRUE(handled);
    const std::vector<std::string> back = Keys(Line("exchange = " + next));
    EXPECT_EQ(std::count(back.begin(), back.end(), "161/1"), 1);
    EXPECT_EQ(std::count(back.begin(), back.end(), "161/10"), 0);
    ASSERT_EQ(game->Pets(kWho).size(), 2u);
    EXPECT_EQ(game->Pets(kWho)[1].name, "Ember|Imp");
    EXPECT_FALSE(game->Pets(kWho)[1].out);
    // He holds no pet of the player's now: his offer is the plain one again.
    const std::string third = std::to_string(U32(Line("exchange 2001").at(0), 2));
    EXPECT_EQ(Keys(Line("exchange + " + third + " 1f7#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#")),
              std::vector<std::string>{"38/2"});
}

// The guild's members: the sheet's page lists the player, Tobin and Lina;
// Lina banished asks to come back; turned down, then invited, she joins.
TEST_F(DemoSocial, GuildInvitationsAndWishesToJoinChangeTheMembers) {
    auto page = [&](const std::string& line) {
        std::vector<std::string> rows;
        for (const Record& r : Line(line))
            if (r[0] == 149 && (r[1] == '[' || r[1] == ']'))
                rows.push_back(std::string(1, char(r[1])) + (r[1] == '[' ? Text(r, 20, 12) : Text(r, 8, 16)));
            else if (r[0] == 149 && r[1] == 'Q')
                rows.push_back("Q" + std::to_string(U32(r, 25)));  // the member count
        return rows;
    };
    EXPECT_EQ(page("org status"), (std::vector<std::string>{"Q3", "[Ayla", "[Tobin", "[Lina"}));
    EXPECT_EQ(page("org joinlist"), (std::vector<std::string>{"Q3", "[Ayla", "[Tobin", "[Lina"}));  // no one asks
    struct Case {
        const char* line;
        std::vector<std::string> said;
        std::vector<int32_t> members;
    } cases[] = {
        {"org invite 2001", {"Tobin is in the guild already."}, {2001, 2002}},
        {"org accept 2001", {"Tobin is in the guild already."}, {2001, 2002}},
        {"org banish 2002", {"Lina leaves the guild."}, {2001}},
        {"org refuse 2002", {"You turn down Lina's wish to join."}, {2001}},
        {"org accept 2002", {"Lina has not asked to join."}, {2001}},
        {"org invite 2002", {"Lina accepts your invitation and joins the guild."}, {2001, 2002}},
        {"org banish 2002", {"Lina leaves the guild."}, {2001}},
        {"org accept 2002", {"Lina joins the guild."}, {2001, 2002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> said;
        for (const Record& r : Line(c.line))
            if (Key(r) == "67/10") said.push_back(Text(r, 6));
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(game->GuildMembers(kWho), c.members);
    }
    // Sent away, she asks to come back: the applicants' tab lists her, the members' not.
    EXPECT_EQ(page("org banish 2002"), (std::vector<std::string>{"Q2", "[Ayla", "[Tobin"}));
    EXPECT_EQ(page("org joinlist"), (std::vector<std::string>{"Q2", "[Ayla", "[Tobin", "]Lina"}));
    EXPECT_EQ(page("org stutus"), (std::vector<std::string>{"Q2", "[Ayla", "[Tobin"}));
    EXPECT_EQ(page("org refuse 2002"), (std::vector<std::string>{"Q2", "[Ayla", "[Tobin"}));
    EXPECT_EQ(page("org joinlist"), (std::vector<std::string>{"Q2", "[Ayla", "[Tobin"}));
    // The ledger's rows, and a member leaving it.
    std::vector<Record> invited = Line("org accept 2002");
    EXPECT_TRUE(invited.empty() || Key(invited[0]) == "67/10");  // turned down, she asks no more
    invited = Line("org invite 2002");
    ASSERT_FALSE(invited.empty());
    EXPECT_EQ(Key(invited[0]), "149/11");
    EXPECT_EQ(Text(invited[0], 20, 12), "Lina");
    EXPECT_EQ(Key(Line("org banish 2002")[0]), "149/13");
    Bytes out;
    ASSERT_TRUE(game->SocialCommand(kWho, vars, "members", &out));
    std::vector<Record> ledger = Records(out);
    ASSERT_EQ(Keys(ledger), (std::vector<std::string>{"149/10", "149/11", "149/11"}));
    EXPECT_EQ(U32(ledger[0], 2), 3001u);  // the manager, the player's rank, the guild
    EXPECT_EQ(ledger[0][6], 9);
    EXPECT_EQ(Text(ledger[0], 7, 12), "Lantern");
    EXPECT_EQ(U32(ledger[1], 2), 1001u);
    EXPECT_EQ(U32(ledger[1], 11), 800u);  // the player's own savings
    EXPECT_EQ(Text(ledger[2], 20, 12), "Tobin");
    EXPECT_EQ(Text(ledger[2], 32, 19), "Elder");
    bool handled = true;
    Line("org invite 2999", &handled);
    EXPECT_FALSE(handled);
}

}  // namespace

namespace {

// The script's social statements are checked when it is read.
TEST(DemoSocialScript, BadStatementsNameTheLine) {
    const char* const kItem = "item 3 \"Bread\" 3 1 0 1 0 5\n";
    const std::string kWearers =
        "item 2 \"Sword\" 2 1 1 5 2 120\nitem 4 \"Cap\" 4 1 2 1 1 90\nitem 7 \"Studded\" 7 1 3 1 1 260\n"
        "item 8 \"Boots\" 8 1 1 1 10 50\ntownsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\n";
    const std::string kGearText[] = {kWearers + "wears 2001 \"2 4\"", "wears 2001 \"2\"",
                                     kWearers + "wears 2001 \"2 3\"", kWearers + "wears 2001 \"4 7\"",
                                     kWearers + "wears 2001 \"8\"",   kWearers + "wears 2001 \"9\""};
    struct Case {
        std::string statement;
        const char* error;  // empty: read
    } cases[] = {
        {"townsperson 2001 \"Tobin\" 9 10001 \"3x2 3\" 20 \"Hi\" \"Thanks\"", ""},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"", ""},
        {"townsperson 2001 \"Tobin\" 9 10001 \"4x2\" 20 \"Hi\" \"Thanks\"", "line 2: no item 4x2"},
        {"townsperson 2001 \"Tobin\" 0 10001 \"3\" 20 \"Hi\" \"Thanks\"", "line 2: expected 'townsperson"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"3 3 3 3 3 3 3\" 0 \"Hi\" \"Thanks\"", "line 2: an offer holds"},
        {"guild 3001 9 1550 800 \"One\" \"Two\"", ""},
        {"guild 3001 10 1550 800 \"One\" \"Two\"", "line 2: expected 'guild"},
        {"guild 3001 9 1550 \"One\" \"Two\"", "line 2: expected 'guild"},
        {"guildpage \"Lantern\" 3 2 1 40 12 5 8 2 50", ""},
        {"guildpage \"Lantern\" 300 2 1 40 12 5 8 2 50", "line 2: expected 'guildpage"},
        {"member 2001 \"Elder\" 1 450", "line 2: no townsperson 2001"},
        {"member 2001 \"Elder\" 2 450", "line 2: expected 'member"},
        {"friend 2001 0 1 1 12", "line 2: expected 'friend"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\nstroll 2001 48 37 52 37", ""},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\nstroll 2001 48 37 52 39", "line 3: a stroll goes"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\nfriend 2001 0 1 1 12 \"Ranger\"", ""},
        {"blacklisted 2099 \"Grimble\"", ""},
        {"blacklisted 2099", "line 2: expected 'blacklisted"},
        {"blacklisted 0 \"Grimble\"", "line 2: expected 'blacklisted"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\ntownstall 2001 \"Wares\"\nstallware 2001 3 5 10", ""},
        {"townstall 2001 \"Wares\"", "line 2: no townsperson 2001"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\nstallware 2001 3 5 10", "line 3: no stall of 2001"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\ntownstall 2001 \"Wares\"\nstallware 2001 7 5 10",
         "line 4: no item 7"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\ntownstall 2001 \"Wares\"\nstallware 2001 3 0 10",
         "line 4: expected 'stallware"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\ntownstall 2001 \"Wares\"\nstallpet 2001 1 600", ""},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\nstallpet 2001 1 600", "line 3: expected 'stallpet"},
        {"townsperson 2001 \"Tobin\" 9 10001 \"\" 0 \"\" \"\"\ntownstall 2001 \"Wares\"\nstallpet 2001 1 0",
         "line 4: expected 'stallpet"},
        // Gear worn: the items' worn places 1 (4 and 7), 2 (2) and 10 (8); bread is not gear.
        {kGearText[0], ""},
        {kGearText[1], "line 2: expected 'wears"},
        {kGearText[2], "line 7: no gear 3 "},
        {kGearText[3], "line 7: no gear 7 "},
        {kGearText[4], "line 7: no gear 8 "},
        {kGearText[5], "line 7: no gear 9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        DemoScript script;
        std::string error;
        const bool read = script.Parse(std::string(kItem) + c.statement + "\non connect\n", &error);
        EXPECT_EQ(read, *c.error == 0) << error;
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

}  // namespace
