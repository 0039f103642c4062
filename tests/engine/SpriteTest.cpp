#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SpriteBytes.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WSpriteLine.h"

namespace {

using testsprite::Build;
using testsprite::Palette;

// Sprite data in a heap block of exactly its size, so that a read past the end
// is caught by the address sanitizer.
struct Exact {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size;
    explicit Exact(const std::vector<uint8_t>& v)
        : bytes(std::make_unique<uint8_t[]>(v.size() ? v.size() : 1)), size(v.size()) {
        std::copy(v.begin(), v.end(), bytes.get());
    }
};

struct Px {
    int index;  // -1 = transparent
    int alpha;  // 0..255
};

TEST(Sprite, EveryOperationDecodes) {
    struct Case {
        const char* name;
        std::vector<uint8_t> line;
        std::vector<Px> expect;  // width = expect.size()
    } cases[] = {
        {"skip then run", {0xC2, 0x83, 7, 0}, {{-1, 0}, {-1, 0}, {7, 255}, {7, 255}, {7, 255}}},
        {"literal", {0x43, 1, 2, 3, 0}, {{1, 255}, {2, 255}, {3, 255}}},
        {"one alpha pixel",
         {0x20 | 31, 9, 0x20 | 16, 10, 0x20 | 0, 11, 0},
         {{9, 255}, {10, (16 * 255 + 15) / 31}, {-1, 0}}},
        {"alpha run",
         {0x03, 5, 0xE8, 0},
         {{5, (8 * 255 + 15) / 31}, {5, (8 * 255 + 15) / 31}, {5, (8 * 255 + 15) / 31}}},
        {"alpha run, high bits of alpha ignored", {0x01, 4, 0xFF, 0}, {{4, 255}}},
        {"trailing transparency not encoded", {0x81, 6, 0}, {{6, 255}, {-1, 0}, {-1, 0}}},
        {"pixels past the width dropped", {0x85, 6, 0}, {{6, 255}, {6, 255}}},
        {"mixed", {0x41, 1, 0xC1, 0x21, 2, 0x82, 3, 0}, {{1, 255}, {-1, 0}, {2, 8}, {3, 255}, {3, 255}}},
        {"empty line", {0}, {{-1, 0}, {-1, 0}}},
    };
    auto pal = Palette();
    for (auto& cs : cases) {
        int w = int(cs.expect.size());
        Exact data(Build(0, 0, w, {cs.line}));
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), data.bytes.get(), data.size)) << cs.name;
        std::vector<uint16_t> px;
        std::vector<uint8_t> al;
        ASSERT_TRUE(s.Decode(px, al));
        for (int x = 0; x < w; ++x) {
            const Px& e = cs.expect[size_t(x)];
            EXPECT_EQ(al[size_t(x)], e.alpha) << cs.name << " x=" << x;
            if (e.index >= 0) {
                EXPECT_EQ(px[size_t(x)], pal[size_t(e.index)]) << cs.name << " x=" << x;
            }
        }
        // drawn on a canvas: what is drawn matches the decoded alpha
        WCanvas c(w, 1);
        c.SetPos(0, 0);
        c.Draw(s);
        for (int x = 0; x < w; ++x) EXPECT_EQ(255 - c.RemainingAt(x, 0), al[size_t(x)]) << cs.name << " x=" << x;
    }
}

TEST(Sprite, AnchorIsPlacedAtTheDrawPosition) {
    auto pal = Palette();
    auto v = testsprite::Solid(2, 2, 5, 3, 1);
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
    EXPECT_EQ(s.AnchorX(), 3);
    EXPECT_EQ(s.AnchorY(), 1);
    WCanvas c(10, 10);
    c.SetPos(5, 5);
    c.Draw(s);
    EXPECT_EQ(c.PixelAt(2, 4), pal[5]);
    EXPECT_EQ(c.PixelAt(3, 5), pal[5]);
    EXPECT_EQ(c.RemainingAt(4, 4), 255);
    EXPECT_EQ(c.RemainingAt(2, 6), 255);
}

