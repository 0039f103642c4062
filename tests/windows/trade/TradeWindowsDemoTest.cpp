// Trade windows on the demo data, as the player reads them: the storage and
// stall buttons' captions fit inside their buttons and side by side do not
// overlap; the stall's price field ends before its currency word; the point
// card pages name the points they show. Skipped when the demo data was not
// built.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/RoleAttr.h"
#include "support/DemoSet.h"
#include "support/DemoWindowData.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/TextRenderer.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuSell.h"

namespace {

class TradeWindowsDemoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        for (const char* pack : {"/menu/pawn.dat", "/menu/sell.dat", "/menu/DianCard.dat"})
            if (!std::filesystem::exists(kDemoDir + pack)) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        MakeGameObjects();
        demo.Open();
    }
    void TearDown() override {
        demo.Close();
        WindowsFixture::TearDown();
    }
    DemoWindowData demo;
};

// A row of captioned buttons, left to right, as its window places them.
struct ButtonRow {
    const char* window;
    std::function<std::vector<const MenuButton*>()> buttons;
};

TEST_F(TradeWindowsDemoTest, EachCaptionFitsItsButtonAndNeighboursDoNotOverlap) {
    MenuPawn pawn(nullptr, 0, 0, 0, 0);
    MenuSell stall(nullptr, 0, 0, 0, 0);
    const ButtonRow rows[] = {
        {"storage",
         [&] {
             return std::vector<const MenuButton*>{pawn.deposit_button.get(), pawn.withdraw_button.get()};
         }},
        {"stall",
         [&] {
             return std::vector<const MenuButton*>{stall.put_on_sale_button.get(), stall.take_off_button.get()};
         }},
    };
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.window);
        const std::vector<const MenuButton*> list = row.buttons();
        for (size_t i = 0; i < list.size(); ++i) {
            const MenuButton* b = list[i];
            ASSERT_NE(b, nullptr);
            ASSERT_NE(b->font, nullptr) << b->caption;
            ASSERT_GT(b->caption_len, 0);
            EXPECT_LE(TextRenderer::MeasureText(b->font, b->caption), b->geom.w)
                << "\"" << b->caption << "\" is wider than its " << b->geom.w << "-pixel button";
            if (i > 0) {
                EXPECT_LE(list[i - 1]->geom.x + list[i - 1]->geom.w, b->geom.x);
            }
        }
    }
}

// The stall's price field, painted on each page's background, ends before the
// currency word that follows the price: no field colour lies under the word.
TEST_F(TradeWindowsDemoTest, TheStallPriceFieldEndsBeforeItsCurrencyWord) {
    struct Page {
        int page, inside_x, currency_x, field_y;
        const char* golden;
    };
    constexpr int kFieldH = 18;
    for (const Page& p : {Page{0, 100, 165, 246, "sell_items_demo"}, Page{1, 135, 200, 155, "sell_pets_demo"}}) {
        SCOPED_TRACE(p.page);
        MenuSell stall(nullptr, 0, 0, 0, 0);
        stall.SetPos(0, 0);
        stall.page = p.page;
        stall.SelectPageButtons();
        WCanvas canvas(stall.w, stall.h);
        canvas.Clear(0);
        stall.Draw(&canvas);
        const uint16_t field = canvas.PixelAt(p.inside_x, p.field_y + kFieldH / 2);  // inside the empty price box
        for (int y = p.field_y + 1; y < p.field_y + kFieldH - 1; ++y)
            for (int x = p.currency_x; x < p.currency_x + 12; ++x)
                EXPECT_NE(canvas.PixelAt(x, y), field) << "the price field reaches x " << x << " at y " << y;
        golden::Check(golden::FromCanvas(canvas), p.golden, "tests/windows/trade/golden");
    }
}

// The point-card pages show the player's money ("Money:1,250") and, further
// right, his mall points: a label of the page's picture stands just left of the
// points, so they do not read as a bare number.
TEST_F(TradeWindowsDemoTest, ThePointCardPagesNameThePoints) {
    struct Page {
        int page, balance_x;
        const char* golden;
    };
    g_roleAttr->cash = 1250;
    for (const Page& p : {Page{0, 297, "diancard_sale_demo"}, Page{1, 220, "diancard_market_demo"}}) {
        SCOPED_TRACE(p.page);
        MenuDianCard cards(nullptr, 0, 0, 0, 0);
        cards.page = p.page;
        cards.LayoutPage();
        cards.point_balance = 340;
        cards.SetPos(0, 0);
        ASSERT_NE(cards.background, nullptr);
        ASSERT_TRUE(cards.background->HasPicture());
        WCanvas back(cards.w, cards.h);
        back.Clear(0);
        back.SetPos(0, 0);
        back.Draw(cards.background->sprite, 0);
        constexpr int kBalanceY = 39, kLineH = 14, kLabelW = 50;
        // Each row against the window's own fill further left on that row.
        int marks = 0;
        for (int y = kBalanceY; y < kBalanceY + kLineH; ++y) {
            const uint16_t fill = back.PixelAt(p.balance_x - kLabelW - 4, y);
            for (int x = p.balance_x - kLabelW; x < p.balance_x - 2; ++x) marks += back.PixelAt(x, y) != fill;
        }
        EXPECT_GT(marks, 0) << "nothing names the points left of them";
        WCanvas canvas(cards.w, cards.h);
        canvas.Clear(0);
        cards.Draw(&canvas);
        golden::Check(golden::FromCanvas(canvas), p.golden, "tests/windows/trade/golden");
    }
}

}  // namespace
