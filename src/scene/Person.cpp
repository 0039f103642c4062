#include "scene/Person.h"

#include <cstdio>
#include <cstring>

#include "core/DisplayText.h"
#include "engine/WSound.h"
#include "scene/GameMap.h"
#include "scene/PerformCache.h"
#include "scene/PersonScene.h"
#include "scene/SpeechLayout.h"

Person* g_hero = nullptr;
Person* g_persons[kPersonPoolSize] = {};
int32_t g_singleFrameStep = 0;

Person::Person(bool withSound) {
    Reset();
    frame_base = kFrameBase;
    framecount = 2 * frame_base;
    changed = 1;
    iBusy = 0;
    x = y = 0;
    if (withSound) sound = std::make_unique<WSound>(nullptr, 1000000);
}

// A person that goes is no longer the one under the pointer.
Person::~Person() {
    if (g_personScene.hover_person == this) g_personScene.hover_person = nullptr;
}

void Person::Reset() {
    name_run.Clear();
    title_run.Clear();
    kept_speech.reset();
    x = y = cur_x = cur_y = cur_x2 = cur_y2 = 0;
    id = -1;
    real_id = 0;
    is_player = 0;
    cType = 0;
    for (int i = 0; i < kLayers; ++i) {
        tcp[i] = nullptr;
        tcp_slot[i] = -1;
        order[i] = i;
        tint[i] = 0;
        counts[i] = 0;
    }
    CountChar = RunCountChar = 0;
    CountDir = -1;
    LastDir = 0;
    iFlag = 0;
    deltax = deltay = 0;
    moved = 0;
    for (ActionEntry& e : ring) e = ActionEntry{};
    begin = end = 0;
    if_blit = 2;
    std::snprintf(charname, sizeof charname, "%s", DisplayText(kDefaultName));
    std::memset(shopname, 0, sizeof shopname);
    shopflag = 0;
    shoptrans = 0;
    name_width = title_width = 0;
    std::memset(title, 0, sizeof title);
    cloth = 0;
    action = 1;
    hair = weapon = weaponlevel = 0;
    weaponlight = weaponlight2 = weaponlight3 = statuslight = 0;
    mount = extra_part = extra_part2 = 0;
    look_extra = raise_count = 0;
    turned = 0;
    body_model = hair_model = weapon_image = face = 0;
    iLife = 0;
    status = 1;
    status_time = 0;
    marker_tick = 0;
    for (int i = 0; i < kFloatSlots; ++i) float_value[i] = float_age[i] = float_flag[i] = dodge_age[i] = 0;
    is_trans = 0;
    last_frame = last_marker_frame = -1;
    for (int i = 0; i < kMagicSlots; ++i)
        magic[i] = magic_tick[i] = magic_shown[i] = mcount[i] = mflag[i] = magic_layer[i] = 0;
    for (int i = 0; i < 2; ++i)
        pre_magic[i] = pre_tick[i] = pre_mcount[i] = next_magic[i] = next_tick[i] = next_mcount[i] = 0;
    cur_dir = cur_frame = 0;
    act_kind = 0;
    alpha = -1;
    life_bar = 50;
    if_die = 0;
    hold = 0;
    std::memset(speech, 0, sizeof speech);
    speech_timer = 0;
    sparkle_tick = 0;
    move_speed = 0;
    framecount = 2 * frame_base;
    frame_step = 0;
    iBusy = 0;
    figure_mode = 0;
    rush = rush_bx = rush_by = rush_ex = rush_ey = rush_dx = rush_dy = rush_index = 0;
    for (int i = 0; i < kTrailCopies; ++i) rush_x[i] = rush_y[i] = rush_frame[i] = rush_alpha[i] = 0;
    hidden1 = hidden2 = 0;
    dart_ex = dart_ey = 0;
    for (PersonStatus& s : statuses) s = PersonStatus{};
    status_count = 0;
    for (NpcTaskRecord& t : tasks) t = NpcTaskRecord{};
    task_count = 0;
    icon_level = hunt_mark = 0;
    action_music.reset();
    name_colored = 0;
    name_color = 0;
    selected = 0;
    target_id = 0;
}

void Person::SetHidden(uint8_t hidden) { hidden1 = hidden2 = hidden; }

int Person::FindStatus(int32_t statusId, const int* iconIds, int iconCount) const {
    if (!iconIds) return -1;
    for (int i = 0; i < status_count && i < kStatusSlots; ++i) {
        const int slot = statuses[i].status_slot;
        if (slot >= 0 && slot < iconCount && iconIds[slot] == statusId) return i;
    }
    return -1;
}

void Person::RemoveStatus(int index) {
    if (index < 0 || index >= status_count || index >= kStatusSlots) return;
    for (int i = index; i + 1 < status_count; ++i) statuses[i] = statuses[i + 1];
    --status_count;
    statuses[status_count] = PersonStatus{};
}

