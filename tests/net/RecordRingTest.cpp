#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "net/RecordRing.h"

namespace {

std::vector<unsigned char> Pop(RecordRing& ring) {
    unsigned char buf[64];
    int n = ring.Pop(buf, sizeof buf);
    return std::vector<unsigned char>(buf, buf + n);
}

TEST(RecordRing, RecordsWrapAcrossTheEndIncludingTheirLength) {
    // Capacity 16: after the first pops, records straddle byte 15 -> 0 at every offset.
    RecordRing ring(16);
    for (int i = 0; i < 40; ++i) {
        std::vector<unsigned char> rec(size_t(1 + i % 5), static_cast<unsigned char>(i));
        ASSERT_EQ(ring.Push(rec.data(), int(rec.size())), 0) << i;
        EXPECT_EQ(Pop(ring), rec) << i;
        EXPECT_TRUE(ring.Empty());
    }
}

TEST(RecordRing, RefusesWhatCanNeverFitAndKeepsOneByteFree) {
    RecordRing ring(16);
    std::vector<unsigned char> rec(14, 1);
    EXPECT_EQ(ring.Push(rec.data(), 14), -1);  // capacity - 2
    EXPECT_EQ(ring.Push(rec.data(), 13), 0);   // fills all but one byte
    EXPECT_FALSE(ring.Empty());
    EXPECT_EQ(ring.Push(nullptr, 1), -1);
    EXPECT_EQ(Pop(ring).size(), 13u);
}

TEST(RecordRing, OverflowDropsOldestAndKeepsNewest) {
    RecordRing ring(20);
    unsigned char a[6] = {1}, b[6] = {2}, c[6] = {3};
    ring.Push(a, 6);
    ring.Push(b, 6);
    EXPECT_EQ(ring.Push(c, 6), 1);
    EXPECT_EQ(Pop(ring)[0], 2);
    EXPECT_EQ(Pop(ring)[0], 3);
    EXPECT_TRUE(Pop(ring).empty());
    EXPECT_EQ(ring.Dropped(), 1u);
}

TEST(RecordRing, RecordTooLargeForTheReaderIsSkipped) {
    RecordRing ring(256);
    std::vector<unsigned char> big(100, 7), small(3, 8);
    ring.Push(big.data(), 100);
    ring.Push(small.data(), 3);
    EXPECT_EQ(Pop(ring), small);  // the 64-byte buffer cannot take the first
    EXPECT_EQ(ring.Dropped(), 1u);
}

TEST(RecordRing, OneProducerOneConsumerUnderOverflow) {
    RecordRing ring(64);
    std::thread producer([&] {
        for (int i = 0; i < 20000; ++i) {
            unsigned char rec[5] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8), 0xAB, 0xCD,
                                    0xEF};
            ring.Push(rec, 1 + i % 5);
        }
    });
    int last = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last < 19999 && std::chrono::steady_clock::now() < deadline) {
        unsigned char buf[8];
        int n = ring.Pop(buf, sizeof buf);
        if (n == 0) {
            ring.WaitNotEmpty(5);
            continue;
        }
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        if (n >= 2) {
            int v = buf[0] | (buf[1] << 8);
            ASSERT_GT(v, last);  // order kept, records whole
            last = v;
        }
    }
    producer.join();
    EXPECT_EQ(last, 19999);  // the newest record is never dropped
}

}  // namespace
