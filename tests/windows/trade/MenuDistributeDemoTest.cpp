// The loot distribution window on the demo data: the member list's rows read
// against the panel they are drawn on. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoWindowData.h"
#include "support/WindowsFixture.h"
#include "ui/ListCtrl.h"
#include "windows/trade/MenuDistribute.h"

namespace {

class MenuDistributeDemoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/distribute.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
    }
    void TearDown() override {
        demo.Close();
        WindowsFixture::TearDown();
    }
    DemoWindowData demo;
};

int Brightness(uint32_t rgb) { return (int(rgb >> 16 & 0xFF) * 3 + int(rgb >> 8 & 0xFF) * 6 + int(rgb & 0xFF)) / 10; }

TEST_F(MenuDistributeDemoTest, UnselectedRowsStandOutFromTheListPanel) {
    MenuDistribute w(nullptr, 0, 0, 0, 0);
    w.SetPos(0, 0);
    ASSERT_NE(w.list, nullptr);
    WCanvas canvas(800, 600);
    canvas.Reset();
    w.Draw(&canvas);
    // The panel under the list, where no row is drawn (the list holds none).
    const int px = w.list->geom.x + w.list->geom.w / 2, py = w.list->geom.y + w.list->geom.h - 4;
    const uint32_t panel = PixelToRgb(canvas.PixelAt(px, py));
    EXPECT_GE(std::abs(Brightness(panel) - Brightness(w.list->text_color)), 100)
        << std::hex << "rows in 0x" << w.list->text_color << " on a panel of 0x" << panel;
}

}  // namespace
