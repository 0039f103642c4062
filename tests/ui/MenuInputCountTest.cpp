// The quantity dialog: limits of the amount, box and slider agreeing after
// typing, slider moves and the plus and minus spots, holding a spot (with a
// fake clock), Enter, OK and the right-click cancel with their reply and close
// functions, and where presses land.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "support/FakeClock.h"
#include "support/FakeCursor.h"
#include "support/GlobalsFixture.h"
#include "support/PictureFixtures.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/SliderBar.h"

using namespace picture_test;

namespace {

constexpr int kX = 320, kY = 260;  // where a 160 x 80 dialog is centred

class MenuInputCountTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        InstallFakeClock(50000);
        pack_ = std::make_unique<MemoryPack>(MemoryPack::Members{
            {"menu/inputcount/back.tcb", BuildTcb(button_test::Solid(160, 80, 0x404040))},
            {"menu/inputcount/bar.tca", button_test::SolidTca(1, 4, 7)},
            {"menu/share/sharebutton.tca", button_test::SolidTca(4, 30, 20)},
            {"menu/share/close.tca", button_test::SolidTca(4, 14, 14)},
        });
        dlg_ = std::make_unique<MenuInputCount>(nullptr, 0, 0, 0, 0);
        dlg_->on_show = [this](MenuWindow*) { ++stack_updates_; };
    }
    void TearDown() override {
        dlg_.reset();
        pack_.reset();
        RemoveFakeClock();
        GlobalsFixture::TearDown();
    }

    // A request as the windows make it.
    void Ask(int max, int start) {
        dlg_->SetMaxCount(max);
        dlg_->SetCount(start);
        dlg_->on_count = [this](int n) { replies_.push_back(n); };
        dlg_->on_close = [this] { ++closes_; };
        dlg_->Show(true);
    }
    void Type(const char* s) {
        for (; *s; ++s) dlg_->OnChar(uint8_t(*s), 0);
    }
    // A window-relative point on the screen.
    static LPARAM At(int px, int py) { return MakeMouseLParam(kX + px, kY + py); }
    void ExpectAgree(int amount) {
        EXPECT_EQ(dlg_->Amount(), amount);
        EXPECT_EQ(std::string(dlg_->BoxText()), std::to_string(amount));
    }

    std::unique_ptr<MemoryPack> pack_;
    std::unique_ptr<MenuInputCount> dlg_;
    std::vector<int> replies_;
    int closes_ = 0;
    int stack_updates_ = 0;
};

}  // namespace

TEST_F(MenuInputCountTest, OpensHiddenCentredAtZero) {
    EXPECT_FALSE(dlg_->IsShown());
    EXPECT_EQ(dlg_->x, kX);
    EXPECT_EQ(dlg_->y, kY);
    ExpectAgree(0);
    EXPECT_EQ(dlg_->slider->max, 0);
    EXPECT_EQ(stack_updates_, 0);
}

TEST_F(MenuInputCountTest, SetCountAndTypingStayWithinTheLimits) {
    struct Case {
        const char* name;
        int max, start;
        const char* typed;
        int amount;
    } cases[] = {
        {"below zero shows 0", 20, -5, "", 0},
        {"above the maximum shows the maximum", 20, 30, "", 20},
        {"a start inside is kept", 20, 7, "", 7},
        {"typing replaces the start's zero", 50, 0, "7", 7},
        {"the box's bound replaces 75 by 50", 50, 0, "75", 50},
        {"a maximum of 0 keeps every digit at 0", 0, 0, "123", 0},
        {"a negative maximum counts as 0", -4, 3, "9", 0},
        {"letters are not digits", 50, 0, "1a2", 12},
        {"a huge number stops at the maximum", 2147483647, 0, "99999999999", 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ask(c.max, c.start);
        if (c.typed[0] != '\0') dlg_->amount_edit->SetText("0");
        Type(c.typed);
        ExpectAgree(c.amount);
        dlg_->OnRButtonDown(0, At(150, 70));
    }
}

TEST_F(MenuInputCountTest, SliderAndSpotsMoveTheBoxAndBackspaceLeavesZero) {
    Ask(10, 4);
    // Plus and minus spots include their borders.
    struct Spot {
        int px, py, delta;
    } spots[] = {{113, 48, 1}, {121, 56, 1}, {27, 56, -1}, {36, 48, -1}, {122, 50, 0}, {37, 50, 0}, {120, 57, 0}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << s.px << "," << s.py);
        const int before = dlg_->Amount();
        dlg_->OnLButtonDown(0, At(s.px, s.py));
        dlg_->OnLButtonUp(0, At(s.px, s.py));
        ExpectAgree(before + s.delta);
    }
    // A press on the bar moves the slider; the box follows.
    dlg_->OnLButtonDown(0, At(38 + 74, 49));
    dlg_->OnLButtonUp(0, At(38 + 74, 49));
    ExpectAgree(10);
    // Plus at the maximum stays there and writes it again.
    dlg_->amount_edit->SetText("");
    dlg_->OnLButtonDown(0, At(117, 52));
    ExpectAgree(10);
    // Backspace removes the last digit; its character leaves 0.
    dlg_->SetCount(7);
    dlg_->OnKeyDown(EditBox::kKeyBack, 0);
    EXPECT_STREQ(dlg_->BoxText(), "");
    dlg_->OnChar(8, 0);
    ExpectAgree(0);
}

