#include "ui/TextBox.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "ui/ChatLineDraw.h"
#include "ui/DrawScope.h"
#include "ui/DrawingWindow.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"
#include "ui/LinkToken.h"
#include "ui/TextDraw.h"

TextBox::TextBox(MenuWindow* owner, int x, int y, int width, int height, EmoteIconSet* emoteSet)
    : ChatLineFeed(kFontHeight, emoteSet) {
    geom.Init(owner, x, y, width, height);
    geom.last_x = geom.last_y = 0;
    chars_per_line = width * 2 / kFontHeight;
    page_rows = height / kPageRowHeight;
    shade.Create(kShadeW, kShadeH);
    shade.Clear(0);
}

TextBox::~TextBox() { shade.Destroy(); }

void TextBox::SetCapacity(int lineCount, int lineLength) {
    ring.SetCapacity(lineCount, lineLength);
    Clear();
}

void TextBox::Clear() {
    ring.Clear();
    view = 0;
    scrolled = 0;
    geom.dirty = 1;
}

void TextBox::AddText(const char* text) {
    if (!text || !text[0] || !ring.HasBuffers()) return;
    ChatLineRing::Rules rules;
    rules.marker = false;
    rules.vip_escapes = false;
    rules.hard_margin = 0;
    rules.count_rule = false;
    rules.any_big_emote_doubles = true;
    const ChatLineRing::Metrics metrics = LineMetrics(chars_per_line);
    ring.Add(text, 0, Now(), rules, metrics, &view);
    geom.dirty = 1;
}

int TextBox::GetLineCount() const { return ring.Count(); }

int TextBox::GetShownLineCount() const {
    if (!ring.HasBuffers() || page_rows <= 0) return 0;
    int rows = 0, n = 0;
    for (int i = ring.cur; i != ring.oldest && n < ring.line_count; ++n) {
        i = ring.Prev(i);
        rows += RowsOf(i);
        if (n > 0 && rows > page_rows) break;
    }
    return n;
}

int TextBox::GetViewLineCount() const { return ring.HasBuffers() && page_rows > 0 ? LinesFrom(view) : 0; }

int TextBox::LinesFrom(int from) const {
    int rows = 0, n = 0;
    for (int i = from; i != ring.cur && n < ring.line_count; i = ring.Next(i), ++n) {
        rows += RowsOf(i);
        if (n > 0 && rows > page_rows) break;
    }
    return n;
}

int TextBox::RowsFrom(int from, int cap) const {
    int rows = 0;
    for (int i = from, n = 0; i != ring.cur && rows < cap && n < ring.line_count; i = ring.Next(i), ++n)
        rows += RowsOf(i);
    return rows;
}

int TextBox::PageStarts() const {
    const int starts = GetLineCount() - GetShownLineCount() + 1;
    return starts > 1 ? starts : 0;
}

int TextBox::UpdateScrolledFlag() {
    if (!ring.HasBuffers()) return scrolled = 0;
    scrolled = RowsFrom(view, page_rows) >= page_rows ? 1 : 0;
    return scrolled;
}

void TextBox::ScrollUp() {
    if (!ring.HasBuffers() || view == ring.oldest) return;
    view = ring.Prev(view);
    scrolled = 1;
    geom.dirty = 1;
}

void TextBox::ScrollDown() {
    if (!ring.HasBuffers() || view == ring.cur) return;
    if (ring.Next(view) != ring.cur) view = ring.Next(view);
    UpdateScrolledFlag();
    geom.dirty = 1;
}

void TextBox::ScrollToTop() {
    if (!ring.HasBuffers()) return;
    view = ring.oldest;
    UpdateScrolledFlag();
    scrolled = 1;
    geom.dirty = 1;
}

int TextBox::ScrollToLine(int n) {
    if (n < 0 || !ring.HasBuffers()) return -1;
    int v = ring.oldest;
    for (int k = 0; k < n; ++k) {
        v = ring.Next(v);
        if (v == ring.cur || k >= ring.line_count) return -1;  // no such line: the view stays
    }
    if (v == ring.cur) return -1;  // line n must be a stored one
    view = v;
    scrolled = 1;
    geom.dirty = 1;
    return n;
}

