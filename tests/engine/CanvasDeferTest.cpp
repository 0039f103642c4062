// A deferring canvas composes at the frame's end only the tiles whose draws
// changed: over frames where pieces move, animate, appear and go, its pixels
// equal those of a canvas that composes every draw as it comes; a frame like
// the last one redraws nothing; the check that composes whole beside it finds
// a draw wrongly left out of the changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CanvasReference.h"
#include "SpriteBytes.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WComposeChoice.h"
#include "engine/WObject.h"

namespace {

using canvasref::Random;

constexpr int W = 300, H = 200;  // past the groups of 8 and the tiles: W % 32 != 0, H % 32 != 0

// What one frame draws, front first: every kind of drawing call the canvas
// takes, each placed by the frame's state.
struct Scene {
    std::vector<uint16_t> pal = testsprite::Palette();
    std::vector<uint16_t> pal2;
    std::vector<uint16_t> keyed_pal;  // with colours the colour key leaves out
    std::vector<uint8_t> data_a, data_b, data_back;
    WSprite a, b;
    WSprite back, keyed_back;  // still pieces behind the moving ones, across many tiles
    WBitmap block{24, 10};
    WAlphaBitmap glass;
    WLine rule;
    WCanvas source{40, 30};
    WCanvas ground{W - 20, H - 10};  // a picture over most tiles, cut to the changed ones when replayed
    std::vector<uint8_t> mask;
    std::vector<uint8_t> named;  // a mask with a name, as a glyph's
    uint64_t name = 1;
    std::vector<uint8_t> coverage;
    uint8_t lut[256];
    std::vector<uint8_t> idx;
    std::vector<uint16_t> colours;
    // the state that moves
    int ax = 40, ay = 50, bx = 200, by = 120, anim = 0, glyph_x = 100, ovl_x = 10, source_colour = 0x1234,
        source_drawn = -1;
    bool banner = true;

