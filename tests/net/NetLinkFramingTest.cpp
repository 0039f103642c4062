// The receive step without a socket: framing, resynchronisation, the rings,
// the send padding and the key exchange fed byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "TestServer.h"
#include "support/NetTestUtil.h"

namespace {

ByteVec Cat(std::initializer_list<ByteVec> parts) {
    ByteVec out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Two runs of records with a single entry (a status record) queued between
// them, and the records they give, in order.
struct TwoRuns {
    const ByteVec tiny4{0xFF, 0xFF, 0x01, 0x00};
    const ByteVec a = TestServer::ShortRecord(2, {7}), b = TestServer::LongRecord(3, ByteVec(40, 5));
    const ByteVec c = TestServer::ShortRecord(4, ByteVec(250, 6));
    const ByteVec first = Cat({a, b, c, {0, 0}}), second = Cat({tiny4, a, c});
    const std::vector<ByteVec> want{a, b, c, {3, 0xFF, NetStatusClosed, 0}, tiny4, a, c};
    void FeedTo(NetLink& link) const {
        link.handshake_state.store(HandshakePlain);
        link.Feed(first.data(), int(first.size()));
        link.PushStatus(NetStatusClosed);
        link.Feed(second.data(), int(second.size()));
    }
};

class NetLinkFeed : public ::testing::Test {
protected:
    void SetUp() override { link.resync_pause_ms = 0; }
    void Plain() { link.handshake_state.store(HandshakePlain); }
    void Feed(const ByteVec& b) { ASSERT_EQ(link.Feed(b.data(), int(b.size())), int(b.size())); }
    // The 90-byte reply queued by the greeting.
    ByteVec TakeReply() {
        uint8_t cmd[NetLink::kCommandBufferSize];
        int n = link.PopCommand(cmd);
        if (n < 2) return {};
        return ByteVec(cmd + 2, cmd + n);
    }
    ByteVec TakeSent() { return TakeReply(); }
    NetLink link;
};

TEST_F(NetLinkFeed, TwoRecordsComeOutInOrderAndZeroBytesAreSkipped) {
    Plain();
    ByteVec a = TestServer::ShortRecord(7, {1, 2});
    ByteVec b = TestServer::LongRecord(9, {3, 4, 5});
    Feed(Cat({a, {0, 0, 0}, b, {0, 0}}));
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0], a);
    EXPECT_EQ(recs[1], b);
    EXPECT_EQ(link.BufferedBytes(), 0);
}

