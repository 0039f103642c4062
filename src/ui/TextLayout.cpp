#include "ui/TextLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"
#include "ui/GlyphWalker.h"
#include "ui/TcbImage.h"
#include "ui/TextDraw.h"

int FindGlyph(uint32_t code, const WGlyphEntry* table, int n) {
    int lo = 0, hi = n - 1;
    if (!table) hi = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const uint32_t c = table[mid].code;
        if (c == code) return mid;
        if (code < c)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1 - lo;
}

int FindGlyph(uint32_t code, const WFont& font) { return FindGlyph(code, font.GlyphTable(), font.GlyphCount()); }

namespace {

// Makes `glyph` the outline of `code` in `pixel` (see DrawGlyphOutline); false
// when there is none to draw.
bool MakeGlyphOutline(WChar& glyph, WFont& font, WFont& outlineFont, uint32_t code, uint16_t pixel) {
    if (&font == &outlineFont) return false;  // the outline needs a font of its own
    if (FindGlyph(code, outlineFont) >= 0) {
        const WGlyph* held = outlineFont.FindChar(code);
        if (held && held->wider && glyph.Create(outlineFont, code, pixel)) return true;
    }
    const WGlyph* src = font.GetChar(code);
    WGlyph* out = outlineFont.GetWiderChar(code);
    if (!src || !out || !out->coverage) return false;
    out->left = src->left;
    out->top = src->top;
    std::memset(out->coverage, 0, size_t(out->w) * size_t(out->h));
    const uint8_t v = uint8_t(outlineFont.outline_coverage ? outlineFont.outline_coverage : WFont::kCoverageMax);
    const int W = std::min(src->w, out->w - 2), H = std::min(src->h, out->h - 2);
    // Source pixel (r, c) sits at (r + 1, c + 1) of the outline record, which
    // covers the three-by-three block around every inked pixel: the eight
    // neighbours (corners too, and past the cell's right and bottom ends) and
    // the pixel itself, so that a letter's faint edge lies over the outline
    // rather than over whatever the text is drawn on.
    if (src->coverage && W > 0 && H > 0) {
        const size_t ow = size_t(out->w);
        for (int r = 0; r < H; ++r) {
            const uint8_t* row = src->coverage + size_t(r) * size_t(src->w);
            for (int c = 0; c < W; ++c) {
                if (!row[c]) continue;
                uint8_t* block = out->coverage + size_t(r) * ow + size_t(c);
                for (int dr = 0; dr < 3; ++dr) std::memset(block + size_t(dr) * ow, v, 3);
            }
        }
    }
    return glyph.Create(outlineFont, code, pixel);
}

}  // namespace

void DrawGlyphOutline(WCanvas& canvas, WFont& font, WFont& outlineFont, uint32_t code, uint16_t pixel) {
    WChar glyph;
    if (MakeGlyphOutline(glyph, font, outlineFont, code, pixel)) canvas.Draw(glyph, 0);
}

void DrawOutlinedText(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y,
                      uint16_t pixel) {
    OutlinedTextRun::Walk(canvas, font, outlineFont, text, x, y, pixel, nullptr);
}

void OutlinedTextRun::Walk(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y,
                           uint16_t pixel, KeptGlyphs* keep) {
    if (!text) return;
    AdvanceGlyphStamp(font);
    AdvanceGlyphStamp(outlineFont);
    GlyphWalker walk(font, text, pixel);
    walk.ReadColorEscapes(PixelToRgb(pixel), ColorTable::Outline);
    walk.x = x;
    walk.y = y;
    WChar outline;
    while (walk.Next() && (walk.Code() & 0xFFFF) != 0 && walk.Made()) {
        walk.Draw(canvas);
        if (keep) keep->Add(walk.Glyph(), walk.x - x, walk.y - y);
        canvas.SetPos(walk.x - 1, walk.y - 1);
        if (MakeGlyphOutline(outline, font, outlineFont, walk.Code(), 0)) {
            canvas.Draw(outline, 0);
            if (keep) keep->Add(outline, walk.x - 1 - x, walk.y - 1 - y);
        }
        if (keep) keep->EndAt(walk.x - 1 - x, walk.y - 1 - y);
        walk.x += walk.Width() + 2;  // room for the outline
    }
}