    explicit Scene(Random& next) {
        data_a = testsprite::Random(30, 20, next, 15, 18);
        data_b = testsprite::Random(50, 40, next, 25, 38);
        EXPECT_TRUE(a.Create(pal.data(), data_a.data(), data_a.size()));
        EXPECT_TRUE(b.Create(pal.data(), data_b.data(), data_b.size()));
        pal2 = pal;
        for (uint16_t& p : pal2) p = uint16_t(~p);
        data_back = testsprite::Random(100, 70, next);
        keyed_pal = pal;
        for (size_t i = 0; i < keyed_pal.size(); i += 3) keyed_pal[i] = 0xF81F;
        EXPECT_TRUE(back.Create(pal.data(), data_back.data(), data_back.size()));
        EXPECT_TRUE(keyed_back.Create(keyed_pal.data(), data_back.data(), data_back.size()));
        back.SetUserData(150);
        back.SetUserData(pal2.data());
        block.Clear(0x07E0);
        glass.Create(20, 20);
        glass.ClearColor(0x001F);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) glass.ChannelLine(y)[x] = uint8_t(x * 12);
        rule.Create(120, 0xFFFF);
        const int stride = 12 + 2 * WCanvas::kMaskPad;
        mask.assign(size_t(stride) * 6, 0);
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 12; ++k) mask[size_t(r) * stride + WCanvas::kMaskPad + size_t(k)] = uint8_t(next(256));
        named = mask;
        for (int y = 0; y < ground.GetH(); ++y)
            for (int x = 0; x < ground.GetW(); ++x) ground.Plot(x, y, uint16_t(x * 97 + y * 1031), 255);
        ground.Clear();
        for (int v = 0; v < 256; ++v) lut[v] = uint8_t(v < 17 ? v * 15 : 255);
        coverage.resize(size_t(30) * 3);
        for (uint8_t& v : coverage) v = uint8_t(next(17));
        idx.resize(70);
        for (uint8_t& v : idx) v = uint8_t(next(256));
        colours.resize(50);
        for (uint16_t& v : colours) v = next(3) ? uint16_t(next(65536)) : 0xF81F;
    }

    // With `parts`, the pieces are drawn as kept parts of the frame (see
    // WCanvas::Part), each keyed by the state it reads; `planted` leaves the
    // walking figure's place out of its key, as a fault would.
    bool parts = false, planted = false;
    int drawn_parts = 0;  // parts the scene drew (not skipped)
    template <class F>
    void Part(WCanvas& c, uint64_t id, std::initializer_list<int> key, F&& draw) {
        uint64_t k = 0x9E37;
        for (int v : key) k = k * 1000003u + uint64_t(uint32_t(v));
        WCanvas::Part part(parts ? &c : nullptr, id, k);
        if (part.Skip()) return;
        ++drawn_parts;
        draw();
    }

    void Draw(WCanvas& c) {
        // a banner over everything while shown, then the window-like pieces
        Part(c, 1, {banner, glyph_x, ovl_x}, [&] {
            if (banner) {
                const int stride = 12 + 2 * WCanvas::kMaskPad;
                c.ComposeMask(glyph_x, 10, 12, 6, {mask.data() + WCanvas::kMaskPad, stride}, 0xFFE0, 200);
            }
            c.SetPos(ovl_x, 160);
            c.SetOvlRect(60, 20);
            Part(c, 2, {}, [&] { DrawPieces(c); });
        });
        Part(c, 3, {planted ? 0 : ax, ay, bx, by, anim}, [&] { DrawFigures(c); });
        Part(c, 4, {int(name), source_colour}, [&] { DrawPictures(c); });
        for (int y = 0; y < H; ++y) c.FillSpan(0, y, W, uint16_t(0x0841 * (1 + y % 5)));
    }
    void DrawPieces(WCanvas& c) {
        c.SetPos(5, 5);
        c.Draw(block);
        c.SetPos(250, 5);
        c.Draw(glass);
        c.SetPos(150, 40);
        c.Draw(rule);
        c.ComposeCoverage(20, 80, 30, 3, 30, coverage.data(), lut, 0x001F, 255);
        c.ComposeIndexed(3, 90, 70, idx.data(), pal.data(), 255);
        c.ComposeCopy(230, 91, 50, colours.data(), 255, true);
        c.ComposeCopy(230, 92, 50, colours.data(), 120);
        for (int y = 100; y < 103; ++y) c.FillSpan(-5, y, 60, 0x8410);
        c.Plot(298, 198, 0xF800, 90);
    }
    void DrawFigures(WCanvas& c) {
        // the figures: one walks, one animates its palette and alpha
        c.SetPos(ax, ay);
        c.Draw(a);
        b.SetUserData(anim % 2 ? pal2.data() : pal.data());
        c.SetPos(bx, by);
        c.Draw(b, 5);
        a.SetUserData(100 + 10 * (anim % 3));
        c.SetPos(ax + 60, ay);
        c.Draw(a, 3);
        // behind them still pieces crossing tiles both ways, each replayed
        // cut to the tiles the figures and the banner change: opaque,
        // translucent, with another palette, colour keyed
        c.SetPos(20, 30);
        c.Draw(back);
        c.SetPos(150, 100);
        c.Draw(back, 3);
        c.SetPos(60, 3);
        c.Draw(back, 5);
        c.SetPos(97, 45);
        c.Draw(keyed_back, 4);
    }
    void DrawPictures(WCanvas& c) {
        c.ComposeMask(170, 60, 12, 6, {named.data() + WCanvas::kMaskPad, 12 + 2 * WCanvas::kMaskPad, name}, 0x07FF,
                      255);
        // a picture composed on a canvas of its own, then the ground
        // composed again only when it changes (its every new frame counts as a change)
        if (source_colour != source_drawn) {
            source_drawn = source_colour;
            source.FillSpan(0, 0, 40, uint16_t(source_colour));
            for (int y = 1; y < 30; ++y) source.FillSpan(0, y, 40, uint16_t(0x2222 + y));
        }
        c.SetPos(120, 130);
        c.Draw(source, 3, 180);
        c.CoverOutside(0, 0, W - 12, H);  // the far right is never shown
        c.SetPos(-7, 13);
        c.Draw(ground, 3, 200);
    }
};

// Each frame's change to the scene.
void Step(Scene& s, int f) {
    switch (f % 6) {
        case 0:
            s.ax += 3;  // a walk step
            break;
        case 1:
            s.by -= 1;
            ++s.anim;  // the palette and the alpha animate
            break;
        case 2: break;  // nothing
        case 3:
            s.banner = !s.banner;
            s.glyph_x += 40;
            break;
        case 4:
            // the named mask made anew: other alphas, a new name
            for (uint8_t& v : s.named) v = uint8_t(v ? 255 - v / 2 : 0);
            ++s.name;
            s.source_colour ^= 0x0F0F;
            s.ovl_x += 33;
            break;
        case 5:
            s.bx = s.bx > 100 ? s.bx - 70 : s.bx + 140;  // across tiles
            break;
    }
}

int DirtyTiles(const WCanvas& c) {
    const WCanvas::ChangedTiles t = c.LastChanged();
    int n = 0;
    for (int i = 0; i < t.tiles_x * t.tiles_y; ++i) n += t.dirty[i];
    return n;
}

void ExpectSamePixels(const WCanvas& ours, const WCanvas& whole, int frame) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (ours.PixelAt(x, y) != whole.PixelAt(x, y)) {
                ADD_FAILURE() << "frame " << frame << ": pixel (" << x << ", " << y << ") is " << ours.PixelAt(x, y)
                              << ", a whole recompose gives " << whole.PixelAt(x, y);
                return;
            }
}

