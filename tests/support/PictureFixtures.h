// Helpers of the picture tests: RGBA frames with an asymmetric pattern, a data
// pack in memory, decoding and flipping of sprites.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PictureTypes.h"
#include "ZipWriter.h"
#include "engine/WFile.h"
#include "engine/WObject.h"

namespace picture_test {

// A w x h picture of one opaque colour.
inline RgbaImage Solid(int w, int h, uint32_t rgb) {
    RgbaImage img(w, h);
    img.Fill(rgb);
    return img;
}

// A w x h picture: a transparent left margin of `margin` columns, then opaque
// pixels whose colour depends on x, y and `seed`, and a half-transparent last row.
inline RgbaImage MakeFrame(int w, int h, int seed, int margin = 1) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = margin; x < w; ++x) {
            const uint32_t rgb = (uint32_t((x * 37 + seed * 53) & 0xF8) << 16) |
                                 (uint32_t((y * 29 + seed * 11) & 0xFC) << 8) | uint32_t((x * y + seed) & 0xF8);
            img.Set(x, y, rgb, y == h - 1 ? 128 : 255);
        }
    return img;
}

// Mounts a stored zip of `members` (path -> bytes) as the data pack `name`;
// true when mounted. WFile::CloseDataFile or WFile::CloseAll closes it.
inline bool MountMemoryPack(const std::string& name, const std::map<std::string, std::vector<uint8_t>>& members) {
    ZipWriter zip;
    for (const auto& [path, bytes] : members) EXPECT_TRUE(zip.Add(path, bytes, ZipWriter::Method::Store)) << path;
    const std::vector<uint8_t> archive = zip.Finish();
    return WFile::OpenDataFileFromMemory(name.c_str(), archive.data(), archive.size());
}

// Data packs mounted from memory for the life of the object. A pack holds the
// members of the folder named like it ("menu/back.dat" holds "menu/back/..."), so
// the members are grouped by their first folder, one pack "<folder>.dat" each,
// unless a pack name is given.
class MemoryPack {
public:
    using Members = std::map<std::string, std::vector<uint8_t>>;
    explicit MemoryPack(const Members& members) {
        std::map<std::string, Members> groups;
        for (const auto& [path, bytes] : members) groups[path.substr(0, path.find('/'))][path] = bytes;
        for (const auto& [folder, group] : groups) Mount(folder + ".dat", group);
    }
    MemoryPack(const char* name, const Members& members) { Mount(name, members); }
    ~MemoryPack() {
        for (const std::string& name : names_) WFile::CloseDataFile(name.c_str());
    }
    MemoryPack(const MemoryPack&) = delete;
    MemoryPack& operator=(const MemoryPack&) = delete;

private:
    void Mount(const std::string& name, const Members& members) {
        const bool ok = MountMemoryPack(name, members);
        EXPECT_TRUE(ok) << name;
        if (ok) names_.push_back(name);
    }
    std::vector<std::string> names_;
};

// Pixels of a sprite as (colour, alpha) pairs, row by row; empty when invalid.
struct Decoded {
    int w = 0, h = 0;
    std::vector<uint16_t> pix;
    std::vector<uint8_t> alpha;
    bool operator==(const Decoded& o) const {
        if (w != o.w || h != o.h || alpha != o.alpha) return false;
        for (size_t i = 0; i < pix.size(); ++i)
            if (alpha[i] != 0 && pix[i] != o.pix[i]) return false;
        return true;
    }
};

inline Decoded Decode(const WSprite* s) {
    Decoded d;
    if (!s || !s->IsValid()) return d;
    d.w = s->GetW();
    d.h = s->GetH();
    s->Decode(d.pix, d.alpha);
    return d;
}

inline Decoded Flip(const Decoded& in) {
    Decoded out = in;
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            const size_t from = size_t(y) * in.w + x, to = size_t(y) * in.w + (in.w - 1 - x);
            out.pix[to] = in.pix[from];
            out.alpha[to] = in.alpha[from];
        }
    return out;
}

inline size_t OpaqueCount(const Decoded& d) {
    size_t n = 0;
    for (uint8_t a : d.alpha) n += a != 0;
    return n;
}

inline void PutLe32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(uint32_t(v) >> (8 * k));
}
inline void PutLe16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = uint8_t(uint16_t(v));
    b[at + 1] = uint8_t(uint16_t(v) >> 8);
}

// A pack of deflated members mounted from memory while the object lives.
class DeflatedPack {
public:
    DeflatedPack(std::string name, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members,
                 uint32_t declare = 0)
        : name_(std::move(name)) {
        ZipWriter zip;
        for (const auto& [path, bytes] : members) EXPECT_TRUE(zip.Add(path, bytes, ZipWriter::Method::Deflate));
        std::vector<uint8_t> archive = zip.Finish();
        if (declare) DeclareSize(archive, declare);
        EXPECT_TRUE(WFile::OpenDataFileFromMemory(name_.c_str(), archive.data(), archive.size())) << name_;
    }
    ~DeflatedPack() { WFile::CloseDataFile(name_.c_str()); }
    DeflatedPack(const DeflatedPack&) = delete;
    DeflatedPack& operator=(const DeflatedPack&) = delete;

private:
    // Makes every entry's local header and directory entry declare `size`
    // inflated bytes, whatever its data inflates to (a lying archive).
    static void DeclareSize(std::vector<uint8_t>& zip, uint32_t size) {
        for (size_t at = 0; at + 46 <= zip.size(); ++at) {
            const uint32_t sig = uint32_t(zip[at]) | uint32_t(zip[at + 1]) << 8 | uint32_t(zip[at + 2]) << 16 |
                                 uint32_t(zip[at + 3]) << 24;
            if (sig == 0x04034b50) PutLe32(zip, at + 22, int32_t(size));
            if (sig == 0x02014b50) PutLe32(zip, at + 24, int32_t(size));
        }
    }
    std::string name_;
};

// Sprite data written by hand: a header and the given lines.
inline std::vector<uint8_t> HandSprite(int ax, int ay, int w, const std::vector<std::vector<uint8_t>>& lines) {
    const int h = int(lines.size());
    std::vector<uint8_t> out(16 + 4 * size_t(h));
    PutLe32(out, 0, ax);
    PutLe32(out, 4, ay);
    PutLe32(out, 8, w);
    PutLe32(out, 12, h);
    for (int i = 0; i < h; ++i) {
        PutLe32(out, 16 + 4 * size_t(i), int32_t(out.size()));
        out.insert(out.end(), lines[size_t(i)].begin(), lines[size_t(i)].end());
        out.push_back(0);
    }
    return out;
}

}  // namespace picture_test
