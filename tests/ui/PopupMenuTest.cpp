// The popup menu: its registry, the frame sized to the items, opening inside
// the screen, hovering with the edges excluded, choosing by click and by keys,
// the hover callback and the pointer modes a move ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "support/DemoSet.h"
#include "support/FakeCursor.h"
#include "support/PictureFixtures.h"
#include "support/TestFonts.h"
#include "ui/MenuWindow.h"
#include "ui/PopupMenu.h"
#include "ui/TextDraw.h"

using picture_test::MemoryPack;

namespace {

constexpr int kPiece = 8;

MemoryPack::Members FramePieces() {
    MemoryPack::Members m;
    for (int set = 1; set <= 2; ++set)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m["menu/share/hole/" + std::to_string(set) + "/" + std::to_string(r) + std::to_string(c) + ".tcb"] =
                    BuildTcb(button_test::Solid(kPiece, kPiece, 0x808080));
    m["menu/share/arrowhead/arrhead.tcb"] = BuildTcb(button_test::Solid(16, 16, 0xF80000));  // as wide as the demo's
    return m;
}

class PopupMenuTest : public ::testing::Test {
protected:
    // A menu of `n` items "item0"...; item i calls back with value 10 + i.
    std::unique_ptr<PopupMenu> Menu(int n) {
        auto m = std::make_unique<PopupMenu>(&win, 1);
        for (int i = 0; i < n; ++i)
            m->AddItem(("item" + std::to_string(i)).c_str(), 10 + i, [this](int v) { chosen.push_back(v); });
        return m;
    }
    // The pointer over item i of a menu opened at (100, 50).
    static LPARAM OverItem(int i) { return MakeMouseLParam(120, 50 + i * 18 + 9); }

    MemoryPack pack{"menu.dat", FramePieces()};
    MenuWindow win{0, 0, 300, 300};
    std::vector<int> chosen;
};

}  // namespace

TEST_F(PopupMenuTest, RegistryKeepsLiveMenusInOrder) {
    ASSERT_TRUE(g_popupMenus.empty());
    auto a = Menu(0), b = Menu(0), c = Menu(0);
    EXPECT_EQ(c->registry_index, 2);
    b.reset();
    EXPECT_EQ(c->registry_index, 1);
    ASSERT_EQ(g_popupMenus.size(), 2u);
    EXPECT_EQ(g_popupMenus[1], c.get());

    std::vector<std::unique_ptr<PopupMenu>> more;
    while (g_popupMenus.size() < 49) more.push_back(Menu(0));
    auto extra = Menu(0);
    EXPECT_EQ(extra->registry_index, -1);
    EXPECT_EQ(g_popupMenus.size(), 49u);
    more.clear();
    a.reset();
    c.reset();
    extra.reset();
    EXPECT_TRUE(g_popupMenus.empty());
}

TEST_F(PopupMenuTest, FrameGrowsInWholePiecesToTheItems) {
    struct Step {
        const char* text;
        int width, across, height, down;
    } steps[] = {
        {"ab", 24, 3, 24, 3},      // 14 px of text: two pieces and the corner
        {"abcdef", 56, 7, 40, 5},  // 42 px: six pieces and the corner
        {"abc", 56, 7, 56, 7},     // shorter: the width stays
    };
    auto m = Menu(0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        m->AddItem(s.text);
        EXPECT_EQ(m->width, s.width);
        EXPECT_EQ(m->tiles_across, s.across);
        EXPECT_EQ(m->height, s.height);
        EXPECT_EQ(m->tiles_down, s.down);
        EXPECT_EQ(m->bar.GetW(), s.width - 6);
    }
}

TEST_F(PopupMenuTest, ItemTextsFitTheFrameAndClearTheArrowMark) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);  // the game's label font draws these menus
    struct Case {
        const char* text;
        bool arrow;
    } cases[] = {{"Share loot", true}, {"Loot kind", true}, {"Leader hands out", false}, {"Share loot", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto m = Menu(0);
        ASSERT_TRUE(m->arrow.HasPicture());
        m->AddItem("Leave", 1, nullptr);
        m->AddItem(c.text, 2, nullptr, c.arrow);
        // The arrow stands at the frame's right end, over whatever text reaches it.
        const int end = m->width - (c.arrow ? m->arrow.w + PopupMenu::kArrowInset : 0);
        EXPECT_LE(PopupMenu::kTextInset + MeasureMarkedLine(font.get(), c.text), end) << "frame " << m->width;
    }
}

TEST_F(PopupMenuTest, TextsAreCutWholeAndTheTwentiethItemBlocksOpening) {
    auto m = Menu(0);
    std::string longText(198, 'a');
    longText += "中";  // would end at byte 201
    m->AddItem(longText.c_str());
    EXPECT_EQ(std::string(m->GetText(0)), std::string(198, 'a'));
    for (int i = 1; i < 19; ++i) m->AddItem("x");
    EXPECT_EQ(m->ShowAt(10, 10), 1);
    m->AddItem("x");
    m->AddItem("never");
    EXPECT_EQ(m->GetCount(), 20);
    EXPECT_EQ(m->ShowAt(10, 10), -1);
    EXPECT_EQ(m->OnMouseMove(0, MakeMouseLParam(20, 20)), -3);
}

