// Golden picture of the crafting window on the demo data (the packs the build
// makes in demo/): the herbalist's craft from the demo server's compound
// records, a recipe chosen, and the bag of the demo hero. Skipped when the demo
// data was not built.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CraftFixture.h"
#include "engine/WCanvas.h"
#include "support/DemoWindowData.h"
#include "support/GoldenPicture.h"
#include "support/WindowsFixture.h"
#include "ui/TreeCtrl.h"

namespace {

class CompoundWndDemoGoldenTest : public CraftFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/compoundwnd.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
        W().compound = std::make_unique<MenuCompoundWnd>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        if (g_game) W().compound.reset();  // a skipped set-up made no game
        demo.Close();
        WindowsFixture::TearDown();
    }

    DemoWindowData demo;
};

TEST_F(CompoundWndDemoGoldenTest, TheHerbalistsCraft) {
    MenuCompoundWnd& c = Craft();
    ASSERT_EQ(c.products.Count(), 9u);                // the demo's products, the keen sword and the oil among them
    EXPECT_STREQ(c.products.Find(5)->name, "Tonic");  // the display name of vlpd.txt
    // What the demo server sends at login.
    const char* craftName = MenuCompoundWnd::kCraftNames[7];
    Feed(RecordBuilder::Short(96).U8(1).U16(8).U16(3).I32(0).Raw(craftName));
    Feed(RecordBuilder::Short(96).U8(4).U16(8).U16(1).Raw("Remedies"));
    Feed(RecordBuilder::Short(96).U8(6).U16(8).U16(1).I32(801).Raw("Herb Tonic"));
    Feed(RecordBuilder::Short(96).U8(8).U16(8).U16(1).I32(801).U16(5).I8(0).I8(0).U16(0).U16(1).U16(2).U16(3).U16(1));
    Feed(RecordBuilder::Short(96).U8(6).U16(8).U16(1).I32(802).Raw("Travel Bread"));
    PutItem(0, 501, 8, 5);  // healing herbs (the demo's herb icon)
    PutItem(2, 503, 3, 3);  // bread
    // The skill window's assistant page opens the craft.
    c.SelectCraft(craftName);
    c.SetCraftIndex(craftName);
    c.Show(true);
    c.SetPos(0, 0);
    // The player opens the group and clicks the tonic.
    TreeNode* group = c.tree->display_root->GetChild(0);
    ASSERT_NE(group, nullptr);
    group->expanded = 1;
    c.tree->Relayout();
    RecipeNode* tonic = Recipe(8, 1, 801);
    ASSERT_NE(tonic, nullptr);
    const int rowY = c.tree->GetScreenY() + tonic->row * c.tree->row_height + 2;
    c.OnLButtonDown(0, LPARAM((uint32_t(rowY) << 16) | uint32_t(c.tree->GetScreenX() + 40)));
    ASSERT_EQ(c.recipe, &tonic->record);
    WCanvas canvas(c.w, c.h);
    canvas.Clear(0);
    c.Draw(&canvas);
    EXPECT_EQ(c.max, 2);
    EXPECT_EQ(c.count, 2);
    golden::Check(golden::FromCanvas(canvas), "compoundwnd_demo", "tests/windows/character/golden");
}

}  // namespace
