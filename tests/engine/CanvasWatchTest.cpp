// A canvas's watcher is told every row drawn, once, in the order drawn, with
// the pictures they make: the rows told, composed one pixel at a time by the
// front-to-back rule, give the canvas's own pixels and shares.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CanvasReference.h"
#include "SpriteBytes.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace {

using canvasref::Random;

// Composes the rows told into a reference canvas and keeps the order of
// pictures and loose rows as letters: "[" a picture begins, "]" it ends, "r" a
// row told outside a picture.
struct Replay : WCanvas::Watcher {
    canvasref::Reference ref;
    std::string order;
    int open = 0;
    int cleared = -1;
    Replay(int w, int h) : ref(w, h) {}
    void Row(int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas, unsigned a,
             bool key) override {
        if (!open) order += 'r';
        for (int i = 0; i < n; ++i) {
            const uint16_t p = colours ? colours[i] : c;
            const unsigned al = alphas ? alphas[i] : 255u;
            if (key && p == 0xF81F) continue;
            ref.Compose(int64_t(x) + i, y, p, a >= 255 ? al : (al * a + 127) / 255);
        }
    }
    void BeginPicture() override {
        order += '[';
        ++open;
    }
    void EndPicture() override {
        order += ']';
        --open;
    }
    void Cleared(uint16_t pixel) override { cleared = pixel; }
};

TEST(CanvasWatch, RowsToldOnceInOrderComposeTheCanvasAndNameThePictures) {
    // 100 columns: the last 4 lie past the groups of 8 and are drawn one by one
    constexpr int W = 100, H = 40;
    Random next{17};
    const std::vector<uint16_t> pal = testsprite::Palette();
    WCanvas canvas(W, H);
    Replay watch(W, H);
    canvas.SetWatcher(&watch);

    WBitmap block(10, 6);
    block.Clear(0x07E0);
    canvas.SetPos(2, 2);
    canvas.Draw(block);
    const std::vector<uint8_t> data = testsprite::Random(40, 12, next);
    WSprite sprite;
    ASSERT_TRUE(sprite.Create(pal.data(), data.data(), data.size()));
    canvas.SetPos(70, 3);  // across the last group and into the single columns
    canvas.Draw(sprite);
    sprite.SetUserData(100);
    canvas.SetPos(-6, 10);
    canvas.Draw(sprite, 3);
    std::vector<uint8_t> mask(size_t(12 + 2 * WCanvas::kMaskPad) * 5, 0);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 12; ++k)
            mask[size_t(r) * (12 + 2 * WCanvas::kMaskPad) + WCanvas::kMaskPad + size_t(k)] = uint8_t(next(256));
    canvas.ComposeMask(90, 20, 12, 5, {mask.data() + WCanvas::kMaskPad, 12 + 2 * WCanvas::kMaskPad}, 0xFFE0, 200);
    uint8_t lut[256];
    for (int v = 0; v < 256; ++v) lut[v] = uint8_t(v < 17 ? v * 15 : 255);
    std::vector<uint8_t> coverage(size_t(30) * 3);
    for (uint8_t& v : coverage) v = uint8_t(next(17));
    canvas.ComposeCoverage(20, 25, 30, 3, 30, coverage.data(), lut, 0x001F, 255);
    std::vector<uint8_t> idx(70);
    for (uint8_t& v : idx) v = uint8_t(next(256));
    canvas.ComposeIndexed(3, 30, 70, idx.data(), pal.data(), 255);
    std::vector<uint16_t> colours(50);
    for (uint16_t& v : colours) v = next(3) ? uint16_t(next(65536)) : 0xF81F;
    canvas.ComposeCopy(30, 31, 50, colours.data(), 255, true);
    canvas.ComposeCopy(30, 32, 50, colours.data(), 120);
    for (int y = 33; y < 36; ++y) canvas.FillSpan(-5, y, 60, 0x8410);
    canvas.Plot(98, 38, 0xF800, 90);
    canvas.CopySpan(60, 37, 50, colours.data());
    WCanvas under(30, 10);
    under.FillSpan(0, 0, 30, 0x1234);
    canvas.SetPos(75, 0);
    canvas.Draw(under, 3, 180);
    canvas.SetPos(0, 0);
    canvas.SetOvlRect(W, H);

    EXPECT_EQ(watch.order, "[][][][][]" + std::string(2 + 2 + 3 + 1 + 1, 'r') + "[][]");
    EXPECT_EQ(watch.open, 0);
    canvasref::ExpectSame(canvas, watch.ref);

    canvas.Clear(0x4208);
    EXPECT_EQ(watch.cleared, 0x4208);
    canvas.SetWatcher(nullptr);
    canvas.Plot(1, 1, 0xFFFF, 255);
    EXPECT_EQ(watch.order.back(), ']');
}

}  // namespace
