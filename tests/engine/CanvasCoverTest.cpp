// The canvas skips what is covered: a sprite drawn wholly under covered pixels
// changes nothing, and a run that is only partly covered still shows through
// its uncovered pixels, pixel for pixel as the plain front-to-back rule gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CanvasReference.h"
#include "SpriteBytes.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace {

using canvasref::ExpectSame;
using canvasref::kGrey;
using canvasref::kRed;
using canvasref::Reference;
using canvasref::Solid;

// One row of every kind of operation: a run of 40, 12 literal pixels, an alpha
// run of 6 and a single alpha pixel.
std::vector<uint8_t> MixedSprite(int rows) {
    std::vector<uint8_t> line = {0x80 | 40, 7};
    line.push_back(0x40 | 12);
    for (int k = 0; k < 12; ++k) line.push_back(uint8_t(20 + k));
    line.insert(line.end(), {0x06, 9, 16, 0x20 | 20, 11, 0});
    return testsprite::Build(0, 0, 59, std::vector<std::vector<uint8_t>>(size_t(rows), line));
}

TEST(CanvasCover, SpriteWhollyUnderCoveredPixelsChangesNothing) {
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> data = MixedSprite(5);
    WSprite sprite;
    ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
    struct Case {
        const char* name;
        int cover_x, cover_w;  // the cover spans rows cover_y..cover_y + 7, columns cover_x..
        int cover_y;
        bool ovl;    // SetOvlRect instead of an opaque picture
        bool split;  // the cover drawn as two pieces meeting off the groups of 8
        int sprite_x, mode;
    } cases[] = {
        {"picture, aligned", 0, 80, 1, false, false, 8, 0},
        {"picture, edges off the groups", 3, 70, 1, false, false, 5, 0},
        {"two pieces", 3, 70, 1, false, true, 5, 3},
        {"covered rectangle", 1, 75, 1, true, false, 9, 0},
        {"covered rectangle, blended sprite", 1, 75, 1, true, false, 9, 3},
        {"whole band of rows", 2, 78, 8, false, false, 6, 0},
        {"whole band of rows, covered rectangle", 0, 83, 8, true, false, 6, 3},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        WCanvas c(83, 18);
        Reference ref(83, 18);
        WBitmap grey = Solid(cs.cover_w, 8, kGrey);
        // something translucent in front of part of the cover first
        WBitmap red = Solid(20, 3, kRed);
        red.SetUserData(100);
        c.SetPos(30, 0);
        c.Draw(red, 3);
        ref.Rect(30, 0, 20, 3, kRed, 100);
        const int cy = cs.cover_y;
        if (cs.ovl) {
            c.SetPos(cs.cover_x, cy);
            c.SetOvlRect(cs.cover_w, 8);
            ref.Rect(cs.cover_x, cy, cs.cover_w, 8, 0, 255);
        } else if (cs.split) {
            int half = cs.cover_w / 2 + 1;
            WBitmap a = Solid(half, 8, kGrey), b = Solid(cs.cover_w - half, 8, kGrey);
            c.SetPos(cs.cover_x, cy);
            c.Draw(a, 0);
            c.SetPos(cs.cover_x + half, cy);
            c.Draw(b, 0);
            ref.Rect(cs.cover_x, cy, cs.cover_w, 8, kGrey, 255);
        } else {
            c.SetPos(cs.cover_x, cy);
            c.Draw(grey, 0);
            ref.Rect(cs.cover_x, cy, cs.cover_w, 8, kGrey, 255);
        }
        ExpectSame(c, ref);
        // the sprite lies inside the cover: nothing may change
        sprite.SetUserData(200);
        c.SetPos(cs.sprite_x, cy + 1);
        c.Draw(sprite, cs.mode);
        ExpectSame(c, ref);
        // a sprite reaching one row past the cover shows on that row
        c.SetPos(cs.sprite_x, cy + 4);
        c.Draw(sprite, cs.mode);
        ref.Sprite(sprite, cs.sprite_x, cy + 4, cs.mode == 3 ? 200 : 255);
        ExpectSame(c, ref);
        // next frame nothing is covered: the same sprite shows whole
        c.Clear(0);
        Reference fresh(83, 18);
        fresh.pix = std::vector<uint16_t>(c.Pixels(), c.Pixels() + 83 * 18);
        c.SetPos(cs.sprite_x, cy + 1);
        c.Draw(sprite, cs.mode);
        fresh.Sprite(sprite, cs.sprite_x, cy + 1, cs.mode == 3 ? 200 : 255);
        ExpectSame(c, fresh);
    }
}

