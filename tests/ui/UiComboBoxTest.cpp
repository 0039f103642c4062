// The combo box: the drop button opens and closes the list, a chosen row
// becomes the caption and is reported, the scroll bar follows the rows, and an
// inactive box neither draws nor takes input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/ScrollBar.h"
#include "ui/UiComboBox.h"

using picture_test::MemoryPack;

namespace {

class UiComboBoxTest : public ::testing::Test {
protected:
    UiComboBoxTest()
        : pack("menu.dat", {{"menu/worldmap/down.tca", button_test::SolidTca(4, 12, 10)},
                            {"menu/worldmap/titleback.tca", button_test::SolidTca(2, 120, 30)},
                            {"menu/worldmap/list.tcb", BuildTcb(button_test::Solid(120, 80, 0x202020))},
                            {"menu/share/scroll.tca", button_test::SolidTca(3, 6, 6)}}) {}

    // A box at screen (10, 10): field 120 x 30, drop button at (118, 20), the
    // list below from y = 40 with its first row at y = 50.
    std::unique_ptr<UiComboBox> Box(int rows) {
        auto b =
            std::make_unique<UiComboBox>(&win, 10, 10, 50, 20, "menu/worldmap/down.tca", "menu/worldmap/titleback.tca",
                                         "menu/worldmap/list.tcb", "menu/share/scroll.tca");
        for (int i = 0; i < rows; ++i) b->AddItem(("place " + std::to_string(i)).c_str());
        b->CallbackSlot::Set([this](int a, int row) { reported.push_back(a * 1000 + row); });
        return b;
    }
    static int Click(UiComboBox& b, int x, int y) {
        const int r = b.OnLButtonDown(0, MakeMouseLParam(x, y));
        b.OnLButtonUp(0, MakeMouseLParam(x, y));
        return r;
    }
    static int RowY(int row) { return 50 + row * 15 + 5; }

    MemoryPack pack;
    MenuWindow win{0, 0, 300, 300};
    std::vector<int> reported;
};

}  // namespace

TEST_F(UiComboBoxTest, TakesItsLayoutFromThePictures) {
    auto b = Box(0);
    EXPECT_EQ(b->geom.w, 120);
    EXPECT_EQ(b->geom.h, 30);
    EXPECT_EQ(b->drop_button->GetScreenX(), 118);
    EXPECT_EQ(b->drop_button->GetScreenY(), 20);
    EXPECT_EQ(b->list->GetScreenY(), 40);
    EXPECT_EQ(b->list->geom.h, 80);
    EXPECT_EQ(b->scroll_bar->GetScreenX(), 123);
    EXPECT_EQ(b->list->select_bars[0].GetW(), 112);
    EXPECT_FALSE(b->IsListShown());
}

TEST_F(UiComboBoxTest, DropButtonOpensTheListAndAChoiceClosesIt) {
    struct Case {
        const char* name;
        int x, y;
        bool reportedRow;
        const char* caption;
        std::vector<int> reported;
    } cases[] = {
        {"first row", 40, RowY(0), true, "place 0", {0}},
        {"third row", 40, RowY(2), true, "place 2", {2}},
        {"below the rows: no row", 40, RowY(4), false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        auto b = Box(3);
        EXPECT_EQ(Click(*b, c.x, c.y), 0);  // the list is closed: the point is off the box
        Click(*b, 120, 22);
        ASSERT_TRUE(b->IsListShown());
        EXPECT_TRUE(b->scroll_bar->IsVisible());
        EXPECT_EQ(Click(*b, c.x, c.y), 1);
        EXPECT_STREQ(b->GetText(), c.caption);
        EXPECT_EQ(reported, c.reported);
        EXPECT_FALSE(b->IsListShown());
        EXPECT_FALSE(b->scroll_bar->IsVisible());
    }
}

TEST_F(UiComboBoxTest, DropButtonTogglesTheList) {
    auto b = Box(2);
    for (bool shown : {true, false, true}) {
        Click(*b, 120, 22);
        EXPECT_EQ(b->IsListShown(), shown);
    }
}

TEST_F(UiComboBoxTest, CaptionKeeps19BytesOfWholeCharacters) {
    auto b = Box(0);
    b->AddItem("一二三四五六七八");  // 24 bytes
    Click(*b, 120, 22);
    Click(*b, 40, RowY(0));
    EXPECT_STREQ(b->GetText(), "一二三四五六");
    b->SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(std::string(b->GetText()), "abcdefghijklmnopqrs");
}

// The bar's range is the rows beyond a page: each of its lines shows another
// first row, and its last line the last page (4 rows show: (80 - 20) / 15).
TEST_F(UiComboBoxTest, EachLineOfTheBarMovesTheRows) {
    constexpr int kShown = 4;
    auto b = Box(0);
    for (int i = 1; i <= 8; ++i) {
        b->AddItem("x");
        EXPECT_EQ(b->scroll_bar->GetLineCount(), std::max(i - kShown + 1, 0)) << i << " rows";
    }
    ASSERT_EQ(b->list->visible_rows, kShown);
    b->ShowList(true);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        b->scroll_bar->ScrollLines(1);
        EXPECT_EQ(b->list->first_row, std::min(step, 8 - kShown));
        EXPECT_EQ(b->scroll_bar->GetLine(), b->list->first_row) << "the thumb moved but the rows did not";
    }
    b->scroll_bar->SetLine(0);
    EXPECT_TRUE(b->DeleteItem(0));
    EXPECT_EQ(b->scroll_bar->GetLineCount(), 7 - kShown + 1);
    EXPECT_FALSE(b->DeleteItem(50));
    EXPECT_EQ(b->scroll_bar->GetLineCount(), 7 - kShown + 1);
    // The thumb at the end of its track shows the last page.
    b->scroll_bar->ScrollTo(0, 0, b->scroll_bar->travel);
    EXPECT_EQ(b->list->first_row, 3);
    EXPECT_EQ(b->scroll_bar->GetLine(), 3);
    // Rows deleted at the end pull the list back with its bar: its rows stay in view.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(b->DeleteItem(b->list->GetRowCount() - 1));
    EXPECT_EQ(b->scroll_bar->GetLine(), 0);
    EXPECT_EQ(b->list->first_row, 0);
}

