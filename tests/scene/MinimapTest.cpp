// The location panel: where map cells lie on the minimap, the panel's texts and
// title lines, the loading of a map's minimap picture (a missing one reported
// once per map), the marks painted into the minimap and a golden picture of the
// corner over the demo town.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MapBuilder.h"
#include "MapFixtures.h"
#include "PictureWriter.h"
#include "PngFile.h"
#include "ZipWriter.h"
#include "core/Config.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/GameMap.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/Minimap.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/GoldenPicture.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/ChatBox.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"

namespace {

TEST(MinimapScaleTest, CellsLieInsideTheBorderWithTheMapsYAxisUp) {
    struct Case {
        int x, y, pic_w, pic_h, walk_w, walk_h;
        int px, py;
    };
    const Case cases[] = {
        // A 400 x 300 map on a 300 x 250 picture.
        {200, 150, 300, 250, 400, 300, 150, 125},
        {0, 0, 300, 250, 400, 300, 50, 200},
        {400, 300, 300, 250, 400, 300, 250, 50},
        {400, 0, 300, 250, 400, 300, 250, 200},
        {0, 300, 300, 250, 400, 300, 50, 50},
        // Integer steps: 200 x 1 / 400 rounds down, so does the y step.
        {1, 1, 300, 250, 400, 300, 50, 200},
        {3, 3, 300, 250, 400, 300, 51, 199},
        // Cells outside the map lie on its nearest edge.
        {-5, -7, 300, 250, 400, 300, 50, 200},
        {401, 301, 300, 250, 400, 300, 250, 50},
        {INT_MAX, INT_MIN, 300, 250, 400, 300, 250, 200},
        {INT_MIN, INT_MAX, 300, 250, 400, 300, 50, 50},
        // The grey stand-in picture: 60 x 60 inside its border.
        {350, 250, 160, 160, 700, 500, 80, 80},
        // A map without a size puts every mark on the bottom-left corner.
        {10, 10, 300, 250, 0, 0, 50, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y << " on " << c.pic_w << "x" << c.pic_h
                                        << " for " << c.walk_w << "x" << c.walk_h);
        const minimap::Point p = minimap::MarkPoint(c.x, c.y, c.pic_w, c.pic_h, c.walk_w, c.walk_h);
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
    }
}

TEST(MinimapTextTest, CoordinatesArePaddedToThreeDigits) {
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {
        {5, 7, "X:  5 Y:  7"},      {40, 30, "X: 40 Y: 30"}, {123, 456, "X:123 Y:456"},
        {1234, -5, "X:1234 Y: -5"}, {0, 0, "X:  0 Y:  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[32];
        minimap::FormatCoords(out, sizeof out, c.x, c.y);
        EXPECT_STREQ(out, c.text);
    }
    char small[6];
    minimap::FormatCoords(small, sizeof small, 100, 200);
    EXPECT_STREQ(small, "X:100");
}

TEST(MinimapTextTest, TitleLinesSplitAtLineFeedsWithoutCuttingCharacters) {
    struct Case {
        const char* text;
        size_t size;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A\nBB", 200, {"A", "BB"}},
        {"A\nBB\n", 200, {"A", "BB"}},
        {"A\n\nC", 200, {"A", "", "C"}},
        {"", 200, {}},
        // At most size - 1 bytes, and never half a character (3 bytes each).
        {"柳镇广场\nX", 8, {"柳镇", "X"}},
        {"abcdef", 4, {"abc"}},
        // A character cut short by a line feed ends the line before it.
        {"ab\xE6\x9F\nZ", 200, {"ab", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        char line[200];
        for (const char* p = c.text; (p = minimap::NextTitleLine(p, line, c.size));) got.push_back(line);
        EXPECT_EQ(got, c.lines);
    }
    EXPECT_EQ(minimap::NextTitleLine(nullptr, nullptr, 0), nullptr);
}

TEST(MinimapTextTest, TitleLinesAlignToThePanel) {
    // The right edge: 770 - max(panel width, 160).
    EXPECT_EQ(minimap::TitleRightEdge(262), 508);
    EXPECT_EQ(minimap::TitleRightEdge(160), 610);
    EXPECT_EQ(minimap::TitleRightEdge(100), 610);
    // Without the minimap the panel is 8 pixels per byte of the name plus 40.
    EXPECT_EQ(minimap::TitleRightEdge(minimap::NamePanelWidth(6)), 610);
    EXPECT_EQ(minimap::TitleRightEdge(minimap::NamePanelWidth(19)), 770 - 192);
    // One 16-pixel square of the band for every two bytes, rounded up.
    const int squares[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {10, 5}};
    for (const auto& s : squares) {
        SCOPED_TRACE(s[0]);
        EXPECT_EQ(minimap::TitleBandSquares(s[0]), s[1]);
    }
}

TEST(MinimapPictureTest, TheMapBuildersMinimapShowsEachCellWhereItsMarkGoes) {
    MapBuilder b(60, 60);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) b.SetGroundTile(x, y, 1, 0);
    for (int x = 28; x < 32; ++x)
        for (int y = 0; y < 60; ++y) b.SetGroundTile(x, y, 2, 0);
    b.SetBlock(10, 50, 2);
    const RgbaImage img = b.MinimapImage();
    // The world map's area picture: the same cells, clear off the map's ground.
    const RgbaImage clear = b.MinimapImage(2, true);
    ASSERT_EQ(clear.w, img.w);
    ASSERT_EQ(clear.h, img.h);
    ASSERT_EQ(img.w, b.WalkW() * 2 + 100);
    ASSERT_EQ(img.h, b.WalkH() * 2 + 100);
    GameMap map;
    map.SetSize(60, 60);
    ASSERT_EQ(map.walk_w, b.WalkW());
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{0, 1}, Case{40, 30}, Case{10, 50}, Case{80, 60}, Case{5, 2}, Case{70, 59}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int i = 0, j = 0;
        map.WalkToTile(std::min(c.x, map.walk_w - 1), std::min(c.y, map.walk_h - 1), &i, &j);
        const bool inside = i >= 0 && j >= 0 && i < 60 && j < 60;
        const bool road = inside && i >= 28 && i < 32;
        uint32_t want = !inside ? 0x606060 : (road ? 0xA07A4A : 0x4E8A3A);
        if (c.x == 10 && c.y == 50) want = 0x5A3A28;  // a blocked cell
        const minimap::Point p = minimap::MarkPoint(c.x, c.y, img.w, img.h, map.walk_w, map.walk_h);
        const int px = std::min(p.x, img.w - 1), py = std::min(p.y, img.h - 1);
        EXPECT_EQ(img.Rgb(px, py), want);
        EXPECT_EQ(img.Alpha(px, py), 255);
        EXPECT_EQ(clear.Alpha(px, py), inside ? 255 : 0);
        if (inside) {
            EXPECT_EQ(clear.Rgb(px, py), want);
        }
    }
    // The border; the bottom row of cells has its marks on the border's first line.
    EXPECT_EQ(img.Rgb(10, 10), 0x2A2A22u);
    EXPECT_EQ(clear.Alpha(10, 10), 0);
    EXPECT_EQ(minimap::MarkPoint(0, 0, img.w, img.h, map.walk_w, map.walk_h).y, img.h - minimap::kBorder);
}

// Pictures of the marks, each one solid colour, so that a mark can be found by
// its colour.
constexpr uint32_t kJumpRgb = 0x00FFFF, kNpcRgb = 0xFFFF00, kOrg1Rgb = 0xFF8000, kOrg2Rgb = 0x8000FF;
constexpr uint32_t kPinkRgb = 0xFF00FF, kYellowRgb = 0xFFFF80, kHeroRgb = 0xFF0000, kMinimapRgb = 0x208040;
constexpr uint32_t kMateRgb = 0x80FF80;
using picture_test::Solid;

class MinimapPanelTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        std::map<std::string, Bytes> members = {
            {"menu/main/map/blue/mapcircle.tcb", BuildTcb(Ring())},
            {"menu/main/map/blue/mapframe.tcb", BuildTcb(Solid(140, 30, 0x203050))},
            {"menu/main/map/jmppos.tcb", BuildTcb(Solid(4, 4, kJumpRgb))},
            {"menu/main/map/npcpos_1.tcb", BuildTcb(Solid(4, 4, kNpcRgb))},
            {"menu/main/map/orgpos1.tcb", BuildTcb(Solid(4, 4, kOrg1Rgb))},
            {"menu/main/map/orgpos2.tcb", BuildTcb(Solid(4, 4, kOrg2Rgb))},
            {"menu/main/map/pink.tcb", BuildTcb(Solid(4, 4, kPinkRgb))},
            {"menu/main/map/yellow.tcb", BuildTcb(Solid(4, 4, kYellowRgb))},
            {"menu/main/map/matepos.tcb", BuildTcb(Solid(4, 4, kMateRgb))},
            {"menu/main/map/heropos.tca", BuildTca({Solid(6, 6, kHeroRgb), Solid(6, 6, kHeroRgb)}, false, 3, 3)},
        };
        ASSERT_TRUE(picture_test::MountMemoryPack("menu/main.dat", members));
        MakeGameObjects();
        // The skin's ring and frame, which the controls' main bar loads with the game object.
        g_game->LoadMinimapSkinPictures();
        // The application's label and text fonts.
        g_hudText.label = g_fontCache.Get(FontDesc::Of(14, 7, 400, "Tahoma"));
        g_hudText.wrapped = g_fontCache.Get(FontDesc::Of(13, 0, 400, "Tahoma"));
        // The round window: a disc of 120 pixels.
        WAlphaBitmap& mask = g_game->mask_round;
        ASSERT_TRUE(mask.Create(120, 120));
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const int dx = 2 * x + 1 - 120, dy = 2 * y + 1 - 120;
                mask.ChannelLine(y)[x] = dx * dx + dy * dy <= 116 * 116 ? 255 : 0;
            }
        g_game->panel_toggle_a = 1;
    }
    void TearDown() override {
        g_hudText.label = g_hudText.wrapped = nullptr;
        g_walkMessage = 0;
        SceneFixture::TearDown();
    }
    // A 132-pixel ring open in its middle.
    static RgbaImage Ring() {
        RgbaImage img(132, 132);
        for (int y = 0; y < 132; ++y)
            for (int x = 0; x < 132; ++x) {
                const int dx = 2 * x + 1 - 132, dy = 2 * y + 1 - 132, d = dx * dx + dy * dy;
                if (d <= 130 * 130 && d >= 118 * 118) img.Set(x, y, 0x5070A0);
            }
        return img;
    }
    // The map pack "map/NNN.dat" with only the given minimap members.
    static void MountMinimap(int number, const std::map<std::string, Bytes>& members) {
        ASSERT_TRUE(picture_test::MountMemoryPack(map_test::PackName(number), members));
    }
    static bool Has(const WBitmap& b, uint32_t rgb) {
        for (int y = 0; y < b.GetH(); ++y)
            for (int x = 0; x < b.GetW(); ++x)
                if (b.Row(y)[x] == WPixel(rgb)) return true;
        return false;
    }
    static uint16_t At(const WBitmap& b, minimap::Point p) { return b.Row(p.y)[p.x]; }
    void Frame() {
        WCanvas canvas(800, 600);
        g_game->DrawLocationPanel(&canvas);
    }
    int ChatLines() const { return g_game->chat_box->LineCount(); }
};

