// The one clock of the client: unsigned milliseconds that wrap (timeGetTime).
// Compare times by signed difference (TimeDiff), never with a < b.
// Tests replace the source with SetClockSource.
#pragma once
#include <cstdint>

uint32_t timeGetTime();
// How many times the calling thread read the clock: a drawing that read it
// may look different at another time.
uint64_t ClockReadsHere();
// Replaces the clock (nullptr restores the real one).
void SetClockSource(uint32_t (*source)());
// Signed difference a - b of two clock values, right across the wrap.
inline int32_t TimeDiff(uint32_t a, uint32_t b) { return int32_t(a - b); }
// Sleeps the calling thread.
void Sleep(uint32_t ms);
