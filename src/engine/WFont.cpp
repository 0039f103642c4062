#include "engine/WFont.h"

#include "engine/GlyphObserver.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"

namespace {

// FreeType and the faces opened from files: one library, each file (and face
// index) opened once per process and shared by every font. Never freed, so
// fonts destroyed during static destruction still find them.
struct FontFiles {
    std::mutex mutex;
    FT_Library lib = nullptr;
    bool lib_failed = false;
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::map<std::pair<std::string, int>, bool> reported;  // files found missing
};

FontFiles& Files() {
    static FontFiles* files = new FontFiles;
    return *files;
}

// Opens (once) the face of a table row; null when the file is missing or
// damaged. Called with the mutex held.
FT_Face OpenFace(FontFiles& f, const FontFaceEntry& entry) {
    if (!f.lib && !f.lib_failed) {
        if (FT_Init_FreeType(&f.lib) != 0) {
            f.lib = nullptr;
            f.lib_failed = true;
            std::fprintf(stderr, "font: FreeType could not be started; no text is drawn\n");
        }
    }
    if (!f.lib) return nullptr;
    std::string path = FontFacePath(entry);
    auto key = std::make_pair(path, entry.index);
    auto it = f.faces.find(key);
    if (it != f.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(f.lib, path.c_str(), entry.index, &face) != 0) {
        face = nullptr;
        // A collection with fewer faces: take its first one.
        if (entry.index != 0 && FT_New_Face(f.lib, path.c_str(), 0, &face) != 0) face = nullptr;
    }
    if (face && FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (!face) {
        // Tried again by the next font (the package may be installed meanwhile),
        // reported once.
        if (!f.reported[key])
            std::fprintf(stderr,
                         "font: cannot open the font file %s (Debian packages fonts-dejavu-core and "
                         "fonts-wqy-zenhei); text in this face is not drawn\n",
                         path.c_str());
        f.reported[key] = true;
        return nullptr;
    }
    f.faces.emplace(key, face);
    return face;
}

// Coverage 0..16 (and anything above) to alpha 0..255: (v * 255 + 8) / 16, 255
// from 16 on, in a form that runs on whole rows at once.
inline uint8_t CoverageToAlpha(uint8_t v) {
    const unsigned c = std::min<unsigned>(v, WFont::kCoverageMax);
    return static_cast<uint8_t>((c * 255 + 8) >> 4);
}
static_assert(WFont::kCoverageMax == 16, "CoverageToAlpha divides by 16");

// FreeType's grey 0..255 to coverage 0..16: (g * 16 + 127) / 255, which equals
// (g + 8) >> 4 for every byte.
inline uint8_t GreyToCoverage(uint8_t g) { return static_cast<uint8_t>((unsigned(g) + 8) >> 4); }

// The bytes of a 64-bit word, each set to `b`.
constexpr uint64_t EachByte(uint8_t b) { return 0x0101010101010101ull * b; }

// Eight grey bytes at once to their coverage (`cov`) and its alpha (`alpha`):
// GreyToCoverage and CoverageToAlpha byte by byte, in whole-word steps that never
// carry from one byte into the next. Coverage c = ((g >> 1) + 4) >> 3 (= (g + 8)
// >> 4), at most 16; alpha = 16c, less one from c = 9 on ((c * 255 + 8) >> 4).
inline void GreyWordToCoverage(uint64_t grey, uint64_t& cov, uint64_t& alpha) {
    cov = ((((grey >> 1) & EachByte(0x7F)) + EachByte(4)) >> 3) & EachByte(0x1F);
    const uint64_t above8 = ((cov + EachByte(7)) >> 4) & EachByte(1);
    alpha = (cov << 4) - above8;
}

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

bool IsAsciiPunctuation(uint32_t code) {
    return (code >= 0x21 && code <= 0x2F) || (code >= 0x3A && code <= 0x40) || (code >= 0x5B && code <= 0x60) ||
           (code >= 0x7B && code <= 0x7E);
}

// The hand-made bitmaps of a CJK face give narrow ASCII punctuation (comma, full
// stop, apostrophe, exclamation mark) the whole half-width cell of a digit, so
// "1,234" reads "1, 234". Such a mark keeps at most one column of room on its
// left and two on its right: its step follows its ink. Digits and letters keep
// their cells.
constexpr int kMarkRoomLeft = 1, kMarkRoomRight = 2;
void FitMarkToInk(uint32_t code, int bw, int& bx, int& adv) {
    if (!IsAsciiPunctuation(code) || bw <= 0 || adv - bw <= kMarkRoomLeft + kMarkRoomRight) return;
    bx = std::min(bx, kMarkRoomLeft);
    adv = std::max(0, bx) + bw + kMarkRoomRight;
}

bool IsWide(uint32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
}

// Decodes one UTF-8 character at s (s < end); advances s. Broken sequences give
// U+FFFD and consume one byte.
uint32_t NextUtf8(const unsigned char*& s, const unsigned char* end) {
    unsigned c = *s++;
    if (c < 0x80) return c;
    int n;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3;
        cp = c & 0x07;
    } else
        return 0xFFFD;
    if (end - s < n) return 0xFFFD;
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return 0xFFFD;
    for (int i = 0; i < n; ++i) cp = (cp << 6) | (s[i] & 0x3F);
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    s += n;
    return cp;
}

// Makes the FreeType size of a face in use (its em from use.em_x, use.em_y)
// and activates it. Called with the mutex held.
bool MakeSize(WFont::FaceUse& use) {
    FT_Face face = static_cast<FT_Face>(use.face);
    FT_Size size = nullptr;
    if (!face || FT_New_Size(face, &size) != 0) return false;
    FT_Activate_Size(size);
    auto to26 = [](double v) { return static_cast<FT_F26Dot6>(std::lround(std::max(1.0, v) * 64.0)); };
    if (FT_Set_Char_Size(face, to26(use.em_x), to26(use.em_y), 72, 72) != 0) {
        FT_Done_Size(size);
        return false;
    }
    use.size = size;
    return true;
}

// Sets up one face at this font's size. em_x, em_y in pixels.
bool SetupFace(FT_Face face, double em_x, double em_y, WFont::FaceUse& use) {
    use.face = face;
    use.em_x = em_x;
    use.em_y = em_y;
    return MakeSize(use);
}

void DoneSize(WFont::FaceUse& use) {
    if (use.size) FT_Done_Size(static_cast<FT_Size>(use.size));
    use.size = nullptr;
}

struct FaceMetrics {
    double cell_ratio;  // (ascent + descent) / em as GDI counts it
    double ascent_ratio;
    double avg_width;  // average character width / em
};

FaceMetrics Metrics(FT_Face face) {
    FaceMetrics m{1.2, 0.95, 0.5};
    double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000.0;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.cell_ratio = (os2->usWinAscent + os2->usWinDescent) / upem;
        m.ascent_ratio = os2->usWinAscent / upem;
        if (os2->xAvgCharWidth > 0) m.avg_width = os2->xAvgCharWidth / upem;
    } else if (face->ascender - face->descender > 0) {
        m.cell_ratio = (face->ascender - face->descender) / upem;
        m.ascent_ratio = face->ascender / upem;
    }
    return m;
}