// One frame of the scene on the deferring canvas and on one that composes
// every draw as it comes, ended with `fill`; their pixels compared.
void DrawBoth(Scene& scene, WCanvas& ours, WCanvas& whole, int frame, uint16_t fill = 0) {
    scene.Draw(ours);
    scene.Draw(whole);
    ours.Clear(fill);
    whole.Clear(fill);
    ExpectSamePixels(ours, whole, frame);
}

// A scene and the two canvases DrawBoth compares, the first deferring.
struct SceneOnBoth {
    explicit SceneOnBoth(uint32_t seed) : next{seed}, scene(next) { ours.SetDeferred(true); }
    Random next;
    Scene scene;
    WCanvas ours{W, H}, whole{W, H};
    void Frame(int frame, uint16_t fill = 0) { DrawBoth(scene, ours, whole, frame, fill); }
};

TEST(CanvasDefer, ComposingWhatChangedEqualsComposingWhole) {
    Random next{23};
    Scene scene(next);
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    int nothing_changed = 0;
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Step(scene, f);
        DrawBoth(scene, ours, whole, f, f < 20 ? 0 : 0x4208);  // a new fill colour: every tile again
        const int dirty = DirtyTiles(ours);
        if (f == 0 || f == 20) {
            EXPECT_EQ(dirty, ours.LastChanged().tiles_x * ours.LastChanged().tiles_y);
        } else if (f % 6 == 2) {
            EXPECT_EQ(dirty, 0) << "a frame like the last redraws nothing";
            ++nothing_changed;
        } else {
            EXPECT_GT(dirty, 0);
            EXPECT_LT(dirty, 40) << "of " << ours.LastChanged().tiles_x * ours.LastChanged().tiles_y;
        }
    }
    EXPECT_GT(nothing_changed, 3);
}

// Parts of the frame kept from the last one while their keys stay (the
// canvas takes their recorded draws; the scene draws nothing for them), a part
// kept inside one drawn anew, every kind of draw among them: the pixels equal
// a whole recompose, and a frame like the last draws no part and composes
// nothing.
// A figure standing still whose animation steps through frames that are the
// same picture, each stored on its own (as a sprite set's frames are): once
// the view settled no tile is composed again, and a frame that truly differs
// still is.
TEST(CanvasDefer, AnAnimationOfTheSamePictureRedrawsNothing) {
    Random next{31};
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> first = testsprite::Random(40, 60, next, 20, 55);
    const std::vector<uint8_t> other = testsprite::Random(40, 60, next, 20, 55);
    std::vector<std::vector<uint8_t>> frames = {first, first, first, other};  // four buffers, three alike
    std::vector<WSprite> sprites(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(sprites[i].Create(pal.data(), frames[i].data(), frames[i].size()));
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    const auto frame = [&](size_t k, int f) {
        for (WCanvas* c : {&ours, &whole}) {
            c->SetPos(120, 110);
            c->Draw(sprites[k]);
            c->Clear(0x4208);
        }
        ExpectSamePixels(ours, whole, f);
        return DirtyTiles(ours);
    };
    frame(0, 0);
    for (int f = 1; f < 7; ++f) EXPECT_EQ(frame(size_t(f % 3), f), 0) << "frame " << f << " drew the same picture";
    EXPECT_GT(frame(3, 7), 0) << "another picture in its place";
    EXPECT_GT(frame(0, 8), 0) << "and back";
}

TEST(CanvasDefer, KeptPartsComposeAsTheirDrawsWould) {
    Random next{29};
    Scene scene(next);
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    int skipped = 0, inner_kept_alone = 0;
    for (int f = 0; f < 30; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Step(scene, f);
        scene.parts = true;
        scene.drawn_parts = 0;
        const uint64_t kept = ours.PartsKept();
        scene.Draw(ours);
        const int drawn = scene.drawn_parts;
        scene.parts = false;
        scene.Draw(whole);
        ours.Clear(f < 20 ? 0 : 0x4208);
        whole.Clear(f < 20 ? 0 : 0x4208);
        ExpectSamePixels(ours, whole, f);
        skipped += drawn < 4;
        inner_kept_alone += f % 6 == 3 && drawn == 1;  // the banner moved, the pieces under it did not
        if (f > 0 && f % 6 == 2) {
            EXPECT_EQ(drawn, 0);
            EXPECT_EQ(ours.PartsKept() - kept, 3u);
            if (f != 20) {  // (frame 20 fills with a new colour)
                EXPECT_EQ(DirtyTiles(ours), 0);
            }
        }
    }
    EXPECT_GT(skipped, 10);
    EXPECT_GE(inner_kept_alone, 4);
}

// Parts side by side, some drawing nothing (a row of the scene without
// scenery), one holding others that draw nothing: however many frames keep
// them, a frame records each part once, and a part that changes is drawn.
TEST(CanvasDefer, PartsThatDrawNothingAreKeptOnceEach) {
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    WBitmap block{24, 10};
    block.Clear(0x07E0);
    int ids[6] = {};
    int moved_x = 40;
    const auto draw = [&](WCanvas& c, bool parts) {
        const auto part = [&](int k, uint64_t key, auto&& body) {
            if (!parts) return body();
            const WCanvas::Part p(&c, uint64_t(reinterpret_cast<uintptr_t>(&ids[k])), key);
            if (!p.Skip()) {
                body();
            }
        };
        part(0, 1, [] {});
        part(1, 1, [] {});
        part(2, 7, [&] {
            part(3, 1, [] {});
            part(4, 1, [] {});
        });
        part(5, uint64_t(moved_x), [&] {
            c.SetPos(moved_x, 30);
            c.Draw(block);
        });
    };
    for (int f = 0; f < 40; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f % 10 == 9) moved_x += 8;
        draw(ours, true);
        EXPECT_EQ(ours.PartsRecorded(), 6u);
        draw(whole, false);
        ours.Clear(0);
        whole.Clear(0);
        ExpectSamePixels(ours, whole, f);
    }
}

