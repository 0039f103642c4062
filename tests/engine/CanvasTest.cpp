#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "CanvasReference.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"

namespace {

using canvasref::kBlue;
using canvasref::kGreen;
using canvasref::kRed;
using canvasref::kWhite;
using canvasref::Solid;

void DrawAt(WCanvas& c, const WObject& o, int x, int y, int mode = 0) {
    c.SetPos(x, y);
    c.Draw(o, mode);
}

int Channel(uint16_t p, int ch) { return ch == 0 ? (p >> 11) & 31 : ch == 1 ? (p >> 5) & 63 : p & 31; }

TEST(Canvas, OpaqueDrawIsNotOverwrittenByLaterDraws) {
    WCanvas c(16, 16);
    WBitmap red = Solid(4, 4, kRed), blue = Solid(4, 4, kBlue);
    DrawAt(c, red, 0, 0);
    DrawAt(c, blue, 2, 2);
    EXPECT_EQ(c.PixelAt(3, 3), kRed);  // overlap: first draw stays
    EXPECT_EQ(c.PixelAt(5, 5), kBlue);
    EXPECT_EQ(c.RemainingAt(3, 3), 0);
    EXPECT_EQ(c.RemainingAt(8, 8), 255);
}

TEST(Canvas, BlendedDrawLetsLaterDrawShowThroughInItsShare) {
    struct Case {
        int alpha;
    } cases[] = {{255}, {192}, {128}, {64}, {1}};
    for (auto cs : cases) {
        WCanvas c(4, 4);
        WBitmap white = Solid(4, 4, kWhite), red = Solid(4, 4, kRed);
        white.SetUserData(cs.alpha);
        DrawAt(c, white, 0, 0, 3);
        DrawAt(c, red, 0, 0, 0);
        uint16_t p = c.PixelAt(1, 1);
        // white share a/255, red the rest
        double a = cs.alpha / 255.0;
        EXPECT_NEAR(Channel(p, 0), 31, 1) << cs.alpha;
        EXPECT_NEAR(Channel(p, 1), 63 * a, 1.01) << cs.alpha;
        EXPECT_NEAR(Channel(p, 2), 31 * a, 1.01) << cs.alpha;
        EXPECT_EQ(c.RemainingAt(1, 1), 0);
    }
}

TEST(Canvas, TwoBlendedDrawsShareTheRemainder) {
    WCanvas c(2, 1);
    WBitmap g = Solid(2, 1, kGreen), b = Solid(2, 1, kBlue);
    g.SetUserData(128);
    b.SetUserData(128);
    DrawAt(c, g, 0, 0, 3);
    EXPECT_NEAR(c.RemainingAt(0, 0), 127, 1);
    DrawAt(c, b, 0, 0, 3);
    EXPECT_NEAR(c.RemainingAt(0, 0), 63, 1);
    c.Clear(0);
    uint16_t p = c.PixelAt(0, 0);
    EXPECT_NEAR(Channel(p, 1), 63 * 128 / 255.0, 1.01);
    EXPECT_NEAR(Channel(p, 2), 31 * (64 / 255.0), 1.01);
}

TEST(Canvas, CoveredRectangleHidesLaterDraws) {
    WCanvas c(10, 10);
    WBitmap red = Solid(10, 10, kRed);
    WBitmap blue = Solid(2, 2, kBlue);
    DrawAt(c, blue, 0, 0);  // drawn before: stays
    c.SetPos(0, 0);
    c.SetOvlRect(5, 5);
    DrawAt(c, red, 0, 0);
    EXPECT_EQ(c.PixelAt(1, 1), kBlue);
    EXPECT_EQ(c.PixelAt(4, 4), 0);  // covered, nothing drawn: black
    EXPECT_EQ(c.PixelAt(5, 5), kRed);
    EXPECT_EQ(c.PixelAt(9, 0), kRed);
    c.Clear(kGreen);
    EXPECT_EQ(c.PixelAt(4, 4), 0);
    // next frame the rectangle is open again
    DrawAt(c, red, 0, 0);
    EXPECT_EQ(c.PixelAt(4, 4), kRed);
}

TEST(Canvas, ClippingAtEveryEdge) {
    const int W = 8, H = 6;
    struct Case {
        int x, y, w, h;
    } cases[] = {
        {-2, 1, 4, 3}, {6, 1, 4, 3}, {2, -2, 3, 4}, {2, 4, 3, 4}, {-3, -3, 20, 20},         {-10, 0, 5, 5},
        {8, 0, 5, 5},  {0, 6, 5, 5}, {0, -5, 5, 5}, {7, 5, 1, 1}, {-100000, -100000, 3, 3},
    };
    for (auto cs : cases) {
        WBitmap b = Solid(cs.w, cs.h, kRed);
        WLine hl, vl;
        hl.Create(cs.w, kRed);
        vl.Create(cs.h, kRed, true);
        WLozenge lz;
        lz.CreateSolid(kRed);
        const WObject* objs[] = {&b, &hl, &vl};
        for (const WObject* o : objs) {
            WCanvas c(W, H);
            DrawAt(c, *o, cs.x, cs.y);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    bool in = x >= cs.x && x < cs.x + o->GetW() && y >= cs.y && y < cs.y + o->GetH();
                    EXPECT_EQ(c.RemainingAt(x, y), in ? 0 : 255) << cs.x << "," << cs.y << " at " << x << "," << y;
                }
        }
        WCanvas c(W, H);
        DrawAt(c, lz, cs.x, cs.y);  // must not write outside (sanitizer)
    }
}

