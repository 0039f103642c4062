#include "ui/ScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "engine/WCanvas.h"
#include "ui/DrawScope.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"

namespace {

bool HasFrames(const TcaAnimation* a) { return a && a->frames && a->count > 0; }

}  // namespace

ScrollBar::ScrollBar(MenuWindow* owner, int x, int y, int w, int h, const char* imagePath, uint32_t styleBits,
                     UiElement* parentElement)
    : UiControl(owner, x, y, w, h, styleBits, parentElement), OwnedAnimRef(nullptr) {
    ScrollBar::Load(imagePath);
}

ScrollBar::~ScrollBar() = default;

int ScrollBar::Cell() const {
    if (!HasFrames(anim)) return 0;
    return IsVertical() ? anim->h : anim->w;
}

uint32_t ScrollBar::ModifyStyle(uint32_t, int) { return style; }

bool ScrollBar::Load(const char* path) {
    geom.dirty = 1;
    const bool loaded = OwnedAnimRef::Load(path);
    RecalcThumb();
    const int len = Length();
    travel = HasFrames(anim) ? len - Cell() : len;
    return loaded;
}

void ScrollBar::SetChangeCallback(ControlCallback fn) {
    if (fn) on_change = std::move(fn);
}

void ScrollBar::RecalcThumb() {
    const int cell = Cell();
    if (cell <= 0) return;
    thumb_by_lines = 1;
    const int64_t len = Length();
    int64_t t = std::max<int64_t>(int64_t(line_count - 1) * scale / 256, 0);
    t = std::min<int64_t>(t, len - 3 * int64_t(cell));
    travel = int(t);
    int64_t r = len - t;
    r = r / cell * cell;
    thumb_len = int(std::max<int64_t>(r, 3 * int64_t(cell)));
}

void ScrollBar::SetThumbLength(int a) {
    const int cell = Cell();
    if (cell <= 0) return;
    const int len = Length();
    thumb_by_lines = 0;
    a = std::min(a, len);
    a = a / cell * cell;
    thumb_len = std::max(a, 3 * cell);
    travel = std::max(len - thumb_len, 0);
}

void ScrollBar::SetDrawnThumb(int length) {
    const int len = Length();
    thumb_by_lines = 0;
    thumb_len = std::clamp(length, 0, std::max(len, 0));
    travel = std::max(len - thumb_len, 0);
    PlaceThumb(OffsetOfLine());
}

int ScrollBar::OffsetOfLine() const {
    if (line_count <= 1 || travel <= 0 || line <= 0) return 0;
    // The smallest offset whose line (offset x (count - 1) / travel) is `line`.
    const int64_t span = int64_t(line_count) - 1;
    const int64_t p = (int64_t(travel) * line + span - 1) / span;
    return int(std::min<int64_t>(p, travel));
}

void ScrollBar::PlaceThumb(int p) {
    int& off = Offset();
    if (travel <= 0) {
        travel = 0;
        line = 0;
        off = 0;
    } else if (p > travel) {
        off = travel;
        line = std::max(line_count - 1, 0);
    } else {
        off = std::max(p, 0);
    }
    if (on_change) on_change(line, off);
}

void ScrollBar::SetLine(int a) {
    if (line_count <= 0) {
        line = 0;
        PlaceThumb(0);
        return;
    }
    line = std::clamp(a, 0, line_count - 1);
    PlaceThumb(OffsetOfLine());
}

void ScrollBar::SetLineCount(int n) {
    const int was = line;
    line_count = std::max(n, 0);
    line = line_count > 0 ? std::clamp(line, 0, line_count - 1) : 0;
    RecalcThumb();
    PlaceThumb(OffsetOfLine());
    // Fewer lines pulled the view back: the control the bar sits in follows
    // it as a pointer-driven move would tell it (the window hears on_change).
    if (line != was && parent && fn) fn(line, Offset());
}

int ScrollBar::GetLine() const { return travel > 0 ? line : 0; }

int ScrollBar::ScrollTo(WPARAM, int x, int y) {
    if (!enabled || travel <= 0) return 0;
    geom.dirty = 1;
    hover = 1;
    int& off = Offset();
    off = std::clamp(IsVertical() ? y : x, 0, travel);
    line = int(int64_t(off) * std::max(line_count - 1, 0) / travel);
    if (on_change) on_change(line, off);
    if (parent && fn) fn(line, off);
    return 1;
}

int ScrollBar::ArrowAt(int cx, int cy) const {
    const bool vertical = IsVertical();
    const int across = vertical ? cx : cy, along = vertical ? cy : cx;
    const int width = vertical ? geom.w : geom.h, len = Length();
    if (across < 0 || across > width) return 0;
    if (along < 0 && int64_t(along) >= -int64_t(width) - 1) return -1;
    if (along > len && int64_t(along) <= int64_t(len) + width + 1) return 1;
    return 0;
}

int ScrollBar::ScrollLines(int lines) {
    if (!enabled || travel <= 0 || line_count <= 1) return 0;
    const int64_t to = std::clamp<int64_t>(int64_t(GetLine()) + lines, 0, line_count - 1);
    geom.dirty = 1;
    line = int(to);
    const int off = OffsetOfLine();
    Offset() = off;
    if (on_change) on_change(line, off);
    if (parent && fn) fn(line, off);
    return 1;
}