// Baseline of a CJK face whose cell is one em (as the Chinese system faces have).
constexpr double kCjkAscent = 0.86;

// The em of the CJK face whose ascent and descent (taller than those of the
// faces it stands for) fill a cell of `cell` rows: whole pixels, as GDI sizes
// a face, so that the face's own bitmaps serve at the sizes it has them.
double CjkEmInCell(int cell, const FaceMetrics& m) { return std::max(1.0, std::round(cell / m.cell_ratio)); }

// The rows a face's glyphs of `codes` reach above and below the baseline at
// its current size, as Fill renders them. Called with the mutex held.
void InkExtent(FT_Face face, const char32_t* codes, bool embolden, int* above, int* below) {
    *above = *below = 0;
    for (const char32_t* c = codes; *c; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(*c));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        if (embolden) FT_GlyphSlot_Embolden(slot);
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        if (slot->bitmap.rows == 0) continue;
        *above = std::max(*above, slot->bitmap_top);
        *below = std::max(*below, static_cast<int>(slot->bitmap.rows) - slot->bitmap_top);
    }
}

// The letters and marks that reach highest and lowest.
constexpr const char32_t* kTallAndLow = U"bdfhklgjpqy_|()";
// The ideographs whose strokes reach highest and lowest (a dot or a hook
// above, a long foot below).
constexpr const char32_t* kTallIdeographs = U"上下中字頂龍鬱";

// Moves the baseline of the CJK face's use the least so that its tallest and
// lowest ideographs lie inside a cell of `cell` rows; where they cannot at its
// size, the next smaller whole height that lets them (as wide as asked: the
// ideographs keep their advance). Called with the mutex held.
void FitIdeographs(FT_Face face, int cell, WFont::FaceUse& use) {
    for (double em = use.em_y; em >= 1.0; em -= 1.0) {
        if (em != use.em_y) {
            WFont::FaceUse smaller = use;
            smaller.size = nullptr;
            if (!SetupFace(face, use.em_x, em, smaller)) break;
            DoneSize(use);
            use = smaller;
        }
        FT_Activate_Size(static_cast<FT_Size>(use.size));
        int above = 0, below = 0;
        InkExtent(face, kTallIdeographs, use.embolden, &above, &below);
        if (above + below <= cell) {
            use.baseline = std::clamp(use.baseline, above, cell - below);
            return;
        }
    }
}

// The baseline row of a face drawn at `em` pixels in a cell of `cell` rows: the
// descent gets whole rows, so that the tails of g, j and '_' are not cut off.
int BaselineInCell(int cell, double em, const FaceMetrics& m) {
    const int descent = static_cast<int>(std::ceil(em * (m.cell_ratio - m.ascent_ratio) - 0.05));
    return std::clamp(cell - descent, 1, cell);
}