int TextBox::GetViewLine() const {
    if (!ring.HasBuffers() || ring.cur == ring.oldest || view == ring.oldest) return -1;
    int i = ring.oldest;
    for (int steps = 1; steps < ring.line_count; ++steps) {
        i = ring.Next(i);
        if (i == ring.cur) return -1;
        if (i == view) return steps;
    }
    return -1;
}

int TextBox::Draw(WCanvas* canvas, int dx, int dy, int64_t overrideColour) {
    if (dx != geom.last_x || dy != geom.last_y) {
        if (canvas) canvas->change = 1;
        geom.dirty = 1;
        geom.last_x = dx;
        geom.last_y = dy;
    }
    geom.x += dx;
    geom.y += dy;
    DrawAbsolute(canvas, overrideColour);
    geom.x -= dx;
    geom.y -= dy;
    return 1;
}

int TextBox::DrawAbsolute(WCanvas* canvas, int64_t overrideColour) {
    if (!ring.HasBuffers()) return 1;
    if (!canvas) return 0;
    DrawScope scope(canvas, geom, geom.dirty);
    const TextHolderScope holder(geom.x, geom.y, geom.w, geom.h, "text box");
    canvas->change = uint8_t(geom.dirty ? 1 : 0);
    if (WFont* f = Font()) AdvanceGlyphStamp(*f);
    const int64_t now = Now();
    if (expiry) {
        while (ring.oldest != ring.cur && now - ring.time[size_t(ring.oldest)] > kExpirySeconds) {
            if (view == ring.oldest) view = ring.Next(view);
            ring.oldest = ring.Next(ring.oldest);
        }
    }

    ChatLineStyle style;
    style.default_colour = default_colour;
    style.override_colour = overrideColour;
    style.emote_rise = kRowStep;
    style.fixed_emote_width = false;
    style.unit_width = kFontHeight / 3;
    style.shade = expiry ? &shade : nullptr;

    // The page from the view: each line whose rows fit (at least one), its
    // text on its last row, a big emote rising into the row above.
    EmoteIconSet* icons = Emotes();
    const int shown = LinesFrom(view);
    int rows = 0;
    for (int line = view, n = 0; n < shown; line = ring.Next(line), ++n) {
        const bool doubleRow = ring.double_row[size_t(line)] != 0;
        rows += RowsOf(line);
        style.expired = expiry && now - ring.time[size_t(line)] > kExpirySeconds;
        style.shade_double_rise = doubleRow ? kRowStep : 0;
        DrawChatLine(*canvas, font, icons, ring.Line(line), geom.x, geom.y + (rows - 1) * kRowStep, style);
    }
    // Following the newest lines: one line on per frame until they fit with a
    // row to spare (the line being filled).
    if (!scrolled && view != ring.cur && RowsFrom(view, page_rows) >= page_rows) view = ring.Next(view);
    return 0;
}

bool TextBox::HitBox(int x, int y) const { return x >= geom.x && x <= geom.x + geom.w && y <= geom.y + geom.h; }

bool TextBox::HitTestLine(int x, int y, int* line, int* flag) const {
    if (!ring.HasBuffers() || !HitBox(x, y) || y < geom.y) return false;
    const int row = (y - geom.y) / kRowStep;
    // Rows count along the ring from the view, two for a big emote's line;
    // past the stored lines is no line.
    int last = -1;
    for (int i = view, n = 0; i != ring.cur && n < ring.line_count; i = ring.Next(i), ++n) {
        last += RowsOf(i);
        if (row > last) continue;
        if (line) *line = i;
        if (flag) *flag = 0;
        return true;
    }
    return false;
}

bool TextBox::FindElementAt(int x, int y, int* lineOut, int* offsetOut) const {
    int line = 0, flag = 0;
    if (!HitTestLine(x, y, &line, &flag)) return false;
    const char* buf = ring.Line(line);
    const int len = int(strnlen(buf, size_t(ring.line_len) + 1));
    const int at = FindChatElement(buf, len, buf[0] == 1, geom.x, x, kFontHeight / 2, false);
    if (at < 0) return false;
    if (lineOut) *lineOut = line;
    if (offsetOut) *offsetOut = at;
    return true;
}

bool TextBox::HitTestQuestLink(int x, int y, int* first, int* second, int* third) const {
    int line = 0, offset = 0;
    if (!FindElementAt(x, y, &line, &offset)) return false;
    const char* at = ring.Line(line) + offset;
    return IsQuestLink(at) && ReadLinkNumbers(at, first, second, third);
}
