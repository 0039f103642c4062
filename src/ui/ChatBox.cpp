#include "ui/ChatBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "platform/FileSystem.h"
#include "ui/ChatLineDraw.h"
#include "ui/ColorCode.h"
#include "ui/DrawScope.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"
#include "ui/LinkToken.h"
#include "ui/TextDraw.h"

int g_chatBlinkCounter = 0;

namespace {

constexpr int kBlinkPeriod = 20;
constexpr int kArrowCount = 4;
constexpr int kDashFirst = 6;

}  // namespace

ChatBox::ChatBox(MenuWindow* owner, int x, int y, int width, int height, EmoteIconSet* emoteSet)
    : ChatLineFeed(kFontHeight, emoteSet) {
    geom.Init(owner, x, y, width, height);
    line_h = kFontHeight + 4;
    chars_per_line = width * 2 / kFontHeight;
    page_rows = std::max(height / line_h, kMinPageRows);
    shown_rows = page_rows - kGapRows;
    back_rows = 0;
}

ChatBox::ChatBox(MenuWindow* owner, int x, int y, int width, int height)
    : ChatBox(owner, x, y, width, height, nullptr) {}

ChatBox::~ChatBox() = default;

void ChatBox::SetCapacity(int lineCount, int lineLength) {
    ring.SetCapacity(lineCount, lineLength);
    Clear();
}

void ChatBox::Clear() {
    ring.Clear();
    view = back_view = 0;
    scrolled_back = 0;
    changed = 1;
    geom.dirty = 1;
}

void ChatBox::AddMessage(const char* text, int value) {
    changed = 1;
    geom.dirty = 1;
    if (!ring.HasBuffers()) return;
    if (text && text[0]) {
        ChatLineRing::Rules rules;  // the chat box's own rules are the defaults
        const ChatLineRing::Metrics metrics = LineMetrics(chars_per_line);
        ring.Add(text, value, Now(), rules, metrics, &view);
    }
    // The normal pane ends with the newest line.
    view = TopLineFor(shown_rows);
}

void ChatBox::ClearScreen() {
    if (!ring.HasBuffers()) return;
    ring.CompleteLine(0, Now(), false, &view);
    view = ring.cur;
    changed = 1;
    geom.dirty = 1;
}

int ChatBox::TopLineFor(int n) const { return ring.HasBuffers() ? PageEndingAt(ring.cur, n) : 0; }

int ChatBox::PageEndingAt(int end, int n) const {
    int i = end;
    for (int rows = 0; n > 0 && i != ring.oldest;) {
        rows += RowsOf(ring.Prev(i));
        if (rows > n && i != end) break;
        i = ring.Prev(i);
    }
    return i;
}

int ChatBox::LinesFrom(int from, int n) const {
    int count = 0;
    for (int i = from, rows = 0; n > 0 && i != ring.cur && count < ring.line_count; i = ring.Next(i), ++count) {
        rows += RowsOf(i);
        if (rows > n && count > 0) break;
    }
    return count;
}

void ChatBox::UpdateScrolledFlag() {
    if (!ring.HasBuffers()) return;
    int i = view;
    int steps = 0;
    while (i != ring.cur && steps < page_rows) {
        i = ring.Next(i);
        ++steps;
    }
    scrolled_back = steps >= page_rows ? 1 : 0;
}

void ChatBox::LineUp() {
    if (!ring.HasBuffers()) return;
    if (scrolled_back) {
        if (back_view != ring.oldest) back_view = ring.Prev(back_view);
    } else {
        scrolled_back = 1;
        back_view = TopLineFor(back_rows);  // the newest lines, as far as they fit the pane
    }
    changed = 1;
}

void ChatBox::LineDown() {
    if (!ring.HasBuffers()) return;
    if (scrolled_back) {
        if (back_view != TopLineFor(back_rows) && back_view != ring.cur) back_view = ring.Next(back_view);
    } else {
        if (view != TopLineFor(shown_rows) && view != ring.cur) view = ring.Next(view);
    }
    changed = 1;
}

// A page is the rows the normal pane shows: PageUp ends on the line above the
// page it leaves, PageDown starts on the line below it, so no line is passed
// over unseen (a big emote's line counts its two rows).
void ChatBox::PageUp() {
    if (!ring.HasBuffers()) return;
    view = PageEndingAt(view, std::max(shown_rows, 1));
    scrolled_back = 1;
    changed = 1;
}

