#include "windows/info/HelpTextView.h"

#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "ui/TextDraw.h"
#include "windows/info/HelpData.h"

namespace {

// One UTF-8 character at `pos` (bounded by the text): its code, its bytes
// (terminated) and the position after it. Code 0 at the end or at a NUL.
uint32_t CharAt(std::string_view text, size_t pos, char (&bytes)[8], size_t* next) {
    const size_t step = size_t(Utf8StepOf(uint8_t(text[pos])));
    const size_t n = pos + step <= text.size() ? step : text.size() - pos;
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, text.data() + pos, n);
    int at = 0;
    const uint32_t code = DecodeUtf8Char(bytes, &at);
    *next = pos + (at > 0 ? size_t(at) : n);
    return code;
}

int TextWidth(std::string_view text, const HelpTextView::Measure& measure) {
    int width = 0;
    char bytes[8];
    for (size_t pos = 0, next = 0; pos < text.size(); pos = next) {
        const uint32_t code = CharAt(text, pos, bytes, &next);
        if (code == 0) break;
        width += measure(code);
    }
    return width;
}

// The flow of a page from `start`: glyphs and links placed along the line,
// lines ended at LF, at the view width and before a link that would pass it.
// Layout and drawing share it, so that the stored line starts are where the
// drawing breaks its lines. Each callback returns false to stop the flow.
struct Flow {
    std::function<bool(uint32_t code, const char* bytes, int x)> glyph;
    std::function<bool(const help::LinkMarkup& link, int x, int width)> link;
    std::function<bool(size_t next_start)> line_end;
};

// The width of the word at `pos`: its characters up to a blank, a line break,
// a link or the end.
int WordWidth(std::string_view text, size_t pos, const HelpTextView::Measure& measure) {
    int width = 0;
    char bytes[8];
    help::LinkMarkup link;
    for (size_t next = pos; pos < text.size(); pos = next) {
        if (text[pos] == ' ' || text[pos] == '\r' || text[pos] == '\n' || help::ParseLinkMarkup(text, pos, link)) break;
        const uint32_t code = CharAt(text, pos, bytes, &next);
        if (code == 0) break;
        width += measure(code);
    }
    return width;
}

// Lines break between words: a word that would pass the view's width starts
// the next line, a word wider than the whole view breaks where it reaches the
// width, and the blanks at a break are dropped. A line feed keeps its blanks.
void Walk(std::string_view text, size_t start, const HelpTextView::Measure& measure, int fontHeight, const Flow& f) {
    constexpr int kWidth = HelpTextView::kWidth;
    int x = 0;
    size_t pos = start;
    char bytes[8];
    help::LinkMarkup link;
    bool inWord = false;
    // Ends the line before `pos`; the next one starts after the blanks there.
    const auto wrap = [&]() {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        x = 0;
        return f.line_end(pos);
    };
    while (pos < text.size()) {
        if (help::ParseLinkMarkup(text, pos, link)) {
            const int estimate = help::EstimateWidth(link.display, fontHeight);
            if (estimate >= kWidth) return;
            const int width = TextWidth(link.display, measure);
            if (x > 0 && (x + estimate >= kWidth || x + width > kWidth) && !wrap()) return;
            if (!f.link(link, x, width)) return;
            x += width;
            pos = link.end;
            inWord = false;
        } else if (text[pos] == '\r') {
            ++pos;
            continue;
        } else if (text[pos] == '\n') {
            ++pos;
            if (!f.line_end(pos)) return;
            x = 0;
            inWord = false;
            continue;
        } else {
            const bool blank = text[pos] == ' ';
            if (!blank && !inWord && x > 0 && x + WordWidth(text, pos, measure) > kWidth) {
                if (!wrap()) return;
                continue;
            }
            inWord = !blank;
            size_t next = pos;
            const uint32_t code = CharAt(text, pos, bytes, &next);
            if (code == 0) return;
            const int width = measure(code);
            if (x > 0 && x + width > kWidth) {
                if (!wrap()) return;
                continue;
            }
            if (!f.glyph(code, bytes, x)) return;
            x += width;
            pos = next;
        }
        if (x >= kWidth && !wrap()) return;
    }
}

}  // namespace

HelpTextView::Measure FontMeasure(WFont* font) {
    return [font](uint32_t code) {
        if (!font || code < 0x20) return 0;
        const WGlyph* g = font->GetCharForDraw(code);
        return g ? g->advance : 0;
    };
}

int HelpTextView::Layout(std::string_view text, const Measure& measure, int fontHeight) {
    std::memset(line_starts, 0, sizeof line_starts);
    line_count = 0;
    Flow f;
    f.glyph = [](uint32_t, const char*, int) { return true; };
    f.link = [](const help::LinkMarkup&, int, int) { return true; };
    f.line_end = [this](size_t next) {
        if (line_count + 1 >= kMaxLines) return false;
        line_starts[++line_count] = int(next);
        return true;
    };
    Walk(text, 0, measure, fontHeight, f);
    return line_count;
}

void HelpTextView::Draw(WCanvas* canvas, std::string_view text, HelpLinkRecord* links, int linkCount, int ox, int oy,
                        WFont* font, uint32_t colour) {
    for (int i = 0; i < linkCount; ++i) links[i] = HelpLinkRecord{};
    if (!canvas || !font) return;
    const int fontHeight = font->GetHeight();
    const int rowStep = fontHeight + 2;
    const Measure measure = FontMeasure(font);
    AdvanceGlyphStamp(*font);
    int line = first_line < 0 ? 0 : (first_line > line_count ? line_count : first_line);
    const size_t start = size_t(LineStart(line));
    int rowY = 0;
    int linkIndex = 0;
    auto put = [&](const char* bytes, int px, int py, uint32_t rgb) {
        canvas->SetPos(px, py);
        font->Draw(*canvas, bytes, rgb);
    };
    Flow f;
    f.glyph = [&](uint32_t, const char* bytes, int x) {
        put(bytes, ox + x, oy + rowY, colour);
        return true;
    };
    f.link = [&](const help::LinkMarkup& link, int x, int width) {
        const bool live = !link.target.empty();
        int px = ox + x;
        char bytes[8];
        for (size_t pos = 0, next = 0; pos < link.display.size(); pos = next) {
            const uint32_t code = CharAt(link.display, pos, bytes, &next);
            if (code == 0) break;
            if (live) put("_", px, oy + rowY + 1, link.colour);
            put(bytes, px, oy + rowY, link.colour);
            px += measure(code);
        }
        if (linkCount > 0) {
            HelpLinkRecord& r = links[linkIndex];
            r.colour = link.colour;
            r.display = link.display;
            r.target = link.target;
            if (live) {
                r.x = x;
                r.y = rowY;
                r.width = width;
                r.height = rowStep;
            }
            linkIndex = (linkIndex + 1) % linkCount;
        }
        return true;
    };
    f.line_end = [&](size_t) {
        rowY += rowStep;
        return rowY < kHeight;
    };
    Walk(text, start, measure, fontHeight, f);
}
