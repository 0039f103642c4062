// Golden picture of one line of text: Chinese and Latin characters, colour
// escapes, a grouped number and a player link, drawn with the renderers on a
// small canvas and compared with the committed picture
// tests/ui/golden/text_line.png.
//
// The fonts are the Debian packages' (fonts-dejavu-core, fonts-wqy-zenhei);
// without them the test is skipped. A few pixels may differ between FreeType
// versions, so the comparison allows a small difference on a small share of
// the pixels. On a mismatch the picture drawn is written next to the build as
// golden_text_line.actual.png for inspection.
//
// To regenerate the committed picture after an intended change of the text
// drawing, run the test with VD_UPDATE_GOLDEN=1 in the environment:
//   VD_UPDATE_GOLDEN=1 ./test_ui --gtest_filter='GoldenTextTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PngFile.h"
#include "PictureTypes.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/LinkToken.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

namespace {

constexpr int kW = 400, kH = 24;
constexpr int kChannelTolerance = 24;     // per colour channel
constexpr double kPixelShareTolerance = 0.01;  // share of pixels that may differ by more

std::unique_ptr<WFont> MakeFont(int height, int width, int weight, const char* face) {
    HFONT desc = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, face);
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc, 0, 1024));
    DeleteObject(desc);
    return f;
}

// The rightmost column anything was drawn in, or -1.
int RightmostInk(const WCanvas& c) {
    int right = -1;
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if (c.RemainingAt(x, y) != 255 && x > right) right = x;
    return right;
}

RgbaImage RenderLine() {
    auto font14 = MakeFont(14, 7, 400, "Tahoma");  // the labels' font
    char gold[32];
    FormatNumberGrouped(1234567, gold, sizeof gold, 3, ',');
    const std::string line = std::string("\x1bY金币\x1bN ") + gold + " \x1b[1;32m绿色 green\x1b[2;37;0m 玩家:";
    const std::string link = "\t+65535,小明Kim=1001\t-";

    // Where the text ends decides where the link goes.
    WCanvas scratch(kW, kH);
    DrawText(&scratch, font14.get(), 4, 4, line.c_str(), 0xFFFFFF, 0);
    const int linkX = RightmostInk(scratch) + 6;

    WCanvas canvas(kW, kH);
    DrawText(&canvas, font14.get(), 4, 4, line.c_str(), 0xFFFFFF, 0);
    int x = linkX, length = 0;
    DrawLinkToken(link.c_str(), font14.get(), &canvas, &x, 4, &length, true);
    EXPECT_EQ(length, int(link.size()));
    canvas.Clear(0x0000);  // what nothing covered is black

    RgbaImage img(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) img.Set(px, py, PixelToRgb(canvas.PixelAt(px, py)));
    return img;
}

}  // namespace

TEST(GoldenTextTest, MixedLineMatchesTheCommittedPicture) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
        !std::filesystem::exists(FontFacePath(FallbackFontFace())))
        GTEST_SKIP() << "font packages not installed";
    const std::string golden = std::string(VD_SOURCE_DIR) + "/tests/ui/golden/text_line.png";
    const std::string actualPath = std::string(VD_BINARY_DIR) + "/golden_text_line.actual.png";
    const RgbaImage actual = RenderLine();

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
                    if (std::abs(int(a[k]) - int(e[k])) > kChannelTolerance) {
                        ++off;
                        break;
                    }
            }
        same = off <= int(kPixelShareTolerance * actual.w * actual.h);
    }
    if (!same) {
        PngWriteFile(actualPath, actual, nullptr);
        ADD_FAILURE() << "the line differs from " << golden << " in " << off << " pixels (size " << actual.w << "x"
                      << actual.h << " vs " << expected.w << "x" << expected.h << "); the drawn picture is "
                      << actualPath;
    }

    // The picture shows what the line holds: yellow, green, white and the
    // link's cyan, and not all of the canvas is black.
    auto has = [&](uint32_t rgb) {
        for (int y = 0; y < actual.h; ++y)
            for (int x = 0; x < actual.w; ++x)
                if (actual.Rgb(x, y) == rgb) return true;
        return false;
    };
    EXPECT_TRUE(has(0xFFFF00));
    EXPECT_TRUE(has(0x00FF00));
    EXPECT_TRUE(has(0xFFFFFF));
    EXPECT_TRUE(has(0x00FFFF));
}