void ChatBox::PageDown() {
    if (!ring.HasBuffers()) return;
    // Never past the newest page, as LineDown: a pane run on to the line
    // being filled showed one line over an empty box.
    const int newest = TopLineFor(shown_rows);
    auto age = [this](int i) { return (i - ring.oldest + ring.line_count) % ring.line_count; };
    int next = view;
    for (int k = LinesFrom(view, std::max(shown_rows, 1)); k > 0; --k) next = ring.Next(next);
    view = age(next) < age(newest) ? next : newest;
    changed = 1;
}

void ChatBox::ScrollToTop() {
    if (!ring.HasBuffers()) return;
    view = ring.oldest;
    UpdateScrolledFlag();
    changed = 1;
}

void ChatBox::ScrollToEnd() {
    view = back_view = TopLineFor(shown_rows);
    scrolled_back = 0;
    changed = 1;
}

void ChatBox::SetShownLines(int n) {
    const int rows = std::max(page_rows - kGapRows, 0);
    shown_rows = std::clamp(n, 0, rows);
    back_rows = rows - shown_rows;
    view = TopLineFor(shown_rows);
    changed = 1;
}

int ChatBox::Draw(WCanvas* canvas, int dx, int dy) {
    geom.x += dx;
    geom.y += dy;
    DrawAbsolute(canvas);
    geom.x -= dx;
    geom.y -= dy;
    return 1;
}

int ChatBox::DrawAbsolute(WCanvas* canvas) {
    if (!ring.HasBuffers()) return 1;
    if (!canvas) return 0;
    DrawScope scope(canvas, geom, geom.dirty);
    if (WFont* f = Font()) AdvanceGlyphStamp(*f);
    const int x0 = geom.x, y0 = geom.y;

    ChatLineStyle normal;
    normal.default_colour = default_colour;
    normal.shadow = shadow != 0;
    normal.marker = true;
    normal.emote_rise = line_h;

    // Normal pane.
    DrawPane(*canvas, view, shown_rows, y0 + (gap_rows + back_rows) * line_h + kTextTop, normal);

    if (ring.line_count < kBackPaneMinLines || !scrolled_back) return 0;

    // Separator.
    const int ys = y0 + (gap_rows + back_rows) * line_h - (line_h * gap_rows) / 2;
    g_chatBlinkCounter = (g_chatBlinkCounter + 1) % kBlinkPeriod;
    const uint32_t arrow = g_chatBlinkCounter / 10 ? 0x0000FF : 0xFF0000;
    if (shown_rows > 0 && shadow && font) {
        WChar glyph;
        if (glyph.Create(*font, '>', RgbToPixel(arrow))) {
            const int w = glyph.GetWidth();
            for (int k = 0; k < kArrowCount; ++k) {
                canvas->SetPos(x0 + k * w + 1, ys + 1);
                canvas->Draw(glyph, 1);
            }
        }
        if (glyph.Create(*font, '-', RgbToPixel(0xFFFFFF))) {
            const int w = glyph.GetWidth();
            for (int k = kDashFirst; k <= (geom.w / 14 + 2) * 3 - 1; ++k) {
                canvas->SetPos(x0 + k * w + 1, ys + 1);
                canvas->Draw(glyph, 1);
            }
            sep_top = ys + 1;
            sep_bottom = sep_top + w;
        }
    }

    // Scroll-back pane.
    ChatLineStyle back = normal;
    back.underline_escapes = true;
    back.emotes_need_marker = true;
    DrawPane(*canvas, back_view, back_rows, y0, back);
    return 0;
}

int ChatBox::EmptyRowsAbove(int from, int n) const {
    int rows = 0;
    for (int line = from, k = LinesFrom(from, n); k > 0; line = ring.Next(line), --k) rows += RowsOf(line);
    return std::max(n - rows, 0);
}

void ChatBox::DrawPane(WCanvas& canvas, int from, int n, int y, const ChatLineStyle& style) {
    EmoteIconSet* icons = Emotes();
    int rows = EmptyRowsAbove(from, n);
    for (int line = from, k = LinesFrom(from, n); k > 0; line = ring.Next(line), --k) {
        rows += RowsOf(line);  // the text on the line's last row, a big emote over the row above
        DrawChatLine(canvas, font, icons, ring.Line(line), geom.x, y + (rows - 1) * line_h, style);
    }
}

bool ChatBox::HitBox(int x, int y) const {
    const int top = scrolled_back ? geom.y : geom.y + (gap_rows + back_rows) * line_h;
    return x >= geom.x && x <= geom.x + geom.w && y >= top && y <= geom.y + geom.h;
}

