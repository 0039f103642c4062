// The world map's automatic route: a far goal is walked in coarse steps (7 x 5
// walking cells each), map by map through the jump points; the slow linked
// coarse search runs on the route thread (RouteSearch, with the rest of what
// the window keeps of its route in windows/info/WorldMapRoute.cpp).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/AutoFight.h"
#include "control/Walking.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"
#include "windows/info/WorldMap.h"

namespace {

constexpr int kCW = PathFinder::kCoarseW, kCH = PathFinder::kCoarseH;
constexpr uint32_t kQuiet = Walker::kQuietTime;
constexpr const char* kStartLiteral = "%cYAuto Finding Start";
constexpr const char* kEndLiteral = "%cYAuto Finding End";
constexpr const char* kStopLiteral = WorldMap::kRouteStopLiteral;
constexpr const char* kFoundLiteral = "%cY路径生成完毕";
constexpr const char* kWaitingLiteral = "%cYwaiting";

int32_t Diff(uint32_t a, uint32_t b) { return int32_t(a - b); }

// Appends `digits` to `path` (kPathSize bytes), keeping at most 99 digits.
void Append(char* path, const char* digits) {
    const size_t have = strnlen(path, WorldMap::kPathSize - 1);
    const size_t add = std::min(strnlen(digits, WorldMap::kPathSize), WorldMap::kPathSize - 1 - have);
    std::memcpy(path + have, digits, add);
    path[have + add] = 0;
}

void Copy(char* path, const char* digits) {
    path[0] = 0;
    Append(path, digits);
}

// Walks direction digits from (x, y); false when a cell on the way is blocked.
bool WalkDigits(const GameMap& map, const char* digits, int* x, int* y) {
    for (size_t i = 0; i < WorldMap::kPathSize && digits[i]; ++i) {
        int dx = 0, dy = 0;
        if (!PathFinder::DigitStep(digits[i], &dx, &dy)) return false;
        *x += dx;
        *y += dy;
        if (map.GetBlock(*x, *y) > 0) return false;
    }
    return true;
}

}  // namespace

void WorldMap::SetPendingWalk(const char* digits) {
    g_walker.SetPendingWalk(digits, int(strnlen(digits, kPathSize - 1)));
}

// --- starting and walking ---

void WorldMap::StartRoute(int map, int x, int y) {
    if (map != goal_map || x != goal_x || y != goal_y) route_told = 0;
    // A result delivered for the route before is not walked on this one.
    search_result[0] = 0;
    goal_x = x;
    goal_y = y;
    goal_map = map;
    if (map == -1) {
        DropRoute();
        return;
    }
    const int current = CurrentMap();
    int wx = x, wy = y;
    if (map != current) {
        const int from = graph.IndexOf(current), to = graph.IndexOf(map);
        route_active = from >= 0 && to >= 0 && graph.FindRoute(from, to) ? 1 : 0;
        if (route_active) {
            route_length = graph.route_length;
            std::copy_n(graph.route, route_length, route_maps);
            FindJumpPoint(0, &wx, &wy);
        }
        // No chain of maps or no jump line: the route ends here, said once.
        if (!route_active) {
            route_length = 0;
            DropRoute();
            if (!AutoHunt()) Say(kTextRouteStop, kStopLiteral);
            return;
        }
    }
    PlaceGoalMarker(map, x, y);
    BuildCoarseCounts();
    WalkToPoint(wx, wy, 0);
}

