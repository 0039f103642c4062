// The run-length encoder and the quantiser: exact bytes for small lines, every
// operation kind in a picture that round-trips through the engine's decoder, and
// long stretches split at the count limits.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "PictureEncoder.h"
#include "PictureQuantizer.h"
#include "PictureReader.h"
#include "PictureWriter.h"
#include "engine/WPixel.h"

namespace {

// One pixel of a test line: palette index and 5-bit alpha (0 transparent, 31 opaque).
struct Px {
    uint8_t index;
    uint8_t a5;
};
constexpr Px T{0, 0};
Px O(uint8_t i) { return {i, 31}; }
Px A(uint8_t i, uint8_t a5) { return {i, a5}; }

std::vector<Px> Repeat(Px p, int n) { return std::vector<Px>(size_t(n), p); }
std::vector<Px> Cat(std::initializer_list<std::vector<Px>> parts) {
    std::vector<Px> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

IndexedImage OneLine(const std::vector<Px>& line, int width = 0) {
    IndexedImage img(width ? width : int(line.size()), 1);
    for (size_t x = 0; x < line.size(); ++x) {
        img.index[x] = line[x].index;
        img.alpha5[x] = line[x].a5;
    }
    return img;
}

int32_t SpriteWord(const Bytes& b, size_t at) {
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}

Bytes LineBytes(const Bytes& sprite, int y) {
    int h = SpriteWord(sprite, 12);
    size_t start = size_t(SpriteWord(sprite, 16 + 4 * size_t(y)));
    size_t end = y + 1 < h ? size_t(SpriteWord(sprite, 16 + 4 * size_t(y + 1))) : sprite.size();
    return Bytes(sprite.begin() + long(start), sprite.begin() + long(end));
}

Bytes Literal(uint8_t n, const std::vector<uint8_t>& idx) {
    Bytes b(1 + idx.size());
    b[0] = uint8_t(0x40 | n);
    std::copy(idx.begin(), idx.end(), b.begin() + 1);
    return b;
}

struct LineCase {
    const char* name;
    std::vector<Px> line;
    Bytes expected;  // the encoded line, with its 0 terminator
};

TEST(SpriteEncoder, LinesEncodeToTheExpectedOperations) {
    std::vector<uint8_t> alternating;
    for (int i = 0; i < 64; ++i) alternating.push_back(uint8_t(1 + i % 2));
    std::vector<Px> alternatingPx;
    for (uint8_t i : alternating) alternatingPx.push_back(O(i));
    Bytes literal64 = Literal(63, std::vector<uint8_t>(alternating.begin(), alternating.begin() + 63));
    Bytes tail = Literal(1, {alternating[63]});
    literal64.insert(literal64.end(), tail.begin(), tail.end());
    literal64.push_back(0);

    const LineCase cases[] = {
        {"all transparent", Repeat(T, 5), {0x00}},
        {"trailing transparency dropped", Cat({Repeat(T, 2), {O(1)}, Repeat(T, 3)}), {0xC2, 0x41, 1, 0x00}},
        {"run of three", Repeat(O(5), 3), {0x83, 5, 0x00}},
        {"lone pair is a run", Repeat(O(5), 2), {0x82, 5, 0x00}},
        {"pair beside a single joins the literal", Cat({{O(1)}, Repeat(O(5), 2)}), {0x43, 1, 5, 5, 0x00}},
        {"literal then run", Cat({{O(1), O(2)}, Repeat(O(3), 3)}), {0x42, 1, 2, 0x83, 3, 0x00}},
        {"single alpha pixel", {A(7, 10)}, {0x2A, 7, 0x00}},
        {"alpha run", Repeat(A(7, 10), 3), {0x03, 7, 10, 0x00}},
        {"alpha changes split the run", {A(7, 10), A(7, 11)}, {0x2A, 7, 0x2B, 7, 0x00}},
        {"index changes split the alpha run", {A(7, 10), A(8, 10)}, {0x2A, 7, 0x2A, 8, 0x00}},
        {"skip of 70 splits", Cat({Repeat(T, 70), {O(1)}}), {0xFF, 0xC7, 0x41, 1, 0x00}},
        {"skip of exactly 63", Cat({Repeat(T, 63), {O(1)}}), {0xFF, 0x41, 1, 0x00}},
        {"run of 64 splits", Repeat(O(5), 64), {0xBF, 5, 0x81, 5, 0x00}},
        {"run of 126 splits evenly", Repeat(O(5), 126), {0xBF, 5, 0xBF, 5, 0x00}},
        {"alpha run of 32 splits", Repeat(A(7, 10), 32), {0x1F, 7, 10, 0x2A, 7, 0x00}},
        {"alpha run of 33 splits", Repeat(A(7, 10), 33), {0x1F, 7, 10, 0x02, 7, 10, 0x00}},
        {"literal of 64 splits", alternatingPx, literal64},
        {"everything",
         Cat({{T}, Repeat(O(4), 3), {O(1), O(2)}, {A(3, 5)}, Repeat(A(3, 6), 2)}),
         {0xC1, 0x83, 4, 0x42, 1, 2, 0x25, 3, 0x02, 3, 6, 0x00}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes sprite;
        std::string err;
        ASSERT_TRUE(EncodeSprite(OneLine(c.line), 0, 0, sprite, &err)) << err;
        EXPECT_EQ(LineBytes(sprite, 0), c.expected);
    }
}

TEST(SpriteEncoder, HeaderAndLineOffsets) {
    IndexedImage img(3, 4);
    for (size_t i = 0; i < img.index.size(); ++i) {
        img.index[i] = uint8_t(i);
        img.alpha5[i] = (i % 2) ? 31 : 0;
    }
    Bytes s;
    ASSERT_TRUE(EncodeSprite(img, -5, 7, s));
    EXPECT_EQ(SpriteWord(s, 0), -5);
    EXPECT_EQ(SpriteWord(s, 4), 7);
    EXPECT_EQ(SpriteWord(s, 8), 3);
    EXPECT_EQ(SpriteWord(s, 12), 4);
    EXPECT_EQ(SpriteWord(s, 16), 16 + 4 * 4);
    // Each line starts right after the previous one's 0 terminator.
    for (int y = 1; y < 4; ++y) {
        size_t prevEnd = size_t(SpriteWord(s, 16 + 4 * size_t(y)));
        EXPECT_EQ(s[prevEnd - 1], 0) << "line " << y - 1;
        EXPECT_GT(prevEnd, size_t(SpriteWord(s, 16 + 4 * size_t(y - 1))));
    }
    EXPECT_EQ(s.back(), 0);
}

TEST(SpriteEncoder, RefusesEmptyOrInconsistentPictures) {
    Bytes s;
    std::string err;
    EXPECT_FALSE(EncodeSprite(IndexedImage{}, 0, 0, s, &err));
    EXPECT_FALSE(err.empty());
    IndexedImage broken(4, 4);
    broken.alpha5.resize(3);
    EXPECT_FALSE(EncodeSprite(broken, 0, 0, s));
    EXPECT_FALSE(EncodeSprite(IndexedImage(40000, 1), 0, 0, s));
}

// A 150 x 6 picture with every kind of stretch, in colours RGB565 keeps exactly and
// alphas the 5-bit scale keeps exactly.
RgbaImage EveryKindPicture() {
    auto exact = [](uint32_t rgb) { return PixelToRgb(RgbToPixel(rgb)); };
    auto alpha = [](int a5) { return uint8_t((a5 * 255 + 15) / 31); };
    RgbaImage img(150, 6);
    // Line 0: opaque run of 150 (splits into 63 + 63 + 24).
    for (int x = 0; x < 150; ++x) img.Set(x, 0, exact(0xFF0000));
    // Line 1: skip of 80, then a literal of 70 changing colours.
    for (int x = 80; x < 150; ++x) img.Set(x, 1, exact(0x101010 * uint32_t(1 + x % 7)));
    // Line 2: a single half-transparent pixel, an alpha run of 40, a trailing gap.
    img.Set(0, 2, exact(0x00FF00), alpha(16));
    for (int x = 2; x < 42; ++x) img.Set(x, 2, exact(0x0000FF), alpha(9));
    // Line 3: fully transparent.
    // Line 4: alternating opaque and partly transparent pixels.
    for (int x = 0; x < 20; ++x) img.Set(x, 4, exact(0xFFFF00), x % 2 ? 255 : alpha(30));
    // Line 5: opaque except the last pixel, which is transparent.
    for (int x = 0; x < 149; ++x) img.Set(x, 5, exact(x < 100 ? 0xFF00FF : 0x00FFFF));
    return img;
}

TEST(SpriteEncoder, PictureDecodesBackThroughTheEngineWithEveryOperationKind) {
    RgbaImage src = EveryKindPicture();
    std::string err;
    Bytes file = BuildTcb(src, false, 3, 4, &err);
    ASSERT_FALSE(file.empty()) << err;

    PictureFile pf;
    ASSERT_TRUE(ParsePicture(file, pf, &err)) << err;
    ASSERT_EQ(pf.frames.size(), 1u);
    SpriteOpCounts ops;
    ASSERT_TRUE(CountSpriteOps(pf.frames[0].data(), pf.frames[0].size(), ops, &err)) << err;
    EXPECT_GT(ops.skip, 0u);
    EXPECT_GT(ops.run, 0u);
    EXPECT_GT(ops.literal, 0u);
    EXPECT_GT(ops.alphaOne, 0u);
    EXPECT_GT(ops.alphaRun, 0u);
    EXPECT_EQ(ops.maxRun, 63);
    EXPECT_EQ(ops.maxSkip, 63);
    EXPECT_EQ(ops.maxLiteral, 63);
    EXPECT_EQ(ops.maxAlphaRun, 31);
    EXPECT_EQ(ops.zeroCounts, 0u);
    EXPECT_EQ(ops.anchorX, 3);
    EXPECT_EQ(ops.anchorY, 4);

    std::vector<RgbaImage> back;
    ASSERT_TRUE(DecodePicture(file, back, &err)) << err;
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].w, src.w);
    ASSERT_EQ(back[0].h, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            ASSERT_EQ(back[0].Alpha(x, y), src.Alpha(x, y)) << x << "," << y;
            if (src.Alpha(x, y)) {
                ASSERT_EQ(back[0].Rgb(x, y), src.Rgb(x, y)) << x << "," << y;
            }
        }
}

TEST(Quantizer, ExactPaletteForFewColoursAndNearestForMany) {
    // 16 x 16 = 256 distinct colours: kept exactly.
    RgbaImage few(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            few.Set(x, y, PixelToRgb(RgbToPixel(uint32_t(x * 16) << 16 | uint32_t(y * 16) << 8)));
    Palette565 pal{};
    std::vector<IndexedImage> ix;
    ASSERT_TRUE(QuantizeFrames({few}, pal, ix));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(PixelToRgb(pal[ix[0].index[ix[0].Pos(x, y)]]), few.Rgb(x, y));

    // 1,024 distinct colours: 256 entries, each pixel close to its own colour.
    RgbaImage many(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            many.Set(x, y, uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | uint32_t((x + y) * 4));
    ASSERT_TRUE(QuantizeFrames({many}, pal, ix));
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t got = PixelToRgb(pal[ix[0].index[ix[0].Pos(x, y)]]), want = many.Rgb(x, y);
            for (int sh = 0; sh <= 16; sh += 8)
                worst = std::max(worst, std::abs(int((got >> sh) & 0xFF) - int((want >> sh) & 0xFF)));
        }
    EXPECT_LE(worst, 24);
}

TEST(Quantizer, AlphaScale) {
    EXPECT_EQ(AlphaTo5(0), 0);
    EXPECT_EQ(AlphaTo5(4), 0);  // too faint to keep: transparent
    EXPECT_EQ(AlphaTo5(5), 1);
    EXPECT_EQ(AlphaTo5(128), 16);
    EXPECT_EQ(AlphaTo5(251), 31);  // rounds to opaque
    EXPECT_EQ(AlphaTo5(255), 31);
    for (int a5 = 0; a5 <= 31; ++a5) EXPECT_EQ(AlphaTo5(uint8_t((a5 * 255 + 15) / 31)), a5);
}

TEST(Quantizer, OnePaletteForAllFramesAndErrors) {
    RgbaImage red(2, 2), blue(2, 2);
    red.Fill(0xFF0000);
    blue.Fill(0x0000FF);
    Palette565 pal{};
    std::vector<IndexedImage> ix;
    ASSERT_TRUE(QuantizeFrames({red, blue}, pal, ix));
    ASSERT_EQ(ix.size(), 2u);
    EXPECT_EQ(pal[ix[0].index[0]], RgbToPixel(0xFF0000));
    EXPECT_EQ(pal[ix[1].index[0]], RgbToPixel(0x0000FF));
    std::string err;
    EXPECT_FALSE(QuantizeFrames({}, pal, ix, &err));
    EXPECT_FALSE(QuantizeFrames({red, RgbaImage{}}, pal, ix, &err));
    EXPECT_FALSE(err.empty());
}

TEST(SpriteOpCounter, RefusesDataReachingOutside) {
    Bytes good;
    ASSERT_TRUE(EncodeSprite(OneLine(Cat({{T}, Repeat(O(2), 5), {O(1), O(3)}})), 0, 0, good));
    SpriteOpCounts c;
    ASSERT_TRUE(CountSpriteOps(good.data(), good.size(), c));
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(CountSpriteOps(good.data(), n, c)) << n;
    Bytes wide = good;
    wide[8] = 2;  // width 2, but the line covers 8 pixels
    EXPECT_FALSE(CountSpriteOps(wide.data(), wide.size(), c));
    Bytes badOffset = good;
    badOffset[16] = 0xFF;
    EXPECT_FALSE(CountSpriteOps(badOffset.data(), badOffset.size(), c));
}

}  // namespace
