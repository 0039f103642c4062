#include "windows/trade/MenuThrowSice.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/DescSubject.h"
#include "scene/HudCommon.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArkRing.h"

using namespace winparts;

namespace {

constexpr int kCloseTip = 42;
constexpr int kIconLeft = 9, kIconRight = 42, kIconTop = 7, kIconBottom = 42;
constexpr int kAnchorY = 35, kAnchorX = 27;
constexpr int kBarX = 48, kBarY = 33;

// Bytes of the UTF-8 character that starts with `lead`.
size_t CharBytes(uint8_t lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The start of the last character of dst[0..n).
size_t LastCharStart(const char* dst, size_t n) {
    if (n == 0) return 0;
    --n;
    while (n > 0 && (uint8_t(dst[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

bool HoverOfferedItem(MenuWindow* window, int rx, int ry, int32_t itemId, char* desc, size_t cap) {
    DescPopup* popup = Popup();
    if (popup) popup->subject = nullptr, popup->slot = 0;
    if (rx < kIconLeft || rx > kIconRight || ry < kIconTop || ry > kIconBottom) return false;
    if (popup) {
        popup->subject = window;
        popup->slot = 1;
        popup->SetAnchor(window->y + kAnchorY, window->y + kAnchorY, window->x + kAnchorX, 1);
    }
    char line[64];
    std::snprintf(line, sizeof line, "desc ? %x#%c%c", unsigned(itemId), 13, 10);
    AskDescription(desc, cap, line, long(timeGetTime() / 1000));
    return true;
}

MenuThrowSice::MenuThrowSice(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope pack("menu/throwsice.dat");
        back.Load("menu/throwsice/back.tcb");
        elapsed.Load("menu/throwsice/elapsed.tcb");
        SizeAndCentre(*this, back);
        close_button = MakeButton(this, 155, 6, "menu/throwsice/close.tca", 0, kCloseTip, [this] { Show(false); });
        join_button = MakeButton(this, 128, 17, "menu/throwsice/participatein.tca", 0, 0, [this] { Join(); });
    }
    buttons[0] = close_button.get();
    buttons[1] = join_button.get();
    Open(0);
}

MenuThrowSice::~MenuThrowSice() { ForgetWindow(this, buttons, 2); }

int MenuThrowSice::Open(int arg) {
    GameWindow::Open(arg);
    subject_id = 0;
    icon_number = 0;
    duration = 0;
    start_tick = 0;
    bar_length = 0;
    text[0] = 0;
    desc[0] = 0;
    return 1;
}

void MenuThrowSice::Show(bool flag) {
    GameWindow::Show(flag);
    if (!flag) return;
    start_tick = timeGetTime();
    bar_length = 0;
    desc[0] = 0;
}

void MenuThrowSice::ShowItem(RecordView p) {
    subject_id = p.I32(0);
    icon_number = p.I32(4);
    duration = p.I32(8);
    CopyText(p.Text(12, kTextSize - 1), text);
    GbkToDisplayInPlace(text);
    desc[0] = 0;
    LoadOwnItemIcon(icon, icon_number);
    redraw = 1;
}

void MenuThrowSice::Join() {
    SendFormatted("team bet %x#\r\n", unsigned(subject_id));
    Show(false);
}

// Worked out in 64 bits: the bar fills for any duration the server gives.
int MenuThrowSice::BarLength(uint32_t now) const {
    if (duration <= 0) return 0;
    const int64_t passed = int64_t(now - start_tick);
    const int64_t length = int64_t(kBarMax) * passed / (int64_t(duration) * 1000);
    return length >= kBarMax ? kBarMax : int(length);
}

void MenuThrowSice::WrapText(const char* text, char* dst, size_t cap) {
    if (!dst || cap == 0) return;
    dst[0] = 0;
    if (!text) return;
    size_t n = 0, threshold = kLineBytes;
    int lines = 0;
    const size_t len = std::strlen(text);
    auto put = [&](char c) {
        if (n + 1 < cap) dst[n++] = c;
    };
    // Ends the text with three dots after the last character of the line.
    auto finish = [&](bool dropLastChar) {
        if (dropLastChar) n = LastCharStart(dst, n);
        for (int i = 0; i < 3; ++i) put('.');
        dst[n] = 0;
    };
    for (size_t i = 0; i < len;) {
        if (text[i] == '\n') {
            if (++lines >= kMaxLines) return finish(false);
            put('\n');
            ++i;
            continue;
        }
        const size_t step = std::min(CharBytes(uint8_t(text[i])), len - i);
        if (i >= threshold) {
            threshold += kLineBytes;
            if (++lines >= kMaxLines) return finish(true);
            put('\n');
        }
        if (n + step >= cap) break;
        std::memcpy(dst + n, text + i, step);
        n += step;
        i += step;
    }
    dst[n] = 0;
}

// ---- input ----

int MenuThrowSice::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) {
        b->Press(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuThrowSice::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuThrowSice::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, 2, rx, ry, wParam, lParam)) return 1;
    LeaveCursorUnlessBusy();
    HoverOfferedItem(this, rx, ry, subject_id, desc, sizeof desc);
    return 1;
}

int MenuThrowSice::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

int MenuThrowSice::OnKeyDown(int, LPARAM) { return 1; }

bool MenuThrowSice::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot != 1) return false;
    out.text = desc;
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuThrowSice::Draw(WCanvas* canvas) {
    if (!canvas) return;
    bar_length = BarLength(timeGetTime());
    if (bar_length >= kBarMax) {
        Show(false);
        return;
    }
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    for (int i = 0; i < bar_length; ++i) DrawPicture(canvas, elapsed, ox + kBarX + i, oy + kBarY);
    if (text[0]) {
        char laid[kTextSize];
        WrapText(text, laid, sizeof laid);
        DrawText(canvas, g_hudText.label, ox + 45, oy + 7, laid, 0x000000, 0);
    }
    if (icon.HasPicture()) DrawPicture(canvas, icon, ox + 25, oy + 23);
    DrawButtons(canvas, buttons, 2, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
