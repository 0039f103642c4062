// Frame composition: a full 992 x 728 back canvas of sprites drawn front to back
// (opaque and blended, the way the game screen draws), the full-screen ground
// last, then Clear; and single sprite draws. Each figure has its peer baseline in
// the same run: the same frame drawn back to front by plain SDL2 (SDL_BlitSurface
// onto an RGB565 surface from RLE colour-keyed surfaces, per-surface alpha for
// the translucent sprites), and a memcpy of one frame. Frames of 0, 100, 400,
// 1,000 and 10,000 sprites; past 1,000 the extra sprites lie hidden under opaque
// ones, so the growth shows what covered sprites still cost.
//
// The person path: the same frames drawn the way the game draws its persons,
// each figure with a palette of its own (a copy of the sprite's palette, tinted
// by one of four dyes or not at all, as the game tints clothes), the opaque
// ones by that palette (mode 5), the translucent quarter blended (mode 3). Its
// peer baseline is the same SDL2 frame with the figures' surfaces made from
// the tinted colours ahead.
// Run: bench_frame (frames per second in the "fps" column, ratios at the end).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "scene/SpriteSetCache.h"

namespace {

constexpr int kCanvasW = 992, kCanvasH = 728;
constexpr int kMaxVisible = 1000;
constexpr int kUserAlpha = 160;  // the translucent sprites' alpha
constexpr uint16_t kGround = 0x4208;

uint32_t g_seed = 12345;
uint32_t NextRandom() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
}

// A w x h figure: an ellipse of runs and literal rows with a soft (alpha) rim,
// transparent outside, encoded with every kind of operation. Anchor: the middle
// of its bottom edge.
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

// The frame's content: up to 1,000 visible sprites at random places (a quarter
// of them translucent), then the hidden ones, each placed wholly inside the
// opaque middle of one of the large opaque visible figures. Front first.
struct Scene {
    std::vector<uint16_t> palette;
    std::vector<std::vector<uint8_t>> data;
    std::vector<WSprite> sprites;
    struct Placed {
        int sprite, x, y, mode;
    };
    std::vector<Placed> placed;

    explicit Scene(int count) {
        g_seed = 12345;
        palette.resize(256);
        for (int i = 0; i < 256; ++i) palette[size_t(i)] = uint16_t(i * 0x0841 + (i << 3));
        const int sizes[][2] = {{24, 24}, {48, 64}, {64, 96}, {96, 128}, {160, 200}, {32, 16}, {120, 80}, {200, 150}};
        for (auto& s : sizes) data.push_back(MakeFigure(s[0], s[1]));
        sprites.resize(data.size());
        for (size_t i = 0; i < data.size(); ++i) sprites[i].Create(palette.data(), data[i].data(), data[i].size());
        int visible = std::min(count, kMaxVisible);
        for (int k = 0; k < visible; ++k) {
            int s = int(NextRandom() % sprites.size());
            int mode = (NextRandom() % 4 == 0) ? 3 : 0;
            placed.push_back(
                {s, int(NextRandom() % (kCanvasW + 100)) - 50, int(NextRandom() % (kCanvasH + 200)), mode});
        }
        std::vector<Placed> covers;
        for (const Placed& p : placed)
            if (p.mode == 0 && sprites[size_t(p.sprite)].GetW() >= 150) covers.push_back(p);
        const int small[] = {0, 5, 1, 2};  // 24 x 24, 32 x 16, 48 x 64, 64 x 96
        for (int k = visible; k < count && !covers.empty(); ++k) {
            const Placed& c = covers[NextRandom() % covers.size()];
            const WSprite& cs = sprites[size_t(c.sprite)];
            // the opaque middle: the ellipse's inscribed rectangle less its rim
            double hw = cs.GetW() / 2.0 / std::sqrt(2.0) - 4, hh = cs.GetH() / 2.0 / std::sqrt(2.0) - 4;
            int cx = c.x - cs.AnchorX() + cs.GetW() / 2, cy = c.y - cs.AnchorY() + cs.GetH() / 2;
            int s = small[NextRandom() % 4];
            const WSprite& hs = sprites[size_t(s)];
            int room_x = int(2 * hw) - hs.GetW(), room_y = int(2 * hh) - hs.GetH();
            if (room_x < 0 || room_y < 0) continue;
            int left = cx - int(hw) + int(NextRandom() % unsigned(room_x + 1));
            int top = cy - int(hh) + int(NextRandom() % unsigned(room_y + 1));
            placed.push_back({s, left + hs.AnchorX(), top + hs.AnchorY(), (NextRandom() % 4 == 0) ? 3 : 0});
        }
    }
};