TEST(CanvasCover, PartlyCoveredRunShowsThroughItsUncoveredPixels) {
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> data = MixedSprite(3);
    WSprite sprite;
    ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
    struct Case {
        const char* name;
        int cover_x, cover_w;
        unsigned cover_alpha;
        int sprite_x, mode;
    } cases[] = {
        {"opaque cover inside the run", 5, 16, 255, 2, 0},
        {"opaque cover over the run's start", 0, 11, 255, 3, 0},
        {"opaque cover over the literal pixels", 44, 9, 255, 1, 0},
        {"blended cover inside the run", 5, 16, 128, 2, 0},
        {"blended cover, blended sprite", 13, 30, 90, 4, 3},
        {"opaque cover, blended sprite", 8, 8, 255, 0, 3},
        {"cover up to the canvas edge", 40, 30, 255, 6, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        WCanvas c(70, 4);  // 70: the last 6 pixels of a row lie past the groups of 8
        Reference ref(70, 4);
        WBitmap grey = Solid(cs.cover_w, 2, kGrey);
        grey.SetUserData(int(cs.cover_alpha));
        c.SetPos(cs.cover_x, 1);
        c.Draw(grey, cs.cover_alpha == 255 ? 0 : 3);
        ref.Rect(cs.cover_x, 1, cs.cover_w, 2, kGrey, cs.cover_alpha);
        sprite.SetUserData(150);
        c.SetPos(cs.sprite_x, 0);
        c.Draw(sprite, cs.mode);
        ref.Sprite(sprite, cs.sprite_x, 0, cs.mode == 3 ? 150 : 255);
        ExpectSame(c, ref);
        // the uncovered pixels of the run show the sprite
        EXPECT_EQ(c.PixelAt(cs.sprite_x, 0), cs.mode == 0 ? pal[7] : ref.pix[size_t(cs.sprite_x)]);
        // and what is left open still takes what comes later
        c.SetPos(0, 0);
        WBitmap back = Solid(70, 4, kRed);
        c.Draw(back, 0);
        ref.Rect(0, 0, 70, 4, kRed, 255);
        ExpectSame(c, ref);
        c.Clear(0);
        for (int x = 0; x < 70; ++x) EXPECT_EQ(c.RemainingAt(x, 2), 255);
    }
}

// Random layers of every span kind, at every offset against the groups of 8
// and over every state a pixel can be in (open, covered, partly covered), give
// exactly what the one-pixel rule gives.
TEST(CanvasCover, EightAtOnceMatchesThePixelRule) {
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // alphas: mostly the ends of the scale, as sprites have them
    auto alpha = [&next]() -> unsigned {
        const uint32_t k = next(6);
        return k < 2 ? 255 : k == 2 ? 0 : 1 + next(254);
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WCanvas c(70, 3);  // 70: the last 6 pixels of a row lie past the groups of 8
        Reference ref(70, 3);
        for (int layer = 0; layer < 12; ++layer) {
            const int y = int(next(3)), x = int(next(70));
            const int n = 1 + int(next(uint32_t(70 - x)));
            std::vector<uint16_t> colours(static_cast<size_t>(n));
            std::vector<uint8_t> alphas(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                colours[size_t(k)] = uint16_t(next(4) == 0 ? 0xFFFF : next(65536));
                alphas[size_t(k)] = uint8_t(alpha());
            }
            const unsigned a = next(2) ? 255 : alpha();
            switch (next(3)) {
                case 0:
                    c.ComposeAlpha(x, y, n, colours.data(), alphas.data(), a);
                    for (int k = 0; k < n; ++k)
                        ref.Compose(x + k, y, colours[size_t(k)], (alphas[size_t(k)] * a + 127) / 255);
                    break;
                case 1:
                    c.ComposeRun(x, y, n, colours[0], a);
                    for (int k = 0; k < n; ++k) ref.Compose(x + k, y, colours[0], a);
                    break;
                default:
                    c.ComposeCopy(x, y, n, colours.data(), a);
                    for (int k = 0; k < n; ++k) ref.Compose(x + k, y, colours[size_t(k)], a);
                    break;
            }
        }
        ExpectSame(c, ref);
    }
}

// Random sprites of every operation and length, at every offset against the
// groups of 8, partly off the canvas and over one another (opaque, blended and
// colour-keyed): exactly what the one-pixel rule gives.
TEST(CanvasCover, SpritesMatchThePixelRule) {
    uint32_t seed = 5;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<uint16_t> pal = testsprite::Palette();
    pal[5] = 0xF81F;  // the colour key
    auto index = [&next]() { return uint8_t(next(5) == 0 ? 5 : next(256)); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        WCanvas c(70, 6);  // 70: the last 6 pixels of a row lie past the groups of 8
        Reference ref(70, 6);
        for (int layer = 0; layer < 10; ++layer) {
            const int w = 1 + int(next(60)), h = 1 + int(next(4));
            std::vector<std::vector<uint8_t>> lines;
            for (int y = 0; y < h; ++y) {
                std::vector<uint8_t> l;
                for (int x = 0; x < w;) {
                    const int n = 1 + int(next(uint32_t(std::min(w - x, 31))));
                    switch (next(5)) {
                        case 0:  // skip
                            l.push_back(uint8_t(0xC0 | n));
                            break;
                        case 1:  // run
                            l.insert(l.end(), {uint8_t(0x80 | n), index()});
                            break;
                        case 2:  // literal indexes
                            l.push_back(uint8_t(0x40 | n));
                            for (int k = 0; k < n; ++k) l.push_back(index());
                            break;
                        case 3:  // one pixel with an alpha
                            l.insert(l.end(), {uint8_t(0x20 | next(32)), index()});
                            x += 1;
                            continue;
                        default:  // run with an alpha
                            l.insert(l.end(), {uint8_t(n), index(), uint8_t(next(32))});
                            break;
                    }
                    x += n;
                }
                l.push_back(0);
                lines.push_back(l);
            }
            const std::vector<uint8_t> data = testsprite::Build(0, 0, w, lines);
            WSprite sprite;
            ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
            const int mode = int(next(3)) == 0 ? 3 : next(2) ? 0 : 4;
            const unsigned user_alpha = mode == 3 ? 1 + next(255) : 255;
            sprite.SetUserData(int(user_alpha));
            const int sx = int(next(80)) - 10, sy = int(next(8)) - 2;
            c.SetPos(sx, sy);
            c.Draw(sprite, mode);
            std::vector<uint16_t> p;
            std::vector<uint8_t> a;
            sprite.Decode(p, a);
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx) {
                    const size_t i = size_t(yy) * size_t(w) + size_t(xx);
                    if (a[i] == 0 || (mode == 4 && p[i] == 0xF81F)) continue;
                    ref.Compose(sx + xx, sy + yy, p[i], (a[i] * user_alpha + 127) / 255);
                }
        }
        ExpectSame(c, ref);
    }
}

