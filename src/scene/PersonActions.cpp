// Person: the action ring, its writers, the start of each entry, the ticks per
// animation frame and the cell-by-cell step motion.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/CharOrderTable.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "ui/TcpSpriteSet.h"

namespace {

Person* PoolPerson(int slot1) { return slot1 >= 1 && slot1 <= kPersonPoolSize ? g_persons[slot1 - 1] : nullptr; }

int FacingToward(int ox, int oy, int tx, int ty) {
    if (tx > ox) return ty > oy ? 17 : ty == oy ? 10 : 11;
    if (tx < ox) return ty > oy ? 15 : ty == oy ? 14 : 13;
    return ty > oy ? 16 : ty < oy ? 12 : 10;
}

bool IsAttackAction(int a) { return a == 6 || a == 7 || a == 9; }

// How far one step moves the player's view at most, across and down.
constexpr int kStepViewX = kStepDirections[0].view_dx, kStepViewY = kStepDirections[2].view_dy;

}  // namespace

// --- writers ---

ActionEntry* Person::BeginAppend() {
    if (RingFull()) return nullptr;
    ring[end] = ActionEntry{};
    return &ring[end];
}

void Person::AppendDie(int8_t code, int32_t arg, int32_t targetSlot) {
    if (end_x != x && end_y != y) {
        if (g_personScene.map) g_personScene.map->RemoveFromCell(end_x, end_y, this);
        end_x = cur_x = x;
        end_y = cur_y = y;
    }
    // A facing queued just before the fall is the way the figure falls: it
    // stays ahead of the die entry; everything else pending is dropped.
    const ActionEntry last = ring[(end + kRingSize - 1) % kRingSize];
    const bool turn = !RingEmpty() && last.code >= kFacingCode && last.code < kRushStepCode;
    begin = 0;
    end = 0;
    if (turn) ring[end++] = last;
    ring[end] = ActionEntry{};
    ring[end].code = code;
    ring[end].arg = arg;
    ring[end].target_slot = targetSlot;
    ++end;
}

void Person::QueueAction(int8_t code, int32_t arg) {
    if (code == weapon + 3) return AppendDie(code, arg, 0);
    if (ActionEntry* e = BeginAppend()) {
        e->code = code;
        e->arg = arg;
        CommitAppend();
    }
}

void Person::QueueActionToward(int8_t code, int32_t targetId, int32_t arg) {
    int slot = 0;
    if (iFlag == 1 && targetId != 0) {
        for (int i = 0; i < kPersonPoolSize && !slot; ++i)
            if (g_persons[i] && g_persons[i]->id == targetId) slot = i + 1;
        if (const Person* t = PoolPerson(slot)) code = int8_t(FacingToward(end_x, end_y, t->end_x, t->end_y));
    }
    if (code == weapon + 3) return AppendDie(code, arg, slot);
    if (ActionEntry* e = BeginAppend()) {
        e->code = code;
        e->arg = arg;
        e->target_slot = slot;
        CommitAppend();
    }
}

void Person::QueueAttack(int kind, int param2, int param3, int light, int unarmed, int32_t arg, int32_t targetId) {
    if (RingFull()) return;
    ActionEntry e;
    e.code = int8_t(weapon + (unarmed ? 26 : 6));
    e.mode = int8_t(kind);
    e.param2 = int8_t(param2);
    e.param3 = int8_t(param3);
    e.light = int8_t(light);
    e.arg = arg;
    const bool ranged = (kind >= 5 && kind <= 7) || (cloth == 99 && hair >= 9901 && hair <= 9904);
    if (ranged) {
        if (targetId <= 0) return;
        const Person* t = (g_hero && g_hero->id == targetId) ? g_hero : nullptr;
        for (int i = 0; !t && i < kPersonPoolSize; ++i)
            if (g_persons[i] && g_persons[i]->id == targetId) t = g_persons[i];
        if (!t || t->x == 0 || t->y == 0) return;
        e.target_x = t->x;
        e.target_y = t->y;
    }
    ring[end] = e;
    CommitAppend();
}

void Person::PushAction(int8_t code, int8_t mode, int32_t arg, int fromX, int fromY, int toX, int toY) {
    if (ActionEntry* e = BeginAppend()) {
        e->code = code;
        e->mode = mode;
        e->arg = arg;
        e->from_x = fromX;
        e->from_y = fromY;
        e->to_x = toX;
        e->to_y = toY;
        CommitAppend();
    }
}

void Person::QueueRush(int direction, int kind, int fromX, int fromY, int toX, int toY) {
    if (kind == 0)
        PushAction(int8_t(direction + kRushStepCode), 0, 0, fromX, fromY, toX, toY);
    else if ((kind >= 1 && kind <= 3) || (kind >= 5 && kind <= 7) || kind == 9)
        PushAction(int8_t(direction + kRushAttackCode), int8_t(kind), 0, fromX, fromY, toX, toY);
}