// The ground under everything (a canvas drawn whole and opaque) is copied
// into the changed tiles only where the last frame did not leave it already:
// over frames where a figure walks and leaves ground behind it, an opaque
// window opens over part of the view and closes, the ground is painted anew
// or moved, a second such canvas comes and goes and the frame's fill colour
// changes, the pixels equal a whole recompose.
TEST(CanvasDefer, TheGroundLeftFromTheLastFrameComposesAsCopyingItAgain) {
    Random next{37};
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> data = testsprite::Random(30, 20, next, 15, 18);
    WSprite figure;
    ASSERT_TRUE(figure.Create(pal.data(), data.data(), data.size()));
    WCanvas ground(W + 40, H + 40), other(60, 40);
    const auto paint = [](WCanvas& c, int seed) {
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) c.Plot(x, y, uint16_t(x * 97 + y * 1031 + seed * 4099), 255);
        c.Clear();
    };
    paint(ground, 0);
    paint(other, 5);
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    int gx = -10, gy = -5, fx = 40, fy = 60, painted = 0;
    bool window = false, second = false;
    uint16_t fill = 0;
    int partial = 0;
    for (int f = 0; f < 70; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        switch (f % 10) {
            case 0: fx += 13; break;
            case 1: fy += 7; break;
            case 3: window = !window; break;
            case 4: paint(ground, ++painted); break;
            case 5: gx -= 3; break;
            case 6: second = !second; break;
            case 7: fx -= 20; break;
            case 9:
                if (f == 39) fill = 0x4208;
                break;
            default: break;
        }
        for (WCanvas* c : {&ours, &whole}) {
            c->SetPos(fx, fy);
            c->Draw(figure);
            c->SetPos(fx + 70, fy + 30);
            c->Draw(figure, 3);  // translucent: the ground shows through
            if (window)
                for (int y = 50; y < 90; ++y) c->FillSpan(100, y, 120, 0x7BEF);
            if (second) {
                c->SetPos(150, 120);
                c->Draw(other);
            }
            c->SetPos(gx, gy);
            c->Draw(ground);
            c->Clear(fill);
        }
        ExpectSamePixels(ours, whole, f);
        const int dirty = DirtyTiles(ours);
        partial += dirty > 0 && dirty < ours.LastChanged().tiles_x * ours.LastChanged().tiles_y;
    }
    EXPECT_GT(partial, 20);
}

TEST(CanvasDefer, PixelsWrittenOrAWatchedFrameMakeTheNextFrameWhole) {
    Random next{5};
    Scene scene(next);
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    struct Quiet : WCanvas::Watcher {
        void Row(int, int, int, const uint16_t*, uint16_t, const uint8_t*, unsigned, bool) override {}
        void BeginPicture() override {}
        void EndPicture() override {}
        void Cleared(uint16_t) override {}
    } quiet;
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f == 3) ours.Pixels()[size_t(W) * 30 + 7] ^= 0xFFFF;  // written behind the canvas's back
        if (f == 5) ours.SetWatcher(&quiet);
        if (f == 6) ours.SetWatcher(nullptr);
        scene.Draw(ours);
        scene.Draw(whole);
        ours.Clear(0);
        whole.Clear(0);
        ExpectSamePixels(ours, whole, f);
    }
}

