// The main-role record: role attribute records (type 61) and the five
// initialisation blocks filling it, their length checks, the clamps and flags,
// task flags, pets, the number history and the reset.
#include "scene/RoleAttr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/RecordBuilder.h"
#include "support/SceneFixture.h"

namespace {

RecordBuilder Attr(uint8_t code) { return RecordBuilder::Short(61).U8(code); }

class RoleAttrTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        role = std::make_unique<RoleAttr>();
        role->hooks.title_changed = [this] { log.push_back("title"); };
        role->hooks.talents_changed = [this] { log.push_back("talents"); };
        role->hooks.task_marks_changed = [this] { log.push_back("marks"); };
        role->hooks.cash_changed = [this](int32_t c) { log.push_back("cash " + std::to_string(c)); };
        role->hooks.hidden_changed = [this](int m) { log.push_back("hidden " + std::to_string(m)); };
        role->hooks.hero_dead = [this] { return dead; };
    }
    void TearDown() override {
        role.reset();
        SceneFixture::TearDown();
    }
    bool Apply(const RecordBuilder& b) {
        const std::vector<uint8_t> rec = b.Build();
        return role->ApplyAttribute(RecordView::Of(rec.data(), rec.size()));
    }

    std::unique_ptr<RoleAttr> role;
    std::vector<std::string> log;
    bool dead = false;
};

TEST_F(RoleAttrTest, NumberCodesStoreTheirField) {
    struct Case {
        uint8_t code;
        int size;
        uint32_t raw;
        int32_t RoleAttr::*field;
        int32_t stored;
    } cases[] = {
        {10, 2, 65535, &RoleAttr::constitution_talent, 65535},
        {14, 2, 9, &RoleAttr::agility_talent, 9},
        {28, 2, 33, &RoleAttr::dodge, 33},
        {29, 2, 1234, &RoleAttr::rate_hundredths, 1234},
        {41, 4, uint32_t(-5), &RoleAttr::potential, -5},
        {42, 4, 77, &RoleAttr::merit, 77},
        {43, 2, 12, &RoleAttr::attribute_points, 12},
        {46, 4, 400, &RoleAttr::sheet_value, 400},
        {53, 4, 3, &RoleAttr::profession_level, 3},
        {54, 4, 99, &RoleAttr::profession_exp, 99},
        {60, 4, 1, &RoleAttr::benevolence, 1},
        {67, 4, 8, &RoleAttr::contribution, 8},
        {70, 4, 5000, &RoleAttr::cash, 5000},
        {71, 4, 6000, &RoleAttr::deposit, 6000},
        {200, 1, 250, &RoleAttr::troop_type, 250},
        {201, 2, 3000, &RoleAttr::troop_strength, 3000},
        {205, 1, 4, &RoleAttr::action_points, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        RecordBuilder b = Attr(c.code);
        if (c.size == 1) b.U8(uint8_t(c.raw));
        if (c.size == 2) b.U16(uint16_t(c.raw));
        if (c.size == 4) b.U32(c.raw);
        EXPECT_TRUE(Apply(b));
        EXPECT_EQ((*role).*c.field, c.stored);
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "talents"), 3);  // 10, 14 and 43
    EXPECT_EQ(std::count(log.begin(), log.end(), "cash 5000"), 1);
}

TEST_F(RoleAttrTest, PairCodesStoreMinAndMax) {
    for (uint8_t code = 24; code <= 27; ++code) EXPECT_TRUE(Apply(Attr(code).U16(code).U16(code + 100)));
    EXPECT_EQ(role->attack_min, 24);
    EXPECT_EQ(role->attack_max, 124);
    EXPECT_EQ(role->defence_min, 25);
    EXPECT_EQ(role->defence_max, 125);
    EXPECT_EQ(role->magic_attack_min, 26);
    EXPECT_EQ(role->magic_attack_max, 126);
    EXPECT_EQ(role->magic_defence_min, 27);
    EXPECT_EQ(role->magic_defence_max, 127);
}

