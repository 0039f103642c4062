// The path finder: the digits it gives are the contract with the server, so the
// cases check exact strings (tie order, cost cap, fallback) on small maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/GameMap.h"
#include "scene/PathFinder.h"

namespace {

struct Cell {
    int x, y;
};

std::unique_ptr<GameMap> OpenMap(int w, int h, const std::vector<Cell>& blocked = {}) {
    auto map = std::make_unique<GameMap>();
    map->SetWalkSize(w, h);
    for (const Cell& c : blocked) map->SetBlock(c.x, c.y, 1);
    return map;
}

// Blocked cells all around (x, y), the cell itself left free.
std::vector<Cell> Ring(int x, int y) {
    std::vector<Cell> cells;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) cells.push_back({x + dx, y + dy});
    return cells;
}

std::string Find(PathFinder& finder, const GameMap& map, int sx, int sy, int gx, int gy, int maxlen = 100) {
    char buf[PathFinder::kDigitBuffer];
    std::memset(buf, 'x', sizeof buf);  // Search must empty the buffer itself
    buf[sizeof buf - 1] = 0;
    finder.Search(map, sx, sy, gx, gy, buf, maxlen);
    // No NUL is written after the digits: stop at the first byte that is not one.
    std::string out;
    for (char c : buf) {
        if (c < '1' || c > '8') break;
        out += c;
    }
    return out;
}

TEST(PathFinderTest, FineSearchCases) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<Cell> blocked;
        int sx, sy, gx, gy, maxlen;
        std::string expected;
    };
    std::vector<Cell> enclosed = Ring(30, 30);
    std::vector<Cell> wall;  // a wall at x = 15 from y = 0 to 20
    for (int y = 0; y <= 20; ++y) wall.push_back({15, y});
    const Case cases[] = {
        {"start is goal", 60, 60, {}, 10, 10, 10, 10, 100, ""},
        {"straight east", 60, 60, {}, 10, 10, 15, 10, 100, "11111"},
        {"straight north", 60, 60, {}, 10, 10, 10, 7, 100, "333"},
        {"blocked goal ends one short", 60, 60, {{15, 10}}, 10, 10, 15, 10, 100, "1111"},
        // The ring's cells are never entered; (28, 30) is the first cell at
        // distance 2 from the goal.
        {"enclosed goal: nearest reached", 60, 60, enclosed, 25, 30, 30, 30, 100, "111"},
        // Cost 126 buys 42 diagonal steps; the cap stops there.
        {"60-cell diagonal: cost cap", 100, 100, {}, 20, 20, 80, 80, 100, std::string(42, '8')},
        {"diagonal between corner-touching blocks", 60, 60, {{11, 10}, {10, 11}}, 10, 10, 11, 11, 100, "8"},
        {"maxlen cuts the digits", 60, 60, {}, 10, 10, 30, 10, 5, "11111"},
        {"left edge: window starts at 0", 60, 60, {}, 2, 30, 0, 30, 100, "55"},
        // Equal-cost alternatives: the straight step was inserted before the
        // diagonal but the diagonal's cost bucket is popped after, so the goal
        // is first reached from (11, 10).
        {"tie: straight then diagonal", 60, 60, {}, 10, 10, 12, 11, 100, "18"},
        {"tie: up and right", 60, 60, {}, 10, 10, 12, 9, 100, "12"},
        // Round the wall's south end through (15, 21), 54 in cost.
        {"around a wall", 60, 60, wall, 10, 10, 20, 10, 100, "7777778888823333332222"},
        {"goal outside the map", 60, 60, {}, 10, 10, 60, 10, 100, ""},
        {"goal negative", 60, 60, {}, 10, 10, -1, 10, 100, ""},
    };
    PathFinder finder;  // one finder reused: no state between searches
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto map = OpenMap(k.w, k.h, k.blocked);
        EXPECT_EQ(Find(finder, *map, k.sx, k.sy, k.gx, k.gy, k.maxlen), k.expected);
    }
}

