// Glyphs drawn onto a canvas: a glyph made (WChar::Create) and drawn in mode 1
// per character, as the text drawing of the client does. Reports glyphs per
// second (items_per_second) and the heap allocations per glyph once the glyphs
// are cached (allocs_per_glyph, expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"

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

BENCHMARK(BM_GlyphsLatin13);
BENCHMARK(BM_GlyphsLatin13Bold);
BENCHMARK(BM_GlyphsCjk12);
BENCHMARK(BM_GlyphsCjkInLatinFace16);
BENCHMARK(BM_GlyphsRenderedUncached);

}  // namespace

BENCHMARK_MAIN();
