// The frame checks' front order, shown on the fault it is built for: a window
// that is not the one the player brought in front lies over a button of a
// window beneath it (the pet bar over the pet page's buttons, a notice over the
// friend list's), drawn by the game screen's own frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/GameWindow.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/FakeClock.h"
#include "support/FrameChecks.h"
#include "support/GlobalsFixture.h"
#include "support/TestFonts.h"
#include "ui/DrawingWindow.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"

namespace {

// A window on a flat ground, with one button whose caption it draws.
class ButtonWindow : public GameWindow {
public:
    ButtonWindow(WFont& f, int px, int py) : GameWindow(px, py, 160, 60), font(f) {
        button = std::make_unique<MenuButton>(this, 10, 10, 60, 20, "Bag");
    }
    void Draw(WCanvas* canvas) override {
        const TextHolderScope caption(x + 10, y + 10, 60, 20, "button", button.get());
        ::DrawText(canvas, &font, x + 14, y + 12, "Bag", 0x000000, 0);
        for (int row = 0; row < h; ++row) canvas->FillSpan(x, y + row, w, RgbToPixel(0xE0D8C0));
    }
    WFont& font;
    std::unique_ptr<MenuButton> button;
};

class FrontOrderCheckTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        MakeGameObjects();
        InstallFakeClock(50000);
        g_game->Show(true);
        font = test_fonts::MakeFont(14);
    }
    void TearDown() override {
        windows.clear();
        RemoveFakeClock();
        GlobalsFixture::TearDown();
    }
    ButtonWindow& Open(int x, int y) {
        windows.push_back(std::make_unique<ButtonWindow>(*font, x, y));
        windows.back()->Show(true);
        return *windows.back();
    }
    // The failures of one frame of the game screen.
    std::vector<std::string> Frame() {
        frame_checks::FrameChecks checks(true, false);
        checks.report = false;
        WCanvas canvas(992, 728);
        checks.BeginFrame();
        g_game->Draw(&canvas);
        canvas.Clear(0);
        checks.EndFrame(canvas);
        return checks.Failures();
    }
    std::unique_ptr<WFont> font;
    std::vector<std::unique_ptr<ButtonWindow>> windows;
};

TEST_F(FrontOrderCheckTest, OnlyTheFrontWindowOrAWindowBeneathThatCameByItselfIsCovered) {
    struct Case {
        const char* name;
        bool beneath_came_by_itself;  // the window with the button went behind by itself
        bool third_in_front;          // another window opened after the covering one
        bool fails;
    };
    const Case cases[] = {
        {"the covering window is the front one", false, false, false},
        {"a window opened later stands in front of the covering one", false, true, true},
        {"the window beneath came by itself", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        ButtonWindow& beneath = Open(100, 100);
        Open(90, 95);  // over the button's caption
        if (c.beneath_came_by_itself) SendWindowToBack(&beneath);
        if (c.third_in_front) Open(500, 300);
        const std::vector<std::string> failures = Frame();
        EXPECT_EQ(!failures.empty(), c.fails) << (failures.empty() ? "" : failures[0]);
        if (!failures.empty()) {
            EXPECT_NE(failures[0].find("front order"), std::string::npos) << failures[0];
        }
    }
}

}  // namespace
