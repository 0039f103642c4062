// Whole pictures of decoded lines (WCanvas::ComposeLines, which the sprite
// draws use) compose exactly as the span primitives and the one-pixel rule do,
// over open, covered and partly covered pixels, clipped on every side, with
// the plain vectors and with the wide ones alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "CanvasReference.h"
#include "SpriteBytes.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace {

using canvasref::Random;

using canvasref::ExpectSame;
using canvasref::Reference;

// Runs each test with the plain vectors (true) and with the processor's widest.
class CanvasLines : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { WCanvas::UsePlainVectors(GetParam()); }
    void TearDown() override { WCanvas::UsePlainVectors(false); }
};
INSTANTIATE_TEST_SUITE_P(Vectors, CanvasLines, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Plain" : "Wide"; });

enum class Under { kOpen, kCovered, kPartly };

// Random sprites over a canvas prepared as the case says, drawn three ways: by
// the sprite (whole pictures of lines), by the span primitive line by line, and
// by the one-pixel rule. All three must agree on every pixel and share.
TEST_P(CanvasLines, SpritesMatchTheSpansAndThePixelRule) {
    const std::vector<uint16_t> pal = testsprite::Palette();
    struct Case {
        const char* name;
        int canvas_w, canvas_h;
        int sprite_w, sprite_h;
        int x, y;  // top-left corner of the sprite
        Under under;
        bool translucent;
    } cases[] = {
        {"open", 96, 12, 70, 8, 5, 2, Under::kOpen, false},
        {"open, translucent", 96, 12, 70, 8, 3, 1, Under::kOpen, true},
        {"wholly covered", 96, 12, 70, 8, 9, 2, Under::kCovered, false},
        {"wholly covered, translucent", 96, 12, 70, 8, 9, 2, Under::kCovered, true},
        {"partly covered", 96, 12, 80, 10, 4, 1, Under::kPartly, false},
        {"partly covered, translucent", 96, 12, 80, 10, 4, 1, Under::kPartly, true},
        {"clipped left and top", 64, 10, 50, 9, -13, -3, Under::kPartly, false},
        {"clipped right and bottom", 64, 10, 50, 9, 37, 4, Under::kPartly, true},
        {"clipped on every side", 40, 6, 70, 12, -11, -3, Under::kPartly, false},
        {"across words of group bits", 640, 5, 220, 4, 401, 1, Under::kPartly, false},
        {"across words of group bits, open", 640, 5, 220, 4, 430, 0, Under::kOpen, false},
        {"columns past the groups", 70, 6, 40, 5, 33, 0, Under::kPartly, true},
        {"columns past the groups, open", 70, 6, 40, 5, 31, 1, Under::kOpen, false},
    };
    for (const Case& cs : cases) {
        for (uint32_t round = 0; round < 12; ++round) {
            SCOPED_TRACE(std::string(cs.name) + ", round " + std::to_string(round));
            Random next{round * 7919u + 3u};
            const int W = cs.canvas_w, H = cs.canvas_h;
            WCanvas lines(W, H), spans(W, H);
            Reference ref(W, H);
            // what is there before the sprite, on all three alike
            const auto run = [&](int x, int y, int n, uint16_t colour, unsigned a) {
                lines.ComposeRun(x, y, n, colour, a);
                spans.ComposeRun(x, y, n, colour, a);
                for (int k = 0; k < n; ++k) ref.Compose(x + k, y, colour, a);
            };
            if (cs.under == Under::kCovered) {
                for (int y = 0; y < H; ++y) run(0, y, W, uint16_t(next(65536)), 255);
            } else if (cs.under == Under::kPartly) {
                for (int layer = 0; layer < 3 * H; ++layer) {
                    const int y = int(next(uint32_t(H))), x = int(next(uint32_t(W)));
                    const int n = 1 + int(next(uint32_t(W - x)));
                    const uint32_t k = next(4);
                    run(x, y, n, uint16_t(next(65536)), k < 2 ? 255 : 1 + next(254));
                }
            }
            const std::vector<uint8_t> data = testsprite::Random(cs.sprite_w, cs.sprite_h, next);
            WSprite sprite;
            ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
            const unsigned ua = cs.translucent ? 1 + next(254) : 255;
            sprite.SetUserData(int(ua));
            std::vector<uint16_t> p;
            std::vector<uint8_t> a;
            ASSERT_TRUE(sprite.Decode(p, a));
            // twice, the second over the first a little lower and to the right:
            // the sprite's own pixels partly cover the second draw
            for (int shift = 0; shift < 2; ++shift) {
                const int sx = cs.x + 3 * shift, sy = cs.y + shift;
                lines.SetPos(sx, sy);
                lines.Draw(sprite, cs.translucent ? 3 : 0);
                for (int yy = 0; yy < cs.sprite_h; ++yy) {
                    const int cy = sy + yy;
                    if (cy < 0 || cy >= H) continue;
                    const int x0 = std::max(sx, 0), x1 = std::min(sx + cs.sprite_w, W);
                    const size_t row = size_t(yy) * size_t(cs.sprite_w);
                    if (x0 < x1)
                        spans.ComposeAlpha(x0, cy, x1 - x0, p.data() + row + size_t(x0 - sx),
                                           a.data() + row + size_t(x0 - sx), ua);
                    for (int xx = 0; xx < cs.sprite_w; ++xx)
                        if (a[row + size_t(xx)])
                            ref.Compose(sx + xx, cy, p[row + size_t(xx)], (a[row + size_t(xx)] * ua + 127) / 255);
                }
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSame(lines, ref));
            ASSERT_NO_FATAL_FAILURE(ExpectSame(spans, ref));
            if (cs.under == Under::kCovered) {
                // nothing showed: the canvas is what the cover made
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) ASSERT_EQ(lines.RemainingAt(x, y), 0);
            }
        }
    }
}