// A bitmap's draw is signed by a signature of its pixels made once per
// change, not by reading them every frame: every way of writing a bitmap
// between two frames counts as a change, so it is composed (a writer that did
// not would leave the last frame's pixels, unlike the whole recompose); pixels
// written again as they were change nothing.
TEST(CanvasDefer, ABitmapWrittenBetweenFramesIsComposedAgain) {
    // a 20 x 20 true-colour TGA with alphas, rows top down
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 20, 0, 32, 0x28};
    for (int i = 0; i < 400; ++i) tga.insert(tga.end(), {uint8_t(i), uint8_t(i * 7), 0x40, uint8_t(i % 256)});
    struct Case {
        const char* what;
        void (*write)(Scene& s);
    };
    const Case cases[] = {
        {"a row of colours written", [](Scene& s) { s.glass.Row(3)[5] ^= 0xFFFF; }},
        {"a row of alphas written", [](Scene& s) { s.glass.ChannelLine(7)[2] = 250; }},
        {"the pixels written", [](Scene& s) { s.block.Pixels()[13] ^= 0x1234; }},
        {"the colour cleared", [](Scene& s) { s.glass.ClearColor(0xF800); }},
        {"cleared", [](Scene& s) { s.block.Clear(0x001F); }},
        {"a rectangle filled", [](Scene& s) { s.block.FillRect(2, 2, 5, 5, 0xFFFF); }},
        {"a sprite painted", [](Scene& s) { s.block.Paint(s.a, 0, 0); }},
        {"a bitmap painted", [](Scene& s) { s.block.Paint(s.glass, 1, 1); }},
        {"made anew", [](Scene& s) { s.glass.Create(20, 20); }},
        {"cut from another",
         [](Scene& s) {
             WAlphaBitmap other;
             other.Create(30, 30);
             other.ClearColor(0x07E0);
             s.glass.Create(other, 3, 3, 23, 23);
         }},
        {"assigned",
         [](Scene& s) {
             WAlphaBitmap other;
             other.Create(20, 20);
             other.ClearColor(0xFFE0);
             s.glass = other;
         }},
        {"loaded", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneOnBoth both(17);
        for (int f = 0; f < 3; ++f) {
            if (f == 2) {
                if (c.write)
                    c.write(both.scene);
                else
                    ASSERT_TRUE(both.scene.glass.LoadTGA(tga.data(), tga.size()));
            }
            both.Frame(f);
            if (f == 1) {
                EXPECT_EQ(DirtyTiles(both.ours), 0);
            }
        }
        EXPECT_GT(DirtyTiles(both.ours), 0);
    }
    Random next{19};
    Scene scene(next);
    WCanvas ours(W, H);
    ours.SetDeferred(true);
    for (int f = 0; f < 3; ++f) {
        if (f == 2) {
            scene.glass.ClearColor(0x001F);  // its colour already
            scene.block.Clear(0x07E0);
        }
        scene.Draw(ours);
        ours.Clear(0);
    }
    EXPECT_EQ(DirtyTiles(ours), 0);
}

// A draw over every tile is signed apart from the others, with the order
// kept: a piece drawn after such a draw one frame (hidden by it) and before
// it the next (shown) is composed again.
TEST(CanvasDefer, APieceDrawnBeforeInsteadOfAfterADrawOverEveryTileIsComposed) {
    WCanvas ours(W, H), whole(W, H);
    ours.SetDeferred(true);
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const bool before = f % 2 == 1;
        for (WCanvas* c : {&ours, &whole}) {
            // (the group at column 288 lies outside the rectangle the cover keeps)
            if (before) c->FillSpan(288, 50, 8, 0xF800);
            c->CoverOutside(0, 0, 288, H);
            if (!before) c->FillSpan(288, 50, 8, 0xF800);
            for (int y = 0; y < H; ++y) c->FillSpan(0, y, W, 0x0841);
            c->Clear(0);
        }
        ExpectSamePixels(ours, whole, f);
    }
}