MenuWindow* ScrollBar::WheelWindow() const {
    if (GetOwner()) return GetOwner();
    for (UiElement* p = parent; p; p = p->GetParent())
        if (const auto* c = dynamic_cast<const UiControl*>(p); c && c->GetOwner()) return c->GetOwner();
    return nullptr;
}

bool ScrollBar::WheelArea(int& x, int& y, int& w, int& h) {
    return travel > 0 && line_count > 1 && WheelPlace(x, y, w, h);
}

bool ScrollBar::WheelPlace(int& x, int& y, int& w, int& h) {
    if (!enabled || !visible || !IsVertical()) return false;
    MenuWindow* window = WheelWindow();
    if (!window || !window->IsShown() || drawn_in != window->draw_count) return false;
    x = GetScreenX();
    y = GetScreenY();
    w = geom.w;
    h = geom.h;
    return true;
}

int ScrollBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!enabled || !visible) return 0;
    const int cx = PointX(lParam) - GetScreenX();
    const int cy = PointY(lParam) - GetScreenY();
    if (const int arrow = ArrowAt(cx, cy); arrow != 0) {
        ScrollLines(arrow * lines_per_click);
        if (callback) callback(0, 0);
        return 1;
    }
    if (!HitLocal(cx, cy)) return 0;
    pressed = 1;
    dragging = 0;
    const bool vertical = IsVertical();
    const int c = vertical ? cy : cx;
    const int o = vertical ? pos_y : pos_x;
    // A press on the track beside the thumb turns a page.
    if (c < o) {
        ScrollLines(-page);
    } else if (int64_t(c) > int64_t(o) + thumb_len) {
        ScrollLines(page);
    } else {
        dragging = 1;
        drag_x = cx;
        drag_y = cy;
    }
    if (callback) callback(0, 0);
    return 1;
}

int ScrollBar::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!enabled || !visible) return 0;
    const int cx = PointX(lParam) - GetScreenX();
    const int cy = PointY(lParam) - GetScreenY();
    const int hit = HitLocal(cx, cy);
    if (!(wParam & MK_LBUTTON)) pressed = 0;
    if (!pressed) dragging = 0;
    if (!dragging) return hit ? 1 : 0;
    ScrollTo(wParam, pos_x + (cx - drag_x), pos_y + (cy - drag_y));
    drag_x = cx;
    drag_y = cy;
    return 1;
}

int ScrollBar::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (!enabled || !visible) return 0;
    pressed = 0;
    if (dragging) {
        dragging = 0;
        return 1;
    }
    return HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY());
}

int ScrollBar::Draw(WCanvas* canvas) { return Render(canvas, draw_mode, alpha); }

int ScrollBar::Render(WCanvas* canvas, int mode, int alphaValue) {
    if (!canvas || !visible) return 0;
    // Drawn in this draw of its window, even where nothing shows (no picture,
    // nothing to scroll): the content it scrolls is on the screen.
    if (const MenuWindow* w = WheelWindow()) drawn_in = w->draw_count;
    if ((style & kStyleHidden) || !HasFrames(anim)) return 0;
    // A list that fits its view has nothing to scroll: its track stays bare
    // rather than filled end to end by a thumb that cannot move.
    if (thumb_by_lines && line_count <= 1) return 0;
    const int cellW = anim->w, cellH = anim->h;
    const bool vertical = IsVertical();
    const int cell = vertical ? cellH : cellW;
    if (cell <= 0) return 0;

    DrawScope scope(canvas, geom, geom.dirty);
    canvas->change = uint8_t(geom.dirty != 0);
    int x, y;
    if (vertical) {
        x = GetScreenX() + geom.w / 2 - cellW / 2;
        y = GetScreenY() + pos_y;
        if (geom.MovedTo(x, y)) canvas->change = 1;
    } else {
        x = GetScreenX() + pos_x;
        y = GetScreenY() + geom.h / 2 - cellH / 2;
    }
    anim->frames[0].SetUserData(alphaValue & 0xFF);

    const FrameSprite* first = anim->Frame(1);
    const FrameSprite* middle = anim->Frame(0);
    const FrameSprite* last = anim->Frame(2);
    auto put = [&](const FrameSprite* f, int64_t at) {
        if (!f) return;
        canvas->SetPos(vertical ? x : int(at), vertical ? int(at) : y);
        canvas->Draw(*f, mode);
    };
    const int64_t start = vertical ? y : x;
    const int64_t stop = start + thumb_len - 3 * int64_t(cell);
    int64_t at = start;
    put(first, at);
    while (at <= stop) {
        at += cell;
        put(middle, at);
    }
    put(last, at + cell);
    return 1;
}

std::unique_ptr<ScrollBar> MakeTrackBar(MenuWindow* owner, const ControlGeom& up, const ControlGeom& down, int rows,
                                        std::function<void(int)> onLine) {
    const int top = up.y + up.h, width = std::max(up.w, 1);
    auto bar = std::make_unique<ScrollBar>(owner, up.x, top, width, std::max(down.y - top, 2), nullptr,
                                           ScrollBar::kStyleVertical | ScrollBar::kStyleHidden);
    bar->SetDrawnThumb(1);
    bar->page = std::max(rows, 1);
    bar->SetChangeCallback([onLine = std::move(onLine)](int line, int) { onLine(std::max(line, 0)); });
    return bar;
}
