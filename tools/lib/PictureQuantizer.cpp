#include "PictureQuantizer.h"

#include <algorithm>
#include <cstdint>

#include "engine/WPixel.h"

namespace {

struct ColourCount {
    uint16_t pixel;
    uint32_t count;
    int c[3];  // red, green, blue expanded to 0..255
};

struct Box {
    size_t begin, end;  // range in the colour list
    int ch = 0;         // its widest channel
    int range = -1;     // that channel's range; -1 when the box holds one colour
};

int Channel(const ColourCount& cc, int ch) { return cc.c[ch]; }

// The widest channel of a box and its range.
int WidestChannel(const std::vector<ColourCount>& cols, const Box& b, int& range) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], cols[i].c[ch]);
            hi[ch] = std::max(hi[ch], cols[i].c[ch]);
        }
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > range) {
            range = hi[ch] - lo[ch];
            best = ch;
        }
    return best;
}

// Median cut over the distinct colours, weighted by pixel count.
void MedianCut(std::vector<ColourCount>& cols, Palette565& palette) {
    // A box's widest channel is measured once, when the box is made: a split
    // changes only the two boxes it makes.
    auto measured = [&cols](size_t begin, size_t end) {
        Box b{begin, end};
        if (end - begin >= 2) b.ch = WidestChannel(cols, b, b.range);
        return b;
    };
    std::vector<Box> boxes{measured(0, cols.size())};
    boxes.reserve(256);
    while (boxes.size() < 256) {
        // Split the box with the widest channel range that holds two colours or more.
        int bestRange = -1, bestCh = 0;
        size_t bestBox = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].range > bestRange) {
                bestRange = boxes[i].range;
                bestCh = boxes[i].ch;
                bestBox = i;
            }
        }
        if (bestRange < 0) break;
        Box b = boxes[bestBox];
        std::sort(
            cols.begin() + long(b.begin), cols.begin() + long(b.end),
            [bestCh](const ColourCount& a, const ColourCount& c) { return Channel(a, bestCh) < Channel(c, bestCh); });
        uint64_t total = 0;
        for (size_t i = b.begin; i < b.end; ++i) total += cols[i].count;
        uint64_t half = total / 2, acc = 0;
        size_t cut = b.begin + 1;
        for (size_t i = b.begin; i < b.end - 1; ++i) {
            acc += cols[i].count;
            cut = i + 1;
            if (acc >= half) break;
        }
        boxes[bestBox] = measured(b.begin, cut);
        boxes.push_back(measured(cut, b.end));
    }
    palette.fill(0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += uint64_t(cols[k].c[ch]) * cols[k].count;
            n += cols[k].count;
        }
        if (n == 0) n = 1;
        uint32_t rgb =
            uint32_t((sum[0] + n / 2) / n) << 16 | uint32_t((sum[1] + n / 2) / n) << 8 | uint32_t((sum[2] + n / 2) / n);
        palette[i] = RgbToPixel(rgb);
    }
}

int NearestEntry(const Palette565& palette, int used, uint16_t pixel) {
    uint32_t rgb = PixelToRgb(pixel);
    int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < used; ++i) {
        uint32_t p = PixelToRgb(palette[size_t(i)]);
        long dr = long(p >> 16) - r, dg = long((p >> 8) & 0xFF) - g, db = long(p & 0xFF) - b;
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

uint16_t PixelOf(const uint8_t* p) { return RgbToPixel((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]); }

}  // namespace

uint8_t AlphaTo5(uint8_t alpha) { return uint8_t((unsigned(alpha) * 31 + 127) / 255); }

bool QuantizeFrames(const std::vector<RgbaImage>& frames, Palette565& palette, std::vector<IndexedImage>& out,
                    std::string* err) {
    out.clear();
    palette.fill(0);
    if (frames.empty()) {
        if (err) *err = "no picture given";
        return false;
    }
    std::vector<uint32_t> histogram(65536, 0);
    for (size_t f = 0; f < frames.size(); ++f) {
        const RgbaImage& img = frames[f];
        if (img.Empty() || img.rgba.size() != size_t(img.w) * size_t(img.h) * 4) {
            if (err) *err = "picture " + std::to_string(f) + " is empty";
            return false;
        }
        for (size_t i = 0; i < size_t(img.w) * size_t(img.h); ++i) {
            const uint8_t* p = img.rgba.data() + i * 4;
            if (AlphaTo5(p[3]) != 0) ++histogram[PixelOf(p)];
        }
    }
    std::vector<ColourCount> cols;
    for (uint32_t v = 0; v < 65536; ++v)
        if (histogram[v]) {
            uint32_t rgb = PixelToRgb(uint16_t(v));
            cols.push_back({uint16_t(v), histogram[v], {int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)}});
        }

    // Index of every RGB565 colour in use.
    std::vector<uint8_t> lookup(65536, 0);
    if (cols.size() <= 256) {
        for (size_t i = 0; i < cols.size(); ++i) {
            palette[i] = cols[i].pixel;
            lookup[cols[i].pixel] = uint8_t(i);
        }
    } else {
        MedianCut(cols, palette);
        int used = 256;
        for (const ColourCount& cc : cols) lookup[cc.pixel] = uint8_t(NearestEntry(palette, used, cc.pixel));
    }

    out.reserve(frames.size());
    for (const RgbaImage& img : frames) {
        IndexedImage ix(img.w, img.h);
        for (size_t i = 0; i < size_t(img.w) * size_t(img.h); ++i) {
            const uint8_t* p = img.rgba.data() + i * 4;
            uint8_t a = AlphaTo5(p[3]);
            ix.alpha5[i] = a;
            ix.index[i] = a ? lookup[PixelOf(p)] : 0;
        }
        out.push_back(std::move(ix));
    }
    return true;
}
