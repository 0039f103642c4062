// Trade, item and shop records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/RecordFixture.h"
#include "scene/ItemBag.h"
#include "ui/DescPopup.h"
#include "ui/MenuMessageWnd.h"
#include "ui/TradeGoodsList.h"
#include "windows/character/MenuSkill.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuRepair.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"
#include "windows/trade/MenuSteal.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

class TradeRecordTest : public RecordFixture {
protected:
    static RecordBuilder Offer(uint8_t sub, int32_t firstId, uint32_t money) {
        auto b = RecordBuilder::Short(38).U8(sub);
        for (int i = 0; i < 6; ++i) b.I32(i == 0 ? firstId : 0).I16(-2).I16(7).U8(1);
        return b.U32(money);
    }
    static void PutItem(int position, int32_t id, const char* name, int16_t count = 1) {
        Feed(RecordBuilder::Short(43).I32(id).U8(uint8_t(position)).I16(5).I16(count).Bytes({0, 0, 0, 0}).Text(name));
    }
};

TEST_F(TradeRecordTest, TradeStartKeepsNineteenBytesOfTheName) {
    Feed(RecordBuilder::Short(38).U8(1).U32(77).Text(std::string(30, 'n')));
    MenuExchange& t = *W().exchange;
    EXPECT_EQ(t.trade_id, 77);
    EXPECT_EQ(std::string(t.partner_name), std::string(19, 'n'));
    EXPECT_TRUE(t.IsShown());
}

TEST_F(TradeRecordTest, PartnerOfferEnablesAcceptOnlyAfterOwnSubmission) {
    Feed(Offer(2, 555, 1234));
    MenuExchange& t = *W().exchange;
    EXPECT_EQ(t.cells[6].id, 555);
    EXPECT_EQ(t.cells[6].icon, -2);
    EXPECT_EQ(t.cells[6].count, 7);
    EXPECT_EQ(t.cells[6].kind, 1);
    EXPECT_EQ(t.partner_money, 1234);
    EXPECT_EQ(t.partner_locked, 1);
    EXPECT_FALSE(t.AcceptEnabled());
    t.own_locked = 1;
    Feed(Offer(2, 556, 1));
    EXPECT_TRUE(t.AcceptEnabled());
    // Withdrawn: the partner's side emptied, the button off.
    Feed(RecordBuilder::Short(38).U8(3));
    EXPECT_EQ(t.cells[6].id, 0);
    EXPECT_EQ(t.partner_money, 0);
    EXPECT_EQ(t.partner_locked, 0);
    EXPECT_FALSE(t.AcceptEnabled());
}

TEST_F(TradeRecordTest, OfferCutShortIsDropped) {
    auto b = Offer(2, 555, 1234);
    auto bytes = b.Build();
    bytes.resize(40);
    bytes[0] = 39;
    bytes[39] = 0;
    DispatchServerMsg(bytes.data(), bytes.size());
    ASSERT_TRUE(W().exchange);
    EXPECT_EQ(W().exchange->cells[6].id, 0);
    EXPECT_EQ(W().exchange->partner_locked, 0);
}

TEST_F(TradeRecordTest, ItemDescriptionFillsTradeCellAndBagButNotPartnerCells) {
    PutItem(1, 900, "sword");
    Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("p"));
    MenuExchange& t = *W().exchange;
    t.cells[2].id = 900;
    t.cells[10].id = 901;
    Feed(RecordBuilder::Short(49).I32(900).Text("a fine sword"));
    EXPECT_STREQ(t.cells[2].desc, "a fine sword");
    EXPECT_STREQ(g_game->item_bag->GetDesc(0), "a fine sword");
    Feed(RecordBuilder::Short(49).I32(901).Text("not here"));
    EXPECT_STREQ(t.cells[10].desc, "");
    // Subtype 6 is the partner's way.
    Feed(RecordBuilder::Short(38).U8(6).I32(901).Text("partner item"));
    EXPECT_STREQ(t.cells[10].desc, "partner item");
}

TEST_F(TradeRecordTest, ItemDescriptionOfTheDiceWindowAndExtraRows) {
    g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    Feed(RecordBuilder::Short(49).I32(49).Text("row two"));
    EXPECT_STREQ(g_game->windows->item_wnd->bag_desc[1], "row two");
    W().throw_sice = std::make_unique<MenuThrowSice>(nullptr, 0, 0, 0, 0);
    W().throw_sice->subject_id = 3000;
    W().throw_sice->Show(true);
    Feed(RecordBuilder::Long(49).I32(3000).Text(std::string(600, 'd')));
    EXPECT_EQ(std::strlen(W().throw_sice->desc), 499u);
}

