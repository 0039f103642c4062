#include "core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(BlockPoolTest, RefillsWith32BlocksInAddressOrder) {
    BlockPool pool(8);
    EXPECT_EQ(pool.FreeCount(), 0u);
    std::vector<void*> got;
    for (int i = 0; i < 32; ++i) got.push_back(pool.Alloc());
    EXPECT_EQ(pool.FreeCount(), 0u);
    for (int i = 1; i < 32; ++i) EXPECT_GT(uintptr_t(got[i]), uintptr_t(got[i - 1]));
    void* more = pool.Alloc();  // a second refill
    EXPECT_EQ(pool.FreeCount(), 31u);
    for (void* p : got) EXPECT_EQ(uintptr_t(p) % alignof(std::max_align_t), 0u);

    // Freed blocks come back first, newest first.
    pool.Free(got[3]);
    pool.Free(got[7]);
    EXPECT_EQ(pool.Alloc(), got[7]);
    EXPECT_EQ(pool.Alloc(), got[3]);
    pool.Free(nullptr);
    for (void* p : got) pool.Free(p);
    pool.Free(more);
    EXPECT_EQ(pool.FreeCount(), 64u);
}

TEST(BlockPoolTest, BlocksHoldTheirSizeAndLargerRequestsGoElsewhere) {
    BlockPool pool(88);
    std::set<void*> seen;
    std::vector<void*> blocks;
    for (int i = 0; i < 70; ++i) {
        void* p = pool.Allocate(88);
        std::memset(p, i, 88);  // would overlap its neighbour if blocks were short
        EXPECT_TRUE(seen.insert(p).second);
        blocks.push_back(p);
    }
    for (int i = 0; i < 70; ++i) EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[87], i);
    size_t before = pool.FreeCount();
    void* big = pool.Allocate(200);
    EXPECT_EQ(pool.FreeCount(), before);
    pool.Deallocate(big, 200);
    EXPECT_EQ(pool.FreeCount(), before);
    for (void* p : blocks) pool.Deallocate(p, 88);
    EXPECT_EQ(pool.FreeCount(), before + 70);
}

TEST(BlockPoolTest, ThreadsShareThePool) {
    BlockPool pool(8);
    auto work = [&pool] {
        std::vector<void*> mine;
        for (int round = 0; round < 200; ++round) {
            for (int i = 0; i < 20; ++i) mine.push_back(pool.Alloc());
            for (void* p : mine) pool.Free(p);
            mine.clear();
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(pool.FreeCount() % 32, 0u);
    EXPECT_GE(pool.FreeCount(), 32u);
}

}  // namespace
