// The party window on the demo data, as the player reads it: the title and the
// chosen member are written in white, each on a dark ground; a golden picture
// of the window with a team of two, one of them chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/DemoWindowData.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "windows/social/MenuGroupMenu.h"

namespace {

class MenuGroupMenuDemoTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (std::string why = DemoWindowData::SkipReason("menu/groupmenu.dat"); !why.empty()) GTEST_SKIP() << why;
        MakeGameObjects();
        demo.Open();
        bold = test_fonts::MakeFont(14, 0, 700);
        g_hudText.label_bold = bold.get();
    }
    void TearDown() override {
        party.reset();
        g_hudText.label_bold = nullptr;
        bold.reset();
        demo.Close();
        GlobalsFixture::TearDown();
    }
    // The sum of a pixel's three channels (0 .. 765).
    static int Light(const WCanvas& canvas, int x, int y) {
        const uint32_t rgb = PixelToRgb(canvas.PixelAt(x, y));
        return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
    }
    DemoWindowData demo;
    std::unique_ptr<WFont> bold;
    std::unique_ptr<MenuGroupMenu> party;
};

TEST_F(MenuGroupMenuDemoTest, WhiteTextStandsOnDarkGround) {
    party = std::make_unique<MenuGroupMenu>(nullptr, 0, 0, 0, 0);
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
    for (const auto [x, y] : {std::pair{100, 16}, std::pair{160, 30 + 17 + 9}})
        EXPECT_LT(Light(canvas, x, y), 300) << "the ground of white text at (" << x << ", " << y << ") is light";
    golden::Check(golden::FromCanvas(canvas), "group_menu_demo", "tests/windows/social/golden");
}

}  // namespace
