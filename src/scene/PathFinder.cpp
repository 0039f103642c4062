#include "scene/PathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scene/GameMap.h"

namespace {

constexpr int kW = PathFinder::kWindow;

// The search's neighbour order and step costs (fine grid, coarse modes 0 and 1).
constexpr int kStepsFine[8][3] = {{0, -1, 2}, {0, 1, 2},  {-1, 0, 2}, {1, 0, 2},
                                  {1, 1, 3},  {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};
// Route-grid mode tries the neighbours in digit order: step k is digit '1' + k.
constexpr int kStepsDigit[8][3] = {{1, 0, 2},  {1, -1, 3}, {0, -1, 2}, {-1, -1, 3},
                                   {-1, 0, 2}, {-1, 1, 3}, {0, 1, 2},  {1, 1, 3}};

bool OnMap(const GameMap& map, int x, int y) { return x >= 0 && y >= 0 && x < map.walk_w && y < map.walk_h; }

}  // namespace

PathFinder::PathFinder() { Reset(); }

char PathFinder::StepDigit(int dx, int dy) {
    for (int k = 0; k < 8; ++k)
        if (kStepsDigit[k][0] == dx && kStepsDigit[k][1] == dy) return char('1' + k);
    return 0;
}

bool PathFinder::DigitStep(char digit, int* dx, int* dy) {
    if (digit < '1' || digit > '8') return false;
    *dx = kStepsDigit[digit - '1'][0];
    *dy = kStepsDigit[digit - '1'][1];
    return true;
}

void PathFinder::Reset() {
    node_count_ = 0;
    open_count_ = 0;
    min_bucket_ = 0;
    std::fill(std::begin(bucket_), std::end(bucket_), -1);
    std::fill(std::begin(best_), std::end(best_), int16_t(kCostLimit));
    stats_ = Stats{};
}

bool PathFinder::PushOpen(int node) {
    if (stats_.inserted >= kMaxInserts) {
        stats_.pool_full = true;
        return false;
    }
    ++stats_.inserted;
    const int key = nodes_[node].cost;
    // Newest first among equal keys: each bucket is a stack.
    next_[node] = bucket_[key];
    bucket_[key] = node;
    if (key < min_bucket_) min_bucket_ = key;
    if (++open_count_ > stats_.max_open) stats_.max_open = open_count_;
    // The fallback: the nearest inserted cell, the earliest on a tie.
    const int cell = nodes_[node].cell;
    const int dist = std::abs(cell % kW + origin_x_ - goal_x_) + std::abs(cell / kW + origin_y_ - goal_y_);
    if (stats_.inserted == 1 || dist < nearest_dist_) {
        nearest_ = node;
        nearest_dist_ = dist;
    }
    return true;
}

int PathFinder::PopOpen() {
    constexpr int kBuckets = int(sizeof(bucket_) / sizeof(bucket_[0]));
    while (min_bucket_ < kBuckets && bucket_[min_bucket_] < 0) ++min_bucket_;
    if (min_bucket_ >= kBuckets) return -1;
    const int node = bucket_[min_bucket_];
    bucket_[min_bucket_] = next_[node];
    --open_count_;
    return node;
}

bool PathFinder::TryCell(int parent, int wx, int wy, int cost) {
    const int cell = wy * kW + wx;
    best_[cell] = int16_t(cost);
    if (node_count_ >= kPoolSize) {
        stats_.pool_full = true;
        return false;
    }
    const int node = node_count_++;
    nodes_[node] = Node{cost, cell, parent};
    return PushOpen(node);
}

template <class Pass>
int PathFinder::Run(int startX, int startY, int limitW, int limitH, const Step* steps, Pass pass) {
    origin_x_ = std::max(0, startX - kHalfWindow);
    origin_y_ = std::max(0, startY - kHalfWindow);
    Reset();
    const int sx = startX - origin_x_, sy = startY - origin_y_;
    // The last window cell on each axis that also lies inside the grid.
    const int hiX = std::min(kW - 1, limitW - 1 - origin_x_);
    const int hiY = std::min(kW - 1, limitH - 1 - origin_y_);
    const int start = node_count_++;
    nodes_[start] = Node{0, sy * kW + sx, -1};
    PushOpen(start);
    // No path may pass the start again; for every other cell on a node's parent
    // chain the best-cost test already refuses a return, since its best cost is
    // below the node's.
    best_[sy * kW + sx] = 0;
    for (;;) {
        const int n = PopOpen();
        if (n < 0) return NearestReached();
        ++stats_.expanded;
        const Node cur = nodes_[n];
        const int wx = cur.cell % kW, wy = cur.cell / kW;
        if (wx + origin_x_ == goal_x_ && wy + origin_y_ == goal_y_) return n;
        for (int k = 0; k < 8; ++k) {
            const int nx = wx + steps[k].dx, ny = wy + steps[k].dy;
            if (nx < 0 || ny < 0 || nx > hiX || ny > hiY) continue;
            const int cost = cur.cost + steps[k].cost;
            if (cost >= best_[ny * kW + nx]) continue;
            if (!pass(nx + origin_x_, ny + origin_y_, wx + origin_x_, wy + origin_y_, k)) continue;
            if (!TryCell(n, nx, ny, cost)) return NearestReached();
        }
    }
}

int PathFinder::TracePath(int node) {
    int chain[kCostLimit];
    int n = 0;
    // Costs stay below 127 with steps of at least 2: a chain has at most 64 cells.
    for (int i = node; i >= 0 && n < kCostLimit; i = nodes_[i].parent) chain[n++] = i;
    for (int i = 0; i < n; ++i) {
        const int cell = nodes_[chain[n - 1 - i]].cell;
        path_x_[i] = cell % kW + origin_x_;
        path_y_[i] = cell / kW + origin_y_;
    }
    return n;
}

void PathFinder::Search(const GameMap& map, int startX, int startY, int goalX, int goalY, char* buf, int maxlen) {
    if (!buf) return;
    buf[0] = 0;
    if (!OnMap(map, goalX, goalY)) return;
    FindPath(map, startX, startY, goalX, goalY, buf, maxlen);
}

void PathFinder::FindPath(const GameMap& map, int startX, int startY, int goalX, int goalY, char* buf, int maxlen) {
    // A start off the map has no window to search in.
    if (!buf || !OnMap(map, startX, startY)) return;
    goal_x_ = goalX;
    goal_y_ = goalY;
    Step steps[8];
    for (int k = 0; k < 8; ++k) steps[k] = Step{kStepsFine[k][0], kStepsFine[k][1], kStepsFine[k][2]};
    const int result = Run(startX, startY, map.walk_w, map.walk_h, steps, [&](int x, int y, int, int, int) {
        return map.GetBlock(x, y) == 0 || (x == goalX && y == goalY);
    });
    const int n = TracePath(result);
    int written = 0;
    for (int i = 1; i < n; ++i) {
        if (written >= maxlen) break;
        // Only a blocked goal can be on the path: the walk ends next to it.
        if (map.GetBlock(path_x_[i], path_y_[i]) != 0) break;
        buf[written++] = StepDigit(path_x_[i] - path_x_[i - 1], path_y_[i] - path_y_[i - 1]);
    }
}

void PathFinder::SearchCoarse(const CoarseInput& in, int startX, int startY, int goalX, int goalY, char* buf,
                              int maxlen, int mode) {
    if (!buf) return;
    buf[0] = 0;
    if (!in.map || !OnMap(*in.map, goalX, goalY)) return;
    FindCoarsePath(in, startX, startY, goalX, goalY, buf, maxlen, mode);
}

void PathFinder::FindCoarsePath(const CoarseInput& in, int startX, int startY, int goalX, int goalY, char* buf, int,
                                int mode) {
    if (!buf || !in.map) return;
    const GameMap& map = *in.map;
    // Coarse cells must lie within the walking grid's sizes and the 101 x 101 tables.
    const int limitW = std::min(map.walk_w, kCoarseTable), limitH = std::min(map.walk_h, kCoarseTable);
    if (startX < 0 || startY < 0 || startX >= limitW || startY >= limitH) return;
    if (mode == 0 && !in.counts) return;
    goal_x_ = goalX;
    goal_y_ = goalY;
    const auto& table = mode == 2 ? kStepsDigit : kStepsFine;
    Step steps[8];
    for (int k = 0; k < 8; ++k) steps[k] = Step{table[k][0], table[k][1], table[k][2]};

    int result = 0;
    if (mode == 0) {
        result = Run(startX, startY, limitW, limitH, steps, [&](int x, int y, int, int, int) {
            return in.counts[x * kCoarseTable + y] <= kCoarsePassLimit || (x == goalX && y == goalY);
        });
    } else if (mode == 2) {
        result = Run(startX, startY, limitW, limitH, steps,
                     [&](int, int, int px, int py, int k) { return map.RouteOpen(px, py, k); });
    } else {
        // One scratch finder per thread serves every linked test (no allocation per test).
        PathFinder* scratch = in.scratch;
        thread_local std::unique_ptr<PathFinder> own;
        if (!scratch || scratch == this) {
            if (!own) own = std::make_unique<PathFinder>();
            scratch = own.get();
        }
        result = Run(startX, startY, limitW, limitH, steps, [&](int x, int y, int px, int py, int) {
            if (!in.search_pending || !*in.search_pending) return false;
            int bx = 0, by = 0, ax = 0, ay = 0;
            // A coarse cell without a free walking cell is a wall (not a pass
            // through the preset cell (0, 0)).
            if (!CoarseToWalkCell(map, x, y, &bx, &by) || map.GetBlock(bx, by) > 0) return false;
            CoarseToWalkCell(map, px, py, &ax, &ay);
            char digits[kDigitBuffer] = {};
            scratch->Search(map, ax, ay, bx, by, digits, kDigitBuffer);
            int cx = ax, cy = ay;
            for (int i = 0; i < kDigitBuffer && digits[i]; ++i) {
                int dx = 0, dy = 0;
                if (DigitStep(digits[i], &dx, &dy)) cx += dx, cy += dy;
            }
            return cx == bx && cy == by;
        });
    }
    const int n = TracePath(result);
    for (int i = 1; i < n; ++i) buf[i - 1] = StepDigit(path_x_[i] - path_x_[i - 1], path_y_[i] - path_y_[i - 1]);
}

int CountBlockedCells(const GameMap& map, int cx, int cy) {
    int count = 0;
    for (int x = cx * PathFinder::kCoarseW; x < (cx + 1) * PathFinder::kCoarseW; ++x)
        for (int y = cy * PathFinder::kCoarseH; y < (cy + 1) * PathFinder::kCoarseH; ++y)
            if (OnMap(map, x, y) && map.GetBlock(x, y) > 0) ++count;
    return count;
}

void BuildCoarseCounts(const GameMap& map, int* counts) {
    if (!counts) return;
    for (int cx = 0; cx < PathFinder::kCoarseTable; ++cx)
        for (int cy = 0; cy < PathFinder::kCoarseTable; ++cy)
            counts[cx * PathFinder::kCoarseTable + cy] = CountBlockedCells(map, cx, cy);
}

bool CoarseToWalkCell(const GameMap& map, int cx, int cy, int* x, int* y) {
    static constexpr int kCols[7] = {3, 2, 1, 0, 4, 5, 6};
    static constexpr int kRows[5] = {2, 1, 0, 3, 4};
    for (int c : kCols)
        for (int r : kRows) {
            const int wx = cx * PathFinder::kCoarseW + c, wy = cy * PathFinder::kCoarseH + r;
            // Cells off the map are not free cells.
            if (OnMap(map, wx, wy) && map.GetBlock(wx, wy) == 0) {
                *x = wx;
                *y = wy;
                return true;
            }
        }
    return false;
}
