// Golden picture of the list-like controls: a popup menu with its hovered item,
// a two-column list with a selected and a hovered row and coloured cells, and a
// tree with icons, an expanded category and a selected recipe, drawn on one
// small canvas and compared with tests/ui/golden/controls.png.
//
// The fonts are the Debian packages'; without them the test is skipped. To
// regenerate the picture after an intended change of these controls' drawing:
//   VD_UPDATE_GOLDEN=1 ./test_ui --gtest_filter='GoldenControlsTest.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "support/GoldenPicture.h"
#include "support/PictureFixtures.h"
#include "ui/ListCtrl.h"
#include "ui/MenuWindow.h"
#include "ui/PopupMenu.h"
#include "ui/TreeCtrl.h"

using picture_test::MemoryPack;

namespace {

constexpr int kW = 360, kH = 110;

// A frame piece: a dark fill with a light edge on the frame's outer sides.
RgbaImage FramePiece(int row, int col) {
    RgbaImage img(8, 8);
    img.Fill(0x283048);
    for (int i = 0; i < 8; ++i) {
        if (row == 0) img.Set(i, 0, 0xA0A8C0);
        if (row == 2) img.Set(i, 7, 0xA0A8C0);
        if (col == 0) img.Set(0, i, 0xA0A8C0);
        if (col == 2) img.Set(7, i, 0xA0A8C0);
    }
    return img;
}

// Tree icons: collapsed (a plus), expanded (a minus), leaf (a dot), 7 x 7.
RgbaImage TreeIcon(int frame) {
    RgbaImage img(7, 7);
    for (int i = 1; i < 6; ++i) {
        if (frame != 2) img.Set(i, 3, 0xE0C060);
        if (frame == 0) img.Set(3, i, 0xE0C060);
    }
    if (frame == 2) {
        img.Set(3, 3, 0x60C0E0);
        img.Set(3, 4, 0x60C0E0);
        img.Set(4, 3, 0x60C0E0);
        img.Set(4, 4, 0x60C0E0);
    }
    return img;
}

MemoryPack::Members Pictures() {
    MemoryPack::Members m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m["menu/share/hole/1/" + std::to_string(r) + std::to_string(c) + ".tcb"] = BuildTcb(FramePiece(r, c));
    m["menu/share/arrowhead/arrhead.tcb"] = BuildTcb(button_test::Solid(4, 7, 0xF8F0C8));
    m["menu/share/scroll.tca"] = BuildTca(
        {button_test::Solid(6, 6, 0x707888), button_test::Solid(6, 6, 0x9098A8), button_test::Solid(6, 6, 0x9098A8)});
    m["menu/share/treeicon.tca"] = BuildTca({TreeIcon(0), TreeIcon(1), TreeIcon(2)});
    return m;
}

std::unique_ptr<WFont> LabelFont() {
    HFONT desc = CreateFontA(14, 7, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc, 0, 1024));
    DeleteObject(desc);
    return f;
}

RgbaImage RenderControls() {
    MemoryPack pack("menu.dat", Pictures());
    MenuWindow win(0, 0, kW, kH);
    WCanvas canvas(kW, kH);
    canvas.Reset();

    PopupMenu menu(&win, 1);
    for (const char* item : {"Trade", "Whisper", "Add friend", "蓝色"}) menu.AddItem(item, 0, [](int) {});
    menu.arrows[2] = 1;
    menu.ShowAt(6, 8);
    menu.OnMouseMove(0, MakeMouseLParam(30, 8 + 18 + 9));
    auto font = LabelFont();
    menu.Draw(&canvas, font.get(), 0, 0);

    ListCtrl list(&win, 110, 8, 120, 6 * 15);
    list.SetColumnCount(2);
    list.SetColumnWidth(0, 70);
    list.SetColumnWidth(1, 50);
    list.SetColumnAlign(ListCtrl::kAlignRight, 1);
    list.SetLeftMargin(4);
    const char* rows[][2] = {{"Kim", "12"}, {"\x1bY小明", "35"}, {"Lee", "\x1b[1;32m7"}, {"Ana", "50"}};
    for (const auto& r : rows) {
        const int n = list.AddRow(r[0]) - 1;
        list.SetCell(r[1], n, 1);
    }
    list.selected_row = 1;
    list.OnMouseMove(0, MakeMouseLParam(150, 8 + 3 * 15 + 4));
    list.Draw(&canvas);

    TreeCtrl tree(&win, 240, 8, 114, 8 * 12, "menu/share/scroll.tca");
    tree.LoadIcons("menu/share/treeicon.tca");
    TreeNode* weapons = tree.AddNode(nullptr, std::make_unique<TreeNode>("Weapons", 0xE0E0E0));
    tree.AddNode(weapons, std::make_unique<TreeNode>("Sword", 0xC0C0C0));
    TreeNode* bow = tree.AddNode(weapons, std::make_unique<TreeNode>("Bow", 0xC0C0C0));
    TreeNode* armour = tree.AddNode(nullptr, std::make_unique<TreeNode>("Armour", 0xE0E0E0));
    tree.AddNode(armour, std::make_unique<TreeNode>("Helm", 0xC0C0C0));
    tree.AddNode(nullptr, std::make_unique<TreeNode>("Potions", 0xE0E0E0));
    tree.SetDisplayRoot(nullptr);
    weapons->expanded = 1;
    tree.Relayout();
    tree.Select(bow);
    tree.Draw(&canvas);

    canvas.Clear(0x0000);  // what nothing covered is black
    return golden::FromCanvas(canvas);
}

}  // namespace

TEST(GoldenControlsTest, PopupListAndTreeMatchTheCommittedPicture) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const RgbaImage actual = RenderControls();
    // The picture shows what the controls hold: the popup's blue bar and its
    // blue item, the list's selection bar and bright green cell, the tree's
    // highlight.
    EXPECT_TRUE(golden::Has(actual, 0x0000FF));
    EXPECT_TRUE(golden::Has(actual, PixelToRgb(RgbToPixel(0x000080))));
    EXPECT_TRUE(golden::Has(actual, 0x00FF00));
    EXPECT_TRUE(golden::Has(actual, PixelToRgb(RgbToPixel(0x0000C0))));
    golden::Check(actual, "controls");
}