TEST(Canvas, ClearFillsOnlyTheUncoveredShare) {
    WCanvas c(3, 1);
    WBitmap red = Solid(1, 1, kRed);
    DrawAt(c, red, 0, 0);
    red.SetUserData(128);
    DrawAt(c, red, 1, 0, 3);
    c.Clear(kBlue);
    EXPECT_EQ(c.PixelAt(0, 0), kRed);
    uint16_t half = c.PixelAt(1, 0);
    EXPECT_NEAR(Channel(half, 0), 31 * 128 / 255.0, 1.01);
    EXPECT_NEAR(Channel(half, 2), 31 * 127 / 255.0, 1.01);
    EXPECT_EQ(c.PixelAt(2, 0), kBlue);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(c.RemainingAt(x, 0), 255);
    // colours stay after Clear until drawn over
    EXPECT_EQ(c.PixelAt(0, 0), kRed);
    WBitmap green = Solid(1, 1, kGreen);
    DrawAt(c, green, 0, 0);
    EXPECT_EQ(c.PixelAt(0, 0), kGreen);
}

TEST(Canvas, ResetStartsAFrameKeepingPixels) {
    WCanvas c(2, 1);
    WBitmap red = Solid(2, 1, kRed), blue = Solid(1, 1, kBlue);
    DrawAt(c, red, 0, 0);
    c.Reset(32);
    EXPECT_EQ(c.PixelAt(1, 0), kRed);
    EXPECT_EQ(c.RemainingAt(1, 0), 255);
    DrawAt(c, blue, 1, 0);
    EXPECT_EQ(c.PixelAt(1, 0), kBlue);
}

TEST(Canvas, CanvasToCanvasOpaqueAndBlended) {
    WCanvas src(4, 4), dst(6, 6);
    WBitmap red = Solid(4, 4, kRed);
    DrawAt(src, red, 0, 0);
    dst.SetPos(3, 3);
    dst.Draw(src, 0);
    EXPECT_EQ(dst.PixelAt(3, 3), kRed);
    EXPECT_EQ(dst.PixelAt(5, 5), kRed);
    EXPECT_EQ(dst.RemainingAt(2, 2), 255);

    WCanvas dst2(4, 4);
    dst2.SetPos(0, 0);
    dst2.Draw(src, 3, 128);
    EXPECT_NEAR(dst2.RemainingAt(0, 0), 127, 1);
    EXPECT_NEAR(Channel(dst2.PixelAt(0, 0), 0), 31 * 128 / 255.0, 1.01);

    // the source's frame is done: the next draw onto it starts a new one
    WBitmap blue = Solid(4, 4, kBlue);
    DrawAt(src, blue, 0, 0);
    EXPECT_EQ(src.PixelAt(0, 0), kBlue);

    dst.SetPos(0, 0);
    dst.Draw(dst, 0);  // onto itself: nothing
}

TEST(Canvas, SpansClip) {
    WCanvas c(5, 2);
    uint16_t row[10];
    for (int i = 0; i < 10; ++i) row[i] = uint16_t(i + 1);
    c.CopySpan(-3, 0, 10, row);
    EXPECT_EQ(c.PixelAt(0, 0), 4);
    EXPECT_EQ(c.PixelAt(4, 0), 8);
    c.FillSpan(3, 1, 100, kGreen);
    EXPECT_EQ(c.PixelAt(2, 1), 0);
    EXPECT_EQ(c.PixelAt(4, 1), kGreen);
    c.FillSpan(0, 2, 5, kGreen);   // below: nothing
    c.FillSpan(0, -1, 5, kGreen);  // above: nothing
    c.Plot(-1, 0, kRed, 255);
    c.Plot(5, 1, kRed, 255);
    EXPECT_EQ(c.PixelAt(-1, 0), 0);
    EXPECT_EQ(c.RemainingAt(99, 0), 0);
}

