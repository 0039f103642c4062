#include "ui/DescPopup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Config.h"
#include "core/Utf8.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "platform/Clock.h"
#include "ui/ColorCode.h"
#include "ui/ControlHolders.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"

TooltipHook g_tooltipHook = nullptr;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kFollowLift = 16;     // a following box sits this far above the pointer
constexpr int kOneLineMinLeft = 9;  // a one-line centred box never starts left of this
constexpr int kOneLineRightEdge = 791;
constexpr int kFixedOneLineRightEdge = 790;
constexpr int kCloseIconInset = 15;
constexpr int kConfirmIconInset = 50;

// Bytes the escape at s takes (ESC alone: 1); s[0] must be ESC.
int EscapeBytes(const char* s) {
    const int n = ColorEscapeLength(s, strnlen(s, 9));
    return n > 0 ? n : 1;
}

// Steps over one visible character at s (never past the terminator); returns
// the bytes it takes and sets `columns` to 1 (ASCII) or 2.
int CharBytes(const char* s, int* columns) {
    const uint8_t lead = uint8_t(s[0]);
    if (lead < 0x80) {
        *columns = 1;
        return 1;
    }
    *columns = 2;
    const int step = Utf8StepOf(lead);
    int n = 1;
    while (n < step && s[n] != '\0') ++n;
    return n;
}

// Counts what the first line of `text` shows: characters or columns.
int CountLine(const char* text, bool columns) {
    if (!text) return 0;
    int count = 0;
    const char* s = text;
    while (*s != '\0' && *s != '\n') {
        if (uint8_t(*s) == kEscByte) {
            s += EscapeBytes(s);
            continue;
        }
        int cols = 1;
        s += CharBytes(s, &cols);
        count += columns ? cols : 1;
    }
    return count;
}

// Visible columns of the whole text (line feeds count one): the length the
// following placement steps back by.
int CountTextColumns(const char* s) {
    int count = 0;
    while (*s != '\0') {
        if (uint8_t(*s) == kEscByte) {
            s += EscapeBytes(s);
            continue;
        }
        int cols = 1;
        s += CharBytes(s, &cols);
        count += cols;
    }
    return count;
}

// Line count: 1 + line feeds, less one for a final line feed.
int CountLines(const char* s) {
    int lines = 1;
    size_t len = 0;
    for (; s[len] != '\0'; ++len)
        if (s[len] == '\n') ++lines;
    if (len > 0 && s[len - 1] == '\n') --lines;
    return std::max(lines, 1);
}

// The start of the next line after s's first line, or null at the end.
const char* NextLine(const char* s) {
    const char* lf = std::strchr(s, '\n');
    return lf && lf[1] != '\0' ? lf + 1 : nullptr;
}

bool Shown(const char* s) { return s && s[0] != '\0' && s[0] != 'X'; }

}  // namespace

int CountLineChars(const char* text) { return CountLine(text, false); }

int CountLineColumns(const char* text) { return CountLine(text, true); }

DescPopup::DescPopup(MenuWindow* owner, int x, int y, int w, int h) {
    geom.Init(owner, x, y, w, h);
    const char* face = g_systemCodePage == 1 ? "細明體" : "Tahoma";
    gdi_font_ = CreateFontA(kFontHeight, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, face);
    if (gdi_font_) font.Create(gdi_font_, 0, 1024);
    close_icon = std::make_unique<TcaAnimation>();
    close_icon->Load("menu/share/close.tca");
    confirm_icon = std::make_unique<TcaAnimation>();
    confirm_icon->Load("menu/share/confirm.tca");
}

DescPopup::~DescPopup() {
    font.Destroy();
    if (gdi_font_) DeleteObject(gdi_font_);
}

void DescPopup::Clear(WPARAM, LPARAM lParam) {
    top = int(uint32_t(lParam) & 0xFFFF);
    bottom = int((uint32_t(lParam) >> 16) & 0xFFFF);
    slot = 0;
    text[0] = '\0';
    anchored = 0;
    subject = nullptr;
}

void DescPopup::SetAnchor(int newTop, int newBottom, int centreX, int isAnchored) {
    top = newTop;
    bottom = newBottom;
    centre_x = centreX;
    anchored = isAnchored;
}

int DescPopup::FontHeight() const {
    const int h = font.IsValid() ? font.GetHeight() : 0;
    return h > 0 ? h : kFontHeight;
}

