// The inspect window: look records (also broken ones), the turn buttons and
// the hovered item's description.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/WPixel.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuLook.h"
#include "windows/character/WindowTestSupport.h"

namespace {

using wintest::At;

using wintest::Payload;

class MenuLookTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        look = std::make_unique<MenuLook>(nullptr, 0, 0, 260, 220);
    }
    void TearDown() override {
        look.reset();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        look->OnLookMessage(p.View());
    }
    std::unique_ptr<MenuLook> look;
};

// A payload built after the type byte of a long record.
RecordBuilder Look() { return RecordBuilder::Long(86); }

TEST_F(MenuLookTest, TextsRecordStoresTheWordsClearsTheItemsAndShows) {
    look->entries[3].icon = 9;
    std::strcpy(look->entries[3].name, "old");
    Feed(Look().U8(0).Raw("Hero(12)\nsecond\nthird\nfourth\nfifth\n"));
    EXPECT_TRUE(look->IsShown());
    EXPECT_STREQ(look->look_name, "Hero");
    EXPECT_STREQ(look->look_text2, "second");
    EXPECT_STREQ(look->look_text5, "fifth");
    EXPECT_STREQ(look->entries[3].name, "");
    EXPECT_EQ(look->entries[3].icon, 0);
}

TEST_F(MenuLookTest, WordsLongerThanTheirFieldsAreCutWithoutSplittingACharacter) {
    std::string longWord(300, 'a');
    std::string text = longWord + " " + std::string(18, 'b') + "\xE4\xB8\xAD" + " c";  // a 3-byte character at 18..20
    Feed(Look().U8(0).Raw(text));
    EXPECT_EQ(std::strlen(look->look_name), sizeof look->look_name - 1);
    EXPECT_EQ(std::string(look->look_text2), std::string(18, 'b'));  // the character does not fit 19 bytes
    EXPECT_STREQ(look->look_text3, "c");
    EXPECT_STREQ(look->look_text4, "");
}

TEST_F(MenuLookTest, ItemRecordsFillTheirEntries) {
    struct Case {
        uint8_t subtype;
        int entry;
    };
    for (Case c : {Case{'e', 0}, Case{'i', 4}, Case{'m', 8}}) {
        SCOPED_TRACE(c.subtype);
        Feed(Look().U8(c.subtype).I16(-3).I16(2).U8(4).Text("Cap", 20).Raw("a warm cap"));
        const MenuLook::Entry& e = look->entries[c.entry];
        EXPECT_EQ(e.icon, -3);
        EXPECT_EQ(e.count, 2);
        EXPECT_EQ(e.quality, 4);
        EXPECT_STREQ(e.name, "Cap");
        EXPECT_STREQ(e.desc, "a warm cap");
    }
}

TEST_F(MenuLookTest, BrokenItemRecordsStayInsideTheirFields) {
    // A name of 20 bytes without a terminator, then no description at all.
    Feed(Look().U8('f').I16(1).I16(1).U8(0).Raw(std::string(20, 'n')));
    EXPECT_EQ(std::string(look->entries[1].name), std::string(20, 'n'));
    EXPECT_STREQ(look->entries[1].desc, "");
    // A description longer than the 1,100-byte field.
    Feed(Look().U8('g').I16(1).I16(1).U8(0).Text("x", 20).Raw(std::string(1500, 'd')));
    EXPECT_EQ(std::strlen(look->entries[2].desc), size_t(MenuLook::kDescSize - 1));
    // Cut records: only the subtype, or half an icon.
    look->entries[3].count = 7;
    Feed(Look().U8('h'));
    EXPECT_EQ(look->entries[3].count, 0);
    Feed(Look().U8('h').U8(5));
    EXPECT_EQ(look->entries[3].icon, 5);
    // Subtypes outside the table change nothing.
    for (uint8_t t : {uint8_t('d'), uint8_t('n'), uint8_t(1), uint8_t(253)}) {
        SCOPED_TRACE(int(t));
        Feed(Look().U8(t).Raw(std::string(40, 'z')));
        EXPECT_FALSE(look->IsShown());
    }
    look->OnLookMessage(RecordView());
}

