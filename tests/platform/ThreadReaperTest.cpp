#include "platform/ThreadReaper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "support/ThreadCount.h"

namespace {

// Handing a thread over never waits for it, however long it runs on; the
// reaper joins each as it ends, and the end joins them all and itself.
TEST(ThreadReaperTest, HandsOverWithoutWaitingAndJoinsEveryThreadByTheEnd) {
    JoinReapedThreads();  // (what an earlier test handed over)
    // A sanitizer's runtime starts a thread of its own at the process's first
    // thread: let it start before the count is taken.
    std::thread([] {}).join();
    const int before = thread_count::Settled();
    std::atomic<bool> go{false};
    std::atomic<int> ended{0};
    for (int i = 0; i < 3; ++i)
        ReapThread(std::thread([&] {
            while (!go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended.fetch_add(1);
        }));
    ReapThread(std::thread());  // nothing to join
    EXPECT_EQ(ended.load(), 0) << "a hand-over waited for its thread";
    EXPECT_EQ(ReapedThreadsLeft(), 3u);
    go = true;
    JoinReapedThreads();
    EXPECT_EQ(ended.load(), 3);
    EXPECT_EQ(ReapedThreadsLeft(), 0u);
    EXPECT_EQ(thread_count::Settled(), before) << "a thread (the reaper's own?) outlived the end";
}

}  // namespace