TEST_F(RoleAttrTest, TextCodesAreCutToTheirFields) {
    const std::string longText(60, 'n');
    const std::string chinese = "一二三四五六七";  // 21 bytes
    struct Case {
        uint8_t code;
        std::string text;
        const char* (*field)(const RoleAttr&);
        std::string stored;
    } cases[] = {
        {4, "Wanderer", [](const RoleAttr& r) -> const char* { return r.name; }, "Wanderer"},
        {4, chinese, [](const RoleAttr& r) -> const char* { return r.name; }, "一二三四五六"},
        {47, longText, [](const RoleAttr& r) -> const char* { return r.sect; }, std::string(39, 'n')},
        {48, longText, [](const RoleAttr& r) -> const char* { return r.alt_text; }, std::string(19, 'n')},
        {50, "North", [](const RoleAttr& r) -> const char* { return r.country; }, "North"},
        {51, "Smith", [](const RoleAttr& r) -> const char* { return r.profession; }, "Smith"},
        {52, chinese, [](const RoleAttr& r) -> const char* { return r.title; }, "一二三四五六"},
        {35, std::string(250, 'p'), [](const RoleAttr& r) -> const char* { return r.profile_text; },
         std::string(199, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_TRUE(Apply(Attr(c.code).Raw(c.text)));
        EXPECT_EQ(std::string(c.field(*role)), c.stored);
    }
    EXPECT_TRUE(Apply(Attr(49).U8(5).Raw("Guild")));
    EXPECT_EQ(role->org_rank, 5);
    EXPECT_STREQ(role->org_name, "Guild");
    EXPECT_TRUE(Apply(Attr(160).U32(4321).Raw("Hero")));
    EXPECT_EQ(role->role_number, 4321);
    EXPECT_STREQ(role->name, "Hero");
    EXPECT_EQ(std::count(log.begin(), log.end(), "title"), 3);  // two code 4 and one 160
}

TEST_F(RoleAttrTest, HitAndMagicPointsStayWithinTheirMaximum) {
    Apply(Attr(21).U16(100));
    Apply(Attr(20).U16(150));
    EXPECT_EQ(role->hp, 100);
    Apply(Attr(20).U16(80));
    Apply(Attr(21).U16(60));
    EXPECT_EQ(role->max_hp, 60);
    EXPECT_EQ(role->hp, 60);
    dead = true;
    Apply(Attr(20).U16(10));
    EXPECT_EQ(role->hp, 60);

    Apply(Attr(23).U16(50));
    Apply(Attr(22).U16(70));
    EXPECT_EQ(role->mp, 50);
    Apply(Attr(23).U16(20));
    EXPECT_EQ(role->mp, 20);

    Apply(Attr(31).U8(40));
    Apply(Attr(30).U8(90));
    EXPECT_EQ(role->vigour, 40);
    Apply(Attr(31).U8(10));
    EXPECT_EQ(role->vigour, 10);
}

TEST_F(RoleAttrTest, StaminaBytesAbove200AreNegative) {
    struct Case {
        uint8_t byte;
        int32_t stored;
    } cases[] = {{0, 0}, {200, 200}, {201, -55}, {230, -26}, {255, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_TRUE(Apply(Attr(68).U8(c.byte)));
        EXPECT_EQ(role->stamina, c.stored);
        EXPECT_TRUE(Apply(Attr(165).Zeros(32).U8(c.byte).U16(0).I32(0)));
        EXPECT_EQ(role->stamina, c.stored);
    }
}

TEST_F(RoleAttrTest, LevelAndExperienceRaiseTheirFlags) {
    EXPECT_TRUE(Apply(Attr(44).U16(5).I32(1000)));
    EXPECT_EQ(role->level, 5);
    EXPECT_EQ(role->level_up_flag, 1);
    EXPECT_EQ(role->next_level_exp, 1000);
    role->level_up_flag = 0;  // the figure drawing showed the effect
    Apply(Attr(44).U16(5).I32(0));
    EXPECT_EQ(role->level_up_flag, 0);
    EXPECT_EQ(role->next_level_exp, 1);  // never 0: the bar divides by it

    Apply(Attr(40).U16(0).I32(0).I32(0));  // unchanged experience
    EXPECT_EQ(role->exp_gain_flag, 0);
    Apply(Attr(40).U16(3).I32(150).I32(150));
    EXPECT_EQ(role->exp_gain_flag, 1);
    EXPECT_EQ(role->exp_gain, 150);
    EXPECT_EQ(role->exp, 150);
    EXPECT_EQ(role->exp_total, 30'000'000'150);
    EXPECT_EQ(std::count(log.begin(), log.end(), "marks"), 2);  // each level record
}

TEST_F(RoleAttrTest, TaskFlagsAreSetByNumberWithinTheBlock) {
    EXPECT_TRUE(Apply(Attr(33).U32(13).U8(1)));
    EXPECT_EQ(role->task_flags[1], 1 << 5);
    EXPECT_TRUE(role->TaskFlag(13));
    EXPECT_TRUE(Apply(Attr(33).U32(13).U8(0)));
    EXPECT_EQ(role->task_flags[1], 0);
    Apply(Attr(33).U32(7999).U8(1));
    EXPECT_EQ(role->task_flags[999], 0x80);
    // Numbers past the block are ignored, never written.
    RoleAttr before = *role;
    for (uint32_t n : {8000u, 8007u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        Apply(Attr(33).U32(n).U8(1));
        EXPECT_EQ(std::memcmp(role->task_flags, before.task_flags, sizeof before.task_flags), 0);
        EXPECT_FALSE(role->TaskFlag(n));
    }
    // Code 32 copies the block from its first byte.
    EXPECT_TRUE(Apply(Attr(32).Bytes({1, 2, 3})));
    EXPECT_EQ(role->task_flags[0], 1);
    EXPECT_EQ(role->task_flags[2], 3);
    EXPECT_EQ(role->task_flags[999], 0x80);
}

TEST_F(RoleAttrTest, StateCodes) {
    struct Case {
        uint8_t code, byte;
        uint8_t RoleAttr::*field;
        uint8_t stored;
    } bytes[] = {
        {145, 7, &RoleAttr::attack_on_click, 1}, {145, 0, &RoleAttr::attack_on_click, 0},
        {242, 1, &RoleAttr::walk_mirrored, 1},   {242, 5, &RoleAttr::walk_mirrored, 1},
        {242, 0, &RoleAttr::walk_mirrored, 0},
    };
    for (const Case& c : bytes) {
        SCOPED_TRACE(int(c.code) * 1000 + c.byte);
        EXPECT_TRUE(Apply(Attr(c.code).U8(c.byte)));
        EXPECT_EQ((*role).*c.field, c.stored);
    }
    Apply(Attr(241).U8(1));
    EXPECT_EQ(role->hidden_mode, 1);
    Apply(Attr(241).U8(3));
    EXPECT_EQ(role->hidden_mode, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden 1", "hidden 2"}));
    // The money of code 72 belongs to the item bag; other codes to others.
    EXPECT_FALSE(Apply(Attr(72).I32(5)));
    EXPECT_FALSE(Apply(Attr(1).I32(5)));
}

TEST_F(RoleAttrTest, RecordsTooShortForTheirCodeAreDropped) {
    struct Case {
        uint8_t code;
        size_t bytes;  // one fewer than the code reads
    } cases[] = {{10, 1}, {20, 1}, {21, 1},  {24, 3},    {30, 0},  {33, 4},    {40, 9},   {41, 3},   {44, 5},
                 {49, 0}, {68, 0}, {160, 3}, {161, 104}, {162, 9}, {163, 227}, {164, 33}, {165, 38}, {201, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        const RoleAttr before = *role;
        std::vector<uint8_t> payload(c.bytes, 0x41);
        EXPECT_FALSE(Apply(Attr(c.code).Bytes(payload)));
        EXPECT_EQ(role->constitution_talent, before.constitution_talent);
        EXPECT_EQ(role->hp, before.hp);
        EXPECT_EQ(role->max_hp, before.max_hp);
        EXPECT_EQ(role->level, before.level);
        EXPECT_EQ(role->exp_total, before.exp_total);
        EXPECT_EQ(role->role_number, before.role_number);
        EXPECT_EQ(role->stamina, before.stamina);
        EXPECT_STREQ(role->sect, before.sect);
        EXPECT_EQ(std::memcmp(role->task_flags, before.task_flags, sizeof before.task_flags), 0);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(RoleAttrTest, InitialisationBlocksFillTheRecord) {
    role->text_entry_count = 3;
    std::snprintf(role->profession, sizeof role->profession, "%s", "old");
    // Identity: fixed fields; a title filling all 20 bytes keeps 19 and its end.
    EXPECT_TRUE(Apply(Attr(161)
                          .U8(1)
                          .Text("Sect", 16)
                          .Text("Alt", 16)
                          .Text(std::string(20, 'o'), 20)
                          .Text("Land", 16)
                          .Text("", 16)
                          .Text(std::string(20, 't'), 20)));
    EXPECT_EQ(role->sex, 1);
    EXPECT_STREQ(role->sect, "Sect");
    EXPECT_STREQ(role->alt_text, "Alt");
    EXPECT_EQ(std::string(role->org_name), std::string(20, 'o'));
    EXPECT_STREQ(role->country, "Land");
    EXPECT_STREQ(role->profession, "");
    EXPECT_EQ(role->text_entry_count, 0);
    EXPECT_EQ(std::string(role->title), std::string(19, 't'));

    EXPECT_TRUE(Apply(Attr(162).U16(1).U16(2).U16(3).U16(4).U16(5)));
    EXPECT_EQ(role->constitution_talent, 1);
    EXPECT_EQ(role->agility_talent, 5);

    RecordBuilder combat = Attr(163).U16(500).U16(300).U16(40).U16(90);  // hp above its max
    for (uint16_t v = 11; v <= 25; v += 2) combat.U16(v);
    combat.U16(27).U8(70).U8(60).Text("Profile", 200);
    EXPECT_TRUE(Apply(combat));
    EXPECT_EQ(role->hp, 300);
    EXPECT_EQ(role->max_hp, 300);
    EXPECT_EQ(role->mp, 40);
    EXPECT_EQ(role->max_mp, 90);
    EXPECT_EQ(role->attack_min, 11);
    EXPECT_EQ(role->attack_max, 13);
    EXPECT_EQ(role->magic_defence_min, 23);
    EXPECT_EQ(role->magic_defence_max, 25);
    EXPECT_EQ(role->dodge, 27);
    EXPECT_EQ(role->vigour, 60);
    EXPECT_EQ(role->max_vigour, 60);
    EXPECT_STREQ(role->profile_text, "Profile");

    EXPECT_TRUE(Apply(Attr(164).U16(2).I32(7).I32(8).I32(9).U16(10).U16(11).I32(12).I32(0).I32(14).I32(15)));
    EXPECT_EQ(role->exp_total, 20'000'000'007);
    EXPECT_EQ(role->potential, 8);
    EXPECT_EQ(role->merit, 9);
    EXPECT_EQ(role->attribute_points, 10);
    EXPECT_EQ(role->level, 11);
    EXPECT_EQ(role->exp, 12);
    EXPECT_EQ(role->next_level_exp, 1);
    EXPECT_EQ(role->cash, 14);
    EXPECT_EQ(role->deposit, 15);
    EXPECT_EQ(role->level_up_flag, 0);  // only the level record raises it
    EXPECT_EQ(role->exp_gain_flag, 0);

    RecordBuilder morals = Attr(165);
    for (int32_t v = 1; v <= 8; ++v) morals.I32(v * 10);
    EXPECT_TRUE(Apply(morals.U8(150).U16(6).I32(600)));
    EXPECT_EQ(role->benevolence, 10);
    EXPECT_EQ(role->contribution, 80);
    EXPECT_EQ(role->stamina, 150);
    EXPECT_EQ(role->profession_level, 6);
    EXPECT_EQ(role->profession_exp, 600);
}

TEST_F(RoleAttrTest, PetsAreFoundUpToTheFirstGap) {
    role->pets[0][0] = 11;
    role->pets[2][0] = 33;
    EXPECT_EQ(role->FindPet(11), 0);
    EXPECT_EQ(role->FindPet(33), -1);  // entry 1 is empty
    EXPECT_EQ(role->FindPet(0), -1);
    role->pets[1][0] = 22;
    EXPECT_EQ(role->FindPet(33), 2);
}

TEST_F(RoleAttrTest, NumberHistoryKeepsTheLastTenDistinct) {
    for (int n : {5, 7, 5}) role->RememberNumber(n);
    EXPECT_EQ(std::vector<int32_t>(role->NumberHistory().begin(), role->NumberHistory().end()),
              (std::vector<int32_t>{7, 5}));
    role->ClearNumberHistory();
    for (int n = 1; n <= 11; ++n) role->RememberNumber(n);
    EXPECT_EQ(std::vector<int32_t>(role->NumberHistory().begin(), role->NumberHistory().end()),
              (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    role->Reset();
    EXPECT_TRUE(role->NumberHistory().empty());
}

TEST_F(RoleAttrTest, ResetKeepsTheKeptFields) {
    std::snprintf(role->map_name, sizeof role->map_name, "%s", "Harbour");
    role->sex = 1;
    role->org_rank = 4;
    role->cash = 10;
    role->stamina = 20;
    role->exp_total = 30;
    role->troop_strength = 40;
    role->target_set = 1;
    role->level = 9;
    role->hp = 8;
    role->troop_type = 3;
    role->selected_pet = 2;
    role->hidden_mode = 1;
    role->held_status = 4;
    role->next_level_exp = 50;
    role->task_flags[3] = 1;
    role->Reset();
    EXPECT_STREQ(role->map_name, "Harbour");
    EXPECT_EQ(role->sex, 1);
    EXPECT_EQ(role->org_rank, 4);
    EXPECT_EQ(role->cash, 10);
    EXPECT_EQ(role->stamina, 20);
    EXPECT_EQ(role->exp_total, 30);
    EXPECT_EQ(role->troop_strength, 40);
    EXPECT_EQ(role->target_set, 1);
    EXPECT_EQ(role->level, 0);
    EXPECT_EQ(role->hp, 0);
    EXPECT_EQ(role->troop_type, 0);
    EXPECT_EQ(role->selected_pet, -1);
    EXPECT_EQ(role->hidden_mode, 2);
    EXPECT_EQ(role->held_status, -1);
    EXPECT_EQ(role->next_level_exp, 1);
    EXPECT_EQ(role->task_flags[3], 0);
    Apply(Attr(4).Raw("x"));  // the hooks survive
    EXPECT_EQ(log, (std::vector<std::string>{"title"}));
}

}  // namespace