TEST_F(MinimapPanelTest, AMissingMinimapIsReportedOncePerMap) {
    g_roleAttr->map_id = 77;
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(ChatLines(), 1);
    EXPECT_NE(g_game->chat_box->StoredLine(0).text.find("map/077/077"), std::string::npos);
    // The grey stand-in is shown meanwhile.
    ASSERT_EQ(g_game->minimap_picture.GetW(), minimap::kFallbackSide);
    EXPECT_EQ(g_game->minimap_picture.Row(5)[5], minimap::kFallbackPixel);

    // A file that turns up later is not looked for again on the same map...
    MountMinimap(77, {{"map/077/077.tcb", BuildTcb(Solid(300, 250, kMinimapRgb))}});
    Frame();
    EXPECT_EQ(g_game->minimap_picture.GetW(), minimap::kFallbackSide);
    // ...but after a map change it is.
    g_game->ReleaseMinimap();
    Frame();
    EXPECT_TRUE(g_game->minimap_tcb.HasPicture());
    EXPECT_EQ(ChatLines(), 1);

    // Another map without a minimap: one more line, also when only the map
    // number changed.
    g_roleAttr->map_id = 78;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ChatLines(), 2);
}

TEST_F(MinimapPanelTest, WithOnlyAJpgItIsUsedAndEachLoadIsLogged) {
    g_walkMessage = 1;
    Bytes png;  // the picture loader goes by the bytes, not the name
    ASSERT_TRUE(PngEncode(Solid(200, 150, kMinimapRgb), png));
    MountMinimap(81, {{"map/081/081.jpg", png}});
    g_roleAttr->map_id = 81;
    Frame();
    Frame();
    EXPECT_EQ(ChatLines(), 0);
    EXPECT_FALSE(g_game->minimap_tcb.HasPicture());
    EXPECT_EQ(g_game->minimap_picture.GetW(), 200);
    EXPECT_EQ(g_game->minimap_picture.GetH(), 150);
    const std::string log = ReadFile("tile.txt");
    EXPECT_EQ(log.rfind("0 ", 0), 0u) << log;
    EXPECT_NE(log.find("打开map/081/081.jpg\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    // Without the switch nothing is written.
    g_walkMessage = 0;
    g_game->ReleaseMinimap();
    Frame();
    EXPECT_EQ(ReadFile("tile.txt"), log);
    EXPECT_EQ(g_game->minimap_load_count, 2);
}

TEST_F(MinimapPanelTest, WithTheMinimapOffNothingIsLoaded) {
    g_roleAttr->map_id = 77;  // no minimap: a load would report it
    g_game->panel_toggle_a = 0;
    Frame();
    EXPECT_EQ(ChatLines(), 0);
    EXPECT_EQ(g_game->minimap_map, -1);
}

TEST_F(MinimapPanelTest, MarksLieAtTheirScaledCellsAndThePlayerInTheMiddle) {
    MountMinimap(90, {{"map/090/090.tcb", BuildTcb(Solid(300, 250, kMinimapRgb))}});
    MountMinimap(950, {{"map/950/950.tcb", BuildTcb(Solid(300, 250, kMinimapRgb))}});
    GameMap& map = *g_game->map;
    map.SetWalkSize(400, 300);
    map.portal_count = 3;
    map.portals[0] = {};
    map.portals[0].x = 100, map.portals[0].y = 100;  // id 0: a gate
    map.portals[1].id = 5, map.portals[1].x = 300, map.portals[1].y = 200;
    map.portals[2].id = -1, map.portals[2].x = 200, map.portals[2].y = 40;
    RoleAttr& role = *g_roleAttr;
    role.team_marks[3] = {7, 40, 280};
    role.pets[0][0] = 11, role.pets[0][23] = 2, role.pets[0][12] = 360, role.pets[0][13] = 20;
    role.pets[1][0] = 12, role.pets[1][24] = 5, role.pets[1][12] = 20, role.pets[1][13] = 20;  // elsewhere
    role.focus_mark = {1, 0, 0};
    role.marks_b[50] = {2, 400, 300};
    g_hero->x = 200, g_hero->y = 150;
    // The party: members up to the first empty slot, each with a known cell.
    g_game->window_set->team = std::make_unique<TeamModel>();
    TeamModel& team = *g_game->window_set->team;
    team.member_ids[0] = 31, team.members[0].x = 100, team.members[0].y = 250;
    team.member_ids[1] = 32;                                                   // cell not known
    team.member_ids[3] = 34, team.members[3].x = 300, team.members[3].y = 50;  // after the gap

    struct Case {
        int map_id;
        uint8_t in_instance;
    };
    for (const Case c : {Case{90, 0}, Case{90, 1}, Case{950, 0}}) {
        SCOPED_TRACE(testing::Message() << "map " << c.map_id << " instance " << int(c.in_instance));
        role.map_id = c.map_id;
        role.in_instance = c.in_instance;
        Frame();
        const WBitmap& mm = g_game->minimap_canvas;
        auto at = [](int x, int y) { return minimap::MarkPoint(x, y, 300, 250, 400, 300); };
        const bool portals = c.in_instance == 0;
        EXPECT_EQ(At(mm, at(100, 100)), WPixel(portals ? kJumpRgb : kMinimapRgb));
        EXPECT_EQ(At(mm, at(300, 200)), WPixel(portals ? kNpcRgb : kMinimapRgb));
        EXPECT_EQ(At(mm, at(200, 40)), WPixel(kMinimapRgb));  // a negative id has no mark
        EXPECT_EQ(At(mm, at(40, 280)), WPixel(kYellowRgb));
        EXPECT_EQ(At(mm, at(100, 250)), WPixel(kMateRgb));
        EXPECT_EQ(At(mm, at(0, 0)) == WPixel(kMateRgb), false);
        EXPECT_EQ(At(mm, at(300, 50)), WPixel(kMinimapRgb));
        // A pet with the player takes the current map and shows; one elsewhere does not.
        EXPECT_EQ(role.pets[0][24], c.map_id);
        EXPECT_EQ(At(mm, at(360, 20)), WPixel(kPinkRgb));
        EXPECT_EQ(At(mm, at(20, 20)), WPixel(kMinimapRgb));
        // Organisation marks on the organisations' maps only, at the map's corners.
        const bool org = c.map_id > 899;
        EXPECT_EQ(At(mm, at(0, 0)), WPixel(org ? kOrg1Rgb : kMinimapRgb));
        EXPECT_EQ(At(mm, at(400, 300)), WPixel(org ? kOrg2Rgb : kMinimapRgb));
        // The player's mark (anchored in its middle) is in the middle of the round window.
        EXPECT_EQ(g_game->minimap_offset_x, 60 - 150);
        EXPECT_EQ(g_game->minimap_offset_y, 60 - 125);
        EXPECT_EQ(g_game->mask_round.Row(60)[60], WPixel(kHeroRgb));
        g_game->ReleaseMinimap();
    }
}

// A frame repaints only the boxes of the marks that moved, came or went: the
// work bitmap stays what a paint of the whole picture and its marks gives.
TEST_F(MinimapPanelTest, AFrameRepaintsWhereMarksChangedAsAWholePaintWould) {
    RgbaImage stripes(300, 250);  // a picture whose pixels differ, so a misplaced part shows
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 300; ++x) stripes.Set(x, y, uint32_t(x * 0x010203 + y * 0x030100) & 0xFFFFFF);
    MountMinimap(90, {{"map/090/090.tcb", BuildTcb(stripes)}});
    MountMinimap(91, {{"map/091/091.tcb", BuildTcb(Solid(200, 150, kMinimapRgb))}});
    GameMap& map = *g_game->map;
    map.SetWalkSize(400, 300);
    map.portal_count = 2;
    map.portals[0] = {};
    map.portals[0].x = 100, map.portals[0].y = 100;
    map.portals[1] = {};
    map.portals[1].id = 5, map.portals[1].x = 300, map.portals[1].y = 200;
    RoleAttr& role = *g_roleAttr;
    role.map_id = 90;
    g_hero->x = 200, g_hero->y = 150;
    struct Step {
        const char* what;
        void (*change)(GameMap&, RoleAttr&);
    };
    const Step steps[] = {
        {"the first frame", [](GameMap&, RoleAttr&) {}},
        {"nothing moves", [](GameMap&, RoleAttr&) {}},
        {"the player walks", [](GameMap&, RoleAttr&) { g_hero->x += 3; }},
        {"a party mark comes",
         [](GameMap&, RoleAttr& r) {
             r.team_marks[0] = {7, 190, 150};
         }},
        {"it moves under the player's mark",
         [](GameMap&, RoleAttr& r) {
             r.team_marks[0] = {7, 203, 151};
         }},
        {"a pet comes before it",
         [](GameMap&, RoleAttr& r) { r.pets[0][0] = 11, r.pets[0][23] = 2, r.pets[0][12] = 204, r.pets[0][13] = 150; }},
        {"a gate goes", [](GameMap& m, RoleAttr&) { m.portal_count = 1; }},
        {"the party mark goes", [](GameMap&, RoleAttr& r) { r.team_marks[0] = {}; }},
        {"the player crosses the map", [](GameMap&, RoleAttr&) { g_hero->x = 20, g_hero->y = 280; }},
        {"another map", [](GameMap&, RoleAttr& r) { r.map_id = 91; }},
        {"the player walks there", [](GameMap&, RoleAttr&) { g_hero->y -= 40; }},
    };
    auto pixels = [] {
        const WBitmap& b = g_game->minimap_canvas;
        return std::vector<uint16_t>(b.Pixels(), b.Pixels() + size_t(b.GetW()) * size_t(b.GetH()));
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(map, role);
        const int hero_frame = g_game->hero_mark_frame;
        Frame();
        const std::vector<uint16_t> got = pixels();
        const int offset_x = g_game->minimap_offset_x;
        // The same frame painted whole.
        g_game->minimap_painted = false;
        g_game->hero_mark_frame = hero_frame;
        Frame();
        EXPECT_TRUE(got == pixels());
        EXPECT_EQ(offset_x, g_game->minimap_offset_x);
    }
}

// The minimap counts as changed every tenth frame: while the player stands,
// its picture (the pulsing mark of the player included) changes only then,
// and the frames between leave the canvas's tiles there as they were. A step
// moves the mark at once.
TEST_F(MinimapPanelTest, StandingStillItsPictureChangesOnlyEveryTenthFrame) {
    MountMinimap(90, {{"map/090/090.tcb", BuildTcb(Solid(300, 250, kMinimapRgb))}});
    // A pulse of three colours, so that each of its frames shows.
    ASSERT_TRUE(picture_test::MountMemoryPack(
        "menu/pulse.dat",
        {{"menu/pulse/heropos.tca",
          BuildTca({Solid(6, 6, 0xFF4040), Solid(6, 6, 0x40FF40), Solid(6, 6, 0x4040FF)}, false, 3, 3)}}));
    ASSERT_EQ(g_game->minimap_hero.Load("menu/pulse/heropos.tca"), 0);
    g_game->map->SetWalkSize(400, 300);
    g_roleAttr->map_id = 90;
    g_hero->x = 200, g_hero->y = 150;
    g_game->redraw = 0;  // as a frame of the game leaves it
    WCanvas canvas(800, 600);
    canvas.SetDeferred(true);
    std::vector<int> changed;  // the frames whose minimap tiles were composed anew
    const WCanvas::Box window{674, 34, 674 + 120, 34 + 120};
    for (int f = 0; f < 40; ++f) {
        g_game->DrawLocationPanel(&canvas);
        canvas.Clear(0);
        const WCanvas::ChangedTiles t = canvas.LastChanged();
        bool any = !t.known;
        for (int r = window.y0 / WCanvas::kTile; r * WCanvas::kTile < window.y1; ++r)
            for (int c = window.x0 / WCanvas::kTile; c * WCanvas::kTile < window.x1; ++c)
                any = any || t.dirty[size_t(r) * size_t(t.tiles_x) + size_t(c)];
        if (f > 0 && any) changed.push_back(f);
    }
    // A tenth frame shows the pulse's picture of that frame (the pulse still
    // runs); the frames between change nothing.
    ASSERT_GE(changed.size(), 2u) << ::testing::PrintToString(changed);
    for (size_t i = 1; i < changed.size(); ++i) EXPECT_EQ((changed[i] - changed[0]) % 10, 0) << changed[i];
    // A step moves the mark in the same frame.
    g_hero->x += 4;
    const int offset_x = g_game->minimap_offset_x;
    g_game->DrawLocationPanel(&canvas);
    canvas.Clear(0);
    EXPECT_NE(g_game->minimap_offset_x, offset_x);
    EXPECT_EQ(canvas.PixelAt(674 + 60, 34 + 60), canvas.PixelAt(674 + 61, 34 + 61));
    EXPECT_NE(canvas.PixelAt(674 + 60, 34 + 60), WPixel(kMinimapRgb));
}

TEST_F(MinimapPanelTest, APlayerAtTheMapsEdgeStaysInTheMiddleOfTheWindow) {
    MountMinimap(90, {{"map/090/090.tcb", BuildTcb(Solid(300, 250, kMinimapRgb))}});
    g_game->map->SetWalkSize(400, 300);
    g_roleAttr->map_id = 90;
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{0, 0}, Case{400, 300}, Case{0, 300}, Case{-50, 9000}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        g_hero->x = c.x, g_hero->y = c.y;
        Frame();
        const minimap::Point p = minimap::MarkPoint(c.x, c.y, 300, 250, 400, 300);
        EXPECT_EQ(g_game->minimap_offset_x, 60 - p.x);
        EXPECT_EQ(g_game->minimap_offset_y, 60 - p.y);
        EXPECT_EQ(g_game->mask_round.Row(60)[60], WPixel(kHeroRgb));
        // Beyond the picture's border the window shows black, not earlier frames.
        EXPECT_EQ(g_game->mask_round.Row(60)[1], p.x < 59 ? 0 : WPixel(kMinimapRgb));
    }
}

