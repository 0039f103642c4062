#include "ui/FontDesc.h"

#include <cstring>

namespace {

template <typename T>
int Order(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

}  // namespace

FontDesc FontDesc::Of(int height, int width, int weight, const char* face) {
    FontDesc d;
    d.height = height;
    d.width = width;
    d.weight = weight;
    if (face) d.SetFace(face);
    return d;
}

void FontDesc::SetFace(const char* name) {
    std::memset(face, 0, sizeof face);
    if (!name) return;
    size_t n = strnlen(name, kFaceSize - 1);
    if (n == size_t(kFaceSize - 1) && name[n] != 0) {
        // cut before a character that would lose its trailing bytes
        while (n > 0 && (static_cast<uint8_t>(name[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(face, name, n);
}

int FontDesc::Compare(const FontDesc& o) const {
    if (int r = Order(height, o.height)) return r;
    if (int r = Order(width, o.width)) return r;
    if (int r = Order(weight, o.weight)) return r;
    if (int r = Order(option, o.option)) return r;
    for (int i = 0; i < kFaceSize; ++i) {
        const uint8_t a = static_cast<uint8_t>(face[i]), b = static_cast<uint8_t>(o.face[i]);
        if (a != b) return a > b ? 1 : -1;
        if (a == 0) break;
    }
    if (int r = Order(charset, o.charset)) return r;
    if (int r = Order(escapement, o.escapement)) return r;
    if (int r = Order(orientation, o.orientation)) return r;
    if (int r = Order(italic, o.italic)) return r;
    if (int r = Order(underline, o.underline)) return r;
    if (int r = Order(strike_out, o.strike_out)) return r;
    if (int r = Order(out_precision, o.out_precision)) return r;
    if (int r = Order(clip_precision, o.clip_precision)) return r;
    if (int r = Order(quality, o.quality)) return r;
    return Order(pitch_and_family, o.pitch_and_family);
}
