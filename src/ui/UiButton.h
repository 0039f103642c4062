// UiButton: the clickable control of the virtual control family. A left click
// (press and release over the button) runs the callback on the owner window and
// then the notification of the parent control; the right click works the same
// through the ClickHandler part, driven by the window's right-button handlers.
// Moving over the button shows its tip through g_tooltipHook. A key binding may
// click the button from a character.
//
// The bases each have their own callback: UiControl::SetCallback is the
// control's own callback (unused by buttons), CallbackSlot::Set the left click,
// NotifySlot::Set the left-click notification, ClickHandler::SetCallback and
// ClickHandler::SetNotify the right click. Qualify the calls.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/UiControl.h"
#include "ui/UiHotKey.h"

class UiButton : public UiControl, public CallbackSlot, public NotifySlot, public ClickHandler {
public:
    static constexpr int kTipSize = 24;  // 23 bytes and the terminator

    using UiControl::UiControl;
    ~UiButton() override = default;

    // The button's input slots do not test `visible`; the hit test tests
    // `enabled`. Each hit-tests the point less the button's screen origin.
    // On the button with a tooltip hook: shows the tip at the button's corner.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // A press on the button sets `pressed` and `down`. 1 on a hit.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // A release on the button after a press on it clicks; any release after a
    // press clears `pressed` and `down`. 1 on a hit.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    // With a key binding: its Dispatch; else 0.
    int OnChar(WPARAM wParam, LPARAM lParam) override;

    // The right-click steps (the window's right-button handlers call them).
    int RightRelease(WPARAM wParam, LPARAM lParam) override;
    int RightPress(WPARAM wParam, LPARAM lParam) override;

    // Keeps at most 23 bytes of `text` (never half a UTF-8 character).
    void SetTooltip(const char* text);
    const char* GetTooltip() const { return tip; }
    // A copy of `binding` replaces the old one; null removes it.
    void SetHotKey(const UiHotKey* binding);
    UiHotKey* GetHotKey() const { return hot_key.get(); }
    void SetDown(int v) {
        down = v;
        geom.dirty = 1;
    }
    int IsDown() const { return down; }

    std::unique_ptr<UiHotKey> hot_key;
    int down = 0;  // 1 from a left or right press on the button until the release
    char tip[kTipSize] = {};

protected:
    // The point of the message in the button's own coordinates, hit-tested.
    int HitPoint(LPARAM lParam) { return HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY()); }
    // The press and release of either button: `held` is the left (`pressed`) or
    // the right (`armed`) flag; the release clicks through `onClick` (on the
    // owner) and then `onNotify` (the parent) when it lands on the button after
    // a press on it.
    int PressOn(LPARAM lParam, uint8_t& held);
    int ReleaseOn(LPARAM lParam, uint8_t& held, const ControlCallback& onClick, const ControlCallback& onNotify);
};
