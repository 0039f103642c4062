// StateButton: the press states the image and text buttons share and the moves
// between them, once.
//
// States: 0 disabled, 1 normal, 2 hover, 3 pressed. Windows write 0 or 1 into
// `state` (and set the dirty flag) to disable and enable a button; the
// operations below move it between 1, 2 and 3 and mark the button dirty:
//   move over it     normal -> hover
//   leave it         hover, pressed -> normal
//   left press       enabled -> pressed, then on_click runs (at the press)
//   left release     enabled -> hover
// Controls that keep their state in flags (UiImageButtonBase) pick their frame
// through the same states (FromFlags, FrameOf).
#pragma once
#include <cstdint>
#include <functional>

#include "core/InputState.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"

class StateButton : public HoverButton {
public:
    static constexpr int kDisabled = 0;
    static constexpr int kNormal = 1;
    static constexpr int kHover = 2;
    static constexpr int kPressed = 3;
    static constexpr int kClickSound = 1000;

    ~StateButton() override;
    StateButton(const StateButton&) = delete;
    StateButton& operator=(const StateButton&) = delete;

    // The moves alone.
    static int Moved(int s) { return s == kNormal ? kHover : s; }
    static int Left(int s) { return s == kHover || s == kPressed ? kNormal : s; }
    static int Pressed(int s) { return s == kDisabled ? s : kPressed; }
    static int Released(int s) { return s == kDisabled ? s : kHover; }
    // The state a flag-keeping control shows.
    static int FromFlags(bool enabled, bool pressed, bool hover) {
        return !enabled ? kDisabled : pressed ? kPressed : hover ? kHover : kNormal;
    }
    // The frame of a state: normal 0, hover 1, pressed 2, disabled 3; a stray
    // state still lands in 0..3.
    static int FrameOf(int s) { return ((s + 3) % 4 + 4) % 4; }

    // State operations. wParam and lParam are not read; each marks the button
    // dirty. Move, press and release return 0. A press on a disabled button
    // runs on_click only where the button says so (the text buttons).
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);

    // The owner's steps. (px, py) relative to the window: on the button when
    // strictly inside its rectangle.
    bool HitTest(int px, int py) const;
    // A left press on the button: the click sound, then OnLButtonDown when a
    // handler is set. Returns 1 (the window took the press). The handler may
    // delete the button: nothing of it is touched afterwards.
    int Press(WPARAM wParam, LPARAM lParam);

    // The button's rectangle in game-area coordinates (its window's position added).
    void GetHoverRect(int& left, int& top, int& width, int& height) const override;

    int state = kNormal;
    std::function<void()> on_click;  // runs at the press

protected:
    // `geom` is the button's placement (a member of the button, which outlives
    // this base's use of it).
    StateButton(ControlGeom& geom, bool clickWhenDisabled);

    int OwnerX() const;
    int OwnerY() const;

private:
    ControlGeom& place_;
    bool click_when_disabled_;
};