void DescPopup::MeasureText(const char* s, int* width, int* lines) const {
    if (!s || s[0] == '\0') return;
    int widest = 0;
    for (const char* line = s; line; line = NextLine(line)) widest = std::max(widest, CountLineColumns(line));
    if (width) *width = widest * (FontHeight() / 2);
    if (lines) *lines = CountLines(s);
}

void DescPopup::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (anchored == 0 && cursor) {
        top = cursor->PointerX();
        bottom = cursor->PointerY() - kFollowLift;
    }
    text[kTextSize - 1] = '\0';
    if (subject && !subject->IsShown()) {
        // What a window's control showed goes with the window: a tip of its
        // close button must not stay on the screen once it hid.
        text[0] = '\0';
        slot = 0;
        subject = nullptr;
    }
    Description d;
    if (subject && describe && describe(subject, slot, d)) {
        if (!Shown(d.text)) return;
        CopyStringN(work_, d.text, kWorkSize, kWorkSize - 1);
        switch (d.renderer) {
            case Renderer::Centred:
                DrawCentred(canvas, work_);
                DrawComparison(canvas, d);
                break;
            case Renderer::Left: DrawLeft(canvas, work_); break;
            case Renderer::Fixed: DrawFixed(canvas, work_, d.columns); break;
        }
        return;
    }
    if (text[0] != '\0') {
        CopyStringN(work_, text, kWorkSize, kWorkSize - 1);
        DrawLeft(canvas, work_);
    }
}

int DescPopup::BoxTop(int lines) const {
    const int L = LineHeight();
    if (top + lines * L > kScreenH) return (bottom == 0 ? top : bottom) - lines * L;
    return top;
}

int DescPopup::GlyphLineWidth(const char* s) {
    int width = 0;
    while (*s != '\0' && *s != '\n') {
        if (uint8_t(*s) == kEscByte) {
            s += EscapeBytes(s);
            continue;
        }
        int pos = 0;
        uint32_t code = DecodeUtf8Char(s, &pos);
        int cols = 1;
        const int bytes = CharBytes(s, &cols);
        if (code == 0) code = '(';
        WChar ch(font, code, 0);
        width += ch.GetWidth();
        s += bytes;
    }
    return width;
}

namespace {

// Columns of half the font height that the frame spans: the text's width, and
// where the text is indented the same room again on its right, so that its
// last glyph stays inside the frame.
int FrameColumns(int width, int indent, int fontHeight) {
    const int cw = std::max(fontHeight / 2, 1);
    return indent > 0 ? (width + 2 * indent + cw - 1) / cw : width / cw + 1;
}

}  // namespace

void DescPopup::DrawCentred(WCanvas* canvas, const char* s) {
    const int h = FontHeight();
    const int L = LineHeight();
    int widths[kMaxMeasuredLines] = {};
    int lines = 0, W = 0;
    for (const char* line = s; line; line = NextLine(line), ++lines) {
        const int lw = GlyphLineWidth(line);
        if (lines < kMaxMeasuredLines) widths[lines] = lw;
        W = std::max(W, lw);
    }
    int left = 0, boxTop = 0, indent = 0;
    bool centre = true;
    if (anchored == 0) {
        left = top - (h * CountTextColumns(s)) / 2 - kFollowIndent;
        if (left < kMinLeft) left = top;
        boxTop = bottom;
        indent = kFollowIndent;
        centre = false;
    } else if (lines == 1) {
        left = centre_x - W / 2;
        if (left < 0) left = kOneLineMinLeft;
        if (left + W > kScreenW) left = kOneLineRightEdge - W;
        boxTop = BoxTop(1);
        indent = kFollowIndent;
        centre = false;
    } else {
        left = centre_x - W / 2;
        if (left < kMinLeft) left = centre_x;
        if (left + W > kScreenW) left = kScreenW - W;
        boxTop = BoxTop(lines);
    }
    left += geom.x;
    boxTop += geom.y;
    const int leftEdge = frame.left ? frame.left->GetW() : 0;
    const int topEdge = frame.top ? frame.top->GetH() : 0;
    last_left = left - leftEdge;
    last_top = boxTop - topEdge;
    last_width = W + 2 * leftEdge;

    AdvanceGlyphStamp(font);
    int i = 0;
    for (const char* line = s; line; line = NextLine(line), ++i) {
        int x = left + indent;
        if (centre && i < kMaxMeasuredLines) x = left + (W - widths[i]) / 2;
        DrawLine(canvas, x, boxTop + i * L, line);
    }
    DrawFrame(canvas, left, boxTop, FrameColumns(W, indent, h), lines);
}