// The rows of FreeType's two bitmap kinds, each with what CoverFromBitmap needs:
// where a row's coverage starts and ends (the row has some when First < width),
// and a span of it as coverage and alpha.
struct GreyRows {
    // The first grey byte of row[0..n) that gives coverage (8 or more), or n.
    static int First(const uint8_t* row, int n) {
        int a = 0;
        for (; a + 8 <= n; a += 8) {
            uint64_t v;
            std::memcpy(&v, row + a, sizeof v);
            if (v & EachByte(0xF8)) {
                if constexpr (std::endian::native == std::endian::little)
                    return a + std::countr_zero(v & EachByte(0xF8)) / 8;
                break;
            }
        }
        while (a < n && row[a] < 8) ++a;
        return a;
    }
    // One past the last grey byte of a row that gives coverage (the row has one).
    static int LastEnd(const uint8_t* row, int n) {
        int b = n;
        for (; b >= 8; b -= 8) {
            uint64_t v;
            std::memcpy(&v, row + b - 8, sizeof v);
            if (v & EachByte(0xF8)) {
                if constexpr (std::endian::native == std::endian::little)
                    return b - std::countl_zero(v & EachByte(0xF8)) / 8;
                break;
            }
        }
        while (row[b - 1] < 8) --b;
        return b;
    }
    static void Convert(const uint8_t* row, int x0, int n, uint8_t* cov, uint8_t* alpha) {
        const uint8_t* src = row + x0;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            uint64_t grey, c, a;
            std::memcpy(&grey, src + k, sizeof grey);
            GreyWordToCoverage(grey, c, a);
            std::memcpy(cov + k, &c, sizeof c);
            std::memcpy(alpha + k, &a, sizeof a);
        }
        for (; k < n; ++k) {
            cov[k] = GreyToCoverage(src[k]);
            alpha[k] = CoverageToAlpha(cov[k]);
        }
    }
};

// Eight pixels of one bit a pixel (the first in the high bit) as coverage (16
// or 0) and as alpha (255 or 0).
struct MonoExpanded {
    uint8_t cov[256][8];
    uint8_t alpha[256][8];
    constexpr MonoExpanded() : cov{}, alpha{} {
        for (int b = 0; b < 256; ++b)
            for (int j = 0; j < 8; ++j) {
                const bool on = b & (0x80 >> j);
                cov[b][j] = on ? WFont::kCoverageMax : 0;
                alpha[b][j] = on ? 255 : 0;
            }
    }
};
constexpr MonoExpanded kMonoExpanded{};

// One bit a pixel, the first in the high bit; bits past the width are not read.
struct MonoRows {
    static uint8_t Byte(const uint8_t* row, int i, int n) {
        const int bits = std::min(8, n - 8 * i);
        return row[i] & static_cast<uint8_t>(0xFF00 >> bits);
    }
    static int First(const uint8_t* row, int n) {
        for (int i = 0; 8 * i < n; ++i)
            if (uint8_t b = Byte(row, i, n)) return 8 * i + std::countl_zero(b);
        return n;
    }
    static int LastEnd(const uint8_t* row, int n) {
        for (int i = (n - 1) / 8; i >= 0; --i)
            if (uint8_t b = Byte(row, i, n)) return 8 * i + 8 - std::countr_zero(b);
        return 0;
    }
    // Pixels x0..x0 + n - 1 (all inside the row's width), eight at a time.
    static void Convert(const uint8_t* row, int x0, int n, uint8_t* cov, uint8_t* alpha) {
        const int shift = x0 & 7;
        const uint8_t* p = row + (x0 >> 3);
        int k = 0;
        for (; k + 8 <= n; k += 8, ++p) {
            // The eight bits from pixel x0 + k: the second byte is read only when
            // some of them lie in it, and then they are inside the width.
            const uint8_t b = shift == 0 ? p[0] : static_cast<uint8_t>(p[0] << shift | p[1] >> (8 - shift));
            std::memcpy(cov + k, kMonoExpanded.cov[b], 8);
            std::memcpy(alpha + k, kMonoExpanded.alpha[b], 8);
        }
        for (; k < n; ++k) {
            const int c = x0 + k;
            const bool on = row[c >> 3] & (0x80 >> (c & 7));
            cov[k] = on ? WFont::kCoverageMax : 0;
            alpha[k] = on ? 255 : 0;
        }
    }
};

