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

constexpr int kTextTop = 15;  // the normal pane's text sits this far below its row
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
    int i = ring.cur;
    int rows = 0;
    while (rows < shown_rows && ring.Prev(i) != ring.cur) {
        i = ring.Prev(i);
        rows += ring.double_row[size_t(i)] ? 2 : 1;
    }
    view = i;
}

void ChatBox::ClearScreen() {
    if (!ring.HasBuffers()) return;
    ring.CompleteLine(0, Now(), false, &view);
    view = ring.cur;
    changed = 1;
    geom.dirty = 1;
}

int ChatBox::TopLineFor(int n) const {
    if (!ring.HasBuffers()) return 0;
    int i = ring.cur;
    int count = ring.double_row[size_t(i)] ? 2 : 1;
    while (count <= n && ring.Prev(i) != ring.cur) {
        i = ring.Prev(i);
        count += ring.double_row[size_t(i)] ? 2 : 1;
    }
    return i;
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
        // back_rows lines above the newest, never before the oldest stored line
        back_view = ring.cur;
        for (int k = 0; k < back_rows && back_view != ring.oldest; ++k) back_view = ring.Prev(back_view);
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

// A page is the rows the normal pane shows: no row is passed over unseen (a
// big emote's line counts its two rows).
void ChatBox::PageUp() {
    if (!ring.HasBuffers()) return;
    for (int rows = 0; rows < std::max(shown_rows, 1) && view != ring.oldest;) {
        view = ring.Prev(view);
        rows += ring.double_row[size_t(view)] ? 2 : 1;
    }
    scrolled_back = 1;
    changed = 1;
}

void ChatBox::PageDown() {
    if (!ring.HasBuffers()) return;
    // Never past the newest page, as LineDown: a pane run on to the line
    // being filled showed one line over an empty box.
    const int newest = TopLineFor(shown_rows);
    for (int rows = 0;
         rows < std::max(shown_rows, 1) && view != newest && view != ring.cur && ring.Next(view) != ring.cur;) {
        rows += ring.double_row[size_t(view)] ? 2 : 1;
        view = ring.Next(view);
    }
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
    EmoteIconSet* icons = Emotes();
    const int x0 = geom.x, y0 = geom.y;

    ChatLineStyle normal;
    normal.default_colour = default_colour;
    normal.shadow = shadow != 0;
    normal.marker = true;
    normal.emote_rise = line_h;

    // Normal pane.
    int y = y0 + (gap_rows + back_rows) * line_h + kTextTop;
    int line = view;
    int rows = 0;
    for (int guard = 0; guard < ring.line_count; ++guard) {
        if (ring.double_row[size_t(line)]) y += line_h;
        DrawChatLine(*canvas, font, icons, ring.Line(line), x0, y, normal);
        if (line == ring.cur || rows >= shown_rows) break;
        ++rows;
        line = ring.Next(line);
        y += line_h;
        if (line == ring.cur) break;
    }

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
    y = y0;
    line = back_view;
    rows = 0;
    for (int guard = 0; guard < ring.line_count; ++guard) {
        if (ring.double_row[size_t(line)]) {
            y += line_h;
            if (rows + 2 > back_rows) break;
        }
        const bool big = DrawChatLine(*canvas, font, icons, ring.Line(line), x0, y, back);
        if (line == ring.cur || rows >= back_rows) break;
        line = ring.Next(line);
        rows += big ? 2 : 1;
        y += line_h;
        if (line == ring.cur || rows >= back_rows) break;
    }
    return 0;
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
    if (scrolled_back && row >= 0 && row < back_rows) return FindRow(back_view, row, line, upperRow);
    const int first = gap_rows + back_rows;
    if (row >= first && row < page_rows) return FindRow(view, row - first, line, upperRow);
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
