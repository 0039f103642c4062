#include "PictureWriter.h"

#include <algorithm>
#include <limits>

#include "PictureEncoder.h"
#include "PictureQuantizer.h"

namespace {

constexpr size_t kPaletteBytes = 512;
// Keeps every offset inside a signed 32-bit value.
constexpr size_t kMaxFileBytes = size_t(std::numeric_limits<int32_t>::max());

Bytes Fail(std::string* err, const std::string& msg) {
    if (err) *err = msg;
    return {};
}

void Put16(Bytes& b, int v) {
    uint16_t u = uint16_t(int16_t(v));
    b.push_back(uint8_t(u));
    b.push_back(uint8_t(u >> 8));
}

void Put32(Bytes& b, uint32_t u) {
    b.push_back(uint8_t(u));
    b.push_back(uint8_t(u >> 8));
    b.push_back(uint8_t(u >> 16));
    b.push_back(uint8_t(u >> 24));
}

void PutMagic(Bytes& b, const char* magic) { b.insert(b.end(), magic, magic + 4); }

void PutPalette(Bytes& b, const Palette565& palette) {
    for (uint16_t p : palette) Put16(b, int16_t(p));
}

int32_t Get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool FitsInt16(int v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

}  // namespace

PictureHeader HeaderFromSprite(const Bytes& sprite) {
    PictureHeader h;
    if (sprite.size() < 16) return PictureHeader{0, 0, 0, 0, 1};
    h.x = int16_t(Get32(sprite.data()));
    h.y = int16_t(Get32(sprite.data() + 4));
    h.w = int16_t(Get32(sprite.data() + 8));
    h.h = int16_t(Get32(sprite.data() + 12));
    h.extra = 1;
    return h;
}

Bytes MakeTcb(const Palette565& palette, const Bytes& sprite, TcbForm form, std::optional<PictureHeader> header,
              std::string* err) {
    if (sprite.size() > kMaxFileBytes - 12 - kPaletteBytes) return Fail(err, "sprite data too large");
    Bytes out;
    out.reserve(12 + kPaletteBytes + sprite.size());
    if (form == TcbForm::Plain) {
        PutMagic(out, "TCB ");
    } else {
        PictureHeader h = header ? *header : HeaderFromSprite(sprite);
        PutMagic(out, "TCB+");
        Put16(out, h.w);
        Put16(out, h.h);
        Put16(out, h.x);
        Put16(out, h.y);
    }
    PutPalette(out, palette);
    out.insert(out.end(), sprite.begin(), sprite.end());
    return out;
}

Bytes MakeTca(const Palette565& palette, const std::vector<Bytes>& frames, TcaForm form,
              std::optional<PictureHeader> header, const std::vector<int>& storeOrder, std::string* err) {
    size_t n = frames.size();
    if (n == 0) return Fail(err, "an animation needs at least one frame");
    if (n > size_t(std::numeric_limits<int16_t>::max())) return Fail(err, "too many frames");
    std::vector<int> order(n);
    if (storeOrder.empty()) {
        for (size_t i = 0; i < n; ++i) order[i] = int(i);
    } else {
        if (storeOrder.size() != n) return Fail(err, "store order does not name every frame once");
        std::vector<bool> seen(n, false);
        for (int f : storeOrder) {
            if (f < 0 || size_t(f) >= n || seen[size_t(f)])
                return Fail(err, "store order does not name every frame once");
            seen[size_t(f)] = true;
        }
        order = storeOrder;
    }
    size_t total = 0;
    for (const Bytes& f : frames) total += f.size();
    size_t tableEnd = kPaletteBytes + 4 * n;
    if (total > kMaxFileBytes - 16 - tableEnd) return Fail(err, "frame data too large");

    // Position of each frame's data, counted from the first palette byte.
    std::vector<uint32_t> offset(n);
    size_t pos = tableEnd;
    for (int f : order) {
        offset[size_t(f)] = uint32_t(pos);
        pos += frames[size_t(f)].size();
    }

    Bytes out;
    out.reserve(16 + pos);
    if (form == TcaForm::Plain) {
        PutMagic(out, "TCA ");
        Put16(out, int(n));
        Put16(out, 0);
    } else {
        PictureHeader h = header ? *header : HeaderFromSprite(frames[0]);
        PutMagic(out, "TCA+");
        Put16(out, int(n));
        Put16(out, h.w);
        Put16(out, h.h);
        Put16(out, h.x);
        Put16(out, h.y);
        Put16(out, h.extra);
    }
    PutPalette(out, palette);
    for (uint32_t o : offset) Put32(out, o);
    for (int f : order) out.insert(out.end(), frames[size_t(f)].begin(), frames[size_t(f)].end());
    return out;
}

Bytes MakeTcp(const Palette565& palette, const std::vector<Bytes>& frames, const TcpLayout& layout, std::string* err) {
    const int D = layout.dirs, F = layout.framesPerDir;
    if (D <= 0 || F <= 0 || D > std::numeric_limits<int16_t>::max() || F > std::numeric_limits<int16_t>::max() ||
        size_t(D) * size_t(F) > (kMaxFileBytes / 8))
        return Fail(err, "direction and frame counts must be positive");
    const bool marked = layout.form == TcpForm::Hash || layout.form == TcpForm::Dollar;
    int stored = 0;
    for (int d = 0; d < D; ++d) {
        int s = d < 8 ? layout.source[size_t(d)] : -1;
        if (s >= 0 && !marked) return Fail(err, "only \"TCP#\" and \"TCP$\" sets mark directions");
        if (s < 0) ++stored;
    }
    if (marked)
        for (int d = D; d < 8; ++d)
            if (layout.source[size_t(d)] >= 0) return Fail(err, "a marked direction lies beyond the direction count");
    if (frames.size() != size_t(stored) * size_t(F))
        return Fail(err, "expected " + std::to_string(size_t(stored) * size_t(F)) +
                             " frames (stored directions times frames per direction), got " +
                             std::to_string(frames.size()));
    size_t total = 0;
    for (const Bytes& f : frames) total += f.size();
    size_t tableEnd = kPaletteBytes + 4 * size_t(D) * size_t(F);
    if (total > kMaxFileBytes - 20 - tableEnd) return Fail(err, "frame data too large");

    Bytes out;
    out.reserve(20 + tableEnd + total);
    const char* magic = layout.form == TcpForm::Plain  ? "TCP "
                        : layout.form == TcpForm::Plus ? "TCP+"
                        : layout.form == TcpForm::Hash ? "TCP#"
                                                       : "TCP$";
    PictureHeader h = layout.header ? *layout.header : (frames.empty() ? PictureHeader{} : HeaderFromSprite(frames[0]));
    PutMagic(out, magic);
    Put16(out, D);
    Put16(out, F);
    Put16(out, h.w);
    Put16(out, h.h);
    if (layout.form != TcpForm::Plain) {
        Put16(out, h.x);
        Put16(out, h.y);
        Put16(out, h.extra);
        Put16(out, 0);
    }
    PutPalette(out, palette);
    size_t pos = tableEnd, next = 0;
    for (int d = 0; d < D; ++d) {
        int s = d < 8 ? layout.source[size_t(d)] : -1;
        for (int f = 0; f < F; ++f) {
            if (s >= 0) {
                Put32(out, 0x80000000u | uint32_t(s));
            } else {
                Put32(out, uint32_t(pos));
                pos += frames[next++].size();
            }
        }
    }
    for (const Bytes& f : frames) out.insert(out.end(), f.begin(), f.end());
    return out;
}

bool EncodeFrames(const std::vector<RgbaImage>& frames, int anchorX, int anchorY, Palette565& palette,
                  std::vector<Bytes>& sprites, std::string* err) {
    sprites.clear();
    std::vector<IndexedImage> indexed;
    if (!QuantizeFrames(frames, palette, indexed, err)) return false;
    sprites.resize(indexed.size());
    for (size_t i = 0; i < indexed.size(); ++i) {
        std::string e;
        if (!EncodeSprite(indexed[i], anchorX, anchorY, sprites[i], &e)) {
            if (err) *err = "frame " + std::to_string(i) + ": " + e;
            sprites.clear();
            return false;
        }
    }
    return true;
}

namespace {

bool CheckAnchor(bool plus, int ax, int ay, std::string* err) {
    if (plus && (!FitsInt16(ax) || !FitsInt16(ay))) {
        if (err) *err = "anchor outside -32768..32767";
        return false;
    }
    return true;
}

}  // namespace

Bytes BuildTcb(const RgbaImage& image, bool plus, int anchorX, int anchorY, std::string* err) {
    if (!CheckAnchor(plus, anchorX, anchorY, err)) return {};
    Palette565 palette{};
    std::vector<Bytes> sprites;
    if (!EncodeFrames({image}, anchorX, anchorY, palette, sprites, err)) return {};
    return MakeTcb(palette, sprites[0], plus ? TcbForm::Plus : TcbForm::Plain, std::nullopt, err);
}

Bytes BuildTca(const std::vector<RgbaImage>& frames, bool plus, int anchorX, int anchorY, std::string* err) {
    if (!CheckAnchor(plus, anchorX, anchorY, err)) return {};
    Palette565 palette{};
    std::vector<Bytes> sprites;
    if (!EncodeFrames(frames, anchorX, anchorY, palette, sprites, err)) return {};
    return MakeTca(palette, sprites, plus ? TcaForm::Plus : TcaForm::Plain, std::nullopt, {}, err);
}

Bytes BuildTcp(const std::vector<RgbaImage>& frames, int dirs, int framesPerDir, bool plus, int anchorX, int anchorY,
               std::string* err) {
    if (!CheckAnchor(plus, anchorX, anchorY, err)) return {};
    if (dirs <= 0 || framesPerDir <= 0 || frames.size() != size_t(dirs) * size_t(framesPerDir)) {
        if (err)
            *err = "expected " + std::to_string(dirs > 0 && framesPerDir > 0 ? dirs * framesPerDir : 0) +
                   " frames (directions times frames per direction), got " + std::to_string(frames.size());
        return {};
    }
    Palette565 palette{};
    std::vector<Bytes> sprites;
    if (!EncodeFrames(frames, anchorX, anchorY, palette, sprites, err)) return {};
    TcpLayout layout;
    layout.form = plus ? TcpForm::Plus : TcpForm::Plain;
    layout.dirs = dirs;
    layout.framesPerDir = framesPerDir;
    return MakeTcp(palette, sprites, layout, err);
}