// Lines given straight: opaque stretches (copied without share arithmetic) at
// every offset against the groups of 8, lines that draw nothing, and lines and
// positions far off the canvas, all clipped.
TEST_P(CanvasLines, LinesGivenStraightClipAndKeepTheRule) {
    constexpr int W = 136, H = 9, kLen = 100;
    struct Case {
        const char* name;
        int x, y;
        unsigned alpha;
        bool cover_first;  // a translucent layer over some of the canvas first
    } cases[] = {
        {"inside", 3, 1, 255, false},
        {"inside, over a translucent layer", 5, 0, 255, true},
        {"translucent", 2, 2, 99, true},
        {"off the left edge", -41, 0, 255, true},
        {"off the right edge", 77, -2, 255, false},
        {"alpha past 255 counts as 255", 8, 1, 1000, false},
        {"far left", INT_MIN + 5, 0, 255, false},
        {"far right", INT_MAX - 5, 0, 255, false},
        {"far up", 0, INT_MIN + 3, 255, false},
        {"far down", 0, INT_MAX - 3, 255, false},
    };
    for (const Case& cs : cases) {
        for (uint32_t round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(cs.name) + ", round " + std::to_string(round));
            Random next{round + 101u};
            // the arrays with their transparent padding on both sides
            const int rows = 12, pad = WCanvas::kLinePad;
            std::vector<uint16_t> colours(size_t(rows) * size_t(kLen + 2 * pad), 0);
            std::vector<uint8_t> alphas(colours.size(), 0);
            std::vector<WCanvas::Line> lines(static_cast<size_t>(rows));
            for (int r = 0; r < rows; ++r) {
                WCanvas::Line& ln = lines[size_t(r)];
                const size_t at = size_t(r) * size_t(kLen + 2 * pad) + size_t(pad);
                ln.offset = int(next(20));
                ln.length = r == 4 ? 0 : 1 + int(next(kLen));
                ln.pixels = colours.data() + at;
                ln.alphas = alphas.data() + at;
                for (int k = 0; k < ln.length; ++k) {
                    colours[at + size_t(k)] = uint16_t(next(65536));
                    const uint32_t kind = next(5);
                    alphas[at + size_t(k)] = uint8_t(kind < 2 ? 255 : kind == 2 ? 0 : next(256));
                }
                if (ln.length > 0) {
                    ln.solid_from = int(next(uint32_t(ln.length)));
                    ln.solid_to = ln.solid_from + int(next(uint32_t(ln.length - ln.solid_from + 1)));
                    for (int k = ln.solid_from; k < ln.solid_to; ++k) alphas[at + size_t(k)] = 255;
                }
            }
            WCanvas c(W, H);
            Reference ref(W, H);
            if (cs.cover_first) {
                for (int y = 0; y < H; y += 2) {
                    c.ComposeRun(10, y, 70, 0x07E0, 140);
                    for (int k = 0; k < 70; ++k) ref.Compose(10 + k, y, 0x07E0, 140);
                }
            }
            c.ComposeLines(cs.x, cs.y, lines.data(), rows, cs.alpha);
            const unsigned a = std::min(cs.alpha, 255u);
            for (int r = 0; r < rows; ++r) {
                const WCanvas::Line& ln = lines[size_t(r)];
                for (int k = 0; k < ln.length; ++k) {
                    const int64_t px = int64_t(cs.x) + ln.offset + k, py = int64_t(cs.y) + r;
                    if (px < 0 || px >= W || py < 0 || py >= H) continue;
                    ref.Compose(int(px), int(py), ln.pixels[k], (ln.alphas[k] * a + 127) / 255);
                }
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSame(c, ref));
        }
    }
}

// A picture hidden under covered pixels leaves the canvas as it was, and the
// covered groups it lies on stay covered for what follows.
TEST_P(CanvasLines, PictureUnderCoveredPixelsChangesNothing) {
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> data = testsprite::Solid(40, 16, 9);
    WSprite sprite;
    ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
    struct Case {
        const char* name;
        int cover_x, cover_y, cover_w, cover_h;
        int x, y, mode;
    } cases[] = {
        {"bands of 8 rows, aligned", 0, 0, 64, 16, 8, 0, 0},
        {"off the groups and bands", 3, 5, 58, 18, 6, 7, 3},
        {"edge to edge", 1, 2, 40, 16, 1, 2, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        WCanvas c(64, 24);
        Reference ref(64, 24);
        c.SetPos(cs.cover_x, cs.cover_y);
        c.SetOvlRect(cs.cover_w, cs.cover_h);
        for (int y = cs.cover_y; y < cs.cover_y + cs.cover_h; ++y)
            for (int x = cs.cover_x; x < cs.cover_x + cs.cover_w; ++x) ref.Compose(x, y, 0, 255);
        sprite.SetUserData(77);
        c.SetPos(cs.x, cs.y);
        c.Draw(sprite, cs.mode);
        ASSERT_NO_FATAL_FAILURE(ExpectSame(c, ref));
        // one row lower the last row shows below the cover
        c.SetPos(cs.x, cs.y + 1);
        c.Draw(sprite, cs.mode);
        for (int x = cs.x; x < cs.x + 40; ++x) ref.Compose(x, cs.y + 16, pal[9], cs.mode == 3 ? 77 : 255);
        ASSERT_NO_FATAL_FAILURE(ExpectSame(c, ref));
    }
}

}  // namespace