// The order of the pieces over a tile counts, however they are signed: a
// piece drawn after a draw over a whole row of tiles (hidden by it) one frame
// and before it the next (shown), and two pieces over the same tiles drawn in
// one order and then the other, are composed again.
TEST(CanvasDefer, PiecesDrawnInAnotherOrderAroundARowOrInARunAreComposed) {
    struct Case {
        const char* name;
        void (*draw)(WCanvas& c, bool before);
    };
    const Case cases[] = {
        {"around a draw over a whole row of tiles",
         [](WCanvas& c, bool before) {
             if (before) c.FillSpan(100, 40, 8, 0xF800);
             c.FillSpan(0, 40, W, 0x07E0);
             if (!before) c.FillSpan(100, 40, 8, 0xF800);
         }},
        {"in a run over the same tiles",
         [](WCanvas& c, bool before) {
             c.FillSpan(before ? 100 : 104, 40, 8, 0xF800);
             c.FillSpan(before ? 104 : 100, 40, 8, 0x001F);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WCanvas ours(W, H), whole(W, H);
        ours.SetDeferred(true);
        for (int f = 0; f < 4; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            for (WCanvas* c : {&ours, &whole}) {
                k.draw(*c, f % 2 == 1);
                for (int y = 0; y < H; ++y) c->FillSpan(0, y, W, 0x0841);
                c->Clear(0);
            }
            ExpectSamePixels(ours, whole, f);
            if (f > 0) EXPECT_GT(DirtyTiles(ours), 0);
        }
    }
}

// A large picture in front drawn with its own shares (a window's background)
// hides what lies wholly under its opaque box (WSprite::OpaqueBox): the canvas
// says the box is held whole, and a piece moving there composes nothing;
// where the piece reaches into the picture's transparent notch, or the
// picture moves off it, its tiles are composed again. A picture drawn
// translucent or colour keyed hides nothing. The pixels always equal a whole
// recompose.
TEST(CanvasDefer, WhatAnOpaquePictureInFrontHidesIsNotComposed) {
    // 160 x 120, opaque but for a 20 x 20 notch at its top left corner
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < 120; ++y) {
        std::vector<uint8_t> l;
        int left = 160;
        if (y < 20) {
            l.push_back(uint8_t(0xC0 | 20));
            left -= 20;
        }
        for (; left > 0; left -= std::min(left, 63)) l.insert(l.end(), {uint8_t(0x80 | std::min(left, 63)), 7});
        l.push_back(0);
        lines.push_back(l);
    }
    const std::vector<uint16_t> pal = testsprite::Palette();
    const std::vector<uint8_t> data = testsprite::Build(0, 0, 160, lines);
    WSprite window;
    ASSERT_TRUE(window.Create(pal.data(), data.data(), data.size()));
    const WSprite::Rect box = window.OpaqueBox();
    EXPECT_EQ(box.x0, 20);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.x1, 160);
    EXPECT_EQ(box.y1, 120);

    // `hides`: while deferring; `covers`: composing as it comes, where the
    // pixels' shares tell (the keyed picture has no pixel of the key colour)
    struct Case {
        const char* name;
        int mode, alpha;
        bool hides, covers;
    };
    const Case cases[] = {
        {"opaque", 0, 255, true, true},
        {"with another palette", 5, 255, true, true},
        {"blended at a full 255", 3, 255, true, true},
        {"blended at 200", 3, 200, false, false},
        {"colour keyed", 4, 255, false, true},
    };
    WBitmap piece(10, 10);
    piece.Clear(0xF800);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        window.SetUserData(k.alpha);
        if (k.mode == 5) window.SetUserData(pal.data());
        WCanvas ours(W, H), whole(W, H);
        ours.SetDeferred(true);
        // the window's place, the piece's place; whether its tiles are composed
        struct Step {
            int wx, wy, px, py;
            bool composed;
        };
        const Step steps[] = {
            {40, 30, 100, 60, true},      // the first frame: whole
            {40, 30, 130, 90, !k.hides},  // under the opaque box
            {40, 30, 45, 35, true},       // in the notch
            {40, 30, 100, 60, true},      // out of it
            {40, 30, 120, 70, !k.hides},  // under the box again
            {136, 30, 120, 70, true},     // the window moved off
        };
        for (size_t f = 0; f < std::size(steps); ++f) {
            SCOPED_TRACE("step " + std::to_string(f));
            const Step& st = steps[f];
            for (WCanvas* c : {&ours, &whole}) {
                c->SetPos(st.wx, st.wy);
                c->Draw(window, k.mode);
                // (within the box, on whole groups of 8: the shares of a
                // group are known covered when all of it is)
                EXPECT_EQ(c->HeldWhole(st.wx + 24, st.wy + 8, 128, 104), c == &ours ? k.hides : k.covers)
                    << "the opaque box";
                EXPECT_FALSE(c->HeldWhole(st.wx + 5, st.wy + 5, 20, 20)) << "over the notch";
                c->SetPos(st.px, st.py);
                c->Draw(piece);
                for (int y = 0; y < H; ++y) c->FillSpan(0, y, W, 0x0841);
                c->Clear(0);
            }
            ExpectSamePixels(ours, whole, int(f));
            EXPECT_EQ(DirtyTiles(ours) > 0, st.composed) << DirtyTiles(ours) << " tiles composed";
        }
    }
}

class CanvasDeferCheck : public ::testing::Test {
protected:
    void TearDown() override {
        WCanvas::SetWholeCheckEvery(0);
        WCanvas::SetWholeCheckCopyEvery(1);
        WCanvas::PlantSkippedDraw(-1);
    }
};

