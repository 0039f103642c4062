// Helpers of the button tests: solid pictures in memory packs, a canvas drawn
// glyph by glyph for comparison, and the check that the font files exist.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/PictureFixtures.h"
#include "support/TestFonts.h"

namespace button_test {

inline bool FontsInstalled() { return test_fonts::FontsInstalled(true); }

// Colours that survive RGB565 unchanged, one per frame.
constexpr uint32_t kFrameColours[] = {0xF80000, 0x00FC00, 0x0000F8, 0xF8FC00, 0x00FCF8};

using picture_test::Solid;

// An animation of `count` solid frames, frame i in kFrameColours[i], all w x h.
inline Bytes SolidTca(int count, int w, int h) {
    std::vector<RgbaImage> frames;
    for (int i = 0; i < count; ++i) frames.push_back(Solid(w, h, kFrameColours[i]));
    return BuildTca(frames);
}

struct Glyph {
    uint32_t code;
    int x, y;
};

// The glyphs placed one by one in `rgb`, each at its pen position.
inline std::unique_ptr<WCanvas> PlaceGlyphs(int w, int h, WFont& font, const std::vector<Glyph>& glyphs, uint32_t rgb) {
    auto c = std::make_unique<WCanvas>(w, h);
    for (const Glyph& g : glyphs) {
        WChar ch(font, g.code, RgbToPixel(rgb));
        c->SetPos(g.x, g.y);
        c->Draw(ch, 1);
    }
    return c;
}

// Pen step of a glyph.
inline int Advance(WFont& font, uint32_t code) {
    WChar ch(font, code, 0);
    return ch.GetWidth();
}

inline ::testing::AssertionResult SameCanvas(const WCanvas& a, const WCanvas& b) {
    if (a.GetW() != b.GetW() || a.GetH() != b.GetH()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.GetH(); ++y)
        for (int x = 0; x < a.GetW(); ++x)
            if (a.RemainingAt(x, y) != b.RemainingAt(x, y) ||
                (a.RemainingAt(x, y) != 255 && a.PixelAt(x, y) != b.PixelAt(x, y)))
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << a.PixelAt(x, y) << "/" << int(a.RemainingAt(x, y))
                       << " vs " << b.PixelAt(x, y) << "/" << int(b.RemainingAt(x, y));
    return ::testing::AssertionSuccess();
}

inline bool AnyInk(const WCanvas& c) {
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if (c.RemainingAt(x, y) != 255) return true;
    return false;
}

}  // namespace button_test
