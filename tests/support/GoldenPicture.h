// Comparison of a drawn canvas with a committed golden PNG, within a tolerance
// (a few pixels may differ between FreeType versions). With VD_UPDATE_GOLDEN=1
// in the environment the picture is written instead and the test is skipped; on
// a mismatch the drawn picture is written next to the build for inspection.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PictureTypes.h"
#include "PngFile.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"

namespace golden {

constexpr int kChannelTolerance = 24;          // per colour channel
constexpr double kPixelShareTolerance = 0.01;  // share of pixels that may differ by more

// How far a picture may stray from its golden one: a pixel differs when one of
// its colour channels is off by more than `channel`; at most `pixel_share` of
// the pixels may differ.
struct Tolerance {
    int channel = kChannelTolerance;
    double pixel_share = kPixelShareTolerance;
};

inline RgbaImage FromCanvas(const WCanvas& canvas) {
    RgbaImage img(canvas.GetW(), canvas.GetH());
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x) img.Set(x, y, PixelToRgb(canvas.PixelAt(x, y)));
    return img;
}

inline bool Has(const RgbaImage& img, uint32_t rgb) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.Rgb(x, y) == rgb) return true;
    return false;
}

// Compares `actual` with <folder>/<name>.png below the source tree (or writes it
// on request).
inline void Check(const RgbaImage& actual, const std::string& name, const std::string& folder,
                  const Tolerance& tolerance) {
    const std::string golden = std::string(VD_SOURCE_DIR) + "/" + folder + "/" + name + ".png";
    const std::string actualPath = std::string(VD_BINARY_DIR) + "/golden_" + name + ".actual.png";
    const char* update = std::getenv("VD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::string err;
        ASSERT_TRUE(PngWriteFile(golden, actual, &err)) << err;
        GTEST_SKIP() << "golden picture written to " << golden;
    }
    RgbaImage expected;
    std::string err;
    ASSERT_TRUE(PngReadFile(golden, expected, &err))
        << "missing golden picture " << golden << " (" << err << "); run with VD_UPDATE_GOLDEN=1 to make it";
    bool same = expected.w == actual.w && expected.h == actual.h;
    int off = 0;
    if (same) {
        for (int y = 0; y < actual.h; ++y)
            for (int x = 0; x < actual.w; ++x) {
                const uint8_t* a = actual.At(x, y);
                const uint8_t* e = expected.At(x, y);
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(a[k]) - int(e[k])) > tolerance.channel) {
                        ++off;
                        break;
                    }
            }
        same = off <= int(tolerance.pixel_share * actual.w * actual.h);
    }
    if (!same) {
        PngWriteFile(actualPath, actual, nullptr);
        ADD_FAILURE() << "the picture differs from " << golden << " in " << off << " pixels (size " << actual.w << "x"
                      << actual.h << " vs " << expected.w << "x" << expected.h << "); the drawn picture is "
                      << actualPath;
    }
}

inline void Check(const RgbaImage& actual, const std::string& name, const std::string& folder = "tests/ui/golden") {
    Check(actual, name, folder, Tolerance{});
}

}  // namespace golden