TEST_F(NetLinkFeed, RecordsBackToBackComeOutOneByOneWhateverTheArrivals) {
    Plain();
    // Long records under six bytes are read up to what follows them: they must come
    // out whole wherever they stand among the others.
    const ByteVec tiny4{0xFF, 0xFF, 0x01, 0x00}, tiny5{0xFF, 0xFF, 0x02, 0x00, 0x00};
    const ByteVec a = TestServer::ShortRecord(2, {7}), b = TestServer::LongRecord(3, ByteVec(40, 5));
    const ByteVec c = TestServer::ShortRecord(4, ByteVec(250, 6));
    const ByteVec stream = Cat({tiny4, a, b, c, a, tiny5, {0, 0}, a, c, {0}});
    const std::vector<ByteVec> want{tiny4, a, b, c, a, tiny5, a, c};
    for (size_t step : {size_t(1), size_t(5), size_t(16), stream.size()}) {
        SCOPED_TRACE(step);
        std::vector<ByteVec> got;
        for (size_t at = 0; at < stream.size(); at += step) {
            Feed(ByteVec(stream.begin() + long(at), stream.begin() + long(std::min(stream.size(), at + step))));
            for (ByteVec& r : DrainRecords(link)) got.push_back(std::move(r));
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(link.BufferedBytes(), 0);
    }
}

TEST_F(NetLinkFeed, TakeHandsOutTheSameRecordsAsReceiveWhereTheyLie) {
    Plain();
    const ByteVec tiny4{0xFF, 0xFF, 0x01, 0x00};
    const ByteVec a = TestServer::ShortRecord(2, {7}), b = TestServer::LongRecord(3, ByteVec(40, 5));
    const ByteVec c = TestServer::ShortRecord(4, ByteVec(250, 6));
    Feed(Cat({a, b, {0, 0}, c, tiny4, a}));
    link.PushStatus(NetStatusClosed);  // a single entry after the run
    const std::vector<ByteVec> want{a, b, c, tiny4, a, {3, 0xFF, NetStatusClosed, 0}};
    std::vector<ByteVec> got;
    unsigned char* rec = nullptr;
    for (int n; (n = link.Take(rec)) > 0;) {
        ASSERT_NE(rec, nullptr);
        got.emplace_back(rec, rec + n);
        // The taken record is the caller's to rewrite, and stays put while more
        // records arrive behind it.
        std::memset(rec, 0xEE, size_t(n));
        Feed(a);
        EXPECT_EQ(ByteVec(rec, rec + n), ByteVec(size_t(n), 0xEE));
        if (got.size() == want.size()) break;
    }
    EXPECT_EQ(got, want);
    // What arrived meanwhile follows, whole, by either way of taking.
    auto rest = DrainRecords(link);
    EXPECT_EQ(rest, std::vector<ByteVec>(want.size(), a));
    EXPECT_EQ(link.Take(rec), 0);
}

// A stopped link gives back the room of its records at any point of taking
// them: what is left of the batch and what is queued still comes out, and the
// bytes that come afterwards are framed as before.
TEST_F(NetLinkFeed, AStoppedLinkGivesItsBuffersBackWithoutLosingARecord) {
    const TwoRuns runs;
    for (size_t taken = 0; taken <= runs.want.size(); ++taken) {
        SCOPED_TRACE("given back after " + std::to_string(taken) + " records");
        NetLink fresh;
        runs.FeedTo(fresh);
        std::vector<ByteVec> got;
        unsigned char* rec = nullptr;
        for (int n; got.size() < taken && (n = fresh.Take(rec)) > 0;) got.emplace_back(rec, rec + n);
        ASSERT_EQ(fresh.stop.load(), 1);  // never connected: stopped
        EXPECT_TRUE(fresh.HoldsRecordRoom());
        fresh.ReleaseIdleBuffers();
        for (ByteVec& r : DrainRecords(fresh)) got.push_back(std::move(r));
        EXPECT_EQ(got, runs.want);
        // Once everything was taken, nothing is kept.
        fresh.ReleaseIdleBuffers();
        EXPECT_FALSE(fresh.HoldsRecordRoom());
        runs.FeedTo(fresh);
        EXPECT_EQ(DrainRecords(fresh), runs.want);
    }
}

TEST_F(NetLinkFeed, TakeEachStopsWhereTheHandlerSaysAndTheNextTakeGoesOn) {
    const TwoRuns runs;
    const std::vector<ByteVec>& want = runs.want;
    // Stopping after each count of records, then taking the rest one way or the
    // other, always gives every record once and in order.
    for (size_t stop_after = 1; stop_after <= want.size(); ++stop_after) {
        for (bool rest_by_take : {false, true}) {
            SCOPED_TRACE(testing::Message() << "stop after " << stop_after << (rest_by_take ? ", Take" : ", TakeEach"));
            NetLink fresh;
            runs.FeedTo(fresh);
            std::vector<ByteVec> got;
            fresh.TakeEach([&](unsigned char* rec, int n) {
                got.emplace_back(rec, rec + n);
                std::memset(rec, 0xEE, size_t(n));  // rewriting a record in place changes nothing after it
                return got.size() < stop_after;
            });
            EXPECT_EQ(got.size(), stop_after);
            if (rest_by_take) {
                for (ByteVec& r : DrainRecords(fresh)) got.push_back(std::move(r));
            } else {
                fresh.TakeEach([&](unsigned char* rec, int n) {
                    got.emplace_back(rec, rec + n);
                    return true;
                });
            }
            EXPECT_EQ(got, want);
            unsigned char* rec = nullptr;
            EXPECT_EQ(fresh.Take(rec), 0);
        }
    }
}

TEST_F(NetLinkFeed, TakeEachGoesOnAfterAHandlerThatTookRecordsItself) {
    const TwoRuns runs;
    const std::vector<ByteVec>& want = runs.want;
    // The handler of record `at` takes `extra` records, with Take or by running
    // the taking loop again (a modal step that runs frames): the records it took
    // are not handed out again, and none is skipped.
    for (size_t at = 0; at < want.size(); ++at) {
        for (size_t extra : {size_t(1), size_t(2), size_t(3), want.size()}) {
            for (bool by_loop : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "at " << at << ", extra " << extra << (by_loop ? ", TakeEach" : ", Take"));
                NetLink fresh;
                runs.FeedTo(fresh);
                std::vector<ByteVec> got;
                fresh.TakeEach([&](unsigned char* rec, int n) {
                    got.emplace_back(rec, rec + n);
                    if (got.size() != at + 1) return true;
                    size_t taken = 0;
                    if (by_loop) {
                        fresh.TakeEach([&](unsigned char* more, int m) {
                            got.emplace_back(more, more + m);
                            return ++taken < extra;
                        });
                        return true;
                    }
                    unsigned char* more = nullptr;
                    for (int m; taken < extra && (m = fresh.Take(more)) > 0; ++taken) got.emplace_back(more, more + m);
                    return true;
                });
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST_F(NetLinkFeed, AFloodOfShortRecordsPastTheLargestRunIsCutIntoRuns) {
    // More short records in one arrival than one run of the queue holds, up to
    // a whole receive buffer of them (the last one ending at the buffer's very
    // end): they are cut into several runs, and every record is either taken,
    // newest ones last and in order, or counted as dropped by the full queue.
    const ByteVec a = TestServer::ShortRecord(2, {7});
    const size_t whole = size_t(NetLink::kReceiveBufferSize);
    for (size_t count : {size_t(12000), whole / a.size() - 1, whole / a.size()}) {
        SCOPED_TRACE(count);
        NetLink fresh;
        fresh.handshake_state.store(HandshakePlain);
        const bool fills = count * a.size() > whole - a.size();
        // A whole buffer has one padding byte 20,000 bytes before its end, so
        // that its last run reaches the very end; its last record takes what is
        // left.
        const size_t pad_at = (whole - 20000) / a.size() * a.size();
        ByteVec flood;
        for (size_t k = 0; k < count; ++k) {
            if (fills && flood.size() == pad_at) flood.push_back(0);
            ByteVec r = fills && k + 1 == count ? TestServer::ShortRecord(2, ByteVec(whole - flood.size() - 3, 7)) : a;
            r[2] = uint8_t(k % 255 + 1);  // so that order shows
            flood.insert(flood.end(), r.begin(), r.end());
        }
        if (fills) {
            ASSERT_EQ(flood.size(), whole);
        }
        ASSERT_LE(flood.size(), whole);
        ASSERT_EQ(fresh.Feed(flood.data(), int(flood.size())), int(flood.size()));
        std::vector<size_t> marks;
        unsigned char* rec = nullptr;
        for (int n; (n = fresh.Take(rec)) > 0;) {
            if (marks.size() + fresh.DroppedRecords() + 1 < count) {
                ASSERT_EQ(n, int(a.size()));
            }
            marks.push_back(rec[2]);
        }
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(marks.size() + fresh.DroppedRecords(), count);
        const size_t first = count - marks.size();
        for (size_t k = 0; k < marks.size(); ++k) ASSERT_EQ(marks[k], (first + k) % 255 + 1) << "record " << k;
    }
}

// The walk over short records that follow one another (two walks at once over
// a long stretch) stops where the record-by-record walk does, with the same
// lengths: stretches of short records with zeros in their payloads, long
// records, padding, a broken closing byte before or past the middle, limits
// that cut a record or end right after one, and a middle that falls in a
// payload shaped like two records.
TEST(ShortRecordWalk, StopsWhereTheRecordByRecordWalkStopsWithTheSameLengths) {
    // The record-by-record walk by the framing's own rule: records that are not
    // a single 00 nor start with FF (the long form, or N of 255), each whole.
    auto reference = [](const ByteVec& b, size_t limit, std::vector<uint16_t>& lengths) {
        size_t p = 0;
        for (int r; p < limit && b[p] != 0 && b[p] != 0xFF && (r = FramedRecordLength(&b[p], int(limit - p))) > 0;
             p += size_t(r))
            lengths.push_back(uint16_t(r));
        return p;
    };
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    enum Shape { kShort, kShortZeros, kLongInside, kPadding, kBrokenEarly, kBrokenLate, kFakePair };
    const char* const names[] = {"short",
                                 "zeros in payloads",
                                 "a long record",
                                 "padding",
                                 "broken before the middle",
                                 "broken past the middle",
                                 "fake records mid-payload"};
    for (int shape = kShort; shape <= kFakePair; ++shape) {
        for (int round = 0; round < 60; ++round) {
            ByteVec b;
            const size_t records = 20 + next(300);
            for (size_t k = 0; k < records; ++k) {
                const size_t payload = shape == kFakePair && k == records / 2 ? 200 : next(60);
                ByteVec r = TestServer::ShortRecord(uint8_t(1 + next(250)), ByteVec(payload, uint8_t(1 + next(250))));
                if (shape == kShortZeros)
                    for (size_t i = 2; i + 1 < r.size(); ++i)
                        if (next(3) == 0) r[i] = 0;
                if (shape == kFakePair && payload == 200) {
                    // Two plausible records in the middle of the payload.
                    const uint8_t fake[] = {3, 9, 9, 0, 2, 9, 0};
                    std::copy(std::begin(fake), std::end(fake), r.begin() + 90);
                }
                b.insert(b.end(), r.begin(), r.end());
                if (shape == kLongInside && k == records * 3 / 4) {
                    ByteVec l = TestServer::LongRecord(62, ByteVec(600, 'a'));
                    b.insert(b.end(), l.begin(), l.end());
                }
                if (shape == kPadding && k == records * 2 / 3) b.insert(b.end(), 1 + next(15), 0);
            }
            if (shape == kBrokenEarly) b[next(uint32_t(b.size() / 2))] ^= 0x5A;
            if (shape == kBrokenLate) b[b.size() / 2 + next(uint32_t(b.size() / 2))] ^= 0x5A;
            const size_t limit = round % 3 == 0 ? b.size() : next(uint32_t(b.size())) + 1;
            SCOPED_TRACE(testing::Message()
                         << names[shape] << ", round " << round << ", " << b.size() << " bytes, limit " << limit);
            std::vector<uint16_t> want;
            const size_t stop = reference(b, limit, want);
            std::vector<uint16_t> got(b.size() + 16, 0xEEEE);
            uint16_t* out = got.data();
            const unsigned char* end = NetLink::WalkShortRecords(b.data(), b.data() + limit, out, got.size());
            ASSERT_EQ(size_t(end - b.data()), stop);
            ASSERT_EQ(size_t(out - got.data()), want.size());
            EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin()));
        }
    }
}

TEST_F(NetLinkFeed, IncompleteRecordsWaitForTheirRest) {
    Plain();
    struct Case {
        const char* name;
        ByteVec record;
        size_t first;
    } cases[] = {
        {"long, header only", TestServer::LongRecord(1, ByteVec(300, 7)), 6},
        {"long, most of it", TestServer::LongRecord(1, ByteVec(300, 7)), 300},
        {"long, under six bytes", TestServer::LongRecord(1, ByteVec(10, 7)), 4},
        {"short", TestServer::ShortRecord(2, ByteVec(100, 9)), 50},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVec head(c.record.begin(), c.record.begin() + long(c.first));
        ByteVec tail(c.record.begin() + long(c.first), c.record.end());
        Feed(head);
        EXPECT_TRUE(DrainRecords(link).empty());
        Feed(tail);
        auto recs = DrainRecords(link);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0], c.record);
    }
}