TEST(Sprite, BrokenDataIsRefused) {
    auto pal = Palette();
    auto good = Build(0, 0, 2, {{0x82, 1, 0}, {0x82, 2, 0}});
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"offset table cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"negative width",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 8, -1);
             return d;
         }()},
        {"negative height",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 12, -2);
             return d;
         }()},
        {"huge width",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 8, 1 << 30);
             return d;
         }()},
        {"huge height",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 12, 0x7FFFFFFF);
             return d;
         }()},
        {"offset past the end",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 20, int32_t(d.size()));
             return d;
         }()},
        {"negative offset",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 16, -4);
             return d;
         }()},
        {"offset into the header",
         [&] {
             auto d = good;
             testsprite::PutI32(d, 16, 4);
             return d;
         }()},
    };
    for (auto& cs : cases) {
        Exact data(cs.data);
        WSprite s;
        EXPECT_FALSE(s.Create(pal.data(), data.bytes.get(), data.size)) << cs.name;
        EXPECT_FALSE(s.IsValid()) << cs.name;
        WCanvas c(4, 4);
        c.SetPos(0, 0);
        c.Draw(s);
        EXPECT_EQ(c.RemainingAt(0, 0), 255) << cs.name;
    }
    Exact data(good);
    WSprite s;
    EXPECT_FALSE(s.Create(nullptr, data.bytes.get(), data.size));
    EXPECT_TRUE(s.Create(pal.data(), data.bytes.get(), data.size));
}

TEST(Sprite, TruncatedLinesDrawOnlyTheirWholeOperations) {
    auto pal = Palette();
    struct Case {
        const char* name;
        std::vector<uint8_t> last_line;  // the data ends with it, no terminator
        int drawn;                       // pixels drawn before the cut
    } cases[] = {
        {"run without index", {0x82, 1, 0x83}, 2},
        {"literal cut", {0x81, 1, 0x44, 1, 2}, 1},
        {"alpha pixel without index", {0x81, 1, 0x3F}, 1},
        {"alpha run without alpha", {0x81, 1, 0x02, 7}, 1},
        {"no terminator", {0x82, 1}, 2},
        {"skips only", {0xC1, 0xC1}, 0},
    };
    for (auto& cs : cases) {
        Exact data(Build(0, 0, 8, {cs.last_line}));
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), data.bytes.get(), data.size)) << cs.name;
        WCanvas c(8, 1);
        c.SetPos(0, 0);
        c.Draw(s);
        int drawn = 0;
        for (int x = 0; x < 8; ++x) drawn += c.RemainingAt(x, 0) != 255;
        EXPECT_EQ(drawn, cs.drawn) << cs.name;
        std::vector<uint16_t> px;
        std::vector<uint8_t> al;
        EXPECT_TRUE(s.Decode(px, al));
    }
}

TEST(Sprite, ModesBlendKeyAndPalette) {
    auto pal = Palette();
    pal[3] = 0xF81F;
    pal[4] = 0xF800;
    auto v = Build(0, 0, 2, {{0x41, 3, 0x41, 4, 0}});
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));

    {  // mode 0: the key colour is an ordinary colour
        WCanvas c(2, 1);
        c.Draw(s, 0);
        EXPECT_EQ(c.PixelAt(0, 0), 0xF81F);
        EXPECT_EQ(c.RemainingAt(0, 0), 0);
    }
    {  // mode 4: 0xF81F transparent
        WCanvas c(2, 1);
        c.Draw(s, 4);
        EXPECT_EQ(c.RemainingAt(0, 0), 255);
        EXPECT_EQ(c.PixelAt(1, 0), 0xF800);
    }
    {  // mode 3: user alpha
        WCanvas c(2, 1);
        s.SetUserData(100);
        c.Draw(s, 3);
        EXPECT_NEAR(c.RemainingAt(1, 0), 155, 1);
        s.SetUserData(0);
        WCanvas c2(2, 1);
        c2.Draw(s, 3);
        EXPECT_EQ(c2.RemainingAt(1, 0), 255);
        s.SetUserData(255);
    }
    {  // mode 5: user palette, own palette without one
        std::vector<uint16_t> other(256, 0x07E0);
        WCanvas c(2, 1);
        c.Draw(s, 5);
        EXPECT_EQ(c.PixelAt(1, 0), 0xF800);
        s.SetUserData(other.data());
        WCanvas c2(2, 1);
        c2.Draw(s, 5);
        EXPECT_EQ(c2.PixelAt(1, 0), 0x07E0);
        WCanvas c3(2, 1);
        c3.Draw(s, 0);  // other modes keep the own palette
        EXPECT_EQ(c3.PixelAt(1, 0), 0xF800);
    }
}

