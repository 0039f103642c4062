// UiPanel: a container control. It hands mouse events (and, while it has the
// focus, key events) to its child controls in order and renders them. Derived
// panels fill `children` in their constructor; the panel does not own the
// children themselves, only the list of them.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/UiControl.h"

class UiPanel : public UiControl {
public:
    using UiControl::UiControl;
    ~UiPanel() override = default;

    // Not visible or not enabled: 0. Otherwise the first child that takes the
    // event ends the offering with its result; when none does, the panel's own
    // hit test of the point.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Only with the focus, visible and enabled: the first child's non-zero
    // result, else 0 (the panel tests no point of its own).
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    // When visible: Render of every child with these arguments. Returns 0.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    virtual void SetFocus(bool on) { focus = on ? 1 : 0; }
    // Moves data between the panel's record and its children: 0 shows the data
    // in the children, 1 reads the children back.
    virtual int Sync(bool readBack) = 0;
    // Derived panels recompute totals or button states here. Returns 1.
    virtual int OnChanged(int x, int y);
    // Derived rows configure their children here.
    virtual void Setup() {}

    bool HasFocus() const { return focus != 0; }
    int GetChildCount() const { return int(children.size()); }

    uint8_t focus = 0;                 // key events reach the children only while set
    std::vector<UiControl*> children;  // not owned; null entries are skipped

protected:
    using MouseSlot = int (UiControl::*)(WPARAM, LPARAM);
    int OfferMouse(MouseSlot slot, WPARAM wParam, LPARAM lParam);
    int OfferKey(MouseSlot slot, WPARAM wParam, LPARAM lParam);
    int RenderChildren(WCanvas* canvas, int mode, int alpha);
};