void Person::QueueSteps(const char* digits, int count) {
    if (id <= 0 || !digits) return;
    const size_t n = count > 0 ? strnlen(digits, size_t(count)) : std::strlen(digits);
    for (size_t i = 0; i < n; ++i) {
        // A 100th entry would make the ring look empty: the rest is dropped.
        ActionEntry* e = BeginAppend();
        if (!e) return;
        e->code = int8_t(digits[i] - '1');
        int dx = 0, dy = 0;
        if (DigitStep(digits[i], &dx, &dy)) end_x += dx, end_y += dy;
        CommitAppend();
    }
}

// --- starting entries ---

void Person::SetActionReload(int newAction) {
    if (action == newAction) return;
    action = newAction;
    LoadImages();
}

void Person::StartStep(const ActionEntry& e, bool chained) {
    if (chained) {
        RunCountChar = 0;
        CountDir = e.code;
        CountChar = 0;
        begin = (begin + 1) % kRingSize;
        SetActionReload(2);
        return;
    }
    if (CountDir < 0) RunCountChar = 0;
    CountChar = 0;
    CountDir = LastDir = e.code;
    begin = (begin + 1) % kRingSize;
    status = 1;
    SetActionReload(2);
}

void Person::StartRush(const ActionEntry& e, bool attack, bool chained) {
    if (attack) {
        action = 6;
        act_kind = e.mode;
        act_param2 = e.param2;
        act_param3 = e.param3;
        LastDir = e.code - kRushAttackCode;
    } else {
        action = 2;
        LastDir = e.code - kRushStepCode;
        if (!chained) CountChar = 0, cur_frame = 0;
    }
    rush = 3;
    CountDir = -2;
    rush_bx = e.from_x;
    rush_by = e.from_y;
    rush_ex = e.to_x;
    rush_ey = e.to_y;
    LoadImages();
    if (g_personScene.map) g_personScene.map->AddToCell(rush_ex, rush_ey, this, 1);
    begin = (begin + 1) % kRingSize;
}

bool Person::StartAction(const ActionEntry& e, bool chained) {
    CountChar = 0;
    if (!chained) RunCountChar = 0;
    action = e.code - weapon;
    int remembered = 0;
    if (action > 20) {
        // An attack drawn with the bare-handed weapon of the model's build.
        remembered = weapon;
        weapon = ((cloth / 100) % 10) % 2 != 0 ? 70 : 60;
        action = 6;
    }
    if (!chained && IsAttackAction(action) && e.target_slot >= 1 && e.target_slot <= kPersonPoolSize) {
        const Person* t = PoolPerson(e.target_slot);
        if (!t || t->id <= 0) {
            // The target has gone: skip the entry, keeping the actor's own weapon.
            if (remembered > 0) weapon = remembered;
            begin = (begin + 1) % kRingSize;
            return false;
        }
    }
    act_param3 = e.param3;
    act_param2 = e.param2;
    act_kind = e.mode;
    if (action == 6 && act_kind >= 5 && act_kind <= 7 && (!chained || is_player != 0)) {
        dart_ex = e.target_x;
        dart_ey = e.target_y;
    }
    if (action == 6 && cloth == 99 && hair >= 9901 && hair <= 9904) {
        dart_ex = e.target_x;
        dart_ey = e.target_y;
        g_personScene.LaunchRush(RushLaunch{id, x, y + 2, e.target_x, e.target_y, 9901, 9902, 1, 1, 2, 0});
    }
    if (action == 6 && e.light != 0) {
        weaponlight = e.light + 1;
        weaponlight2 = e.light + 2;
        weaponlight3 = e.light + 3;
    }
    if (IsAttackAction(action)) {
        status = 11;
        status_time = timeGetTime();
    } else if (action == 3) {
        status = 3;  // dead, however the fall reached the ring
    }
    LoadImages();
    if (remembered > 0) weapon = remembered;
    CountDir = -2;
    begin = (begin + 1) % kRingSize;
    return true;
}

void Person::ConsumeFacings() {
    while (!RingEmpty() && ring[begin].code >= kFacingCode && ring[begin].code < kRushStepCode) {
        LastDir = ring[begin].code - kFacingCode;
        begin = (begin + 1) % kRingSize;
    }
}