TEST_F(NetLinkFeed, MissingNulResynchronisesAndReportsTheSkippedBytes) {
    Plain();
    // 05 says the NUL is at byte 5, where DD stands; the next likely start is the 03
    // after the first 00 that is followed by a non-zero byte.
    Feed({0x05, 0x01, 0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x03, 0x02, 0x41, 0x00});
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0], Status(NetStatusBadFraming));
    EXPECT_EQ(recs[1], (ByteVec{5, 0xFF, NetStatusResyncCount, 7, 0, 0}));
    EXPECT_EQ(recs[2], (ByteVec{10, 0xFF, NetStatusResyncText, 0x05, 0x01, 0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0}));
    EXPECT_EQ(recs[3], (ByteVec{0x03, 0x02, 0x41, 0x00}));
}

TEST_F(NetLinkFeed, ResyncTextIsCutSoItsLengthByteStaysRight) {
    Plain();
    // 300 bytes with no 00 followed by a non-zero byte: every byte is skipped.
    ByteVec junk(300, 0x41);
    junk[0] = 0x02;  // claims a 3-byte record whose NUL is missing
    Feed(junk);
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[1], (ByteVec{5, 0xFF, NetStatusResyncCount, 300 & 0xFF, 300 >> 8, 0}));
    const ByteVec& text = recs[2];
    ASSERT_EQ(text.size(), size_t(NetLink::kMaxResyncText + 4));
    EXPECT_EQ(text[0], NetLink::kMaxResyncText + 3);
    EXPECT_LT(text[0], 0xFF);  // FF FF would read as a long record
    EXPECT_FALSE(RecordView::Of(text.data(), text.size()).IsLong());
    EXPECT_EQ(text[1], 0xFF);
    EXPECT_EQ(text[2], NetStatusResyncText);
    EXPECT_EQ(text.back(), 0);
    EXPECT_EQ(0, std::memcmp(text.data() + 3, junk.data(), NetLink::kMaxResyncText));
    EXPECT_EQ(link.BufferedBytes(), 0);
}

