// Golden picture of a description popup: a centred box of three lines with
// colour escapes and Chinese text, white by default with black shadows, inside
// a frame of nine solid pictures; compared with the committed picture
// tests/ui/golden/desc_popup.png.
//
// The fonts are the Debian packages' (fonts-dejavu-core, fonts-wqy-zenhei);
// without them the test is skipped. A few pixels may differ between FreeType
// versions, so the comparison allows a small difference on a small share of
// the pixels. On a mismatch the picture drawn is written next to the build as
// golden_desc_popup.actual.png for inspection.
//
// To regenerate the committed picture after an intended change of the popup's
// drawing, run the test with VD_UPDATE_GOLDEN=1 in the environment:
//   VD_UPDATE_GOLDEN=1 ./test_ui --gtest_filter='GoldenDescPopupTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/GoldenPicture.h"
#include "support/PictureFixtures.h"
#include "ui/DescPopup.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

using namespace picture_test;

namespace {

constexpr int kW = 200, kH = 80;

struct Piece {
    const char* path;
    int w, h;
    uint32_t rgb;
};
// Fill, four edges, four corners (the edges 3 pixels thick).
constexpr Piece kPieces[] = {
    {"menu/goldentip/fill.tcb", 7, 16, 0x182848},  {"menu/goldentip/top.tcb", 7, 3, 0x8C6C30},
    {"menu/goldentip/bottom.tcb", 7, 3, 0x8C6C30}, {"menu/goldentip/left.tcb", 3, 16, 0x8C6C30},
    {"menu/goldentip/right.tcb", 3, 16, 0x8C6C30}, {"menu/goldentip/tl.tcb", 3, 3, 0xE0C070},
    {"menu/goldentip/tr.tcb", 3, 3, 0xE0C070},     {"menu/goldentip/bl.tcb", 3, 3, 0xE0C070},
    {"menu/goldentip/br.tcb", 3, 3, 0xE0C070},
};

RgbaImage RenderPopup() {
    MemoryPack::Members members;
    for (const Piece& p : kPieces) members[p.path] = BuildTcb(button_test::Solid(p.w, p.h, p.rgb));
    MemoryPack pack("menu/goldentip.dat", members);
    TcbImage pictures[9];
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pictures[i].Load(kPieces[i].path), 0) << kPieces[i].path;

    DescPopup popup(nullptr, 0, 0, 0, 0);
    DescPopup::FramePictures& f = popup.frame;
    f.fill = &pictures[0].sprite;
    f.top = &pictures[1].sprite;
    f.bottom = &pictures[2].sprite;
    f.left = &pictures[3].sprite;
    f.right = &pictures[4].sprite;
    f.top_left = &pictures[5].sprite;
    f.top_right = &pictures[6].sprite;
    f.bottom_left = &pictures[7].sprite;
    f.bottom_right = &pictures[8].sprite;

    MenuWindow bag(0, 0, 10, 10);
    const std::string text = "\x1b[1;33mIron sword\x1b[2;37;0m\nAttack \x1b[1;32m+12\n\x1bY金币\x1bN 300";
    popup.subject = &bag;
    popup.slot = 1;
    popup.describe = [&](MenuWindow*, int, DescPopup::Description& d) {
        d.text = text.c_str();
        d.renderer = DescPopup::Renderer::Centred;
        return true;
    };
    popup.SetAnchor(12, 12, kW / 2, 1);

    WCanvas canvas(kW, kH);
    popup.Draw(&canvas);
    canvas.Clear(0x0000);
    return golden::FromCanvas(canvas);
}

}  // namespace

TEST(GoldenDescPopupTest, ColouredMultiLinePopupMatchesTheCommittedPicture) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const RgbaImage actual = RenderPopup();
    golden::Check(actual, "desc_popup");

    // The picture shows what the text holds: bright yellow, bright green, the
    // yellow letter colour, white, the fill and the frame.
    EXPECT_TRUE(golden::Has(actual, 0xFFFF00));
    EXPECT_TRUE(golden::Has(actual, 0x00FF00));
    EXPECT_TRUE(golden::Has(actual, 0xFFFFFF));
    EXPECT_TRUE(golden::Has(actual, PixelToRgb(RgbToPixel(0x182848))));
    EXPECT_TRUE(golden::Has(actual, PixelToRgb(RgbToPixel(0xE0C070))));
}
