#include "windows/info/MenuTips.h"

#include <algorithm>
#include <cstring>

#include "engine/WCanvas.h"
#include "ui/TextBox.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/info/MenuNotice.h"

using namespace winparts;

std::string_view MenuTips::TipOf(std::string_view t) {
    t = t.substr(0, t.find("\n\x1b"));
    if (t.size() <= size_t(kTextSize)) return t;
    size_t n = kTextSize;
    while (n > 0 && (uint8_t(t[n]) & 0xC0) == 0x80) --n;
    return t.substr(0, n);
}

MenuTips::MenuTips(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/tips.dat");
    back.Load("menu/tips/back.tcb");
    SizeFromFrame(back, 390, 120);
    SetPos(kNoticeCornerRight - this->w, kNoticeCornerBottom - this->h);
    text_box = std::make_unique<TextBox>(this, 12, 12, 364, 96, nullptr);
    text_box->default_colour = 0xFFFFFF;
    text_box->SetCapacity(300, 300);
}

MenuTips::~MenuTips() = default;

int MenuTips::Open(int) {
    SetShownFlag(false);
    alpha = frame = 0;
    return 0;
}

void MenuTips::SetText(const char* t) {
    if (!t || !*t) return;
    const std::string_view tip = TipOf(t);
    CopyText(tip, text);
    text_box->Clear();
    text_box->AddText(text);
    text_box->ScrollToTop();
}

void MenuTips::Show(bool flag) {
    if (flag && !IsShown()) {
        alpha = frame = 0;  // a new fade-in
    } else if (flag && frame > kFadeFrames) {
        frame = kFadeFrames;  // a new tip keeps it fully visible again
    }
    // Not on the window stack: the flag alone.
    SetShownFlag(flag);
    redraw = 1;
}

void MenuTips::Draw(WCanvas* canvas) {
    ++frame;
    bool text = true;
    if (frame <= kFadeFrames) {
        alpha = frame * 255 / kFadeFrames;
    } else if (frame <= kFadeOutStart) {
        alpha = 255;
        if (frame == kFadeOutStart && NextPage()) frame = kFadeFrames;  // the next page's stay
    } else if (frame <= kLastFrame) {
        alpha = (kLastFrame - frame) * 255 / kFadeFrames;
        text = alpha > kTextAlphaMin;
    } else {
        Show(false);
        frame = alpha = 0;
        return;
    }
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    if (text) text_box->Draw(canvas, ox, oy);
    DrawPicture(canvas, back, ox, oy, alpha);
}

bool MenuTips::NextPage() {
    // The next page starts on the first line this one does not show.
    const int first = std::max(text_box->GetViewLine(), 0), shown = text_box->GetViewLineCount(),
              count = text_box->GetLineCount();
    if (shown <= 0 || first + shown >= count) return false;
    text_box->ScrollToLine(std::min(first + shown, count - text_box->GetShownLineCount()));
    return true;
}

int MenuTips::OnLButtonDown(WPARAM, LPARAM) { return 1; }
int MenuTips::OnLButtonUp(WPARAM, LPARAM) { return 1; }
int MenuTips::OnRButtonDown(WPARAM, LPARAM) { return 1; }

int MenuTips::OnMouseMove(WPARAM, LPARAM) {
    LeaveCursorUnlessBusy();
    return 1;
}
