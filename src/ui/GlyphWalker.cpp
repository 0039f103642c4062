#include "ui/GlyphWalker.h"

#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"

GlyphWalker::GlyphWalker(WFont& font, const char* text, uint16_t pixel, int pos, int end)
    : font_(font), text_(text ? text : ""), pos_(pos < 0 ? 0 : pos), end_(end), pixel_(pixel) {}

void GlyphWalker::ReadColorEscapes(uint32_t defaultColour, ColorTable table) {
    escapes_ = true;
    reader_ = nullptr;
    table_ = table;
    default_colour_ = colour_ = defaultColour;
    pixel_ = RgbToPixel(colour_);
}

void GlyphWalker::ReadEscapes(EscapeReader reader, uint32_t colour) {
    escapes_ = reader != nullptr;
    reader_ = reader;
    colour_ = colour;
    pixel_ = RgbToPixel(colour_);
}

bool GlyphWalker::SkipEscape() {
    if (!escapes_ || uint8_t(text_[pos_]) != kEscByte) return false;
    const size_t left = strnlen(text_ + pos_, size_t(end_ - pos_));
    const int taken = reader_ ? reader_(text_ + pos_, left, colour_)
                              : ConsumeColorEscape(text_ + pos_, left, default_colour_, table_, colour_);
    pos_ += taken > 0 ? taken : 1;  // the ESC byte at least, so the walk always moves on
    pixel_ = RgbToPixel(colour_);
    return true;
}

bool GlyphWalker::Next() {
    at_line_feed_ = false;
    made_ = false;
    while (!AtEnd() && SkipEscape()) {}
    if (AtEnd()) return false;
    start_ = pos_;
    if (line_feeds_ && text_[pos_] == '\n') {
        ++pos_;
        at_line_feed_ = true;
        code_ = '\n';
        glyph_.Destroy();
        return true;
    }
    int next = pos_;
    const uint32_t code = mask_ ? (++next, mask_) : DecodeUtf8Char(text_, &next);
    if (code == 0 || (whole_chars_ && next > end_)) return false;
    pos_ = next;
    code_ = code;
    made_ = glyph_.Create(font_, code, pixel_);
    return true;
}

void GlyphWalker::Draw(WCanvas& canvas, int mode) const {
    canvas.SetPos(x, y);
    canvas.Draw(glyph_, mode);
}

int GlyphWalker::CharacterUnder(int px, int half, int past) {
    while (Next()) {
        const int width = PressWidth(half);
        if (px < x + width) return Start();
        x += width;
    }
    return past;
}
