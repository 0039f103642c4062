// The HUD's shared drawing: the level insignia walk, the grey clock wipe, filled
// rectangles, the visible length of texts with colour escapes, the portrait
// caches and the blind-area fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "scene/CellHover.h"
#include "scene/GameMap.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"
#include "ui/TcbImage.h"

using namespace picture_test;

namespace {

std::vector<uint8_t> SolidTcb(int w, int h, uint32_t rgb) { return BuildTcb(Solid(w, h, rgb)); }

// --- insignia ---------------------------------------------------------------

TEST(LevelIconsTest, GreedyCount) {
    struct Case {
        int32_t level;
        int64_t icons;
    } cases[] = {{1, 1}, {26, 6}, {27, 1}, {40, 4}, {80, 8}, {0, 0}, {-3, 0}, {INT32_MAX, 79536433}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelIconCount(c.level), c.icons);
    }
}

// Insignia pictures of one colour each: 1 blue, 3 green, 9 yellow, 27 red.
constexpr uint32_t kUnitColour[4] = {0x0000F8, 0x00FC00, 0xF8FC00, 0xF80000};

class HudGameTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MemoryPack::Members main;
        const char* files[4] = {"level01", "level03", "level09", "level27"};
        for (int i = 0; i < 4; ++i)
            main["menu/main/" + std::string(files[i]) + ".tcb"] = SolidTcb(12, 10, kUnitColour[i]);
        main["menu/main/blindarea.tcb"] = SolidTcb(4, 4, 0x00FCF8);
        pack_ = std::make_unique<MemoryPack>("menu/main.dat", main);
        game_ = SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
    }
    void TearDown() override {
        SceneObjects().game.Reset();
        pack_.reset();
        SceneFixture::TearDown();
    }
    std::unique_ptr<MemoryPack> pack_;
    WinGame* game_ = nullptr;
};

TEST_F(HudGameTest, InsigniaRowsTakeTheLargestUnitsFirst) {
    struct Case {
        int32_t level;
        std::vector<int> units;  // index into kUnitColour, left to right
    } cases[] = {
        {1, {0}},
        {26, {2, 2, 1, 1, 0, 0}},
        {27, {3}},
        {40, {3, 2, 1, 0}},
        // 27 + 27 + 9 + 9 + 3 + 3 + 1 + 1: each unit as often as it fits.
        {80, {3, 3, 2, 2, 1, 1, 0, 0}},
    };
    Person p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        p.icon_level = c.level;
        WCanvas canvas(300, 40);
        game_->insignia_dirty = 1;
        game_->DrawLevelIcons(&canvas, &p, 5, 7);
        EXPECT_EQ(game_->insignia_dirty, 0);
        canvas.Clear(0x1234);
        for (size_t k = 0; k < c.units.size(); ++k)
            EXPECT_EQ(canvas.PixelAt(5 + 15 * int(k) + 1, 8), RgbToPixel(kUnitColour[c.units[k]])) << k;
        // Nothing after the row (the gap between icons stays empty too).
        EXPECT_EQ(canvas.PixelAt(5 + 15 * int(c.units.size()) + 1, 8), 0x1234);
        EXPECT_EQ(canvas.PixelAt(5 + 13, 8), 0x1234);
    }
    // A level of 0 or less, or no person, draws nothing.
    for (int32_t level : {0, -5}) {
        p.icon_level = level;
        WCanvas canvas(60, 20);
        game_->DrawLevelIcons(&canvas, &p, 0, 0);
        game_->DrawLevelIcons(&canvas, nullptr, 0, 0);
        canvas.Clear(0x1234);
        EXPECT_EQ(canvas.PixelAt(1, 1), 0x1234);
    }
    // A huge level fills the row to the canvas's edge and stops there.
    p.icon_level = INT32_MAX;
    WCanvas canvas(100, 20);
    game_->DrawLevelIcons(&canvas, &p, 0, 0);
    canvas.Clear(0);
    EXPECT_EQ(canvas.PixelAt(91, 1), RgbToPixel(kUnitColour[3]));
}

