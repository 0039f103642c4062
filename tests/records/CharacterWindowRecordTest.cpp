// Records 37, 86 and 162 reaching the mixing, inspect and hair change windows
// through the dispatcher, whole, cut and broken.
#include <gtest/gtest.h>

#include "records/RecordFixture.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuHairChange.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

class CharacterWindowRecordTest : public RecordFixture {};

TEST_F(CharacterWindowRecordTest, MixRecordOpensItsWindowOrSetsTheRate) {
    struct Case {
        uint8_t subtype;
        bool proficiency_shown, spar_shown, item_shown;
    };
    const Case cases[] = {
        {3, true, false, true},
        {2, false, true, true},
        {1, false, false, false},
        {4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.subtype));
        W().equip_proficiency.reset();
        W().spar_compound.reset();
        W().item_wnd.reset();
        Feed(RecordBuilder::Short(37).U8(c.subtype).U8(9));
        EXPECT_EQ(W().equip_proficiency && W().equip_proficiency->IsShown(), c.proficiency_shown);
        EXPECT_EQ(W().spar_compound && W().spar_compound->IsShown(), c.spar_shown);
        EXPECT_EQ(W().item_wnd && W().item_wnd->IsShown(), c.item_shown);
    }
    // The rate answer, also while the window is hidden; a cut record reads 0.
    Feed(RecordBuilder::Short(37).U8(0).U8(230));
    EXPECT_EQ(W().equip_proficiency->rate, 230);
    EXPECT_FALSE(W().equip_proficiency->IsShown());
    FeedTight(RecordBuilder::Short(37).U8(0));
    EXPECT_EQ(W().equip_proficiency->rate, 0);
}

TEST_F(CharacterWindowRecordTest, LookRecordsInBothForms) {
    Feed(RecordBuilder::Short(86).U8(0).Raw("Ann(2) b c d e"));
    ASSERT_TRUE(W().look);
    EXPECT_TRUE(W().look->IsShown());
    EXPECT_STREQ(W().look->look_name, "Ann");
    Feed(RecordBuilder::Long(86).U8('g').I16(12).I16(3).U8(2).Text("Ring", 20).Raw("shiny"));
    EXPECT_EQ(W().look->entries[2].icon, 12);
    EXPECT_STREQ(W().look->entries[2].desc, "shiny");
    // Cut short: the name runs to the record's end, the rest reads empty.
    FeedTight(RecordBuilder::Short(86).U8('h').I16(1).I16(1).U8(1).Raw("Bo"));
    EXPECT_STREQ(W().look->entries[3].name, "Bo");
    EXPECT_STREQ(W().look->entries[3].desc, "");
    // A header that claims more than arrived.
    FeedTight(RecordBuilder::Short(86).U8('i').I16(5).SetN(200));
}

TEST_F(CharacterWindowRecordTest, HairWindowOpensOnceAndTheFaceIsKept) {
    Feed(RecordBuilder::Short(162).U8(12).I32(1003).Text("", 10));
    EXPECT_EQ(g_hero->face, 1003);
    Feed(RecordBuilder::Short(162).U8(11));
    ASSERT_TRUE(W().hair_change);
    EXPECT_TRUE(W().hair_change->IsShown());
    EXPECT_EQ(W().hair_change->face, 2);
    W().hair_change->OnFaceNext();
    Feed(RecordBuilder::Short(162).U8(11));  // while shown: the choice stays
    EXPECT_EQ(W().hair_change->face, 3);
}

TEST_F(CharacterWindowRecordTest, BrokenRecordsAreDroppedWithoutACrash) { FeedBrokenRecords({37, 86, 162}); }

}  // namespace
