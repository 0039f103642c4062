#include "scene/WalkDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Config.h"
#include "engine/WCanvas.h"
#include "net/SendLine.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "ui/TcbImage.h"

WalkDriver g_walkDriver;

namespace {

// The leading run of direction digits '1'..'8' of a route, at most `cap` long.
size_t DigitRun(const char* digits, size_t cap) {
    size_t n = 0;
    while (digits && n < cap && digits[n] >= '1' && digits[n] <= '8') ++n;
    return n;
}

void DrawColumns(WCanvas* canvas, TcbImage* column, TcbImage* bar, int x, int y, int from, int width, int alpha) {
    if (!canvas) return;
    const int mode = alpha >= 0 ? 3 : 0;
    if (column && column->HasPicture()) {
        if (alpha >= 0) column->sprite.SetUserData(alpha);
        for (int c = from; c < width; ++c) {
            canvas->SetPos(x + c, y);
            canvas->Draw(column->sprite, mode);
        }
    }
    if (bar && bar->HasPicture()) {
        if (alpha >= 0) bar->sprite.SetUserData(alpha);
        canvas->SetPos(x, y);
        canvas->Draw(bar->sprite, mode);
    }
}

}  // namespace

WalkDriver::WalkDriver() = default;
WalkDriver::~WalkDriver() = default;

void WalkDriver::Reset() {
    std::memset(auto_walk_path, 0, sizeof auto_walk_path);
    auto_walk_pos = 0;
    attack_on = attack_stage = follow_id = 0;
    follow_person = nullptr;
    pickup_x = pickup_y = 0;
    walk_stop = 0;
    walk_chunk = 2;
    walk_undo_end = walk_undo_x = walk_undo_y = 0;
    walk_cmd_at = walk_line_at = walk_sent_at = 0;
    walk_pending = 0;
    server_walk = 0;
    SyncSceneFlags();
}

void WalkDriver::SetWalkChunk(int32_t chunk) { walk_chunk = std::clamp<int32_t>(chunk, 1, kPathSize - 1); }

void WalkDriver::StartAutoWalk(const char* digits) {
    std::memset(auto_walk_path, 0, sizeof auto_walk_path);
    const size_t n = DigitRun(digits, kPathSize - 2);
    if (n) std::memcpy(auto_walk_path + 1, digits, n);
    auto_walk_pos = n ? 1 : 0;
    SyncSceneFlags();
}

bool WalkDriver::AutoWalkPending() const {
    return auto_walk_pos > 0 && auto_walk_pos < kPathSize && auto_walk_path[auto_walk_pos] != 0;
}

void WalkDriver::SyncSceneFlags() {
    g_personScene.auto_walk_active = AutoWalkActive() ? 1 : 0;
    g_personScene.auto_walk_pending = AutoWalkPending() ? 1 : 0;
}

bool WalkDriver::Due(uint32_t now) const { return TimeDiff(now, walk_sent_at) > 0; }

int WalkDriver::SendRaw(const char* text) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s", text);
    if (hooks.send_line) return hooks.send_line(line, n);
    return g_personScene.SendLine(line, n);
}

int WalkDriver::SendChunk(Person& hero, const char* digits, int n) {
    const int chunk = std::max<int32_t>(1, walk_chunk);
    const int k = int(DigitRun(digits, size_t(std::clamp(std::min(n, chunk), 0, kPathSize))));
    if (k <= 0) return 0;
    char line[kPathSize + 40];
    std::snprintf(line, sizeof line, "go %d,%d %.*s\r\n", hero.end_x, hero.end_y, k, digits);
    walk_cmd_at = timeGetTime();
    if (g_walkMessage) g_personScene.Message(line);
    if (!g_checkMap) {
        if (hooks.send_timed)
            hooks.send_timed(line);
        else
            SendLineTimed(line);
        walk_pending = 1;
    }
    walk_sent_at = timeGetTime() + kLineGapMs;
    walk_line_at = timeGetTime();
    char go[kPathSize];
    std::snprintf(go, sizeof go, "%.*s", k, digits);
    RecordGo(go);
    if (!server_walk) {
        walk_undo_end = hero.end;
        walk_undo_x = hero.end_x;
        walk_undo_y = hero.end_y;
        hero.QueueSteps(digits, k);
    }
    return k;
}

bool WalkDriver::ChunkToward(Person& hero, int toX, int toY, bool beside) {
    if (!hooks.find_path) return false;
    const std::string route = hooks.find_path(hero.end_x, hero.end_y, toX, toY);
    int n = int(DigitRun(route.c_str(), kPathSize - 2));
    // Up to a target the walk ends beside it: its last step would enter the
    // target's own cell, where the player's figure hides it.
    if (beside && n > 0) --n;
    if (n == 0) return false;
    const int k = SendChunk(hero, route.c_str(), n);
    // The rest of the route goes out in later chunks.
    std::memset(auto_walk_path, 0, sizeof auto_walk_path);
    std::memcpy(auto_walk_path + 1, route.data(), size_t(n));
    auto_walk_pos = n > k ? 1 + k : 0;
    return true;
}

void WalkDriver::SendAttack(Person& hero, Person& target) {
    char line[40];
    if (target.is_player < 1)
        std::snprintf(line, sizeof line, "kill %x#\r\n", uint32_t(target.id));
    else
        std::snprintf(line, sizeof line, "kill %d\r\n", target.real_id);
    if (hero.maxframe > 2) SendRaw(line);
    if (attack_stage >= 1) {
        attack_stage = 2;
    } else {
        attack_on = 0;
        attack_stage = 0;
    }
    auto_walk_pos = 0;
}