// Glyph coverage blocks over every state a pixel can be in, at every offset
// against the groups of 8: exactly what the one-pixel rule gives, for the
// coverage levels of the engine's scale and for values past it.
TEST(CanvasCover, GlyphCoverageMatchesThePixelRule) {
    uint32_t seed = 11;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = uint8_t(v >= 16 ? std::min(255, 190 + v) : (v * 255 + 8) / 16);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        WCanvas c(70, 6);  // 70: the last 6 pixels of a row lie past the groups of 8
        Reference ref(70, 6);
        for (int layer = 0; layer < 14; ++layer) {
            const int y = int(next(6)), x = int(next(70));
            const int w = 1 + int(next(uint32_t(std::min(70 - x, 20)))), h = 1 + int(next(uint32_t(6 - y)));
            const uint16_t colour = uint16_t(next(4) == 0 ? 0xFFFF : next(65536));
            const unsigned a = next(3) ? 255 : 1 + next(255);
            if (next(3) == 0) {  // something else first: covered and partly covered pixels
                for (int r = y; r < y + h; ++r) {
                    c.ComposeRun(x, r, w, colour, a);
                    for (int k = 0; k < w; ++k) ref.Compose(x + k, r, colour, a);
                }
                continue;
            }
            const int stride = w + int(next(3));
            std::vector<uint8_t> cov(size_t(stride) * size_t(h));
            for (uint8_t& v : cov) {
                const uint32_t k = next(8);
                v = uint8_t(k < 3 ? 0 : k == 3 ? 16 : k == 4 ? 17 + next(60) : next(16));
            }
            c.ComposeCoverage(x, y, w, h, stride, cov.data(), lut, colour, a);
            for (int r = 0; r < h; ++r)
                for (int k = 0; k < w; ++k) {
                    const unsigned v = lut[cov[size_t(r) * size_t(stride) + size_t(k)]];
                    ref.Compose(x + k, y + r, colour, (v * a + 127) / 255);
                }
        }
        ExpectSame(c, ref);
    }
}

}  // namespace

