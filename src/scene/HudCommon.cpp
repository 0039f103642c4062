#include "scene/HudCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"

HudText g_hudText;

int64_t LevelIconCount(int32_t level) {
    if (level <= 0) return 0;
    // The greedy walk, counted without walking (a level from a peer may be huge).
    int64_t n = 0;
    int64_t rest = level;
    for (int unit : kLevelIconUnits) {
        n += rest / unit;
        rest %= unit;
    }
    return n;
}

uint16_t GreyPixel(uint16_t p) {
    const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    const int m = std::min({r, g, b});
    return uint16_t(m * 0x0841);
}

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Greys columns [x0, x1) of row y where the target's alpha is non-zero.
void GreySpan(WAlphaBitmap& t, const WAlphaBitmap& s, int y, int x0, int x1) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, t.GetW());
    if (y < 0 || y >= t.GetH() || x0 >= x1) return;
    uint16_t* dst = t.Row(y);
    const uint16_t* src = s.Row(y);
    const uint8_t* alpha = t.ChannelLine(y);
    for (int x = x0; x < x1; ++x)
        if (alpha[x] != 0) dst[x] = GreyPixel(src[x]);
}

// Column of the wipe's ray `d` rows from the centre: the integer part of the
// fixed-point position (1/1024 pixel steps of the tangent).
int RayColumn(int cx, int d, int64_t step) {
    const int64_t pos = int64_t(cx) * 1024 + int64_t(d) * step;
    const int64_t col = pos / 1024;
    return int(std::clamp<int64_t>(col, -1, int64_t(1) << 30));
}

}  // namespace

int ClockWipeGrey(WAlphaBitmap* target, const WAlphaBitmap* source, int angle, int /*mode*/) {
    if (!target || !source || !target->IsValid() || !source->IsValid()) return 0;
    // The greying reads the source row by row at the target's size.
    if (target->GetW() != source->GetW() || target->GetH() != source->GetH() || !target->HasChannel()) return 0;
    if (angle < 0)
        angle = 359 - int((-int64_t(angle) - 1) % 360);
    else if (angle > 360)
        angle %= 360;
    const int W = target->GetW(), H = target->GetH();
    const int cx = W / 2, cy = H / 2;
    for (int y = 0; y < H; ++y) std::memcpy(target->Row(y), source->Row(y), size_t(W) * sizeof(uint16_t));

    // Whole quadrants, clockwise from 12 o'clock.
    const int q = angle / 90;
    struct Quad {
        int y0, y1, x0, x1;
    };
    const Quad quads[4] = {{0, cy, cx, 2 * cx}, {cy, 2 * cy, cx, 2 * cx}, {cy, 2 * cy, 0, cx}, {0, cy, 0, cx}};
    for (int k = 0; k < q && k < 4; ++k)
        for (int y = quads[k].y0; y < quads[k].y1; ++y) GreySpan(*target, *source, y, quads[k].x0, quads[k].x1);
    if (angle % 90 == 0) return 1;

    const double t = std::tan(angle * 0.017453292519444445);
    const int64_t step = int64_t(t * 1024.0);
    switch (q) {
        case 0:  // top-right: from the 12 o'clock axis to the ray
            for (int y = 0; y < cy; ++y) GreySpan(*target, *source, y, cx, RayColumn(cx, cy - y, step));
            break;
        case 1:  // bottom-right: from the ray to the right edge
            for (int y = cy; y < H; ++y) {
                const int col = RayColumn(cx, y - cy + 1, -step);
                if (col >= W) break;
                GreySpan(*target, *source, y, col, W);
            }
            break;
        case 2:  // bottom-left: from the ray to the 6 o'clock axis
            for (int y = cy; y < H; ++y) GreySpan(*target, *source, y, RayColumn(cx, y - cy + 1, -step), cx);
            break;
        default:  // top-left: from the left edge to the ray
            for (int y = 0; y < cy; ++y) GreySpan(*target, *source, y, 0, RayColumn(cx, cy - y, step));
            break;
    }
    return 1;
}