// The bar's arrows (a press just beyond either end of its track) move the
// open list a row and leave it open, however near the field's drop button the
// list begins; the drop button still shuts it.
TEST_F(UiComboBoxTest, TheBarsArrowsMoveTheOpenList) {
    const MemoryPack tall("menu/tall.dat", {{"menu/tall/down.tca", button_test::SolidTca(4, 14, 14)},
                                            {"menu/tall/field.tca", button_test::SolidTca(2, 120, 24)}});
    UiComboBox b(&win, 10, 10, 50, 20, "menu/tall/down.tca", "menu/tall/field.tca", "menu/worldmap/list.tcb",
                 "menu/share/scroll.tca");
    for (int i = 0; i < 8; ++i) b.AddItem("x");
    Click(b, b.drop_button->GetScreenX() + 7, b.drop_button->GetScreenY() + 7);
    ASSERT_TRUE(b.IsListShown());
    const ScrollBar& bar = *b.scroll_bar;
    const int cx = bar.GetScreenX() + bar.geom.w / 2;
    ASSERT_GT(bar.GetLineCount(), 1);
    Click(b, cx, bar.GetScreenY() + bar.geom.h + 1 + bar.geom.w / 2);
    EXPECT_EQ(b.list->first_row, 1) << "the down arrow";
    EXPECT_TRUE(b.IsListShown());
    Click(b, cx, bar.GetScreenY() - 1 - bar.geom.w / 2);
    EXPECT_EQ(b.list->first_row, 0) << "the up arrow";
    EXPECT_TRUE(b.IsListShown()) << "the up arrow shut the list";
    Click(b, b.drop_button->GetScreenX() + 7, b.drop_button->GetScreenY() + 7);
    EXPECT_FALSE(b.IsListShown());
}

TEST_F(UiComboBoxTest, InactiveBoxTakesNothingAndDrawsNothing) {
    auto b = Box(2);
    b->SetActive(false);
    EXPECT_FALSE(b->IsListShown());
    EXPECT_EQ(Click(*b, 120, 22), 0);
    EXPECT_FALSE(b->IsListShown());
    EXPECT_EQ(b->OnMouseMove(0, MakeMouseLParam(40, 20)), 0);
    WCanvas canvas(200, 200);
    canvas.Reset();
    b->Render(&canvas, 0, 255);
    EXPECT_FALSE(button_test::AnyInk(canvas));
    b->SetActive(true);
    EXPECT_TRUE(b->IsListShown());
    g_comboFrameTick = 0;
    canvas.Reset();
    EXPECT_EQ(b->Render(&canvas, 0, 255), 1);
    EXPECT_EQ(canvas.PixelAt(11, 11), RgbToPixel(button_test::kFrameColours[0]));  // the field
}