// The parts of a canvas never presented are declared covered for one frame:
// what is drawn there later in the frame changes nothing and the frame's end
// leaves them as they were; groups of 8 the rectangle touches, and the columns
// past the groups, are drawn as ever. The next frame draws everywhere again.
TEST(CanvasCover, CoverOutsideKeepsDrawsToTheRectangleForOneFrame) {
    constexpr int W = 100, H = 40;  // columns 96..99 lie past the groups of 8
    constexpr uint16_t kBefore = 0x1111, kDrawn = 0x07E0, kEnd = 0x001F;
    struct Case {
        const char* name;
        int x, y, w, h;
    } cases[] = {
        {"inside the canvas, off the groups", 20, 8, 50, 20},
        {"on the groups", 16, 0, 56, 24},
        {"reaching past the canvas", -30, -10, 60, 200},
        {"wholly outside", 300, 5, 10, 10},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        WCanvas canvas(W, H);
        for (int y = 0; y < H; ++y) canvas.FillSpan(0, y, W, kBefore);
        canvas.Clear(0);
        const auto covered = [&](int x, int y) {
            if (x >= 96) return false;
            const int g0 = x & ~7, g1 = g0 + 8;
            const bool rows = y >= cs.y && y < cs.y + cs.h;
            return !rows || g1 <= cs.x || g0 >= cs.x + cs.w;
        };
        canvas.CoverOutside(cs.x, cs.y, cs.w, cs.h);
        const WBitmap top = Solid(W, 20, kDrawn);
        canvas.SetPos(0, 0);
        canvas.Draw(top);  // the upper half drawn, the lower half left open
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(canvas.RemainingAt(x, y), covered(x, y) || y < 20 ? 0 : 255) << x << "," << y;
        canvas.Clear(kEnd);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(canvas.PixelAt(x, y), covered(x, y) ? kBefore : y < 20 ? kDrawn : kEnd) << x << "," << y;
        // the next frame is not covered
        for (int y = 0; y < H; ++y) canvas.FillSpan(0, y, W, kDrawn);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(canvas.PixelAt(x, y), kDrawn) << x << "," << y;
        EXPECT_EQ(canvas.RectCovered(0, 0, 96, 40), true);
    }
}

namespace {

// The pieces of a small label: blended blocks of alphas and opaque and blended
// runs, some overlapping, drawn at (x, y) onto `c`.
constexpr int kLabelPad = WCanvas::kMaskPad;
constexpr int kLabelStride = 9 + 2 * kLabelPad;  // rows of 9 alphas with zeros around each
const std::vector<uint8_t>& LabelMask() {
    static const std::vector<uint8_t> mask = [] {
        std::vector<uint8_t> m(size_t(kLabelPad) * 2 + size_t(kLabelStride) * 7, 0);
        canvasref::Random next{5};
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 9; ++k) {
                const uint32_t v = next(4);
                m[size_t(kLabelPad) + size_t(r) * kLabelStride + size_t(k)] = uint8_t(v == 0   ? 0
                                                                                      : v == 1 ? 255
                                                                                               : 1 + next(254));
            }
        return m;
    }();
    return mask;
}
void DrawLabelPieces(WCanvas& c, int x, int y) {
    constexpr int kPad = kLabelPad, kStride = kLabelStride;
    const std::vector<uint8_t>& mask = LabelMask();
    c.ComposeMask(x, y + 1, 9, 7, {mask.data() + kPad, kStride}, 0xFFE0, 255);
    c.ComposeMask(x + 6, y, 9, 7, {mask.data() + kPad, kStride}, 0x0000, 255);
    // the runs clipped to the canvas as the span primitives want them
    auto run = [&c](int rx, int ry, int n, uint16_t colour, unsigned a) {
        const int x0 = std::max(rx, 0), x1 = std::min(rx + n, c.GetW());
        if (ry >= 0 && ry < c.GetH() && x0 < x1) c.ComposeRun(x0, ry, x1 - x0, colour, a);
    };
    for (int r = 0; r < 3; ++r) {
        run(x + 13, y + 2 + r, 11, canvasref::kBlue, 255);
        run(x + 12, y + 3 + r, 11, canvasref::kRed, 90);
    }
}

