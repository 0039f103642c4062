#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/RecordQueue.h"
#include "net/RecordRing.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The records of everything queued, oldest first, cut by the runs' indexes as the link cuts them.
std::vector<Bytes> TakeRecords(RecordQueue& q) {
    std::vector<Bytes> out;
    std::vector<unsigned char> buf;
    int at = 0, end = 0;
    if (!q.TakeAll(buf, &at, &end)) return out;
    while (at < end) {
        const unsigned char* e = buf.data() + at;
        const int len = e[0] | (e[1] << 8);
        RecordQueue::Run run;
        if (len == 0) {
            if (!RecordQueue::ReadRun(buf.data(), at, end - at, run)) {
                ADD_FAILURE() << "a broken run entry at " << at;
                break;
            }
            int k = run.records;
            for (int i = 0; i < run.count; ++i) {
                const int n = RecordQueue::RunLength(buf.data(), run, i);
                out.emplace_back(buf.data() + k, buf.data() + k + n);
                k += n;
            }
            EXPECT_EQ(k, run.end);
            at = run.end;
        } else {
            out.emplace_back(e + 2, e + len);
            at += len;
        }
    }
    return out;
}

Bytes Short(unsigned char type, int payload) {
    Bytes r{static_cast<unsigned char>(payload + 2), type};
    r.insert(r.end(), size_t(payload), 0x41);
    r.push_back(0);
    return r;
}

TEST(RecordQueue, RunsAndSingleRecordsComeOutInOrder) {
    RecordQueue q(256);
    Bytes a = Short(1, 3), b = Short(2, 0), c = Short(3, 7);
    // A long record under six bytes is cut right at a run's end and inside one.
    Bytes tiny_long{0xFF, 0xFF, 0x02, 0x00, 0x00}, tiny_long4{0xFF, 0xFF, 0x01, 0x00};
    Bytes run1 = a;
    run1.insert(run1.end(), b.begin(), b.end());
    run1.insert(run1.end(), tiny_long4.begin(), tiny_long4.end());
    run1.insert(run1.end(), c.begin(), c.end());
    run1.insert(run1.end(), tiny_long.begin(), tiny_long.end());
    const Bytes status{3, 0xFF, 10, 0};
    EXPECT_EQ(q.Push(status.data(), int(status.size())), 0);
    const uint16_t lengths1[] = {6, 3, 4, 10, 5};
    EXPECT_EQ(q.PushRun(run1.data(), int(run1.size()), lengths1, 5), 0);
    EXPECT_EQ(q.Push(a.data(), int(a.size())), 0);
    auto recs = TakeRecords(q);
    std::vector<Bytes> want{status, a, b, tiny_long4, c, tiny_long, a};
    EXPECT_EQ(recs, want);
    EXPECT_TRUE(q.Empty());
    EXPECT_TRUE(TakeRecords(q).empty());
}

