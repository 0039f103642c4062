// The press states shared by the image and text buttons: every move from every
// state, the frames of the states, and the flag-keeping buttons' frame choice.
#include <gtest/gtest.h>

#include <string>

#include "ui/StateButton.h"

namespace {

constexpr int kD = StateButton::kDisabled, kN = StateButton::kNormal, kH = StateButton::kHover,
              kP = StateButton::kPressed;

// A bare button; `disabledClicks` as the text buttons have it.
class Probe : public StateButton {
public:
    explicit Probe(bool disabledClicks) : StateButton(place, disabledClicks) {
        on_click = [this] { ++clicks; };
    }
    ControlGeom place;
    int clicks = 0;
};

}  // namespace

TEST(StateButtonTest, EveryMoveFromEveryState) {
    struct Case {
        int from, moved, left, pressed, released;
    } cases[] = {
        {kD, kD, kD, kD, kD}, {kN, kH, kN, kP, kH}, {kH, kH, kN, kP, kH},
        {kP, kP, kN, kP, kH}, {7, 7, 7, kP, kH},  // a stray state written by a window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(StateButton::Moved(c.from), c.moved);
        EXPECT_EQ(StateButton::Left(c.from), c.left);
        EXPECT_EQ(StateButton::Pressed(c.from), c.pressed);
        EXPECT_EQ(StateButton::Released(c.from), c.released);
        for (bool disabledClicks : {false, true}) {
            Probe b(disabledClicks);
            b.state = c.from;
            b.place.dirty = 0;
            EXPECT_EQ(b.OnLButtonDown(0, 0), 0);
            EXPECT_EQ(b.state, c.pressed);
            EXPECT_EQ(b.place.dirty, 1);
            EXPECT_EQ(b.clicks, c.from == kD && !disabledClicks ? 0 : 1);
        }
    }
}

TEST(StateButtonTest, FramesOfTheStates) {
    EXPECT_EQ(StateButton::FrameOf(kN), 0);
    EXPECT_EQ(StateButton::FrameOf(kH), 1);
    EXPECT_EQ(StateButton::FrameOf(kP), 2);
    EXPECT_EQ(StateButton::FrameOf(kD), 3);
    EXPECT_EQ(StateButton::FrameOf(-6), 1);  // still inside 0..3
    // Disabled wins over pressed, pressed over hover.
    EXPECT_EQ(StateButton::FromFlags(false, true, true), kD);
    EXPECT_EQ(StateButton::FromFlags(true, true, true), kP);
    EXPECT_EQ(StateButton::FromFlags(true, false, true), kH);
    EXPECT_EQ(StateButton::FromFlags(true, false, false), kN);
}

TEST(StateButtonTest, PressWithoutHandlerOnlySoundsAndHitTestExcludesEdges) {
    Probe b(false);
    b.on_click = nullptr;
    b.place.Init(nullptr, 10, 20, 30, 40);
    EXPECT_EQ(b.Press(0, 0), 1);
    EXPECT_EQ(b.state, kN);
    EXPECT_TRUE(b.HitTest(11, 21));
    EXPECT_FALSE(b.HitTest(10, 21));
    EXPECT_FALSE(b.HitTest(40, 21));
    EXPECT_FALSE(b.HitTest(11, 60));
    int l, t, w, h;
    b.GetHoverRect(l, t, w, h);
    EXPECT_EQ(l, 10);
    EXPECT_EQ(t, 20);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
}
