#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(EventTest, AutoResetsAfterOneWait) {
    Event e;
    EXPECT_FALSE(e.Wait(0));  // created non-signalled
    e.Set();
    e.Set();  // a second set before the wait is the same signal
    EXPECT_TRUE(e.Wait(0));
    EXPECT_FALSE(e.Wait(0));
    e.Set();
    e.Reset();
    EXPECT_FALSE(e.Wait(0));
}

TEST(EventTest, WaitTimesOut) {
    Event e;
    auto start = Clock::now();
    EXPECT_FALSE(e.Wait(60));
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_GE(waited, 55);
    EXPECT_LT(waited, 5000);
}

TEST(EventTest, SetFromAnotherThreadWakesTheWaiter) {
    using namespace std::chrono_literals;
    Event e;
    std::atomic<bool> waiting{false};
    std::thread setter([&] {
        while (!waiting.load()) std::this_thread::yield();
        e.Set();
    });
    waiting = true;
    const auto start = Clock::now();
    EXPECT_TRUE(e.Wait(30000));
    EXPECT_LT(Clock::now() - start, 10s);  // woken by the set, not by the time limit
    setter.join();
    EXPECT_FALSE(e.Wait(0));

    // A render-thread style loop: each set is seen, the stop flag ends it.
    Event work;
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable counted;
    int rounds = 0;
    std::thread worker([&] {
        while (!stop.load()) {
            if (work.Wait(1000) && !stop.load()) {
                std::lock_guard<std::mutex> lock(m);
                ++rounds;
                counted.notify_all();
            }
        }
    });
    for (int i = 0; i < 3; ++i) {
        work.Set();
        std::unique_lock<std::mutex> lock(m);
        if (!counted.wait_for(lock, 30s, [&] { return rounds > i; })) {
            ADD_FAILURE() << "set " << i << " was not seen";
            break;
        }
    }
    stop = true;
    work.Set();
    worker.join();
    EXPECT_EQ(rounds, 3);
}

}  // namespace
