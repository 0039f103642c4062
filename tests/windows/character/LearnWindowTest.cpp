// The skill-learning window: the teacher's record 115 (also hostile ones), the
// offers and their skills, the costs and the "learn" lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/SkillWindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

class LearnWindowTest : public SkillWindowFixture {
protected:
    void SetUp() override {
        SkillWindowFixture::SetUp();
        g_game->windows->learn = std::make_unique<MenuLearn>(nullptr, 0, 0, 0, 0);
        Sent();
    }
    static MenuLearn& L() { return *g_game->windows->learn; }
    // Record 115 as the dispatcher hands it over: the teacher form when bytes 2
    // and 3 are 0 (from byte 4), else an offer (from byte 2).
    static void Feed(const std::vector<uint8_t>& bytes) {
        const RecordView rec(bytes.data(), bytes.size());
        if (rec.U8(2) == 0 && rec.U8(3) == 0)
            L().OpenForTeacher(rec.Sub(4));
        else
            L().SetOffer(rec.Sub(2));
    }
    static void Teacher(uint32_t id, int amount = 10) {
        Feed(RecordBuilder::Short(115).U16(0).U32(id).I16(int16_t(amount)).I16(4).Build());
    }
    static void Offer(int id, int level, int max, const char* name) {
        Feed(RecordBuilder::Short(115).I16(int16_t(id)).I16(int16_t(level)).I16(int16_t(max)).Raw(name).Build());
    }
    static void Skill80(int id, int level, const char* name) {
        std::vector<uint8_t> rec =
            RecordBuilder::Short(80).U16(uint16_t(id)).U8(uint8_t(level)).I16(0).I16(0).Raw(name).Build();
        L().OnSkillMessage(RecordView(rec.data(), rec.size()));
    }
    static LPARAM RowPoint(int row) { return Point(L().x + 40, L().y + 50 + 20 * row + 5); }
    void Draw() {
        WCanvas canvas(800, 600);
        L().Draw(&canvas);
    }
};

// The window's picture is the copy in its own pack ("menu/learn/skillback.tcb",
// without the skill window's tabs); the skill window's copy only stands in.
TEST_F(LearnWindowTest, ThePictureComesFromItsOwnPackBeforeTheSkillWindows) {
    using picture_test::MakeFrame;
    using picture_test::MemoryPack;
    const MemoryPack::Members skill{{"skillback.tcb", BuildTcb(MakeFrame(60, 30, 1))}};
    const MemoryPack::Members own{{"skillback.tcb", BuildTcb(MakeFrame(50, 40, 2))}};
    struct Case {
        const char* name;
        bool own_copy;
        int want_w, want_h;
    };
    for (const Case& c : {Case{"both packs", true, 50, 40}, Case{"the skill pack alone", false, 60, 30}}) {
        SCOPED_TRACE(c.name);
        MemoryPack skillPack("menu/skill.dat", skill);
        std::unique_ptr<MemoryPack> ownPack;
        if (c.own_copy) ownPack = std::make_unique<MemoryPack>("menu/learn.dat", own);
        MenuLearn window(nullptr, 0, 0, 0, 0);
        EXPECT_EQ(window.w, c.want_w);
        EXPECT_EQ(window.h, c.want_h);
    }
}

