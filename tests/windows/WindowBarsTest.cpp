// The game screen's bars with the windows they follow or read: the pet
// command bar lowered with the main bar, the chat tool bar's emote panels on
// their backings, and the skill window's key slots on the hotkey bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "scene/BarSlideFixture.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/social/MenuOthers.h"

namespace {

class BarSlideTest : public BarSlideFixtureOn<WindowsFixture> {};

TEST_F(BarSlideTest, BarLowersFourPixelsAFrameAndTheShortcutAndPetBarsThree) {
    WinGame& g = *g_game;
    g.windows->pet_cmd = std::make_unique<MenuPetCmd>(nullptr, 0, 300, 100, 40);
    g.windows->pet_cmd->y = 300;  // the bar opens at its home place; start it 100 above the follower row
    g.bar_lowering = 1;
    struct Case {
        int frame, drop, follower;
        uint8_t lowered;
    };
    const Case cases[] = {{1, 4, 403, 0}, {2, 8, 406, 0}, {13, 52, 439, 0}, {14, 56, 442, 1}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        while (frame < c.frame) {
            g.StepBarSlides();
            ++frame;
        }
        EXPECT_EQ(g.bar_drop, c.drop);
        EXPECT_EQ(g.bar_lowered, c.lowered);
        EXPECT_EQ(buttons_[0]->geom.y, 500 + c.drop);
        EXPECT_EQ(g.shortcut_bar.y[19], c.follower);
        EXPECT_EQ(g.windows->pet_cmd->y, c.follower - 100);
    }
    // The slide has ended: a further frame moves nothing.
    g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 56);
    EXPECT_EQ(g.shortcut_bar.y[0], 442);

    g.bar_raising = 1;
    for (int i = 0; i < 14; ++i) g.StepBarSlides();
    EXPECT_EQ(g.bar_drop, 0);
    EXPECT_EQ(g.bar_lowered, 0);
    EXPECT_EQ(g.bar_raising, 0);
    EXPECT_EQ(g.shortcut_bar.y[0], 400);
    EXPECT_EQ(g.windows->pet_cmd->y, 300);
}

TEST_F(BarSlideTest, ChatToolbarPanelsLieOnTheirTranslucentBackings) {
    WinGame& g = *g_game;
    ASSERT_TRUE(g.windows->others);
    MenuOthers& bar = *g.windows->others;
    // Ten text emotes in rows 3 and 4, columns 3 to 7 (cells of 70 x 20 from (30, 50)).
    for (int r = 3; r <= 4; ++r)
        for (int c = 3; c <= 7; ++c) bar.panel_texts[r][c].shown = 1;
    SceneObjects().role_attr.Make();
    struct Case {
        int mode;
        bool vip;
        bool at_100_100, at_40_45, at_650_300, at_300_120;
    };
    // Panel 1: the icon grid's framed panel below the status panel, 38 x 23
    // squares from (26, 146). Panel 2: the listed emotes' cells with a margin;
    // with the VIP colour row low on the grid, 44 x 23 squares from (20, 42).
    const Case cases[] = {{0, false, false, false, false, false},
                          {1, false, false, false, false, false},
                          {2, false, false, false, false, true},
                          {2, true, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.vip ? " VIP" : ""));
        bar.panel_mode = c.mode;
        g_roleAttr->vip_flag = c.vip ? 1 : 0;
        WCanvas canvas(800, 600);
        g.DrawChatToolbarPanel(&canvas);
        canvas.Clear(0xFFFF);
        EXPECT_EQ(canvas.PixelAt(100, 100) != 0xFFFF, c.at_100_100);
        EXPECT_EQ(canvas.PixelAt(40, 45) != 0xFFFF, c.at_40_45);
        EXPECT_EQ(canvas.PixelAt(650, 300) != 0xFFFF, c.at_650_300);
        EXPECT_EQ(canvas.PixelAt(300, 120) != 0xFFFF, c.at_300_120);
    }
    // The icon grid lies in its frame between the status panel (to y 145)
    // and the shortcut bar (from y 520).
    bar.panel_mode = 1;
    WCanvas grid(800, 600);
    g.DrawChatToolbarPanel(&grid);
    grid.Clear(0xFFFF);
    EXPECT_NE(grid.PixelAt(300, 300), 0xFFFF);
    EXPECT_NE(grid.PixelAt(26, 146), 0xFFFF) << "no frame at the panel's corner";
    for (const int y : {145, 515})
        for (const int x : {26, 300, 633}) EXPECT_EQ(grid.PixelAt(x, y), 0xFFFF) << x << "," << y;
    // The block of listed cells, and cell (0, 0) when nothing is listed.
    const MenuOthers::TextBlock b = bar.ListedTextBlock();
    EXPECT_EQ(std::make_tuple(b.first_row, b.last_row, b.first_column, b.last_column), std::make_tuple(3, 4, 3, 7));
    for (auto& row : bar.panel_texts)
        for (auto& e : row) e.shown = 0;
    const MenuOthers::TextBlock none = bar.ListedTextBlock();
    EXPECT_EQ(std::make_tuple(none.first_row, none.last_row, none.first_column, none.last_column),
              std::make_tuple(0, 0, 0, 0));
}

TEST_F(BarSlideTest, VipColourSquaresFollowTheirLabel) {
    WinGame& g = *g_game;
    SceneObjects().role_attr.Make();
    g_roleAttr->vip_flag = 1;
    g.windows->others->panel_mode = 2;
    WCanvas canvas(800, 600);
    g.DrawChatToolbarPanel(&canvas);
    canvas.Clear(0xFFFF);
    // The label is as wide as 11 half-width columns: the squares start at 488,
    // 23 pixels apart, where the tool bar's presses find them.
    const uint32_t colours[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k + 6, 394), RgbToPixel(colours[k]));
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k, 388), RgbToPixel(colours[k]));
        EXPECT_EQ(canvas.PixelAt(488 + 23 * k + 12, 400), RgbToPixel(colours[k]));
    }
}

TEST_F(BarSlideTest, HotkeyLabelsOfPageTwoAndTheTenthSevenPixelsLeft) {
    const FontFaceEntry& face = FindFontFace("Tahoma", 400);
    if (!std::filesystem::exists(FontFacePath(face))) GTEST_SKIP() << "font packages not installed";
    HFONT desc = CreateFontA(14, 7, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    WFont font;
    ASSERT_TRUE(font.Create(desc, 0, 1024));
    DeleteObject(desc);
    g_hudText.label = &font;
    WinGame& g = *g_game;
    g.windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill& skills = *g.windows->skill;
    // Page 2 shows slots 20..29, each holding a skill without a cooldown.
    for (int k = 0; k < 10; ++k) {
        skills.actions[k].id = 100 + k;
        skills.key_slots[20 + k].id = 100 + k;
        skills.key_slots[20 + k].pos = k + 1;
    }
    g.bound_number = 2;
    WCanvas canvas(800, 600);
    g.DrawHotkeyBar(&canvas);
    canvas.Clear(0);
    g_hudText.label = nullptr;
    // The first green column of each label, from its slot's start.
    auto firstGreen = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 583; y < 600; ++y)
                if (canvas.PixelAt(x, y) == RgbToPixel(0x00FF00)) return x;
        return -1;
    };
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const int slotX = 35 * k + 2;
        const int expected = slotX + 19 - (k == 9 ? 7 : 0);
        const int x = firstGreen(slotX + 5, slotX + 35);
        EXPECT_GE(x, expected);
        EXPECT_LE(x, expected + 3);  // the glyph's own side bearing
    }
}

}  // namespace
