#include "windows/info/MenuNotice.h"

#include <algorithm>
#include <cstring>

#include "core/Audio.h"
#include "core/Charset.h"
#include "engine/WCanvas.h"
#include "scene/WindowStack.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

size_t CharLength(const char* s, size_t i) {
    size_t n = 1;
    while (s[i + n] && (uint8_t(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The start of the character that ends at `end`.
size_t CharBefore(const char* s, size_t end) {
    size_t i = end ? end - 1 : 0;
    while (i > 0 && (uint8_t(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Cuts the text at `end` and marks the cut with "..": a wide last character
// becomes "..", an ASCII one takes the character before it along.
void CutAndMark(char* text, size_t end) {
    if (end == 0) {
        text[0] = 0;
        return;
    }
    size_t from = CharBefore(text, end);
    if (end - from == 1 && from > 0) from = CharBefore(text, from);
    std::memcpy(text + from, "..", 2);
    text[from + 2] = 0;
}

// Lines of at most 42 columns, broken between words or at the column.
std::string BreakLines(const char* text, bool betweenWords) {
    std::string out;
    int col = 0, colAfterBlank = 0;
    size_t blank = std::string::npos;  // the current line's last blank in `out`
    for (size_t i = 0; text[i];) {
        if (text[i] == '\n') {
            out += text[i++];
            col = 0;
            blank = std::string::npos;
            continue;
        }
        const size_t len = CharLength(text, i);
        if (len == 1 && text[i] == ' ') {
            blank = out.size();
            colAfterBlank = col + 1;
        }
        out.append(text + i, len);
        i += len;
        col += len == 1 ? 1 : 2;
        if (col < MenuNotice::kColumns || !text[i] || text[i] == '\n') continue;
        if (betweenWords && text[i] == ' ') {
            out += '\n';  // the blank that follows a whole line is dropped
            ++i;
            col = 0;
        } else if (betweenWords && blank != std::string::npos) {
            out[blank] = '\n';  // the word the line ran into starts the next one
            col -= colAfterBlank;
        } else {
            out += '\n';
            col = 0;
        }
        blank = std::string::npos;
    }
    return out;
}

}  // namespace

MenuNotice::MenuNotice(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/notice.dat");
    back.Load("menu/notice/back.tcb");
    SizeFromFrame(back, 380, 60);
    SetPos(kNoticeCornerRight - this->w, kNoticeCornerBottom - this->h);
    close_button = MakeButton(this, 350, 4, "menu/notice/close.tca", 0, 0, [this] { Show(false); });
    countdown = 0;
}

MenuNotice::~MenuNotice() {
    MenuButton* list[1] = {close_button.get()};
    ForgetWindow(this, list, 1);
}

void MenuNotice::FitText(char* text) {
    if (!text) return;
    int line = 0, col = 0;
    size_t i = 0;
    while (text[i]) {
        if (text[i] == '\n') {
            ++i;
            col = 0;
            if (++line == kLines) {
                if (text[i]) CutAndMark(text, i);
                return;
            }
            continue;
        }
        const size_t len = CharLength(text, i);
        if (i + len > kTextBytes) {
            CutAndMark(text, i);
            return;
        }
        i += len;
        col += len == 1 ? 1 : 2;
        if (col >= kColumns) {
            col = 0;
            if (++line == kLines) {
                if (text[i]) CutAndMark(text, i);
                return;
            }
        }
    }
}

std::string MenuNotice::LinesToDraw(const char* text) {
    if (!text) return {};
    std::string lines = BreakLines(text, true);
    // Breaks between words may take a line more than the fitting counted.
    if (std::count(lines.begin(), lines.end(), '\n') >= kLines) lines = BreakLines(text, false);
    return lines;
}

int MenuNotice::FadeAlpha(int frames) {
    const int p = frames <= kFadeFrames ? frames * kAlphaPercent / kFadeFrames : kAlphaPercent;
    return p * 255 / 100;
}

void MenuNotice::SetNotice(const char* secondText, int32_t id, const char* text) {
    CopyText(secondText ? secondText : "", second);
    CopyText(text ? text : "", notice);
    FitText(notice);
    GbkToDisplayInPlace(notice);
    GbkToDisplayInPlace(second);
    sender_id = id;
    countdown = kFrames;
    Show(true);
    // The notice comes by itself: behind the windows open (the friend list's
    // buttons stay in front of it).
    SendWindowToBack(this);
}

void MenuNotice::Show(bool flag) {
    shown = flag ? 1 : 0;
    if (!flag) countdown = 0;
    GameWindow::Show(flag);
}

int MenuNotice::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (close_button->HitTest(PointX(lParam) - x, PointY(lParam) - y)) close_button->Press(wParam, lParam);
    return 1;
}

int MenuNotice::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (close_button->HitTest(PointX(lParam) - x, PointY(lParam) - y)) close_button->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuNotice::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    MenuButton* list[1] = {close_button.get()};
    HoverButtons(list, 1, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

void MenuNotice::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    MenuButton* list[1] = {close_button.get()};
    DrawButtons(canvas, list, 1, ox, oy);
    DrawLabel(canvas, ox + 40, oy + 10, LinesToDraw(notice).c_str(), 0xFFFFFF);
    DrawPicture(canvas, back, ox, oy, FadeAlpha(countdown));
    // At 0 the notice is over: it leaves the window stack as well.
    if (--countdown <= 0) Show(false);
    redraw = 0;
}
