// The spin box: its layouts, the buttons at the limits, clicks and held
// buttons that repeat, typing and Enter, and the parent's notification.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ImageButtonFixtures.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/UiSpinBox.h"

using picture_test::MemoryPack;

namespace {

class UiSpinBoxTest : public ::testing::Test {
protected:
    UiSpinBoxTest()
        : pack("menu.dat", {{"menu/buy/ADD.TCA", button_test::SolidTca(4, 12, 10)},
                            {"menu/buy/sub.tca", button_test::SolidTca(4, 8, 11)}}) {}

    // The goods row's box: at (115, 3) in a window at (20, 30), 62 x 25,
    // style 1: down button at screen (135, 33), field from 143, up button at
    // screen (185, 33).
    std::unique_ptr<UiSpinBox> Box(int minValue, int maxValue, uint32_t style = 1) {
        auto b = std::make_unique<UiSpinBox>(&win, 115, 3, 62, 25, nullptr, style, minValue, maxValue,
                                             "menu/buy/ADD.TCA", "menu/buy/sub.tca");
        b->NotifySlot::Set([this, p = b.get()](int, int) { notified.push_back(p->GetValue()); });
        return b;
    }
    static LPARAM Up() { return MakeMouseLParam(190, 38); }
    static LPARAM Down() { return MakeMouseLParam(138, 38); }
    static LPARAM Field() { return MakeMouseLParam(160, 40); }
    void Draw(UiSpinBox& b, int times = 1) {
        for (int i = 0; i < times; ++i) b.Render(&canvas, 0, 255);
    }

    MemoryPack pack;
    MenuWindow win{20, 30, 300, 200};
    WCanvas canvas{400, 300};
    std::vector<int> notified;
};

}  // namespace

