// The pets of the demo server's game rules, line by line on the bundled
// script's pets: Old Mira hands out the Moss Sprite and the Ember Imp; a pet
// is summoned beside the hero, commanded, sent at a goblin that it fells,
// and two pets (or a pet and a bag item) fuse.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "TestServerDemo.h"
#include "support/DemoAnswers.h"
#include "support/DemoServerFixture.h"

namespace {

using namespace demo_test;
using Bytes = std::vector<uint8_t>;
using Keys_ = std::vector<std::string>;

Keys_ JoinKeys(Keys_ a, const Keys_& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint32_t kSprite = 0x6001, kImp = 0x6002, kGoblin = 0xFA1;

// A pet's eight qualities as its quality record carries them.
using Quality = std::array<uint32_t, 8>;
constexpr Quality kSpriteQuality = {1240, 1380, 980, 1120, 1150, 1420, 1260, 108};
constexpr Quality kImpQuality = {1080, 1150, 1360, 940, 1310, 1020, 1180, 104};
Quality QualityOf(const Record& r) {
    Quality q{};
    if (Key(r) != "161/2" || r.size() < 6 + 4 * q.size()) return q;
    for (size_t i = 0; i < q.size(); ++i) q[i] = U32(r, 6 + 4 * i);
    return q;
}

// Ayla (slot 1 of the demo) on the plaza at (55, 39): five herbs (id 1f5).
class DemoPets : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(script.Parse(WithoutTimedBlocks(DemoScriptText()), &error)) << error;
        game = std::make_unique<DemoGame>(script.Items(), script.Shops(), script.Monsters(), script.Quests());
        game->SetPets(script.Pets());
        game->SetClock([this] { return now; });
        vars = {{"hero", "Ayla"},           {"heroid", "1001"}, {"herolevel", "12"}, {"herocash", "1250"},
                {"herobag", "1x5 2 3x3 4"}, {"herox", "55"},    {"heroy", "39"}};
        Bytes ignored;
        game->Enter(kWho, vars, &ignored);
    }
    // The records of the answer to a line (none when the rules leave it to
    // the script), then of the time passing by `wait` milliseconds.
    std::vector<Record> Line(const std::string& line, int wait = 0, bool* handled = nullptr) {
        Bytes out;
        const bool h = line.empty() || game->OnLine(kWho, vars, line, &out);
        if (handled) *handled = h;
        now += wait;
        game->Tick(kWho, vars, &out);
        return Records(out);
    }
    std::vector<DemoPetState::Pet> Pets() const { return game->Pets(kWho); }
    // The two pets handed out, the first with its Thorn Manual (1f9).
    void Adopt() {
        ASSERT_EQ(Keys(Line("talk bb9# pet")), (Keys_{"161/1", "161/2", "43/249", "67/10", "34"}));
        ASSERT_EQ(Keys(Line("talk bb9# pet")), (Keys_{"161/1", "161/2", "67/10", "34"}));
    }

    static constexpr const char* kWho = "ayla/1001";
    DemoScript script;
    std::unique_ptr<DemoGame> game;
    DemoGame::Variables vars;
    int64_t now = 100000;
};

