#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<uint32_t (*)()> g_clockSource{nullptr};
constinit thread_local uint64_t g_clockReads = 0;

uint32_t RealClock() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

uint32_t timeGetTime() {
    ++g_clockReads;
    auto fn = g_clockSource.load(std::memory_order_acquire);
    return fn ? fn() : RealClock();
}

uint64_t ClockReadsHere() { return g_clockReads; }

void SetClockSource(uint32_t (*source)()) { g_clockSource.store(source, std::memory_order_release); }

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