TEST(Sprite, AlphaOperationTimesUserAlpha) {
    auto pal = Palette();
    auto v = Build(0, 0, 1, {{0x20 | 31, 1, 0}});
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
    auto v2 = Build(0, 0, 1, {{0x20 | 15, 1, 0}});
    WSprite half;
    ASSERT_TRUE(half.Create(pal.data(), v2.data(), v2.size()));
    half.SetUserData(128);
    WCanvas c(1, 1);
    c.Draw(half, 3);
    int a = (15 * 255 + 15) / 31;
    EXPECT_NEAR(255 - c.RemainingAt(0, 0), (a * 128 + 127) / 255, 1);
}

TEST(Sprite, ClipsOnEveryEdgeAndDuplicates) {
    auto pal = Palette();
    auto v = testsprite::Solid(70, 5, 2);  // runs longer than one operation
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
    WSprite d;
    ASSERT_TRUE(s.Duplicate(d));
    EXPECT_EQ(d.GetW(), 70);
    EXPECT_EQ(d.Data(), s.Data());
    struct Case {
        int x, y;
    } cases[] = {{-65, -3}, {5, 4}, {-69, 0}, {0, -4}, {9, 0}, {-70, 0}, {0, 6}, {-1000000, 1000000}};
    for (auto cs : cases) {
        WCanvas c(10, 6);
        c.SetPos(cs.x, cs.y);
        c.Draw(d);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                bool in = x >= cs.x && x < cs.x + 70 && y >= cs.y && y < cs.y + 5;
                EXPECT_EQ(c.RemainingAt(x, y), in ? 0 : 255) << cs.x << "," << cs.y;
            }
    }
}

// A sprite keeps its lines decoded between draws: what it draws must still follow
// its palette when the colours change in place (tinted fonts do that), also in
// its duplicates and copies, and once the palette has changed too often to keep
// decoding it ahead.
TEST(Sprite, DrawsItsPalettesColoursAfterTheyChange) {
    auto pal = Palette();
    auto v = testsprite::Solid(20, 3, 2);
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
    auto drawn = [](const WSprite& sprite, int mode) {
        WCanvas c(24, 3);
        c.SetPos(1, 0);
        c.Draw(sprite, mode);
        return c.PixelAt(18, 2);
    };
    s.SetUserData(255);
    for (uint16_t colour : {uint16_t(0x1234), uint16_t(0x1234), uint16_t(0x07E0), uint16_t(0xF800), uint16_t(0x001F),
                            uint16_t(0x4321), uint16_t(0x0841), uint16_t(0xFFFF), uint16_t(0x1234)}) {
        SCOPED_TRACE(colour);
        pal[2] = colour;
        EXPECT_EQ(drawn(s, 0), colour);
        EXPECT_EQ(drawn(s, 3), colour);  // user alpha 255
        WSprite d;
        ASSERT_TRUE(s.Duplicate(d));
        EXPECT_EQ(drawn(d, 0), colour);
        const WSprite copy(s);
        EXPECT_EQ(drawn(copy, 0), colour);
    }
    // a duplicate made before keeps drawing after the sprite it came from goes
    WSprite d;
    ASSERT_TRUE(s.Duplicate(d));
    s.Release();
    EXPECT_EQ(drawn(d, 0), 0x1234);
}

// Several threads drawing one sprite for the first time at once (the ground
// thread and the main thread share scenery): each gets the whole picture.
TEST(Sprite, ThreadsDrawingOneSpriteAtOnceEachGetTheWholePicture) {
    auto pal = Palette();
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < 16; ++y) lines.push_back({uint8_t(0xC0 | y), 0x80 | 40, uint8_t(1 + y), 0x20 | 15, 9, 0});
    auto v = Build(0, 0, 60, lines);
    for (int round = 0; round < 20; ++round) {
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
        std::vector<std::vector<uint16_t>> pictures(4);
        std::vector<std::thread> threads;
        for (auto& picture : pictures)
            threads.emplace_back([&s, &picture] {
                WCanvas c(64, 16);
                c.Draw(s, 0);
                c.Clear(0);
                picture.assign(c.Pixels(), c.Pixels() + 64 * 16);
            });
        for (auto& t : threads) t.join();
        WSprite fresh;
        ASSERT_TRUE(fresh.Create(pal.data(), v.data(), v.size()));
        WCanvas c(64, 16);
        const size_t budget = WSprite::SetLineBudget(0);  // no set kept: the per-draw decoding
        c.Draw(fresh, 0);
        WSprite::SetLineBudget(budget);
        c.Clear(0);
        const std::vector<uint16_t> expected(c.Pixels(), c.Pixels() + 64 * 16);
        for (const auto& picture : pictures) EXPECT_EQ(picture, expected);
    }
}