// A record's coverage and inked box straight from FreeType's bitmap, in one pass
// over the box (as FindInk would find them from the coverage): bitmap rows r0..r1
// - 1 (`width` pixels each) go to coverage row `row_at` + r, bitmap column c to
// coverage column `col_at` + c. g.store holds the zeroed coverage; what lies
// outside the box gives coverage 0, so it stays as it is.
template <class Rows>
void CoverFromBitmap(WGlyph& g, const FT_Bitmap& bm, int width, int r0, int r1, int row_at, int col_at) {
    int x0 = width, x1 = 0, y0 = r1, y1 = r0;
    for (int r = r0; r < r1; ++r) {
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        const int a = Rows::First(row, width);
        if (a == width) continue;
        x0 = std::min(x0, a);
        x1 = std::max(x1, Rows::LastEnd(row, width));
        y0 = std::min(y0, r);
        y1 = r + 1;
    }
    g.ink_stale = false;
    g.ink_name = WGlyph::NewInkName();
    g.ink_x0 = g.ink_y0 = g.ink_x1 = g.ink_y1 = 0;
    if (x0 >= x1) {
        g.ink_mask.clear();
        return;
    }
    const int pad = WCanvas::kMaskPad, bw = x1 - x0, bh = y1 - y0;
    g.ink_stride = bw + pad;
    g.ink_mask.assign(static_cast<size_t>(pad) + static_cast<size_t>(bh) * static_cast<size_t>(g.ink_stride), 0);
    for (int r = 0; r < bh; ++r) {
        Rows::Convert(bm.buffer + static_cast<ptrdiff_t>(y0 + r) * bm.pitch, x0, bw,
                      g.store.data() + static_cast<size_t>(row_at + y0 + r) * static_cast<size_t>(g.w) +
                          static_cast<size_t>(col_at + x0),
                      g.ink_mask.data() + pad + static_cast<size_t>(r) * static_cast<size_t>(g.ink_stride));
    }
    g.ink_x0 = col_at + x0;
    g.ink_x1 = col_at + x1;
    g.ink_y0 = row_at + y0;
    g.ink_y1 = row_at + y1;
}

}  // namespace

namespace {

// The first non-zero byte of row[0..w), or w when there is none; eight bytes at
// a time.
int FirstInked(const uint8_t* row, int w) {
    int a = 0;
    for (; a + 8 <= w; a += 8) {
        uint64_t v;
        std::memcpy(&v, row + a, sizeof v);
        if (v) {
            if constexpr (std::endian::native == std::endian::little) return a + std::countr_zero(v) / 8;
            while (row[a] == 0) ++a;
            return a;
        }
    }
    while (a < w && row[a] == 0) ++a;
    return a;
}

// One past the last non-zero byte of a row that has one.
int LastInkedEnd(const uint8_t* row, int w) {
    int b = w;
    for (; b >= 8; b -= 8) {
        uint64_t v;
        std::memcpy(&v, row + b - 8, sizeof v);
        if (v) {
            if constexpr (std::endian::native == std::endian::little) return b - std::countl_zero(v) / 8;
            while (row[b - 1] == 0) --b;
            return b;
        }
    }
    while (row[b - 1] == 0) --b;
    return b;
}

}  // namespace

uint64_t WGlyph::NewInkName() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void WGlyph::FindInk() const {
    ink_stale = false;
    ink_name = NewInkName();
    ink_x0 = ink_y0 = ink_x1 = ink_y1 = 0;
    if (!coverage || w <= 0 || h <= 0) return;
    int x0 = w, x1 = 0, y0 = h, y1 = 0;
    for (int r = 0; r < h; ++r) {
        const uint8_t* row = coverage + static_cast<size_t>(r) * static_cast<size_t>(w);
        const int a = FirstInked(row, w);
        if (a == w) continue;
        const int b = LastInkedEnd(row, w);
        x0 = std::min(x0, a);
        x1 = std::max(x1, b);
        if (y0 > r) y0 = r;
        y1 = r + 1;
    }
    if (x0 >= x1) {
        ink_mask.clear();
        return;
    }
    ink_x0 = x0;
    ink_x1 = x1;
    ink_y0 = y0;
    ink_y1 = y1;
    // The box as alphas, zero padded (see WGlyph); assign keeps the memory.
    const int pad = WCanvas::kMaskPad, bw = x1 - x0, bh = y1 - y0;
    ink_stride = bw + pad;
    ink_mask.assign(static_cast<size_t>(pad) + static_cast<size_t>(bh) * static_cast<size_t>(ink_stride), 0);
    for (int r = 0; r < bh; ++r) {
        const uint8_t* src = coverage + static_cast<size_t>(y0 + r) * static_cast<size_t>(w) + static_cast<size_t>(x0);
        uint8_t* dst = ink_mask.data() + pad + static_cast<size_t>(r) * static_cast<size_t>(ink_stride);
        for (int k = 0; k < bw; ++k) dst[k] = CoverageToAlpha(src[k]);
    }
}

WFont::~WFont() { Destroy(); }

namespace {
uint64_t NextGeneration() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The records' serials, shared by all fonts (0 is never handed out: it is an
// empty WChar's).
std::atomic<uint32_t> g_nextSerial{1};

uint32_t NextSerial() {
    uint32_t s = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
    while (s == 0) s = g_nextSerial.fetch_add(1, std::memory_order_relaxed);
    return s;
}
}  // namespace

uint32_t WFont::GlyphMark() { return g_nextSerial.load(std::memory_order_relaxed); }

