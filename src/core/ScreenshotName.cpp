#include "core/ScreenshotName.h"

#include <cstdio>

namespace {
struct LastShot {
    bool have = false;
    int fields[6] = {};  // second, minute, hour, day, month, year
    int counter = 0;
};
LastShot g_lastShot;
std::time_t (*g_timeSource)() = nullptr;
}  // namespace

std::string NextScreenshotName(const std::tm& now) {
    const int fields[6] = {now.tm_sec, now.tm_min, now.tm_hour, now.tm_mday, now.tm_mon, now.tm_year};
    bool same = g_lastShot.have;
    for (int i = 0; same && i < 6; ++i) same = fields[i] == g_lastShot.fields[i];
    if (same) {
        ++g_lastShot.counter;
    } else {
        g_lastShot.counter = 0;
        for (int i = 0; i < 6; ++i) g_lastShot.fields[i] = fields[i];
        g_lastShot.have = true;
    }
    char name[96];
    std::snprintf(name, sizeof name, "bmp\\%02d%02d%02d%02d%02d%02d%02d.bmp", now.tm_year - 100, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec, g_lastShot.counter);
    return name;
}

std::tm ScreenshotLocalTime() {
    std::time_t t = g_timeSource ? g_timeSource() : std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void SetScreenshotTimeSource(std::time_t (*source)()) { g_timeSource = source; }

void ResetScreenshotCounter() { g_lastShot = LastShot{}; }
