// The tests' one fake clock: while installed, timeGetTime() reads g_fakeNow and
// Sleep() only moves it forward.
#pragma once
#include <cstdint>

extern uint32_t g_fakeNow;
// The clock source reading g_fakeNow.
uint32_t FakeClock();
// A sleep that advances g_fakeNow instead of waiting.
void FakeSleep(uint32_t ms);

// Installs the fake clock at `start` for the scope's life, then puts the real one back.
class FakeClockScope {
public:
    explicit FakeClockScope(uint32_t start = 0);
    ~FakeClockScope();
    FakeClockScope(const FakeClockScope&) = delete;
    FakeClockScope& operator=(const FakeClockScope&) = delete;
};

// The same steps for fixtures that install it in SetUp and remove it in TearDown.
void InstallFakeClock(uint32_t start);
void RemoveFakeClock();