void DescPopup::DrawLeft(WCanvas* canvas, const char* s) {
    const int h = FontHeight();
    const int L = LineHeight();
    int W = 0, lines = 1;
    MeasureText(s, &W, &lines);
    const int columns = CountTextColumns(s);
    int left = 0, boxTop = 0, indent = 0;
    if (anchored == 0) {
        left = top - (h * columns) / 2 - kFollowIndent;
        if (left < kMinLeft) left = top;
        boxTop = bottom;
        indent = kFollowIndent;
    } else if (lines == 1) {
        left = centre_x - (h * columns) / 4;
        if (left < kMinLeft) left = centre_x;
        if (left + W > kScreenW) left = centre_x - W;
        boxTop = BoxTop(1);
    } else {
        left = centre_x;
        if (left + W > kScreenW) left = kScreenW - W;
        boxTop = BoxTop(lines);
    }
    left += geom.x;
    boxTop += geom.y;
    AdvanceGlyphStamp(font);
    int i = 0;
    for (const char* line = s; line; line = NextLine(line), ++i) DrawLine(canvas, left + indent, boxTop + i * L, line);
    DrawFrame(canvas, left, boxTop, FrameColumns(W, indent, h), lines);
}

void DescPopup::DrawFixed(WCanvas* canvas, const char* s, int columns) {
    if (s[0] == '\0' || columns <= 0) return;
    const int h = FontHeight();
    const int L = LineHeight();
    const int width = columns * (h / 2);
    const int lines = CountLines(s);
    int left = 0, boxTop = 0;
    if (anchored == 0) {
        left = top - ((h / 2) * CountTextColumns(s) + kFollowIndent);
        if (left < kMinLeft) left = top;
        boxTop = bottom;
    } else {
        const int edge = lines == 1 ? kFixedOneLineRightEdge : kScreenW;
        left = centre_x - width / 2;
        if (left < kMinLeft) left = centre_x;
        if (left + width > edge) left = centre_x - width;
        boxTop = BoxTop(lines);
    }
    left += geom.x;
    boxTop += geom.y;
    AdvanceGlyphStamp(font);
    int i = 0;
    for (const char* line = s; line; line = NextLine(line), ++i) DrawLine(canvas, left, boxTop + i * L, line);
    DrawFrame(canvas, left, boxTop, columns, lines);
}

void DescPopup::DrawComparison(WCanvas* canvas, const Description& d) {
    if (d.worn_pos <= 0 || !d.worn_desc || d.worn_desc_size < 2) return;
    char* worn = d.worn_desc;
    worn[d.worn_desc_size - 1] = '\0';
    const uint32_t now = timeGetTime() / 1000;
    bool request = worn[0] == '\0';
    if (worn[0] == 'X') {
        const uint32_t asked = uint32_t(std::strtoul(worn + 1, nullptr, 10));
        // A stamp from the future (the clock's seconds wrapped) asks again too.
        const int32_t age = TimeDiff(now, asked);
        request = age > int32_t(kCompareRetrySeconds) || age < 0;
    }
    if (request) {
        if (send_line) {
            char line[32];
            std::snprintf(line, sizeof line, "desc %d\r\n", d.worn_pos);
            send_line(line);
        }
        std::snprintf(worn, d.worn_desc_size, "X%u", now);
        return;
    }
    if (worn[0] == 'X') return;
    int mw = 0, ml = 1;
    MeasureText(worn, &mw, &ml);
    const int leftEdge = frame.left ? frame.left->GetW() : 0;
    const int topEdge = frame.top ? frame.top->GetH() : 0;
    int x = last_left + last_width;
    if (x + mw > kCompareRightLimit) x = last_left - 2 * leftEdge - mw;
    const int y = last_top - FontHeight() - 2;
    DrawTextBox(canvas, x + leftEdge, y + topEdge, worn, 0, 0, true);
}

