#include "core/LocalDateTime.h"

#include <ctime>

LocalDateTime::LocalDateTime() {
    tzset();
    Update();
}

void LocalDateTime::Update() { Set(std::time(nullptr)); }

void LocalDateTime::Set(std::time_t t) {
    time_ = t;
    std::tm out{};
    if (localtime_r(&t, &out)) tm_ = out;
}