TEST_F(PopupMenuTest, OpensInsideTheScreen) {
    auto m = Menu(3);
    const int fw = m->FrameWidth(), fh = m->FrameHeight();
    ASSERT_GT(fw, 0);
    struct Case {
        const char* name;
        int sw, sh, px, py, x, y;
    } cases[] = {
        {"in the middle", 800, 600, 100, 50, 100, 50},
        {"at the right edge", 800, 600, 790, 50, 800 - fw, 50},
        {"at the bottom edge", 800, 600, 100, 599, 100, 600 - fh},
        {"in the corner", 800, 600, 799, 599, 800 - fw, 600 - fh},
        {"on a smaller screen", 320, 240, 300, 230, 320 - fw, 240 - fh},
        {"screen smaller than the menu", 20, 20, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->SetScreenSize(c.sw, c.sh);
        EXPECT_EQ(m->ShowAt(c.px, c.py), 1);
        EXPECT_TRUE(m->IsOpen());
        EXPECT_EQ(m->x, c.x);
        EXPECT_EQ(m->y, c.y);
    }
}

TEST_F(PopupMenuTest, HoverExcludesTheEdges) {
    auto m = Menu(3);
    m->ShowAt(100, 50);
    struct Case {
        int x, y, result;
    } cases[] = {
        {120, 59, 1},  {120, 50 + 18 + 1, 2}, {120, 50 + 2 * 18 + 17, 3},
        {100, 59, 0},  {101, 59, 1},          {147, 59, 1},
        {148, 59, 0},  {120, 50, 0},          {120, 104, 0},
        {120, 103, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(m->OnMouseMove(0, MakeMouseLParam(c.x, c.y)), c.result);
        EXPECT_EQ(m->hover_valid, c.result > 0 ? 1 : 0);
    }
}

TEST_F(PopupMenuTest, ClickChoosesTheItemUnderTheLastPointerPosition) {
    struct Case {
        const char* name;
        bool open;
        LPARAM move;
        bool withCallback;
        int result;
        std::vector<int> chosen;
    } cases[] = {
        {"over item 1", true, OverItem(1), true, 1, {11}},
        {"over item 0", true, OverItem(0), true, 1, {10}},
        {"pointer last outside", true, MakeMouseLParam(300, 300), true, 0, {}},
        {"item without callback", true, OverItem(2), false, 0, {}},
        {"closed menu", false, OverItem(1), true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        auto m = Menu(3);
        if (!c.withCallback) m->callbacks[2] = nullptr;
        if (c.open) m->ShowAt(100, 50);
        m->OnMouseMove(0, c.move);
        // The click's own point is not used: the last move decides.
        EXPECT_EQ(m->OnClick(0, MakeMouseLParam(0, 0)), c.result);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(m->chosen, c.result);
        EXPECT_FALSE(m->IsOpen());
    }
}

TEST_F(PopupMenuTest, KeysMoveTheHighlightAndChoose) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<int> chosen;
        bool open;
    } cases[] = {
        {"down, down, enter", {40, 40, 13}, {11}, false},
        {"down wraps round", {40, 40, 40, 40, 13}, {10}, false},
        {"up from nothing takes the last", {38, 13}, {12}, false},
        {"enter without a highlight", {13}, {}, false},
        {"escape closes", {40, 27}, {}, false},
        {"moving keeps it open", {40, 38}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        auto m = Menu(3);
        m->ShowAt(100, 50);
        for (int k : c.keys) EXPECT_EQ(m->OnKeyDown(k), 1);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(m->IsOpen(), c.open);
    }
    auto closed = Menu(3);
    EXPECT_EQ(closed->OnKeyDown(40), 0);
}

TEST_F(PopupMenuTest, HoverCallbackRunsOnceASpotAndOnlyWithAnOwnerRect) {
    auto m = Menu(3);
    m->ShowAt(100, 50);
    int calls = 0;
    m->on_hover = [&](WPARAM, LPARAM) { ++calls; };
    m->OnMouseMove(0, OverItem(0));
    EXPECT_EQ(calls, 0);  // no owner rectangle yet
    m->SetOwnerRect(0, 0, 200, 100);
    m->OnMouseMove(0, OverItem(1));
    m->OnMouseMove(0, OverItem(1));
    EXPECT_EQ(calls, 1);
    m->OnMouseMove(0, MakeMouseLParam(400, 400));
    m->OnMouseMove(0, OverItem(1));
    EXPECT_EQ(calls, 2);
    // An owner that hands the same move back to the menu is not called again.
    m->on_hover = [&](WPARAM w, LPARAM l) {
        if (++calls < 10) m->OnMouseMove(w, l);
    };
    m->OnMouseMove(0, OverItem(2));
    EXPECT_EQ(calls, 3);
}

TEST_F(PopupMenuTest, MovesEndPointerModesOtherThanAimingAndDragging) {
    FakeCursor cursor;
    auto m = Menu(1);
    m->SetCursor(&cursor);
    struct Case {
        int mode, after;
    } cases[] = {{2, 2}, {14, 14}, {69, 69}, {6, 0}, {40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cursor.SetMode(c.mode);
        m->OnMouseMove(0, OverItem(0));  // also while the menu is closed
        EXPECT_EQ(cursor.mode, c.after);
    }
    m->SetCursor(nullptr);
}

TEST_F(PopupMenuTest, DrawsTheFrameAndTheBarUnderTheHoveredItem) {
    WCanvas canvas(300, 200);
    auto m = Menu(2);
    m->ShowAt(10, 10);
    m->OnMouseMove(0, MakeMouseLParam(30, 10 + 18 + 5));
    canvas.Reset();
    m->Draw(&canvas, nullptr, 20, 30);  // no font: frame and bar only
    const uint16_t frame = RgbToPixel(0x808080), bar = RgbToPixel(0x0000FF);
    EXPECT_EQ(canvas.PixelAt(30, 40), frame);             // top-left corner piece
    EXPECT_EQ(canvas.PixelAt(30 + 3, 40 + 18 + 5), bar);  // the bar of item 1
    EXPECT_EQ(canvas.PixelAt(30 + 3, 40 + 5), frame);     // item 0 has none
    m->OnClick(0, 0);
    canvas.Reset();
    m->Draw(&canvas, nullptr, 20, 30);
    EXPECT_FALSE(button_test::AnyInk(canvas));  // closed
}

// The demo's menu frame, as a player meets it (the player menu of the target
// portrait and the others): it hides whatever lies behind it.
TEST(PopupMenuDemoTest, TheDemoFrameHidesWhatIsBehind) {
    if (!std::filesystem::exists(kDemoDir + "/menu/share.dat")) GTEST_SKIP() << "demo data not built";
    const std::string base = WFile::BaseDir();
    WFile::SetBaseDir(kDemoDir);
    ASSERT_TRUE(WFile::OpenDataFile("menu/share.dat"));
    MenuWindow owner{0, 0, 800, 600};
    for (int set : {1, 2})
        for (int n = 1; n < PopupMenu::kMaxItems; ++n) {
            SCOPED_TRACE(testing::Message() << "set " << set << ", " << n << " items");
            PopupMenu m(&owner, set);
            for (int i = 0; i < n; ++i) m.AddItem("Invite to guild");
            m.ShowAt(0, 0);
            WCanvas canvas(800, 600);
            canvas.Reset();
            m.Draw(&canvas, nullptr, 0, 0);
            EXPECT_TRUE(canvas.RectCovered(0, 0, m.FrameWidth(), m.FrameHeight()));
        }
    WFile::CloseDataFile("menu/share.dat");
    WFile::SetBaseDir(base);
}

// The demo's menu frame holds its last item: for every number of items, rows
// of the plain fill lie between the last item's text (with the fonts the game
// draws the two frame sets' items in) and the frame's bottom border.
TEST(PopupMenuDemoTest, TheDemoFrameLeavesRoomUnderTheLastItem) {
    if (!std::filesystem::exists(kDemoDir + "/menu/share.dat")) GTEST_SKIP() << "demo data not built";
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "fonts not installed";
    const std::string base = WFile::BaseDir();
    WFile::SetBaseDir(kDemoDir);
    ASSERT_TRUE(WFile::OpenDataFile("menu/share.dat"));
    MenuWindow owner{0, 0, 800, 600};
    const std::unique_ptr<WFont> label = test_fonts::MakeFont(14, 7), paragraph = test_fonts::MakeFont(13);
    constexpr int kSpare = 3;  // rows of fill at least
    for (int set : {1, 2})
        for (int n = 1; n < PopupMenu::kMaxItems; ++n) {
            SCOPED_TRACE(testing::Message() << "set " << set << ", " << n << " items");
            PopupMenu m(&owner, set);
            for (int i = 0; i < n; ++i) m.AddItem("Invite to guild");  // a letter reaching down
            m.ShowAt(0, 0);
            WCanvas canvas(800, 600);
            canvas.Reset();
            m.Draw(&canvas, set == 1 ? label.get() : paragraph.get(), 0, 0);
            const int w = m.FrameWidth(), border = m.FrameHeight() - 1;
            // The fill: inside the top-right corner, above the first item.
            const uint16_t fill = canvas.PixelAt(w - 2, 1);
            int textBottom = -1;
            for (int y = border - 1; y > 0 && textBottom < 0; --y)
                for (int x = 1; x < w - 1; ++x)
                    if (canvas.PixelAt(x, y) != fill) {
                        textBottom = y;
                        break;
                    }
            ASSERT_GE(textBottom, PopupMenu::kTextInset + (n - 1) * m.row_height) << "the last item shows no text";
            EXPECT_GE(border - 1 - textBottom, kSpare) << "the last item runs into the bottom border";
        }
    WFile::CloseDataFile("menu/share.dat");
    WFile::SetBaseDir(base);
}
