#include "scene/Person.h"

#include <cstring>

Person* g_hero = nullptr;
Person* g_persons[kPersonPoolSize] = {};

Person::Person(bool withSound) : has_sound(withSound) { Reset(); }

Person::~Person() = default;

void Person::Reset() {
    id = -1;
    real_id = 0;
    x = y = end_x = end_y = cur_x = cur_y = cur_x2 = cur_y2 = 0;
    is_player = 0;
    cType = 0;
    action = 1;
    status = 1;
    target_id = 0;
    std::memset(charname, 0, sizeof charname);
    iBusy = 0;
    name_colour_on = 0;
    name_colour = 0;
    vip_level = 0;
    mark_value = 0;
    for (auto& s : statuses) s = StatusEntry{};
    status_count = 0;
    for (auto& m : magic_list) m = MagicEntry{};
}

void Person::Process(int, int) {}

int Person::FindStatus(int32_t statusId, const int* iconIds, int iconCount) const {
    if (!iconIds) return -1;
    for (int i = 0; i < status_count && i < kMaxStatus; ++i) {
        const int slot = statuses[i].icon;
        if (slot >= 0 && slot < iconCount && iconIds[slot] == statusId) return i;
    }
    return -1;
}

void Person::RemoveStatus(int index) {
    if (index < 0 || index >= status_count || index >= kMaxStatus) return;
    for (int i = index; i + 1 < status_count; ++i) statuses[i] = statuses[i + 1];
    --status_count;
    statuses[status_count] = StatusEntry{};
}