TEST_F(LearnWindowTest, TeacherOpensTheWindowWithItsOffers) {
    Teacher(0x5a, 25);
    EXPECT_TRUE(L().IsShown());
    EXPECT_TRUE(L().teacher);
    EXPECT_EQ(L().teacher_id, 0x5au);
    EXPECT_STREQ(L().amount_box->text, "25");
    EXPECT_EQ(L().second_number, 4);
    EXPECT_EQ(L().x, 30);
    Offer(650, 5, 10, "Arrows");
    Offer(700, 1, 20, "Blades");
    Offer(650, 6, 12, "Arrows II");  // the same group updates in place
    EXPECT_EQ(L().offers[0].level, 6);
    EXPECT_EQ(L().offers[0].max_level, 12);
    EXPECT_STREQ(L().offers[0].name, "Arrows II");
    EXPECT_EQ(L().offers[1].id, 700);
    EXPECT_EQ(L().offers[2].id, 0);

    // Skills of offered groups fill their rows; others are dropped.
    Skill80(6501, 0, "Volley");
    Skill80(6502, 3, "Rain");
    Skill80(9991, 1, "Stranger");
    EXPECT_EQ(L().skills[0][0].id, 6501);
    EXPECT_EQ(L().skills[0][1].level, 3);
    EXPECT_STREQ(L().skills[0][1].name, "Rain");
    Skill80(6502, 0xFF, "ignored");  // the no-change form
    EXPECT_EQ(L().skills[0][1].level, 3);
    std::vector<uint8_t> removal = RecordBuilder::Short(80).U16(0xFFFF).U16(6501).Build();
    L().OnSkillMessage(RecordView(removal.data(), removal.size()));
    EXPECT_EQ(L().skills[0][0].id, 6502);

    // A new teacher empties everything first.
    Teacher(0x60);
    EXPECT_EQ(L().offers[0].id, 0);
    EXPECT_EQ(L().skills[0][0].id, 0);
}

TEST_F(LearnWindowTest, SkillRecordWithoutATeacherClosesTheWindow) {
    L().Show(true);
    Skill80(6501, 1, "x");
    EXPECT_FALSE(L().IsShown());
}