int WorldMap::WalkToPoint(int x, int y, int oneStep) {
    Person* h = Hero();
    RoleAttr* r = Role();
    GameMap* m = Map();
    if (!h || !r || !m || h->if_die || h->iBusy) return 0;
    const uint32_t now = timeGetTime();
    Walker& w = g_walker;
    if (w.walked && Diff(now, w.next_walk_time - kQuiet) < 0) return 0;
    w.ClearPendingWalk();
    // This walk replaces the rest of any route, a search's result with it.
    search_result[0] = 0;
    if (g_game && g_game->cursor) g_game->cursor->cell_x = hovered_x, g_game->cursor->cell_y = hovered_y;
    if (r->walk_pending || r->stall_open || h->rush) return 0;
    // A held walking button (direct steps) walks the route's path like a click.
    if (!m->route_grid_loaded && search_pending) {
        if (!AutoHunt()) Say(kTextRouteStop, kStopLiteral, true);
        ClearSearchPending();
        return 0;
    }
    PathFinder& f = w.Finder();
    const int hx = h->end_x, hy = h->end_y;
    const int hcx = hx / kCW, hcy = hy / kCH, gcx = x / kCW, gcy = y / kCH;
    if (std::abs(hcx - gcx) < 2 && std::abs(hcy - gcy) < 2) {
        w.WalkToCell(x, y);
        if (CurrentMap() == goal_map && x == goal_x && y == goal_y) {
            SayLiteral("");
            Say(kTextRouteEnd, kEndLiteral);
            DropRoute();
            goal_x = goal_y = -1;
        }
        return 1;
    }
    PlaceGoalMarker(CurrentMap(), x, y);
    coarse_path[0] = 0;
    ClearSearchPending();
    waiting_notice = 0;
    walk_target_x = x;
    walk_target_y = y;

    char coarse[kPathSize] = {};
    PathFinder::CoarseInput in;
    in.counts = coarse_counts.data();
    in.map = m;
    f.SearchCoarse(in, hcx, hcy, gcx, gcy, coarse, kPathSize - 1, 0);
    char fine[kPathSize + 1] = {};
    ExpandCoarsePath(hx, hy, x, y, coarse, fine);
    Copy(coarse_path, coarse);
    if (!coarse_path[0]) {
        search_pending = 1;
        route_x = hx;
        route_y = hy;
    }
    if (search_pending) {
        if (m->route_grid_loaded) {
            ClearSearchPending();
            char more[kPathSize] = {};
            f.SearchCoarse(in, route_x / kCW, route_y / kCH, gcx, gcy, more, kPathSize - 1, 2);
            Append(coarse_path, more);
        } else {
            waiting_notice = 1;
            search_start_x = route_x / kCW;
            search_start_y = route_y / kCH;
            search_goal_x = gcx;
            search_goal_y = gcy;
            search_result[0] = 0;
            // The thread searches its own copy of the blocking values.
            route_search_.Start(*m, search_start_x, search_start_y, search_goal_x, search_goal_y);
        }
    }
    step_index = 0;
    char digits[kPathSize] = {};
    if (coarse_path[0]) {
        route_x = hx;
        route_y = hy;
        AutoRouteStep(digits, kPathSize);
        if (step_index >= int(strnlen(coarse_path, kPathSize))) coarse_path[0] = 0;
    }
    const int n = int(strnlen(digits, kPathSize));
    if (n > 0 && (!w.walked || Diff(now, w.next_walk_time - kQuiet) > 0)) {
        if (w.walked && Diff(now, w.next_walk_time) <= 0) {
            SetPendingWalk(digits);
            return 1;
        }
        w.SendPathWalk(digits, n, oneStep);
        return 0;
    }
    // No digits: the route's driver stops it when the walk does not go on.
    w.walk_search_failed = 1;
    return 0;
}

int WorldMap::AutoRouteStep(char* buffer, int maxLength) {
    if (!buffer || maxLength <= 1) return 1;
    std::memset(buffer, 0, size_t(maxLength));
    GameMap* m = Map();
    PathFinder& f = g_walker.Finder();
    // A route is told once: planning it again on the way (after each walk,
    // after a map change) says nothing new.
    if (step_index == 0 && !route_told) {
        route_told = 1;
        if (!AutoHunt()) Say(kTextRouteStart, kStartLiteral);
    }
    const int length = int(strnlen(coarse_path, kPathSize));
    int dx = 0, dy = 0;
    if (!m || step_index < 0 || step_index >= length || !PathFinder::DigitStep(coarse_path[step_index], &dx, &dy)) {
        Say(kTextRouteStop, kStopLiteral);
        coarse_path[0] = 0;
        return 1;
    }
    int tx = 0, ty = 0;
    // A coarse cell without a free walking cell is a wall.
    if (!CoarseToWalkCell(*m, route_x / kCW + dx, route_y / kCH + dy, &tx, &ty) || m->GetBlock(tx, ty) > 0) {
        Say(kTextRouteStop, kStopLiteral);
        coarse_path[0] = 0;
        return 1;
    }
    if (!search_result[0] && step_index == length - 1 && !search_pending) {
        tx = walk_target_x;
        ty = walk_target_y;
    }
    f.Search(*m, route_x, route_y, tx, ty, buffer, maxLength - 1);
    int cx = route_x, cy = route_y;
    if (!buffer[0] || !WalkDigits(*m, buffer, &cx, &cy)) {
        Say(kTextRouteStop, kStopLiteral);
        buffer[0] = 0;
        coarse_path[0] = 0;
        return 1;
    }
    if ((cx != tx || cy != ty) && tx == walk_target_x && ty == walk_target_y) {
        ClearSearchPending();
        char coarse[kPathSize] = {};
        PathFinder::CoarseInput in;
        in.counts = coarse_counts.data();
        in.map = m;
        f.SearchCoarse(in, cx / kCW, cy / kCH, walk_target_x / kCW, walk_target_y / kCH, coarse, kPathSize - 1, 0);
        char fine[kPathSize + 1] = {};
        const int keepX = route_x, keepY = route_y;
        ExpandCoarsePath(cx, cy, walk_target_x, walk_target_y, coarse, fine);
        route_x = keepX;
        route_y = keepY;
        ClearSearchPending();
        Append(coarse_path, coarse);
    }
    if (!search_result[0] && step_index == int(strnlen(coarse_path, kPathSize)) - 1 && !search_pending &&
        CurrentMap() == goal_map && std::abs(cx / kCW - goal_x / kCW) <= 1 && std::abs(cy / kCH - goal_y / kCH) <= 1) {
        DropRoute();
        goal_x = goal_y = -1;
        Say(kTextRouteEnd, kEndLiteral);
    }
    route_x = cx;
    route_y = cy;
    ++step_index;
    return 0;
}