void Person::ClearMagic() {
    for (int i = 0; i < kMagicSlots; ++i) magic[i] = magic_tick[i] = mcount[i] = mflag[i] = 0;
    std::memset(shopname, 0, sizeof shopname);
    for (int i = 0; i < 2; ++i)
        pre_magic[i] = pre_tick[i] = pre_mcount[i] = next_magic[i] = next_tick[i] = next_mcount[i] = 0;
    shopflag = 0;
    if_die = 0;
    sparkle_tick = 0;
    iBusy = 0;
}

void Person::LayoutSpeech() {
    SpeechLayout layout;
    layout.Layout(speech, sizeof speech);
    speech_lines = layout.lines;
    speech_width = layout.width;
    std::memcpy(speech_line_tall, layout.line_tall, sizeof speech_line_tall);
}

// --- walk record ---

namespace {

// Length of the path up to and including the digit that brings the cursor
// from (x, y) to the goal; the whole length when it never does.
int CutAtGoal(const char* path, int n, int x, int y, int goalX, int goalY) {
    for (int i = 0; i < n; ++i) {
        int dx = 0, dy = 0;
        if (DigitStep(path[i], &dx, &dy)) x += dx, y += dy;
        if (x == goalX && y == goalY) return i + 1;
    }
    return n;
}

}  // namespace

void Person::WalkFrom(int startX, int startY, int goalX, int goalY, int, char* path, int32_t stepArg) {
    if (!path) return;
    const int n = int(strnlen(path, kRingSize));
    if (n >= kRingSize || id < 0) return;
    auto write = [&](char digit) {
        ring[end] = ActionEntry{};
        ring[end].code = int8_t(digit - '1');
        ring[end].arg = stepArg;
        end = (end + 1) % kRingSize;
    };
    // The queue restarts at the record's start cell: the actor jumps there.
    auto restart = [&] {
        GameMap* map = g_personScene.map;
        if (map) {
            map->RemoveFromCell(x, y, this);
            map->RemoveFromCell(end_x, end_y, this);
            map->AddToCell(startX, startY, this, 1);
            map->AddToDrawCell(startX, startY, this, 1);
        }
        x = startX;
        y = startY;
        end_x = goalX;
        end_y = goalY;
        const int keep = CutAtGoal(path, n, startX, startY, goalX, goalY);
        path[keep] = 0;
        begin = end = 0;
        for (int i = 0; i < keep; ++i) write(path[i]);
    };
    if (x == startX && y == startY) {
        const int keep = CutAtGoal(path, n, startX, startY, goalX, goalY);
        // Digits that would not fit beside the queued entries restart the
        // queue instead of wrapping the ring onto itself.
        if (QueuedCount() + keep >= kRingSize) return restart();
        end_x = goalX;
        end_y = goalY;
        path[keep] = 0;
        for (int i = 0; i < keep; ++i) write(path[i]);
        return;
    }
    if (QueuedCount() + n >= kRingSize) return restart();
    for (int i = 0; i < n; ++i) {
        int dx = 0, dy = 0;
        if (DigitStep(path[i], &dx, &dy)) end_x += dx, end_y += dy;
        write(path[i]);
        if (end_x == goalX && end_y == goalY) {
            path[i + 1] = 0;
            return;
        }
    }
}

// --- entry points of the record handlers ---

Person* Person::Find(int32_t wanted) {
    if (g_hero && g_hero->id == wanted) return g_hero;
    for (Person* p : g_persons)
        if (p && p->id == wanted) return p;
    return nullptr;
}

Person* Person::TakeFreeSlot() {
    for (int i = 0; i < kPersonPoolSize; ++i) {
        Person*& p = g_persons[i];
        if (!p) {
            // The owner of the client's objects makes (and later frees) the
            // entry; without one the caller owns what is made here.
            if (g_personScene.make_person) return g_personScene.make_person(i);
            p = std::make_unique<Person>(true).release();
            return p;
        }
        if (p->id == -1) {
            p->Reset();
            return p;
        }
    }
    return nullptr;
}

void Person::PlaceAt(int cellX, int cellY) {
    x = end_x = cellX;
    y = end_y = cellY;
    cur_x = cellX;
    cur_y = cellY;
    if (GameMap* map = g_personScene.map) {
        map->AddToCell(cellX, cellY, this, 1);
        map->AddToDrawCell(cellX, cellY, this, 1);
    }
}

void Person::LeaveCells() {
    if (GameMap* map = g_personScene.map) {
        map->RemoveFromCell(x, y, this);
        map->RemoveFromCell(end_x, end_y, this);
        map->RemoveFromDrawCell(cur_x2, cur_y2, this);
    }
}

void Person::Leave() {
    LeaveCells();
    id = -1;
}

// --- debug dump ---

