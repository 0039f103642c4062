// Glyphs drawn onto a canvas: a glyph made (WChar::Create) and drawn in mode 1
// per character, as the text drawing of the client does. Reports glyphs per
// second (items_per_second) and the heap allocations per glyph once the glyphs
// are cached (allocs_per_glyph, expected 0). Peer baseline in the same run: the
// same glyphs pre-rendered as alpha bitmaps of their inked box and blended the
// plain way (last on top) onto an RGB565 buffer; the ratios are printed at the end.
// A long paragraph drawn wrapped every frame (too long to be kept as a picture,
// so it is walked and wrapped at each draw) allocates nothing once drawn: the
// case fails when a draw allocates; its baseline is the same text unwrapped.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchRatios.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "ui/TextDraw.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

// Both operators are replaced together, so memory from this new goes to this
// delete; GCC cannot see that through the inlining of the benchmark registration.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::vector<uint32_t> LatinText() {
    std::vector<uint32_t> t;
    for (const char* s = "The quick brown fox jumps over the lazy dog 0123456789"; *s; ++s) t.push_back(uint8_t(*s));
    return t;
}

std::vector<uint32_t> CjkText() {
    // 中文测试：欢迎来到游戏世界，请选择服务器
    return {0x4E2D, 0x6587, 0x6D4B, 0x8BD5, 0xFF1A, 0x6B22, 0x8FCE, 0x6765, 0x5230, 0x6E38,
            0x620F, 0x4E16, 0x754C, 0xFF0C, 0x8BF7, 0x9009, 0x62E9, 0x670D, 0x52A1, 0x5668};
}

void DrawGlyphs(benchmark::State& state, const char* face, int height, int weight, const std::vector<uint32_t>& text) {
    HFONT desc = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, face);
    WFont font;
    font.Create(desc, 0, 1024);
    DeleteObject(desc);
    WCanvas canvas(992, 728);
    // Warm the cache.
    for (uint32_t c : text) font.GetChar(c);
    const uint64_t renders = font.RenderCount();
    const uint64_t allocsBefore = g_allocations.load();
    int64_t glyphs = 0;
    int line = 0;
    for (auto _ : state) {
        font.cache_stamp = font.cache_clock + 1;
        int x = 96, y = 64 + (line % 36) * 16;
        for (uint32_t c : text) {
            WChar ch(font, c, 0xFFFF);
            canvas.SetPos(x, y);
            canvas.Draw(ch, 1);
            x += ch.GetWidth();
        }
        glyphs += int64_t(text.size());
        if (++line % 36 == 0) canvas.Reset();  // a new frame: everything uncovered again
    }
    const uint64_t allocs = g_allocations.load() - allocsBefore;
    state.SetItemsProcessed(glyphs);
    state.counters["allocs_per_glyph"] = glyphs ? double(allocs) / double(glyphs) : 0.0;
    state.counters["renders_after_warmup"] = double(font.RenderCount() - renders);
}

void BM_GlyphsLatin13(benchmark::State& state) { DrawGlyphs(state, "Tahoma", 13, 400, LatinText()); }
void BM_GlyphsLatin13Bold(benchmark::State& state) { DrawGlyphs(state, "Tahoma", 13, 700, LatinText()); }
void BM_GlyphsCjk12(benchmark::State& state) { DrawGlyphs(state, "宋体", 12, 400, CjkText()); }
void BM_GlyphsCjkInLatinFace16(benchmark::State& state) { DrawGlyphs(state, "Tahoma", 16, 400, CjkText()); }

// A paragraph longer than the text drawers keep as a picture.
constexpr const char* kParagraph =
    "The caravan leaves the east gate at dawn, and the merchants ask for guards who know the road through the "
    "marsh. Bring water, a lantern and enough arrows for three days; the bridge at the old mill is out, so the "
    "way runs along the reeds where the frogs are loud and the ground is soft under a loaded cart.";