TEST_F(HudGameTest, MeasureGivesTheLevelAndTheRowWidth) {
    Person p;
    p.icon_level = 40;
    int width = -1;
    EXPECT_EQ(game_->MeasureLevelIcons(&p, &width), 40);
    EXPECT_EQ(width, 60);
    p.icon_level = 80;
    EXPECT_EQ(game_->MeasureLevelIcons(&p, &width), 80);
    EXPECT_EQ(width, 120);
    width = -1;
    p.icon_level = 0;
    EXPECT_EQ(game_->MeasureLevelIcons(&p, &width), 0);
    EXPECT_EQ(game_->MeasureLevelIcons(nullptr, &width), 0);
    EXPECT_EQ(width, -1);
}

// --- clock wipe -------------------------------------------------------------

TEST(ClockWipeTest, GreyIsTheSmallestChannel) {
    struct Case {
        uint16_t in, out;
    } cases[] = {
        {0xFFFF, 0xFFDF},  // green 2 x 31
        {0x0000, 0x0000},
        {uint16_t((20 << 11) | (40 << 5) | 10), uint16_t(10 * 0x0841)},
        // Green is compared unscaled: 6-bit 7 beats 5-bit 9.
        {uint16_t((9 << 11) | (7 << 5) | 31), uint16_t(7 * 0x0841)},
        {0xF800, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(GreyPixel(c.in), c.out);
    }
}

constexpr uint16_t kOrbColour = (20 << 11) | (40 << 5) | 10;

WAlphaBitmap Orb(int w, int h) {
    WAlphaBitmap b;
    b.Create(w, h);
    b.ClearColor(kOrbColour);
    return b;
}

// Which quadrants (top-right, bottom-right, bottom-left, top-left) are wholly grey.
std::string GreyQuadrants(const WAlphaBitmap& b) {
    const int cx = b.GetW() / 2, cy = b.GetH() / 2;
    const int box[4][4] = {{cx, 0, b.GetW(), cy}, {cx, cy, b.GetW(), b.GetH()}, {0, cy, cx, b.GetH()}, {0, 0, cx, cy}};
    std::string out;
    for (const auto& q : box) {
        int grey = 0, all = 0;
        for (int y = q[1]; y < q[3]; ++y)
            for (int x = q[0]; x < q[2]; ++x) {
                ++all;
                grey += b.Row(y)[x] == GreyPixel(kOrbColour);
            }
        out += grey == all ? 'G' : (grey == 0 ? '.' : 'p');
    }
    return out;
}

TEST(ClockWipeTest, QuadrantsByAngle) {
    struct Case {
        int angle;
        const char* quads;
    } cases[] = {
        {0, "...."},   {90, "G..."},   {180, "GG.."}, {270, "GGG."}, {360, "GGGG"}, {-90, "GGG."},
        {450, "G..."}, {-360, "...."}, {45, "p..."},  {135, "Gp.."}, {225, "GGp."}, {315, "GGGp"},
    };
    const WAlphaBitmap source = Orb(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        WAlphaBitmap target = Orb(16, 16);
        target.ClearColor(0);  // the wipe copies the source first
        EXPECT_EQ(ClockWipeGrey(&target, &source, c.angle, 1), 1);
        EXPECT_EQ(GreyQuadrants(target), c.quads);
    }
}

TEST(ClockWipeTest, FortyFiveDegreesGreysTheHalfNextToTwelve) {
    const WAlphaBitmap source = Orb(16, 16);
    WAlphaBitmap target = Orb(16, 16);
    ClockWipeGrey(&target, &source, 45, 1);
    // Top-right quadrant: column i = x - 8, row j counted up from the centre.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x) {
            const int i = x - 8, j = 7 - y;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (i < j) {
                EXPECT_EQ(target.Row(y)[x], GreyPixel(kOrbColour));
            }
            if (i > j) {
                EXPECT_EQ(target.Row(y)[x], kOrbColour);
            }
        }
}