void BM_ComposeFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    WCanvas canvas(kCanvasW, kCanvasH);
    // a full-screen ground last, as the game screen places the ground canvas
    WCanvas ground(kCanvasW, kCanvasH);
    ground.Clear(kGround);
    for (auto& s : scene.sprites) s.SetUserData(kUserAlpha);
    for (auto _ : state) {
        for (const auto& p : scene.placed) {
            canvas.SetPos(p.x, p.y);
            canvas.Draw(scene.sprites[size_t(p.sprite)], p.mode);
        }
        canvas.SetPos(0, 0);
        canvas.Draw(ground, 0);
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.counters["sprites"] = double(scene.placed.size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFrame)->Arg(0)->Arg(100)->Arg(400)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The dyes of the person path: none, then four tints as the game applies them.
constexpr int kDyes = 5;
constexpr int32_t kDye[kDyes] = {0, 0x508040, 0x405070, 0x704830, 0x606060};

// Each placed figure's own palette, as a person keeps one per layer.
struct PersonPalettes {
    std::vector<std::array<uint16_t, 256>> own;
    std::vector<int> dye;
    explicit PersonPalettes(const Scene& scene) {
        for (size_t i = 0; i < scene.placed.size(); ++i) {
            std::array<uint16_t, 256> p;
            std::copy(scene.palette.begin(), scene.palette.end(), p.begin());
            const int d = int(i % kDyes);
            if (kDye[d] != 0) TintPalette(p.data(), kDye[d]);
            own.push_back(p);
            dye.push_back(d);
        }
    }
};

void BM_ComposePersonFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    PersonPalettes palettes(scene);
    WCanvas canvas(kCanvasW, kCanvasH);
    WCanvas ground(kCanvasW, kCanvasH);
    ground.Clear(kGround);
    for (auto& s : scene.sprites) s.SetUserData(kUserAlpha);
    for (auto _ : state) {
        for (size_t i = 0; i < scene.placed.size(); ++i) {
            const auto& p = scene.placed[i];
            WSprite& sprite = scene.sprites[size_t(p.sprite)];
            canvas.SetPos(p.x, p.y);
            if (p.mode == 3) {
                canvas.Draw(sprite, 3);
            } else {
                sprite.SetUserData(palettes.own[i].data());
                canvas.Draw(sprite, 5);
            }
        }
        canvas.SetPos(0, 0);
        canvas.Draw(ground, 0);
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.counters["sprites"] = double(scene.placed.size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposePersonFrame)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// Peer baseline: plain SDL2, back to front. Each sprite is an RLE surface with a
// colour key (pixels of the soft rim count as opaque at alpha >= 128, keyed
// below; the SDL figure so draws a little less than ours); the translucent ones
// are a second surface with per-surface alpha.
struct SdlSprite {
    SDL_Surface* opaque = nullptr;
    SDL_Surface* blended = nullptr;
    int ax = 0, ay = 0;
};

// With `palette` the colours are taken from it (a person's tinted palette).
SDL_Surface* MakeSdlSurface(const WSprite& s, bool blended, const uint16_t* palette = nullptr) {
    std::vector<uint16_t> pix;
    std::vector<uint8_t> alpha;
    WSprite over;
    if (palette) over.Create(palette, s.Data(), s.Size());
    (palette ? over : s).Decode(pix, alpha);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, s.GetW(), s.GetH(), 16, SDL_PIXELFORMAT_RGB565);
    if (!surf) return nullptr;
    const uint16_t key = 0xF81F;  // not in the palette
    for (int y = 0; y < s.GetH(); ++y) {
        auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surf->pixels) + size_t(y) * size_t(surf->pitch));
        for (int x = 0; x < s.GetW(); ++x) {
            size_t i = size_t(y) * size_t(s.GetW()) + size_t(x);
            row[x] = alpha[i] >= 128 ? pix[i] : key;
        }
    }
    SDL_SetColorKey(surf, SDL_TRUE, key);
    if (blended) {
        SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(surf, kUserAlpha);
    }
    SDL_SetSurfaceRLE(surf, 1);
    return surf;
}