void WFont::Rewritten(WGlyph& g) {
    g.serial = NextSerial();
    g.ink_stale = true;
}

int WFont::ReleaseGlyphsSince(uint32_t mark) {
    // Serials are compared by signed difference: the counter may wrap.
    auto since = [mark](const WGlyph& g) { return int32_t(g.serial - mark) >= 0; };
    int released = 0;
    size_t kept = 0;
    for (size_t i = 0; i < table_.size(); ++i) {
        const WGlyphEntry e = table_[i];
        WGlyph& g = Slot(e.slot);
        if (!since(g)) {
            table_[kept++] = e;
            continue;
        }
        std::vector<uint8_t>().swap(g.store);
        std::vector<uint8_t>().swap(g.ink_mask);
        g.coverage = nullptr;
        g.ink_x0 = g.ink_y0 = g.ink_x1 = g.ink_y1 = g.ink_stride = 0;
        g.ink_stale = true;
        g.serial = NextSerial();  // holders take the code's record again
        free_slots_.push_back(e.slot);
        ++released;
    }
    table_.resize(kept);
    if (table_.empty() && (primary_.size || fallback_.size || narrow_.size)) {
        std::lock_guard<std::mutex> lock(Files().mutex);
        DoneSize(primary_);
        DoneSize(fallback_);
        DoneSize(narrow_);
    }
    return released;
}

bool WFont::Create(HFONT font, int option, int cacheSize) {
    (void)option;
    Destroy();
    if (!font) return false;
    desc_ = *font;
    desc_.face[sizeof(desc_.face) - 1] = 0;

    int request = desc_.height == 0 ? 16 : desc_.height;
    int em_request = std::abs(request);
    bool bold = desc_.weight >= 600;
    const FontFaceEntry& entry = FindFontFace(desc_.face, desc_.weight);
    const FontFaceEntry& cjk = FallbackFontFace();

    FontFiles& files = Files();
    {
        std::lock_guard<std::mutex> lock(files.mutex);
        FT_Face main = OpenFace(files, entry);
        FT_Face extra = entry.cjk ? nullptr : OpenFace(files, cjk);
        bool main_cjk = entry.cjk;
        if (!main && extra) {  // the Latin file is missing: the CJK font serves alone
            main = extra;
            extra = nullptr;
            main_cjk = true;
        }
        // Cell height and the primary face's size.
        if (main_cjk) {
            cell_h_ = em_request;
            ascent_ = static_cast<int>(std::lround(cell_h_ * kCjkAscent));
        } else if (main) {
            FaceMetrics m = Metrics(main);
            cell_h_ = request > 0 ? request : static_cast<int>(std::lround(em_request * m.cell_ratio));
            ascent_ = 0;  // set below
        } else {
            cell_h_ = em_request;
            ascent_ = static_cast<int>(std::lround(cell_h_ * kCjkAscent));
        }
        cell_h_ = std::max(cell_h_, 1);

        if (main) {
            double em_y, em_x;
            primary_.cjk = main_cjk;
            FaceMetrics m = Metrics(main);
            if (main_cjk) {
                em_y = em_request;
                em_x = desc_.width > 0 ? 2.0 * desc_.width : em_y;
                primary_.baseline = ascent_;
                primary_.embolden = bold;
            } else {
                em_y = request > 0 ? request / m.cell_ratio : em_request;
                em_x = desc_.width > 0 ? desc_.width / m.avg_width : em_y;
                ascent_ = static_cast<int>(std::lround(em_y * m.ascent_ratio));
                primary_.baseline = ascent_;
                primary_.embolden = bold && !(main->style_flags & FT_STYLE_FLAG_BOLD);
            }
            primary_.oblique = desc_.italic != 0;
            if (!SetupFace(main, em_x, em_y, primary_)) primary_ = FaceUse{};
            if (!main_cjk && primary_.face) {
                // Rounding can leave the lowest letters less room than they take.
                int above = 0, below = 0;
                InkExtent(main, kTallAndLow, primary_.embolden, &above, &below);
                ascent_ = std::max(1, std::min(ascent_, cell_h_ - below));
                primary_.baseline = ascent_;
            }
            if (main_cjk && primary_.face) {
                // The largest whole size, down to the one whose stated ascent
                // and descent fit, at which the tallest and lowest letters fit.
                const double least = std::min(em_y, CjkEmInCell(cell_h_, m));
                for (double em = std::round(em_y); em >= least; em -= 1.0) {
                    FaceUse use = primary_;
                    use.size = nullptr;
                    if (!SetupFace(main, em_x * em / em_y, em, use)) break;
                    int above = 0, below = 0;
                    InkExtent(main, kTallAndLow, use.embolden, &above, &below);
                    use.baseline = cell_h_ - below;
                    const bool fits = above + below <= cell_h_;
                    if (fits || em - 1.0 < least) {
                        if (!fits) use.baseline = BaselineInCell(cell_h_, em, m);
                        narrow_ = use;
                        break;
                    }
                    DoneSize(use);
                }
                FitIdeographs(main, cell_h_, primary_);
                if (primary_.size) FT_Activate_Size(static_cast<FT_Size>(primary_.size));
            }
        }
        if (primary_.face && extra) {
            // Glyphs the Latin face lacks: the CJK font with the same request
            // (an em of the requested height), sharing the cell.
            double em_y = em_request;
            double em_x = desc_.width > 0 ? 2.0 * desc_.width : em_y;
            int offset = (cell_h_ - em_request) / 2;
            fallback_.cjk = true;
            fallback_.baseline = offset + static_cast<int>(std::lround(em_request * kCjkAscent));
            fallback_.embolden = bold;
            fallback_.oblique = desc_.italic != 0;
            if (!SetupFace(extra, em_x, em_y, fallback_)) fallback_ = FaceUse{};
            if (fallback_.face) FitIdeographs(extra, cell_h_, fallback_);
        }
    }

    int n = cacheSize <= 0 ? 1024 : std::clamp(cacheSize, kMinCacheSize, kMaxCacheSize);
    slot_blocks_.clear();
    slot_count_ = 0;
    free_slots_.clear();
    cache_size_ = static_cast<size_t>(n);
    table_.clear();
    outline_coverage = kCoverageMax;
    cache_stamp = 0;
    cache_clock = 0;
    evict_cursor_ = 0;
    renders_ = 0;
    generation_ = NextGeneration();
    created_ = true;
    return true;
}