TEST(RecordQueue, RefusesWhatCanNeverFit) {
    RecordQueue q(64);
    Bytes big(64, 1);
    const uint16_t halves[] = {4, 4}, halves_of_max[] = {27, 27};
    struct Case {
        const char* name;
        int result;
    } cases[] = {
        {"single of capacity - 2", q.Push(big.data(), 62)},
        {"null single", q.Push(nullptr, 1)},
        {"negative single", q.Push(big.data(), -1)},
        {"run whose index does not fit MaxRun", q.PushRun(big.data(), q.MaxRun() - 3, halves_of_max, 2)},
        {"run of one record", q.PushRun(big.data(), 8, halves, 1)},
        {"null run", q.PushRun(nullptr, 8, halves, 2)},
        {"null index", q.PushRun(big.data(), 8, nullptr, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, -1);
    }
    EXPECT_TRUE(q.Empty());
    EXPECT_EQ(q.Push(big.data(), q.MaxPayload()), 0);  // the largest single fits alone
    EXPECT_EQ(TakeRecords(q).size(), 1u);
}

TEST(RecordQueue, OverflowDropsTheOldestRecordsOneAtATime) {
    RecordQueue q(72);
    Bytes a = Short(1, 10), b = Short(2, 10);  // 13 bytes each, 15 counted
    Bytes run = a;
    run.insert(run.end(), b.begin(), b.end());
    const uint16_t lengths[] = {13, 13};
    ASSERT_EQ(q.PushRun(run.data(), int(run.size()), lengths, 2), 0);  // 30 bytes counted
    ASSERT_EQ(q.Push(a.data(), int(a.size())), 0);                     // 45
    ASSERT_EQ(q.Push(b.data(), int(b.size())), 0);                     // 60
    // 60 + 15 passes 71: the run's first record goes, its second stays.
    EXPECT_EQ(q.Push(a.data(), int(a.size())), 1);
    EXPECT_EQ(q.Dropped(), 1u);
    EXPECT_EQ(TakeRecords(q), (std::vector<Bytes>{b, a, b, a}));
}

// Under a flood of runs the queue keeps exactly the records the ring of the same
// size keeps (the newest ones), and the session greeting is never lost.
TEST(RecordQueue, OverflowKeepsWhatTheRingKeepsAndTheGreeting) {
    constexpr int kCapacity = 4000;
    for (const bool greeting : {false, true}) {
        SCOPED_TRACE(greeting ? "after a greeting" : "records only");
        RecordQueue q(kCapacity);
        RecordRing ring(kCapacity);
        std::vector<Bytes> all;
        const Bytes hello = {6, 73, 1, 0xAA, 0xBB, 0x10, 0};
        if (greeting) {
            ASSERT_EQ(q.Push(hello.data(), int(hello.size())), 0);
            ring.Push(hello.data(), int(hello.size()));
        }
        for (int batch = 0; batch < 60; ++batch) {
            Bytes bytes;
            std::vector<uint16_t> lengths;
            for (int k = 0; k < 2 + batch % 29; ++k) {
                const Bytes r = Short(uint8_t(10 + k), 1 + (batch * 7 + k * 13) % 40);
                bytes.insert(bytes.end(), r.begin(), r.end());
                lengths.push_back(uint16_t(r.size()));
                ring.Push(r.data(), int(r.size()));
                all.push_back(r);
            }
            ASSERT_GE(q.PushRun(bytes.data(), int(bytes.size()), lengths.data(), int(lengths.size())), 0);
        }
        std::vector<Bytes> kept;
        std::vector<unsigned char> buf(kCapacity);
        for (int n; (n = ring.Pop(buf.data(), int(buf.size()))) > 0;) kept.emplace_back(buf.begin(), buf.begin() + n);
        ASSERT_GT(kept.size(), 100u);
        ASSERT_LT(kept.size(), all.size());
        std::vector<Bytes> got = TakeRecords(q);
        if (greeting) {
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.front(), hello);  // set aside when its turn to go came
            got.erase(got.begin());
        }
        EXPECT_EQ(got.size(), kept.size());
        EXPECT_EQ(got, kept);
    }
}

TEST(RecordQueue, EntriesMoveToTheStartWhenTheFreeRoomIsSplit) {
    RecordQueue q(40);
    Bytes big = Short(1, 15), small = Short(2, 5), last = Short(3, 15);  // 20, 10 and 20 queued
    ASSERT_EQ(q.Push(big.data(), int(big.size())), 0);
    ASSERT_EQ(q.Push(small.data(), int(small.size())), 0);
    // Dropping the first leaves 10 bytes free at each end: the rest moves.
    EXPECT_EQ(q.Push(last.data(), int(last.size())), 1);
    EXPECT_EQ(TakeRecords(q), (std::vector<Bytes>{small, last}));
}

// The taker cuts a run by its index without checking each length, so the index
// must be proved whole first: every length above 0 and together the run's bytes.
// Runs of 2 to 17 records put the lengths in whole steps of eight and in the
// tail after them.
TEST(RecordQueue, IndexCoversRunOnlyWhenItCutsTheRunExactly) {
    struct Case {
        const char* name;
        std::vector<uint16_t> lengths;
        int bytes;
        bool covers;
    } cases[] = {
        {"two records", {3, 5}, 8, true},
        {"one step of lengths", {2, 3, 4, 5, 6, 7, 8, 9}, 44, true},
        {"a step and a tail", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 54, true},
        {"two steps and a tail", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 153, true},
        {"lengths with a zero byte or the high bit",
         {256, 0x8000, 0x0100, 0x0201, 1, 1, 1, 1},
         256 + 0x8000 + 0x100 + 0x201 + 4,
         true},
        {"a zero length in the tail", {4, 0, 6, 2, 3}, 15, false},
        {"a zero length in a step", {2, 3, 4, 5, 6, 7, 8, 0, 10}, 45, false},
        {"a zero length in the second step", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 14, 15, 16, 17}, 140, false},
        {"a zero length in a step next to a large one", {0xFF00, 0, 1, 1, 1, 1, 1, 1}, 0xFF06, false},
        {"lengths one short of the run", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 55, false},
        {"lengths one past the run", {2, 3, 4, 5, 6}, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int count = int(c.lengths.size());
        RecordQueue q(c.bytes + 2 * count + 16);
        Bytes body(size_t(c.bytes), 7);
        ASSERT_EQ(q.PushRun(body.data(), c.bytes, c.lengths.data(), count), 0);
        std::vector<unsigned char> buf;
        int at = 0, end = 0;
        ASSERT_TRUE(q.TakeAll(buf, &at, &end));
        RecordQueue::Run run;
        ASSERT_TRUE(RecordQueue::ReadRun(buf.data(), at, end - at, run));
        EXPECT_EQ(RecordQueue::IndexCoversRun(buf.data(), run), c.covers);
        for (int k = 0; k < count; ++k) EXPECT_EQ(RecordQueue::RunLength(buf.data(), run, k), c.lengths[size_t(k)]);
    }
}