void Person::DumpPerson(int32_t wanted) {
    Person* p = nullptr;
    if (wanted > 0) {
        p = Find(wanted);
        if (!p && g_hero && g_hero->real_id == wanted) p = g_hero;
        for (int i = 0; !p && i < kPersonPoolSize; ++i)
            if (g_persons[i] && g_persons[i]->id != -1 && g_persons[i]->real_id == wanted) p = g_persons[i];
    }
    const PersonScene& s = g_personScene;
    if (!p) {
        s.Message(DisplayText(kNotFound));
        return;
    }
    char line[512];
    auto say = [&](const char* fmt, auto... args) {
        std::snprintf(line, sizeof line, fmt, args...);
        s.Message(line);
    };
    say("x= %d, y= %d\n", p->x, p->y);
    say("cur_x= %d, cur_y= %d\n", p->cur_x, p->cur_y);
    say("cur_x2= %d, cur_y2= %d\n", p->cur_x2, p->cur_y2);
    say("end_x= %d, end_y= %d\n", p->end_x, p->end_y);
    say("id= %d\n", p->id);
    say("real_id= %d\n", p->real_id);
    say("is_player= %d\n", int(p->is_player));
    say("cType= %u\n", unsigned(p->cType));
    // The layers name their cache slot (1-based, 0 = empty).
    for (int i = 0; i < kLayers; ++i) say("tcp[%d]= 0x%x ", i, unsigned(p->tcp_slot[i] + 1));
    s.Message("\n");
    for (int i = 0; i < kLayers; ++i) say("order[%d]= %d ", i, p->order[i]);
    s.Message("\n");
    for (int i = 0; i < kLayers; ++i) say("counts[%d]= %d ", i, p->counts[i]);
    s.Message("\n");
    say("CountChar= %d\n", p->CountChar);
    say("RunCountChar= %d\n", p->RunCountChar);
    say("CountDir= %d\n", p->CountDir);
    say("LastDir= %d\n", p->LastDir);
    say("iFlag= %d\n", p->iFlag);
    say("deltax= %d, deltay= %d\n", p->deltax, p->deltay);
    say("begin= %d, end=%d\n", p->begin, p->end);
    say("if_blit= %d\n", p->if_blit);
    say("charname= %s\n", p->charname);
    say("shopname= %.19s\n", p->shopname);
    say("shopflag= %d\n", p->shopflag);
    say("shoptrans= %u\n", unsigned(p->shoptrans));
    say("cloth= %d, action= %d, hair= %d, weapon= %d, weaponlevel= %d, weaponlight= %d, weaponlight2= %d, "
        "statuslight= %d\n",
        p->cloth, p->action, p->hair, p->weapon, p->weaponlevel, p->weaponlight, p->weaponlight2, p->statuslight);
    say("iLife= %d\n", p->iLife);
    say("status= %d\n", p->status);
    say("status_time= %d\n", int(p->status_time));
    say("is_trans= %d\n", p->is_trans);
    auto performId = [&](int slot) { return s.perform ? int(s.perform->PerformId(slot)) : 0; };
    for (int i = 0; i < kMagicSlots; ++i)
        if (p->magic[i] >= 1 && p->magic[i] <= 99)
            say("magic[%d]-1= %d(%d), mcount= %d, mflag= %d", i, p->magic[i], performId(p->magic[i]), p->mcount[i],
                p->mflag[i]);
    for (int i = 0; i < 2; ++i)
        if (p->pre_magic[i] >= 1 && p->pre_magic[i] <= 99)
            say("pre_magic[%d]-1= %d(%d), mcount= %d, type= %d", i, p->pre_magic[i], performId(p->pre_magic[i]),
                p->pre_mcount[i], p->pre_type[i]);
    for (int i = 0; i < 2; ++i)
        if (p->next_magic[i] >= 1 && p->next_magic[i] <= 99)
            say("next_magic[%d]-1= %d(%d), mcount= %d, type= %d", i, p->next_magic[i], performId(p->next_magic[i]),
                p->next_mcount[i], p->next_type[i]);
    say("cur_dir= %d, cur_frame= %d\n", p->cur_dir, p->cur_frame);
    say("maxframe= %d\n", p->maxframe);
    say("maxdir= %d\n", p->maxdir);
    say("if_die= %d\n", int(p->if_die));
    say("framecount= %d\n", p->framecount);
    say("iBusy= %d\n", p->iBusy);
    say("rush= %d\n", p->rush);
    say("rush_bx= %d, rush_by= %d, rush_ex= %d, rush_ey= %d\n", p->rush_bx, p->rush_by, p->rush_ex, p->rush_ey);
    say("rush_dx= %d, rush_dy= %d\n", p->rush_dx, p->rush_dy);
    for (int i = 0; i < kTrailCopies; ++i) say("rush_x[%d]= %d, rush_y[%d]= %d\n", i, p->rush_x[i], i, p->rush_y[i]);
    for (int i = 0; i < kTrailCopies; ++i) say("rush_frame[%d]= %d\n", i, p->rush_frame[i]);
    say("rush_index= %d\n", p->rush_index);
    say("dart_ex= %d, dart_ey= %d\n", p->dart_ex, p->dart_ey);
}
