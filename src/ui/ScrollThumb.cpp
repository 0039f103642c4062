#include "ui/ScrollThumb.h"

#include <algorithm>
#include <cstdint>

#include "engine/WCanvas.h"
#include "ui/UiControl.h"

ScrollThumb::ScrollThumb(MenuWindow* ownerWindow, int px, int py, int pw, int ph, const char* imagePath)
    : x(px), y(py), w(pw), h(ph), owner(ownerWindow) {
    if (imagePath && picture.Load(imagePath, 0, 0) == 0 && picture.frames && picture.count > 0) {
        thumb_w = picture.w;
        thumb_h = picture.h;
    }
    thumb_x = int(int64_t(x) + w / 2 - thumb_w / 2);
    thumb_y = y;
}

bool ScrollThumb::InTrack(int px, int py) const {
    return px >= x && int64_t(px) <= int64_t(x) + w && py >= y && int64_t(py) <= int64_t(y) + h;
}

void ScrollThumb::SetValue(int v) {
    value = v;
    if (owner && on_change) on_change(value, max);
}

void ScrollThumb::ValueFromThumb() {
    const int64_t o = int64_t(thumb_y) - y;
    const int64_t room = int64_t(h) - thumb_h;
    if (o < 0)
        SetValue(0);
    else if (o >= room)
        SetValue(max);
    else
        SetValue(int(o * max / room));  // here 0 <= o < room
}

void ScrollThumb::SetMax(int m) {
    if (m < 0) return;
    max = m;
    if (value > m) SetValue(m);
}

void ScrollThumb::ScrollToValue(int v) {
    if (max <= 0) return;
    v = std::clamp(v, 0, max);
    const int64_t room = std::max<int64_t>(int64_t(h) - thumb_h, 0);
    thumb_y = int(int64_t(y) + room * v / max);
    SetValue(v);
}

int ScrollThumb::ScrollLines(int lines) {
    if (max <= 0) return 0;
    ScrollToValue(int(std::clamp<int64_t>(int64_t(value) + lines, 0, max)));
    return 1;
}

bool ScrollThumb::WheelArea(int& ax, int& ay, int& aw, int& ah) {
    if (max <= 0) return false;
    ax = x;
    ay = y;
    aw = w;
    ah = h;
    return true;
}

bool ScrollThumb::OnLButtonDown(WPARAM, LPARAM lParam) {
    const int px = UiControl::PointX(lParam), py = UiControl::PointY(lParam);
    if (px >= thumb_x && int64_t(px) <= int64_t(thumb_x) + thumb_w && py >= thumb_y &&
        int64_t(py) <= int64_t(thumb_y) + thumb_h) {
        dragging = 1;
        return true;
    }
    if (!InTrack(px, py)) return false;
    thumb_y = int(std::min<int64_t>(py, int64_t(y) + h - thumb_h));
    ValueFromThumb();
    return true;
}

bool ScrollThumb::OnMouseMove(WPARAM, LPARAM lParam) {
    const int px = UiControl::PointX(lParam), py = UiControl::PointY(lParam);
    if (dragging) {
        int64_t top = py;
        top = std::min<int64_t>(top, int64_t(y) + h - thumb_h);
        top = std::max<int64_t>(top, y);
        thumb_y = int(top);
        ValueFromThumb();
    }
    return InTrack(px, py);
}

bool ScrollThumb::OnLButtonUp(WPARAM, LPARAM lParam) {
    dragging = 0;
    return InTrack(UiControl::PointX(lParam), UiControl::PointY(lParam));
}

void ScrollThumb::Draw(WCanvas* canvas) {
    const FrameSprite* f = picture.Frame(0);
    if (!canvas || !f) return;
    canvas->Change();
    canvas->SetPos(thumb_x, thumb_y);
    canvas->Draw(*f, 0);
}
