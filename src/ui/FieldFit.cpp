#include "ui/FieldFit.h"

#include <algorithm>

#include "core/Utf8.h"
#include "engine/WFont.h"
#include "ui/GlyphWalker.h"

int FieldTextWidth(WFont* font, const char* text, int from, int to, int half, uint32_t mask) {
    int width = 0;
    if (!font || !font->IsValid()) {
        for (int i = from; i < to && text[i]; i += mask ? 1 : Utf8StepOf(uint8_t(text[i])))
            width += (mask ? mask : uint8_t(text[i])) < 0x80 ? half : 2 * half;
        return width;
    }
    GlyphWalker walk(*font, text, 0, from, to);
    if (mask) walk.MaskWith(mask);
    while (walk.Next()) width += walk.PressWidth(half);
    return width;
}

int FirstShownForCaret(int start, int caret, int length, int fieldWidth, int endRoom, const FieldPieces& pieces) {
    caret = std::clamp(caret, 0, length);
    start = std::clamp(start, 0, caret);
    const int need = caret < length ? pieces.width(caret, pieces.next(caret)) : endRoom;
    int width = pieces.width(start, caret);
    while (start < caret && width + need > fieldWidth) {
        const int next = pieces.next(start);
        width -= pieces.width(start, next);
        start = next;
    }
    int tail = pieces.width(start, length) + endRoom;
    while (start > 0) {
        const int previous = pieces.previous(start);
        const int step = pieces.width(previous, start);
        if (tail + step > fieldWidth) break;
        tail += step;
        start = previous;
    }
    return start;
}
