#include "ui/UiControl.h"

#include "ui/MenuWindow.h"

UiControl::UiControl(MenuWindow* owner, int x, int y, int w, int h, uint32_t styleBits, UiElement* parentElement)
    : UiElement(parentElement), style(styleBits) {
    geom.Init(owner, x, y, w > 0 ? w : 1, h > 0 ? h : 1);
}

UiControl::~UiControl() { callback = nullptr; }

int UiControl::GetX() const { return geom.x + (parent ? parent->GetX() : 0); }
int UiControl::GetY() const { return geom.y + (parent ? parent->GetY() : 0); }

int UiControl::GetScreenX() const {
    if (parent) return geom.x + parent->GetScreenX();
    return geom.x + (geom.owner ? geom.owner->x : 0);
}

int UiControl::GetScreenY() const {
    if (parent) return geom.y + parent->GetScreenY();
    return geom.y + (geom.owner ? geom.owner->y : 0);
}

uint32_t UiControl::ModifyStyle(uint32_t bits, int op) {
    switch (op) {
        case kStyleSet: style = bits; return bits;
        case kStyleAdd: style |= bits; return style;
        case kStyleMask: style &= bits; return bits;
        default: return bits;
    }
}

void UiControl::SetCallback(ControlCallback fn) {
    if (fn) callback = std::move(fn);
}

int UiControl::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!enabled || !visible) return 0;
    return HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY());
}

int UiControl::OnLButtonUp(WPARAM, LPARAM) {
    if (enabled && visible) pressed = 0;
    return 0;
}

int UiControl::OnLButtonDown(WPARAM, LPARAM) { return 0; }
int UiControl::OnChar(WPARAM, LPARAM) { return 0; }
int UiControl::OnKeyDown(WPARAM, LPARAM) { return 0; }
int UiControl::Draw(WCanvas*) { return 0; }

int UiControl::HitLocal(int x, int y) {
    hover = 0;
    if (!enabled || x < 0 || y < 0 || x > geom.w || y > geom.h) return 0;
    geom.dirty = 1;
    hover = 1;
    return 1;
}

int UiControl::HitScreen(WPARAM, LPARAM lParam) {
    return HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY());
}

void UiControl::SetAlpha(int a) {
    if (a >= 0 && a <= 255)
        alpha = a;
    else if (a < 0)
        alpha = 254 - ((-1 - a) % 255);
    else
        alpha = a % 255;
}