TEST_F(MenuInputCountTest, HoldingASpotRepeatsOncePerFrameAfterHalfASecond) {
    Ask(6, 1);
    WCanvas canvas(800, 600);
    dlg_->OnLButtonDown(0, At(117, 52));  // +1 at the press
    ExpectAgree(2);
    struct Frame {
        uint32_t at;  // ms after the press
        int amount;
    } frames[] = {{100, 2}, {400, 2}, {500, 2}, {501, 3}, {533, 4}, {566, 5}, {600, 6}, {633, 6}};
    const uint32_t pressed = g_fakeNow;
    for (const Frame& f : frames) {
        g_fakeNow = pressed + f.at;
        dlg_->Draw(&canvas);
        EXPECT_EQ(dlg_->Amount(), f.amount) << "at " << f.at;
    }
    ExpectAgree(6);
    // The release ends the hold.
    dlg_->OnLButtonUp(0, At(117, 52));
    dlg_->OnLButtonDown(0, At(30, 52));  // -1 at the press
    ExpectAgree(5);
    dlg_->OnLButtonUp(0, At(30, 52));
    g_fakeNow += 2000;
    dlg_->Draw(&canvas);
    ExpectAgree(5);
    // Leaving the spot with the button held ends the hold too.
    dlg_->OnLButtonDown(0, At(30, 52));
    dlg_->OnMouseMove(0, At(30, 53));  // still on it
    g_fakeNow += 600;
    dlg_->Draw(&canvas);
    ExpectAgree(3);
    dlg_->OnMouseMove(0, At(60, 70));
    dlg_->Draw(&canvas);
    ExpectAgree(3);
    // The clock wrapping during a hold changes nothing.
    dlg_->OnLButtonUp(0, At(60, 70));
    g_fakeNow = 0xFFFFFF00u;
    dlg_->OnLButtonDown(0, At(117, 52));
    g_fakeNow += 0x200;
    dlg_->Draw(&canvas);
    ExpectAgree(5);
}