bool ChatBox::FindRow(int from, int row, int* line, int* upperRow) const {
    int last = -1;
    int i = from;
    for (int guard = 0; guard < ring.line_count && i != ring.cur; ++guard) {
        last += ring.double_row[size_t(i)] ? 2 : 1;
        if (row <= last) {
            if (line) *line = i;
            if (upperRow) *upperRow = row != last ? 1 : 0;
            return true;
        }
        i = ring.Next(i);
    }
    return false;
}

bool ChatBox::HitTestLine(int x, int y, int* line, int* upperRow) const {
    if (!ring.HasBuffers() || !HitBox(x, y)) return false;
    const int row = (y - geom.y) / line_h;
    if (scrolled_back && row >= 0 && row < back_rows) {
        const int at = row - EmptyRowsAbove(back_view, back_rows);
        return at >= 0 && FindRow(back_view, at, line, upperRow);
    }
    const int first = gap_rows + back_rows;
    if (row >= first && row < page_rows) {
        const int at = row - first - EmptyRowsAbove(view, shown_rows);
        return at >= 0 && FindRow(view, at, line, upperRow);
    }
    return false;
}

bool ChatBox::FindElementAt(int x, int y, int* lineOut, int* offsetOut) const {
    int line = 0, upper = 0;
    if (!HitTestLine(x, y, &line, &upper)) return false;
    const char* buf = ring.Line(line);
    const int len = int(strnlen(buf + 1, size_t(ring.line_len)));
    const int at = FindChatElement(buf + 1, len, buf[0] == 1, geom.x, x, kFontHeight / 2, upper != 0);
    if (at < 0) return false;
    if (lineOut) *lineOut = line;
    if (offsetOut) *offsetOut = at + 1;
    return true;
}

bool ChatBox::HitTestPlayerLink(int x, int y, int* number, char* name, int size) const {
    int line = 0, offset = 0;
    if (!FindElementAt(x, y, &line, &offset)) return false;
    const char* at = ring.Line(line) + offset;
    if (!IsPlayerLink(at)) return false;
    LinkToken token;
    if (!ParseLinkToken(at, &token) || !token.complete) return false;
    if (number) *number = token.number1;
    if (name && size > 0) {
        std::memset(name, 0, size_t(size));
        const size_t n = std::min(std::strlen(token.name), size_t(size - 1));
        std::memcpy(name, token.name, n);
        CutHalfGbkChar(name);
    }
    return true;
}

bool ChatBox::HitTestItemLink(int x, int y, int* first, int* second, int* third) const {
    int line = 0, offset = 0;
    if (!FindElementAt(x, y, &line, &offset)) return false;
    const char* at = ring.Line(line) + offset;
    return IsItemLink(at) && ReadLinkNumbers(at, first, second, third);
}

int ChatBox::GetTagWidth(int line) const {
    if (!ring.HasBuffers() || line < 0 || line >= ring.line_count) return 0;
    const char* buf = ring.Line(line);
    const int len = 1 + int(strnlen(buf + 1, size_t(ring.line_len)));  // byte 0 is the marker
    int count = 0;
    int i = 1;
    while (i < len) {
        const uint8_t b = uint8_t(buf[i]);
        if (b == kEscByte && i + 1 < len && buf[i + 1] == ']') break;
        int n = 0, emote = 0;
        if (b == kEscByte && (n = ChatEscapeLength(buf + i, len - i)) > 0) {
            i += n;
        } else if (ReadEmoteCode(buf + i, &emote, &n)) {
            count += ChatLineRing::kEmoteChars;
            i += n;
        } else {
            ++count;
            ++i;
        }
    }
    return count > kTagMaxChars ? kTagMaxWidth : count * kTagCharWidth;
}

bool ChatBox::SaveToFile(const char* path) const {
    if (!path) return false;
    std::FILE* f = OpenAppendFile(path, "chat log");
    if (!f) return false;
    for (int k = 0; k < LineCount(); ++k) {
        const int i = (ring.oldest + k) % ring.line_count;
        std::fprintf(f, "%s\n", ring.Line(i) + 1);
    }
    std::fclose(f);
    return true;
}

ChatBox::Line ChatBox::StoredLine(int k) const {
    Line out;
    if (k < 0 || k >= LineCount()) return out;
    const int i = (ring.oldest + k) % ring.line_count;
    const char* buf = ring.Line(i);
    out.text.assign(buf + 1, strnlen(buf + 1, size_t(ring.line_len)));
    out.line_value = ring.value[size_t(i)];
    return out;
}