// A picture composed on a canvas of its own, padded as PlaceComposed reads it.
struct Composed {
    int stride;
    std::vector<uint16_t> pix;
    std::vector<uint8_t> shares;
    explicit Composed(const WCanvas& scratch)
        : stride(scratch.GetW() + 2 * WCanvas::kMaskPad),
          pix(size_t(stride) * size_t(scratch.GetH()) + 2 * WCanvas::kMaskPad, 0),
          shares(pix.size(), 255) {
        for (int r = 0; r < scratch.GetH(); ++r)
            for (int k = 0; k < scratch.GetW(); ++k) {
                const size_t at = size_t(WCanvas::kMaskPad) + size_t(r) * size_t(stride) + size_t(k);
                pix[at] = scratch.PixelAt(k, r);
                shares[at] = scratch.RemainingAt(k, r);
            }
    }
    WCanvas::ComposedBlock Block() const {
        return {pix.data() + WCanvas::kMaskPad, shares.data() + WCanvas::kMaskPad, stride};
    }
};

// The two canvases hold the same shares, and what shows of something drawn
// beneath agrees too (pixels still open hold nothing that shows).
void ExpectSameShown(WCanvas& placed, WCanvas& drawn) {
    const int W = drawn.GetW(), H = drawn.GetH();
    EXPECT_EQ(std::vector<uint8_t>(placed.Remaining(), placed.Remaining() + W * H),
              std::vector<uint8_t>(drawn.Remaining(), drawn.Remaining() + W * H));
    WBitmap white = Solid(W, H, canvasref::kWhite);
    for (WCanvas* c : {&drawn, &placed}) {
        c->SetPos(0, 0);
        c->Draw(white, 0);
    }
    EXPECT_EQ(std::vector<uint16_t>(placed.Pixels(), placed.Pixels() + W * H),
              std::vector<uint16_t>(drawn.Pixels(), drawn.Pixels() + W * H));
}

}  // namespace

// A picture placed whole where nothing was drawn yet leaves the colours of the
// groups it draws nothing on as they were: there the ground the last frame
// left shows again when that ground (the same canvas, unchanged, at the same
// place) is drawn under it, as it does under the picture's pieces drawn one by
// one.
TEST(CanvasCover, APicturePlacedWholeLeavesTheHeldGroundWhereItDrawsNothing) {
    constexpr int PW = 48, PH = 8, W = 96, H = 20;  // the picture's columns 24 to 47 draw nothing
    WCanvas scratch(PW, PH);
    DrawLabelPieces(scratch, 0, 0);
    const Composed picture(scratch);
    WCanvas ground(W, H);
    const WBitmap grey = Solid(W, H, kGrey);
    ground.SetPos(0, 0);
    ground.Draw(grey, 0);
    ground.Clear(0);
    WCanvas placed(W, H), drawn(W, H);
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 1) {
            ASSERT_TRUE(placed.PlaceComposed(16, 4, PW, PH, picture.Block()));
            DrawLabelPieces(drawn, 16, 4);
        }
        for (WCanvas* c : {&placed, &drawn}) {
            c->SetPos(0, 0);
            c->Draw(ground);
            c->Clear(0);
        }
    }
    EXPECT_EQ(std::vector<uint16_t>(placed.Pixels(), placed.Pixels() + W * H),
              std::vector<uint16_t>(drawn.Pixels(), drawn.Pixels() + W * H));
    EXPECT_EQ(placed.PixelAt(16 + 30, 4 + 3), kGrey) << "the ground under the picture's empty groups";
}