TEST(PathFinderTest, WalkedDigitsReachTheGoalOnOpenGround) {
    auto map = OpenMap(120, 120);
    PathFinder finder;
    // All within the cost cap of the start (40, 60).
    const Cell goals[] = {{40, 40}, {10, 55}, {70, 20}, {25, 80}, {55, 90}};
    for (const Cell& g : goals) {
        SCOPED_TRACE(std::to_string(g.x) + "," + std::to_string(g.y));
        const std::string d = Find(finder, *map, 40, 60, g.x, g.y);
        int x = 40, y = 60, cost = 0;
        for (char c : d) {
            int dx = 0, dy = 0;
            ASSERT_TRUE(PathFinder::DigitStep(c, &dx, &dy));
            x += dx, y += dy;
            cost += (dx && dy) ? 3 : 2;
        }
        EXPECT_EQ(x, g.x);
        EXPECT_EQ(y, g.y);
        EXPECT_LT(cost, PathFinder::kCostLimit);
    }
}

TEST(PathFinderTest, TopLeftCornerStartSearchesTheWholeWindow) {
    auto map = OpenMap(200, 200);
    PathFinder finder;
    // 60 cells east of a corner start: straight steps cost 120, inside the cap.
    EXPECT_EQ(Find(finder, *map, 0, 0, 60, 0), std::string(60, '1'));
    EXPECT_EQ(finder.OriginX(), 0);
    EXPECT_EQ(finder.OriginY(), 0);
    // Off the window's far side (x > 100): the fallback walks toward it.
    Find(finder, *map, 0, 0, 150, 0);
    EXPECT_EQ(finder.OriginX(), 0);
}

TEST(PathFinderTest, EnclosedGoalPrefersTheEarliestAmongEqualDistances) {
    // The goal sits in a closed box; from the west the cells at distance 2 on
    // the west side are inserted long before the north, south and east ones.
    std::vector<Cell> box;
    for (int i = 27; i <= 33; ++i) box.push_back({i, 27}), box.push_back({i, 33});
    for (int i = 28; i <= 32; ++i) box.push_back({27, i}), box.push_back({33, i});
    auto map = OpenMap(60, 60, box);
    PathFinder finder;
    // Nearest reachable: (26, 30), distance 4, straight west of the box.
    EXPECT_EQ(Find(finder, *map, 20, 30, 30, 30), "111111");
    EXPECT_FALSE(finder.LastStats().pool_full);
}

TEST(PathFinderTest, CoarseModeZeroThreshold) {
    auto map = OpenMap(200, 200);
    std::vector<int> counts(PathFinder::kCoarseTable * PathFinder::kCoarseTable, 0);
    auto at = [&](int cx, int cy) -> int& { return counts[cx * PathFinder::kCoarseTable + cy]; };
    PathFinder finder;
    PathFinder::CoarseInput in;
    in.map = map.get();
    in.counts = counts.data();
    struct Case {
        const char* name;
        int count_mid, count_goal;
        std::string expected;
    };
    const Case cases[] = {
        {"17 blocked passes", 17, 0, "11"},
        // Around (11, 10): (11, 9) is popped before (11, 11) and reaches the goal first.
        {"18 blocked refuses", 18, 0, "28"},
        {"the goal passes whatever its count", 0, 35, "11"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        at(11, 10) = k.count_mid;
        at(12, 10) = k.count_goal;
        char buf[PathFinder::kDigitBuffer] = {};
        finder.SearchCoarse(in, 10, 10, 12, 10, buf, 100, 0);
        EXPECT_EQ(std::string(buf), k.expected);
    }
}

TEST(PathFinderTest, CoarseCountsAndRepresentativeCells) {
    auto map = OpenMap(60, 60);
    // Coarse cell (1, 1) covers columns 7..13 and rows 5..9.
    for (int x = 7; x <= 13; ++x) map->SetBlock(x, 7, 1);  // the middle row
    EXPECT_EQ(CountBlockedCells(*map, 1, 1), 7);
    int x = 0, y = 0;
    CoarseToWalkCell(*map, 1, 1, &x, &y);
    EXPECT_EQ(x, 10);  // column 7 + 3 first, row 5 + 2 is blocked, then 5 + 1
    EXPECT_EQ(y, 6);
    // Cells off the map are not counted: the map ends at column 59, row 59.
    EXPECT_EQ(CountBlockedCells(*map, 9, 12), 0);
    map->SetBlock(59, 59, 1);
    EXPECT_EQ(CountBlockedCells(*map, 8, 11), 1);
    std::vector<int> counts(PathFinder::kCoarseTable * PathFinder::kCoarseTable, -1);
    BuildCoarseCounts(*map, counts.data());
    EXPECT_EQ(counts[1 * PathFinder::kCoarseTable + 1], 7);
    EXPECT_EQ(counts[100 * PathFinder::kCoarseTable + 100], 0);
}

}  // namespace