TEST_F(CanvasDeferCheck, TheWholeCheckPassesAndCatchesADrawWronglySkipped) {
    Random next{41};
    Scene scene(next);
    WCanvas ours(W, H);
    ours.SetDeferred(true);
    WCanvas::SetWholeCheckEvery(1);
    for (int f = 0; f < 12; ++f) {
        Step(scene, f);
        scene.Draw(ours);
        ours.Clear(0);
    }
    EXPECT_EQ(ours.LastWholeCheck().frames, 12u);
    EXPECT_EQ(ours.LastWholeCheck().differing, 0u);
    // The walking figure's draw is left out of the changes: its old and new
    // places keep the last frame's pixels. Without the banner it is the 42nd
    // call recorded (the cover, the block's 10 rows, the glass's 20, the rule,
    // the coverage, 2 for the indexes, 2 copies, 3 fills, the plot).
    WCanvas::PlantSkippedDraw(41);
    scene.banner = false;
    for (int f = 12; f < 14; ++f) {
        scene.ax += 5;
        scene.Draw(ours);
        ours.Clear(0);
    }
    EXPECT_GT(ours.LastWholeCheck().differing, 0u);
    EXPECT_GE(ours.LastWholeCheck().x, 0);
}

// In the frames the whole check compares, a kept part is drawn anyway into
// the whole composition, in the check's copy of the process, while the
// player's frame composes the kept draws: a key that misses what the part
// reads (the walking figure's place) is found.
TEST_F(CanvasDeferCheck, AKeptPartWhoseKeyMissesAChangeIsFound) {
    Random next{43}, same{43};
    Scene scene(next), players(same);
    scene.parts = players.parts = true;
    WCanvas ours(W, H), player(W, H);
    ours.SetDeferred(true);
    player.SetDeferred(true);
    for (int f = 0; f < 12; ++f) {
        Step(scene, f);
        Step(players, f);
        scene.drawn_parts = players.drawn_parts = 0;
        WCanvas::SetWholeCheckEvery(0);
        players.Draw(player);
        player.Clear(0);
        WCanvas::SetWholeCheckEvery(1);
        ours.FrameStarts();
        scene.Draw(ours);
        ours.Clear(0);
        // this process draws the parts the frames no check composes draw
        EXPECT_EQ(scene.drawn_parts, players.drawn_parts) << f;
    }
    EXPECT_GT(ours.PartsKept(), 5u);
    EXPECT_EQ(ours.LastWholeCheck().frames, 12u);
    EXPECT_EQ(ours.LastWholeCheck().differing, 0u);
    scene.planted = true;
    ours.FrameStarts();
    scene.Draw(ours);
    ours.Clear(0);
    scene.ax += 5;
    ours.FrameStarts();
    scene.Draw(ours);
    ours.Clear(0);
    EXPECT_EQ(ours.LastWholeCheck().differing, 1u);
}