TEST_F(TradeRecordTest, CountOnFirstPageUpdatesKeySlotsElseOnlyTheCount) {
    PutItem(1, 10, "herb", 2);
    PutItem(2, 11, "herb", 3);
    PutItem(31, 12, "herb", 1);
    W().skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    auto& key = W().skill->key_slots[4];
    key.item_icon = 7;
    std::strcpy(key.item_name, "herb");
    std::string shortcut;
    int shortcutTotal = -1;
    g_recordHooks.update_item_count = [&](const char* n, int total) {
        shortcut = n;
        shortcutTotal = total;
    };
    Feed(RecordBuilder::Short(78).I32(10).I16(5));
    EXPECT_EQ(g_game->item_bag->GetCount(0), 5);
    EXPECT_EQ(key.item_count, 9);  // 5 + 3 + 1
    EXPECT_EQ(Screen().key_bar_dirty, 1);
    EXPECT_EQ(shortcut, "herb");
    EXPECT_EQ(shortcutTotal, 9);
    key.item_count = 0;
    shortcutTotal = -1;
    Feed(RecordBuilder::Short(78).I32(12).I16(4));  // bag position 31: slot 30
    EXPECT_EQ(g_game->item_bag->GetCount(30), 4);
    EXPECT_EQ(key.item_count, 0);
    EXPECT_EQ(shortcutTotal, -1);
    g_recordHooks.update_item_count = nullptr;
}

TEST_F(TradeRecordTest, MallBalanceIsTruncatedTowardZero) {
    Feed(RecordBuilder::Short(69).U8(2).I32(-25));
    EXPECT_EQ(W().dian_card->point_balance, -2);
    EXPECT_STREQ(W().shop->amount_text1, "-2");  // the mall got the payload from its subtype
    // The long form never touches the market.
    W().dian_card->point_balance = 7;
    Feed(RecordBuilder::Long(69).U8(2).I32(-100));
    EXPECT_EQ(W().dian_card->point_balance, 7);
    EXPECT_STREQ(W().shop->amount_text1, "-10");
}

TEST_F(TradeRecordTest, RepairCostQuestionAndConfirmation) {
    Feed(RecordBuilder::Short(82).U8(0).U32(1500).U32(3));
    MenuRepair& repair = *W().repair;
    EXPECT_EQ(repair.cost, 1500);
    EXPECT_EQ(repair.cost_extra, 3);
    MenuMessageWnd& box = *W().message_box;
    EXPECT_NE(std::string(box.Text()).find("1500"), std::string::npos);
    EXPECT_EQ(std::string(box.Text()).find("%d"), std::string::npos);
    Sent();
    box.ConfirmFirst();
    bool repairSent = false;
    for (const std::string& line : Sent()) repairSent = repairSent || line == "repair >> 0# 0#\r\n";
    EXPECT_TRUE(repairSent);
    // Other subtypes do nothing.
    Feed(RecordBuilder::Short(82).U8(9).U32(1));
    EXPECT_EQ(repair.cost, 1500);
}

TEST_F(TradeRecordTest, BagRecordsWaitWhileTheBoxSpins) {
    W().ark = std::make_unique<MenuArk>(nullptr, 0, 0, 0, 0);
    W().ark->Show(true);
    W().ark->hold = 1;
    PutItem(1, 44, "gem");
    EXPECT_FALSE(g_game->item_bag->HasItem(0));
    EXPECT_EQ(W().ark->held.size(), 1u);
    W().ark->spin_finished = 1;
    PutItem(1, 44, "gem");
    EXPECT_TRUE(g_game->item_bag->HasItem(0));
}

TEST_F(TradeRecordTest, GiveRequestOpensTheGiveWindowForTheNamedReceiver) {
    Feed(RecordBuilder::Short(144).U8(1).U8(1).I32(4242).Raw("receivername").Raw("XXXX"));
    EXPECT_EQ(Screen().give_request.target_id, 4242);
    EXPECT_STREQ(Screen().give_request.name, "receivername");
    MenuGive& give = *W().give;
    EXPECT_EQ(give.player_mode, 1);
    EXPECT_EQ(give.receiver_id, 4242);
    EXPECT_STREQ(give.receiver_name, "receivername");
    EXPECT_TRUE(give.IsShown());
}

TEST_F(TradeRecordTest, PayloadRecordsReachTheirWindows) {
    // The box game (short and long form) and the card market read the payload
    // from its subtype byte: subtype 1 shows them with the kind or page after it.
    for (RecordBuilder rec : {RecordBuilder::Short(145), RecordBuilder::Long(145)}) {
        W().ark.reset();
        Feed(rec.U8(1).U8(2).I32(0x55));
        ASSERT_TRUE(W().ark);
        EXPECT_TRUE(W().ark->IsShown());
        EXPECT_EQ(W().ark->phase, 1);
        EXPECT_EQ(W().ark->box_id, 0x55);
    }
    Feed(RecordBuilder::Short(146).U8(1).U8(2));
    ASSERT_TRUE(W().dian_card);
    EXPECT_TRUE(W().dian_card->IsShown());
    EXPECT_EQ(W().dian_card->page, 1);
}

