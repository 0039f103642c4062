// The repair window: repair and appraisal requests by click position and
// mode, their pauses, the worn positions' tips and description requests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/DescPopup.h"
#include "windows/trade/MenuRepair.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using tradetest::Lines;
using wintest::At;
using wintest::Sent;

class MenuRepairTest : public tradetest::TradeFixture {
protected:
    void SetUp() override {
        TradeFixture::SetUp();
        g_game->windows->repair = std::make_unique<MenuRepair>(nullptr, 0, 0, 0, 0);
        r = g_game->windows->repair.get();
        r->SetBagKinds(24242424);
        Prepare(1, 0x66);
        r->Show(true);
        Sent();
    }
    void Prepare(int mode, int32_t smith) {
        wintest::Payload p(RecordBuilder::Long(82).U8(uint8_t(mode)).I32(smith));
        r->Setup(p.View());
    }
    int Click(int rx, int ry) {
        g_fakeNow += 1000;  // past the pause between requests
        return r->OnLButtonDown(0, At(r->x + rx, r->y + ry));
    }
    MenuRepair* r = nullptr;
};

TEST_F(MenuRepairTest, RepairLinesByPlaceAndMode) {
    Put(96, 0x10, 1);   // worn position 0
    Put(103, 0x11, 1);  // worn position 7
    Put(7, 0x12, 1);    // bag cell 7
    Put(8, 0x13, 5);    // not equipment
    struct Case {
        const char* name;
        int mode, rx, ry;
        Lines lines;
    };
    const Case cases[] = {
        {"a worn item, mode 1", 1, 30, 40, {"repair > 66# 10#\r\n"}},
        {"the last worn position, mode 2", 2, 210, 150, {"repair >> 66# 11#\r\n"}},
        {"a bag cell", 1, 18 + 36 + 5, 228 + 38 + 5, {"repair > 66# 12#\r\n"}},
        {"not equipment", 1, 18 + 72 + 5, 228 + 38 + 5, {}},
        {"an empty worn position", 1, 30, 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.mode, 0x66);
        EXPECT_EQ(Click(c.rx, c.ry), 1);
        EXPECT_EQ(Sent(), c.lines);
    }
}

TEST_F(MenuRepairTest, RequestsWithinHalfASecondAreIgnoredPerKind) {
    Put(96, 0x10, 1);
    Click(30, 40);
    r->OnLButtonDown(0, At(r->x + 30, r->y + 40));
    EXPECT_EQ(Sent(), Lines{"repair > 66# 10#\r\n"});
    // A right click asks like a left click.
    g_fakeNow += 600;
    EXPECT_EQ(r->OnRButtonDown(0, At(r->x + 30, r->y + 40)), 1);
    EXPECT_EQ(Sent(), Lines{"repair > 66# 10#\r\n"});
    EXPECT_TRUE(r->IsShown());
}

TEST_F(MenuRepairTest, AppraisalModeMovesTheRowsAndIgnoresWornPositions) {
    r->full_h = 420;
    r->judge_h = 300;  // rows move up by 120
    r->SetAppraisal(true);
    Put(96, 0x10, 1);
    Put(0, 0x20, 1);
    EXPECT_EQ(Click(30, 40), 0);
    Click(20, 228 - 120 + 5);
    EXPECT_EQ(Sent(), Lines{"repair < 66# 20#\r\n"});
    // The repair-all button is not there in this mode.
    Click(185 + 2, 380 + 2);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuRepairTest, TabsOfPagesWithoutABagTakeTheClickButKeepThePage) {
    r->SetBagKinds(24);
    EXPECT_EQ(Click(36 + 44 + 5, 207), 1);
    EXPECT_EQ(r->page, 0);
    r->SetBagKinds(2424);
    Click(36 + 44 + 5, 207);
    EXPECT_EQ(r->page, 1);
}

TEST_F(MenuRepairTest, HoveringWornPositions) {
    Put(97, 0x10, 1);  // worn position 4
    r->OnMouseMove(0, At(r->x + 210, r->y + 40));
    EXPECT_EQ(Sent(), Lines{"desc 2\r\n"});
    EXPECT_EQ(g_game->desc_popup->slot, 98);
    r->OnMouseMove(0, At(r->x + 210, r->y + 40));
    EXPECT_EQ(Sent(), Lines{});
    // An empty position shows its name.
    std::strcpy(g_game->desc_popup->text, "");
    r->OnMouseMove(0, At(r->x + 20, r->y + 40));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(g_game->desc_popup->subject, nullptr);
}

TEST_F(MenuRepairTest, RepairAllAndTheConfirmedCost) {
    r->RepairAll();
    Prepare(2, 0x66);
    r->RepairAll();
    r->item_id = 0x99;
    r->SendRepair();
    EXPECT_EQ(Sent(), (Lines{"repair > 66# all\r\n", "repair >> 66# all\r\n", "repair >> 66# 99#\r\n"}));
}

}  // namespace