namespace {

// The search written the plain way: a cost-sorted singly linked open list with
// newest-first insertion among equal keys, an ancestor walk per neighbour, and
// the fallback scanning every inserted entry. The finder must give the same
// digits on any map.
std::string ReferenceSearch(const GameMap& map, int sx, int sy, int gx, int gy) {
    if (gx < 0 || gy < 0 || gx >= map.walk_w || gy >= map.walk_h) return "";
    struct Node {
        int cost, x, y, parent;
    };
    struct Entry {
        int node, key, next;
    };
    const int ox = std::max(0, sx - 50), oy = std::max(0, sy - 50);
    std::vector<Node> nodes;
    std::vector<Entry> entries{{-1, -1, 1}, {-1, 30000, -1}};
    std::vector<int> inserted;
    std::vector<int> best(101 * 101, 127);
    auto push = [&](int node) {
        if (entries.size() >= 10240) return false;
        int prev = 0;
        while (entries[entries[prev].next].key < nodes[node].cost) prev = entries[prev].next;
        entries.push_back({node, nodes[node].cost, entries[prev].next});
        entries[prev].next = int(entries.size()) - 1;
        inserted.push_back(node);
        return true;
    };
    const int steps[8][3] = {{0, -1, 2}, {0, 1, 2},  {-1, 0, 2}, {1, 0, 2},
                             {1, 1, 3},  {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};
    nodes.push_back({0, sx, sy, -1});
    push(0);
    int result = -1;
    bool fallback = false;
    while (result < 0 && !fallback) {
        const int first = entries[0].next;
        if (entries[first].node < 0) {
            fallback = true;
            break;
        }
        entries[0].next = entries[first].next;
        const int p = entries[first].node;
        if (nodes[p].x == gx && nodes[p].y == gy) {
            result = p;
            break;
        }
        for (const auto& s : steps) {
            const int nx = nodes[p].x + s[0], ny = nodes[p].y + s[1];
            const int wx = nx - ox, wy = ny - oy;
            if (wx < 0 || wy < 0 || wx > 100 || wy > 100) continue;
            if (nx < 0 || ny < 0 || nx >= map.walk_w || ny >= map.walk_h) continue;
            if (map.GetBlock(nx, ny) > 0 && !(nx == gx && ny == gy)) continue;
            bool ancestor = false;
            for (int a = p; a >= 0; a = nodes[a].parent)
                if (nodes[a].x == nx && nodes[a].y == ny) ancestor = true;
            if (ancestor) continue;
            const int cost = nodes[p].cost + s[2];
            if (cost >= best[wy * 101 + wx]) continue;
            best[wy * 101 + wx] = cost;
            nodes.push_back({cost, nx, ny, p});
            if (!push(int(nodes.size()) - 1)) {
                fallback = true;
                break;
            }
        }
    }
    if (fallback) {
        int bestDist = 1 << 30;
        for (int n : inserted) {
            const int d = std::abs(nodes[n].x - gx) + std::abs(nodes[n].y - gy);
            if (d < bestDist) bestDist = d, result = n;
        }
    }
    std::vector<int> chain;
    for (int n = result; n >= 0; n = nodes[n].parent) chain.push_back(n);
    std::string out;
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const Node& a = nodes[chain[i + 1]];
        const Node& b = nodes[chain[i]];
        if (map.GetBlock(b.x, b.y) != 0 || out.size() >= 100) break;
        out += PathFinder::StepDigit(b.x - a.x, b.y - a.y);
    }
    return out;
}

TEST(PathFinderTest, SameDigitsAsTheSortedListSearch) {
    uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    PathFinder finder;
    for (int round = 0; round < 6; ++round) {
        auto map = OpenMap(90, 90);
        const int density = 5 + round * 7;  // percent blocked
        for (int x = 0; x < 90; ++x)
            for (int y = 0; y < 90; ++y)
                if (rnd(100) < density) map->SetBlock(x, y, 1);
        for (int i = 0; i < 12; ++i) {
            const int sx = rnd(90), sy = rnd(90), gx = rnd(90), gy = rnd(90);
            SCOPED_TRACE(std::to_string(round) + ": " + std::to_string(sx) + "," + std::to_string(sy) + " -> " +
                         std::to_string(gx) + "," + std::to_string(gy));
            EXPECT_EQ(Find(finder, *map, sx, sy, gx, gy), ReferenceSearch(*map, sx, sy, gx, gy));
        }
    }
    // Far goals in the full window: the cost cap and, where cells are entered
    // more than once, the full pool end in the fallback.
    auto big = OpenMap(300, 300);
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 300; ++y)
            if (rnd(100) < 3) big->SetBlock(x, y, 1);
    const Cell far[][2] = {{{150, 150}, {290, 10}}, {{150, 150}, {150, 299}}, {{60, 200}, {5, 5}}};
    for (const auto& k : far) {
        SCOPED_TRACE("far " + std::to_string(k[1].x) + "," + std::to_string(k[1].y));
        EXPECT_EQ(Find(finder, *big, k[0].x, k[0].y, k[1].x, k[1].y),
                  ReferenceSearch(*big, k[0].x, k[0].y, k[1].x, k[1].y));
    }
}

}  // namespace