void OutlinedTextRun::Draw(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y,
                           uint16_t pixel) {
    if (!text) return;
    if (!Holds(font, outlineFont, text, pixel)) {
        Keep(font, outlineFont, text, pixel);
        Walk(canvas, font, outlineFont, text, x, y, pixel, glyphs_.Kept() ? &glyphs_ : nullptr);
        return;
    }
    AdvanceGlyphStamp(font);
    AdvanceGlyphStamp(outlineFont);
    glyphs_.Draw(canvas, x, y);
}

bool OutlinedTextRun::Holds(const WFont& font, const WFont& outlineFont, const char* text, uint16_t pixel) const {
    return glyphs_.Kept() && font_ == &font && outline_font_ == &outlineFont && font_generation_ == font.Generation() &&
           outline_generation_ == outlineFont.Generation() && pixel_ == pixel &&
           std::strncmp(text_, text, sizeof text_) == 0 && glyphs_.Current();
}

void OutlinedTextRun::Keep(const WFont& font, const WFont& outlineFont, const char* text, uint16_t pixel) {
    Clear();
    const size_t len = strnlen(text, sizeof text_);
    if (len >= sizeof text_) return;  // too long to keep: drawn as it comes
    std::memcpy(text_, text, len + 1);
    font_ = &font;
    outline_font_ = &outlineFont;
    font_generation_ = font.Generation();
    outline_generation_ = outlineFont.Generation();
    pixel_ = pixel;
    glyphs_.Start(kMaxPieces);
}

void OutlinedTextRun::Clear() {
    glyphs_.Clear();
    font_ = outline_font_ = nullptr;
    text_[0] = 0;
}

namespace {

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// Ends the output at a cut: drops the line feed at d - 1 and whole characters
// before it until at least `bytes` bytes are gone, then writes up to three dots
// within `room`. Returns the new end.
size_t MarkCut(char* dst, size_t d, size_t room, size_t bytes) {
    if (d > 0) --d;  // the line feed
    size_t dropped = 0;
    while (d > 0 && dropped < bytes) {
        size_t start = d - 1;
        while (start > 0 && IsContinuation(uint8_t(dst[start]))) --start;
        dropped += d - start;
        d = start;
    }
    std::memset(dst + d, 0, room - d);
    for (int k = 0; k < 3 && d < room; ++k) dst[d++] = '.';
    return d;
}

}  // namespace

const char* WrapTextByColumns(char* dst, int size, const char* text, int columns, int maxLines) {
    if (!text || !*text) {
        if (dst && size > 0) std::memset(dst, 0, size_t(size));
        return nullptr;
    }
    if (!dst || size < 1) return text;
    std::memset(dst, 0, size_t(size));
    if (columns < 1) columns = 1;
    const size_t len = std::strlen(text);
    const size_t room = size_t(size) - 1;  // the terminator always stays
    size_t i = 0, d = 0;
    long col = 0, limit = columns;
    int lines = 0;
    auto lineBreak = [&]() -> bool {  // true when the line limit is reached
        dst[d++] = '\n';
        limit += columns;
        ++lines;
        return maxLines > 0 && lines >= maxLines;
    };
    while (i < len) {
        if (d >= room) return text + i;  // destination full
        const uint8_t c = uint8_t(text[i]);
        if (c >= 0x80) {
            if (col >= limit) {
                if (lineBreak()) {
                    MarkCut(dst, d, room, 2);
                    return text + i;
                }
                continue;
            }
            const size_t n = std::min(size_t(Utf8StepOf(c)), len - i);
            if (d + n > room) return text + i;
            std::memcpy(dst + d, text + i, n);
            d += n;
            i += n;
            col += 2;
            continue;
        }
        if (c == '\n') {
            ++lines;
            if (maxLines > 0 && lines >= maxLines) {
                for (int k = 0; k < 3 && d < room; ++k) dst[d++] = '.';
                return text + i + 1;
            }
            dst[d++] = '\n';
            ++i;
            ++col;
            limit = col + columns;  // a fresh line of full width
            continue;
        }
        // An escape's bytes take no columns: its length moves the limit on
        // (an escape never starts a new line: the limit has just moved past it).
        if (c == kEscByte) limit += ColorEscapeLength(text + i, len - i);
        if (col > limit) {
            if (lineBreak()) {
                MarkCut(dst, d, room, 1);
                return text + i;
            }
            continue;
        }
        dst[d++] = char(c);
        ++i;
        ++col;
    }
    return nullptr;
}

