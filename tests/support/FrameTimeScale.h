// How many times longer than in the plain build on a quiet machine a frame may
// take where a test bounds its processor time: a slow build, or a machine
// busier than its processors (by the load over the processors), or
// VD_FRAME_TIME_SCALE where that is larger. Under the address sanitizer 20
// times: the frame that makes the game object and a row's first windows maps
// and poisons every fresh block through the sanitizer's own allocator, and took
// 174-284 ms of processor time on quiet cores and 530 ms on two cores kept busy
// (the plain build: 9-14 ms). Under the thread sanitizer 10 times.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/Sanitizers.h"

inline double FrameTimeScale() {
    double scale = sanitizers::kAddress ? 20.0 : sanitizers::kThread ? 10.0 : 1.0;
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    const unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
    scale = std::max(scale, load / double(cpus));
    if (const char* s = std::getenv("VD_FRAME_TIME_SCALE")) scale = std::max(scale, std::atof(s));
    return scale;
}