// Old Mira hands out each of her pets once, in the pet record the pet page
// lists: order, level, life, the harm of a blow, model and name, then its
// eight qualities (life, mana, attack, defence, speed, spirit, dodge and
// growth, each pet its own); the sprite comes with its manual into the bag.
// Another townsperson hands out none (the script answers that line).
TEST_F(DemoPets, OldMiraHandsOutEachPetOnceIntoThePetPage) {
    struct Case {
        const char* line;
        Keys_ records;
        uint32_t id;
        int order, life, damage, model;
        const char* name;
        Quality quality;
    } cases[] = {
        {"talk bb9# pet",
         {"161/1", "161/2", "43/249", "67/10", "34"},
         kSprite,
         1,
         300,
         12,
         61,
         "Moss Sprite",
         kSpriteQuality},
        {"talk bb9# pet", {"161/1", "161/2", "67/10", "34"}, kImp, 2, 240, 12, 62, "Ember Imp", kImpQuality},
        {"talk bb9# pet", {"67/10", "34"}, 0, 0, 0, 0, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Record> rs = Line(c.line);
        ASSERT_EQ(Keys(rs), c.records);
        if (!c.id) continue;
        const Record& r = rs[0];
        ASSERT_EQ(r.size(), 2u + 4 + 4 + 100 + 1 + 19);
        EXPECT_EQ(U32(r, 2), c.id);
        EXPECT_EQ(U32(r, 6), uint32_t(c.order));
        EXPECT_EQ(U32(r, 10), 1u);                  // level
        EXPECT_EQ(U32(r, 14), uint32_t(c.life));    // life now
        EXPECT_EQ(U32(r, 18), uint32_t(c.life));    // and whole
        EXPECT_EQ(U32(r, 30), uint32_t(c.damage));  // the first range
        EXPECT_EQ(U32(r, 10 + 24 * 4), uint32_t(c.model));
        EXPECT_EQ(Text(r, 111, 19), c.name);
        EXPECT_EQ(U32(rs[1], 2), c.id);
        EXPECT_EQ(QualityOf(rs[1]), c.quality);
    }
    EXPECT_EQ(Pets().size(), 2u);
    EXPECT_EQ(game->BagCount(kWho, 11), 1) << "the Thorn Manual";
    bool handled = true;
    EXPECT_TRUE(Line("talk bba# pet", 0, &handled).empty());
    EXPECT_FALSE(handled);
}

// Summoned, the pet stands beside the hero with its life bar and joins the
// companion list (name, portrait, command codes, state, stance); a command
// changes its state; a second summons sends the first back; recalled, it
// leaves the world and the list.
TEST_F(DemoPets, ASummonedPetStandsBesideTheHeroAndTakesItsCommands) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    EXPECT_EQ(Keys(Line("pet 6001# 3 1001")), (Keys_{"67/10", "34"}));  // not out yet
    EXPECT_EQ(Keys(Line("pet 7777# show")), (Keys_{"67/10", "34"}));    // no such pet
    const std::vector<Record> out = Line("pet 6001# show");
    ASSERT_EQ(Keys(out), (Keys_{"161/3", "44/1", "44/8", "44/2", "44/5", "44/6", "105/128", "67/10", "34"}));
    EXPECT_EQ(out[0][6], 1);  // shown
    EXPECT_EQ(Text(out[1], 6), "Moss Sprite");
    EXPECT_EQ(U32(out[2], 6), 61u);  // the portrait's model
    EXPECT_EQ((Keys_{std::to_string(U16(out[3], 6)), std::to_string(U16(out[3], 8)), std::to_string(U16(out[3], 10))}),
              (Keys_{"1", "2", "3"}));  // attack, follow, wait codes
    EXPECT_EQ(U16(out[4], 6), 2);       // following
    const Record& figure = out[6];
    EXPECT_EQ(U32(figure, 2), kSprite);
    EXPECT_EQ(U16(figure, 6), 56);  // beside the hero at (55, 39)
    EXPECT_EQ(U16(figure, 8), 39);
    EXPECT_EQ(U16(figure, 13), 61);  // its model
    EXPECT_EQ(figure[15], 50);       // a full life bar

    struct Case {
        const char* line;
        Keys_ records;
        int state;  // the state or stance the last record carries; -1 none
    } cases[] = {
        {"pet 6001# 3 1001", {"44/5", "67/10", "34"}, 3},
        {"pet 6001# 2", {"44/5", "67/10", "34"}, 2},
        {"pet 6001# mode 1", {"44/6", "67/10", "34"}, 1},
        {"pet 6001# mode 3", {}, -1},                      // no such stance: the script's
        {"pet 6001# 1 bba#", {"67/10", "34"}, -1},         // not at a townsperson
        {"pet 6001# 1 fa1#", {"44/5", "67/10", "34"}, 1},  // at the goblin
        {"pet 6001# 9 1001", {}, -1},                      // no such command: the script's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> rs = Line(c.line);
        EXPECT_EQ(Keys(rs), c.records);
        if (c.state >= 0 && !rs.empty()) {
            EXPECT_EQ(rs[0][6], c.state);
        }
    }
    EXPECT_EQ(Pets()[0].mode, 1);
    EXPECT_EQ(Pets()[0].target, int32_t(kGoblin));

    // The imp out sends the sprite back first.
    const std::vector<Record> swap = Line("pet 6002# show");
    ASSERT_GE(swap.size(), 3u);
    EXPECT_EQ((Keys_{Key(swap[0]), Key(swap[1]), Key(swap[2])}), (Keys_{"161/3", "44/0", "47/1"}));
    EXPECT_EQ(U32(swap[1], 2), kSprite);
    EXPECT_FALSE(Pets()[0].out);
    EXPECT_TRUE(Pets()[1].out);
    EXPECT_EQ(Keys(Line("pet 6002# hide")), (Keys_{"161/3", "44/0", "47/2", "67/10", "34"}));
    EXPECT_FALSE(Pets()[1].out);
}

