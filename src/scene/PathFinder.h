// PathFinder: turns a walk from one cell to another into direction digits
// '1'..'8' (one per step) for the walking lines. It searches a 101 x 101 window
// around the start by uniform cost (2 straight, 3 diagonal, no distance
// estimate), so that the server, which walks the same steps, sees the same path
// the client queues: the neighbour order, the newest-first order among equal
// costs, the cost cap of 126 and the nearest-reached fallback are part of that
// contract and must not change.
//
// The open list is a bucket queue (one newest-first stack per cost): it pops in
// exactly the order of a cost-sorted list with newest-first insertion, without
// the linear insertion. A finder holds fixed pools and allocates nothing during
// a search; reuse one per thread.
#pragma once
#include <atomic>
#include <cstdint>

class GameMap;

class PathFinder {
public:
    static constexpr int kWindow = 101;                // window side in cells
    static constexpr int kHalfWindow = 50;             // start's offset in the window
    static constexpr int kPoolSize = 10240;            // nodes and entries (2 entries are sentinels)
    static constexpr int kMaxInserts = kPoolSize - 2;  // the 10,239th insertion fails
    static constexpr int kCostLimit = 127;             // a cell is entered only below this cost
    static constexpr int kCoarseW = 7, kCoarseH = 5;   // walking cells per coarse cell
    static constexpr int kCoarseTable = 101;           // coarse tables are 101 x 101
    static constexpr int kCoarsePassLimit = 17;        // most blocked cells of a passable coarse cell
    static constexpr int kDigitBuffer = 100;           // callers' zero-filled digit buffer

    // What the coarse modes read. Mode 0: `counts` (101 x 101, column-major,
    // entry cx * 101 + cy). Mode 1: `map`, `search_pending` (the search stops
    // passing cells once it is cleared) and `scratch`, the finder for the fine
    // searches between representative cells (reused, never the searching one).
    // Mode 2: `map`'s route grid.
    struct CoarseInput {
        const int* counts = nullptr;
        const GameMap* map = nullptr;
        const std::atomic<uint8_t>* search_pending = nullptr;
        PathFinder* scratch = nullptr;
    };

    // Statistics of the last search (benchmarks, tests).
    struct Stats {
        int inserted = 0;  // nodes inserted, the start included
        int expanded = 0;  // nodes popped and expanded
        int max_open = 0;  // longest open list
        bool pool_full = false;
    };

    PathFinder();

    // Empties `buf`; a goal outside the map leaves it empty, else FindPath.
    void Search(const GameMap& map, int startX, int startY, int goalX, int goalY, char* buf, int maxlen);
    // The fine search. Writes at most `maxlen` digits and no NUL (callers zero-fill).
    void FindPath(const GameMap& map, int startX, int startY, int goalX, int goalY, char* buf, int maxlen);
    // The coarse searches (mode 0 blocked counts, 1 linked, 2 route grid). The
    // digits are written whole (at most 63) with no NUL; maxlen is not used.
    void SearchCoarse(const CoarseInput& in, int startX, int startY, int goalX, int goalY, char* buf, int maxlen,
                      int mode);
    void FindCoarsePath(const CoarseInput& in, int startX, int startY, int goalX, int goalY, char* buf, int maxlen,
                        int mode);

    const Stats& LastStats() const { return stats_; }
    int OriginX() const { return origin_x_; }
    int OriginY() const { return origin_y_; }

    // The digit of a step (dx, dy in -1..1, not both 0), and the step of a digit.
    static char StepDigit(int dx, int dy);
    static bool DigitStep(char digit, int* dx, int* dy);

private:
    struct Node {
        int cost;
        int cell;    // window index y * 101 + x
        int parent;  // node index, -1 for the start
    };
    struct Step {
        int dx, dy, cost;
    };

    void Reset();
    bool PushOpen(int node);
    int PopOpen();
    int NearestReached() const { return nearest_; }
    // Inserts a node for window cell (wx, wy) reached from `parent` at `cost`
    // when it improves the cell's best cost; false only when the pools are full.
    bool TryCell(int parent, int wx, int wy, int cost);
    // Runs the search from the start cell; `pass(x, y, parentNode)` says whether
    // the map cell may be entered. Returns the result node.
    template <class Pass>
    int Run(int startX, int startY, int limitW, int limitH, const Step* steps, Pass pass);
    // Writes the cells from the start to `node` into path_; returns their count.
    int TracePath(int node);

    Node nodes_[kPoolSize];
    int next_[kPoolSize];  // per node: the next node in its cost bucket
    int node_count_ = 0;
    int16_t best_[kWindow * kWindow];
    int bucket_[kCostLimit + 4];  // newest-first stack per cost
    int min_bucket_ = 0;
    int open_count_ = 0;
    int goal_x_ = 0, goal_y_ = 0;
    int origin_x_ = 0, origin_y_ = 0;
    int nearest_ = 0, nearest_dist_ = 0;
    int path_x_[kCostLimit], path_y_[kCostLimit];
    Stats stats_;
};

// The coarse-grid helpers of the world map's route.
// Blocked walking cells (blocking above 0) of coarse cell (cx, cy) inside the map.
int CountBlockedCells(const GameMap& map, int cx, int cy);
// Fills `counts` (101 x 101, entry cx * 101 + cy) for every coarse cell.
void BuildCoarseCounts(const GameMap& map, int* counts);
// The representative walking cell of a coarse cell: the first free cell in the
// fixed order; false, with the outputs untouched, when all 35 are blocked.
bool CoarseToWalkCell(const GameMap& map, int cx, int cy, int* x, int* y);