void Person::StartNextAction() {
    if (iFlag == 4 || RingEmpty()) return;
    changed = 1;
    weaponlight = statuslight;
    weaponlight2 = weaponlight3 = 0;
    const ActionEntry e = ring[begin];
    if (e.code < kStepCodeEnd) {
        StartStep(e, false);
    } else if (e.code < kRushStepCode) {
        CountDir = -2;
        LastDir = e.code - kFacingCode;
        begin = (begin + 1) % kRingSize;
        ConsumeFacings();
        if (RingEmpty()) {
            if (iFlag == 1 && g_personScene.hold_to_walk == 1) {
                CountDir = -1;
            } else if (action != 3 && action != 4) {
                SetActionReload(status);
                CountChar = 0;
            }
        } else {
            const ActionEntry next = ring[begin];
            if (next.code >= 0 && next.code < kStepCodeEnd)
                StartStep(next, true);
            else if (next.code >= kRushStepCode && next.code < kActionCode)
                StartRush(next, next.code >= kRushAttackCode, true);
            else if (next.code >= kActionCode)
                StartAction(next, true);
        }
    } else if (e.code < kActionCode) {
        StartRush(e, e.code >= kRushAttackCode, false);
    } else if (!StartAction(e, false)) {
        return;
    }
    if (action == 6) --g_personScene.pending_hits;
    SetFrameTiming();
}

// --- ticks per frame ---

void Person::FallingObjectTiming() {
    const TcpSpriteSet* set = LayerSet(0);
    if (!set) return;
    const int n = set->frames_per_dir;
    const int fb = frame_base;
    maxdir = set->dirs;
    framecount = 6 * fb;
    SRand(timeGetTime());
    // A set of fewer than two frames falls on its first frame.
    maxframe = n >= 2 ? n / 2 + Rand() % (n / 2) : 1;
    CountChar = (Rand() % maxframe) * framecount;
    if (n >= 1 && g_hero) y = g_hero->y + 11 + (CountChar / framecount * 600 / n) / 32;
}

void Person::SetFrameTiming() {
    if (iFlag == 4) return;
    const int fb = frame_base;
    const int m = maxframe;
    if (cType == 128 && action != 2) {
        CountChar = 0;
        if (action == 1) framecount = 40;
        if (action == 5) framecount = m < 26 ? 30 : 25;
        return;
    }
    framecount = CountDir < 0 ? 2 * fb : fb;
    if (cloth == 99) {
        if (action == 2) {
            framecount = (move_speed != 0 && m != 0) ? move_speed * 32 / m : 20;
            if (RingEmpty()) framecount += 3;
        } else if (action == 6) {
            framecount = m != 0 ? 224 / m : 20;
        } else {
            framecount = m <= 9 ? 2 * fb : 3 * fb / 2;
        }
    }
    if (action == 4)
        framecount = fb;
    else if (action == 1 || action == 3)
        framecount = 4 * fb;
    else if (action >= 80 || action == weapon + 1)
        framecount = 3 * fb;
    if (framecount == 0) framecount = fb;
    if (action == 0 || action == 1 || action == 11) framecount = 6 * fb;
    if (cloth == 100) {
        if (hair == 50) CountChar = 0, framecount = 2 * fb;
        if (hair == 51) CountChar = 0, framecount = fb;
        if (hair == 70 || hair == 71) FallingObjectTiming();
    } else if (cloth != 99) {
        UpdateLayerOrder();
        CountChar = 0;
        const bool newRule = g_newModels && cloth >= 10000 && m > 0;
        switch (action) {
            case 1:
            case 11: framecount = 30; break;
            case 2:
                framecount = (hidden2 && g_hero && g_hero->hidden1) ? 20 : 10;
                if (newRule && m != 1) framecount = framecount * 9 / m + 1;
                break;
            case 3: framecount = 22; break;
            case 6:
            case 7:
                if (newRule && weaponlight == 0)
                    framecount = framecount * 12 / m;
                else
                    framecount = (weapon == 63 || weapon == 73) ? 24 : 20;
                break;
            case 8: framecount = (newRule && weaponlight == 0) ? framecount * 12 / m : 20; break;
            case 9: framecount = 20; break;
            default: break;
        }
        if (g_personScene.frame_count_override > 0) framecount = g_personScene.frame_count_override;
        if (rush == 3) framecount = fb;
        if (maxframe > m) maxframe = m;
        frame_step = CountChar / fb;
    }
    // Frames are counted by dividing by framecount.
    if (framecount <= 0) framecount = fb > 0 ? fb : 1;
}

// --- step motion ---

void Person::StepOffset(int dir, int c, int total, int* dx, int* dy) const {
    *dx = *dy = 0;
    if (dir < 0 || dir > 7 || total <= 0) return;
    *dx = -kStepDirections[dir].view_dx * c / total;
    *dy = -kStepDirections[dir].view_dy * c / total;
}

void Person::ApplyStepOffset(int dx, int dy) {
    PersonScene& s = g_personScene;
    if (iFlag == 1) {
        if (s.map) s.map->step_offset_x = dx, s.map->step_offset_y = dy;
        s.view_x = s.view_base_x - dx;
        s.view_y = s.view_base_y - dy;
        if (s.move_origin) s.move_origin(s.view_x, s.view_y);
        s.redraw = 1;
    } else {
        deltax = dx;
        deltay = dy;
        moved = 1;
    }
    UpdateDrawCell();
}