TEST_F(MinimapPanelTest, GoldenCornerOverTheDemoTown) {
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/maps/town.txt");
    std::stringstream text;
    text << in.rdbuf();
    MapBuilder town;
    std::string err;
    ASSERT_TRUE(MapBuilder::FromText(text.str(), town, &err)) << err;
    ZipWriter zip;
    town.AddTo(zip, 80);
    zip.Add("map/080/080.tcb", BuildTcb(town.MinimapImage()));
    const Bytes pack = zip.Finish();
    ASSERT_TRUE(WFile::OpenDataFileFromMemory("map/080.dat", pack.data(), pack.size()));
    ASSERT_TRUE(g_game->map->Load("map/080"));

    RoleAttr& role = *g_roleAttr;
    role.map_id = 80;
    std::strcpy(role.map_name, "柳镇");
    role.team_marks[0] = {7, 44, 30};
    g_hero->x = 40, g_hero->y = 33;
    g_hero->end_x = 42, g_hero->end_y = 35;
    std::strcpy(g_game->window_set->screen.map_title, "Market day\nWell of the square");

    WCanvas canvas(800, 600);
    g_game->DrawLocationPanel(&canvas);
    // A plain ground under the panel, so that the bands behind the title lines show.
    WBitmap ground(800, 600);
    ground.Clear(WPixel(0x6A8A5A));
    canvas.SetPos(0, 0);
    canvas.Draw(ground);
    canvas.Clear(0);
    EXPECT_EQ(canvas.PixelAt(674 + 60, 34 + 60), WPixel(kHeroRgb));  // the player in the middle
    RgbaImage corner(440, 170);
    for (int y = 0; y < corner.h; ++y)
        for (int x = 0; x < corner.w; ++x) corner.Set(x, y, PixelToRgb(canvas.PixelAt(360 + x, y)));
    golden::Check(corner, "minimap_corner", "tests/scene/golden");
}

}  // namespace
