#include "PictureReader.h"

#include <algorithm>
#include <cstring>

#include "PictureEncoder.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"

namespace {

constexpr size_t kPaletteBytes = 512;

bool Fail(std::string* err, const std::string& msg) {
    if (err) *err = msg;
    return false;
}

int16_t Get16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void ReadPalette(const uint8_t* p, Palette565& palette) {
    for (size_t i = 0; i < 256; ++i) palette[i] = uint16_t(Get16(p + 2 * i));
}

// Header values a form does not store come from the first frame's sprite data.
void FillFromFrame(PictureFile& pf, bool size, bool anchor) {
    PictureHeader s = pf.frames.empty() ? PictureHeader{} : HeaderFromSprite(pf.frames[0]);
    if (size) {
        pf.header.w = s.w;
        pf.header.h = s.h;
    }
    if (anchor) {
        pf.header.x = s.x;
        pf.header.y = s.y;
    }
    pf.header.extra = 1;
}

bool ParseTcb(const uint8_t* data, size_t size, PictureFile& pf, std::string* err) {
    size_t head = pf.plus ? 12 : 4;
    if (size < head + kPaletteBytes + 16) return Fail(err, "picture file too short");
    if (pf.plus) {
        pf.header.w = Get16(data + 4);
        pf.header.h = Get16(data + 6);
        pf.header.x = Get16(data + 8);
        pf.header.y = Get16(data + 10);
        pf.header.extra = 1;
    }
    ReadPalette(data + head, pf.palette);
    pf.frames.emplace_back(data + head + kPaletteBytes, data + size);
    pf.frameDir.push_back(0);
    pf.frameNo.push_back(0);
    if (!pf.plus) FillFromFrame(pf, true, true);
    return true;
}

bool ParseTca(const uint8_t* data, size_t size, PictureFile& pf, std::string* err) {
    size_t head = pf.plus ? 16 : 8;
    if (size < head + kPaletteBytes) return Fail(err, "animation file too short");
    int n = Get16(data + 4);
    if (n <= 0) return Fail(err, "animation without frames");
    if (pf.plus) {
        pf.header.w = Get16(data + 6);
        pf.header.h = Get16(data + 8);
        pf.header.x = Get16(data + 10);
        pf.header.y = Get16(data + 12);
        pf.header.extra = Get16(data + 14);
    }
    pf.framesPerDir = n;
    ReadPalette(data + head, pf.palette);
    const uint8_t* base = data + head;  // offsets count from the first palette byte
    size_t avail = size - head;
    size_t tableEnd = kPaletteBytes + 4 * size_t(n);
    if (tableEnd > avail) return Fail(err, "frame offset table outside the file");
    for (int i = 0; i < n; ++i) pf.table.push_back(Get32(base + kPaletteBytes + 4 * size_t(i)));
    // A frame runs to the next frame's start (or the end of the file).
    std::vector<uint32_t> starts(pf.table);
    std::sort(starts.begin(), starts.end());
    for (int i = 0; i < n; ++i) {
        uint32_t o = pf.table[size_t(i)];
        if (o < tableEnd || o >= avail) return Fail(err, "frame " + std::to_string(i) + " lies outside the frame data");
        auto next = std::upper_bound(starts.begin(), starts.end(), o);
        size_t end = next == starts.end() ? avail : std::min<size_t>(*next, avail);
        pf.frames.emplace_back(base + o, base + end);
        pf.frameDir.push_back(0);
        pf.frameNo.push_back(i);
    }
    if (!pf.plus) FillFromFrame(pf, true, true);
    return true;
}

bool ParseTcp(const uint8_t* data, size_t size, PictureFile& pf, std::string* err) {
    size_t head = pf.magic == "TCP " ? 12 : 20;
    const bool marked = pf.magic == "TCP#" || pf.magic == "TCP$";
    if (size < head + kPaletteBytes) return Fail(err, "sprite set file too short");
    int D = Get16(data + 4), F = Get16(data + 6);
    if (D <= 0 || F <= 0) return Fail(err, "sprite set with no direction or no frame");
    pf.dirs = D;
    pf.framesPerDir = F;
    pf.header.w = Get16(data + 8);
    pf.header.h = Get16(data + 10);
    if (pf.plus) {
        pf.header.x = Get16(data + 12);
        pf.header.y = Get16(data + 14);
        pf.header.extra = Get16(data + 16);
    }
    ReadPalette(data + head, pf.palette);
    const uint8_t* base = data + head;
    size_t avail = size - head;  // everything after the header
    size_t entries = size_t(D) * size_t(F);
    size_t tableEnd = kPaletteBytes + 4 * entries;
    if (tableEnd > avail) return Fail(err, "frame offset table outside the file");
    for (size_t i = 0; i < entries; ++i) pf.table.push_back(Get32(base + kPaletteBytes + 4 * i));

    auto isStored = [&](int d) { return !marked || !(pf.table[size_t(d) * size_t(F)] & 0x80000000u); };
    pf.source.assign(size_t(D), -1);
    for (int d = 0; d < D; ++d)
        if (!isStored(d)) pf.source[size_t(d)] = int(pf.table[size_t(d) * size_t(F)] & 0x7FFFFFFFu);

    // Frames follow the table one after another; the table gives their sizes.
    size_t cursor = tableEnd;
    for (int d = 0; d < D; ++d) {
        if (!isStored(d)) continue;
        for (int f = 0; f < F; ++f) {
            size_t i = size_t(d) * size_t(F) + size_t(f);
            size_t own = pf.table[i];
            size_t next = avail;
            if (f + 1 < F) {
                next = pf.table[i + 1];
            } else {
                for (int e = d + 1; e < D; ++e)
                    if (isStored(e)) {
                        next = pf.table[size_t(e) * size_t(F)];
                        break;
                    }
            }
            std::string where = "direction " + std::to_string(d) + " frame " + std::to_string(f);
            if (own != cursor) return Fail(err, where + ": offsets are not in storage order");
            if (next < own || next > avail) return Fail(err, where + ": size reaches outside the file");
            if (next == own) return Fail(err, where + ": frame without data");
            pf.frames.emplace_back(base + own, base + next);
            pf.frameDir.push_back(d);
            pf.frameNo.push_back(f);
            cursor = next;
        }
    }
    if (!pf.plus) FillFromFrame(pf, false, true);
    return true;
}

}  // namespace

