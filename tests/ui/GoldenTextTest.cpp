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

#include "PictureTypes.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/GoldenPicture.h"
#include "support/TestFonts.h"
#include "ui/LinkToken.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

namespace {

using test_fonts::MakeFont;

constexpr int kW = 400, kH = 24;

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

    return golden::FromCanvas(canvas);
}

}  // namespace

TEST(GoldenTextTest, MixedLineMatchesTheCommittedPicture) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
        !std::filesystem::exists(FontFacePath(FallbackFontFace())))
        GTEST_SKIP() << "font packages not installed";
    const RgbaImage actual = RenderLine();
    golden::Check(actual, "text_line");

    // The picture shows what the line holds: yellow, green, white and the
    // link's cyan, and not all of the canvas is black.
    EXPECT_TRUE(golden::Has(actual, 0xFFFF00));
    EXPECT_TRUE(golden::Has(actual, 0x00FF00));
    EXPECT_TRUE(golden::Has(actual, 0xFFFFFF));
    EXPECT_TRUE(golden::Has(actual, 0x00FFFF));
}
