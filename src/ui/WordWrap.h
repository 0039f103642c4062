// WordWrap: where a text breaks into lines no wider than a given width. Lines
// break after the last space that still fits; a text of a script written
// without spaces (Chinese, Japanese, Korean) may also break between any two of
// its characters, as it always did. A punctuation mark stays with its word: no
// line starts with a closing mark ('?', '.', '!', ',', the CJK full stop and
// comma, closing brackets), none ends with an opening bracket, so a space
// before a closing mark is no place to break. Only a word wider than a whole
// line breaks between two of its characters, never inside one (the caller's
// measure steps over whole UTF-8 characters, escapes and icons). A line feed
// always starts a new line. The spaces at a break belong to neither line.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct WrapLine {
    size_t start = 0;  // first byte of the line
    size_t end = 0;    // the byte after its last drawn byte
    int width = 0;     // its width as measured
};

// Measures the piece of text that starts at byte `at`: returns its length in
// bytes (at least 1) and sets `*width` to its width (0 for escapes).
using WrapMeasure = std::function<size_t(std::string_view text, size_t at, int* width)>;

// How a character fits a line: whole within the width, or by starting within
// it (the glyph that crosses the width stays on its line, as the glyph-by-glyph
// drawers always placed it).
enum class WrapFit { Whole, Start };

class GlyphWalker;

// The lines of `text` (empty text: no line). `maxWidth` below 1 counts as 1.
std::vector<WrapLine> WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure,
                                WrapFit fit = WrapFit::Whole);
// The same into `lines`, emptied first: the room it has is kept, so a caller
// that keeps its vector wraps without allocating once the vector has grown.
void WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure, WrapFit fit,
               std::vector<WrapLine>& lines);

// The lines of `text` as `walk` (set up over it, from its first byte) makes
// its glyphs: what the walker reads as escapes takes no room, a character
// takes its glyph's width. Into `lines` as WrapWords fills them; the glyphs'
// widths are noted in a buffer of the thread's that is kept for the next
// text, so that a wrapped text drawn every frame allocates nothing.
void WrapWalked(GlyphWalker& walk, std::string_view text, int maxWidth, WrapFit fit, std::vector<WrapLine>& lines);

// The characters of the scripts written without spaces, where a line may break
// between any two characters.
bool WrapsAnywhere(uint32_t code);
// Marks that close what comes before them (no line starts with one) and
// brackets that open what follows (no line ends with one).
bool IsClosingMark(uint32_t code);
bool IsOpeningMark(uint32_t code);
