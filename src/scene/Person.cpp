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
}

void Person::Process(int, int) {}