// Draws the paragraph each iteration, wrapped at `wrapWidth` (0: not wrapped)
// onto a fresh frame; counts the heap allocations per draw once it has been
// drawn once (a wrapped draw must make none).
void DrawParagraph(benchmark::State& state, int wrapWidth) {
    HFONT desc = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    WFont font;
    font.Create(desc, 0, 1024);
    DeleteObject(desc);
    WCanvas canvas(992, 728);
    DrawWrappedText(&canvas, &font, &font, 96, 64, kParagraph, 0xFFFFFF, wrapWidth, 0);
    const uint64_t allocsBefore = g_allocations.load();
    int64_t draws = 0;
    for (auto _ : state) {
        canvas.Reset();
        DrawWrappedText(&canvas, &font, &font, 96, 64, kParagraph, 0xFFFFFF, wrapWidth, 0);
        ++draws;
    }
    const uint64_t allocs = g_allocations.load() - allocsBefore;
    state.SetItemsProcessed(draws);
    state.counters["allocs_per_draw"] = draws ? double(allocs) / double(draws) : 0.0;
    if (wrapWidth > 0 && allocs > 0) state.SkipWithError("a wrapped draw allocated on the heap");
}

void BM_WrappedParagraph(benchmark::State& state) { DrawParagraph(state, 300); }
void BM_UnwrappedParagraph(benchmark::State& state) { DrawParagraph(state, 0); }

// Peer baseline: each glyph of the text pre-rendered once as an alpha bitmap of
// its inked box (the smallest rectangle holding its non-zero coverage), then per
// character a plain blend of that box onto an RGB565 buffer, no canvas.
struct PlainGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // inked box, relative to the pen at the cell's top
    int advance = 0;
    std::vector<uint8_t> alpha;
};

inline uint16_t PlainBlend(uint16_t d, uint16_t c, unsigned a) {
    unsigned ia = 255 - a;
    unsigned r = (((c >> 11) & 0x1F) * a + ((d >> 11) & 0x1F) * ia + 127) / 255;
    unsigned g = (((c >> 5) & 0x3F) * a + ((d >> 5) & 0x3F) * ia + 127) / 255;
    unsigned b = ((c & 0x1F) * a + (d & 0x1F) * ia + 127) / 255;
    return uint16_t((r << 11) | (g << 5) | b);
}

void PlainBlendGlyphs(benchmark::State& state, const char* face, int height, int weight,
                      const std::vector<uint32_t>& text) {
    HFONT desc = CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, face);
    WFont font;
    font.Create(desc, 0, 1024);
    DeleteObject(desc);
    std::vector<PlainGlyph> glyphs;
    for (uint32_t c : text) {
        const WGlyph* g = font.GetChar(c);
        PlainGlyph p;
        p.advance = g ? g->advance : 0;
        if (g && g->coverage) {
            int x0 = g->w, x1 = 0, y0 = g->h, y1 = 0;
            for (int r = 0; r < g->h; ++r)
                for (int k = 0; k < g->w; ++k)
                    if (g->coverage[size_t(r) * size_t(g->w) + size_t(k)]) {
                        x0 = std::min(x0, k), x1 = std::max(x1, k + 1);
                        y0 = std::min(y0, r), y1 = std::max(y1, r + 1);
                    }
            if (x0 < x1) {
                p.x = g->left + x0, p.y = g->top + y0, p.w = x1 - x0, p.h = y1 - y0;
                for (int r = y0; r < y1; ++r)
                    for (int k = x0; k < x1; ++k) {
                        unsigned v = g->coverage[size_t(r) * size_t(g->w) + size_t(k)];
                        p.alpha.push_back(uint8_t(v >= 16 ? 255 : (v * 255 + 8) / 16));
                    }
            }
        }
        glyphs.push_back(std::move(p));
    }
    const int W = 992, H = 728;
    std::vector<uint16_t> screen(size_t(W) * H, 0);
    int64_t count = 0;
    int line = 0;
    for (auto _ : state) {
        int x = 96, y = 64 + (line % 36) * 16;
        for (const PlainGlyph& g : glyphs) {
            for (int r = 0; r < g.h; ++r) {
                uint16_t* d = screen.data() + size_t(y + g.y + r) * W + size_t(x + g.x);
                const uint8_t* a = g.alpha.data() + size_t(r) * size_t(g.w);
                for (int k = 0; k < g.w; ++k)
                    if (a[k]) d[k] = PlainBlend(d[k], 0xFFFF, a[k]);
            }
            x += g.advance;
        }
        count += int64_t(glyphs.size());
        ++line;
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(count);
}

void BM_PlainBlendLatin13(benchmark::State& state) { PlainBlendGlyphs(state, "Tahoma", 13, 400, LatinText()); }
void BM_PlainBlendLatin13Bold(benchmark::State& state) { PlainBlendGlyphs(state, "Tahoma", 13, 700, LatinText()); }
void BM_PlainBlendCjk12(benchmark::State& state) { PlainBlendGlyphs(state, "宋体", 12, 400, CjkText()); }
void BM_PlainBlendCjkInLatinFace16(benchmark::State& state) { PlainBlendGlyphs(state, "Tahoma", 16, 400, CjkText()); }

