// Golden pictures of the world map on the demo data (the packs the build makes
// in demo/): the world view with its places and the area view of the town with
// the player, its points and the tips. Skipped when the demo data was not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "support/ControlFixture.h"
#include "support/DemoSet.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "ui/ViewOrigin.h"
#include "windows/info/WorldMap.h"

namespace {

class WorldMapDemoGoldenTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (!std::filesystem::exists(kDemoDir + "/menu/worldmap.dat")) GTEST_SKIP() << "demo data not built";
        if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        MakeGameObjects();
        WFile::SetBaseDir(kDemoDir);
        LoadTextTable((kDemoDir + "/menu/vl.dat").c_str());
        font = test_fonts::MakeFont(14);
        g_hudText.label = font.get();
        g_roleAttr->map_id = 1;
        g_hero->x = g_hero->end_x = 40;
        g_hero->y = g_hero->end_y = 30;
        map = std::make_unique<WorldMap>();
    }
    void TearDown() override {
        g_viewOrigin = nullptr;
        map.reset();
        g_hudText.label = nullptr;
        font.reset();
        ControlFixture::TearDown();
    }
    RgbaImage Drawn(int w = 800, int h = 600) {
        WCanvas canvas(w, h);
        canvas.Clear(0);
        map->Draw(&canvas);
        return golden::FromCanvas(canvas);
    }
    // The map drawn with the game area at (96, 64) of a larger canvas must be
    // the picture drawn at the origin, moved: labels and tips included.
    void ExpectSameAtAnOffsetOrigin() {
        // Both drawings show the same frame of the animations and the tips.
        const int draws = map->draw_count, flag = map->flag_frame, player = map->charpos_frame;
        const int tips = map->tips_shown_lines;
        const RgbaImage plain = Drawn();
        map->draw_count = draws, map->flag_frame = flag, map->charpos_frame = player;
        map->tips_shown_lines = tips;
        g_viewOrigin = [] { return ViewOrigin{96, 64}; };
        const RgbaImage moved = Drawn(992, 728);
        g_viewOrigin = nullptr;
        int off = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (plain.Rgb(x, y) != moved.Rgb(x + 96, y + 64) && off++ == 0) firstX = x, firstY = y;
        EXPECT_EQ(off, 0) << "first different pixel at (" << firstX << ", " << firstY << ")";
    }

    std::unique_ptr<WFont> font;
    std::unique_ptr<WorldMap> map;
};

// The route's start, end and stop notices go to the chat box as the demo's
// text lines read; a "-" placeholder there showed as a line of its own.
TEST_F(WorldMapDemoGoldenTest, TheRoutesNoticesAreWordedOnTheDemoData) {
    for (int line : {WorldMap::kTextRouteStart, WorldMap::kTextRouteEnd, WorldMap::kTextRouteStop}) {
        SCOPED_TRACE(line);
        const char* text = GetTextLine(line);
        ASSERT_NE(text, nullptr);
        EXPECT_STRNE(text, "-");
        EXPECT_STRNE(text, "");
    }
}

// The coordinate box at the foot of the map holds the button under its two
// figures (Names or Go) whole: the button hung over the box's lower edge.
TEST_F(WorldMapDemoGoldenTest, TheCoordinateBoxHoldsItsButton) {
    TcbImage box;
    ASSERT_EQ(box.Load("menu/worldmap/putin_xy_back.tcb"), 0);
    constexpr int kBoxX = 309, kBoxY = 540;  // where the map draws the box
    for (const MenuButton* b : {map->names_button.get(), map->go_button.get()}) {
        const ControlGeom& g = b->geom;
        SCOPED_TRACE(g.x);
        ASSERT_GT(g.w, 0);
        EXPECT_GE(g.x, kBoxX);
        EXPECT_GE(g.y, kBoxY);
        EXPECT_LE(g.x + g.w, kBoxX + box.w);
        EXPECT_LE(g.y + g.h, kBoxY + box.h);
    }
}