TEST_F(MenuInputCountTest, EnterAndOkReplyRightClickCancels) {
    struct Case {
        const char* name;
        int how;  // 0 Enter, 1 OK press, 2 right click, 3 Esc, 4 the cancel box
        std::vector<int> replies;
    } cases[] = {
        {"Enter", 0, {12}}, {"OK", 1, {12}}, {"right click", 2, {}}, {"Esc", 3, {}}, {"the cancel box", 4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replies_.clear();
        closes_ = 0;
        stack_updates_ = 0;
        Ask(40, 12);
        EXPECT_TRUE(dlg_->IsShown());
        EXPECT_EQ(stack_updates_, 1);
        if (c.how == 0) {
            EXPECT_EQ(dlg_->OnKeyDown(MenuInputCount::kKeyEnter, 0), 0);
        }
        if (c.how == 1) {
            EXPECT_EQ(dlg_->OnLButtonDown(0, At(78 + 10, 21 + 10)), 1);
        }  // acts at the press
        if (c.how == 2) {
            EXPECT_EQ(dlg_->OnRButtonDown(0, At(50, 10)), 1);
        }
        if (c.how == 3) {
            // The key closes the dialog; its character after it changes nothing.
            EXPECT_EQ(dlg_->OnKeyDown(MenuInputCount::kKeyEscape, 0), 0);
            EXPECT_EQ(dlg_->OnChar(MenuInputCount::kKeyEscape, 0), 1);
        }
        if (c.how == 4) {
            // The close box at the top right, inside the dialog; its tip names Esc.
            const ControlGeom& box = dlg_->cancel_button->geom;
            EXPECT_EQ(box.x + box.w, 160 - MenuInputCount::kCancelInset);
            EXPECT_NE(std::string(dlg_->cancel_button->tip).find("(Esc)"), std::string::npos);
            EXPECT_EQ(dlg_->OnLButtonDown(0, At(box.x + box.w / 2, box.y + box.h / 2)), 1);
        }
        EXPECT_EQ(replies_, c.replies);
        EXPECT_EQ(closes_, 1);  // the close function runs once
        EXPECT_FALSE(dlg_->IsShown());
        EXPECT_EQ(stack_updates_, 2);
        EXPECT_FALSE(dlg_->on_count);
        EXPECT_FALSE(dlg_->on_close);
        ExpectAgree(0);
        dlg_->Show(false);  // a second hide runs nothing
        EXPECT_EQ(closes_, 1);
    }
    // OK without a reply function only hides.
    Ask(5, 2);
    dlg_->on_count = nullptr;
    dlg_->InputCountConfirm();
    EXPECT_FALSE(dlg_->IsShown());
    // An empty box (the Delete key leaves no character) replies 0.
    replies_.clear();
    Ask(5, 2);
    dlg_->amount_edit->focused = 1;
    dlg_->OnKeyDown(EditBox::kKeyHome, 0);
    dlg_->OnKeyDown(EditBox::kKeyDelete, 0);
    EXPECT_STREQ(dlg_->BoxText(), "");
    dlg_->OnKeyDown(MenuInputCount::kKeyEnter, 0);
    EXPECT_EQ(replies_, std::vector<int>{0});
    EXPECT_FALSE(dlg_->IsShown());
    // Open hides without running the close function.
    closes_ = 0;
    Ask(5, 2);
    dlg_->Open(0);
    EXPECT_EQ(closes_, 0);
    EXPECT_FALSE(dlg_->IsShown());
    EXPECT_EQ(dlg_->slider->max, 0);
}

TEST_F(MenuInputCountTest, PressesOnBordersDragAndTheBoxIsNotTheFocusedEdit) {
    Ask(9, 3);
    // Exactly on the OK button's border: no press, the dialog is dragged.
    g_dragWindow = nullptr;
    EXPECT_EQ(dlg_->OnLButtonDown(0, At(100, 21)), 1);
    EXPECT_EQ(g_dragWindow, dlg_.get());
    EXPECT_TRUE(dlg_->IsShown());
    EXPECT_TRUE(replies_.empty());
    // A click into the box gives it the caret but does not register it with the
    // application's focus routing, so no character reaches it twice.
    g_dragWindow = nullptr;
    dlg_->OnLButtonDown(0, At(40, 30));
    EXPECT_EQ(g_dragWindow, nullptr);
    EXPECT_EQ(dlg_->amount_edit->focused, 1);
    EXPECT_EQ(g_focusEdit, nullptr);
    dlg_->amount_edit->SetText("");
    Type("4");
    ExpectAgree(4);
}

TEST_F(MenuInputCountTest, MovesEndMostCursorModesAndDrawingWorks) {
    FakeCursor cursor;
    dlg_->cursor = &cursor;
    Ask(9, 3);
    cursor.SetMode(2);  // a mode that carries something on
    dlg_->OnMouseMove(0, At(60, 70));
    EXPECT_EQ(cursor.mode, 2);
    cursor.SetMode(1);
    dlg_->OnMouseMove(0, At(60, 70));
    EXPECT_NE(cursor.mode, 1);

    WCanvas canvas(800, 600);
    dlg_->Draw(&canvas);
    EXPECT_NE(canvas.RemainingAt(kX + 2, kY + 2), 255);
    EXPECT_EQ(canvas.RemainingAt(kX - 2, kY - 2), 255);
}
