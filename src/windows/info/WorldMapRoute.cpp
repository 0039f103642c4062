// The world map's route as the window keeps it: the route thread
// (RouteSearch), what the route reaches, its words, the jump points and its
// ending. Walking it (planning, the coarse steps, the per-step driver) is the
// controls' (control/AutoRoute.cpp), reached from the window through
// WorldMap::route_controls.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "engine/WFile.h"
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

constexpr size_t kJumpFileMax = 1 << 20;

}  // namespace

WorldMap::RouteControls WorldMap::route_controls;

RouteSearch::~RouteSearch() {
    Cancel();
    Join();
}

void RouteSearch::Start(const GameMap& map, int sx, int sy, int gx, int gy) {
    Cancel();
    Join();
    // Only the blocking values: a whole map is far too slow to make in a frame.
    snapshot_w_ = map.walk_w;
    snapshot_h_ = map.walk_h;
    snapshot_.resize(size_t(snapshot_w_) * size_t(snapshot_h_));
    uint8_t* out = snapshot_.data();
    for (int x = 0; x < snapshot_w_; ++x)
        for (int y = 0; y < snapshot_h_; ++y) *out++ = uint8_t(map.GetBlock(x, y));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        started_ = true;
        finished_ = false;
        delivered_ = false;
        digits_.clear();
    }
    wanted_.store(1);
    thread_ = std::thread(&RouteSearch::Run, this, sx, sy, gx, gy);
}

void RouteSearch::Cancel() { wanted_.store(0); }

void RouteSearch::Join() {
    if (thread_.joinable()) thread_.join();
}

bool RouteSearch::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

bool RouteSearch::Take(bool* delivered, std::string* digits) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!started_ || !finished_) return false;
        started_ = false;
        *delivered = delivered_;
        *digits = digits_;
    }
    Join();
    return true;
}

void RouteSearch::Run(int sx, int sy, int gx, int gy) {
    if (on_thread_start) on_thread_start();
    if (!blocks_) blocks_ = std::make_unique<GameMap>();
    blocks_->SetWalkSize(snapshot_w_, snapshot_h_);
    const uint8_t* in_values = snapshot_.data();
    for (int x = 0; x < snapshot_w_; ++x)
        for (int y = 0; y < snapshot_h_; ++y) blocks_->SetBlock(x, y, *in_values++);
    auto finder = std::make_unique<PathFinder>();
    auto scratch = std::make_unique<PathFinder>();
    PathFinder::CoarseInput in;
    in.map = blocks_.get();
    in.search_pending = &wanted_;
    in.scratch = scratch.get();
    char buf[WorldMap::kPathSize] = {};
    finder->SearchCoarse(in, sx, sy, gx, gy, buf, WorldMap::kPathSize - 1, 1);
    std::lock_guard<std::mutex> lock(mutex_);
    delivered_ = wanted_.load() != 0;
    digits_ = delivered_ ? std::string(buf, strnlen(buf, WorldMap::kPathSize - 1)) : std::string();
    finished_ = true;
}

Person* WorldMap::Hero() const { return route_controls.hero ? route_controls.hero() : g_hero; }

RoleAttr* WorldMap::Role() const { return route_controls.role ? route_controls.role() : g_roleAttr; }

GameMap* WorldMap::Map() const { return route_controls.map ? route_controls.map() : g_personScene.map; }

int WorldMap::CurrentMap() const {
    const RoleAttr* r = Role();
    return r ? r->map_id : -1;
}

bool WorldMap::AutoHunt() const {
    if (hooks.auto_hunt_on) return hooks.auto_hunt_on();
    return route_controls.auto_hunt_on && route_controls.auto_hunt_on();
}

void WorldMap::SayLiteral(const char* text) {
    if (hooks.chat)
        hooks.chat(text);
    else if (g_game && g_game->chat_box)
        g_game->chat_box->AddMessage(text, 0);
}

void WorldMap::Notice(const char* text) {
    if (hooks.notice)
        hooks.notice(text);
    else if (g_game && g_game->notice_banner)
        g_game->notice_banner->Show(text);
}

void WorldMap::Say(int textLine, const char* literal, bool notice) {
    char line[256];
    const char* text = textLine > 0 ? GetTextLine(textLine) : "";
    if (text && *text)
        std::snprintf(line, sizeof line, "%cY%s", 27, text);
    else
        std::snprintf(line, sizeof line, literal, 27);  // our own literals
    const char* shown = GbkToDisplay(line);
    if (notice)
        Notice(shown);
    else
        SayLiteral(shown);
}

void WorldMap::ClearSearchPending() {
    search_pending = 0;
    route_search_.Cancel();
}

void WorldMap::DropRoute() {
    goal_map = -1;
    route_active = 0;
    route_length = 0;
    coarse_path[0] = 0;
    ClearSearchPending();
    search_result[0] = 0;
}

void WorldMap::BuildCoarseCounts() {
    const GameMap* m = Map();
    if (!m) {
        std::fill(coarse_counts.begin(), coarse_counts.end(), 0);
        return;
    }
    ::BuildCoarseCounts(*m, coarse_counts.data());
}

void WorldMap::PlaceGoalMarker(int map, int x, int y) {
    if (current_place < 0 || places[size_t(current_place)].map != map) return;
    int px = 0, py = 0;
    if (CellToScreen(x, y, &px, &py)) {
        goal_marker_x = px;
        goal_marker_y = py;
    }
}

bool WorldMap::FindJumpPoint(int index, int* x, int* y) {
    if (index == route_length - 1) {
        *x = goal_x;
        *y = goal_y;
        route_active = 0;
        return true;
    }
    if (index < 0 || index > route_length - 1) return false;
    char member[48];
    JumpFileName(CurrentMap(), member, sizeof member);
    const bool opened = WFile::OpenDataFile("map/jmp.dat");
    std::vector<uint8_t> bytes;
    const bool read = WFile::Load(member, bytes);
    if (opened) WFile::CloseDataFile("map/jmp.dat");
    if (bytes.size() > kJumpFileMax) bytes.resize(kJumpFileMax);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (read && FindJumpCell(text, route_maps[index + 1], x, y)) return true;
    route_active = 0;
    route_length = 0;
    return false;
}

void WorldMap::ClearRoute() {
    DropRoute();
    goal_x = goal_y = -1;
}

bool WorldMap::StopRoute() {
    if (goal_map == -1 && !coarse_path[0] && !search_pending && !search_result[0]) return false;
    if (!AutoHunt()) Say(kTextRouteStop, kRouteStopLiteral);
    ClearRoute();
    return true;
}

void WorldMap::AskRoute(int map, int x, int y) {
    if (route_controls.start_route) route_controls.start_route(*this, map, x, y);
}

int WorldMap::AskWalk(int x, int y, int oneStep) {
    return route_controls.walk_to_point ? route_controls.walk_to_point(*this, x, y, oneStep) : 0;
}