TEST(ClockWipeTest, TransparentPixelsKeepTheirColourAndBadPicturesAreLeftAlone) {
    const WAlphaBitmap source = Orb(8, 8);
    WAlphaBitmap target = Orb(8, 8);
    target.ChannelLine(1)[6] = 0;
    ClockWipeGrey(&target, &source, 360, 1);
    EXPECT_EQ(target.Row(1)[6], kOrbColour);
    EXPECT_EQ(target.Row(1)[5], GreyPixel(kOrbColour));

    WAlphaBitmap empty;
    WAlphaBitmap other = Orb(8, 6);
    WAlphaBitmap untouched = Orb(8, 8);
    EXPECT_EQ(ClockWipeGrey(&untouched, &empty, 360, 1), 0);
    EXPECT_EQ(ClockWipeGrey(&empty, &source, 360, 1), 0);
    EXPECT_EQ(ClockWipeGrey(nullptr, &source, 360, 1), 0);
    EXPECT_EQ(ClockWipeGrey(&untouched, nullptr, 360, 1), 0);
    // A source of another size is not read past its end.
    EXPECT_EQ(ClockWipeGrey(&untouched, &other, 360, 1), 0);
    EXPECT_EQ(untouched.Row(0)[0], kOrbColour);
}

// --- texts and rectangles ---------------------------------------------------

TEST(VisibleTextLengthTest, EscapesAreNotCounted) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"ab\x1b[1;31mcd", 4},
        {"\x1b"
         "Ax",
         1},
        {"ab\x1b", 2},
        {"a\nbc", 1},
        {"\x1b[2;37;0mxy", 2},
        {"\x1b[31mz", 1},
        {"\x1b[1;3", 3},  // too short for its form: the ESC and '[' go, the rest counts
        {"中a", 4},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VisibleTextLength(c.text), c.length);
        EXPECT_EQ(WinGame::VisibleTextLength(c.text), c.length);
    }
    EXPECT_EQ(VisibleTextLength(nullptr), 0);
}

TEST(FillRectTest, RowsOfOneColourClippedToTheCanvas) {
    WCanvas canvas(20, 20);
    WinGame::FillRect(&canvas, 2, 3, 4, 5, 0xFF0000);
    WinGame::FillRect(&canvas, 10, -30, 3, 32, 0x00FF00);  // only its last two rows show
    WinGame::FillRect(&canvas, 0, 0, 5, 0, 0x0000FF);
    WinGame::FillRect(&canvas, 0, 0, -1, 5, 0x0000FF);
    WinGame::FillRect(nullptr, 0, 0, 5, 5, 0x0000FF);
    canvas.Clear(0x1234);
    EXPECT_EQ(canvas.PixelAt(2, 3), 0xF800);
    EXPECT_EQ(canvas.PixelAt(5, 7), 0xF800);
    EXPECT_EQ(canvas.PixelAt(6, 7), 0x1234);
    EXPECT_EQ(canvas.PixelAt(5, 8), 0x1234);
    EXPECT_EQ(canvas.PixelAt(0, 0), 0x1234);
    EXPECT_EQ(canvas.PixelAt(10, 1), 0x07E0);
    EXPECT_EQ(canvas.PixelAt(10, 2), 0x1234);
}

// The cell-hover mark sits with its middle on the point it is given, whatever
// the size and anchor of the picture, so that every grid frames its hovered
// icon alike.
TEST(CellHoverTest, TheMarkIsCentredOnThePointWhateverItsAnchor) {
    struct Case {
        int w, h, anchor_x, anchor_y;
    } cases[] = {{38, 38, 0, 0}, {38, 38, 19, 19}, {10, 6, -3, 7}, {9, 9, 4, 4}, {56, 26, 28, 13}};
    constexpr int kCx = 50, kCy = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " anchored at " << c.anchor_x << ", " << c.anchor_y);
        const MemoryPack pack("menu/share.dat", {{"menu/share/mark.tcb",
                                                  BuildTcb(Solid(c.w, c.h, 0xF80000), false, c.anchor_x, c.anchor_y)}});
        TcbImage mark;
        ASSERT_EQ(mark.Load("menu/share/mark.tcb"), 0);
        WCanvas canvas(100, 80);
        canvas.Clear(0);
        DrawCellHover(&canvas, mark, kCx, kCy);
        int left = 100, right = -1, top = 80, bottom = -1;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                if (canvas.PixelAt(x, y) != 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_EQ(right - left + 1, c.w);
        EXPECT_EQ(bottom - top + 1, c.h);
        EXPECT_EQ(left, kCx - c.w / 2);
        EXPECT_EQ(top, kCy - c.h / 2);
    }
}