TEST_F(TradeRecordTest, StorageAndStealRecordsReachTheirWindows) {
    Feed(RecordBuilder::Short(91).U8(1).U8(0).I32(0x77).U8(2));
    ASSERT_TRUE(W().pawn);
    EXPECT_EQ(W().pawn->keeper_id, 0x77);
    EXPECT_TRUE(W().pawn->IsShown());
    Feed(RecordBuilder::Short(91).U8(1).U8(3).I16(12).I16(4).U8(0).U8(1).Raw("ore"));
    EXPECT_EQ(W().pawn->entries[2].number, 3);
    EXPECT_EQ(W().pawn->entries[2].amount, 4);
    Feed(RecordBuilder::Short(91).U8(1).U8(3));
    EXPECT_EQ(W().pawn->entries[2].number, 0);
    Feed(RecordBuilder::Short(178).U8(0x44));
    EXPECT_TRUE(W().steal->IsShown());
}

TEST_F(TradeRecordTest, GoodsAndPawnDescriptionsFindTheirRows) {
    Feed(RecordBuilder::Short(40).U8(0).U8(0).U32(0x33));
    Feed(RecordBuilder::Short(40).U8(9).I32(10).I16(1).I16(1).U8(0).U8(1).Text("tea"));
    Feed(RecordBuilder::Short(40).U8(7).I32(10).I16(1).I16(1).U8(0).U8(1).Text("rice"));
    Feed(RecordBuilder::Short(51).U8(7).Raw("goods seven"));
    EXPECT_STREQ(W().buy->goods[1].desc, "goods seven");
    Feed(RecordBuilder::Short(51).U8(8).Raw("no row"));
    for (const auto& g : W().buy->goods) EXPECT_STRNE(g.desc, "no row");
    Feed(RecordBuilder::Short(91).U8(1).U8(0));
    W().pawn->entries[95].number = 96;
    Feed(RecordBuilder::Short(52).U8(96).Raw("pawned"));
    EXPECT_STREQ(W().pawn->entries[95].desc, "pawned");
}

TEST_F(TradeRecordTest, MoneyReachesTheShopOnlyWhileItIsShown) {
    Feed(RecordBuilder::Short(40).U8(0).U8(0).U32(0x33));
    MenuBuy& buy = *W().buy;
    Feed(RecordBuilder::Short(61).U8(70).U32(1250));
    EXPECT_EQ(buy.goods_list->money, 1250);
    buy.Show(false);
    Feed(RecordBuilder::Short(61).U8(70).U32(99));
    EXPECT_EQ(buy.goods_list->money, 1250);
}

TEST_F(TradeRecordTest, RepairPageSizesAndHiding) {
    Feed(RecordBuilder::Short(97).U8(1));
    MenuRepair& r = *W().repair;
    EXPECT_EQ(r.appraisal, 1);
    EXPECT_TRUE(r.IsShown());
    Feed(RecordBuilder::Short(97).U8(0));
    EXPECT_EQ(r.appraisal, 0);
    EXPECT_FALSE(r.IsShown());
    Feed(RecordBuilder::Short(82).U8(2));
    EXPECT_TRUE(r.IsShown());
    EXPECT_EQ(r.mode_byte, 2);
}

TEST_F(TradeRecordTest, TradeCloseAndGiveWithoutOpening) {
    Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("p"));
    Feed(RecordBuilder::Short(38).U8(0));
    EXPECT_FALSE(W().exchange->IsShown());
    Feed(RecordBuilder::Short(144).U8(0).U8(2).I32(9).Raw("name"));
    EXPECT_EQ(Screen().give_request.target_id, 9);
    EXPECT_FALSE(W().give);
}

TEST_F(TradeRecordTest, ShortOverlongAndOutOfRangeRecordsAreDropped) {
    PutItem(1, 70, "cap");
    // Removal, cooldown and swap below their lengths change nothing.
    Feed(RecordBuilder::Short(45).U8(70).U8(0));
    Feed(RecordBuilder::Short(92).U8(1));
    EXPECT_TRUE(g_game->item_bag->HasItem(0));
    // A bag position past the worn slots is refused.
    PutItem(200, 71, "ghost");
    for (int s = 0; s < ItemBag::kSlotCount; ++s) EXPECT_NE(g_game->item_bag->GetId(s), 71);
    // Subtypes above their tables.
    Feed(RecordBuilder::Short(38).U8(8).U32(1).Text("x"));
    ASSERT_TRUE(W().exchange);
    EXPECT_FALSE(W().exchange->IsShown());
    EXPECT_EQ(W().exchange->trade_id, 0);
    FeedBrokenRecords({38, 40, 41, 43, 45, 48, 49, 51, 52, 69, 78, 82, 91, 92, 97, 123, 144, 145, 146, 178});
}

}  // namespace