// The round change-map button ("Map") is drawn on its press area, the circle
// of radius 43 round (711, 506): the demo's picture stood up and left of it, so
// that a press on the button's middle did nothing and one on the sea below and
// right of it changed the map. Its lit picture (the pointer on the circle's
// middle) tells where it is drawn.
TEST_F(WorldMapDemoGoldenTest, TheMapButtonIsDrawnOnItsPressArea) {
    map->SetWorldView(1);
    map->OnMouseMove(10, 590);
    const RgbaImage plain = Drawn();
    map->OnMouseMove(WorldMap::kChangeMapX, WorldMap::kChangeMapY);
    ASSERT_EQ(map->change_map_button->state, StateButton::kHover);
    const RgbaImage lit = Drawn();
    int left = 800, right = -1, top = 600, bottom = -1;
    for (int y = 380; y < 600; ++y)
        for (int x = 560; x < 800; ++x)
            if (plain.Rgb(x, y) != lit.Rgb(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2, WorldMap::kChangeMapX, 2);
    EXPECT_NEAR((top + bottom) / 2, WorldMap::kChangeMapY, 2);
    EXPECT_GE(right - left + 1, 2 * WorldMap::kChangeMapRadius - 4);
    EXPECT_LE(right - left + 1, 2 * WorldMap::kChangeMapRadius + 4);
    // The press on the drawn middle changes the map.
    map->OnClick((left + right) / 2, (top + bottom) / 2);
    EXPECT_EQ(map->area_view, 1);
}

TEST_F(WorldMapDemoGoldenTest, WorldView) {
    ASSERT_EQ(map->places.size(), 2u);
    EXPECT_EQ(map->graph.map_count, 2);
    map->SetWorldView(1);
    // The names stand on their plates from the start; the names button hides them.
    EXPECT_EQ(map->names_on, 1);
    map->names_button->on_click();
    EXPECT_EQ(map->names_on, 0);
    map->names_button->on_click();
    EXPECT_EQ(map->names_on, 1);
    map->OnMouseMove(428, 188);  // over the meadow's label: its tips show
    ASSERT_EQ(map->hovered_place, 1);
    golden::Check(Drawn(), "worldmap_world_demo", "tests/control/golden");
    ExpectSameAtAnOffsetOrigin();
}

// With the names shown, pointing at a place names it once, at its own point:
// a second name beside the pointer lay over the first.
TEST_F(WorldMapDemoGoldenTest, WithTheNamesShownAHoveredPlaceIsNamedOnce) {
    map->SetWorldView(1);
    map->names_on = 1;
    map->OnMouseMove(428, 188);  // over the meadow
    ASSERT_EQ(map->hovered_place, 1);
    const int draws = map->draw_count, flag = map->flag_frame, player = map->charpos_frame;
    const int tips = map->tips_shown_lines;
    const RgbaImage hovered = Drawn();
    // The same frame with no place under the pointer (the place keeps its
    // brightened picture): what the pointer's label would add is the difference.
    map->draw_count = draws, map->flag_frame = flag, map->charpos_frame = player;
    map->tips_shown_lines = tips;
    map->hovered_place = -1;
    const RgbaImage plain = Drawn();
    constexpr int kLabelW = 120, kLabelH = 18;
    int differing = 0;
    for (int y = map->label_y; y < map->label_y + kLabelH; ++y)
        for (int x = map->label_x; x < map->label_x + kLabelW; ++x)
            if (hovered.Rgb(x, y) != plain.Rgb(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "a second name beside the pointer";
}

// Each place's name on the world view stands on a dark ground, where its white
// letters read: not on the pale sun nor on a house's white wall. The letters
// are the light pixels the names add; what lies beside them, in the rows and
// columns of the name, must be dark. The ground is the name's own plate: it
// comes and goes with the name, so that with the names off no empty plate is
// left where a name stood (the world's picture had the plates drawn in).
TEST_F(WorldMapDemoGoldenTest, EveryPlaceNameStandsOnADarkPlateThatGoesWithIt) {
    g_roleAttr->map_id = 0;  // no player's marker at a name: the plates alone
    map->SetWorldView(1);
    map->OnMouseMove(790, 590);  // no place under the mouse
    ASSERT_EQ(map->hovered_place, -1);
    const int draws = map->draw_count, flag = map->flag_frame, player = map->charpos_frame;
    map->names_on = 0;
    const RgbaImage bare = Drawn();
    map->draw_count = draws, map->flag_frame = flag, map->charpos_frame = player;
    map->names_on = 1;
    const RgbaImage named = Drawn();
    auto luma = [](uint32_t c) { return 0.299 * (c >> 16 & 0xFF) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c & 0xFF); };
    ASSERT_FALSE(map->places.empty());
    for (const auto& place : map->places) {
        SCOPED_TRACE(place.name);
        const int width = HudTextWidth(HudFont::kLabel, place.name);
        ASSERT_GT(width, 0);
        double ground = 0;
        int letters = 0, beside = 0, changed = 0, cells = 0;
        for (int y = std::max(0, place.label_y - 2); y < std::min(600, place.label_y + 14); ++y)
            for (int x = std::max(0, place.label_x - 4); x < std::min(800, place.label_x + width + 4); ++x) {
                ++cells;
                const bool differs = named.Rgb(x, y) != bare.Rgb(x, y);
                changed += differs ? 1 : 0;
                if (differs && luma(named.Rgb(x, y)) > 200) {
                    ++letters;
                } else {
                    ground += luma(named.Rgb(x, y));
                    ++beside;
                }
            }
        ASSERT_GT(letters, 20) << "no name drawn at " << place.label_x << "," << place.label_y;
        EXPECT_LT(ground / beside, 100.0) << "the name lies on a light ground";
        // Nearly every pixel of the name's box changes with the names: its
        // plate as well as its letters.
        EXPECT_GT(changed, cells * 9 / 10) << "a plate stays without its name";
    }
}

TEST_F(WorldMapDemoGoldenTest, AreaViewOfTheTown) {
    map->SetWorldView(0);
    ASSERT_EQ(map->area_view, 1);
    ASSERT_EQ(map->current_place, 0);
    map->tips_direction = 1;
    for (int i = 0; i < 5; ++i) Drawn();  // the tips unfold a line a frame
    int x = 0, y = 0;
    ASSERT_TRUE(map->CellToScreen(40, 56, &x, &y));
    map->OnMouseMove(x, y);  // near the north gate: its name and the cell show
    EXPECT_NEAR(map->hovered_y, 56, 1);
    golden::Check(Drawn(), "worldmap_area_demo", "tests/control/golden");
    ExpectSameAtAnOffsetOrigin();
}

}  // namespace
