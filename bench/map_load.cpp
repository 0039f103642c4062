// What a player feels of a map change: the largest map the client takes (700 x
// 500 tiles, a 700 x 500 walking grid with blocking, areas and tips) loaded from
// its data pack. The peer baseline in the same run reads the same members out of
// the same pack into plain buffers; read the load's figure as a ratio to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "MapBuilder.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "scene/GameMap.h"

namespace {

constexpr const char* kPack = "map/700.dat";

// Mounts the largest map once for the whole run.
bool MountLargestMap() {
    static const bool mounted = [] {
        WEngine_SetHeadless(true);
        MapBuilder b(700, 500);
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 700; ++x) {
                b.SetGroundTile(x, y, 1 + (x / 40 + y / 40) % 8, (x * 7 + y * 3) % 13);
                if ((x * 31 + y * 17) % 23 == 0) b.SetObject(x, y, 1 + x % 200, 1 + y % 60);
            }
        for (int y = 0; y < b.WalkH(); ++y)
            for (int x = 0; x < b.WalkW(); ++x) {
                if ((x / 5 + y / 3) % 4 == 0) b.SetBlock(x, y, 1 + (x + y) % 2);
                b.SetArea(x, y, uint8_t(1 + (x / 35) % 20));
                if (x % 50 == 0) b.SetHelp(x, y, 3);
            }
        for (int i = 0; i < 100; ++i) b.AddPortal(i, i * 7, i * 5, i);
        const Bytes pack = b.Pack(700);
        return WFile::OpenDataFileFromMemory(kPack, pack.data(), pack.size());
    }();
    return mounted;
}

void BM_LoadLargestMap(benchmark::State& state) {
    if (!MountLargestMap()) return state.SkipWithError("pack not mounted");
    auto map = std::make_unique<GameMap>();
    for (auto _ : state) {
        if (!map->Load("map/700")) return state.SkipWithError("load refused");
        benchmark::DoNotOptimize(map->GetGroundWord(699, 499));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_LoadLargestMap)->Unit(benchmark::kMillisecond);

// Baseline: the same members read from the pack and copied into flat buffers.
void BM_PlainReadOfTheSameMembers(benchmark::State& state) {
    if (!MountLargestMap()) return state.SkipWithError("pack not mounted");
    std::vector<uint8_t> sink(size_t(8) << 20);
    for (auto _ : state) {
        size_t at = 0;
        for (const std::string& ext : MapBuilder::MemberExts()) {
            WFile f;
            if (f.Open(("map/700/700" + ext).c_str()) != 0) continue;
            const size_t n = std::min(f.GetSize(), sink.size() - at);
            at += f.Read(sink.data() + at, n);
        }
        benchmark::DoNotOptimize(sink.data());
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PlainReadOfTheSameMembers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {
                                    {"largest map loaded vs a plain read of its members", "BM_LoadLargestMap",
                                     "BM_PlainReadOfTheSameMembers", 0},
                                });
}