char* FormatNumberGrouped(int value, char* dst, int size, int group, char separator) {
    if (!dst) return nullptr;
    if (size < 1) return dst;
    std::memset(dst, 0, size_t(size));
    char digits[100];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    const size_t room = size_t(size) - 1;
    size_t d = 0;
    auto put = [&](char ch) {
        if (d < room) dst[d++] = ch;
    };
    if (group < 1) {
        for (int k = 0; k < n; ++k) put(digits[k]);
        return dst;
    }
    int first = n % group;
    if (first == 0 && n >= group) first = group;
    int k = 0;
    for (; k < first; ++k) put(digits[k]);
    while (k < n) {
        put(separator);
        for (int g = 0; g < group && k < n; ++g, ++k) put(digits[k]);
    }
    return dst;
}

namespace {

int PieceW(const TcbImage* p) { return p && p->HasPicture() ? p->w : 0; }
int PieceH(const TcbImage* p) { return p && p->HasPicture() ? p->h : 0; }
void DrawPiece(WCanvas& canvas, const TcbImage* p, int x, int y) {
    if (!p || !p->HasPicture()) return;
    canvas.SetPos(x, y);
    canvas.Draw(p->sprite, 0);
}

}  // namespace

void DrawTiledFrame(WCanvas& canvas, int x, int y, int& width, int& height,
                    const TcbImage* const set[kFramePieceCount]) {
    if (!set) return;
    const int cw = PieceW(set[kFrameCentre]), ch = PieceH(set[kFrameCentre]);
    const int lw = PieceW(set[kFrameLeft]), rw = PieceW(set[kFrameRight]);
    const int th = PieceH(set[kFrameTop]), bh = PieceH(set[kFrameBottom]);
    const int n = cw > 0 ? std::max(0, (width - lw - rw + cw - 1) / cw) : 0;
    const int m = ch > 0 ? std::max(0, (height - th - bh + ch - 1) / ch) : 0;
    width = lw + n * cw + rw;
    height = th + m * ch + bh;
    const int rx = x + lw + n * cw, by = y + th + m * ch;
    DrawPiece(canvas, set[kFrameTopLeft], x + 1, y);
    DrawPiece(canvas, set[kFrameTopRight], rx, y);
    DrawPiece(canvas, set[kFrameBottomLeft], x + 1, by);
    DrawPiece(canvas, set[kFrameBottomRight], rx, by);
    for (int i = 0; i < n; ++i) {
        DrawPiece(canvas, set[kFrameTop], x + lw + i * cw, y);
        DrawPiece(canvas, set[kFrameBottom], x + lw + i * cw, by);
    }
    for (int j = 0; j < m; ++j) {
        DrawPiece(canvas, set[kFrameLeft], x, y + th + j * ch);
        DrawPiece(canvas, set[kFrameRight], rx, y + th + j * ch);
        for (int i = 0; i < n; ++i) DrawPiece(canvas, set[kFrameCentre], x + lw + i * cw, y + th + j * ch);
    }
}

void DrawTiledFrame(WCanvas& canvas, int x, int y, int& width, int& height, const TcbImage (&set)[kFramePieceCount]) {
    const TcbImage* ptrs[kFramePieceCount];
    for (int k = 0; k < kFramePieceCount; ++k) ptrs[k] = &set[k];
    DrawTiledFrame(canvas, x, y, width, height, ptrs);
}