DescPopup::Rect DescPopup::DrawTextBox(WCanvas* canvas, int x, int y, const char* s, int corner, int icon,
                                       bool centred) {
    Rect r;
    if (!canvas || !s || s[0] == '\0') return r;
    const int h = FontHeight();
    const int L = LineHeight();
    int W = 0, n = 1;
    MeasureText(s, &W, &n);
    if (icon == 1 || icon == 2) ++n;
    int left = (corner == 1 || corner == 3) ? x - W : x;
    int boxTop = (corner == 2 || corner == 3) ? y - n * L : y;
    left = std::max(left, 0);
    boxTop = std::max(boxTop, 0);
    if (left + W > kScreenW) left = kScreenW - W;
    if (boxTop + n * L > kScreenH) boxTop = kScreenH - n * L;

    AdvanceGlyphStamp(font);
    int lineTop = boxTop + (icon == 1 ? L : 0);
    for (const char* line = s; line; line = NextLine(line), lineTop += L) {
        const int lx = centred ? left + (W - CountLineColumns(line) * (h / 2)) / 2 : left;
        DrawLine(canvas, lx, lineTop, line);
    }
    if (icon == 1 && close_icon) DrawPicture(canvas, close_icon->Frame(0), left + W - kCloseIconInset, boxTop);
    if (icon == 2 && confirm_icon)
        DrawPicture(canvas, confirm_icon->Frame(0), left + W - kConfirmIconInset, boxTop + (n - 1) * L);
    DrawFrame(canvas, left, boxTop, W / std::max(h / 2, 1), n);
    r.left = left;
    r.top = boxTop;
    r.right = left + W;
    r.bottom = boxTop + n * L;
    return r;
}

const char* DescPopup::DrawLine(WCanvas* canvas, int x, int y, const char* s) {
    const int ox = canvas->OriginX();
    const int oy = canvas->OriginY();
    uint32_t colour = kWhite;
    const uint16_t shadow = RgbToPixel(0);
    while (*s != '\0' && *s != '\n') {
        if (uint8_t(*s) == kEscByte) {
            s += ConsumeColorEscape(s, strnlen(s, 9), kWhite, ColorTable::Standard, colour);
            continue;
        }
        int pos = 0;
        uint32_t code = DecodeUtf8Char(s, &pos);
        int cols = 1;
        s += CharBytes(s, &cols);
        if (code == 0) code = '(';
        WChar ch(font, code, RgbToPixel(colour));
        canvas->SetPos(ox + x, oy + y);
        canvas->Draw(ch, 1);
        WChar dark(font, code, shadow);
        canvas->SetPos(ox + x + 1, oy + y + 1);
        canvas->Draw(dark, 1);
        x += ch.GetWidth();
    }
    return s;
}

void DescPopup::DrawPicture(WCanvas* canvas, const WObject* picture, int x, int y) {
    if (!picture || !picture->IsValid()) return;
    canvas->SetPos(canvas->OriginX() + x, canvas->OriginY() + y);
    canvas->Draw(*picture, 0);
}

void DescPopup::DrawFrame(WCanvas* canvas, int left, int boxTop, int cols, int rows) {
    if (cols <= 0 || rows <= 0) return;
    const int cw = std::max(FontHeight() / 2, 1);
    const int L = LineHeight();
    const int right = left + cols * cw;
    const int lower = boxTop + rows * L;
    // Front to back: edges and corners first, so that a fill picture larger than
    // its cell never shows over them.
    auto w = [](const WObject* p) { return p ? p->GetW() : 0; };
    auto hh = [](const WObject* p) { return p ? p->GetH() : 0; };
    DrawPicture(canvas, frame.top_left, left - w(frame.top_left), boxTop - hh(frame.top_left));
    DrawPicture(canvas, frame.top_right, right, boxTop - hh(frame.top_right));
    DrawPicture(canvas, frame.bottom_left, left - w(frame.bottom_left), lower);
    DrawPicture(canvas, frame.bottom_right, right, lower);
    for (int c = 0; c < cols; ++c) {
        DrawPicture(canvas, frame.top, left + c * cw, boxTop - hh(frame.top));
        DrawPicture(canvas, frame.bottom, left + c * cw, lower);
    }
    for (int r = 0; r < rows; ++r) {
        DrawPicture(canvas, frame.left, left - w(frame.left), boxTop + r * L);
        DrawPicture(canvas, frame.right, right, boxTop + r * L);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) DrawPicture(canvas, frame.fill, left + c * cw, boxTop + r * L);
}
