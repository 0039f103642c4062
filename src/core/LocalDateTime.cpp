#include "core/LocalDateTime.h"

#include <ctime>

namespace {
LocalDateTime::WallClock g_wallClock = nullptr;
}  // namespace

void LocalDateTime::SetWallClock(WallClock clock) { g_wallClock = clock; }

LocalDateTime::LocalDateTime() {
    tzset();
    Update();
}

void LocalDateTime::Update() { Set(g_wallClock ? g_wallClock() : std::time(nullptr)); }

void LocalDateTime::Set(std::time_t t) {
    time_ = t;
    std::tm out{};
    if (localtime_r(&t, &out)) tm_ = out;
}
