#include "support/FakeClock.h"

#include "platform/Clock.h"

uint32_t g_fakeNow = 0;

uint32_t FakeClock() { return g_fakeNow; }
void FakeSleep(uint32_t ms) { g_fakeNow += ms; }

void InstallFakeClock(uint32_t start) {
    g_fakeNow = start;
    SetClockSource(&FakeClock);
}

void RemoveFakeClock() { SetClockSource(nullptr); }

FakeClockScope::FakeClockScope(uint32_t start) { InstallFakeClock(start); }
FakeClockScope::~FakeClockScope() { RemoveFakeClock(); }