// Persons are drawn with palettes of their own (tinted copies, mode 5) and
// some pictures with a colour key (mode 4): the lines kept per palette draw the
// same pixels and shares as decoding at each draw, in every mode, clipped, over
// a canvas partly drawn already.
TEST(Sprite, KeptLinesOfEveryPaletteAndKeyDrawAsDecodingDoes) {
    uint32_t seed = 99;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    auto pal = Palette();
    pal[7] = 0xF81F;  // the key colour inside the own palette
    std::vector<uint16_t> tinted(256), keyedTint(256);
    for (int i = 0; i < 256; ++i) {
        tinted[size_t(i)] = uint16_t((pal[size_t(i)] >> 1) & 0x7BEF);
        keyedTint[size_t(i)] = i % 5 == 0 ? 0xF81F : uint16_t(pal[size_t(i)] ^ 0x0821);
    }
    const auto v = testsprite::Random(70, 40, next, 35, 38);
    struct Case {
        const char* name;
        int mode;
        const uint16_t* user_palette;  // null: none set
        int alpha;
    } cases[] = {
        {"own palette", 0, nullptr, 255},          {"blended", 3, nullptr, 140},
        {"colour key", 4, nullptr, 255},           {"own palette by mode 5", 5, pal.data(), 255},
        {"tinted palette", 5, tinted.data(), 255}, {"palette holding the key colour", 5, keyedTint.data(), 255},
    };
    const int places[][2] = {{40, 40}, {-20, 10}, {60, 70}, {100, 20}};
    // The kept lines are those of one sprite drawn in every case in turn, so
    // that the later palettes' sets are made over the first set's shares.
    WSprite shared;
    ASSERT_TRUE(shared.Create(pal.data(), v.data(), v.size()));
    for (const Case& cs : cases) {
        for (const auto& at : places) {
            SCOPED_TRACE(std::string(cs.name) + " at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
            auto draw = [&](bool keep, WCanvas& c) {
                const size_t budget = WSprite::SetLineBudget(keep ? WSprite::kLineBudget : 0);
                WSprite s;
                if (keep)
                    s = shared;  // a copy, as a person's figure is drawn
                else
                    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
                s.SetUserData(cs.alpha);
                if (cs.user_palette) s.SetUserData(cs.user_palette);
                c.SetPos(17, 9);  // something drawn there first
                c.SetOvlRect(30, 12);
                for (int k = 0; k < 2; ++k) {  // the second draw from the kept lines
                    c.SetPos(at[0], at[1]);
                    c.Draw(s, cs.mode);
                }
                WSprite::SetLineBudget(budget);
            };
            WCanvas kept(120, 80), decoded(120, 80);
            draw(true, kept);
            draw(false, decoded);
            const uint8_t* rk = kept.Remaining();
            const uint8_t* rd = decoded.Remaining();
            EXPECT_TRUE(std::equal(rk, rk + 120 * 80, rd));
            EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + 120 * 80, decoded.Pixels()));
        }
    }
}

