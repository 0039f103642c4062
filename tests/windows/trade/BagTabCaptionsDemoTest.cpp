// The bag tabs' captions on the demo data (bag, storage, repair windows): each
// caption stands centred on its 44-pixel tab picture, as the player reads it.
// Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/DemoWindowData.h"
#include "support/WindowsFixture.h"
#include "ui/TextDraw.h"
#include "windows/trade/ItemCells.h"

namespace {

class BagTabCaptionsDemoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/repair.dat"); !why.empty()) GTEST_SKIP() << why;
        demo.Open();
    }
    void TearDown() override {
        demo.Close();
        WindowsFixture::TearDown();
    }
    DemoWindowData demo;
};

TEST_F(BagTabCaptionsDemoTest, CaptionsStandCentredOnTheirTabs) {
    constexpr int kTabX = 36 + 44, kTabW = 44;
    // Every kind of bag the tabs name (Bag, Quest, ...), on the first and second tab.
    for (int kind : {1, 2, 3, 24, 5})
        for (int tab : {0, 1}) {
            const char* caption = itemcells::BagTabCaption(kind, tab);
            ASSERT_NE(caption, nullptr);
            SCOPED_TRACE(caption);
            const int width = MeasureMarkedLine(g_hudText.wrapped, caption);
            ASSERT_GT(width, 0);
            const int left = itemcells::TabCaptionX(kTabX, caption) - kTabX;
            const int right = kTabW - (left + width);
            EXPECT_GE(left, 0);
            EXPECT_GE(right, 0);
            EXPECT_LE(std::abs(left - right), 1) << "left margin " << left << ", right margin " << right;
        }
}

}  // namespace
