// The steal window: target, item and look records (also broken ones), the
// steal line and the turn buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/WPixel.h"
#include "scene/Person.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "windows/trade/MenuSteal.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using tradetest::Lines;
using wintest::At;
using wintest::Sent;

class MenuStealTest : public tradetest::TradeFixture {
protected:
    void SetUp() override {
        TradeFixture::SetUp();
        g_game->windows->steal = std::make_unique<MenuSteal>(nullptr, 0, 0, 0, 0);
        s = g_game->windows->steal.get();
    }
    void Feed(const RecordBuilder& b) {
        wintest::Payload p(b);
        s->OnStealMessage(p.View());
    }
    static RecordBuilder Steal(int sub) { return RecordBuilder::Long(178).U8(uint8_t(int8_t(sub))); }
    static RecordBuilder Item(int sub, int icon, int count, const std::string& name, const std::string& desc) {
        return Steal(sub).I16(icon).I16(count).U8(0).Text(name, 12).Raw(desc);
    }
    MenuSteal* s = nullptr;
};

TEST_F(MenuStealTest, ItemSubtypesFillTheirEntries) {
    struct Case {
        int sub, entry;
    };
    for (Case c : {Case{1, 1}, Case{23, 23}, Case{77, 1}, Case{100, 24}, Case{101, 25}, Case{108, 32}}) {
        SCOPED_TRACE(c.sub);
        Feed(Item(c.sub, 7, 3, "dagger", "sharp"));
        const MenuSteal::Entry& e = s->entries[c.entry];
        EXPECT_EQ(e.number, c.entry);
        EXPECT_EQ(e.icon, 7);
        EXPECT_EQ(e.count, 3);
        EXPECT_STREQ(e.name, "dagger");
        EXPECT_STREQ(e.desc, "sharp");
    }
    for (int sub : {24, 76, 109, -3}) {
        SCOPED_TRACE(sub);
        for (MenuSteal::Entry& e : s->entries) e = MenuSteal::Entry{};
        Feed(Item(sub, 7, 3, "dagger", "sharp"));
        for (const MenuSteal::Entry& e : s->entries) EXPECT_EQ(e.number, 0);
    }
}

TEST_F(MenuStealTest, BrokenItemRecordsStayInsideTheirFields) {
    Feed(Steal(2).I16(1).I16(1).U8(0).Raw(std::string(12, 'n')));  // no terminator, no description
    EXPECT_EQ(std::string(s->entries[2].name), std::string(12, 'n'));
    EXPECT_STREQ(s->entries[2].desc, "");
    Feed(Item(3, 1, 1, "x", std::string(1500, 'd')));
    EXPECT_EQ(std::strlen(s->entries[3].desc), size_t(MenuSteal::kDescSize - 1));
}

TEST_F(MenuStealTest, TheTargetRecordNamesTheTargetAndEmptiesTheEntries) {
    Feed(Item(5, 7, 1, "ring", "gold"));
    s->preview->tint[2] = 0x123456;
    Feed(Steal(0).I32(5000).Raw("Thief(3)\nsect\nCaption\nx\ny\n"));
    EXPECT_EQ(s->target_id, 5000);
    EXPECT_STREQ(s->target_name, "Thief");
    EXPECT_STREQ(s->caption, "Caption");
    EXPECT_EQ(s->entries[5].number, 0);
    EXPECT_EQ(s->preview->tint[2], 0);
    EXPECT_TRUE(s->IsShown());
    // Words longer than their fields are cut.
    Feed(Steal(0).I32(1).Raw(std::string(300, 'a') + " b " + std::string(60, 'c')));
    EXPECT_EQ(std::strlen(s->target_name), sizeof s->target_name - 1);
    EXPECT_EQ(std::strlen(s->caption), sizeof s->caption - 1);
}

TEST_F(MenuStealTest, LooksDressThePreview) {
    Feed(Steal(-1).U8(12).U16(0xF800).U16(0x07E0).U16(0x001F).U16(0xFFFF).U8(40).U16(0xF800).U16(0x07E0).U8(3).U8(2));
    Person& p = *s->preview;
    EXPECT_EQ(p.cloth, 12);
    EXPECT_EQ(p.hair, 40);
    EXPECT_EQ(p.weapon, 3);
    EXPECT_EQ(p.weaponlevel, 2);
    EXPECT_EQ(uint32_t(p.tint[1]), PixelToRgb(0xF800));
    EXPECT_EQ(uint32_t(p.tint[3]), PixelToRgb(0x07E0));
    EXPECT_EQ(p.action, 1);
    Feed(Steal(-2).I32(300).U16(0x001F).I16(41).U16(0).I16(5).U16(0).I16(6).U16(0).U8(4).U8(7).I16(0).U16(0x07E0));
    EXPECT_EQ(p.cloth, 300);
    EXPECT_EQ(p.hair, 41);
    EXPECT_EQ(p.extra_part, 5);
    EXPECT_EQ(p.extra_part2, 6);
    EXPECT_EQ(p.weaponlevel, 7);
    EXPECT_EQ(uint32_t(p.tint[6]), PixelToRgb(0x001F));
    EXPECT_EQ(uint32_t(p.tint[1]), PixelToRgb(0x07E0));
    EXPECT_EQ(p.tint[3], p.tint[1]);
}

TEST_F(MenuStealTest, ClicksOnFilledBagCellsSendTheStealLine) {
    Feed(Steal(0).I32(5000).Raw("T a b c d"));
    Feed(Item(1, 7, 1, "ring", "gold"));
    Sent();
    s->OnLButtonDown(0, At(s->x + 20, s->y + 230));
    EXPECT_EQ(Sent(), Lines{"pf 3632 5000 1\r\n"});
    s->OnLButtonDown(0, At(s->x + 20 + 36, s->y + 230));  // empty: only selected
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(s->selected_entry, 2);
}

TEST_F(MenuStealTest, TurnButtonsWrapAndRightClicksHideOnlyOutsideTheBag) {
    s->preview->cur_dir = 7;
    s->TurnLeft();
    EXPECT_EQ(s->preview->cur_dir, 0);
    s->TurnRight();
    EXPECT_EQ(s->preview->cur_dir, 7);
    s->Show(true);
    EXPECT_EQ(s->OnRButtonDown(0, At(s->x + 20, s->y + 230)), 1);
    EXPECT_TRUE(s->IsShown());
    EXPECT_EQ(s->OnRButtonDown(0, At(s->x + 205, s->y + 150)), 0);  // a worn cell
    EXPECT_FALSE(s->IsShown());
}

TEST_F(MenuStealTest, TheWornCellPopupDescribesItsEntry) {
    Feed(Item(108, 7, 1, "boots", "fast boots"));
    s->OnMouseMove(0, At(s->x + 205, s->y + 150));
    EXPECT_EQ(g_game->desc_popup->slot, 32);
    DescPopup::Description d;
    ASSERT_TRUE(s->DescribeSlot(32, d));
    EXPECT_STREQ(d.text, "fast boots");
}

}  // namespace