TEST_F(NetLinkFeed, AfterABadRecordAnIncompleteOneIsSkippedToo) {
    Plain();
    // Bad record, then 00 and a short record that has not fully arrived.
    Feed({0x02, 0x01, 0x05, 0x00, 0x09, 0x01});
    auto recs = DrainRecords(link);
    ASSERT_GE(recs.size(), 5u);
    EXPECT_EQ(recs[0], Status(NetStatusBadFraming));
    EXPECT_EQ(recs[1][2], NetStatusResyncCount);
    EXPECT_EQ(recs[3][2], NetStatusResyncCount);  // no second status 10
    EXPECT_EQ(link.BufferedBytes(), 0);
}

TEST_F(NetLinkFeed, LargestRecordIsKeptOneByteMoreIsDropped) {
    Plain();
    // Long form: L + 3 bytes in all.
    ByteVec keep = TestServer::LongRecord(5, ByteVec(NetLink::kMaxRecord - 6, 1));
    ASSERT_EQ(keep.size(), size_t(NetLink::kMaxRecord));
    ByteVec drop = TestServer::LongRecord(6, ByteVec(NetLink::kMaxRecord - 5, 2));
    ByteVec after = TestServer::ShortRecord(7, {9});
    Feed(Cat({keep}));
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], keep);
    Feed(Cat({drop, after}));
    recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], after);
}

