#include "platform/Event.h"

#include <gtest/gtest.h>

#include <chrono>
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
    Event e;
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        e.Set();
    });
    EXPECT_TRUE(e.Wait(Event::kInfinite));
    setter.join();
    EXPECT_FALSE(e.Wait(0));

    // A render-thread style loop: each set is seen, the stop flag ends it.
    Event work;
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread worker([&] {
        while (!stop.load()) {
            if (work.Wait(1000) && !stop.load()) ++rounds;
        }
    });
    for (int i = 0; i < 3; ++i) {
        work.Set();
        for (int spin = 0; spin < 500 && rounds.load() <= i; ++spin)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    work.Set();
    worker.join();
    EXPECT_EQ(rounds.load(), 3);
}

}  // namespace