// A figure inside a larger transparent frame (empty rows above and below,
// transparent columns on either side, an empty row inside): drawn from the kept
// lines, only its inked part is walked and nothing where that part is covered
// already. Every placement, cover and palette gives the pixels and shares that
// decoding at each draw gives, including a canvas whose frame a draw of it
// onto another canvas ended (the draw starts the next frame either way).
TEST(Sprite, KeptLinesSkipTheTransparentFrameAndWhatIsCoveredAsDecodingDoes) {
    uint32_t seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(n));
    };
    const auto pal = Palette();
    std::vector<uint16_t> tinted(256);
    for (int i = 0; i < 256; ++i) tinted[size_t(i)] = uint16_t((pal[size_t(i)] >> 1) & 0x7BEF);
    // 48 x 40 frame, ink in rows 9..30 (row 20 empty), columns 13..38
    const auto inner = testsprite::Random(26, 22, next);
    std::vector<std::vector<uint8_t>> rows(40, std::vector<uint8_t>{0});
    for (int r = 0; r < 22; ++r) {
        if (r == 11) continue;
        // row r of the inner sprite: from its offset to the next one's
        const int32_t from = SpriteReadI32(inner.data() + 16 + 4 * r);
        const int32_t to = r + 1 < 22 ? SpriteReadI32(inner.data() + 16 + 4 * (r + 1)) : int32_t(inner.size());
        std::vector<uint8_t> l{uint8_t(0xC0 | 13)};
        l.insert(l.end(), inner.begin() + from, inner.begin() + to);
        rows[size_t(9 + r)] = l;
    }
    const auto framed = Build(24, 39, 48, rows);
    const auto empty = Build(3, 3, 16, std::vector<std::vector<uint8_t>>(8, std::vector<uint8_t>{0xC0 | 16, 0}));
    // A picture: opaque rows across the frame and shorter ones (their shares are
    // kept once per length), between rows with translucent parts and holes.
    std::vector<std::vector<uint8_t>> pictureRows;
    for (int y = 0; y < 40; ++y) {
        std::vector<uint8_t> l;
        switch (y % 4) {
            case 0:  // opaque, the whole width, a colour a pixel
                l.push_back(uint8_t(0x40 | 48));
                for (int k = 0; k < 48; ++k) l.push_back(uint8_t(y * 7 + k * 3));
                break;
            case 1:  // opaque, 30 pixels after 5 transparent ones
                l = {uint8_t(0xC0 | 5), uint8_t(0x80 | 30), uint8_t(y)};
                break;
            case 2:  // opaque with a hole
                l = {uint8_t(0x80 | 20), uint8_t(y + 1), uint8_t(0xC0 | 4), uint8_t(0x80 | 24), uint8_t(y + 2)};
                break;
            default:  // translucent, then opaque
                l = {20, uint8_t(y), 16, uint8_t(0x80 | 28), uint8_t(y + 3)};
                break;
        }
        l.push_back(0);
        pictureRows.push_back(l);
    }
    const auto picture = Build(24, 39, 48, pictureRows);
    struct Cover {
        const char* name;
        int x, y, w, h;  // relative to the frame's top-left corner
    } covers[] = {
        {"nothing", 0, 0, 0, 0},
        {"the inked box, not the frame", 13, 9, 26, 22},
        {"the frame's upper half", 0, 0, 48, 20},
        {"the inked box but its last column", 13, 9, 25, 22},
    };
    const int places[][2] = {{50, 60}, {5, 20}, {110, 70}, {60, 105}, {40, 41}};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int mode;
        const uint16_t* user_palette;
        bool done_frame;  // the canvas was drawn onto another one first
    } cases[] = {
        {"own palette", &framed, 0, nullptr, false},
        {"tinted", &framed, 5, tinted.data(), false},
        {"colour key", &framed, 4, nullptr, false},
        {"after its frame was drawn elsewhere", &framed, 0, nullptr, true},
        {"no ink at all", &empty, 0, nullptr, true},
        {"opaque rows of two lengths", &picture, 0, nullptr, false},
        {"opaque rows of two lengths, tinted", &picture, 5, tinted.data(), false},
        {"opaque rows of two lengths, colour key", &picture, 4, nullptr, false},
    };
    for (const Case& cs : cases) {
        WSprite shared;
        ASSERT_TRUE(shared.Create(pal.data(), cs.bytes->data(), cs.bytes->size()));
        for (const Cover& cv : covers) {
            for (const auto& at : places) {
                SCOPED_TRACE(std::string(cs.name) + ", covered: " + cv.name + ", at " + std::to_string(at[0]) + "," +
                             std::to_string(at[1]));
                auto draw = [&](bool keep, WCanvas& c) {
                    const size_t budget = WSprite::SetLineBudget(keep ? WSprite::kLineBudget : 0);
                    WSprite s;
                    if (keep)
                        s = shared;
                    else
                        ASSERT_TRUE(s.Create(pal.data(), cs.bytes->data(), cs.bytes->size()));
                    if (cs.user_palette) s.SetUserData(cs.user_palette);
                    c.SetPos(at[0] - 24 + cv.x, at[1] - 39 + cv.y);
                    c.SetOvlRect(cv.w, cv.h);
                    if (cs.done_frame) {
                        WCanvas other(8, 8);
                        other.Draw(c);
                    }
                    for (int k = 0; k < 2; ++k) {  // the second draw from the kept lines
                        c.SetPos(at[0], at[1]);
                        c.Draw(s, cs.mode);
                    }
                    c.Clear(0x1234);
                    c.SetPos(at[0] + 3, at[1] - 30);  // and once more over a fresh frame
                    c.Draw(s, cs.mode);
                    WSprite::SetLineBudget(budget);
                };
                WCanvas kept(120, 100), decoded(120, 100);
                draw(true, kept);
                draw(false, decoded);
                const uint8_t* rk = kept.Remaining();
                const uint8_t* rd = decoded.Remaining();
                EXPECT_TRUE(std::equal(rk, rk + 120 * 100, rd));
                EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + 120 * 100, decoded.Pixels()));
            }
        }
    }
}