// More records between two takes than the queue holds: none is dropped. What
// the queue has no room for waits in the receive buffer (the receive thread
// reads no more meanwhile) and comes out in order once the queue was taken.
// Until then the queue is full: a run framed from an arrival that does not fit
// whole leaves its first records in the queue, not a queue half empty.
TEST_F(NetLinkFeed, RecordsPastAFullQueueWaitAndComeOutInOrder) {
    struct Case {
        const char* what;
        std::vector<ByteVec> records;
        int cost = 0;  // the room each record takes in the queue, where all are alike
    };
    auto many = [](int count, size_t payload) {
        std::vector<ByteVec> out;
        for (int i = 0; i < count; ++i) {
            ByteVec r = TestServer::ShortRecord(uint8_t(20 + i % 50), ByteVec(payload, uint8_t(i)));
            r[2] = uint8_t(i);
            r[3] = uint8_t(i >> 8);
            out.push_back(r);
        }
        return out;
    };
    std::vector<Case> cases = {
        {"600 records of 120 bytes", many(600, 117), 120 + 2},
        {"200 records and one of 40,000 bytes", many(200, 117)},
        {"five records of 20,008 bytes", {}},
        {"a burst of 10,000 short records", many(10000, 15), 18 + 2},
    };
    cases[1].records.push_back(TestServer::LongRecord(62, ByteVec(40000 - 6, 'q')));
    for (int i = 0; i < 5; ++i) {
        ByteVec rec = TestServer::LongRecord(1, ByteVec(20000, 3));
        rec[5] = uint8_t(i);
        cases[2].records.push_back(rec);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLink fresh;
        fresh.handshake_state.store(HandshakePlain);
        ByteVec stream;
        for (const ByteVec& r : c.records) stream.insert(stream.end(), r.begin(), r.end());
        // Fed in arrivals of 16 KiB, nothing taken in between.
        for (size_t at = 0; at < stream.size(); at += 16384) {
            const int n = int(std::min(stream.size() - at, size_t(16384)));
            ASSERT_EQ(fresh.Feed(stream.data() + at, n), n);
        }
        if (c.cost > 0) {
            // The queue's count stays below its capacity.
            EXPECT_EQ(fresh.RecordsQueued(), uint64_t((NetLink::kIncomingRingSize - 1) / c.cost))
                << "the queue is not full while records wait";
        }
        const auto got = DrainRecords(fresh);
        EXPECT_EQ(fresh.DroppedRecords(), 0u);
        ASSERT_EQ(got.size(), c.records.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], c.records[i]) << "record " << i;
    }
}

// A flood that starts right after the session greeting, far past the queue:
// nothing is lost, and the greeting comes first, so the login goes on.
TEST_F(NetLinkFeed, AFloodRightAfterTheGreetingKeepsTheGreeting) {
    Plain();
    const ByteVec greeting = TestServer::ShortRecord(73, ByteVec{1, 0xAA, 0xBB, 9, 9, 9, 9});
    ByteVec flood = greeting;
    for (int i = 0; i < 8000; ++i) {
        const ByteVec r = TestServer::ShortRecord(uint8_t(20 + i % 30), ByteVec(size_t(5 + i % 20), uint8_t(i)));
        flood.insert(flood.end(), r.begin(), r.end());
    }
    for (size_t at = 0; at < flood.size(); at += 4096)
        Feed(ByteVec(flood.begin() + long(at), flood.begin() + long(std::min(flood.size(), at + 4096))));
    const auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 8001u);
    EXPECT_EQ(recs.front(), greeting);
    EXPECT_EQ(link.DroppedRecords(), 0u);
}

TEST_F(NetLinkFeed, TheCommandRingNeverDropsALineSendTook) {
    Plain();
    std::vector<ByteVec> accepted;
    for (uint8_t c : {'a', 'b', 'c'}) {
        const ByteVec line(1500, c);
        if (link.Send(line.data(), int(line.size())) == 1) accepted.push_back(line);
    }
    ASSERT_FALSE(accepted.empty());
    EXPECT_LT(accepted.size(), 3u) << "three lines of 1,500 bytes cannot all fit 4,096 bytes";
    const std::string address = "127.0.0." + std::string(51, '1');  // 59 characters, the longest taken
    ByteVec connect = {0, 0};
    connect.insert(connect.end(), address.begin(), address.end());
    connect.push_back(0);
    EXPECT_EQ(link.PushCommand(connect.data(), int(connect.size())), 0) << "no room left for a connect command";
    std::vector<ByteVec> sent;
    for (ByteVec s; !(s = TakeSent()).empty();) sent.push_back(s);
    ASSERT_EQ(sent.size(), accepted.size() + 1);
    for (size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sent[i].size(), 1504u);  // padded to the next 16 past the line
        EXPECT_TRUE(std::equal(accepted[i].begin(), accepted[i].end(), sent[i].begin()));
    }
    EXPECT_EQ(sent.back(), ByteVec(connect.begin() + 2, connect.end()));
}

TEST_F(NetLinkFeed, ReceiveOnAnEmptyQueueReturnsZero) {
    uint8_t buf[NetLink::kMaxRecord];
    EXPECT_EQ(link.Receive(buf), 0);
    EXPECT_EQ(link.Receive(nullptr), 0);
}

TEST_F(NetLinkFeed, SendPadsByStateAndRefusesBadLengths) {
    struct Case {
        int8_t state;
        int length;
        int queued;  // bytes to be written; -1 = refused
    } cases[] = {
        {HandshakePlain, 16, 32},        {HandshakePlain, 15, 16},        {HandshakePlain, 1, 16},
        {HandshakePlain, 2045, 2048},    {HandshakePlain, 2046, -1},      {HandshakePlain, 0, -1},
        {HandshakeWaitGreeting, 15, 15}, {HandshakeWaitKeyBlock, 33, 33},
    };
    std::string text(2100, 'x');
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << c.length);
        link.handshake_state.store(c.state);
        int r = link.Send(text.data(), c.length);
        ByteVec sent = TakeSent();
        if (c.queued < 0) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        EXPECT_EQ(r, 1);
        ASSERT_EQ(sent.size(), size_t(c.queued));
        for (int i = c.length; i < c.queued; ++i) EXPECT_EQ(sent[size_t(i)], 0);
    }
    EXPECT_EQ(link.Send(nullptr, 5), 0);
}