// Sent at the goblin from beside the hero, the pet walks up and strikes at
// its pace; the goblin hits the pet back (the pet's life on the pet page and
// its bar); three blows fell it, it drops its herb, and the pet comes back
// to the hero's side. The herb goes into the bag.
TEST_F(DemoPets, APetFellsAGoblinWhoseHerbGoesIntoTheBag) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    // To (49,52): the goblins come into sight; the script answers the walk.
    ASSERT_EQ(Keys(Line("go 53,52 5555 1")), Keys_({"105/128", "105/128", "105/128"}));
    ASSERT_EQ(Line("pet 6001# show").size(), 9u);
    const Keys_ blow = {"65/1", "72/161", "42/161"};         // by the pet (6001) on the goblin (fa1)
    const Keys_ hit = {"65/161", "72/1", "161/11", "42/1"};  // by the goblin on the pet
    struct Case {
        const char* line;
        int wait;
        Keys_ records;
        int goblin_life, pet_life;
    } cases[] = {
        {"pet 6001# 1 fa1#", 0, {"44/5", "67/10", "34"}, 60, 300},
        {"", 999, {}, 60, 300},      // not yet its pace
        {"", 1, {"71/1"}, 60, 300},  // it walks up
        {"", 1000, blow, 48, 300},   // and strikes
        {"", 1000, blow, 36, 300},
        {"", 500, hit, 36, 288},  // the goblin hits back
        {"", 500, blow, 24, 288},
        {"", 1000, JoinKeys(blow, hit), 12, 276},
        {"", 1000, JoinKeys(blow, {"95/161", "67/10", "34", "61/40", "161/5", "46/1"}), -1, 276},
        {"", 1000, {"44/5"}, -1, 276},  // back to the hero's side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.wait) + " ms");
        const std::vector<Record> rs = Line(c.line, c.wait);
        EXPECT_EQ(Keys(rs), c.records);
        for (const Record& r : rs) {
            if (r[0] == 65 && U32(r, 1) != kGoblin) {
                EXPECT_EQ(U32(r, 1), kSprite) << "the pet strikes";
            }
            if (r[0] == 72 && U32(r, 1) == kGoblin) {
                EXPECT_EQ(U16(r, 5), 12);
            }
            if (r[0] == 72 && U32(r, 1) == kSprite) {
                EXPECT_EQ(U16(r, 5), 12);
            }
            if (r[0] == 161 && r[1] == 11) {
                EXPECT_EQ(U32(r, 6), uint32_t(c.pet_life));
            }
            if (Key(r) == "161/5") {
                EXPECT_EQ(U32(r, 6), 40u) << "the goblin's experience";
            }
        }
        EXPECT_EQ(game->MonsterLife(kWho, int32_t(kGoblin)), c.goblin_life);
        EXPECT_EQ(Pets()[0].life, c.pet_life);
    }
    EXPECT_EQ(Pets()[0].state, DemoPetState::kFollowing);
    const int herbs = game->BagCount(kWho, 1);
    EXPECT_EQ(Keys(Line("get 48 52")), (Keys_{"78/245", "47/1", "67/10", "34"}));
    EXPECT_EQ(game->BagCount(kWho, 1), herbs + 1);
}