// A label composed once on a canvas of its own and placed whole gives the
// pixels and shares that drawing its pieces there gives, wherever the pixels it
// draws on are open or covered (groups of 8 open, covered or mixed, columns past
// the groups, clipped at every edge). Over a partly covered pixel it draws
// nothing and says so; partly covered pixels it does not draw on do not matter.
TEST(CanvasCover, PictureComposedAheadPlacesAsItsPiecesDraw) {
    constexpr int PW = 25, PH = 8;
    WCanvas scratch(PW, PH);
    DrawLabelPieces(scratch, 0, 0);
    const Composed picture(scratch);
    const WCanvas::ComposedBlock block = picture.Block();

    enum Background { kOpen, kCoveredRect, kOpaqueOffGroups, kPartUnder, kPartBeside };
    struct Case {
        const char* name;
        Background background;
        int x, y;
        bool placed;
    } cases[] = {
        {"open, on the groups", kOpen, 8, 4, true},
        {"open, off the groups", kOpen, 11, 5, true},
        {"open, past the groups", kOpen, 60, 3, true},
        {"open, clipped left and top", kOpen, -7, -3, true},
        {"open, clipped right and bottom", kOpen, 70, 15, true},
        {"covered rectangle", kCoveredRect, 13, 4, true},
        {"opaque picture with edges off the groups", kOpaqueOffGroups, 9, 2, true},
        {"a partly covered pixel under it", kPartUnder, 13, 4, false},
        {"a partly covered pixel beside what it draws", kPartBeside, 13, 4, true},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        constexpr int W = 83, H = 20;  // columns 80..82 lie past the groups of 8
        WCanvas drawn(W, H), placed(W, H);
        for (WCanvas* c : {&drawn, &placed}) {
            switch (cs.background) {
                case kCoveredRect:
                    c->SetPos(cs.x + 3, cs.y + 1);
                    c->SetOvlRect(13, 4);
                    break;
                case kOpaqueOffGroups: {
                    WBitmap grey = Solid(11, 5, kGrey);
                    c->SetPos(cs.x + 2, cs.y + 1);
                    c->Draw(grey, 0);
                    break;
                }
                case kPartUnder:
                    c->Plot(cs.x + 14, cs.y + 3, kGrey, 100);  // under the opaque blue run
                    break;
                case kPartBeside:
                    c->Plot(cs.x + 24, cs.y, kGrey, 100);  // the box's last column, drawn on only below
                    break;
                case kOpen: break;
            }
        }
        DrawLabelPieces(drawn, cs.x, cs.y);
        const std::vector<uint8_t> before(placed.Remaining(), placed.Remaining() + W * H);
        EXPECT_EQ(placed.PlaceComposed(cs.x, cs.y, PW, PH, block), cs.placed);
        if (!cs.placed) {
            EXPECT_EQ(std::vector<uint8_t>(placed.Remaining(), placed.Remaining() + W * H), before);
            DrawLabelPieces(placed, cs.x, cs.y);
        }
        ExpectSameShown(placed, drawn);
    }
}

namespace {
// The label's pieces cut to `box` (canvas pixels), the masks' rows and columns
// cut as a glyph's are where its kept picture is placed around a box.
void DrawLabelPiecesIn(WCanvas& c, int x, int y, const WCanvas::Box& box) {
    constexpr int kPad = kLabelPad, kStride = kLabelStride;
    const std::vector<uint8_t>& mask = LabelMask();
    auto cutMask = [&](int mx, int my, uint16_t colour) {
        const int x0 = std::max(mx, box.x0), y0 = std::max(my, box.y0);
        const int x1 = std::min(mx + 9, box.x1), y1 = std::min(my + 7, box.y1);
        if (x0 >= x1 || y0 >= y1) return;
        c.ComposeMask(x0, y0, x1 - x0, y1 - y0, {mask.data() + kPad + (y0 - my) * kStride + (x0 - mx), kStride}, colour,
                      255);
    };
    cutMask(x, y + 1, 0xFFE0);
    cutMask(x + 6, y, 0x0000);
    auto run = [&](int rx, int ry, int n, uint16_t colour, unsigned a) {
        const int x0 = std::max({rx, 0, box.x0}), x1 = std::min({rx + n, c.GetW(), box.x1});
        if (ry >= std::max(0, box.y0) && ry < std::min(c.GetH(), box.y1) && x0 < x1)
            c.ComposeRun(x0, ry, x1 - x0, colour, a);
    };
    for (int r = 0; r < 3; ++r) {
        run(x + 13, y + 2 + r, 11, canvasref::kBlue, 255);
        run(x + 12, y + 3 + r, 11, canvasref::kRed, 90);
    }
}
}  // namespace

