// Golden picture of the trade window on the demo data (the packs the build
// makes in demo/): Tobin's locked offer of two loaves and 20 gold, as the demo
// server sends it. Each count of the partner's cells must read on the
// window's background. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "support/DemoWindowData.h"
#include "support/GoldenPicture.h"
#include "support/WindowFootprint.h"
#include "support/WindowsFixture.h"
#include "ui/PopupMenu.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuExchange.h"

namespace {

class MenuExchangeDemoGoldenTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/exchange.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
        trade = std::make_unique<MenuExchange>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        trade.reset();
        demo.Close();
        WindowsFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        wintest::Payload p(b);
        trade->OnTradeMessage(p.View());
    }
    DemoWindowData demo;
    std::unique_ptr<MenuExchange> trade;
};

TEST_F(MenuExchangeDemoGoldenTest, ThePartnersLockedOfferWithItsCounts) {
    Feed(RecordBuilder::Long(38).U8(1).I32(1).Text("Tobin", 20));
    ASSERT_TRUE(trade->IsShown());
    // Two loaves (icon 3) in the first cell, a herb (icon 1) in the fifth, 20 gold.
    RecordBuilder offer = RecordBuilder::Long(38).U8(2);
    for (int k = 0; k < MenuExchange::kOwnCells; ++k) {
        const bool bread = k == 0, herb = k == 4;
        offer.I32(bread ? 0x1F9 : herb ? 0x1FA : 0).I16(bread ? 3 : herb ? 1 : 0).I16(bread ? 2 : herb ? 5 : 0).U8(0);
    }
    Feed(offer.I32(20));
    ASSERT_TRUE(trade->partner_locked);
    ASSERT_EQ(trade->cells[MenuExchange::kOwnCells].count, 2);
    trade->SetPos(0, 0);
    WCanvas canvas(trade->w, trade->h);
    canvas.Clear(0);
    trade->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "exchange_demo", "tests/windows/trade/golden");
}

// The partner's pet menu opens at the clicked row and is drawn there, wherever
// the window stands (its place on the game area is not added twice).
TEST_F(MenuExchangeDemoGoldenTest, ThePartnersPetMenuIsDrawnAtItsRow) {
    Feed(RecordBuilder::Long(38).U8(1).I32(1).Text("Tobin", 20));
    ASSERT_TRUE(trade->IsShown());
    trade->SetPos(160, 90);
    auto drawn = [&] {
        auto canvas = std::make_unique<WCanvas>(800, 600);
        canvas->Clear(0);
        // As the game screen draws them (it draws the windows' menus, in
        // front of every window): the window's open menus, then the window.
        const ViewOrigin v = CurrentViewOrigin();
        for (PopupMenu* m : g_popupMenus)
            if (m->owner == trade.get() && m->IsOpen()) m->Draw(canvas.get(), nullptr, v.x, v.y);
        trade->Draw(canvas.get());
        return canvas;
    };
    const auto closed = drawn();
    trade->OnPartnerPetList(1, 0);
    const PopupMenu& menu = *trade->pet_menu;
    ASSERT_TRUE(menu.IsOpen());
    const window_test::Corner at = window_test::FirstChange(*closed, *drawn());
    ASSERT_GE(at.x, 0) << "the menu is drawn nowhere";
    EXPECT_NEAR(at.x, menu.x, 4);
    EXPECT_NEAR(at.y, menu.y, 4);
}

}  // namespace