// ------------------------------------------------------------ key exchange

const ByteVec kGreetingAes = {1, 2, 3, 4, 1, 0x34, 0x12};

TEST_F(NetLinkFeed, PlainGreetingMakesThePlainLinkWithoutReply) {
    Feed({1, 2, 3, 4, 0, 0, 0});
    EXPECT_EQ(link.State(), HandshakePlain);
    EXPECT_TRUE(TakeReply().empty());
    ByteVec rec = TestServer::ShortRecord(3, {1});
    Feed(rec);
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0], rec);
}

TEST_F(NetLinkFeed, FortyBytesWithoutGreetingMakeThePlainLinkAndAreFramed) {
    ByteVec stream;
    while (stream.size() < 40) {
        ByteVec r = TestServer::ShortRecord(4, {1, 2, 3});
        stream.insert(stream.end(), r.begin(), r.end());
    }
    ByteVec first(stream.begin(), stream.begin() + 30), rest(stream.begin() + 30, stream.end());
    Feed(first);  // 30 bytes: still waiting for a greeting
    EXPECT_EQ(link.State(), HandshakeWaitGreeting);
    EXPECT_TRUE(DrainRecords(link).empty());
    Feed(rest);
    EXPECT_EQ(link.State(), HandshakePlain);
    EXPECT_EQ(DrainRecords(link).size(), stream.size() / 6);
}

TEST_F(NetLinkFeed, GreetingFollowedByMoreBytesIsNotAGreeting) {
    ByteVec eight = kGreetingAes;
    eight.push_back(0);
    Feed(eight);
    EXPECT_EQ(link.State(), HandshakeWaitGreeting);
    EXPECT_TRUE(TakeReply().empty());
}

// A plain greeting and the first records in one arrival, short or long, whole
// or with the last record cut: the greeting is taken by its own length and every
// record behind it is framed, with no framing error.
TEST_F(NetLinkFeed, PlainGreetingWithRecordsInOneArrivalKeepsTheRecords) {
    for (int records : {1, 3, 12}) {
        for (int cut : {0, 3}) {
            SCOPED_TRACE(testing::Message() << records << " records, cut " << cut);
            NetLink fresh;
            ByteVec stream = {1, 2, 3, 4, 0, 0, 0};
            ByteVec expect;
            for (int i = 0; i < records; ++i) {
                const ByteVec r = TestServer::ShortRecord(uint8_t(30 + i), ByteVec(5, uint8_t(i + 1)));
                stream.insert(stream.end(), r.begin(), r.end());
                expect.insert(expect.end(), r.begin(), r.end());
            }
            ByteVec last(stream.end() - cut, stream.end());
            stream.resize(stream.size() - size_t(cut));
            ASSERT_EQ(fresh.Feed(stream.data(), int(stream.size())), int(stream.size()));
            if (cut) {
                ASSERT_EQ(fresh.Feed(last.data(), cut), cut);
            }
            EXPECT_EQ(fresh.State(), HandshakePlain);
            ByteVec got;
            for (const ByteVec& r : DrainRecords(fresh)) {
                ASSERT_NE(r[1], kStatusRecordType) << "status " << int(r[2]);
                got.insert(got.end(), r.begin(), r.end());
            }
            EXPECT_EQ(got, expect);
        }
    }
}

// A plain greeting followed by the session greeting record and more, whole in
// one arrival or split over several: whatever the greeting's unread bytes 0-3
// hold (bytes that frame as a record, a long record's FF FF, a length that
// reaches into the records), the greeting is taken by its plain flag and the
// records behind it, and every record comes out with no framing error.
TEST_F(NetLinkFeed, APlainGreetingIsToldByItsOwnFieldsWhateverItsFirstBytes) {
    const ByteVec patterns[] = {
        {1, 2, 3, 4},       {0xC8, 0x11, 0x22, 0x33}, {0x40, 1, 2, 3},     {0x7F, 0, 0, 0},
        {0xFF, 0xFF, 9, 0}, {0x30, 0x31, 0x32, 0x33}, {0, 0, 0, 0},        {6, 0, 0, 0},
        {3, 1, 2, 0},       {0xFF, 0xFF, 0xFF, 0xFF}, {0x2A, 73, 1, 0x11}, {1, 0, 1, 0},
    };
    ByteVec session(39, 0x11);
    session[0] = 1;
    const std::vector<ByteVec> records = {TestServer::ShortRecord(73, session),
                                          TestServer::ShortRecord(34, ByteVec(30, 'z')),
                                          TestServer::LongRecord(62, ByteVec(300, 'l'))};
    for (const ByteVec& p : patterns) {
        ByteVec stream = Cat({p, {0, 0x34, 0x12}});
        for (const ByteVec& r : records) stream.insert(stream.end(), r.begin(), r.end());
        // Whole, then split after 1, 3, 7, 8 and 20 bytes, then byte by byte.
        for (size_t step : {stream.size(), size_t(1), size_t(3), size_t(7), size_t(8), size_t(20), size_t(0)}) {
            SCOPED_TRACE(testing::Message() << "bytes 0-3: " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " "
                                            << int(p[3]) << "; split " << step);
            NetLink fresh;
            fresh.resync_pause_ms = 0;
            std::vector<ByteVec> got;
            auto feed = [&](size_t from, size_t to) {
                ASSERT_EQ(fresh.Feed(stream.data() + from, int(to - from)), int(to - from));
                for (ByteVec& r : DrainRecords(fresh)) got.push_back(std::move(r));
            };
            if (step == 0) {
                for (size_t at = 0; at < stream.size(); ++at) feed(at, at + 1);
            } else {
                feed(0, std::min(step, stream.size()));
                if (step < stream.size()) feed(step, stream.size());
            }
            EXPECT_EQ(fresh.State(), HandshakePlain);
            EXPECT_EQ(fresh.key_param, 0x1234);
            EXPECT_EQ(got, records);
        }
    }
}