// Where the label meets partly covered pixels, the box of the rows and groups
// where it meets them is found (drawing nothing), the label is placed
// everywhere but there, and its pieces drawn cut to that box give together
// exactly what drawing the pieces whole gives (the box inside one group,
// across groups, over the columns past the groups, clipped at the canvas's
// edges; an empty box where nothing partly covered is met, and the label placed
// whole).
TEST(CanvasCover, PictureComposedAheadPlacesAroundPartlyCoveredPixels) {
    constexpr int PW = 25, PH = 8;
    WCanvas scratch(PW, PH);
    DrawLabelPieces(scratch, 0, 0);
    const Composed picture(scratch);
    const WCanvas::ComposedBlock block = picture.Block();
    struct Plot {
        int dx, dy;
    };
    struct Case {
        const char* name;
        int x, y;
        std::vector<Plot> partly;  // partly covered pixels, from the label's place
        bool whole;
    } cases[] = {
        {"nothing partly covered: placed whole", 8, 4, {}, true},
        {"one pixel under the blue run", 13, 4, {{14, 3}}, false},
        {"pixels in two groups and rows", 11, 5, {{13, 2}, {22, 5}}, false},
        {"a pixel beside what it draws", 13, 4, {{24, 0}}, true},
        {"over the columns past the groups", 57, 6, {{22, 3}, {23, 2}}, false},
        {"clipped left and top", -5, -2, {{15, 3}}, false},
        {"clipped right and bottom", 70, 15, {{12, 3}}, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        constexpr int W = 83, H = 20;  // columns 80..82 lie past the groups of 8
        WCanvas drawn(W, H), placed(W, H);
        for (WCanvas* c : {&drawn, &placed}) {
            c->SetPos(cs.x + 3, cs.y + 6);  // a covered stretch under its last rows
            c->SetOvlRect(5, 2);
            for (const Plot& p : cs.partly) c->Plot(cs.x + p.dx, cs.y + p.dy, kGrey, 100);
        }
        DrawLabelPieces(drawn, cs.x, cs.y);
        const std::vector<uint8_t> before(placed.Remaining(), placed.Remaining() + W * H);
        const WCanvas::Box box = placed.PartlyCoveredUnder(cs.x, cs.y, PW, PH, block);
        EXPECT_EQ(std::vector<uint8_t>(placed.Remaining(), placed.Remaining() + W * H), before);
        EXPECT_EQ(box.Empty(), cs.whole);
        EXPECT_EQ(placed.PlaceComposed(cs.x, cs.y, PW, PH, block), cs.whole);
        if (!cs.whole) {
            EXPECT_TRUE(box.x0 % 8 == 0 || box.x0 >= 80);  // on group edges or past the groups
            EXPECT_TRUE(box.x1 % 8 == 0 || box.x1 > 80);
            placed.PlaceComposedOutside(cs.x, cs.y, PW, PH, block, box);
            DrawLabelPiecesIn(placed, cs.x, cs.y, box);
        }
        ExpectSameShown(placed, drawn);
    }
}

// Runs of one colour and copies of colours, translucent and opaque, over a row
// of every state a group of 8 can be in give what the one-pixel rule gives:
// open groups they span whole (in stretches of one and many, across the 64
// groups of a word of group bits), open groups they span in part, covered and
// partly covered ones, clipped where the row's last columns lie past the
// groups.
TEST(CanvasCover, RunsAndCopiesAcrossTheGroupsMatchThePixelRule) {
    constexpr int W = 1101, H = 2;  // 137 groups of 8 (three words of bits) and 5 columns past them
    std::vector<uint16_t> colours(W + 8);
    for (size_t k = 0; k < colours.size(); ++k) colours[k] = uint16_t(k * 2654435761u >> 7);
    struct Case {
        const char* name;
        int x, n;
    } cases[] = {
        {"one group", 16, 8},        {"across the words", 8, 1080},        {"off the groups at both ends", 3, 1000},
        {"within one group", 26, 5}, {"ending past the groups", 1090, 11}, {"the whole row", 0, W},
    };
    for (const Case& cs : cases)
        for (const unsigned a : {1u, 90u, 254u, 255u})
            for (const bool copy : {false, true}) {
                SCOPED_TRACE(std::string(cs.name) + (copy ? ", copied" : ", one colour") + ", alpha " +
                             std::to_string(a));
                WCanvas c(W, H);
                Reference ref(W, H);
                // Row 0 open; row 1 with covered groups, partly covered pixels and
                // groups left open between them.
                for (int x = 40; x < 72; ++x) {
                    c.Plot(x, 1, kGrey, 255);
                    ref.Compose(x, 1, kGrey, 255);
                }
                for (int x = 100; x < 700; x += 9) {
                    c.Plot(x, 1, kRed, 60);
                    ref.Compose(x, 1, kRed, 60);
                }
                // Two layers, with this alpha and then opaque, over a row the first
                // half of which a translucent run left partly covered.
                for (int y = 0; y < H; ++y) {
                    c.ComposeRun(0, y, W / 2, 0x3A6C, 100);
                    for (int k = 0; k < W / 2; ++k) ref.Compose(k, y, 0x3A6C, 100);
                }
                for (const unsigned la : {a, 255u})
                    for (int y = 0; y < H; ++y) {
                        const uint16_t* src = colours.data() + la % 7;
                        if (copy)
                            c.ComposeCopy(cs.x, y, cs.n, src + cs.x, la);
                        else
                            c.ComposeRun(cs.x, y, cs.n, 0xFFFF, la);
                        for (int k = 0; k < cs.n; ++k) ref.Compose(cs.x + k, y, copy ? src[cs.x + k] : 0xFFFF, la);
                    }
                ExpectSame(c, ref);
            }
}

// A picture composed ahead and placed whole where every group it spans is still
// open (copied a row of whole groups at a time) gives the pixels and shares
// its pieces give there: narrow and wide (across a word of group bits), on and
// off the groups, clipped at every edge, reaching the columns past the groups.
TEST(CanvasCover, PictureOverOpenGroupsPlacesAsItsPiecesDraw) {
    constexpr int W = 1101, H = 12;
    // Pieces: an opaque run, a translucent run over part of it and one beside it,
    // leaving columns and rows with nothing drawn.
    const auto pieces = [](WCanvas& c, int x, int y, int w) {
        const auto run = [&c](int rx, int ry, int n, uint16_t colour, unsigned a) {
            const int x0 = std::max(rx, 0), x1 = std::min(rx + n, c.GetW());
            if (ry >= 0 && ry < c.GetH() && x0 < x1) c.ComposeRun(x0, ry, x1 - x0, colour, a);
        };
        for (int r = 1; r < 4; ++r) {
            run(x + 2, y + r, w - 5, canvasref::kBlue, 140);
            run(x + 1, y + r + 1, w - 3, canvasref::kGreen, 255);
            run(x + w - 1, y + r, 1, canvasref::kRed, 30);
        }
    };
    struct Case {
        const char* name;
        int pw;  // the picture's width (its height is 6)
        int x, y;
    } cases[] = {
        {"narrow, on the groups", 21, 16, 2},
        {"narrow, off the groups", 21, 13, 3},
        {"wide, across the words", 700, 5, 1},
        {"clipped left and top", 40, -9, -2},
        {"clipped right and bottom, past the groups", 40, 1080, 9},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        constexpr int PH = 6;
        WCanvas scratch(cs.pw, PH);
        pieces(scratch, 0, 0, cs.pw);
        const Composed picture(scratch);
        WCanvas drawn(W, H), placed(W, H);
        pieces(drawn, cs.x, cs.y, cs.pw);
        EXPECT_TRUE(placed.PlaceComposed(cs.x, cs.y, cs.pw, PH, picture.Block()));
        for (int y = 0; y < H; y += 4)
            for (int x = 0; x + 8 <= W; x += 8)
                ASSERT_EQ(placed.RectCovered(x, y, 8, 4), drawn.RectCovered(x, y, 8, 4)) << x << "," << y;
        ExpectSameShown(placed, drawn);
    }
}