// The kept lines are bounded: a set per palette by its colours (a copy of the
// same palette elsewhere shares it, a palette changed in place gets its own,
// its colours alone: the shares are kept once), kMaxLineSets per sprite, the
// line budget for all; all freed with the last copy of the sprite.
TEST(Sprite, KeptLinesAreBoundedPerSpriteAndInAllAndFreedWithTheSprite) {
    auto pal = Palette();
    auto v = testsprite::Solid(40, 6, 2);
    const size_t before = WSprite::LineBytes();
    auto drawn = [](const WSprite& sprite, const std::vector<uint16_t>& palette) {
        WSprite copy(sprite);  // as a person's figure is drawn
        copy.SetUserData(palette.data());
        WCanvas c(40, 6);
        c.Draw(copy, 5);
        return c.PixelAt(39, 5);
    };
    {
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
        std::vector<uint16_t> user(256, 0x1111);
        EXPECT_EQ(drawn(s, user), 0x1111);
        const size_t one = WSprite::LineBytes() - before;
        ASSERT_GT(one, 40u * 6u * 3u);
        const std::vector<uint16_t> same(user);  // the same colours elsewhere
        EXPECT_EQ(drawn(s, same), 0x1111);
        EXPECT_EQ(WSprite::LineBytes() - before, one);
        size_t more = 0;  // what each further palette's set holds
        for (int k = 1; k < 3 * WSprite::kMaxLineSets; ++k) {
            SCOPED_TRACE(k);
            std::fill(user.begin(), user.end(), uint16_t(0x1111 + k));  // changed in place
            EXPECT_EQ(drawn(s, user), uint16_t(0x1111 + k));
            if (k == 1) {
                more = WSprite::LineBytes() - before - one;
                // no shares of its own; the first set's six opaque rows of one
                // length keep one row of shares
                EXPECT_EQ(one - more, 40u + 2u * size_t(WCanvas::kLinePad));
                EXPECT_GT(more, 40u * 6u * 2u);  // its colours
            }
            EXPECT_EQ(WSprite::LineBytes() - before, one + more * size_t(std::min(k, WSprite::kMaxLineSets - 1)));
        }
        const size_t all = one + more * size_t(WSprite::kMaxLineSets - 1);
        WSprite copy(s);
        s.Release();
        EXPECT_EQ(WSprite::LineBytes() - before, all);  // the copy holds them
    }
    EXPECT_EQ(WSprite::LineBytes(), before);

    // A budget for less than one more set: nothing more kept, drawn all the same.
    const size_t budget = WSprite::SetLineBudget(before + 100);
    {
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
        EXPECT_EQ(drawn(s, std::vector<uint16_t>(256, 0x2222)), 0x2222);
        EXPECT_EQ(WSprite::LineBytes(), before);
    }
    WSprite::SetLineBudget(budget);
}

TEST(Sprite, ExtremeAnchorsDrawNothing) {
    auto pal = Palette();
    const int32_t anchors[][2] = {{INT32_MAX, 0}, {INT32_MIN, 0}, {0, INT32_MAX}, {0, INT32_MIN}};
    for (auto& a : anchors) {
        auto v = testsprite::Solid(4, 4, 1, a[0], a[1]);
        WSprite s;
        ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
        WCanvas c(8, 8);
        c.SetPos(-20, 5);
        c.Draw(s);
        WBitmap b(8, 8);
        b.Paint(s, 3, 3);
        int drawn = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) drawn += c.RemainingAt(x, y) != 255;
        EXPECT_EQ(drawn, 0);
    }
}

TEST(Sprite, PaintsIntoABitmapLastOnTop) {
    auto pal = Palette();
    auto v = Build(1, 0, 3, {{0x81, 7, 0xC1, 0x21 | 0x1E, 8, 0}});
    WSprite s;
    ASSERT_TRUE(s.Create(pal.data(), v.data(), v.size()));
    WBitmap b(4, 1);
    b.Clear(0x1234);
    b.SetOrigin(1, 0);
    b.Paint(s, 0, 0);  // anchor 1: starts at bitmap column 0
    EXPECT_EQ(b.Row(0)[0], pal[7]);
    EXPECT_EQ(b.Row(0)[1], 0x1234);
    EXPECT_EQ(b.Row(0)[2], WBlend565(0x1234, pal[8], (31 * 255 + 15) / 31 - 0));
}

}  // namespace