void WFont::Destroy() {
    if (primary_.size || fallback_.size || narrow_.size) {
        std::lock_guard<std::mutex> lock(Files().mutex);
        DoneSize(primary_);
        DoneSize(fallback_);
        DoneSize(narrow_);
    }
    primary_ = FaceUse{};
    fallback_ = FaceUse{};
    narrow_ = FaceUse{};
    slot_blocks_.clear();
    slot_blocks_.shrink_to_fit();
    slot_count_ = 0;
    free_slots_.clear();
    free_slots_.shrink_to_fit();
    cache_size_ = 0;
    table_.clear();
    table_.shrink_to_fit();
    cell_h_ = ascent_ = 0;
    created_ = false;
    generation_ = NextGeneration();
}

void WFont::Mark(WGlyphEntry& e) {
    if (cache_stamp > cache_clock) cache_clock = cache_stamp;
    e.used = cache_stamp != 0 ? cache_stamp : cache_clock;
}

WGlyph* WFont::FindChar(uint32_t code) {
    auto it = std::lower_bound(table_.begin(), table_.end(), code,
                               [](const WGlyphEntry& e, uint32_t c) { return e.code < c; });
    if (it == table_.end() || it->code != code) return nullptr;
    WGlyph* g = &Slot(it->slot);
    g->ink_stale = true;  // the caller may rewrite it
    return g;
}

// Records handed out writable: their inked box is found again at the next draw.
WGlyph* WFont::GetChar(uint32_t code) {
    WGlyph* g = Lookup(code, false);
    if (g) g->ink_stale = true;
    return g;
}
WGlyph* WFont::GetWiderChar(uint32_t code) {
    WGlyph* g = Lookup(code, true);
    if (g) g->ink_stale = true;
    return g;
}
const WGlyph* WFont::GetCharForDraw(uint32_t code) { return Lookup(code, false); }

WGlyph* WFont::Lookup(uint32_t code, bool wider) {
    if (!created_) return nullptr;
    uint32_t& hint = hint_[code % kHints];
    auto it = hint < table_.size() && table_[hint].code == code
                  ? table_.begin() + static_cast<std::ptrdiff_t>(hint)
                  : std::lower_bound(table_.begin(), table_.end(), code,
                                     [](const WGlyphEntry& e, uint32_t c) { return e.code < c; });
    if (it != table_.end() && it->code == code) {
        hint = static_cast<uint32_t>(it - table_.begin());
        Mark(*it);
        WGlyph& g = Slot(it->slot);
        if (wider && !g.wider) Fill(g, code, true);
        return &g;
    }
    uint32_t slot = TakeSlot();  // may remove an entry: search the place again
    it = std::lower_bound(table_.begin(), table_.end(), code,
                          [](const WGlyphEntry& e, uint32_t c) { return e.code < c; });
    it = table_.insert(it, WGlyphEntry{code, slot, 0});
    hint = static_cast<uint32_t>(it - table_.begin());
    Mark(*it);
    WGlyph& g = Slot(slot);
    Fill(g, code, wider);
    return &g;
}

