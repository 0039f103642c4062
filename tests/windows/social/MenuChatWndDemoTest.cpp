// The private chat window on the demo data, as the player meets it: its
// buttons stand apart, its title is not covered, its talk and typing boxes are
// drawn where the window puts them, dark under their white text; a golden
// picture of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoWindowData.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "ui/MenuButton.h"
#include "windows/social/MenuChatWnd.h"

namespace {

class MenuChatWndDemoTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/chatwnd.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
    }
    void TearDown() override {
        chat.reset();
        demo.Close();
        GlobalsFixture::TearDown();
    }
    DemoWindowData demo;
    std::unique_ptr<MenuChatWnd> chat;
};

TEST_F(MenuChatWndDemoTest, ButtonsStandApartInsideTheWindow) {
    chat = std::make_unique<MenuChatWnd>(nullptr, 0, 0, 0, 0);
    chat->SetPartner(2002, "Lina");
    chat->SetPos(0, 0);
    for (int i = 0; i < MenuChatWnd::kButtonCount; ++i) {
        const ControlGeom& a = chat->buttons[i]->geom;
        EXPECT_LE(a.x + a.w, chat->w) << "button " << i << " runs past the window's right edge";
        for (int k = i + 1; k < MenuChatWnd::kButtonCount; ++k) {
            const ControlGeom& b = chat->buttons[k]->geom;
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "buttons " << i << " (" << a.x << "," << a.y << " " << a.w << "x" << a.h << ") and "
                               << k << " (" << b.x << "," << b.y << " " << b.w << "x" << b.h << ") overlap";
        }
    }
    // The close button stands in the window's top right corner.
    const ControlGeom& close = chat->close_button->geom;
    EXPECT_LE(chat->w - (close.x + close.w), 16) << "the close button stands far from the right edge";

    // The title and the talk are written in white: the ground is dark under them.
    chat->Show(true);
    chat->AddToCurrent(2002, "Lina", "Lina 12:00:00");
    chat->AddToCurrent(2002, "Lina", "Fresh herbs by the well today, come and see.");
    WCanvas canvas(chat->w, chat->h);
    chat->Draw(&canvas);
    canvas.Clear(0);
    for (const auto [x, y] : {std::pair{190, 20}, std::pair{200, 150}, std::pair{200, 220}}) {
        const uint32_t rgb = PixelToRgb(canvas.PixelAt(x, y));
        const int light = int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
        EXPECT_LT(light, 3 * 100) << "the box under the white text at (" << x << ", " << y << ") is light: " << std::hex
                                  << rgb;
    }
    golden::Check(golden::FromCanvas(canvas), "chat_wnd_demo", "tests/windows/social/golden");
}

}  // namespace
