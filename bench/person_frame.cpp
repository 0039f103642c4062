// One frame of the world's actors: 400 persons of a composed model (body and
// weapon sets from the shared sprite-set cache) walking cell by cell on a map,
// each run through Person::Process. The peer baseline in the same run is a
// plain loop over 400 plain structs doing the same tick and step arithmetic;
// read the figure as a ratio to it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "PictureWriter.h"
#include "ZipWriter.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/SpriteSetCache.h"

namespace {

constexpr int kPersons = 400;

std::vector<uint8_t> SpriteSet(int frames) {
    std::vector<RgbaImage> images;
    for (int i = 0; i < 8 * frames; ++i) {
        RgbaImage img(24, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 2; x < 22; ++x) img.Set(x, y, uint32_t((x * 37 + y * 11 + i) & 0xF8F8F8), 255);
        images.push_back(img);
    }
    return BuildTcp(images, 8, frames);
}

bool MountPack(const char* name, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    ZipWriter zip;
    for (const auto& [path, bytes] : members) zip.Add(path, bytes, ZipWriter::Method::Store);
    const std::vector<uint8_t> archive = zip.Finish();
    return WFile::OpenDataFileFromMemory(name, archive.data(), archive.size());
}

bool MountSets() {
    static const bool mounted = [] {
        WEngine_SetHeadless(true);
        const std::vector<uint8_t> eight = SpriteSet(8);
        return MountPack("char/c10000.dat", {{"char/c10000/99/01.tcp", eight}, {"char/c10000/99/02.tcp", eight}}) &&
               MountPack("char/w10000.dat", {{"char/w10000/01/01.tcp", eight}, {"char/w10000/02/01.tcp", eight}});
    }();
    return mounted;
}

// 400 walkers on a 20 x 20 block of cells, each going round a small square.
struct World {
    std::unique_ptr<GameMap> map = std::make_unique<GameMap>();
    std::vector<std::unique_ptr<Person>> persons;
    World() {
        map->SetSize(100, 500);
        g_personScene.map = map.get();
        for (int i = 0; i < kPersons; ++i) {
            auto p = std::make_unique<Person>(false);
            p->id = i + 10;
            p->iFlag = 2;
            p->cloth = 10000;
            p->weapon = 60;
            p->PlaceAt(60 + (i % 20) * 3, 60 + (i / 20) * 3);
            p->LoadImages();
            persons.push_back(std::move(p));
        }
    }
    ~World() {
        map->ClearAllLists();
        g_personScene.map = nullptr;
    }
    void Frame(int32_t stamp) {
        g_personScene.frame_stamp = stamp;
        for (auto& p : persons) {
            if (p->RingEmpty() && p->CountDir < 0) p->QueueSteps("1357", 0);
            p->if_blit = stamp;
            p->Process(nullptr, 0);
        }
    }
};

void BM_Process400Persons(benchmark::State& state) {
    if (!MountSets()) return state.SkipWithError("packs not mounted");
    World world;
    int32_t stamp = 10;
    for (auto _ : state) {
        world.Frame(++stamp);
        benchmark::DoNotOptimize(world.persons[0]->x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPersons);
    // How many were mid-step at the end: the frame measured is one of walkers.
    int walking = 0;
    for (const auto& p : world.persons) walking += p->CountDir >= 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_Process400Persons)->Unit(benchmark::kMicrosecond);

// Baseline: the same tick and step arithmetic on plain structs.
struct PlainWalker {
    int x = 0, y = 0, count = 0, dir = -1, dx = 0, dy = 0, frame = 0;
    int route = 0;
};

void BM_PlainStepLoop(benchmark::State& state) {
    std::vector<PlainWalker> walkers(kPersons);
    for (int i = 0; i < kPersons; ++i) walkers[size_t(i)].x = i;
    static constexpr int kDirs[4] = {0, 2, 4, 6};
    static constexpr int kCell[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const int total = 80, base = 8;
    for (auto _ : state) {
        for (PlainWalker& w : walkers) {
            if (w.dir < 0) w.dir = kDirs[w.route++ % 4];
            if (w.count <= total - base) w.count = w.count + 10 < total ? w.count + 10 : total;
            if (w.count > total - base) {
                w.x += kCell[w.dir][0];
                w.y += kCell[w.dir][1];
                w.count = 0;
                w.dx = w.dy = 0;
                w.dir = -1;
            } else {
                w.dx = -kCell[w.dir][0] * 48 * w.count / total;
                w.dy = kCell[w.dir][1] * 32 * w.count / total;
            }
            w.frame = w.count / 10;
        }
        benchmark::DoNotOptimize(walkers.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPersons);
}
BENCHMARK(BM_PlainStepLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {
            {"400 persons' step vs a plain step loop", "BM_Process400Persons", "BM_PlainStepLoop", 0},
        },
        bench::Time::Processor);
}