TEST_F(LearnWindowTest, ClickingAnOfferAsksItsTextOnceAndTheButtonsSendLearnLines) {
    Teacher(0x5a);
    Offer(650, 5, 10, "Arrows");
    EXPECT_EQ(L().OnLButtonDown(0, RowPoint(0)), 1);
    EXPECT_EQ(L().selected, 0);
    EXPECT_EQ(Sent(), Lines{"desc skill 650\r\n"});
    L().SetOfferDesc(650, "Shoot far.");
    L().OnLButtonDown(0, RowPoint(0));
    EXPECT_TRUE(Sent().empty());
    L().OnLButtonDown(0, RowPoint(3));  // no offer there: the selection stays
    EXPECT_EQ(L().selected, 0);
    L().Learn(true);
    L().Learn(false);
    EXPECT_EQ(Sent(), (Lines{"learn 5a# !! 650\r\n", "learn 5a# ! 650\r\n"}));
    L().selected = -1;
    L().Learn(true);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(LearnWindowTest, CostsEnableTheButtonsTheyCanPay) {
    Teacher(0x5a);
    Offer(650, 5, 10, "Arrows");
    Offer(700, 5, 10, "Blades");
    Offer(660, 150, 150, "Top");
    g_roleAttr->exp = 1000000;
    g_roleAttr->potential = 1000000;
    g_roleAttr->cash = 1000000;
    struct Case {
        int offer;
        int32_t money;
        bool all, one;
    } cases[] = {
        {0, 1000000, true, true},    // 610..680: both lines
        {1, 1000000, true, false},   // other groups: only the experience line
        {0, 0, false, false},        // too little money: both red and disabled
        {2, 1000000, false, false},  // level 150: nothing more to learn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        L().selected = c.offer;
        g_roleAttr->cash = c.money;
        Draw();
        EXPECT_EQ(L().learn_all_button->state != StateButton::kDisabled, c.all);
        EXPECT_EQ(L().learn_one_button->state != StateButton::kDisabled, c.one);
    }
    // A disabled button takes no press.
    L().selected = 1;
    g_roleAttr->cash = 1000000;
    Draw();
    const MenuButton& one = *L().learn_one_button;
    L().OnLButtonDown(0, Point(L().x + one.geom.x + 2, L().y + one.geom.y + 2));
    EXPECT_TRUE(Sent().empty());
}

// The cost lines read as words: a space between each number and its unit, a
// comma and a space between the parts, and no money part when it costs none.
TEST(LearnCostText, NumbersAndUnitsStandApart) {
    struct Case {
        const char* lead;
        long amount, money;
        const char* text;
    } cases[] = {
        {" ", 20, 35, " 20 Exp, 35 Money"},
        {" ", 20, 0, " 20 Exp"},
        {"or ", 7, 1500, "or 7 Exp, 1500 Money"},
        {" ", 0, 0, " 0 Exp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LearnCostText(c.lead, c.amount, "Exp", c.money, "Money"), c.text);
    }
}

TEST_F(LearnWindowTest, HostileTeacherRecordsStayInsideTheWindow) {
    // Short and empty records, an unterminated name far past the name field.
    const std::string longName(230, 'n');
    std::vector<std::vector<uint8_t>> records = {
        RecordBuilder::Short(115).Build(),
        RecordBuilder::Short(115).U16(0).Build(),
        RecordBuilder::Short(115).U16(0).U8(1).Build(),
        RecordBuilder::Short(115).I16(-5).Build(),
        RecordBuilder::Short(115).I16(650).I16(-400).I16(-1).Raw(longName).Build(),
    };
    for (auto& r : records) {
        SCOPED_TRACE(r.size());
        Feed(r);
        // Drop the terminator too.
        if (!r.empty()) r.pop_back();
        Feed(r);
        Draw();
    }
    const int k = L().OfferOf(650);
    ASSERT_GE(k, 0);
    EXPECT_EQ(std::strlen(L().offers[k].name), size_t(MenuLearn::kNameSize - 1));
    // Offers past forty are dropped; the list scrolls to every one of them.
    Teacher(0x5a);
    for (int i = 0; i < 45; ++i) Offer(1000 + i, i, 50, "o");
    EXPECT_EQ(L().offers[MenuLearn::kOffers - 1].id, 1039);
    EXPECT_EQ(L().OfferOf(1040), -1);
    EXPECT_EQ(L().scroll_bar->GetLineCount(), MenuLearn::kOffers - MenuLearn::kVisibleRows + 1);
    L().scroll_bar->SetLine(1000);
    L().OnScroll();
    EXPECT_EQ(L().first, MenuLearn::kOffers - MenuLearn::kVisibleRows);  // the last row shows offer 39
    Draw();
    // Stray selections and skill indexes.
    for (int sel : {-7, 39, 40, 1000}) {
        L().selected = sel;
        Draw();
        L().OnHover(L().x + 20, L().y + 335);
        DescPopup::Description d;
        L().DescribeSlot(1, d);
        L().DescribeSlot(15, d);
    }
    // Skill records that stop early or carry no name.
    for (const auto& r :
         {RecordBuilder::Short(80).Build(), RecordBuilder::Short(80).U16(0xFFFF).Build(),
          RecordBuilder::Short(80).U16(10001).Build(), RecordBuilder::Short(80).U16(10001).U8(2).Build()}) {
        L().OnSkillMessage(RecordView(r.data(), r.size()));
    }
}

TEST_F(LearnWindowTest, SkillTextsFollowTheRecordsAndTheHoverAsksForThem) {
    Teacher(0x5a);
    Offer(650, 5, 10, "Arrows");
    Skill80(6501, 1, "Volley");
    L().selected = 0;
    EXPECT_EQ(L().OnHover(L().x + 20, L().y + 335), 0);
    EXPECT_EQ(Sent(), Lines{"desc pf 6501\r\n"});
    EXPECT_EQ(L().OnHover(L().x + 20, L().y + 335), 0);
    EXPECT_TRUE(Sent().empty());  // asked a moment ago
    L().SetSkillDesc(6501, "Many arrows.");
    DescPopup::Description d;
    ASSERT_TRUE(L().DescribeSlot(1, d));
    EXPECT_STREQ(d.text, "Many arrows.");
    L().SetGroupDesc(650, "");  // an empty group text forgets the skills' texts
    EXPECT_STREQ(L().skills[0][0].desc, "");
    L().SetOfferLevel(650, 9);
    EXPECT_EQ(L().offers[0].level, 9);
    // A right click anywhere but on a button closes the window.
    EXPECT_EQ(L().OnRButtonDown(0, Point(L().x + 100, L().y + 100)), 0);
    EXPECT_FALSE(L().IsShown());
}

}  // namespace