// Fusion: the imp (not out) fuses into the sprite, which gains its level and
// part of its life, and of each quality the better of the two and a
// twentieth of the other (its growth three more); the imp leaves the pet page. A herb from the bag fed to
// it gives a level. A pet that is out, or an id that is neither a pet nor in
// the bag, fuses nothing.
TEST_F(DemoPets, FusionJoinsTwoPetsOrFeedsABagItem) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    ASSERT_EQ(Line("pet 6002# show").size(), 9u);
    EXPECT_EQ(Keys(Line("pet 6001# fuse 6002#")), (Keys_{"67/10", "34"}));
    ASSERT_EQ(Line("pet 6002# hide").size(), 5u);
    EXPECT_EQ(Keys(Line("pet 6001# fuse 6001#")), Keys_{});
    EXPECT_EQ(Keys(Line("pet 6001# fuse 9999#")), (Keys_{"67/10", "34"}));

    std::vector<Record> rs = Line("pet 6001# fuse 6002#");
    ASSERT_EQ(Keys(rs), (Keys_{"161/10", "161/1", "161/2", "67/10", "34"}));
    EXPECT_EQ(U32(rs[2], 2), kSprite);
    EXPECT_EQ(QualityOf(rs[2]),
              (Quality{1240 + 54, 1380 + 57, 1360 + 49, 1120 + 47, 1310 + 57, 1420 + 51, 1260 + 59, 111}));
    EXPECT_EQ(U32(rs[0], 2), kImp);
    EXPECT_EQ(U32(rs[1], 2), kSprite);
    EXPECT_EQ(U32(rs[1], 10), 2u);    // level 1 + 1
    EXPECT_EQ(U32(rs[1], 18), 420u);  // 300 + 240 / 2
    ASSERT_EQ(Pets().size(), 1u);
    EXPECT_EQ(Pets()[0].damage, 18);  // 12 + 12 / 2

    const int herbs = game->BagCount(kWho, 1);
    rs = Line("pet 6001# fuse 1f5#");
    ASSERT_EQ(Keys(rs), (Keys_{"78/245", "161/1", "67/10", "34"}));
    EXPECT_EQ(U32(rs[1], 10), 3u);
    EXPECT_EQ(U32(rs[1], 18), 462u);
    EXPECT_EQ(game->BagCount(kWho, 1), herbs - 1);
    EXPECT_EQ(Pets()[0].level, 3);
}

// A character's pets outlive the connection: the next entry lists them, and
// the one out stands beside the hero again.
TEST_F(DemoPets, TheNextEntryListsThePetsAndTheOneOut) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    ASSERT_EQ(Line("pet 6002# show").size(), 9u);
    Bytes out;
    game->Enter(kWho, vars, &out);
    Keys_ pets;
    std::vector<Quality> qualities;
    for (const Record& r : Records(out)) {
        if (r[0] == 161 || r[0] == 44 || (r[0] == 105 && U32(r, 2) == kImp)) pets.push_back(Key(r));
        if (Key(r) == "161/2") qualities.push_back(QualityOf(r));
    }
    EXPECT_EQ(qualities, (std::vector<Quality>{kSpriteQuality, kImpQuality}));
    EXPECT_EQ(pets, (Keys_{"161/1", "161/2", "161/3", "161/1", "161/2", "161/3", "44/1", "44/8", "44/2", "44/5", "44/6",
                           "105/128"}));
}

