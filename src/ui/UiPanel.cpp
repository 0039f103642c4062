#include "ui/UiPanel.h"

int UiPanel::OfferMouse(MouseSlot slot, WPARAM wParam, LPARAM lParam) {
    if (!visible || !enabled) return 0;
    for (UiControl* child : children) {
        if (!child) continue;
        if (const int r = (child->*slot)(wParam, lParam)) return r;
    }
    return HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY());
}

int UiPanel::OfferKey(MouseSlot slot, WPARAM wParam, LPARAM lParam) {
    if (!focus || !visible || !enabled) return 0;
    for (UiControl* child : children) {
        if (!child) continue;
        if (const int r = (child->*slot)(wParam, lParam)) return r;
    }
    return 0;
}

int UiPanel::RenderChildren(WCanvas* canvas, int mode, int a) {
    for (UiControl* child : children)
        if (child) child->Render(canvas, mode, a);
    return 0;
}

int UiPanel::OnMouseMove(WPARAM wParam, LPARAM lParam) { return OfferMouse(&UiControl::OnMouseMove, wParam, lParam); }
int UiPanel::OnLButtonUp(WPARAM wParam, LPARAM lParam) { return OfferMouse(&UiControl::OnLButtonUp, wParam, lParam); }
int UiPanel::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    return OfferMouse(&UiControl::OnLButtonDown, wParam, lParam);
}
int UiPanel::OnChar(WPARAM wParam, LPARAM lParam) { return OfferKey(&UiControl::OnChar, wParam, lParam); }
int UiPanel::OnKeyDown(WPARAM wParam, LPARAM lParam) { return OfferKey(&UiControl::OnKeyDown, wParam, lParam); }

int UiPanel::Render(WCanvas* canvas, int mode, int a) {
    if (!visible) return 0;
    return RenderChildren(canvas, mode, a);
}

int UiPanel::OnChanged(int, int) { return 1; }
