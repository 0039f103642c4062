// Showing a frame in the window: WPresentRegion handing the 800 x 600 game
// area of the back canvas to the SDL back end (on SDL's dummy video driver: the
// software renderer on the window's own surface, as under a virtual display),
// for frames that change as a standing player's world does (seven figures of
// 48 x 96 walk a pixel and a minimap mark moves) and for frames that change
// everywhere (the ground scrolls).
//
// Peer baseline in the same run: a plain SDL2 program showing each frame
// whole, as a frame loop without change tracking does (the RGB565 texture
// updated, the window cleared, the texture copied, presented), in a window of
// its own on the same driver.
// Run: bench_present (ratios at the end).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "BenchRatios.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/sdl/SdlBackend.h"

namespace {

constexpr int kCanvasW = 992, kCanvasH = 728;
constexpr int kOriginX = 96, kOriginY = 64;

// Two frames of the back canvas that differ as consecutive frames of the world
// do: `walkers` the seven figures a pixel further and the mark moved, or,
// without, the whole ground shifted by a pixel.
struct Frames {
    WCanvas a{kCanvasW, kCanvasH}, b{kCanvasW, kCanvasH};
    explicit Frames(bool walkers) {
        Paint(a, 0, walkers);
        Paint(b, 1, walkers);
    }
    static void Paint(WCanvas& c, int step, bool walkers) {
        uint16_t* p = c.Pixels();
        const int shift = walkers ? 0 : step;
        for (int y = 0; y < kCanvasH; ++y)
            for (int x = 0; x < kCanvasW; ++x)
                p[size_t(y) * kCanvasW + size_t(x)] = uint16_t(((x + shift) * 7 + y * 13) & 0x7BEF);
        if (walkers) {
            static constexpr int kAt[7][2] = {{200, 250}, {320, 300}, {450, 280}, {600, 350},
                                              {380, 420}, {520, 460}, {700, 240}};
            for (const auto& at : kAt)
                for (int y = 0; y < 96; ++y)
                    for (int x = 0; x < 48; ++x)
                        p[size_t(kOriginY + at[1] + y) * kCanvasW + size_t(kOriginX + at[0] + step + x)] =
                            uint16_t(0xF800 | (y << 5) | x);
            for (int y = 0; y < 3; ++y)  // the minimap mark, top right
                for (int x = 0; x < 3; ++x)
                    p[size_t(kOriginY + 60 + step + y) * kCanvasW + size_t(kOriginX + 740 + x)] = 0xFFE0;
        }
        c.MoveTo(kOriginX, kOriginY);
    }
};

bool OpenWindow() {
    static const bool open = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WUseSdlBackend();
        WEngine_SetHeadless(false);
        WResetBackend();
        WBackend& backend = WGetBackend();
        return !backend.IsHeadless() && backend.OpenWindow("bench", kGameAreaW, kGameAreaH);
    }();
    return open;
}

void Present(benchmark::State& state, bool walkers) {
    if (!OpenWindow()) return state.SkipWithError("no SDL window");
    Frames frames(walkers);
    bool second = false;
    for (auto _ : state) {
        const WCanvas& c = second ? frames.b : frames.a;
        WPresentRegion(c, c.OriginX(), c.OriginY());
        second = !second;
    }
}

void BM_PresentWalkers(benchmark::State& state) { Present(state, true); }
BENCHMARK(BM_PresentWalkers)->Unit(benchmark::kMicrosecond);

void BM_PresentScrolled(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentScrolled)->Unit(benchmark::kMicrosecond);

// Peer baseline: each frame shown whole by plain SDL2.
void SdlPresent(benchmark::State& state, bool walkers) {
    if (!OpenWindow()) return state.SkipWithError("no SDL window");
    SDL_Window* window = SDL_CreateWindow("plain", 0, 0, kGameAreaW, kGameAreaH, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                                        kGameAreaW, kGameAreaH)
                                    : nullptr;
    if (!texture) {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        return state.SkipWithError("no plain SDL window");
    }
    Frames frames(walkers);
    bool second = false;
    for (auto _ : state) {
        const WCanvas& c = second ? frames.b : frames.a;
        const uint16_t* top = c.Pixels() + size_t(kOriginY) * kCanvasW + kOriginX;
        SDL_UpdateTexture(texture, nullptr, top, kCanvasW * int(sizeof(uint16_t)));
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        second = !second;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

void BM_SdlPresentWalkers(benchmark::State& state) { SdlPresent(state, true); }
BENCHMARK(BM_SdlPresentWalkers)->Unit(benchmark::kMicrosecond);

void BM_SdlPresentScrolled(benchmark::State& state) { SdlPresent(state, false); }
BENCHMARK(BM_SdlPresentScrolled)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"walkers' frame vs SDL2 showing it whole", "BM_PresentWalkers", "BM_SdlPresentWalkers", 0},
            {"scrolled frame vs SDL2 showing it whole", "BM_PresentScrolled", "BM_SdlPresentScrolled", 0},
        });
}