// On the pet page: a rename takes the box's text (trimmed, cut to the
// record's 19 bytes without splitting a character); a lock turns the row
// blue, marks the page and keeps the pet from release and fusion; a release
// takes it off the page (first back from the player's side) and back to Old
// Mira, who hands it out again.
TEST_F(DemoPets, APetIsRenamedLockedAndReleased) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    struct Case {
        std::string line;
        Keys_ records;
        std::string sprite;  // the sprite's name after it ("" once released)
        bool locked;
        size_t pets;
    } cases[] = {
        {"pet 6001# rename  Mossy ", {"161/9", "67/10", "34"}, "Mossy", false, 2},
        {"pet 6001# rename", {"67/10", "34"}, "Mossy", false, 2},
        {"pet 6001# rename Thorn Tail", {"161/9", "67/10", "34"}, "Thorn Tail", false, 2},
        {"pet 6001# rename ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"161/9", "67/10", "34"}, "ABCDEFGHIJKLMNOPQRS", false, 2},
        {"pet 6001# rename \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {"161/9", "67/10", "34"},
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         false,
         2},
        {"pet 6001# rename Mo\x01ss",
         {"67/10", "34"},
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         false,
         2},
        {"pet 6001# rename Moss", {"161/9", "67/10", "34"}, "Moss", false, 2},
        {"pet 6001# lock", {"161/1", "161/28", "67/10", "34"}, "Moss", true, 2},
        {"pet 6001# free", {"67/10", "34"}, "Moss", true, 2},
        {"pet 6002# fuse 6001#", {"67/10", "34"}, "Moss", true, 2},
        {"pet 6001# lock", {"161/1", "161/28", "67/10", "34"}, "Moss", false, 2},
        {"pet 6001# show",
         {"161/3", "44/1", "44/8", "44/2", "44/5", "44/6", "105/128", "67/10", "34"},
         "Moss",
         false,
         2},
        {"pet 6001# rename Fern", {"161/9", "44/1", "105/128", "67/10", "34"}, "Fern", false, 2},
        {"pet 6001# free", {"161/3", "44/0", "47/1", "161/10", "67/10", "34"}, "", false, 1},
        {"talk bb9# pet", {"161/1", "161/2", "43/250", "67/10", "34"}, "Moss Sprite", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> rs = Line(c.line);
        EXPECT_EQ(Keys(rs), c.records);
        const std::vector<DemoPetState::Pet> pets = Pets();
        ASSERT_EQ(pets.size(), c.pets);
        const auto sprite = std::find_if(pets.begin(), pets.end(), [](const auto& p) { return p.kind == 1; });
        EXPECT_EQ(sprite == pets.end() ? "" : sprite->name, c.sprite);
        if (sprite != pets.end()) {
            EXPECT_EQ(sprite->locked, c.locked);
        }
        if (rs.empty()) continue;
        const Record& r = rs[0];
        if (Key(r) == "161/9") {
            EXPECT_EQ(Text(r, 6, 19), c.sprite);
        }
        if (Key(r) == "161/1" && U32(r, 2) == kSprite) {
            EXPECT_EQ(r[10 + 25 * 4], c.locked) << "the row's flag";
            EXPECT_EQ(U32(rs[1], 6), uint32_t(c.locked)) << "the page's mark";
        }
    }
}

// Talent points: the increments the page sends raise the talents and what
// they give (body life, strength harm, stamina defence, speed dodge); the
// values come back whatever the answer, so the page's pending points start
// afresh. A fusion brings five points a level.
TEST_F(DemoPets, TalentPointsRaiseThePetsValues) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    struct Case {
        const char* line;
        Keys_ records;
        int body, strength, free, life, damage, defence, dodge;
    } cases[] = {
        {"pet 6001# gift 6 0 0 0 0", {"67/10", "34", "161/6"}, 5, 5, 5, 300, 12, 0, 0},  // five points only
        {"pet 6001# gift 0 0 0 0 0", {"67/10", "34", "161/6"}, 5, 5, 5, 300, 12, 0, 0},
        {"pet 6001# gift -1 0 0 0 2", {"67/10", "34", "161/6"}, 5, 5, 5, 300, 12, 0, 0},
        {"pet 6001# gift 1 0 2", {"67/10", "34", "161/6"}, 5, 5, 5, 300, 12, 0, 0},
        {"pet 6001# gift 2 0 3 0 0", {"67/10", "34", "161/6"}, 7, 8, 0, 320, 18, 0, 0},
        {"pet 6001# gift 0 0 0 1 0", {"67/10", "34", "161/6"}, 7, 8, 0, 320, 18, 0, 0},
        {"pet 6001# fuse 6002#", {"161/10", "161/1", "161/2", "67/10", "34"}, 7, 8, 5, 440, 24, 0, 0},
        {"pet 6001# gift 0 0 0 3 2", {"67/10", "34", "161/6"}, 7, 8, 0, 440, 24, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> rs = Line(c.line);
        EXPECT_EQ(Keys(rs), c.records);
        const DemoPetState::Pet p = Pets()[0];
        EXPECT_EQ(p.talent[0], c.body);
        EXPECT_EQ(p.talent[2], c.strength);
        EXPECT_EQ(p.free_points, c.free);
        EXPECT_EQ(p.max_life, c.life);
        EXPECT_EQ(p.damage, c.damage);
        EXPECT_EQ(p.defence, c.defence);
        EXPECT_EQ(p.dodge, c.dodge);
        if (Key(rs.back()) != "161/6") continue;
        // The 24 values: level, life, mana, attack, defence, the magic
        // ranges, dodge, hit rate, the talents, the free points, loyalty, experience.
        const Record& r = rs.back();
        ASSERT_EQ(r.size(), 2u + 4 + 24 * 4);
        const auto value = [&](int i) { return int(U32(r, 6 + 4 * size_t(i))); };
        EXPECT_EQ(value(2), c.life);
        EXPECT_EQ(value(5), c.damage);
        EXPECT_EQ(value(7), c.defence);
        EXPECT_EQ(value(13), c.dodge);
        EXPECT_EQ(value(15), c.body);
        EXPECT_EQ(value(17), c.strength);
        EXPECT_EQ(value(20), c.free);
    }
}

// Skills: the Thorn Manual used on a pet teaches it Thorn Lash (the manual
// leaves the bag); the pet bar's slot then has the pet out lash a goblin in
// reach, which starts the cooldown; set to use it by itself, the pet lashes
// again once it is ready. The skill's text goes into the pet's record.
TEST_F(DemoPets, AManualTeachesASkillThatThePetUsesOnAGoblin) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    const Keys_ lash = {"161/27", "44/5", "67/10", "34", "65/1", "72/161", "42/161"};
    const Keys_ fell = {"95/161", "67/10", "34", "61/40", "161/5", "46/1"};
    struct Case {
        const char* line;
        int wait;
        Keys_ records;
        int goblin_life;
        size_t skills;
    } cases[] = {
        {"pf5 74128 fa1#", 0, {"67/10", "34"}, 60, 0},      // no pet out
        {"use 1f5# pet 6001#", 0, {"67/10", "34"}, 60, 0},  // a herb teaches nothing
        {"use 1f9# pet 0#", 0, {"67/10", "34"}, 60, 0},     // no pet out to teach
        {"use 1f9# pet 6001#", 0, {"45/249", "161/19", "67/10", "34"}, 60, 1},
        {"use 1f9# pet 6001#", 0, {}, 60, 1},  // the manual is gone
        {"desc pf 74128", 0, {"161/21"}, 60, 1},
        {"pet 6001# show", 0, {"161/3", "44/1", "44/8", "44/2", "44/5", "44/6", "105/128", "67/10", "34"}, 60, 1},
        {"pf5 74128 fa1#", 0, {"67/10", "34"}, 60, 1},  // out of reach from the plaza
        // The goblins come into sight, the pet catches up with the hero (49, 52).
        {"go 53,52 5555 1", 1000, {"105/128", "105/128", "105/128", "71/1"}, 60, 1},
        {"pf5 99999 fa1#", 0, {"67/10", "34"}, 60, 1},  // a skill it does not know
        {"pf5 74128 fa1#", 0, lash, 20, 1},
        {"pf5 74128 fa1#", 0, {"67/10", "34"}, 20, 1},  // cooling down
        {"pet 6001# ski 7101", 0, {"67/10", "34"}, 20, 1},
        {"pet 6001# ski 74128", 0, {"161/22", "67/10", "34"}, 20, 1},
        // By itself, once the skill is ready again: the lash fells the goblin.
        {"", 5000, JoinKeys({"161/27", "65/1", "72/161", "42/161"}, fell), -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Record> rs = Line(c.line, c.wait);
        EXPECT_EQ(Keys(rs), c.records);
        EXPECT_EQ(game->MonsterLife(kWho, int32_t(kGoblin)), c.goblin_life);
        EXPECT_EQ(Pets()[0].skills.size(), c.skills);
        for (const Record& r : rs) {
            if (Key(r) == "161/19") {
                EXPECT_EQ(U32(r, 6), 74128u);
                EXPECT_EQ(r[10], 1) << "added";
                EXPECT_EQ(r[11], 1) << "aimed at a monster";
                EXPECT_EQ(U16(r, 12), 5) << "its cooldown";
                EXPECT_EQ(Text(r, 16, 19), "Thorn Lash");
            }
            if (Key(r) == "161/21") {
                EXPECT_EQ(Text(r, 10).substr(0, 11), "Thorn Lash:");
            }
            if (Key(r) == "161/27") {
                EXPECT_EQ(U32(r, 6), 74128u);
            }
            if (r[0] == 72 && U32(r, 1) == kGoblin) {
                EXPECT_EQ(U16(r, 5), 40) << "the lash's harm";
            }
        }
    }
    EXPECT_EQ(game->BagCount(kWho, 11), 0);
}

// A pet the monster's blows take all its life from goes back to rest,
// healed for its next summons, and the monster leaves off.
// A pet out beside the hero takes the experience of each monster the hero
// fells (the pet page's experience, which counts up over its levels); at the
// next level's mark it levels up: the values again (level, life, five talent
// points more, the experience and the next mark), its life bar and a line.
// A pet at rest takes nothing.
TEST_F(DemoPets, APetOutGainsTheExperienceOfAFelledMonsterAndLevelsUp) {
    ASSERT_NO_FATAL_FAILURE(Adopt());
    ASSERT_EQ(Line("pet 6001# show").size(), 9u);
    // The hero strikes until the monster falls; the pet's records of it.
    const auto fell = [&](const char* walk, int32_t monster, const char* kill) {
        std::vector<Record> pet;
        Line(walk, 1000);
        for (int blow = 0; blow < 5 && game->MonsterLife(kWho, monster) > 0; ++blow)
            for (const Record& r : Line(kill, DemoGame::kSwingMs))
                if (r[0] == 161 || (r[0] == 42 && U32(r, 1) == kSprite) || Key(r) == "67/10" || Key(r) == "34")
                    pet.push_back(r);
        EXPECT_EQ(game->MonsterLife(kWho, monster), -1) << kill;
        return pet;
    };
    struct Case {
        const char* walk;
        int32_t monster;
        const char* kill;
        Keys_ records;
        int exp, level, life, free;
    } cases[] = {
        {"go 49,52 1 1", 0xFA1, "kill fa1#", {"67/10", "34", "161/5"}, 40, 1, 300, 5},
        {"go 53,58 1 1", 0xFA3, "kill fa3#", {"67/10", "34", "161/6", "42/1", "67/10", "34"}, 110, 2, 330, 10},
        {"go 57,54 1 1", 0xFA2, "kill fa2#", {"67/10", "34", "161/6", "42/1", "67/10", "34"}, 150, 3, 363, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kill);
        const std::vector<Record> rs = fell(c.walk, c.monster, c.kill);
        EXPECT_EQ(Keys(rs), c.records);
        const DemoPetState::Pet p = Pets()[0];
        EXPECT_EQ(p.exp, c.exp);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.max_life, c.life);
        EXPECT_EQ(p.free_points, c.free);
        EXPECT_EQ(Pets()[1].exp, 0) << "the imp at rest";
        for (const Record& r : rs) {
            if (r[0] == 161) {
                EXPECT_EQ(U32(r, 2), kSprite);
            }
            if (Key(r) == "161/5") {
                EXPECT_EQ(U32(r, 6), uint32_t(c.exp));
            }
            if (Key(r) != "161/6") continue;
            ASSERT_EQ(r.size(), 2u + 4 + 24 * 4);
            const auto value = [&](int i) { return int(U32(r, 6 + 4 * size_t(i))); };
            EXPECT_EQ(value(0), c.level);
            EXPECT_EQ(value(1), c.life) << "healed";
            EXPECT_EQ(value(2), c.life);
            EXPECT_EQ(value(14), 8500) << "its hit rate, 85 %";
            EXPECT_EQ(value(20), c.free);
            EXPECT_EQ(value(21), 100) << "its loyalty";
            EXPECT_EQ(value(22), c.exp);
            EXPECT_EQ(value(23), 25 * c.level * (c.level + 1)) << "the next level's mark";
        }
    }
    // At rest, it takes nothing from the next goblin.
    ASSERT_EQ(Keys(Line("pet 6001# hide")), (Keys_{"161/3", "44/0", "47/1", "67/10", "34"}));
    now += 60000;  // the first goblin is back at its place
    const std::vector<Record> rs = fell("go 49,52 1 1", 0xFA1, "kill fa1#");
    EXPECT_EQ(Keys(rs), (Keys_{"67/10", "34"}));
    EXPECT_EQ(Pets()[0].exp, 150);
}