void WorldMap::ExpandCoarsePath(int x, int y, int targetX, int targetY, char* coarse, char* out) {
    out[0] = 0;
    GameMap* m = Map();
    if (!m || !coarse) return;
    PathFinder& f = g_walker.Finder();
    int ccx = x / kCW, ccy = y / kCH, wx = x, wy = y;
    size_t written = 0;
    const int length = int(strnlen(coarse, kPathSize));
    for (int i = 0; i < length; ++i) {
        int dx = 0, dy = 0;
        bool ok = PathFinder::DigitStep(coarse[i], &dx, &dy);
        ccx += dx;
        ccy += dy;
        int rx = 0, ry = 0;
        if (ok) ok = CoarseToWalkCell(*m, ccx, ccy, &rx, &ry) || i == length - 1;
        if (i == length - 1) rx = targetX, ry = targetY;
        char fine[kPathSize] = {};
        if (ok && m->GetBlock(rx, ry) == 0) f.Search(*m, wx, wy, rx, ry, fine, kPathSize - 1);
        int ex = wx, ey = wy;
        if (!ok || !fine[0] || !WalkDigits(*m, fine, &ex, &ey) || ex != rx || ey != ry) {
            coarse[i] = 0;
            route_x = wx;
            route_y = wy;
            search_pending = 1;
            return;
        }
        const size_t n = std::min(strnlen(fine, kPathSize), size_t(kPathSize) - written);
        std::memcpy(out + written, fine, n);
        written += n;
        out[written] = 0;
        wx = rx;
        wy = ry;
    }
}

// --- the per-step driver's duties ---

void WorldMap::PollRouteThread() {
    bool delivered = false;
    std::string digits;
    if (!route_search_.Take(&delivered, &digits)) return;
    if (delivered && search_pending && !digits.empty()) {
        Say(0, DisplayText(kFoundLiteral));
        Copy(search_result, digits.c_str());
        search_pending = 0;
        return;
    }
    // No way to the goal: the route ends here, or the driver would plan it
    // again every frame.
    if (delivered && search_pending) {
        if (!AutoHunt()) Say(kTextRouteStop, kStopLiteral);
        DropRoute();
        search_result[0] = 0;
        goal_x = goal_y = -1;
        return;
    }
    // Cancelled: whatever search_pending says now belongs to a newer search.
    if (!AutoHunt()) Say(0, kStopLiteral);
    search_result[0] = 0;
}

void WorldMap::DriveRoute() {
    PollRouteThread();
    Person* h = Hero();
    if (!h) return;
    const Walker& w = g_walker;
    const uint32_t now = timeGetTime();
    // Planned again from where the hero stands only when the route has nothing
    // left to walk or to wait for: not while a walk is still to be sent, a
    // search runs, or a search's result waits to be walked (planning then would
    // throw that result away and start the search over). Only once the walk is
    // due, so that a pending re-plan does not repeat every frame.
    if (goal_map != -1 && h->action == 1) {
        const bool due = !w.walked || Diff(now, w.next_walk_time) > 0;
        if (!search_pending && !search_result[0] && h->RingEmpty() && h->deltax == 0 && h->deltay == 0 &&
            g_pendingPathIndex == 0 && due) {
            coarse_path[0] = 0;
            StartRoute(goal_map, goal_x, goal_y);
        }
    }
    if (!search_pending && !coarse_path[0] && g_pendingPathIndex == 0 && search_result[0]) {
        Copy(coarse_path, search_result);
        search_result[0] = 0;
        step_index = 0;
        char digits[kPathSize] = {};
        if (AutoRouteStep(digits, kPathSize) == 0) SetPendingWalk(digits);
        if (step_index >= int(strnlen(coarse_path, kPathSize))) coarse_path[0] = 0;
    }
    if (search_pending && !coarse_path[0] && g_pendingPathIndex == 0) {
        if (waiting_notice) {
            Say(0, kWaitingLiteral);
            waiting_notice = 0;
        }
        if (h->end_x != route_x || h->end_y != route_y) ClearSearchPending();
    }
}

void WorldMap::OnPendingWalkSent() {
    if (!coarse_path[0]) return;
    const Person* h = Hero();
    if (h && step_index < int(strnlen(coarse_path, kPathSize)) && h->end_x == route_x && h->end_y == route_y) {
        char digits[kPathSize] = {};
        if (AutoRouteStep(digits, kPathSize) == 0) SetPendingWalk(digits);
        if (step_index >= int(strnlen(coarse_path, kPathSize))) coarse_path[0] = 0;
        return;
    }
    Say(kTextRouteStop, kStopLiteral);
    DropRoute();
}