void WalkDriver::FollowOrAttack(Person& hero, bool* drawBars) {
    if (hero.iBusy || (hooks.progress_locked && hooks.progress_locked())) {
        *drawBars = false;
        return;
    }
    Person* t = follow_person;
    if (!t) return;
    if (t->if_die || t->id == -1 || t->hidden2 || (t->is_player == 1 && !g_personScene.show_players)) {
        follow_id = 0;
        follow_person = nullptr;
        return;
    }
    const int dx = std::abs(t->end_x - hero.end_x), dy = std::abs(t->end_y - hero.end_y);
    if (dx >= kFollowCutOff || dy >= kFollowCutOff) {
        follow_person = nullptr;
        follow_id = 0;
        attack_on = 0;
        return;
    }
    const int reach = attack_on > 0 ? kAttackReach : kFollowReach;
    if (dx < reach && dy < reach) {
        if (attack_on > 0 && (attack_stage == 0 || attack_stage == 1) && dx < 2 && dy < 2) SendAttack(hero, *t);
        return;
    }
    if (attack_stage == 2) attack_stage = 1;
    if (!ChunkToward(hero, t->end_x, t->end_y, attack_on > 0)) return;
    if (!server_walk && attack_on > 0 && std::abs(t->end_x - hero.end_x) < 2 && std::abs(t->end_y - hero.end_y) < 2) {
        if (hooks.use_armed_skill) hooks.use_armed_skill(*t);
        SendAttack(hero, *t);
    }
}

void WalkDriver::PickUpOrContinue(Person& hero) {
    const uint32_t now = timeGetTime();
    if (pickup_x > 0 && pickup_y > 0 && !walk_pending) {
        if (std::abs(pickup_x - hero.x) <= kPickupReach && std::abs(pickup_y - hero.y) <= kPickupReach) {
            char line[40];
            std::snprintf(line, sizeof line, "get %d %d\r\n", pickup_x, pickup_y);
            SendRaw(line);
            pickup_x = pickup_y = 0;
            if (hooks.set_cursor_mode) hooks.set_cursor_mode(kPickupCursorMode);
        } else if (Due(now)) {
            ChunkToward(hero, pickup_x, pickup_y);
        }
    }
    if (AutoWalkPending() && Due(timeGetTime()) && hero.RingEmpty()) {
        const char* rest = auto_walk_path + auto_walk_pos;
        const int n = int(strnlen(rest, size_t(kPathSize - auto_walk_pos)));
        SendChunk(hero, rest, n);
        if (n > walk_chunk)
            auto_walk_pos += walk_chunk;
        else
            auto_walk_pos = 0;
    }
}

void WalkDriver::Drive(Person& hero, WCanvas* canvas) {
    PersonScene& s = g_personScene;
    if (walk_stop) {
        follow_id = attack_on = 0;
        follow_person = nullptr;
        auto_walk_pos = 0;
    }
    if (s.map) s.map->OnHeroCell(hero.x, hero.y);
    const uint32_t now = timeGetTime();
    if (walk_pending && TimeDiff(now, walk_sent_at) >= int32_t(kPendingMs)) walk_pending = 0;
    const bool held = s.hold_to_walk == 1 || (hooks.walk_button_held && hooks.walk_button_held());
    if (hooks.auto_fight) hooks.auto_fight();
    if (hooks.route_step) hooks.route_step();

    bool drawBars = true;
    if (attack_on == 0 && held && Due(now) && hero.RingEmpty()) {
        if (hooks.walk_toward_mouse) hooks.walk_toward_mouse();
    } else if ((follow_id > 0 || attack_on > 0) && Due(now) && hero.RingEmpty()) {
        FollowOrAttack(hero, &drawBars);
    } else {
        PickUpOrContinue(hero);
    }
    SyncSceneFlags();
    if (drawBars) DrawBars(hero, canvas);
}

void WalkDriver::LoadBarPictures() {
    magic_bar_ = std::make_unique<TcbImage>();
    if (magic_bar_->Load("menu/share/magic.tcb") != 0) magic_bar_.reset();
    magic_empty_ = std::make_unique<TcbImage>();
    if (magic_empty_->Load("menu/share/magic2.tcb") != 0) magic_empty_.reset();
}

void WalkDriver::DrawBars(Person& hero, WCanvas* canvas) {
    if (hero.maxdir > 0) hero.cur_dir = std::min(hero.cur_dir, hero.maxdir - 1);
    if (hero.maxframe > 0) hero.cur_frame = std::min(hero.cur_frame, hero.maxframe - 1);
    if (!canvas || hero.shopflag) return;
    const PersonScene& s = g_personScene;
    const int ax = s.view_x + 430, ay = s.view_y + (hero.mount > 0 ? 164 : 214);
    const int life = std::clamp(hero.life_bar * kLifeBarWidth / 50, 0, kLifeBarWidth);
    DrawColumns(canvas, s.bar_pictures[1].get(), s.bar_pictures[0].get(), ax - 19, ay, life, kLifeBarWidth, kBarAlpha);
    int value = 0, maximum = 0;
    if (g_roleAttr) {
        int32_t& v = second_bar_mode == 1 ? g_roleAttr->vigour : g_roleAttr->mp;
        int32_t& m = second_bar_mode == 1 ? g_roleAttr->max_vigour : g_roleAttr->max_mp;
        if (m == 0) m = kSecondBarWidth;
        value = v;
        maximum = m;
    }
    const int w = maximum > 0 ? std::clamp(int(int64_t(value) * kSecondBarWidth / maximum), 0, kSecondBarWidth) : 0;
    DrawColumns(canvas, magic_empty_.get(), magic_bar_.get(), ax - 17, ay + 4, w, kSecondBarWidth, -1);
}