// Cache misses: a font with a small cache fed more distinct glyphs than it holds.
void BM_GlyphsRenderedUncached(benchmark::State& state) {
    HFONT desc = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    WFont font;
    font.Create(desc, 0, 16);
    DeleteObject(desc);
    WCanvas canvas(992, 728);
    uint32_t code = 0x4E00;
    int64_t glyphs = 0;
    for (auto _ : state) {
        WChar ch(font, code, 0xFFFF);
        canvas.SetPos(100, 100);
        canvas.Draw(ch, 1);
        if (++code > 0x9FA5) code = 0x4E00;
        ++glyphs;
    }
    state.SetItemsProcessed(glyphs);
}

// Peer baseline of the uncached case: FreeType rendering the same glyphs (the
// face file and size the font above takes Chinese from; at 13 px it has bitmaps
// of one bit a pixel) plus a plain blend of each bitmap onto an RGB565 buffer.
void BM_FreeTypeRenderBlend(benchmark::State& state) {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    const FontFaceEntry& cjk = FallbackFontFace();
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, FontFacePath(cjk).c_str(), cjk.index, &face) != 0 ||
        FT_Set_Char_Size(face, 13 * 64, 13 * 64, 72, 72) != 0) {
        state.SkipWithError("the Chinese font file cannot be opened");
        if (lib) FT_Done_FreeType(lib);
        return;
    }
    const int W = 992, H = 728;
    std::vector<uint16_t> screen(size_t(W) * H, 0);
    uint32_t code = 0x4E00;
    int64_t glyphs = 0;
    for (auto _ : state) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int x = 100 + face->glyph->bitmap_left, y = 111 - face->glyph->bitmap_top;
            const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;  // the face's bitmaps at this size
            for (int r = 0; r < int(bm.rows); ++r) {
                uint16_t* d = screen.data() + size_t(y + r) * W + size_t(x);
                const uint8_t* a = bm.buffer + ptrdiff_t(r) * bm.pitch;
                for (int k = 0; k < int(bm.width); ++k) {
                    const unsigned v = mono ? ((a[k >> 3] & (0x80 >> (k & 7))) ? 255 : 0) : a[k];
                    if (v) d[k] = PlainBlend(d[k], 0xFFFF, v);
                }
            }
        }
        if (++code > 0x9FA5) code = 0x4E00;
        ++glyphs;
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

BENCHMARK(BM_GlyphsLatin13);
BENCHMARK(BM_GlyphsLatin13Bold);
BENCHMARK(BM_GlyphsCjk12);
BENCHMARK(BM_GlyphsCjkInLatinFace16);
BENCHMARK(BM_GlyphsRenderedUncached);
BENCHMARK(BM_PlainBlendLatin13);
BENCHMARK(BM_PlainBlendLatin13Bold);
BENCHMARK(BM_PlainBlendCjk12);
BENCHMARK(BM_PlainBlendCjkInLatinFace16);
BENCHMARK(BM_FreeTypeRenderBlend);
BENCHMARK(BM_WrappedParagraph);
BENCHMARK(BM_UnwrappedParagraph);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"cached Latin glyphs (13 px) vs plain blend", "BM_GlyphsLatin13", "BM_PlainBlendLatin13", 1.0},
            {"cached bold Latin glyphs (13 px) vs plain blend", "BM_GlyphsLatin13Bold", "BM_PlainBlendLatin13Bold",
             1.0},
            {"cached Chinese glyphs (12 px) vs plain blend", "BM_GlyphsCjk12", "BM_PlainBlendCjk12", 1.0},
            {"cached Chinese in a Latin face (16 px) vs plain blend", "BM_GlyphsCjkInLatinFace16",
             "BM_PlainBlendCjkInLatinFace16", 1.0},
            {"first draw of Chinese glyphs (13 px) vs FreeType + plain blend", "BM_GlyphsRenderedUncached",
             "BM_FreeTypeRenderBlend", 1.0},
            {"a long paragraph wrapped vs the same unwrapped", "BM_WrappedParagraph", "BM_UnwrappedParagraph", 0.0,
             true},
        },
        bench::Time::Processor);
}
