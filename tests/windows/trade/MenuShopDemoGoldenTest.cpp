// Golden picture of the item mall on the demo data (the packs the build makes
// in demo/): the goods the demo server sends when the mall opens, one good
// chosen with a quantity of two. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuShop.h"

namespace {

const std::string kDemoDir = std::string(VD_BINARY_DIR) + "/demo";

class MenuShopDemoGoldenTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/shop.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        MakeGameObjects();
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        WFile::OpenDataFile("item/bag.dat");
        label = test_fonts::MakeFont(14);
        wrapped = test_fonts::MakeFont(13);
        plain = test_fonts::MakeFont(16);
        g_hudText.label = label.get();
        g_hudText.wrapped = wrapped.get();
        g_hudText.plain = plain.get();
        shop = std::make_unique<MenuShop>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        shop.reset();
        g_hudText.label = g_hudText.wrapped = g_hudText.plain = nullptr;
        label.reset();
        wrapped.reset();
        plain.reset();
        if (WFile::IsDataFileOpen("item/bag.dat")) WFile::CloseDataFile("item/bag.dat");
        GlobalsFixture::TearDown();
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
    std::unique_ptr<WFont> label, wrapped, plain;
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
    golden::Check(golden::FromCanvas(canvas), "mall_demo", "tests/windows/trade/golden");
}

}  // namespace