uint32_t WFont::TakeSlot() {
    if (!free_slots_.empty()) {  // a released record's slot
        const uint32_t slot = free_slots_.back();
        free_slots_.pop_back();
        return slot;
    }
    if (slot_count_ < cache_size_) {  // a new record, in a block that never moves
        if (slot_count_ % kSlotBlock == 0) slot_blocks_.push_back(std::make_unique<WGlyph[]>(kSlotBlock));
        return slot_count_++;
    }
    // Evict: the oldest generation, never the current one while another is left.
    // Among equals, the search starts at a moving cursor so that evictions spread:
    // the entry of the least (is current, generation) pair, the first of equals
    // from the cursor on, found in two spans without a division or a branch on
    // the order per entry.
    const uint32_t current = cache_stamp != 0 ? cache_stamp : cache_clock;
    const size_t n = table_.size();
    const size_t start = evict_cursor_ % n;
    auto order = [current](const WGlyphEntry& e) { return uint64_t(e.used == current) << 32 | e.used; };
    size_t best = start;
    uint64_t best_order = order(table_[start]);
    auto walk = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const uint64_t o = order(table_[i]);
            const bool less = o < best_order;
            best = less ? i : best;
            best_order = less ? o : best_order;
        }
    };
    walk(start + 1, n);
    walk(0, start);
    evict_cursor_ = static_cast<uint32_t>(best + 1);
    uint32_t slot = table_[best].slot;
    table_.erase(table_.begin() + static_cast<std::ptrdiff_t>(best));
    return slot;
}

void WFont::FillBlank(WGlyph& g, uint32_t code, int pad) {
    int adv = IsControl(code) ? 0 : (IsWide(code) ? cell_h_ : (cell_h_ + 1) / 2);
    g.advance = adv + 2 * pad;
    g.w = IsControl(code) ? 0 : adv + 2 * pad;
    g.h = cell_h_ + 2 * pad;
    g.left = -pad;
    g.top = -pad;
    g.store.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h), 0);
}

void WFont::Fill(WGlyph& g, uint32_t code, bool wider) {
    ++renders_;
    const int pad = wider ? 1 : 0;
    g.code = code;
    g.serial = NextSerial();
    g.wider = wider;
    g.cut = false;

    FaceUse* use = nullptr;
    FT_UInt index = 0;
    std::unique_lock<std::mutex> lock(Files().mutex);
    if (!IsControl(code) && primary_.face) {
        FT_Face pf = static_cast<FT_Face>(primary_.face);
        index = FT_Get_Char_Index(pf, code);
        use = &primary_;
        if (narrow_.face && !IsWide(code)) use = &narrow_;
        if (index == 0 && fallback_.face) {
            FT_UInt fi = FT_Get_Char_Index(static_cast<FT_Face>(fallback_.face), code);
            if (fi != 0) {
                use = &fallback_;
                index = fi;
            }
        }
    }
    FT_Face face = use ? static_cast<FT_Face>(use->face) : nullptr;
    bool ok = false, strike = false;
    if (face && (use->size || MakeSize(*use))) {
        FT_Activate_Size(static_cast<FT_Size>(use->size));
        ok = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0;
        if (ok) {
            FT_GlyphSlot slot = face->glyph;
            strike = slot->format == FT_GLYPH_FORMAT_BITMAP;  // from the face's own bitmaps
            if (use->embolden) FT_GlyphSlot_Embolden(slot);
            if (use->oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
            if (slot->format != FT_GLYPH_FORMAT_BITMAP) ok = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0;
        }
    }
    if (!ok) {
        FillBlank(g, code, pad);
        g.coverage = g.store.data();
        g.FindInk();
        return;
    }

    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int adv = static_cast<int>((slot->advance.x + 32) >> 6);
    if (adv < 0) adv = 0;
    int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    int bx = slot->bitmap_left;
    int by = use->baseline - slot->bitmap_top;  // row of the bitmap's top within the cell
    bool known = bm.pixel_mode == FT_PIXEL_MODE_MONO || bm.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (!known || bw <= 0 || bh <= 0 || bw > 4096 || bh > 4096) bw = bh = 0;
    if (strike) FitMarkToInk(code, bw, bx, adv);

    int left = bw > 0 ? std::min(0, bx) : 0;
    int right = bw > 0 ? std::max(adv, bx + bw) : adv;
    int w = std::max(0, right - left);
    int h = cell_h_;
    g.w = w + 2 * pad;
    g.h = h + 2 * pad;
    g.left = left - pad;
    g.top = -pad;
    g.advance = adv + 2 * pad;
    g.store.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h), 0);
    uint8_t* out = g.store.data();

    if (bw > 0) {
        auto inkIn = [&](int from, int to) {
            for (int r = from; r < to; ++r) {
                const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                if ((bm.pixel_mode == FT_PIXEL_MODE_GRAY ? GreyRows::First(row, bw) : MonoRows::First(row, bw)) < bw)
                    return true;
            }
            return false;
        };
        g.cut = inkIn(0, std::min(bh, std::max(0, -by))) || inkIn(std::max(0, h - by), bh);
    }
    if (bw > 0 && !desc_.underline && !desc_.strike_out) {
        // The common case: coverage and inked box in one pass, the record ready
        // to draw.
        const int r0 = std::max(0, -by), r1 = std::min(bh, h - by), row_at = by + pad, col_at = bx - left + pad;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
            CoverFromBitmap<GreyRows>(g, bm, bw, r0, r1, row_at, col_at);
        else
            CoverFromBitmap<MonoRows>(g, bm, bw, r0, r1, row_at, col_at);
        lock.unlock();
        g.coverage = out;
        return;
    }
    for (int r = 0; r < bh; ++r) {
        int cy = by + r;
        if (cy < 0 || cy >= h) continue;
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
        uint8_t* dst =
            out + static_cast<size_t>(cy + pad) * static_cast<size_t>(g.w) + static_cast<size_t>(bx - left + pad);
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int c = 0; c < bw; ++c) dst[c] = (src[c >> 3] & (0x80 >> (c & 7))) ? kCoverageMax : 0;
        } else {
            for (int c = 0; c < bw; ++c) dst[c] = GreyToCoverage(src[c]);
        }
    }
    lock.unlock();

    // Underline and strike-out across the pen step.
    auto line = [&](int row, int thick) {
        for (int t = 0; t < thick; ++t) {
            int cy = row + t;
            if (cy < 0 || cy >= h) continue;
            uint8_t* dst = out + static_cast<size_t>(cy + pad) * static_cast<size_t>(g.w);
            for (int c = 0; c < adv; ++c) dst[c - left + pad] = kCoverageMax;
        }
    };
    int thick = std::max(1, cell_h_ / 14);
    if (desc_.underline) line(std::min(ascent_ + 1, h - thick), thick);
    if (desc_.strike_out) line(ascent_ - std::max(1, cell_h_ / 4), thick);
    g.coverage = g.store.data();
    g.FindInk();
}

