#include "control/Walking.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "net/SendLine.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"

char g_pendingPath[kPendingPathSize] = {};
int g_pendingPathIndex = 0;
int g_rightDown = 0;
int g_pressX = -1, g_pressY = -1;

Walker g_walker;

namespace {

constexpr int kWalkMarkerMode = 18;  // the cursor shows the walk target
constexpr int kLineSize = 256;

// a - b as a signed distance on the wrapping millisecond clock.
int32_t Diff(uint32_t a, uint32_t b) { return int32_t(a - b); }
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

Walker::Walker() = default;
Walker::~Walker() = default;

PathFinder& Walker::Finder() {
    if (!finder_) finder_ = std::make_unique<PathFinder>();
    return *finder_;
}

void Walker::ReleaseFinder() { finder_.reset(); }

GameMap* Walker::Map() const { return map ? map : g_personScene.map; }
Person* Walker::Hero() const { return hero ? hero : g_hero; }
RoleAttr* Walker::Role() const { return role ? role : g_roleAttr; }
void Walker::NoteBlockingEdited() {
    blocks_edited = 1;
    if (g_game) g_game->click_walk_flag = 1;
}

GameCursor* Walker::Cursor() const { return cursor ? cursor : (g_game ? g_game->cursor.get() : nullptr); }
bool Walker::Ready() const { return Hero() && Role() && Map(); }
bool Walker::InGrid(int x, int y) const {
    const GameMap* m = Map();
    return x >= 0 && y >= 0 && x < m->walk_w && y < m->walk_h;
}
bool Walker::Occupied(int x, int y) const {
    // While other players are clickable they also stand in the way.
    if (!g_clickPlayers || hold_walk == 1) return false;
    const CellList* c = Map()->Cell(x, y);
    return c && c->first;
}

void Walker::ScreenToCell(int sx, int sy, int* x, int* y) const {
    *x = (Hero()->x * kCellW + sx - 406) / kCellW;
    *y = (Hero()->y * kCellH - sy + 318) / kCellH;
}

char Walker::DirectionToward(int sx, int sy) {
    const int dx = sx - kHeroScreenX;
    if (dx == 0) return sy < kHeroScreenY ? '7' : '3';
    const int s = (kHeroScreenY - sy) * 100 / dx;
    if (dx > 0) return s >= 233 ? '7' : s >= 42 ? '8' : s >= -42 ? '1' : s >= -233 ? '2' : '3';
    return s >= 233 ? '3' : s >= 42 ? '4' : s >= -42 ? '5' : s >= -233 ? '6' : '7';
}

void Walker::Echo(const char* format, int a, int b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    EchoText(text);
}

void Walker::EchoText(const char* text) {
    if (hooks.echo)
        hooks.echo(text);
    else
        g_personScene.Message(text);
}

void FollowPerson(Person* person, int32_t realId) {
    g_walkDriver.follow_person = person;
    g_walkDriver.follow_id = realId;
    if (g_roleAttr) {
        g_roleAttr->target_person = person;
        g_roleAttr->follow_id = realId;
    }
}

void Walker::ClearFollowUps() {
    attack_repeat = attack_target_id = walk_target = follow_id = 0;
    pickup_x = pickup_y = 0;
    // The per-step driver carries out attacks and pick-ups set by map clicks.
    g_walkDriver.attack_on = g_walkDriver.attack_stage = 0;
    g_walkDriver.follow_person = nullptr;
    g_walkDriver.pickup_x = g_walkDriver.pickup_y = 0;
    std::memset(g_pendingPath, 0, sizeof g_pendingPath);
    g_pendingPathIndex = 0;
}

void Walker::SetPending(const char* digits, int count, int from) {
    std::memset(g_pendingPath, 0, sizeof g_pendingPath);
    const int room = kPendingPathSize - 1 - from;
    if (count > room) count = room;
    if (count > 0) std::memcpy(g_pendingPath + from, digits, size_t(count));
    g_pendingPathIndex = count > 0 ? 1 : 0;
}

void Walker::ReplayWalk(const char* steps, int length) {
    Person* h = Hero();
    RoleAttr* r = Role();
    if (!h || !r || !steps) return;
    char digits[kPendingPathSize] = {};
    int count = 0;
    for (int i = 0; i < length && steps[i] && steps[i] != '\r' && steps[i] != '\n'; ++i) {
        int dx = 0, dy = 0;
        if (!PathFinder::DigitStep(steps[i], &dx, &dy)) return;  // not a walk path
        if (count < kPendingPathSize - 1) digits[count++] = steps[i];
    }
    if (count == 0) return;
    r->walk_ring_index = h->end;
    r->walk_start_x = h->end_x;
    r->walk_start_y = h->end_y;
    h->QueueSteps(digits, count);
    r->walk_pending = 1;
}

void Walker::SendWalk(const char* digits, int count, int limit, bool alwaysPending, const char* echoFormat) {
    if (count > limit) count = limit;
    if (count <= 0) return;
    const uint32_t now = timeGetTime();
    char line[kLineSize];
    std::snprintf(line, sizeof line, "go %d,%d %.*s\r\n", int(Hero()->end_x), int(Hero()->end_y), count, digits);
    next_walk_time = now + kWalkInterval;
    last_walk_time = now;
    walked = true;
    if (hooks.echo_traffic && hooks.echo_traffic()) EchoText(line);
    ++lines_sent_;
    if (!g_checkMap || alwaysPending) {
        if (hooks.send_timed)
            hooks.send_timed(line);
        else
            SendLineTimed(line);
    }
    last_move_time = now;
    char sent[kPendingPathSize] = {};
    std::memcpy(sent, digits, size_t(count < kPendingPathSize ? count : kPendingPathSize - 1));
    RecordGo(sent);
    if (!g_checkMap || alwaysPending) Role()->walk_pending = 1;
    if (g_runMode <= 0) {
        Role()->walk_ring_index = Hero()->end;
        Role()->walk_start_x = Hero()->end_x;
        Role()->walk_start_y = Hero()->end_y;
        Hero()->QueueSteps(sent, count);
    }
    if (g_walkMessage && echoFormat) Echo(echoFormat, int(Hero()->end_x), int(Hero()->end_y));
}

int Walker::WalkToScreenPoint(int sx, int sy, int single) {
    if (!Ready() || Hero()->if_die || Hero()->iBusy) return 0;
    if (hooks.stop_route) hooks.stop_route();
    GameMap* m = Map();
    int X = 0, Y = 0;
    ScreenToCell(sx, sy, &X, &Y);
    if (!InGrid(X, Y)) {
        if (Cursor()) Cursor()->SetMode(0);
        return 0;
    }
    const bool ctrl = hooks.ctrl_held ? hooks.ctrl_held() : (g_keyMods && g_keyMods->ctrl);
    if (ctrl && g_checkMap && block_brush > 0) {
        m->SetBlock(X, Y, 0);
        NoteBlockingEdited();
        return 0;
    }
    if (X == Hero()->end_x && Y == Hero()->end_y) return 0;
    const uint32_t now = timeGetTime();
    if (walked && Diff(now, next_walk_time - kQuietTime) < 0) return 0;
    if (Role()->walk_mirrored) {
        X = 2 * Hero()->x - X;
        Y = 2 * Hero()->y - Y;
    }
    ClearFollowUps();
    if (Cursor()) Cursor()->cell_x = X, Cursor()->cell_y = Y;
    if (Role()->walk_pending || Role()->stall_open || Hero()->rush) return 0;
    walk_search_failed = 0;

    const bool leftLong = g_leftHeld && Diff(now, g_leftHeldTime) >= int32_t(kHoldDirect);
    const bool rightLong = g_rightHeld && Diff(now, g_rightHeldTime) >= int32_t(kHoldDirect);
    if (hold_walk == 1 || leftLong || rightLong) return DirectSteps(sx, sy, X, Y, single, true);

    // Path mode.
    char digits[PathFinder::kDigitBuffer] = {};
    Finder().Search(*m, Hero()->end_x, Hero()->end_y, X, Y, digits, PathFinder::kDigitBuffer);
    const int n = int(strnlen(digits, sizeof digits));
    const bool quiet = walked && Diff(now, next_walk_time - kQuietTime) <= 0;
    const bool waiting = walked && Diff(now, next_walk_time) <= 0;
    if (n == 0 || quiet) {
        walk_search_failed = 1;
        if (waiting) return 0;
        const int cx = Hero()->end_x + Sign(X - Hero()->end_x), cy = Hero()->end_y + Sign(Y - Hero()->end_y);
        if (!InGrid(cx, cy) || m->GetBlock(cx, cy) > 0 || Occupied(cx, cy)) return 0;
        if (Cursor() && Cursor()->mode == kWalkMarkerMode) Cursor()->cell_x = cx, Cursor()->cell_y = cy;
        const char d[2] = {PathFinder::StepDigit(cx - Hero()->end_x, cy - Hero()->end_y), 0};
        SendWalk(d, 1, 1, false, DisplayText("你发送了走路指令4,最终坐标%d,%d"));
        return 0;
    }
    if (waiting || !Hero()->RingEmpty()) {
        SetPending(digits, n > 98 ? 98 : n, 1);
        return 1;
    }
    if (Cursor() && Cursor()->mode == kWalkMarkerMode) Cursor()->cell_x = X, Cursor()->cell_y = Y;
    SendPathWalk(digits, n, single);
    return 0;
}

void Walker::SendPathWalk(const char* digits, int n, int single) {
    if (!Ready() || !digits || n <= 0) return;
    const int limit = walk_step_limit > 0 ? walk_step_limit : 1;
    int count = n;
    if (single == 1 && n > 1) {
        count = 1;
    } else if (n > limit) {
        count = limit;
        std::memset(g_pendingPath, 0, sizeof g_pendingPath);
        std::memcpy(g_pendingPath, digits, size_t(n > 99 ? 99 : n));
        g_pendingPathIndex = limit;
    }
    SendWalk(digits, count, count, false, DisplayText("你发送了走路指令3,最终坐标%d,%d"));
}

int Walker::DirectSteps(int sx, int sy, int X, int Y, int single, bool setMarker) {
    if (Hero()->end - Hero()->begin >= 1) return 0;
    GameMap* m = Map();
    const uint32_t now = timeGetTime();
    const char d1 = DirectionToward(sx, sy);
    const bool far = std::abs(X - Hero()->end_x) >= 2 || std::abs(Y - Hero()->end_y) >= 2;
    int dx = 0, dy = 0;
    PathFinder::DigitStep(d1, &dx, &dy);
    const int c1x = Hero()->end_x + dx, c1y = Hero()->end_y + dy;
    const bool waiting = walked && Diff(now, next_walk_time) <= 0;
    if (InGrid(c1x, c1y) && m->GetBlock(c1x, c1y) == 0 && !Occupied(c1x, c1y)) {
        char digits[3] = {d1, 0, 0};
        int count = 1;
        const int c2x = c1x + (far && single == 0 ? dx : 0), c2y = c1y + (far && single == 0 ? dy : 0);
        if (far && single == 0 && walk_step_limit != 1 && InGrid(c2x, c2y) && m->GetBlock(c2x, c2y) == 0 &&
            !Occupied(c2x, c2y)) {
            digits[1] = d1;
            count = 2;
        }
        if (waiting || !Hero()->RingEmpty()) {
            SetPending(digits, count, 1);
            return 1;
        }
        if (setMarker && Cursor() && Cursor()->mode == kWalkMarkerMode) Cursor()->cell_x = X, Cursor()->cell_y = Y;
        SendWalk(digits, count, walk_step_limit > 0 ? walk_step_limit : 1, false, DisplayText("走路目标是%d,%d"));
        return 0;
    }
    // The first cell is not free: a path, else a turn toward the point.
    char digits[PathFinder::kDigitBuffer] = {};
    if (InGrid(X, Y)) Finder().Search(*m, Hero()->end_x, Hero()->end_y, X, Y, digits, PathFinder::kDigitBuffer);
    const int n = int(strnlen(digits, sizeof digits));
    if (n > 0 && (!walked || Diff(now, next_walk_time - kQuietTime) > 0)) {
        if (!waiting && Hero()->RingEmpty()) {
            SendWalk(digits, n, walk_step_limit > 0 ? walk_step_limit : 1, false, DisplayText("走两步，目标是%d,%d"));
            return 0;
        }
        SetPending(digits, n > 98 ? 98 : n, 1);
        return 1;
    }
    walk_search_failed = 1;
    if (Hero()->CountDir == -1 && Hero()->LastDir + '1' == d1) return 0;
    if (!waiting) {
        char line[16];
        const int len = std::snprintf(line, sizeof line, "go >%c\r\n", d1);
        if (!g_checkMap) {
            if (hooks.send_line)
                hooks.send_line(line, len);
            else
                SendLine(line, len);
        }
        last_move_time = now;
        next_walk_time = now + kTurnInterval;
        walked = true;
        if (hooks.echo_traffic && hooks.echo_traffic()) EchoText(line);
        ++lines_sent_;
    }
    return 0;
}

int Walker::StepTowardScreenPoint(int sx, int sy) {
    if (!Ready() || Hero()->if_die || Hero()->iBusy || Hero()->end - Hero()->begin >= 1) return 0;
    walk_target = follow_id = 0;
    walk_search_failed = 0;
    int X = 0, Y = 0;
    ScreenToCell(sx, sy, &X, &Y);
    const unsigned sentBefore = lines_sent_;
    const int r = DirectSteps(sx, sy, X, Y, 0, false);
    return r == 1 || lines_sent_ != sentBefore ? 1 : 0;
}

bool Walker::WalkTowardTarget(const char* digits, int count) {
    if (!Ready() || !digits || count <= 0) return false;
    if (walked && Diff(timeGetTime(), next_walk_time) <= 0) return false;
    SendWalk(digits, count, walk_step_limit > 0 ? walk_step_limit : 1, false, nullptr);
    return true;
}

void Walker::WalkToCell(int x, int y) {
    if (!Ready() || g_checkMap) return;
    const uint32_t now = timeGetTime();
    if (walked && Diff(now, next_walk_time) <= 0) return;
    if (Hero()->if_die || Hero()->iBusy || Hero()->rush) return;
    if (x == Hero()->end_x && y == Hero()->end_y) return;
    if (Role()->walk_mirrored) {
        x = 2 * Hero()->x - x;
        y = 2 * Hero()->y - y;
    }
    ClearFollowUps();
    char digits[PathFinder::kDigitBuffer] = {};
    Finder().Search(*Map(), Hero()->end_x, Hero()->end_y, x, y, digits, PathFinder::kDigitBuffer);
    const int n = int(strnlen(digits, sizeof digits));
    if (n == 0) return;
    if (Cursor() && Cursor()->mode == kWalkMarkerMode) Cursor()->cell_x = x, Cursor()->cell_y = y;
    if (n > 2) SetPending(digits + 2, n - 2 > 98 ? 98 : n - 2, 1);
    SendWalk(digits, n, 2, true, DisplayText("你发送了走路指令3,最终坐标%d,%d"));
}

void Walker::Drive(int pointerX, int pointerY) {
    if (!Ready()) return;
    const uint32_t now = timeGetTime();
    // A walk line the server never answered stops blocking new walks after 3 s.
    if (Role()->walk_pending && walked && Diff(now, next_walk_time) > kPendingTimeout) Role()->walk_pending = 0;
    const bool due = !walked || Diff(now, next_walk_time) > 0;
    if (!due || !Hero()->RingEmpty()) return;
    if (g_pendingPathIndex > 0) {
        const int from = g_pendingPathIndex;
        const int left = int(strnlen(g_pendingPath + from, size_t(kPendingPathSize - from)));
        const int limit = walk_step_limit > 0 ? walk_step_limit : 1;
        const int count = left < limit ? left : limit;
        g_pendingPathIndex = from + count < kPendingPathSize && g_pendingPath[from + count] ? from + count : 0;
        if (count > 0)
            SendWalk(g_pendingPath + from, count, count, false, DisplayText("你发送了走路指令3,最终坐标%d,%d"));
        if (g_pendingPathIndex == 0 && hooks.pending_walk_sent) hooks.pending_walk_sent();
        return;
    }
    const uint8_t walkingHeld = mouse_swap ? g_rightHeld : g_leftHeld;
    const uint32_t heldSince = mouse_swap ? g_rightHeldTime : g_leftHeldTime;
    // Held past half a second, the hero follows the pointer.
    if (walkingHeld && Diff(now, heldSince) > int32_t(kFollowHold)) hold_walk = 1;
    // The hero's stepping reads it to keep the walking pose between steps.
    g_personScene.hold_to_walk = uint8_t(hold_walk == 1);
    if ((hold_walk == 1 || walkingHeld) && attack_target_id == 0) WalkToScreenPoint(pointerX, pointerY, 0);
}

bool Walker::PressToWalk(int button, int sx, int sy) {
    // Without a hero on a map (no game under way) the press is not a walk.
    if (!Ready()) return false;
    const uint32_t now = timeGetTime();
    if (button == 0) {
        g_leftHeld = 1;
        g_leftHeldTime = now;
    } else {
        g_rightHeld = 1;
        g_rightHeldTime = now;
    }
    hold_walk = 0;
    g_personScene.hold_to_walk = 0;
    WalkToScreenPoint(sx, sy, 0);
    return true;
}

void Walker::ReleaseButtons() {
    g_leftHeld = g_rightHeld = 0;
    g_leftHeldTime = g_rightHeldTime = 0;
    hold_walk = 0;
    g_personScene.hold_to_walk = 0;
}