bool ParsePicture(const uint8_t* data, size_t size, PictureFile& out, std::string* err) {
    out = PictureFile{};
    if (!data || size < 4) return Fail(err, "file too short for a picture");
    out.magic.assign(reinterpret_cast<const char*>(data), 4);
    const std::string& m = out.magic;
    if (m == "TCB " || m == "TCB+") {
        out.kind = PictureKind::Tcb;
        out.plus = m == "TCB+";
        return ParseTcb(data, size, out, err);
    }
    if (m == "TCA " || m == "TCA+") {
        out.kind = PictureKind::Tca;
        out.plus = m == "TCA+";
        return ParseTca(data, size, out, err);
    }
    if (m == "TCP " || m == "TCP+" || m == "TCP#" || m == "TCP$") {
        out.kind = PictureKind::Tcp;
        out.plus = m != "TCP ";
        return ParseTcp(data, size, out, err);
    }
    std::string shown;
    for (char c : m) shown += (c >= 32 && c < 127) ? c : '?';
    return Fail(err, "not a picture file (magic \"" + shown + "\")");
}

bool DecodeSprite(const Palette565& palette, const Bytes& sprite, RgbaImage& out, std::string* err, int* anchorX,
                  int* anchorY) {
    out = RgbaImage{};
    // The engine draws what it can of broken data; an inspection tool says so instead.
    SpriteOpCounts ops;
    std::string why;
    if (!CountSpriteOps(sprite.data(), sprite.size(), ops, &why)) return Fail(err, "broken sprite data: " + why);
    WSprite s;
    if (!s.Create(palette.data(), sprite.data(), sprite.size())) return Fail(err, "broken sprite data");
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> alpha;
    if (!s.Decode(pixels, alpha)) return Fail(err, "broken sprite data");
    const int w = s.GetW(), h = s.GetH();
    if (w <= 0 || h <= 0 || pixels.size() != size_t(w) * size_t(h) || alpha.size() != pixels.size())
        return Fail(err, "broken sprite data");
    out = RgbaImage(w, h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint8_t* p = out.rgba.data() + i * 4;
        if (alpha[i] == 0) continue;  // stays 0, 0, 0, 0
        uint32_t rgb = PixelToRgb(pixels[i]);
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
        p[3] = alpha[i];
    }
    if (anchorX) *anchorX = s.AnchorX();
    if (anchorY) *anchorY = s.AnchorY();
    return true;
}

bool DecodePicture(const uint8_t* data, size_t size, std::vector<RgbaImage>& frames, std::string* err) {
    frames.clear();
    PictureFile pf;
    if (!ParsePicture(data, size, pf, err)) return false;
    frames.resize(pf.frames.size());
    for (size_t i = 0; i < pf.frames.size(); ++i) {
        std::string e;
        if (!DecodeSprite(pf.palette, pf.frames[i], frames[i], &e)) {
            frames.clear();
            return Fail(err, "frame " + std::to_string(i) + ": " + e);
        }
    }
    return true;
}
