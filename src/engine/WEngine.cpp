#include "engine/WEngine.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<int> g_headless{-1};
}

bool WEngine_IsHeadless() {
    int v = g_headless.load();
    if (v < 0) {
        const char* env = std::getenv("VD_HEADLESS");
        v = (env && *env && *env != '0') ? 1 : 0;
        g_headless.store(v);
    }
    return v == 1;
}

void WEngine_SetHeadless(bool headless) { g_headless.store(headless ? 1 : 0); }
