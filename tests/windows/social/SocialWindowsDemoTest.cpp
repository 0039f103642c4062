// The social windows on the demo data, as the player meets them: the private
// chat (its buttons stand apart, its title and talk in white on dark ground),
// the party window (its title and chosen member in white on dark ground) and
// the message log (its own background, a title, tab labels that stay on their
// tabs); a golden picture of each.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoWindowData.h"
#include "support/GoldenPicture.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/TextRenderer.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuSysMsn.h"

namespace {

class SocialWindowsDemoTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/share.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
        bold = test_fonts::MakeFont(14, 0, 700);
        g_hudText.label_bold = bold.get();
    }
    void TearDown() override {
        g_hudText.label_bold = nullptr;
        bold.reset();
        demo.Close();
        WindowsFixture::TearDown();
    }
    // The sum of a pixel's three channels (0 .. 765).
    static int Light(const WCanvas& canvas, int x, int y) {
        const uint32_t rgb = PixelToRgb(canvas.PixelAt(x, y));
        return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
    }
    DemoWindowData demo;
    std::unique_ptr<WFont> bold;
};

TEST_F(SocialWindowsDemoTest, ButtonsStandApartInsideTheWindow) {
    auto chat = std::make_unique<MenuChatWnd>(nullptr, 0, 0, 0, 0);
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
    for (const auto& [x, y] : {std::pair{190, 20}, std::pair{200, 150}, std::pair{200, 220}}) {
        EXPECT_LT(Light(canvas, x, y), 300) << "the ground of white text at (" << x << ", " << y << ") is light";
    }
    golden::Check(golden::FromCanvas(canvas), "chat_wnd_demo", "tests/windows/social/golden");
}

TEST_F(SocialWindowsDemoTest, WhiteTextStandsOnDarkGround) {
    auto party = std::make_unique<MenuGroupMenu>(nullptr, 0, 0, 0, 0);
    party->SetPos(0, 0);
    party->Show(true);
    MenuGroupMenu::Group& g = party->groups[0];
    const std::pair<int32_t, const char*> members[] = {{1001, "Ayla"}, {2002, "Lina"}};
    for (int i = 0; i < 2; ++i) {
        g.ids[i] = members[i].first;
        g.numbers[i] = i == 0 ? 12 : 7;
        std::strncpy(g.names[i], members[i].second, sizeof g.names[i] - 1);
    }
    party->selected_group = 0;
    party->selected_member = 1;
    WCanvas canvas(party->w, party->h);
    party->Draw(&canvas);
    canvas.Clear(0);
    // Beside the title's last letter, and inside the chosen row past its name.
    for (const auto& [x, y] : {std::pair{100, 16}, std::pair{160, 30 + 17 + 9}})
        EXPECT_LT(Light(canvas, x, y), 300) << "the ground of white text at (" << x << ", " << y << ") is light";
    golden::Check(golden::FromCanvas(canvas), "group_menu_demo", "tests/windows/social/golden");
}

TEST_F(SocialWindowsDemoTest, TheLogHasItsBackgroundTitleAndReadableTabs) {
    auto log = std::make_unique<MenuSysMsn>(nullptr, 0, 0, 0, 0);
    // The background holds the text box (to x 390, y 312) and the scroll bar (x 409..419, y 53..322).
    EXPECT_GE(log->w, 420) << "the log's background is " << log->w << " x " << log->h;
    EXPECT_GE(log->h, 324);
    EXPECT_STRNE(GetTextLine(473), "-") << "the log has no title";
    // Tab t's label stands at x 26 + 37 t on a tab that ends at 57 + 37 t (a
    // glyph's advance takes a blank column past its ink).
    const int labels[] = {233, 234, 236, 231, 228, 232, 235, 229};
    for (const int line : labels) {
        const int width = TextRenderer::MeasureText(g_hudText.wrapped, GetTextLine(line));
        EXPECT_LE(width, 32) << "\"" << GetTextLine(line) << "\" (line " << line << ", " << width
                             << " px) runs off its 37-pixel tab";
    }
    log->SetPos(0, 0);
    log->Show(true);
    log->AddChannelLine(6, "Tobin : Letters for the mill, anyone?");
    log->AddChannelLine(6, "Old Mira : Rooms are free for travellers tonight.");
    log->SelectTab(9);
    WCanvas canvas(log->w, log->h);
    log->Draw(&canvas);
    canvas.Clear(0);
    golden::Check(golden::FromCanvas(canvas), "sys_msn_demo", "tests/windows/social/golden");
}

}  // namespace
