// Paths found per click: the finder's searches of 5 and 30 cells, a 60-cell
// diagonal (the cost cap and its fallback), an enclosed goal, a maze, a start at
// the map's edge and a wide frontier of equal costs in open ground. Each runs
// beside a plain A* on the same grid written here (octile heuristic, binary
// heap, same window and step costs): read "s_per_expanded" as a ratio to the
// baseline's. The finder explores more nodes than A* by design (its digits are
// a contract with the server); the cost per node is what it controls.
// "allocs" counts heap allocations per search (it must stay 0).
//
// BM_RouteWorstFrame runs the world map's automatic route across the largest
// map (700 x 501 cells) through walls with one gap each, frame by frame as the
// game drives it (the hero standing whenever its steps are done, 33 ms of game
// time a frame, the slow coarse search on its thread). Its time is the worst
// single frame's routing work (the start included); read it against one plain
// A* search of the maze. "searches" counts the thread's searches per route
// (one per goal), "frames" the frames the route took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <queue>
#include <thread>
#include <vector>

#include "BenchRatios.h"
#include "app/ClientObjects.h"
#include "control/Walking.h"
#include "platform/Clock.h"
#include "scene/GameMap.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "windows/info/WorldMap.h"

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

// --- the automatic route on a large walled map ---

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::atomic<uint32_t> g_gameNow{100000};
uint32_t GameClock() { return g_gameNow.load(); }

// Walls across the whole height every 120 columns, each with one gap placed
// alternately below and above the middle row, so the quick coarse search runs
// into the walls and the route needs the thread's search. The goal lies within
// the coarse search's reach (a coarse path of at most 63 steps).
const GameMap& WalledMap() {
    static const std::unique_ptr<GameMap> map = [] {
        auto m = std::make_unique<GameMap>();
        m->SetWalkSize(700, 501);
        int k = 0;
        for (int x = 120; x < 700; x += 120, ++k) {
            const int gap = k % 2 ? 200 : 300;
            for (int y = 0; y < 501; ++y)
                if (y < gap || y > gap + 2) m->SetBlock(x, y, 1);
        }
        return m;
    }();
    return *map;
}

void BM_RouteWorstFrame(benchmark::State& state) {
    GameMap& map = const_cast<GameMap&>(WalledMap());
    SetClockSource(GameClock);
    // The client's own objects, as the game makes them.
    Person& hero = *Objects().hero.Make();
    RoleAttr& role = *Objects().role_attr.Make();
    hero.id = 1;
    g_personScene.map = &map;
    g_walker.hooks.send_timed = [](const char*) { return 1; };
    g_walker.hooks.echo = [](const char*) {};
    double worstSum = 0, searches = 0, frames = 0;
    for (auto _ : state) {
        auto wm = std::make_unique<WorldMap>();
        wm->hooks.chat = [](const char*) {};
        wm->hooks.notice = [](const char*) {};
        wm->hooks.auto_hunt_on = [] { return false; };
        std::atomic<int> started{0};
        wm->RouteThread().on_thread_start = [&started] { ++started; };
        g_walker.hooks.pending_walk_sent = [&wm] { wm->OnPendingWalkSent(); };
        hero.x = hero.end_x = 20;
        hero.y = hero.end_y = 250;
        hero.begin = hero.end;
        hero.action = 1;
        role.map_id = 1;
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_pendingPathIndex = 0;
        double worst = 0;
        // The main thread's own processor time: what the frame spends on
        // routing, whatever else the machine runs meanwhile.
        auto timed = [&worst](auto&& work) {
            const double t0 = ThreadSeconds();
            work();
            worst = std::max(worst, ThreadSeconds() - t0);
        };
        timed([&] { wm->StartRoute(1, 330, 250); });
        int frame = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (; wm->goal_map != -1 && frame < 200000 && std::chrono::steady_clock::now() < deadline; ++frame) {
            // The hero has walked what was sent and stands; a frame of game time passes.
            hero.begin = hero.end;
            hero.x = hero.end_x;
            hero.y = hero.end_y;
            role.walk_pending = 0;
            g_gameNow += 33;
            timed([&] {
                wm->DriveRoute();
                g_walker.Drive(0, 0);
            });
            // While the thread searches the game's frames go on at their pace.
            if (wm->RouteThreadBusy()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (wm->goal_map != -1) state.SkipWithError("the route did not reach its goal");
        g_walker.hooks.pending_walk_sent = nullptr;
        wm.reset();
        state.SetIterationTime(worst);
        worstSum += worst;
        searches += started.load();
        frames += frame;
    }
    g_personScene.map = nullptr;
    Objects().role_attr.Reset();
    Objects().hero.Reset();
    g_walker.hooks = {};
    g_pendingPathIndex = 0;
    SetClockSource(nullptr);
    const double n = double(state.iterations());
    state.counters["worst_frame_ms"] = worstSum / n * 1000.0;
    state.counters["searches"] = searches / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_RouteWorstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"worst routing frame, 700x501 walls / one plain A* (maze)",
                                  "BM_RouteWorstFrame/iterations:3/manual_time", "BM_PlainAStar/4", 0, true}});
}
