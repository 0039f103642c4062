// FrameStopwatch: how long a piece of a thread's work took as the player feels
// it. The wall time counts every wait (a lock, a join, the kernel's own locks),
// less the time the thread stood ready in the kernel's run queue, which is the
// load of other processes and not the client's doing, and less the time the
// frame checks spent on a copy of the process (WCanvasCopy.h), which the
// player's client never makes. The processor time the thread spent is told
// beside it.
#pragma once
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "engine/WCanvasCopySpent.h"

class FrameStopwatch {
public:
    FrameStopwatch()
        : wall0_(std::chrono::steady_clock::now()),
          queued0_(RunQueueWaitMs()),
          cpu0_(ThreadCpuMs()),
          copies0_(wcanvas_copy::SpentNs()) {}

    // Since the stopwatch was made, on the thread that made it.
    double Ms() const {
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0_).count();
        const double copies = double(wcanvas_copy::SpentNs() - copies0_) / 1e6;
        const double ms = wall - (RunQueueWaitMs() - queued0_) - copies;
        return ms > 0 ? ms : 0;
    }
    double CpuMs() const { return ThreadCpuMs() - cpu0_; }

    // How long the calling thread waited for a processor since it started
    // (field 2 of /proc/thread-self/schedstat), in ms; 0 where the kernel
    // does not keep the figure (the wall time then counts whole).
    static double RunQueueWaitMs() {
        FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
        if (!f) return 0;
        unsigned long long ran = 0, waited = 0;
        const bool ok = std::fscanf(f, "%llu %llu", &ran, &waited) == 2;
        std::fclose(f);
        return ok ? double(waited) / 1e6 : 0;
    }
    // The processor time the calling thread has spent, in ms.
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

private:
    std::chrono::steady_clock::time_point wall0_;
    double queued0_, cpu0_;
    uint64_t copies0_;
};