// Seven first bytes that can be a plain greeting (byte 4 is 0) are one,
// whatever follows them: the session's greeting or any other record, whether
// the bytes come at once, record by record or byte by byte, even where they
// frame as a record too. A server without a greeting is served where its
// first bytes cannot be one: its first record's byte 4 is no plain flag and
// more came with it.
TEST_F(NetLinkFeed, SevenFirstBytesThatCanBeAPlainGreetingAreOneWhateverFollows) {
    ByteVec session(39, 0x11);
    session[0] = 1;
    const ByteVec first = TestServer::ShortRecord(40, {1, 0, 0, 5});  // 6 40 1 0 0 5 0: byte 4 is 0
    ASSERT_EQ(first.size(), 7u);
    ASSERT_EQ(first[4], 0);
    const ByteVec notAGreeting = TestServer::ShortRecord(40, {1, 2, 3, 5});  // byte 4 is 3
    const std::vector<ByteVec> five = {TestServer::ShortRecord(34, ByteVec(12, 'a')), TestServer::ShortRecord(41, {9}),
                                       TestServer::LongRecord(62, ByteVec(60, 'l')),
                                       TestServer::ShortRecord(73, session), TestServer::ShortRecord(35, {1, 2, 3})};
    const ByteVec greetingLike = {6, 0, 0, 0, 0, 0, 0};  // a plain greeting that frames as a record of type 0
    struct Case {
        const char* what;
        ByteVec lead;
        std::vector<ByteVec> records;  // what follows the lead
        bool lead_is_record;
        std::vector<const char*> splits;
    };
    std::vector<ByteVec> afterGreeting = five;
    std::rotate(afterGreeting.begin(), afterGreeting.begin() + 3, afterGreeting.begin() + 4);  // 73/1 first
    const std::vector<const char*> all = {"at once", "record by record", "byte by byte"};
    const Case cases[] = {
        {"seven bytes that frame as a record, then records without the session's greeting first", first, five, false,
         all},
        {"a plain greeting that frames as a record, then the session's greeting", greetingLike, afterGreeting, false,
         all},
        {"a plain greeting of the same bytes as that first record, then the session's greeting", first, afterGreeting,
         false, all},
        {"no greeting: six records, the first of seven bytes whose byte 4 is no plain flag",
         notAGreeting,
         five,
         true,
         {"at once"}},
    };
    for (const Case& c : cases) {
        ByteVec stream = c.lead;
        for (const ByteVec& r : c.records) stream.insert(stream.end(), r.begin(), r.end());
        std::vector<ByteVec> want;
        if (c.lead_is_record) want.push_back(c.lead);
        want.insert(want.end(), c.records.begin(), c.records.end());
        for (const char* split : c.splits) {
            SCOPED_TRACE(testing::Message() << c.what << "; " << split);
            NetLink fresh;
            fresh.resync_pause_ms = 0;
            std::vector<ByteVec> got;
            auto feed = [&](const ByteVec& bytes) {
                ASSERT_EQ(fresh.Feed(bytes.data(), int(bytes.size())), int(bytes.size()));
                for (ByteVec& r : DrainRecords(fresh)) got.push_back(std::move(r));
            };
            if (split[0] == 'a') {
                feed(stream);
            } else if (split[0] == 'r') {
                feed(c.lead);
                for (const ByteVec& r : c.records) feed(r);
            } else {
                for (uint8_t b : stream) feed({b});
            }
            EXPECT_EQ(fresh.State(), HandshakePlain);
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(NetLinkFeed, GreetingGetsTheNinetyByteReply) {
    Feed(kGreetingAes);
    EXPECT_EQ(link.State(), HandshakeWaitKeyBlock);
    EXPECT_EQ(link.key_param, 0x1234);
    ByteVec reply = TakeReply();
    ASSERT_EQ(reply.size(), 90u);
    EXPECT_EQ(ByteVec(reply.begin() + 16, reply.begin() + 21), (ByteVec{0x30, 0x48, 0x02, 0x41, 0x00}));
    EXPECT_EQ(ByteVec(reply.end() - 5, reply.end()), (ByteVec{0x02, 0x03, 0x01, 0x00, 0x01}));
    EXPECT_EQ(0, std::memcmp(reply.data() + 16, link.public_der, 74));
    EXPECT_EQ(link.BufferedBytes(), 0);
}

class NetLinkKeyed : public NetLinkFeed {
protected:
    void Greet() {
        Feed(kGreetingAes);
        reply = TakeReply();
        ASSERT_EQ(reply.size(), 90u);
        key.resize(32);
        for (size_t i = 0; i < 32; ++i) key[i] = uint8_t(i * 7 + 1);
    }
    ByteVec Block(const ByteVec& plain, uint8_t mode) {
        return TestServer::KeyBlockFor(reply.data() + 16, plain, mode);
    }
    ByteVec reply, key;
};

TEST_F(NetLinkKeyed, KeyBlockInChunksIsTakenOnceWhole) {
    Greet();
    ByteVec block = Block(key, 1);
    ASSERT_EQ(block.size(), 65u);
    Feed(ByteVec(block.begin(), block.begin() + 40));
    EXPECT_EQ(link.State(), HandshakeWaitKeyBlock);
    Feed(ByteVec(block.begin() + 40, block.end()));
    EXPECT_EQ(link.State(), HandshakeKeyed);
    EXPECT_EQ(link.cipher_mode.load(), 1);
    // The session key is not kept in the clear once the schedules are set.
    EXPECT_EQ(ByteVec(link.session_key, link.session_key + 32), ByteVec(32, 0));
}

TEST_F(NetLinkKeyed, BytesAfterTheKeyBlockAreDecipheredByWholeBlocks) {
    Greet();
    ByteVec recs = Cat(
        {TestServer::ShortRecord(5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), TestServer::ShortRecord(6, ByteVec(14, 0x11))});
    ByteVec wire = TestServer::AesEncipher(key, recs);  // 32 bytes
    ASSERT_EQ(wire.size(), 32u);
    Feed(Cat({Block(key, 1), ByteVec(wire.begin(), wire.begin() + 20)}));
    EXPECT_EQ(link.State(), HandshakeKeyed);
    EXPECT_EQ(link.BufferedBytes(), 20);
    EXPECT_EQ(link.ReadyBytes(), 16);
    EXPECT_TRUE(DrainRecords(link).empty());
    Feed(ByteVec(wire.begin() + 20, wire.end()));
    EXPECT_EQ(link.State(), HandshakeRunning);
    auto out = DrainRecords(link);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], TestServer::ShortRecord(5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(out[1], TestServer::ShortRecord(6, ByteVec(14, 0x11)));
}

TEST_F(NetLinkKeyed, CipherModeTwoWithoutModuleIsAesBothWays) {
    ASSERT_FALSE(link.cipher.IsLoaded());
    Greet();
    Feed(Block(key, 2));
    ASSERT_EQ(link.State(), HandshakeKeyed);
    EXPECT_EQ(link.cipher_mode.load(), 2);
    const std::string line = "say hello\r\n";
    ASSERT_EQ(link.Send(line.data(), int(line.size())), 1);
    ByteVec sent = TakeSent();
    ASSERT_EQ(sent.size(), 16u);
    ByteVec plain(line.begin(), line.end());
    EXPECT_EQ(sent, TestServer::AesEncipher(key, plain));
    ByteVec rec = TestServer::ShortRecord(8, {4, 5, 6});
    Feed(TestServer::AesEncipher(key, rec));
    auto out = DrainRecords(link);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], rec);
}

TEST_F(NetLinkKeyed, KeyBlockOfTheWrongSizeFailsTheLink) {
    struct Case {
        const char* name;
        size_t plain;  // 0: a block that does not decrypt at all
    } cases[] = {{"31 bytes", 31}, {"33 bytes", 33}, {"1 byte", 1}, {"garbage", 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetLink fresh;
        fresh.resync_pause_ms = 0;
        ASSERT_EQ(fresh.Feed(kGreetingAes.data(), 7), 7);
        uint8_t cmd[NetLink::kCommandBufferSize];
        ASSERT_EQ(fresh.PopCommand(cmd), 92);
        ByteVec block = c.plain ? TestServer::KeyBlockFor(cmd + 2 + 16, ByteVec(c.plain, 0x5A), 1) : ByteVec(65, 0x33);
        ASSERT_EQ(block.size(), 65u);
        fresh.Feed(block.data(), 65);
        EXPECT_NE(fresh.State(), HandshakeKeyed);
        auto recs = DrainRecords(fresh);
        ASSERT_EQ(recs.size(), 1u);
        EXPECT_EQ(recs[0], Status(NetStatusConnectFailed));
    }
}

TEST(NetLinkStatus, StatusRecordForms) {
    NetLink link;
    link.PushStatus(9);
    link.PushStatus(10104 + 8);
    link.PushReceiveError(104);
    auto recs = DrainRecords(link);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0], Status(9));
    EXPECT_EQ(recs[1], (ByteVec{7, 0xFF, 8, 0x78, 0x27, 0, 0, 0}));
    EXPECT_EQ(recs[2], (ByteVec{7, 0xFF, 8, 104, 0, 0, 0, 0}));
}

}  // namespace