TEST_F(UiSpinBoxTest, StyleBitsPlaceTheButtonsAndTheField) {
    // W 62, H 25; up 12 x 10, down 8 x 11.
    struct Case {
        uint32_t style;
        int dx, dy, ux, uy, fx, fy, fw, fh;
    } cases[] = {
        {0x1, 0, 0, 50, 0, 8, 0, 42, 25},   {0x3, 0, 0, 50, 0, 8, 0, 42, 25},    {0x2, 0, 0, 0, 15, 0, 11, 62, 4},
        {0x10, 0, 0, 8, 0, 20, 0, 42, 25},  {0x4, 0, 0, 0, 11, 12, 0, 50, 25},   {0x8, 54, 0, 50, 11, 0, 0, 50, 25},
        {0x20, 42, 0, 50, 0, 0, 0, 42, 25}, {0x80, 0, 0, 0, 11, 0, 21, 62, 4},   {0x40, 0, 0, 50, 0, 0, 11, 62, 14},
        {0x200, 0, 4, 0, 15, 0, 0, 62, 4},  {0x100, 0, 14, 8, 15, 0, 0, 62, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        auto b = Box(0, 10, c.style);
        EXPECT_EQ(b->down_button->geom.x, c.dx);
        EXPECT_EQ(b->down_button->geom.y, c.dy);
        EXPECT_EQ(b->up_button->geom.x, c.ux);
        EXPECT_EQ(b->up_button->geom.y, c.uy);
        EXPECT_EQ(b->field->geom.x, c.fx);
        EXPECT_EQ(b->field->geom.y, c.fy);
        EXPECT_EQ(b->field->geom.w, c.fw);
        EXPECT_EQ(b->field->geom.h, c.fh);
        EXPECT_EQ(b->field->Box().geometry.w, c.fw);
    }
}

TEST_F(UiSpinBoxTest, ButtonsAreEnabledOnlyInsideTheLimits) {
    struct Case {
        int value;
        bool down, up;
    } cases[] = {{0, false, true}, {1, true, true}, {4, true, true}, {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto b = Box(0, 5);
        b->SetValue(c.value);
        b->UpdateButtons();
        EXPECT_EQ(b->down_button->IsEnabled(), c.down);
        EXPECT_EQ(b->up_button->IsEnabled(), c.up);
    }
}

TEST_F(UiSpinBoxTest, ClickStepsOnceOnTheReleaseAndNotifiesTheParent) {
    auto b = Box(0, 5);
    b->SetValue(2);
    b->UpdateButtons();
    Draw(*b);
    EXPECT_EQ(b->OnLButtonDown(0, Up()), 1);
    EXPECT_EQ(b->GetValue(), 2);
    b->OnLButtonUp(0, Up());
    EXPECT_EQ(b->GetValue(), 3);
    EXPECT_EQ(notified, (std::vector<int>{3}));
    b->OnLButtonDown(0, Down());
    b->OnLButtonUp(0, Down());
    b->OnLButtonDown(0, Down());
    b->OnLButtonUp(0, Down());
    EXPECT_EQ(b->GetValue(), 1);
    Draw(*b);
    EXPECT_STREQ(b->field->Box().text, "1");
}

TEST_F(UiSpinBoxTest, HeldButtonRepeatsAfter32DrawsUntilItsLimit) {
    struct Case {
        const char* name;
        int start;
        LPARAM at;
        // value after draw n for n = 32, 33, 34, 35, 37, 39, 60
        std::vector<int> values;
    } cases[] = {
        {"up", 0, Up(), {0, 1, 1, 2, 3, 4, 5}},
        {"down", 5, Down(), {5, 4, 4, 3, 2, 1, 0}},
        {"up near the limit", 3, Up(), {3, 4, 4, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Box(0, 5);
        b->SetValue(c.start);
        b->UpdateButtons();
        b->OnMouseMove(0, c.at);
        b->OnLButtonDown(0, c.at);
        std::vector<int> seen;
        for (int n = 1; n <= 60; ++n) {
            Draw(*b);
            if (n == 32 || n == 33 || n == 34 || n == 35 || n == 37 || n == 39 || n == 60)
                seen.push_back(b->GetValue());
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_GE(b->GetValue(), 0);
        EXPECT_LE(b->GetValue(), 5);
    }
}

TEST_F(UiSpinBoxTest, AnyReleaseEndsTheHold) {
    struct Case {
        const char* name;
        LPARAM release;
    } cases[] = {{"over the button", Up()}, {"beside the box", MakeMouseLParam(5, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Box(0, 100);
        b->OnMouseMove(0, Up());
        b->OnLButtonDown(0, Up());
        b->OnLButtonUp(0, c.release);
        const int after = b->GetValue();
        Draw(*b, 80);
        EXPECT_EQ(b->GetValue(), after);
        EXPECT_FALSE(b->holding);
    }
}

TEST_F(UiSpinBoxTest, HoldFollowsTheWindowWhenItMoves) {
    auto b = Box(0, 100);
    b->OnMouseMove(0, Up());
    b->OnLButtonDown(0, Up());
    win.SetPos(120, 130);  // the window moves; the stored point is from before
    Draw(*b, 33);
    EXPECT_EQ(b->GetValue(), 1);
    EXPECT_EQ(win.x, 120);
    EXPECT_EQ(win.y, 130);
}

TEST_F(UiSpinBoxTest, TypedNumbersAreKeptUpToTheMaximum) {
    struct Case {
        const char* typed;
        int value;
        const char* shown;
    } cases[] = {{"7", 7, "7"}, {"42", 42, "42"}, {"250", 100, "100"}, {"0", 0, "0"}, {"x9", 9, "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto b = Box(0, 100);
        EXPECT_EQ(b->OnLButtonDown(0, Field()), 1);
        EXPECT_TRUE(b->HasFocus());
        EXPECT_TRUE(b->field->HasKeyFocus());
        for (const char* p = c.typed; *p; ++p) b->OnChar(WPARAM(uint8_t(*p)), 0);
        EXPECT_EQ(b->OnKeyDown(UiSpinBox::kKeyEnter, 0), 1);
        EXPECT_FALSE(b->HasFocus());
        EXPECT_FALSE(b->field->HasKeyFocus());
        EXPECT_EQ(b->GetValue(), c.value);
        Draw(*b);
        EXPECT_STREQ(b->field->Box().text, c.shown);
        EXPECT_EQ(b->up_button->IsEnabled(), c.value < 100);
    }
}

TEST_F(UiSpinBoxTest, HiddenBoxTakesNoPress) {
    auto b = Box(0, 100);
    b->SetVisible(false);
    EXPECT_EQ(b->OnLButtonDown(0, Field()), 0);
    EXPECT_EQ(b->OnLButtonDown(0, Up()), 0);
    EXPECT_FALSE(b->field->HasKeyFocus());
    EXPECT_FALSE(b->holding);
}

TEST_F(UiSpinBoxTest, KeysNeedTheFocus) {
    auto b = Box(0, 100);
    EXPECT_EQ(b->OnChar('5', 0), 0);
    EXPECT_EQ(b->OnKeyDown(UiSpinBox::kKeyEnter, 0), 0);
    EXPECT_EQ(b->GetValue(), 0);
    b->SetFocus(true);
    b->OnChar('5', 0);
    b->OnKeyDown(EditBox::kKeyBack, 0);
    b->OnChar('8', 0);
    EXPECT_EQ(b->GetValue(), 8);
}

TEST_F(UiSpinBoxTest, StepOutOfRangeIsPulledBackAfterTheParentHeard) {
    auto b = Box(0, 5);
    b->SetValue(5);
    Draw(*b);  // the field shows the stored value; a step reads it back first
    b->StepUp();
    EXPECT_EQ(notified, (std::vector<int>{6}));
    EXPECT_EQ(b->GetValue(), 5);
    b->SetValue(0);
    Draw(*b);
    b->StepDown();
    EXPECT_EQ(b->GetValue(), 0);
}