// Positions and lengths near the ends of the int range clip like any other: no
// sum of position and size may leave the range on the way.
TEST(Canvas, PositionsAndSizesAtTheEndsOfTheIntRangeClip) {
    WCanvas src(4, 4), dst(6, 6);
    WBitmap red = Solid(4, 4, kRed);
    DrawAt(src, red, 0, 0);
    uint16_t row[4] = {kRed, kRed, kRed, kRed};
    for (int pos : {INT_MAX, INT_MAX - 2, INT_MIN, INT_MIN + 2}) {
        dst.SetPos(pos, 1);
        dst.Draw(src, 0);
        dst.SetPos(1, pos);
        dst.Draw(src, 0);
        dst.SetPos(pos, pos);
        dst.SetOvlRect(4, 4);
        dst.FillSpan(pos, 0, 4, kRed);
        dst.CopySpan(pos, 0, 4, row);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(dst.RemainingAt(x, y), 255) << x << "," << y;
            EXPECT_EQ(dst.PixelAt(x, y), 0) << x << "," << y;
        }

    // Sizes up to the range's end reach the canvas's edges.
    dst.FillSpan(3, 0, INT_MAX, kGreen);
    EXPECT_EQ(dst.PixelAt(2, 0), 0);
    EXPECT_EQ(dst.PixelAt(5, 0), kGreen);
    dst.SetPos(2, 2);
    dst.SetOvlRect(INT_MAX, INT_MAX);
    EXPECT_EQ(dst.RemainingAt(1, 2), 255);
    EXPECT_EQ(dst.RemainingAt(2, 2), 0);
    EXPECT_EQ(dst.RemainingAt(5, 5), 0);
}

TEST(Canvas, CreateRefusesBadSizes) {
    WCanvas c;
    EXPECT_FALSE(c.Create(0, 10));
    EXPECT_FALSE(c.Create(10, -1));
    EXPECT_FALSE(c.Create(100000, 10));
    EXPECT_TRUE(c.Create(992, 728));
    EXPECT_EQ(c.GetW(), 992);
    WBitmap b = Solid(2, 2, kRed);
    c.Destroy();
    c.SetPos(0, 0);
    c.Draw(b);  // no canvas: nothing
    c.Clear(0);
    EXPECT_FALSE(c.IsValid());
}

// A canvas just made (its memory fresh zero pages) composes exactly as one that
// was drawn over and opened again by Clear: every pixel black and uncovered,
// the pixels past the last whole group of a row included.
TEST(Canvas, AFreshCanvasComposesAsAClearedOne) {
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {13, 9}, {64, 8}, {1763, 40}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        WCanvas fresh(w, h), used(w, h);
        for (int y = 0; y < h; ++y) used.FillSpan(0, y, w, kWhite);
        used.Clear(0);
        for (int y = 0; y < h; ++y) used.FillSpan(0, y, w, 0);  // black and covered, then opened
        used.Clear(0);
        const uint8_t* shares = fresh.Remaining();
        int wrong = 0;
        for (int i = 0; i < w * h; ++i) wrong += shares[i] != 255 || fresh.Pixels()[i] != 0;
        EXPECT_EQ(wrong, 0);
        // The same blended and opaque draws onto both, then the frame's end.
        WBitmap half = Solid(5, 2, kRed);
        for (WCanvas* c : {&fresh, &used}) {
            DrawAt(*c, half, w - 3, h / 2, 0);
            c->Plot(w - 1, 0, kGreen, 100);
            c->Plot(0, h - 1, kBlue, 200);
            c->Plot(w / 2, h - 1, kWhite, 60);
            c->FillSpan(0, 0, w / 2, kBlue);
            c->Clear(kGreen);
        }
        wrong = 0;
        for (int i = 0; i < w * h; ++i) wrong += fresh.Pixels()[i] != used.Pixels()[i];
        EXPECT_EQ(wrong, 0);
    }
}