// The framer's buffer of records becomes the queue's storage when the queue is
// empty: the run is taken as if pushed, the bytes after it come back at the start
// of the buffer the framer gets, and later pushes go after the run.
TEST(RecordQueue, HandOverGivesTheFramersBufferToAnEmptyQueue) {
    constexpr int kRoom = 160, kStorage = 512;
    RecordQueue q(128, kStorage);
    Bytes a = Short(1, 3), b = Short(2, 5), c = Short(3, 1);
    std::vector<unsigned char> buf(kStorage, 0xEE);
    int at = kRoom + 4;  // some bytes before the run were framed earlier
    for (const Bytes& r : {a, b}) {
        std::copy(r.begin(), r.end(), buf.begin() + at);
        at += int(r.size());
    }
    const Bytes tail{9, 1, 2, 3};  // an incomplete record after the run
    std::copy(tail.begin(), tail.end(), buf.begin() + at + 2);
    const uint16_t lengths[] = {uint16_t(a.size()), uint16_t(b.size())};
    const int run_at = kRoom + 4, run_length = at - run_at;

    struct Refusal {
        const char* name;
        int at, tail_at, tail_length;
        size_t buffer_size;
    } refusals[] = {
        {"no room for the index before the run", RecordQueue::kRunHeader + 3, at + 2, 4, kStorage},
        {"tail past the buffer", run_at, kStorage - 2, 4, kStorage},
        {"buffer of another size than the queue's", run_at, at + 2, 4, kStorage - 1},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        std::vector<unsigned char> other = buf;
        other.resize(r.buffer_size);
        EXPECT_FALSE(q.HandOver(other, r.at, run_length, lengths, 2, r.tail_at, r.tail_length, kRoom));
        EXPECT_TRUE(q.Empty());
    }
    {
        SCOPED_TRACE("a queue that holds an entry");
        RecordQueue busy(128, kStorage);
        ASSERT_EQ(busy.Push(c.data(), int(c.size())), 0);
        std::vector<unsigned char> other = buf;
        EXPECT_FALSE(busy.HandOver(other, run_at, run_length, lengths, 2, at + 2, 4, kRoom));
        EXPECT_EQ(other, buf);
        EXPECT_EQ(TakeRecords(busy), (std::vector<Bytes>{c}));
    }

    ASSERT_TRUE(q.HandOver(buf, run_at, run_length, lengths, 2, at + 2, int(tail.size()), kRoom));
    ASSERT_EQ(buf.size(), size_t(kStorage));
    EXPECT_EQ(Bytes(buf.begin() + kRoom, buf.begin() + kRoom + int(tail.size())), tail);
    // The run lies past the queue's capacity in its storage: a push still fits after it.
    ASSERT_EQ(q.Push(c.data(), int(c.size())), 0);
    EXPECT_EQ(TakeRecords(q), (std::vector<Bytes>{a, b, c}));
}

// The storage goes only when nothing is queued, and the queue works as new after it.
TEST(RecordQueue, StorageGivenBackOnlyWhenEmptyAndMadeAgain) {
    const Bytes a = Short(1, 3), b = Short(2, 5);
    struct Case {
        const char* name;
        bool queued_before;  // an entry waits when the storage is given back
    } cases[] = {{"an entry waiting", true}, {"nothing queued", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordQueue q(128, 512);
        ASSERT_EQ(q.Push(b.data(), int(b.size())), 0);
        if (!c.queued_before) {
            EXPECT_EQ(TakeRecords(q), (std::vector<Bytes>{b}));
        }
        q.ReleaseIfEmpty();
        ASSERT_EQ(q.Push(a.data(), int(a.size())), 0);
        EXPECT_EQ(TakeRecords(q), c.queued_before ? (std::vector<Bytes>{b, a}) : (std::vector<Bytes>{a}));
        EXPECT_TRUE(q.Empty());
    }
    // A framer's buffer handed to a queue whose storage went comes back whole.
    RecordQueue q(128, 512);
    q.ReleaseIfEmpty();
    std::vector<unsigned char> buf(512, 0);
    const int at = 64;
    std::copy(a.begin(), a.end(), buf.begin() + at);
    std::copy(b.begin(), b.end(), buf.begin() + at + int(a.size()));
    const uint16_t lengths[] = {uint16_t(a.size()), uint16_t(b.size())};
    ASSERT_TRUE(q.HandOver(buf, at, int(a.size() + b.size()), lengths, 2, 0, 0, 0));
    EXPECT_EQ(buf.size(), size_t(512));
    EXPECT_EQ(TakeRecords(q), (std::vector<Bytes>{a, b}));
}

}  // namespace