// A row of squares drawn as one blended run gives the pixels of the squares
// drawn one by one: over a canvas with something already on top and a picture
// under, at group-aligned and unaligned places, clipped on every side.
TEST(SquareRowTest, OneRunDrawsThePixelsOfTheSquaresOneByOne) {
    struct Case {
        int x, y, count, alpha;
        uint16_t colour;
        bool speckled;  // one pixel differs: drawn square by square
    } cases[] = {
        {0, 0, 4, 96, 0x0000, false},   {3, 5, 5, 96, 0x0000, false},    {-21, 7, 4, 96, 0x0000, false},
        {70, -9, 5, 96, 0x0000, false}, {13, 30, 3, 255, 0xF81F, false}, {5, 2, 6, 300, 0x07E0, false},
        {5, 2, 6, 0, 0x07E0, false},    {9, 4, 1, 40, 0x1234, false},    {1, 1, 3, 96, 0x0000, true},
        {4, 4, 0, 96, 0x0000, false},
    };
    constexpr int kW = 101, kH = 40;  // not a whole number of groups wide
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " count " << c.count << " alpha " << c.alpha);
        WBitmap square, front, under;
        square.Create(16, 16);
        square.Clear(c.colour);
        if (c.speckled) square.Row(3)[7] = 0xFFFF;
        square.SetUserData(c.alpha);
        front.Create(9, 30);
        front.Clear(0x001F);
        front.SetUserData(120);
        under.Create(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) under.Row(y)[x] = uint16_t(x * 613 + y * 97);
        WCanvas one(kW, kH), run(kW, kH);
        for (WCanvas* canvas : {&one, &run}) {
            canvas->SetPos(20, 3);  // something on top, half opaque
            canvas->Draw(front, 3);
        }
        for (int k = 0; k < c.count; ++k) {
            one.SetPos(c.x + 16 * k, c.y);
            one.Draw(square, 3);
        }
        DrawSquareRow(run, square, c.x, c.y, c.count, 16);
        for (WCanvas* canvas : {&one, &run}) {
            canvas->SetPos(0, 0);
            canvas->Draw(under, 0);
        }
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += one.PixelAt(x, y) != run.PixelAt(x, y);
        EXPECT_EQ(differ, 0);
    }
}

// --- portraits --------------------------------------------------------------

class PortraitCacheTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        MemoryPack::Members pic;
        for (int m = 1; m <= 12; ++m)
            pic["menu/pic/portrait/big/" + std::to_string(m) + ".tcb"] = SolidTcb(m, 3, 0xF80000);
        pic["menu/pic/portrait/big/default.tcb"] = SolidTcb(30, 3, 0x00FC00);
        pic["menu/pic/portrait/big/npc/0005.tcb"] = SolidTcb(5, 5, 0x0000F8);
        pic["menu/pic/portrait/big/npc/0007.tcb"] = SolidTcb(7, 7, 0x0000F8);
        pic["menu/pic/portrait/Small/3.tcb"] = SolidTcb(3, 2, 0xF80000);
        pic["menu/pic/portrait/Small/npc/8112.tcb"] = SolidTcb(20, 2, 0x00FC00);
        pack_ = std::make_unique<MemoryPack>("menu/pic.dat", pic);
    }
    void TearDown() override {
        pack_.reset();
        SceneFixture::TearDown();
    }
    static bool Holds(const PortraitCache& c, int32_t model) {
        for (const auto& e : c.Entries())
            if (e->model == model) return true;
        return false;
    }
    std::unique_ptr<MemoryPack> pack_;
};