int VisibleTextLength(const char* text) {
    if (!text) return 0;
    const size_t n = std::strlen(text);
    const auto at = [text](size_t k) { return static_cast<unsigned char>(text[k]); };
    int count = 0;
    size_t i = 0;
    while (i < n) {
        const unsigned char c = at(i);
        if (c == 10) break;
        if (c != 27) {
            ++count;
            ++i;
            continue;
        }
        if (i + 6 < n && at(i + 1) == '[' && at(i + 2) == '1' && at(i + 3) == ';' && at(i + 4) == '3' &&
            at(i + 6) == 'm') {
            i += 7;
        } else if (i + 8 < n && std::memcmp(text + i + 1, "[2;37;0m", 8) == 0) {
            i += 9;
        } else if (i + 4 < n && at(i + 1) == '[' && at(i + 2) == '3' && at(i + 4) == 'm') {
            i += 5;
        } else if (i + 1 < n && (IsAsciiLetter(at(i + 1)) || at(i + 1) == ']' || at(i + 1) == '[')) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return count;
}

void DrawHudText(WCanvas& canvas, HudFont font, int x, int y, const char* text, uint32_t rgb, bool shadow) {
    if (!text) return;
    const ViewOrigin o = CurrentViewOrigin();
    const int cx = o.x + x, cy = o.y + y;
    const auto draw = [&](int px, int py, uint32_t colour) {
        switch (font) {
            case HudFont::kLabel: DrawText(&canvas, g_hudText.label, px, py, text, colour, 0); break;
            case HudFont::kLabelBold:
                DrawText(&canvas, g_hudText.label_bold ? g_hudText.label_bold : g_hudText.label, px, py, text, colour,
                         0);
                break;
            case HudFont::kWrapped:
                DrawWrappedText(&canvas, g_hudText.wrapped, g_hudText.wrapped, px, py, text, colour, 0, 0);
                break;
            case HudFont::kPlain: DrawPlainText(&canvas, g_hudText.plain, px, py, text, colour); break;
        }
    };
    draw(cx, cy, rgb);
    if (shadow) draw(cx + 1, cy + 1, 0x000000);
}

int HudTextWidth(HudFont font, const char* text) {
    switch (font) {
        case HudFont::kLabel: return TextRenderer::MeasureText(g_hudText.label, text);
        case HudFont::kLabelBold:
            return TextRenderer::MeasureText(g_hudText.label_bold ? g_hudText.label_bold : g_hudText.label, text);
        case HudFont::kWrapped: return TextRenderer::MeasureText(g_hudText.wrapped, text);
        case HudFont::kPlain: return TextRenderer::MeasureText(g_hudText.plain, text);
    }
    return 0;
}

PortraitEntry::PortraitEntry() = default;
PortraitEntry::~PortraitEntry() = default;

void PortraitEntry::Release() { image.reset(); }

PortraitCache::~PortraitCache() { Clear(); }

void PortraitCache::Clear() {
    for (auto& e : entries_)
        if (e) e->Release();
    entries_.clear();
}

TcbImage* PortraitCache::Get(int32_t model, int32_t npcId) {
    const bool npc = model == kNpcModel;
    for (const auto& e : entries_) {
        if (e->model != model) continue;
        if (npc && e->npc_id != npcId) continue;
        return e->image.get();
    }
    if (int(entries_.size()) >= kCapacity) {
        entries_.front()->Release();
        entries_.pop_front();
    }
    const char* folder = size_ == Size::kBig ? "menu/pic/portrait/big" : "menu/pic/portrait/Small";
    char path[96];
    if (npc)
        std::snprintf(path, sizeof path, "%s/npc/%04d.tcb", folder, int(npcId));
    else
        std::snprintf(path, sizeof path, "%s/%d.tcb", folder, int(model));
    auto entry = std::make_unique<PortraitEntry>();
    entry->model = model;
    entry->npc_id = npc ? npcId : 0;
    entry->image = std::make_unique<TcbImage>();
    const bool loaded = entry->image->Load(path) == 0 && entry->image->HasPicture();
    if (!loaded) {
        if (npc) return nullptr;
        entry->image->Load(size_ == Size::kBig ? "menu/pic/portrait/big/default.tcb"
                                               : "menu/pic/portrait/Small/npc/8112.tcb");
    }
    entries_.push_back(std::move(entry));
    return entries_.back()->image.get();
}

void DrawHudPicture(WCanvas* c, TcbImage& pic, int x, int y, int alpha, int mode) {
    if (!pic.HasPicture()) return;
    pic.sprite.SetUserData(alpha);
    c->SetPos(x, y);
    c->Draw(pic.sprite, mode);
}

void DrawSquareRow(WCanvas& canvas, const WBitmap& square, int x, int y, int count, int step) {
    if (count <= 0 || !square.IsValid() || !canvas.IsValid()) return;
    const int w = square.GetW(), h = square.GetH();
    const uint16_t* pix = square.Pixels();
    const bool one_colour = std::all_of(pix, pix + size_t(w) * size_t(h), [&](uint16_t p) { return p == pix[0]; });
    if (!one_colour || step != w) {
        for (int k = 0; k < count; ++k) {
            canvas.SetPos(x + step * k, y);
            canvas.Draw(square, 3);
        }
        return;
    }
    // As WBitmap draws itself with mode 3: clipped to the canvas, the alpha
    // from the user data, a run of one colour composing as a copy of it does.
    const unsigned a = unsigned(std::clamp(square.GetUserData(), 0, 255));
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(x) + int64_t(w) * count, canvas.GetW()));
    const int y1 = int(std::min<int64_t>(int64_t(y) + h, canvas.GetH()));
    if (a == 0 || x0 >= x1 || y0 >= y1) return;
    canvas.BeginDraw();
    for (int yy = y0; yy < y1; ++yy) canvas.ComposeRun(x0, yy, x1 - x0, pix[0], a);
}

void DrawHudFrame(WCanvas* c, TcaAnimation& anim, int frame, int x, int y, int alpha, int mode) {
    if (!anim.frames || frame < 0 || frame >= anim.count) return;
    FrameSprite& f = anim.frames[size_t(frame)];
    if (!f.IsValid()) return;
    f.SetUserData(alpha);
    c->SetPos(x, y);
    c->Draw(f, mode);
}