TEST_F(MenuLookTest, FigureRecordsSetTheAppearance) {
    Feed(Look().U8(255).I32(10001).U16(0xF800).I8(3).I8(2).Raw("plain"));
    Person& p = *look->preview;
    EXPECT_EQ(p.cloth, 10001);
    EXPECT_EQ(p.weapon, 3);
    EXPECT_EQ(p.weaponlevel, 2);
    EXPECT_EQ(p.tint[1], int32_t(PixelToRgb(0xF800)));
    EXPECT_STREQ(look->look_text5, "plain");
    Feed(Look()
             .U8(254)
             .I32(10002)
             .U16(0x001F)  // A: layer 6
             .I16(1003)    // hair
             .U16(0x07E0)  // B: layer 5
             .I16(7)       // C
             .U16(0xFFFF)  // D: layer 7
             .I16(8)       // E
             .U16(0x0001)  // F: layer 4
             .I8(5)
             .I8(1)
             .U16(0xF800)    // G: layer 1
             .U16(0x0800));  // H: layer 3
    EXPECT_EQ(p.cloth, 10002);
    EXPECT_EQ(p.hair, 1003);
    EXPECT_EQ(p.extra_part, 7);
    EXPECT_EQ(p.extra_part2, 8);
    EXPECT_EQ(p.weapon, 5);
    EXPECT_EQ(p.weaponlevel, 1);
    EXPECT_EQ(p.tint[6], int32_t(PixelToRgb(0x001F)));
    EXPECT_EQ(p.tint[5], int32_t(PixelToRgb(0x07E0)));
    EXPECT_EQ(p.tint[7], int32_t(PixelToRgb(0xFFFF)));
    EXPECT_EQ(p.tint[1], int32_t(PixelToRgb(0xF800)));
    EXPECT_EQ(p.tint[3], int32_t(PixelToRgb(0x0800)));
}

TEST_F(MenuLookTest, TurnButtonsWrapTheDirection) {
    for (int i = 0; i < 7; ++i) look->TurnLeft();
    EXPECT_EQ(look->preview->cur_dir, 7);
    look->TurnLeft();
    EXPECT_EQ(look->preview->cur_dir, 0);
    look->TurnRight();
    EXPECT_EQ(look->preview->cur_dir, 7);
    // The buttons themselves, pressed at their middle.
    const int bx = look->x + 68 + look->left_button->geom.w / 2, by = look->y + 40 + look->left_button->geom.h / 2;
    if (look->left_button->geom.w > 2) {
        look->OnLButtonDown(0, At(bx, by));
        EXPECT_EQ(look->preview->cur_dir, 0);
    }
}

TEST_F(MenuLookTest, HoveringACellDescribesItsEntry) {
    Feed(Look().U8('h').I16(1).I16(1).U8(1).Text("Boots", 20).Raw("fast boots"));  // entry 3: cell 1 (14, 70)
    DescPopup& popup = *g_game->desc_popup;
    EXPECT_EQ(look->OnMouseMove(0, At(look->x + 14 + 40, look->y + 110)), 1);  // the box's edges count
    EXPECT_EQ(popup.subject, look.get());
    EXPECT_EQ(popup.slot, 4);
    DescPopup::Description d;
    ASSERT_TRUE(GameWindow::DescribeSubject(popup.subject, popup.slot, d));
    EXPECT_STREQ(d.text, "fast boots");
    EXPECT_EQ(g_game->cursor->mode, 43);
    // Off the cells: nothing is described.
    EXPECT_EQ(look->OnMouseMove(0, At(look->x + 120, look->y + 5)), 0);
    EXPECT_EQ(popup.subject, nullptr);
}

TEST_F(MenuLookTest, RightClickOffTheButtonsHidesAndOpenResets) {
    Feed(Look().U8(0).Raw("a b c d e"));
    look->preview->cur_dir = 5;
    EXPECT_EQ(look->OnRButtonDown(0, At(look->x + 120, look->y + 150)), 0);
    EXPECT_FALSE(look->IsShown());
    EXPECT_EQ(look->preview->cur_dir, 5);  // kept between inspections
    look->Open(0);
    EXPECT_EQ(look->preview->cur_dir, 0);
    EXPECT_STREQ(look->look_name, "");
    EXPECT_EQ(look->x, 0);
    EXPECT_EQ(look->y, (550 - look->h) / 2);
}

}  // namespace
