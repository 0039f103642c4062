#include "ui/WordWrap.h"

#include <algorithm>
#include <string_view>

#include "core/Utf8.h"
#include "ui/GlyphWalker.h"

namespace {

// The character at byte `at` (0 past the end).
uint32_t CodeAt(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    const uint8_t lead = uint8_t(text[at]);
    const int step = Utf8StepOf(lead);
    if (step == 1) return lead;
    if (step > 4 || size_t(step) > text.size() - at) return 0xFFFD;
    uint32_t code = lead & (0x7F >> step);
    for (int k = 1; k < step; ++k) code = (code << 6) | (uint8_t(text[at + size_t(k)]) & 0x3F);
    return code;
}

}  // namespace

bool WrapsAnywhere(uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsClosingMark(uint32_t c) {
    // ASCII, the CJK comma and full stop, closing brackets, full-width forms, the ellipsis.
    constexpr std::u32string_view kMarks =
        U"!),.:;?]}\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301B"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\u2026";
    return c != 0 && kMarks.find(char32_t(c)) != std::u32string_view::npos;
}

bool IsOpeningMark(uint32_t c) {
    constexpr std::u32string_view kMarks =
        U"([{\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\uFF08\uFF3B\uFF5B";
    return c != 0 && kMarks.find(char32_t(c)) != std::u32string_view::npos;
}

std::vector<WrapLine> WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure, WrapFit fit) {
    std::vector<WrapLine> lines;
    WrapWords(text, maxWidth, measure, fit, lines);
    return lines;
}

void WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure, WrapFit fit,
               std::vector<WrapLine>& lines) {
    lines.clear();
    maxWidth = std::max(maxWidth, 1);
    const auto fits = [&](int before, int width) {
        return width == 0 || (fit == WrapFit::Start ? before < maxWidth : before + width <= maxWidth);
    };
    const size_t n = text.size();
    size_t at = 0;
    while (at < n) {
        WrapLine line{at, at, 0};
        // The line as it stands at its last place to break, and where the next
        // line starts after a break there.
        WrapLine cut{};
        size_t resume = 0;
        bool canCut = false;
        uint32_t last = 0;  // the last character on the line (0: none yet)
        bool ended = false;
        size_t i = at;
        while (i < n) {
            if (text[i] == '\n') {
                line.end = i;
                at = i + 1;
                ended = true;
                break;
            }
            if (text[i] == ' ') {
                // A run of spaces: the line may end before it, unless what
                // follows is a mark that belongs to the word before.
                size_t j = i;
                while (j < n && text[j] == ' ') ++j;
                const bool markNext = IsClosingMark(CodeAt(text, j));
                if ((line.end > line.start || line.width > 0) && !markNext) {
                    cut = line;
                    resume = j;
                    canCut = true;
                }
                int runWidth = 0;
                for (size_t k = i; k < j; ++k) {
                    int sw = 0;
                    measure(text, k, &sw);
                    runWidth += sw;
                }
                if (!fits(line.width, runWidth)) {
                    if (markNext && canCut) {
                        line = cut;
                        at = resume;
                    } else {
                        line.end = i;
                        at = j;
                    }
                    ended = true;
                    break;
                }
                line.width += runWidth;
                line.end = j;
                last = ' ';
                i = j;
                continue;
            }
            int w = 0;
            const size_t len = std::clamp<size_t>(measure(text, i, &w), 1, n - i);
            const uint32_t code = CodeAt(text, i);
            const bool drawn = code >= 0x20;  // not an escape's
            // Between two characters of a script written without spaces a line
            // may break anywhere, but not before a closing mark or after an
            // opening one.
            if (drawn && last > ' ' && (WrapsAnywhere(last) || WrapsAnywhere(code)) && !IsClosingMark(code) &&
                !IsOpeningMark(last)) {
                cut = line;
                resume = i;
                canCut = true;
            }
            if (!fits(line.width, w) && line.end > line.start) {
                if (canCut) {
                    line = cut;
                    at = resume;
                } else {
                    at = i;  // the word is wider than a line: it breaks here
                }
                ended = true;
                break;
            }
            line.width += w;
            i += len;
            line.end = i;
            if (drawn) last = code;
        }
        if (!ended) at = n;
        // Spaces at the end of a line are not part of it.
        while (line.end > line.start && text[line.end - 1] == ' ') {
            int sw = 0;
            measure(text, line.end - 1, &sw);
            line.width -= sw;
            --line.end;
        }
        lines.push_back(line);
    }
}

void WrapWalked(GlyphWalker& walk, std::string_view text, int maxWidth, WrapFit fit, std::vector<WrapLine>& lines) {
    // Each piece's bytes and width by its first byte: a character, or the
    // escapes before one. The buffer stays with the thread for the next text
    // (given back after a text longer than any drawn every frame).
    struct Piece {
        uint32_t bytes;
        int width;
    };
    constexpr size_t kKeptPieces = size_t(1) << 16;
    thread_local std::vector<Piece> pieces;
    pieces.assign(text.size(), Piece{0, 0});
    size_t from = 0;
    while (walk.Next()) {
        const size_t start = size_t(walk.Start()), end = size_t(walk.Pos());
        if (start >= text.size() || end > text.size()) break;
        if (start > from) pieces[from].bytes = uint32_t(start - from);
        pieces[start] = Piece{uint32_t(end - start), walk.AtLineFeed() ? 0 : walk.Width()};
        from = end;
    }
    if (from < text.size()) pieces[from].bytes = uint32_t(text.size() - from);  // what the walker did not take
    WrapWords(
        text, maxWidth,
        [](std::string_view, size_t at, int* w) {
            *w = pieces[at].width;
            return size_t(std::max<uint32_t>(pieces[at].bytes, 1));
        },
        fit, lines);
    if (pieces.capacity() > kKeptPieces) {
        pieces.clear();
        pieces.shrink_to_fit();
    }
}