// The SDL2 frame; with `dyed` the opaque figures' surfaces are made from the
// person path's tinted palettes (one surface per sprite and dye).
void SdlFrame(benchmark::State& state, bool dyed) {
    Scene scene(int(state.range(0)));
    const int dyes = dyed ? kDyes : 1;
    std::vector<SdlSprite> sdl(scene.sprites.size() * size_t(dyes));
    std::vector<uint16_t> tinted(256);
    for (int d = 0; d < dyes; ++d) {
        tinted = scene.palette;
        if (kDye[d] != 0) TintPalette(tinted.data(), kDye[d]);
        for (size_t i = 0; i < scene.sprites.size(); ++i) {
            SdlSprite& out = sdl[size_t(d) * scene.sprites.size() + i];
            out.opaque = MakeSdlSurface(scene.sprites[i], false, tinted.data());
            out.blended = MakeSdlSurface(scene.sprites[i], true);
            out.ax = scene.sprites[i].AnchorX();
            out.ay = scene.sprites[i].AnchorY();
        }
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_FillRect(ground, nullptr, kGround);
    // Warm up once so that the RLE encodings are made before timing.
    for (size_t i = 0; i < sdl.size(); ++i) {
        SDL_Rect r{0, 0, 0, 0};
        SDL_BlitSurface(sdl[i].opaque, nullptr, screen, &r);
        r = SDL_Rect{0, 0, 0, 0};
        SDL_BlitSurface(sdl[i].blended, nullptr, screen, &r);
    }
    for (auto _ : state) {
        SDL_BlitSurface(ground, nullptr, screen, nullptr);
        for (size_t k = scene.placed.size(); k-- > 0;) {
            const auto& p = scene.placed[k];
            const size_t dye = dyed ? k % kDyes : 0;
            const SdlSprite& s = sdl[dye * scene.sprites.size() + size_t(p.sprite)];
            SDL_Rect r{p.x - s.ax, p.y - s.ay, 0, 0};
            SDL_BlitSurface(p.mode == 3 ? s.blended : s.opaque, nullptr, screen, &r);
        }
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = double(scene.placed.size());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (auto& s : sdl) {
        SDL_FreeSurface(s.opaque);
        SDL_FreeSurface(s.blended);
    }
    SDL_FreeSurface(ground);
    SDL_FreeSurface(screen);
}

void BM_SdlFrame(benchmark::State& state) { SdlFrame(state, false); }
BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(100)->Arg(400)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SdlPersonFrame(benchmark::State& state) { SdlFrame(state, true); }
BENCHMARK(BM_SdlPersonFrame)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// Peer baseline: one frame's pixels copied.
void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint16_t> src(size_t(kCanvasW) * kCanvasH, kGround), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_SpriteDraw(benchmark::State& state) {
    Scene scene(0);
    int which = int(state.range(0));
    WSprite& s = scene.sprites[size_t(which)];
    WCanvas canvas(256, 256);
    int mode = int(state.range(1));
    s.SetUserData(128);
    std::vector<uint16_t> dyed(scene.palette);
    TintPalette(dyed.data(), kDye[1]);
    if (mode == 5) s.SetUserData(dyed.data());  // a person's tinted palette
    for (auto _ : state) {
        canvas.SetPos(s.AnchorX(), s.AnchorY());
        canvas.Draw(s, mode);
        canvas.Reset();
        benchmark::DoNotOptimize(canvas.Pixels());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(s.GetW()) * s.GetH());
}
BENCHMARK(BM_SpriteDraw)->Args({3, 0})->Args({3, 3})->Args({3, 4})->Args({3, 5})->Args({4, 0})->Args({4, 5});

void BM_Clear(benchmark::State& state) {
    WCanvas canvas(kCanvasW, kCanvasH);
    for (auto _ : state) {
        canvas.Clear(0);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
}
BENCHMARK(BM_Clear);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"frame of 100 sprites vs SDL2 back to front", "BM_ComposeFrame/100", "BM_SdlFrame/100", 0},
            {"frame of 400 sprites vs SDL2 back to front", "BM_ComposeFrame/400", "BM_SdlFrame/400", 1.5},
            {"frame of 1,000 sprites vs SDL2 back to front", "BM_ComposeFrame/1000", "BM_SdlFrame/1000", 0},
            {"frame of 10,000 (9,000 hidden) vs SDL2 back to front", "BM_ComposeFrame/10000", "BM_SdlFrame/10000", 0},
            {"10,000 sprites (9,000 hidden) vs 1,000 visible", "BM_ComposeFrame/10000", "BM_ComposeFrame/1000", 1.5,
             true},
            {"empty frame (ground and Clear) vs memcpy of a frame", "BM_ComposeFrame/0", "BM_MemcpyFrame", 3.0, true},
            {"person path, 100 figures vs SDL2 of the dyed sprites", "BM_ComposePersonFrame/100",
             "BM_SdlPersonFrame/100", 0},
            {"person path, 400 figures vs SDL2 of the dyed sprites", "BM_ComposePersonFrame/400",
             "BM_SdlPersonFrame/400", 1.5},
            {"person path, 1,000 figures vs SDL2 of the dyed sprites", "BM_ComposePersonFrame/1000",
             "BM_SdlPersonFrame/1000", 0},
            {"person path vs plain path, 400 figures", "BM_ComposePersonFrame/400", "BM_ComposeFrame/400", 1.05, true},
            {"one sprite: person palette (mode 5) vs own (mode 0)", "BM_SpriteDraw/3/5", "BM_SpriteDraw/3/0", 1.05,
             true},
            {"one sprite: colour key (mode 4) vs own (mode 0)", "BM_SpriteDraw/3/4", "BM_SpriteDraw/3/0", 1.05, true},
        });
}