TEST_F(PortraitCacheTest, TheEleventhEvictsTheFirstLoadedEvenAfterAHit) {
    PortraitCache cache(PortraitCache::Size::kBig);
    for (int m = 1; m <= 10; ++m) ASSERT_NE(cache.Get(m, 0), nullptr) << m;
    TcbImage* first = cache.Get(1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 1);
    EXPECT_EQ(cache.Get(1, 42), first);  // the NPC number is not compared for players
    ASSERT_NE(cache.Get(11, 0), nullptr);
    EXPECT_EQ(int(cache.Entries().size()), 10);
    EXPECT_FALSE(Holds(cache, 1));
    EXPECT_TRUE(Holds(cache, 2));
    EXPECT_TRUE(Holds(cache, 11));
}

TEST_F(PortraitCacheTest, NpcPortraitsAreKeptByNumberAndFailuresAreNotKept) {
    PortraitCache cache(PortraitCache::Size::kBig);
    TcbImage* five = cache.Get(99, 5);
    TcbImage* seven = cache.Get(99, 7);
    ASSERT_NE(five, nullptr);
    ASSERT_NE(seven, nullptr);
    EXPECT_NE(five, seven);
    EXPECT_EQ(cache.Get(99, 5), five);
    EXPECT_EQ(int(cache.Entries().size()), 2);
    EXPECT_EQ(cache.Get(99, 6), nullptr);  // no such NPC portrait, no fallback
    EXPECT_EQ(int(cache.Entries().size()), 2);
}

TEST_F(PortraitCacheTest, AMissingModelFallsBackAndStaysCached) {
    PortraitCache big(PortraitCache::Size::kBig);
    TcbImage* missing = big.Get(500, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->w, 30);  // the default picture
    EXPECT_EQ(big.Get(500, 0), missing);
    EXPECT_EQ(int(big.Entries().size()), 1);

    PortraitCache small(PortraitCache::Size::kSmall);
    ASSERT_NE(small.Get(3, 0), nullptr);
    EXPECT_EQ(small.Get(3, 0)->w, 3);
    TcbImage* fallback = small.Get(4, 0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->w, 20);
    small.Clear();
    EXPECT_TRUE(small.Entries().empty());
}

TEST_F(HudGameTest, GamePortraitsUseTheirOwnCaches) {
    EXPECT_EQ(game_->GetBigPortrait(99, 1), nullptr);  // no portrait pack mounted
    EXPECT_TRUE(game_->portrait_big.Entries().empty());
    EXPECT_NE(game_->GetSmallPortrait(1, 0), nullptr);  // kept, even without a picture
    EXPECT_EQ(int(game_->portrait_small.Entries().size()), 1);
}

// --- blind fog --------------------------------------------------------------

TEST_F(HudGameTest, BlindFogLeavesOnlyTheBoxAndTheNearCellsOpen) {
    Person* hero = SceneObjects().hero.Make();
    hero->x = 2;
    hero->y = 2;
    WCanvas canvas(992, 728);
    game_->DrawBlindFog(&canvas);
    WBitmap white(992, 728);
    white.Clear(0xFFFF);
    canvas.SetPos(0, 0);
    canvas.Draw(white);
    canvas.Clear(0);
    EXPECT_EQ(canvas.PixelAt(10, 10), 0);                       // covered: above the box
    EXPECT_EQ(canvas.PixelAt(800, 300), 0);                     // right of the box
    EXPECT_EQ(canvas.PixelAt(431, 303), 0x07FF);                // the fog's centre picture
    EXPECT_EQ(canvas.PixelAt(416, 310), 0xFFFF);                // the player's own cell
    EXPECT_EQ(canvas.PixelAt(406 + 5 * 48 + 10, 298), 0);       // five cells right: fogged
    EXPECT_EQ(canvas.PixelAt(406 + 4 * 48 + 10, 298), 0xFFFF);  // four cells right: clear
    // Five cells down lies outside the map (y -3): not fogged, the scene shows.
    EXPECT_EQ(canvas.PixelAt(416, (9 + 5) * 32 + 10), 0xFFFF);
}

}  // namespace
