#include "PictureEncoder.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kMaxCount = 63;       // skip, run and literal operations
constexpr int kMaxAlphaCount = 31;  // alpha runs

void Put32(Bytes& b, size_t at, int32_t v) {
    uint32_t u = uint32_t(v);
    b[at] = uint8_t(u);
    b[at + 1] = uint8_t(u >> 8);
    b[at + 2] = uint8_t(u >> 16);
    b[at + 3] = uint8_t(u >> 24);
}

int32_t Get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void EmitSkip(Bytes& out, int n) {
    while (n > 0) {
        int k = std::min(n, kMaxCount);
        out.push_back(uint8_t(0xC0 | k));
        n -= k;
    }
}

void EmitRun(Bytes& out, uint8_t index, int n) {
    while (n > 0) {
        int k = std::min(n, kMaxCount);
        out.push_back(uint8_t(0x80 | k));
        out.push_back(index);
        n -= k;
    }
}

void EmitLiteral(Bytes& out, const uint8_t* idx, int n) {
    while (n > 0) {
        int k = std::min(n, kMaxCount);
        out.push_back(uint8_t(0x40 | k));
        out.insert(out.end(), idx, idx + k);
        idx += k;
        n -= k;
    }
}

void EmitAlpha(Bytes& out, uint8_t index, uint8_t a5, int n) {
    while (n > 0) {
        if (n == 1) {
            out.push_back(uint8_t(0x20 | a5));
            out.push_back(index);
            return;
        }
        int k = std::min(n, kMaxAlphaCount);
        out.push_back(uint8_t(k));
        out.push_back(index);
        out.push_back(a5);
        n -= k;
    }
}

// A stretch of opaque pixels: repeats of three or more become runs, repeats of
// two become runs unless a single pixel stands next to them (then a literal
// carries them as cheaply), the rest goes into literals.
void EmitOpaque(Bytes& out, const uint8_t* idx, int n) {
    struct Group {
        int start, len;
        bool run;
    };
    std::vector<Group> groups;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && idx[j] == idx[i]) ++j;
        groups.push_back({i, j - i, false});
        i = j;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].len >= 3) {
            groups[g].run = true;
        } else if (groups[g].len == 2) {
            bool singleBefore = g > 0 && groups[g - 1].len == 1;
            bool singleAfter = g + 1 < groups.size() && groups[g + 1].len == 1;
            groups[g].run = !singleBefore && !singleAfter;
        }
    }
    for (size_t g = 0; g < groups.size();) {
        if (groups[g].run) {
            EmitRun(out, idx[groups[g].start], groups[g].len);
            ++g;
            continue;
        }
        size_t e = g;
        int len = 0;
        while (e < groups.size() && !groups[e].run) len += groups[e++].len;
        EmitLiteral(out, idx + groups[g].start, len);
        g = e;
    }
}

void EncodeLine(const IndexedImage& img, int y, Bytes& out) {
    const uint8_t* idx = img.index.data() + img.Pos(0, y);
    const uint8_t* al = img.alpha5.data() + img.Pos(0, y);
    int end = img.w;
    while (end > 0 && al[end - 1] == 0) --end;  // trailing transparency is not encoded
    for (int x = 0; x < end;) {
        uint8_t a = al[x];
        int j = x + 1;
        if (a == 0) {
            while (j < end && al[j] == 0) ++j;
            EmitSkip(out, j - x);
        } else if (a < 31) {
            while (j < end && al[j] == a && idx[j] == idx[x]) ++j;
            EmitAlpha(out, idx[x], a, j - x);
        } else {
            while (j < end && al[j] >= 31) ++j;
            EmitOpaque(out, idx + x, j - x);
        }
        x = j;
    }
    out.push_back(0);
}

}  // namespace

bool EncodeSprite(const IndexedImage& img, int anchorX, int anchorY, Bytes& out, std::string* err) {
    out.clear();
    size_t n = size_t(img.w) * size_t(img.h);
    if (img.w <= 0 || img.h <= 0 || img.index.size() != n || img.alpha5.size() != n) {
        if (err) *err = "empty or inconsistent picture";
        return false;
    }
    if (img.w > 0x7FFF || img.h > 0x7FFF) {
        if (err) *err = "picture larger than 32767 pixels";
        return false;
    }
    size_t head = 16 + 4 * size_t(img.h);
    out.assign(head, 0);
    Put32(out, 0, anchorX);
    Put32(out, 4, anchorY);
    Put32(out, 8, img.w);
    Put32(out, 12, img.h);
    for (int y = 0; y < img.h; ++y) {
        if (out.size() > size_t(std::numeric_limits<int32_t>::max())) {
            if (err) *err = "sprite data too large";
            out.clear();
            return false;
        }
        Put32(out, 16 + 4 * size_t(y), int32_t(out.size()));
        EncodeLine(img, y, out);
    }
    return true;
}

bool CountSpriteOps(const uint8_t* data, size_t size, SpriteOpCounts& c, std::string* err) {
    c = SpriteOpCounts{};
    auto fail = [err](const std::string& m) {
        if (err) *err = m;
        return false;
    };
    if (!data || size < 16) return fail("sprite data shorter than its header");
    c.anchorX = Get32(data);
    c.anchorY = Get32(data + 4);
    c.w = Get32(data + 8);
    c.h = Get32(data + 12);
    if (c.w <= 0 || c.h <= 0) return fail("sprite width or height not positive");
    if (size_t(c.h) > (size - 16) / 4) return fail("line offset table outside the data");
    for (int y = 0; y < c.h; ++y) {
        int32_t off = Get32(data + 16 + 4 * size_t(y));
        if (off < 0 || size_t(off) >= size) return fail("line " + std::to_string(y) + " starts outside the data");
        size_t p = size_t(off);
        long covered = 0;
        for (;;) {
            if (p >= size) return fail("line " + std::to_string(y) + " is not ended");
            uint8_t op = data[p++];
            if (op == 0) break;
            int n = op & 0x3F;
            size_t follow = 0;
            switch (op >> 6) {
                case 3:
                    ++c.skip;
                    c.maxSkip = std::max(c.maxSkip, n);
                    break;
                case 2:
                    ++c.run;
                    c.maxRun = std::max(c.maxRun, n);
                    follow = 1;
                    break;
                case 1:
                    ++c.literal;
                    c.maxLiteral = std::max(c.maxLiteral, n);
                    follow = size_t(n);
                    break;
                default:
                    if (op & 0x20) {
                        ++c.alphaOne;
                        n = 1;
                        follow = 1;
                    } else {
                        ++c.alphaRun;
                        n = op & 0x1F;
                        c.maxAlphaRun = std::max(c.maxAlphaRun, n);
                        follow = 2;
                    }
                    break;
            }
            if ((op >> 6) != 0 && n == 0) ++c.zeroCounts;
            if (follow > size - p) return fail("line " + std::to_string(y) + " reads past the data");
            p += follow;
            covered += n;
            if (covered > c.w) return fail("line " + std::to_string(y) + " is wider than the sprite");
        }
    }
    return true;
}