// A kept part whose drawing advances what it keeps (its count of drawings,
// which its next drawing shows) without saying so (no NoteMoved), keyed as if
// it read nothing: the player's frames keep its first drawing, so the count
// stands still there. The whole recompose finds the kept drawing stale, and
// leaves the count as the frames no check composes leave it.
TEST_F(CanvasDeferCheck, AKeptPartThatAdvancesWhatItKeepsIsFoundAndLeftAsThePlayersFrameLeavesIt) {
    struct Counted {
        int draws = 0;
        void Draw(WCanvas& c) {
            const WCanvas::Part part(&c, 1, 0x5EED);
            if (part.Skip()) return;
            for (int y = 40; y < 60; ++y) c.FillSpan(40, y, 64, draws % 2 ? 0xF800 : 0x001F);
            ++draws;
        }
    };
    constexpr int kFrames = 6;
    struct Case {
        const char* what;
        int every, copy_every;
        uint64_t copies;  // frames composed whole in a copy
    };
    // The first frame draws the part; from the second on it is kept. A copy
    // is made from the frame after the first that kept it, at the cadence.
    const Case cases[] = {
        {"no frame compared", 0, 1, 0},
        {"a copy at every frame after one that kept it", 1, 1, kFrames - 2},
        {"a copy at every third such frame", 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WCanvas::SetWholeCheckEvery(c.every);
        WCanvas::SetWholeCheckCopyEvery(c.copy_every);
        WCanvas ours(W, H);
        ours.SetDeferred(true);
        Counted part;
        for (int f = 0; f < kFrames; ++f) {
            ours.FrameStarts();
            part.Draw(ours);
            for (int y = 0; y < H; ++y) ours.FillSpan(0, y, W, 0x0841);
            ours.Clear(0);
        }
        EXPECT_EQ(ours.PartsKept(), uint64_t(kFrames - 1));
        EXPECT_EQ(part.draws, 1) << "the part was drawn in this process while kept";
        const WCanvas::WholeCheck& check = ours.LastWholeCheck();
        EXPECT_EQ(check.frames, c.every ? uint64_t(kFrames) : 0u);
        EXPECT_EQ(check.lost, 0u);
        EXPECT_EQ(check.copies, c.copies);
        // In a copy the kept drawing (the first) differs from the whole
        // recompose (the second); the frames composed whole here take the
        // kept draws as recorded.
        EXPECT_EQ(check.differing, c.copies);
        if (c.copies > 0) {
            EXPECT_EQ(check.ours, 0x001F);
            EXPECT_EQ(check.whole, 0xF800);
        }
    }
}

// A copy that hands no frame over (here its drawing of the kept part ends
// the process, as a crash would) is reported with how it ended; the frames
// after it are compared again.
TEST_F(CanvasDeferCheck, ACopyThatEndsBeforeItsFrameIsReported) {
    WCanvas ours(W, H);
    ours.SetDeferred(true);
    WCanvas::SetWholeCheckEvery(1);
    bool end_copy = false;
    for (int f = 0; f < 4; ++f) {
        end_copy = f == 2;
        ours.FrameStarts();
        {
            const WCanvas::Part part(&ours, 1, 7);
            if (!part.Skip()) {
                if (part.Kept() && end_copy) _exit(7);  // (only the copy draws a kept part)
                ours.FillSpan(0, 0, 64, 0x07E0);
            }
        }
        ours.Clear(0);
    }
    const WCanvas::WholeCheck& check = ours.LastWholeCheck();
    EXPECT_EQ(check.lost, 1u);
    EXPECT_FALSE(check.lost_killed);
    EXPECT_EQ(check.lost_exit, 7);
    EXPECT_GT(check.lost_pid, 0);
    EXPECT_EQ(check.frames, 3u);
    EXPECT_EQ(check.differing, 0u);
}

TEST_F(CanvasDeferCheck, EveryNthFrameIsChecked) {
    Random next{3};
    Scene scene(next);
    WCanvas ours(W, H);
    ours.SetDeferred(true);
    WCanvas::SetWholeCheckEvery(4);
    for (int f = 0; f < 12; ++f) {
        Step(scene, f);
        scene.Draw(ours);
        ours.Clear(0);
    }
    EXPECT_EQ(ours.LastWholeCheck().frames, 3u);
    EXPECT_EQ(ours.LastWholeCheck().differing, 0u);
}

}  // namespace

// A view whose tiles mostly change frame after frame is composed directly for
// a second, then from its changes again; a busy frame now and then changes
// nothing; a view that stays busy is tried again less and less often. The pixels stay a whole recompose's throughout.
TEST(CanvasDefer, ABusyViewIsComposedDirectlyForASecond) {
    const auto B = [](int n) { return std::string(size_t(n), 'b'); };
    struct Case {
        const char* what;
        std::string frames;  // b: every tile changes (a new fill colour), q: like the last
        bool deferred_after;
    };
    const Case cases[] = {
        {"calm", "qqqqqq", true},
        {"busy now and then", "qqbbqbbqbq", true},
        {"busy three frames in a row", "qqbbb", false},
        {"busy, then a second of direct frames", "qqbbb" + std::string(WComposeChoice::kDirectFrames, 'q'), true},
        {"busy on and on", "bbb" + std::string(WComposeChoice::kDirectFrames, 'b') + "bbb", false},
        // each try that is busy again waits twice as long for the next
        {"busy on and on: a second stretch twice as long",
         "bbb" + B(WComposeChoice::kDirectFrames) + "bbb" + B(WComposeChoice::kDirectFrames), false},
        {"busy on and on: tried again after the second stretch",
         "bbb" + B(WComposeChoice::kDirectFrames) + "bbb" + B(2 * WComposeChoice::kDirectFrames), true},
        {"a calm frame: the next stretch a second again",
         "bbb" + B(WComposeChoice::kDirectFrames) + "bqbbb" + B(WComposeChoice::kDirectFrames), true},
        {"the stretches stop growing at their longest",
         "bbb" + B(30) + "bbb" + B(60) + "bbb" + B(120) + "bbb" + B(240) + "bbb" + B(WComposeChoice::kMostDirectFrames),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneOnBoth both(11);
        WComposeChoice choice;
        uint16_t fill = 0;
        both.ours.Clear(fill);  // the first frame is whole: not counted
        both.whole.Clear(fill);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            if (c.frames[f] == 'b') fill ^= 0x4208;
            both.Frame(int(f), fill);
            choice.AfterFrame(both.ours);
        }
        EXPECT_EQ(both.ours.Deferred(), c.deferred_after);
    }
}