TEST(DemoPetsFight, AFelledPetGoesBackToRestHealed) {
    DemoGame game({}, {}, {{0xFA1, {"Ogre", 60, 48, 52, 1000, 12, 0, 0}}});
    game.SetPets({{{1, {"Moth", 61, 20, 1, 3001}}}});
    int64_t now = 0;
    game.SetClock([&] { return now; });
    // Ayla, of level 12: 500 life.
    const DemoGame::Variables vars = {{"heroid", "1001"}, {"herolevel", "12"}, {"herox", "49"}, {"heroy", "52"}};
    const char* const who = "w/1001";
    std::vector<std::string> keys;
    auto line = [&](const std::string& l) {
        Bytes out;
        game.OnLine(who, vars, l, &out);
        keys = Keys(Records(out));
    };
    Bytes ignored;
    game.Enter(who, vars, &ignored);
    line("talk bb9# pet");
    line("pet 6001# show");
    line("pet 6001# 1 fa1#");
    for (int i = 0; i < 20 && game.Pets(who)[0].out; ++i) {
        now += 500;
        Bytes out;
        game.Tick(who, vars, &out);
        keys = Keys(Records(out));
    }
    ASSERT_FALSE(game.Pets(who)[0].out) << "the ogre never felled the moth";
    // Its last blow, then the ogre's, and it leaves the companion list and the world.
    EXPECT_EQ(keys, (Keys_{"65/1", "72/161", "42/161", "65/161", "72/1", "161/11", "42/1", "161/3", "44/0", "47/1",
                           "67/10", "34"}));
    EXPECT_EQ(game.Pets(who)[0].life, 20);
    EXPECT_EQ(game.Life(who), 500) << "the ogre turned on the hero";
}

