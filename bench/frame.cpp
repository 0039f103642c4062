// Frame composition: a full 992 x 728 back canvas of sprites drawn front to back
// (opaque and blended, the way the game screen draws), then Clear; and single
// sprite draws. Run: bench_frame (frames per second in the "fps" column).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace {

constexpr int kCanvasW = 992, kCanvasH = 728;

uint32_t g_seed = 12345;
uint32_t NextRandom() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
}

// A w x h figure: an ellipse of runs and literal rows with a soft (alpha) rim,
// transparent outside, encoded with every kind of operation.
std::vector<uint8_t> MakeFigure(int w, int h) {
    std::vector<uint8_t> b(16 + 4 * size_t(h), 0);
    PutI32(b, 0, w / 2);
    PutI32(b, 4, h);
    PutI32(b, 8, w);
    PutI32(b, 12, h);
    double cx = w / 2.0, cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        PutI32(b, 16 + 4 * size_t(y), int32_t(b.size()));
        double dy = (y + 0.5 - cy) / cy;
        double half = dy * dy < 1 ? cx * std::sqrt(1 - dy * dy) : 0;
        int x0 = int(cx - half), x1 = int(cx + half);
        int x = 0;
        while (x < x0) {
            int n = std::min(63, x0 - x);
            b.push_back(uint8_t(0xC0 | n));
            x += n;
        }
        if (x0 < x1) {
            b.push_back(uint8_t(0x20 | 12));  // soft rim
            b.push_back(uint8_t(1 + (y & 7)));
            ++x;
        }
        while (x < x1 - 1) {
            int n = std::min(63, x1 - 1 - x);
            if ((x / 8 + y / 4) % 3 == 0) {
                b.push_back(uint8_t(0x40 | n));
                for (int k = 0; k < n; ++k) b.push_back(uint8_t(16 + ((x + k) & 63)));
            } else {
                b.push_back(uint8_t(0x80 | n));
                b.push_back(uint8_t(100 + (y & 31)));
            }
            x += n;
        }
        if (x < x1) {
            b.push_back(uint8_t(0x02));  // alpha run of 2
            b.push_back(uint8_t(200));
            b.push_back(uint8_t(20));
        }
        b.push_back(0);
    }
    return b;
}

struct Scene {
    std::vector<uint16_t> palette;
    std::vector<std::vector<uint8_t>> data;
    std::vector<WSprite> sprites;
    struct Placed {
        int sprite, x, y, mode;
    };
    std::vector<Placed> placed;

    Scene() {
        palette.resize(256);
        for (int i = 0; i < 256; ++i) palette[size_t(i)] = uint16_t(i * 0x0841 + (i << 3));
        const int sizes[][2] = {{24, 24}, {48, 64}, {64, 96}, {96, 128}, {160, 200}, {32, 16}, {120, 80}, {200, 150}};
        for (auto& s : sizes) data.push_back(MakeFigure(s[0], s[1]));
        sprites.resize(data.size());
        for (size_t i = 0; i < data.size(); ++i) sprites[i].Create(palette.data(), data[i].data(), data[i].size());
        for (int k = 0; k < 400; ++k) {
            int s = int(NextRandom() % sprites.size());
            int mode = (NextRandom() % 4 == 0) ? 3 : 0;
            placed.push_back({s, int(NextRandom() % (kCanvasW + 100)) - 50, int(NextRandom() % (kCanvasH + 200)), mode});
        }
    }
};

void BM_ComposeFrame(benchmark::State& state) {
    Scene scene;
    WCanvas canvas(kCanvasW, kCanvasH);
    // a full-screen ground last, as the game screen places the ground canvas
    WCanvas ground(kCanvasW, kCanvasH);
    ground.Clear(0x4208);
    for (auto _ : state) {
        for (const auto& p : scene.placed) {
            WSprite& s = scene.sprites[size_t(p.sprite)];
            s.SetUserData(160);
            canvas.SetPos(p.x, p.y);
            canvas.Draw(s, p.mode);
        }
        canvas.SetPos(0, 0);
        canvas.Draw(ground, 0);
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMillisecond);

void BM_SpriteDraw(benchmark::State& state) {
    Scene scene;
    int which = int(state.range(0));
    WSprite& s = scene.sprites[size_t(which)];
    WCanvas canvas(256, 256);
    int mode = int(state.range(1));
    s.SetUserData(128);
    for (auto _ : state) {
        canvas.SetPos(s.AnchorX(), s.AnchorY());
        canvas.Draw(s, mode);
        canvas.Reset();
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(s.GetW()) * s.GetH());
}
BENCHMARK(BM_SpriteDraw)->Args({3, 0})->Args({3, 3})->Args({4, 0});

void BM_Clear(benchmark::State& state) {
    WCanvas canvas(kCanvasW, kCanvasH);
    for (auto _ : state) {
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
}
BENCHMARK(BM_Clear);

}  // namespace

BENCHMARK_MAIN();