namespace {

TEST(PathFinderTest, CoarseLinkedModeFollowsFineSearchesAndStopsWhenCancelled) {
    auto map = OpenMap(200, 200);
    PathFinder finder;
    PathFinder scratch;  // the route thread's finder for the fine tests
    std::atomic<uint8_t> pending{1};
    PathFinder::CoarseInput in;
    in.map = map.get();
    in.search_pending = &pending;
    in.scratch = &scratch;
    char buf[PathFinder::kDigitBuffer] = {};
    finder.SearchCoarse(in, 2, 2, 4, 2, buf, 100, 1);
    EXPECT_STREQ(buf, "11");
    // A coarse cell whose every walking cell is blocked is never entered.
    for (int x = 21; x <= 27; ++x)
        for (int y = 10; y <= 14; ++y) map->SetBlock(x, y, 1);
    std::memset(buf, 0, sizeof buf);
    finder.SearchCoarse(in, 2, 2, 4, 2, buf, 100, 1);
    EXPECT_EQ(std::strlen(buf), 2u);
    EXPECT_NE(buf[0], '1');
    // Cancelled: no neighbour passes and the walk stays where it is.
    pending = 0;
    std::memset(buf, 0, sizeof buf);
    finder.SearchCoarse(in, 2, 2, 4, 2, buf, 100, 1);
    EXPECT_STREQ(buf, "");
}

}  // namespace
