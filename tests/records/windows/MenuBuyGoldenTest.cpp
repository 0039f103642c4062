// The shop window as the player sees it, drawn from the demo data: the demo
// smith's four goods, the first (the sword) chosen twice. Skipped when the
// demo data was not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "records/TradeMsg.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/DemoWindowData.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "support/RecordBuilder.h"
#include "support/TestFonts.h"
#include "support/WindowFootprint.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/trade/MenuBuy.h"

namespace {

class MenuBuyGoldenTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/buy.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
        MakeGameObjects();
    }
    void TearDown() override {
        demo.Close();
        GlobalsFixture::TearDown();
    }
    static void Feed(const RecordBuilder& b) {
        auto bytes = b.Build();
        HandleShopOpenMsg(RecordView(bytes.data(), bytes.size()));
    }
    DemoWindowData demo;
};

TEST_F(MenuBuyGoldenTest, NpcShopWithAChosenGood) {
    Feed(RecordBuilder::Short(40).U8(0).U8(0).U32(0x21).Raw(std::string(12, 'o')));
    // Garrick's goods as the demo server sends them: price, icon, stack, quality, name.
    Feed(RecordBuilder::Short(40).U8(1).I32(120).I16(2).I16(1).U8(0).U8(1).Text("Short Sword"));
    Feed(RecordBuilder::Short(40).U8(2).I32(90).I16(4).I16(1).U8(0).U8(2).Text("Leather Cap"));
    Feed(RecordBuilder::Short(40).U8(3).I32(15).I16(1).I16(1).U8(0).U8(0).Text("Healing Herb"));
    Feed(RecordBuilder::Short(40).U8(4).I32(5).I16(3).I16(1).U8(0).U8(0).Text("Bread"));
    g_roleAttr->cash = 1250;
    MenuBuy& buy = *g_game->windows->buy;
    buy.SetPos(10, 10);
    buy.OnLButtonDown(0, LPARAM((uint32_t(10 + 33 + 5) << 16) | uint32_t(10 + 13 + 5)));
    buy.OnShopAdd();
    ASSERT_EQ(buy.total, 240);
    WCanvas canvas(250, 340);
    canvas.Clear(0);
    buy.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "buy_npc_shop_demo", "tests/windows/trade/golden");
}

// With no good chosen the count reads "0" in the count's own place between
// the minus and plus buttons, as a chosen good brought down to 0 does: not
// over the minus button.
TEST_F(MenuBuyGoldenTest, AnEmptyCountSitsWhereAChosenCountDoes) {
    Feed(RecordBuilder::Short(40).U8(0).U8(0).U32(0x21).Raw(std::string(12, 'o')));
    Feed(RecordBuilder::Short(40).U8(1).I32(12).I16(1).I16(0).U8(0).U8(1).Text("Herb"));
    g_roleAttr->cash = 10000;
    MenuBuy& buy = *g_game->windows->buy;
    buy.SetPos(0, 0);
    const auto count_row = [&] {
        WCanvas canvas(250, 340);
        canvas.Clear(0);
        buy.Draw(&canvas);
        std::vector<uint16_t> pixels;
        for (int y = buy.sub_button->geom.y - 2; y < buy.sub_button->geom.y + buy.sub_button->geom.h + 2; ++y)
            for (int x = 0; x < canvas.GetW(); ++x) pixels.push_back(canvas.PixelAt(x, y));
        return pixels;
    };
    const auto none = count_row();
    buy.OnLButtonDown(0, LPARAM((uint32_t(33 + 5) << 16) | uint32_t(13 + 5)));
    ASSERT_EQ(buy.selected, 0);
    buy.OnShopSub();
    ASSERT_EQ(buy.goods[0].chosen, 0);
    EXPECT_EQ(none, count_row());
}

}  // namespace

// The pet list's menu opens at the clicked row and is drawn there, wherever
// the window stands: the menu keeps its place on the game area, so the
// window's own position is not added again when it is drawn.
TEST_F(MenuBuyGoldenTest, APetMenuIsDrawnAtTheRowItOpenedAt) {
    Feed(RecordBuilder::Short(40).U8(0).U8(1).U32(0x21).Raw(std::string(12, 'o')));
    Feed(RecordBuilder::Short(40).U8(25).I32(300).I16(0).I16(0).U8(0).U8(0).Text(
        "Moss Sprite"));  // entries past the 24 goods are pets
    MenuBuy& buy = *g_game->windows->buy;
    ASSERT_EQ(buy.pet_count, 1);
    buy.SetPos(160, 90);
    buy.page = 1;
    auto drawn = [&] {
        auto canvas = std::make_unique<WCanvas>(800, 600);
        canvas->Clear(0);
        // As the game screen draws them: the open menus, then the window.
        g_game->DrawPopupMenus(canvas.get());
        buy.Draw(canvas.get());
        return canvas;
    };
    const auto closed = drawn();
    buy.OnShopPetList(1, 0);
    const PopupMenu& menu = *buy.pet_menu;
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_GT(menu.x, 160);
    const window_test::Corner at = window_test::FirstChange(*closed, *drawn());
    ASSERT_GE(at.x, 0) << "the menu is drawn nowhere";
    EXPECT_NEAR(at.x, menu.x, 4);
    EXPECT_NEAR(at.y, menu.y, 4);
}

// A stall's pet is sold one at a time: the figure under its name is its
// price and carries the unit price's label, not the goods' count label.
TEST_F(MenuBuyGoldenTest, APetsFigureIsLabelledAsItsPrice) {
    Feed(RecordBuilder::Short(40).U8(0).U8(1).U32(0x21).Raw(std::string(12, 'o')));
    Feed(RecordBuilder::Short(40).U8(25).I32(600).I16(0).I16(0).U8(0).U8(0).Text("Moss Sprite"));
    MenuBuy& buy = *g_game->windows->buy;
    ASSERT_EQ(buy.pet_count, 1);
    buy.SetPos(0, 0);
    buy.page = 1;
    buy.selected_pet = 0;
    const auto drawn = [&] {
        WCanvas canvas(250, 340);
        canvas.Clear(0);
        buy.Draw(&canvas);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < canvas.GetH(); ++y)
            for (int x = 0; x < canvas.GetW(); ++x) pixels.push_back(canvas.PixelAt(x, y));
        return pixels;
    };
    // The page drawn again with one text line reworded: the page shows that
    // line exactly when the drawing changes.
    const auto with_line = [&](int line, const char* text) {
        char reworded[16];
        std::snprintf(reworded, sizeof reworded, "%s", text);
        char* kept = g_textLines[line];
        g_textLines[line] = reworded;
        const auto pixels = drawn();
        g_textLines[line] = kept;
        return pixels;
    };
    const auto page = drawn();
    const struct {
        int line;
        bool shown;
    } kCases[] = {{33, false}, {34, true}, {35, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(with_line(c.line, "Wwwwwwww") != page, c.shown);
    }
}