// The shares' room given back between frames: the composed frame stays, and
// the next frame composes as on a canvas that kept it. Inside a frame that has
// drawn, nothing is given back and the frame goes on as it was.
TEST(Canvas, SharesGivenBackBetweenFramesComposeAsKept) {
    const auto blendAll = [](WCanvas& c) {
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) c.Plot(x, y, uint16_t(x * 31 + y), unsigned(40 + (x + y) % 150));
    };
    for (const auto& [w, h] : {std::pair{7, 3}, {64, 8}, {13, 9}, {1763, 40}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        WCanvas kept(w, h), given(w, h);
        for (WCanvas* c : {&kept, &given}) {
            blendAll(*c);
            c->Clear(kRed);
        }
        EXPECT_TRUE(given.ReleaseShares());
        EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + w * h, given.Pixels())) << "the presented frame";
        EXPECT_TRUE(std::equal(kept.Remaining(), kept.Remaining() + w * h, given.Remaining()));
        // A frame that has blended: refused, and it ends as the kept one's.
        for (WCanvas* c : {&kept, &given}) {
            blendAll(*c);
            c->Plot(w - 1, h - 1, kWhite, 255);
        }
        EXPECT_FALSE(given.ReleaseShares());
        // One pixel covered: refused too.
        for (WCanvas* c : {&kept, &given}) {
            c->Clear(kBlue);
            c->SetPos(0, 0);
            c->SetOvlRect(1, 1);
        }
        EXPECT_FALSE(given.ReleaseShares());
        for (WCanvas* c : {&kept, &given}) {
            blendAll(*c);
            c->Clear(kGreen);
        }
        EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + w * h, given.Pixels()));
        EXPECT_TRUE(std::equal(kept.Remaining(), kept.Remaining() + w * h, given.Remaining()));
    }
    WCanvas none;
    EXPECT_FALSE(none.ReleaseShares());
}

TEST(Canvas, ChangeMarking) {
    WCanvas c(2, 2);
    c.Change();
    EXPECT_EQ(c.change, 1);
    c.UnChange();
    EXPECT_EQ(c.change, 0);
    c.AllChange();
    EXPECT_EQ(c.all_change, 1);
    c.change = 2;
    EXPECT_EQ(c.change, 2);
}

TEST(Pixel, ConvertsBothWays) {
    EXPECT_EQ(WPixel(0xFF0000).value, 0xF800);
    EXPECT_EQ(WPixel(0x00FF00).value, 0x07E0);
    EXPECT_EQ(WPixel(0x0000FF).value, 0x001F);
    EXPECT_EQ(PixelToRgb(0xFFFF), 0xFFFFFFu);
    EXPECT_EQ(PixelToRgb(0), 0u);
}

}  // namespace

// A canvas drawn whole under everything each frame (the pre-rendered ground)
// is only marked covered where its groups still hold its pixels from the last
// frame: every frame must still equal the same frame composed on a fresh
// canvas, whatever happened between the frames.
TEST(Canvas, AGroundDrawnAgainEachFrameEqualsAFreshComposition) {
    enum Between { kNothing, kGroundRedrawn, kGroundMoved, kPixelsWritten, kResetBeforeClear, kBlendedGround };
    const struct {
        const char* name;
        Between between;
    } cases[] = {{"nothing changes", kNothing},
                 {"the ground is drawn anew", kGroundRedrawn},
                 {"the ground moves", kGroundMoved},
                 {"the pixels are written", kPixelsWritten},
                 {"a reset ends the frame before its clear", kResetBeforeClear},
                 {"the ground is drawn blended", kBlendedGround}};
    WBitmap opaque = Solid(12, 5, kBlue), blended = Solid(9, 7, kGreen);
    blended.SetUserData(128);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WCanvas ground(72, 30), kept(80, 40);
        const auto paint_ground = [&](int frame) {
            for (int k = 0; k < 6; ++k) {
                WBitmap b = Solid(12, 30, uint16_t(0x1234 * (k + 1) + 0x0841 * frame));
                DrawAt(ground, b, 12 * k, 0);
            }
            ground.Clear(0);
        };
        paint_ground(0);
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            const int gx = c.between == kGroundMoved ? 8 * (frame % 2) : 0;
            const int mode = c.between == kBlendedGround && frame % 2 ? 3 : 0;
            if (c.between == kGroundRedrawn && frame > 0) paint_ground(frame);
            if (c.between == kPixelsWritten && frame > 0) std::fill_n(kept.Pixels(), 80 * 40, kRed);
            const auto compose = [&](WCanvas& on, bool reset) {
                DrawAt(on, opaque, 3 + 7 * frame, 4 + frame);
                DrawAt(on, blended, 30 - 3 * frame, 10, 3);
                on.SetPos(gx, 5);
                on.Draw(ground, mode, 200);
                if (reset) on.Reset(32);
                on.Clear(0);
            };
            compose(kept, c.between == kResetBeforeClear);
            WCanvas fresh(80, 40);
            compose(fresh, c.between == kResetBeforeClear);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 80; ++x)
                    ASSERT_EQ(kept.PixelAt(x, y), fresh.PixelAt(x, y)) << "at " << x << ", " << y;
        }
    }
}