void Person::ReturnToRest() {
    action = status;
    LoadImages();
}

void Person::CompleteStep() {
    PersonScene& s = g_personScene;
    const int dir = CountDir;
    if (s.map) {
        s.map->RemoveFromCell(x, y, this);
        s.map->RemoveFromCell(end_x, end_y, this);
    }
    if (dir >= 0 && dir <= 7) {
        x += kStepDirections[dir].dx;
        y += kStepDirections[dir].dy;
    }
    if (s.map) s.map->AddToCell(x, y, this, 1);
    CountChar = 0;
    if (iFlag == 1) {
        if (dir >= 0 && dir <= 7) {
            s.view_base_x += kStepDirections[dir].view_dx;
            s.view_base_y += kStepDirections[dir].view_dy;
        }
        // The view recentres once the next step could carry it past the back
        // canvas's margin: the game area would show black over the HUD's edge
        // for the frames of that step.
        const bool recentre = s.view_base_x < kStepViewX || s.view_base_x > PersonScene::kViewMaxX - kStepViewX ||
                              s.view_base_y < kStepViewY || s.view_base_y > PersonScene::kViewMaxY - kStepViewY;
        if (s.map) {
            const int h = s.map->GetHelp(x, y);
            const int flag = std::min(h, 20) - 1;
            if (h > 0 && s.map->tip_pending[flag]) {
                char line[32];
                const int n = std::snprintf(line, sizeof line, "tips %d\r\n", h);
                s.SendLine(line, n);
                s.map->tip_pending[flag] = 0;
            }
            s.map->step_offset_x = s.map->step_offset_y = 0;
        }
        if (recentre) {
            if (s.clear_back) s.clear_back();
            if (s.set_view_center) s.set_view_center(x, y);
            s.view_base_x = PersonScene::kViewCentreX;
            s.view_base_y = PersonScene::kViewCentreY;
        }
        s.view_x = s.view_base_x;
        s.view_y = s.view_base_y;
        if (s.move_origin) s.move_origin(s.view_x, s.view_y);
        s.redraw = 1;
    } else {
        moved = 1;
        deltax = deltay = 0;
    }
    UpdateDrawCell();
    if (!RingEmpty()) {
        StartNextAction();
        return;
    }
    RunCountChar = 0;
    LastDir = CountDir;
    CountDir = -1;
    if ((iFlag == 1 && s.auto_walk_pending) || action == 3 || action == 4)
        CountChar = maxframe * framecount - frame_base;
    else
        ReturnToRest();
}

void Person::StepMotion(int) {
    const int T = maxframe * framecount;
    if (CountDir >= 0 && maxframe != 1) {
        if (CountChar > T - frame_base) {
            CompleteStep();
        } else {
            int dx = 0, dy = 0;
            StepOffset(CountDir, CountChar, T, &dx, &dy);
            ApplyStepOffset(dx, dy);
        }
    } else if (CountDir >= 0) {
        int32_t& g = g_singleFrameStep;
        if (g <= framecount && CountChar != 0) {
            int dx = 0, dy = 0;
            StepOffset(CountDir, g, framecount, &dx, &dy);
            ApplyStepOffset(dx, dy);
            ++g;
        } else {
            g = 1;
            CompleteStep();
        }
    }
}

void Person::UpdateFrameAndDir() {
    const int dir = CountDir >= 0 ? CountDir : LastDir;
    cur_dir = (((dir + 5) % 8) + 8) % 8;
    if (maxdir > 0 && cur_dir > maxdir - 1) cur_dir = maxdir - 1;
    if (framecount <= 0) return;
    cur_frame = (CountDir >= 0 && cloth != 99) ? RunCountChar / (2 * framecount) : CountChar / framecount;
}

void Person::UpdateDrawCell() {
    GameMap* map = g_personScene.map;
    if (cloth == 100 || !map) return;
    const int ox = iFlag == 1 ? map->step_offset_x : deltax;
    const int oy = iFlag == 1 ? map->step_offset_y : deltay;
    const int px = 48 * x - ox;
    const int py = 32 * y + oy;
    const int h = map->tile_w;
    int cx = (px + 2 * (16 * h - py)) / 64;
    int cy = (px + 2 * (py - 16 * h)) / 64;
    if (cx == cur_x2 && cy == cur_y2) return;
    map->RemoveFromDrawCell(cur_x2, cur_y2, this);
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    cur_x2 = cx;
    cur_y2 = cy;
    if (cx < GameMap::kCols && cy < GameMap::kRows) map->AppendToDrawTile(cx, cy, this);
}
