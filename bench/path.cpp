// Paths found per click: the finder's searches of 5 and 30 cells, a 60-cell
// diagonal (the cost cap and its fallback), an enclosed goal, a maze, a start at
// the map's edge and a wide frontier of equal costs in open ground. Each runs
// beside a plain A* on the same grid written here (octile heuristic, binary
// heap, same window and step costs): read "s_per_expanded" as a ratio to the
// baseline's. The finder explores more nodes than A* by design (its digits are
// a contract with the server); the cost per node is what it controls.
// "allocs" counts heap allocations per search (it must stay 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <queue>
#include <vector>

#include "control/PathFinder.h"
#include "scene/GameMap.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

// Allocation counting for the whole program (this benchmark binary only).
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Scenario {
    const char* name;
    int sx, sy, gx, gy;
    int map;  // 0 open, 1 enclosed goal, 2 maze
};

constexpr Scenario kScenarios[] = {
    {"cells5", 100, 100, 105, 100, 0},        {"cells30", 100, 100, 130, 100, 0}, {"diagonal60", 100, 100, 160, 160, 0},
    {"enclosed", 100, 100, 120, 100, 1},      {"maze", 100, 100, 125, 125, 2},    {"edge_start", 0, 100, 40, 100, 0},
    {"wide_frontier", 100, 100, 100, 199, 0},
};

const GameMap& MapFor(int kind) {
    static std::unique_ptr<GameMap> maps[3];
    if (!maps[kind]) {
        auto m = std::make_unique<GameMap>();
        m->SetWalkSize(200, 200);
        if (kind == 1) {
            // A closed ring round (120, 100): the goal is never reached.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (dx || dy) m->SetBlock(120 + dx, 100 + dy, 1);
        } else if (kind == 2) {
            // Walls every 4 columns with a gap alternating top and bottom.
            for (int x = 102; x < 200; x += 4)
                for (int y = 60; y < 160; ++y)
                    if ((((x - 102) / 4) % 2 == 0) ? y != 150 : y != 70) m->SetBlock(x, y, 1);
        }
        maps[kind] = std::move(m);
    }
    return *maps[kind];
}

// The peer baseline: A* with the octile heuristic and a binary heap, on the
// same 101 x 101 window, step costs 2 / 3 and blocking. Its buffers are kept
// between searches.
class PlainAStar {
public:
    int Search(const GameMap& map, int sx, int sy, int gx, int gy) {
        const int ox = std::max(0, sx - 50), oy = std::max(0, sy - 50);
        const int hiX = std::min(100, map.walk_w - 1 - ox), hiY = std::min(100, map.walk_h - 1 - oy);
        std::fill(g_.begin(), g_.end(), INT32_MAX);
        std::fill(closed_.begin(), closed_.end(), 0);
        heap_.clear();
        expanded = 0;
        max_open = 0;
        auto h = [&](int x, int y) {
            const int dx = std::abs(x + ox - gx), dy = std::abs(y + oy - gy);
            return 2 * std::max(dx, dy) + std::min(dx, dy);
        };
        const int s = (sy - oy) * 101 + (sx - ox);
        g_[s] = 0;
        Push({h(sx - ox, sy - oy), s});
        static constexpr int kSteps[8][3] = {{0, -1, 2}, {0, 1, 2},  {-1, 0, 2}, {1, 0, 2},
                                             {1, 1, 3},  {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), Greater);
            const Item it = heap_.back();
            heap_.pop_back();
            if (closed_[it.cell]) continue;
            closed_[it.cell] = 1;
            ++expanded;
            const int x = it.cell % 101, y = it.cell / 101;
            if (x + ox == gx && y + oy == gy) return g_[it.cell];
            for (const auto& st : kSteps) {
                const int nx = x + st[0], ny = y + st[1];
                if (nx < 0 || ny < 0 || nx > hiX || ny > hiY) continue;
                const int c = ny * 101 + nx;
                if (closed_[c] || map.GetBlock(nx + ox, ny + oy) > 0) continue;
                const int g = g_[it.cell] + st[2];
                if (g >= g_[c]) continue;
                g_[c] = g;
                Push({g + h(nx, ny), c});
            }
        }
        return -1;
    }
    int expanded = 0;
    size_t max_open = 0;

private:
    struct Item {
        int f, cell;
    };
    static bool Greater(const Item& a, const Item& b) { return a.f > b.f; }
    void Push(Item it) {
        heap_.push_back(it);
        std::push_heap(heap_.begin(), heap_.end(), Greater);
        max_open = std::max(max_open, heap_.size());
    }
    std::vector<int> g_ = std::vector<int>(101 * 101);
    std::vector<uint8_t> closed_ = std::vector<uint8_t>(101 * 101);
    std::vector<Item> heap_ = [] {
        std::vector<Item> v;
        v.reserve(101 * 101 * 8);
        return v;
    }();
};

void BM_FindPath(benchmark::State& state) {
    const Scenario& sc = kScenarios[state.range(0)];
    const GameMap& map = MapFor(sc.map);
    static PathFinder finder;  // kept for the run, as the game keeps its own
    char buf[PathFinder::kDigitBuffer];
    finder.Search(map, sc.sx, sc.sy, sc.gx, sc.gy, buf, 100);
    const long before = g_allocs.load();
    for (auto _ : state) {
        finder.Search(map, sc.sx, sc.sy, sc.gx, sc.gy, buf, 100);
        benchmark::DoNotOptimize(buf);
    }
    const long allocs = g_allocs.load() - before;
    const PathFinder::Stats& st = finder.LastStats();
    state.SetLabel(sc.name);
    state.counters["expanded"] = st.expanded;
    state.counters["inserted"] = st.inserted;
    state.counters["max_open"] = st.max_open;
    state.counters["pool_full"] = st.pool_full;
    state.counters["allocs"] = double(allocs) / double(state.iterations());
    state.counters["s_per_expanded"] =
        benchmark::Counter(st.expanded, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindPath)->DenseRange(0, int(std::size(kScenarios)) - 1)->Unit(benchmark::kMicrosecond);

void BM_PlainAStar(benchmark::State& state) {
    const Scenario& sc = kScenarios[state.range(0)];
    const GameMap& map = MapFor(sc.map);
    static PlainAStar astar;
    for (auto _ : state) benchmark::DoNotOptimize(astar.Search(map, sc.sx, sc.sy, sc.gx, sc.gy));
    state.SetLabel(sc.name);
    state.counters["expanded"] = astar.expanded;
    state.counters["max_open"] = double(astar.max_open);
    state.counters["s_per_expanded"] =
        benchmark::Counter(astar.expanded, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainAStar)->DenseRange(0, int(std::size(kScenarios)) - 1)->Unit(benchmark::kMicrosecond);

// The world map's coarse table on the largest map (run on every map change).
void BM_BuildCoarseCounts(benchmark::State& state) {
    static const std::unique_ptr<GameMap> map = [] {
        auto m = std::make_unique<GameMap>();
        m->SetWalkSize(700, 501);
        for (int x = 0; x < 700; ++x)
            for (int y = 0; y < 500; ++y)
                if ((x / 5 + y / 3) % 4 == 0) m->SetBlock(x, y, 1);
        return m;
    }();
    static std::vector<int> counts(101 * 101);
    for (auto _ : state) {
        BuildCoarseCounts(*map, counts.data());
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_BuildCoarseCounts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