// The script's pet statements are checked when it is read.
TEST(DemoPetsScript, BadStatementsNameTheLine) {
    struct Case {
        const char* statement;
        const char* error;  // empty: read
    } cases[] = {
        {"pet 1 \"Moss Sprite\" 61 300 12 3001", ""},
        {"pet 1 \"Moss Sprite\" 61 300 20", "line 1: expected 'pet KIND"},
        {"pet 0 \"Moss Sprite\" 61 300 20 3001", "line 1: expected 'pet KIND"},
        {"pet 1 \"\" 61 300 20 3001", "line 1: expected 'pet KIND"},
        {"pet 1 \"Moss Sprite\" 61 0 20 3001", "line 1: expected 'pet KIND"},
        {"pet 1 \"Moss Sprite\" 61 300 x 3001", "line 1: expected 'pet KIND"},
        {"pet 1 \"Moss Sprite\" 61 300 12 3001 9", ""},
        {"pet 1 \"Moss Sprite\" 61 300 12 3001 0", "line 1: expected 'pet KIND"},
        {"petskill 74128 \"Thorn Lash\" 9 40 5 \"Lash.\"", ""},
        {"petskill 74128 \"Thorn Lash\" 9 40 0 \"Lash.\"", "line 1: expected 'petskill ID"},
        {"petskill 74128 \"\" 9 40 5 \"Lash.\"", "line 1: expected 'petskill ID"},
        {"petskill 74128 \"Thorn Lash\" 9 40 5", "line 1: expected 'petskill ID"},
        {"petquality 1 1240 1380 980 1120 1150 1420 1260 108", ""},
        {"petquality 1 1240 1380 980 1120 1150 1420 1260", "line 1: expected 'petquality KIND"},
        {"petquality 1 1240 1380 980 1120 1150 1420 1260 0", "line 1: expected 'petquality KIND"},
        {"petquality 0 1240 1380 980 1120 1150 1420 1260 108", "line 1: expected 'petquality KIND"},
        {"petquality 1 1240 1380 980 1120 1150 1420 1260 10x", "line 1: expected 'petquality KIND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        DemoScript script;
        std::string error;
        const bool read = script.Parse(std::string(c.statement) + "\non connect\n", &error);
        EXPECT_EQ(read, *c.error == 0) << error;
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

}  // namespace
