#include "ui/SliderBar.h"

#include <algorithm>

#include "engine/WCanvas.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/UiControl.h"

namespace {

bool HasFrames(const TcaAnimation* a) { return a && a->frames && a->count > 0; }

// A fresh animation loaded from the open data packs, or null.
std::unique_ptr<TcaAnimation> LoadAnimation(const char* path) {
    if (!path) return nullptr;
    auto a = std::make_unique<TcaAnimation>();
    if (a->Load(path, 0, 0) != 0 || !HasFrames(a.get())) return nullptr;
    return a;
}

// Draws the animation's frame for `tick` at (x, y) and advances the tick,
// wrapping after the last frame.
void DrawTicking(WCanvas& canvas, const TcaAnimation& a, int& tick, int div, int x, int y) {
    if (div <= 0) div = 1;
    const int64_t period = int64_t(a.count) * div;
    if (tick < 0 || tick >= period) tick = 0;
    if (const FrameSprite* f = a.Frame(tick / div)) {
        canvas.SetPos(x, y);
        canvas.Draw(*f, 0);
    }
    tick = int((tick + 1) % period);
}

}  // namespace

SliderBar::SliderBar(MenuWindow* owner, int x, int y, int w, int h, bool isHorizontal)
    : horizontal(isHorizontal ? 1 : 0) {
    geom.Init(owner, x, y, w, h);
}

SliderBar::~SliderBar() = default;

int SliderBar::OriginX() const { return geom.x + (geom.owner ? geom.owner->x : 0); }
int SliderBar::OriginY() const { return geom.y + (geom.owner ? geom.owner->y : 0); }

bool SliderBar::InBar(int px, int py) const {
    const int64_t ox = OriginX(), oy = OriginY();
    return px >= ox && px < ox + geom.w && py >= oy && py < oy + geom.h;
}

bool SliderBar::LoadThumb(const char* path) {
    thumb = LoadAnimation(path);
    if (!thumb) return false;
    if (horizontal)
        thumb_y = geom.h / 2 - thumb->h / 2;
    else
        thumb_x = geom.w / 2 - thumb->w / 2;
    return true;
}

bool SliderBar::LoadBackground(const char* path) {
    back = LoadAnimation(path);
    if (!back) return false;
    geom.w = back->w;
    geom.h = back->h;
    return true;
}

void SliderBar::SetMax(int m) { max = std::max(m, 0); }

void SliderBar::SetPos(int v) {
    value = std::clamp(v, 0, std::max(max, 0));
    const bool frames = HasFrames(thumb.get());
    if (horizontal) {
        thumb_x = max > 0 ? int(int64_t(geom.w) * value / max) : 0;
        if (frames) thumb_x -= thumb->w / 2;
    } else {
        thumb_y = max > 0 ? int(int64_t(geom.h) * value / max) : 0;
        if (frames) thumb_y -= thumb->h / 2;
    }
    if (on_change) on_change(value, max);
}

void SliderBar::SetPosFromPixel(int pixel) {
    const int len = horizontal ? geom.w : geom.h;
    if (len <= 0) return;
    const int p = std::clamp(pixel, 0, len - 1);
    int64_t v = int64_t(p) * (int64_t(max) + 1) / len;
    if (p == len - 1 && v < max) v = max;
    SetPos(int(std::min<int64_t>(v, max)));
}

int SliderBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!visible) return 0;
    const int px = UiControl::PointX(lParam), py = UiControl::PointY(lParam);
    const int ox = OriginX(), oy = OriginY();
    if (HasFrames(thumb.get())) {
        const int64_t tx = int64_t(ox) + thumb_x, ty = int64_t(oy) + thumb_y;
        if (px >= tx && px < tx + thumb->w && py >= ty && py < ty + thumb->h) {
            dragging = 1;
            return 1;
        }
    }
    if (!InBar(px, py)) return 0;
    SetPosFromPixel(horizontal ? px - ox : py - oy);
    return 1;
}

int SliderBar::OnMouseMove(WPARAM, LPARAM lParam) {
    if (!visible || !dragging) return 0;
    SetPosFromPixel(horizontal ? UiControl::PointX(lParam) - OriginX() : UiControl::PointY(lParam) - OriginY());
    return 1;
}

int SliderBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (!visible) return 0;
    dragging = 0;
    return InBar(UiControl::PointX(lParam), UiControl::PointY(lParam)) ? 1 : 0;
}

void SliderBar::Draw(WCanvas* canvas) {
    if (!canvas || !visible) return;
    canvas->Change();
    const int ox = OriginX(), oy = OriginY();
    if (HasFrames(thumb.get())) DrawTicking(*canvas, *thumb, thumb_tick, thumb_div, ox + thumb_x, oy + thumb_y);
    if (HasFrames(back.get())) DrawTicking(*canvas, *back, back_tick, back_div, ox, oy);
}
