// Golden picture of the item mall on the demo data (the packs the build makes
// in demo/): the goods the demo server sends when the mall opens, one good
// chosen with a quantity of two; each price reads as one number with its
// point. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoWindowData.h"
#include "support/GoldenPicture.h"
#include "support/WindowsFixture.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuShop.h"

namespace {

class MenuShopDemoGoldenTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/shop.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
        shop = std::make_unique<MenuShop>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        shop.reset();
        demo.Close();
        WindowsFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        wintest::Payload p(b);
        shop->OnShopMessage(p.View());
    }
    void Good(int key, int a, int c, uint16_t icon, const char* name, const char* desc) {
        Feed(RecordBuilder::Long(69)
                 .U8(3)
                 .U8(1)
                 .U8(uint8_t(key))
                 .I32(a)
                 .I32(0)
                 .I32(c)
                 .U16(icon)
                 .I16(0)
                 .U8(0)
                 .U8(0)
                 .Text(name, 40)
                 .Raw(desc));
    }
    DemoWindowData demo;
    std::unique_ptr<MenuShop> shop;
};

TEST_F(MenuShopDemoGoldenTest, TheDemoMallWithAGoodChosen) {
    // What the demo server sends for "buyitem".
    Feed(RecordBuilder::Long(69).U8(2).I32(12345).I32(0));
    Good(1, 125, 100, 1, "Healing Herb", "Restores 200 health.");
    Good(2, 35, 30, 3, "Bread", "Fresh from the Greenvale oven.");
    Good(3, 990, 800, 4, "Leather Cap", "Defence +4.");
    Feed(RecordBuilder::Long(69).U8(1).U8(0));
    ASSERT_TRUE(shop->IsShown());
    shop->SetPos(0, 0);
    // The player clicks the herb's icon and raises the quantity once.
    ASSERT_EQ(shop->OnLButtonDown(0, wintest::At(50, 160)), 1);
    shop->CountUp();
    ASSERT_EQ(shop->totals[0].whole, 25);
    WCanvas canvas(shop->w, shop->h);
    canvas.Clear(0);
    shop->Draw(&canvas);
    // The herb's 12.5 stands in the price column as one number: nothing is
    // drawn in a second column after a gap.
    const auto inked = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += canvas.PixelAt(x, y) == RgbToPixel(0x000000);
        return n;
    };
    constexpr int kPriceY = 155, kRowH = 16;
    EXPECT_GT(inked(164, 200, kPriceY, kPriceY + kRowH), 0) << "no price in the price column";
    EXPECT_EQ(inked(200, 260, kPriceY, kPriceY + kRowH), 0) << "a second number stands after the price";
    golden::Check(golden::FromCanvas(canvas), "mall_demo", "tests/windows/trade/golden");
}

}  // namespace