int WFont::Draw(WCanvas& canvas, const char* text, uint32_t colour, int flag) {
    (void)flag;
    if (!text || !created_) return 0;
    uint16_t pixel = RgbToPixel(colour);
    int x0 = canvas.PosX(), y = canvas.PosY();
    int x = x0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const auto* end = s + std::strlen(text);
    while (s < end) {
        uint32_t code = NextUtf8(s, end);
        const WGlyph* g = GetCharForDraw(code);
        if (!g) break;
        DrawGlyphRecord(canvas, *g, x, y, pixel, 255);
        x += g->advance;
    }
    return x - x0;
}

GlyphDrawObserver g_glyphDrawObserver = nullptr;

void DrawGlyphRecord(WCanvas& canvas, const WGlyph& g, int x, int y, uint16_t pixel, unsigned alpha) {
    if (!g.coverage || g.w <= 0 || g.h <= 0 || alpha == 0) return;
    if (g_glyphDrawObserver) g_glyphDrawObserver(canvas, g, x, y, pixel);
    canvas.BeginDraw();  // a canvas drawn as a source starts its next frame
    if (g.ink_stale) g.FindInk();
    // Only the inked box can change a pixel; it is drawn from its mask.
    const int bw = g.ink_x1 - g.ink_x0, bh = g.ink_y1 - g.ink_y0;
    if (bw <= 0 || bh <= 0 || g.ink_stride < bw + WCanvas::kMaskPad ||
        g.ink_mask.size() < static_cast<size_t>(WCanvas::kMaskPad) + size_t(bh) * size_t(g.ink_stride))
        return;
    const int64_t bx = int64_t(x) + g.left + g.ink_x0, by = int64_t(y) + g.top + g.ink_y0;
    if (bx >= canvas.GetW() || by >= canvas.GetH() || bx + bw <= 0 || by + bh <= 0) return;
    // Something is drawn: the box overlaps the canvas, so its place fits an int.
    canvas.ComposeMask(int(bx), int(by), bw, bh, {g.ink_mask.data() + WCanvas::kMaskPad, g.ink_stride, g.ink_name},
                       pixel, alpha);
}

bool WChar::Create(WFont& font, uint32_t code, uint16_t pixel) {
    font_ = &font;
    code_ = code;
    pixel_ = pixel;
    rec_ = font.GetCharForDraw(code);
    serial_ = rec_ ? rec_->serial : 0;
    advance_ = rec_ ? rec_->advance : 0;
    if (!rec_) font_ = nullptr;
    return rec_ != nullptr;
}

bool WChar::Create(WFont* font, uint32_t code, uint16_t pixel) {
    if (!font) {
        Destroy();
        return false;
    }
    return Create(*font, code, pixel);
}

void WChar::Destroy() {
    font_ = nullptr;
    rec_ = nullptr;
    serial_ = 0;
    code_ = 0;
    advance_ = 0;
}

void WChar::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (!rec_) return;
    if (rec_->serial != serial_ || rec_->code != code_) {
        // The record was evicted and its slot refilled: take the code's record again.
        rec_ = font_ ? font_->GetCharForDraw(code_) : nullptr;
        if (!rec_) return;
        serial_ = rec_->serial;
    }
    unsigned alpha = 255;
    if (mode == 3) alpha = static_cast<unsigned>(std::clamp(GetUserData(), 0, 255));
    DrawGlyphRecord(dst, *rec_, x, y, pixel_, alpha);
}
