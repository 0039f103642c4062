// The process's threads as the system lists them, for tests that check that a
// component leaves no thread behind.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

namespace thread_count {

// The threads of this process now.
inline int Now() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// The count once it has held still for 200 ms (at most about 4 s): a thread
// just joined stays listed for a moment while the system finishes its exit, so
// a count taken at once may hold it.
inline int Settled() {
    int count = Now();
    for (int held = 0, tries = 0; held < 20 && tries < 400; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int now = Now();
        held = now == count ? held + 1 : 0;
        count = now;
    }
    return count;
}

}  // namespace thread_count
