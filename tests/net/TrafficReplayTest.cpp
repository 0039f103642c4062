#include "net/TrafficReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/RecordView.h"
#include "net/TrafficRecorder.h"
#include "platform/Clock.h"
#include "support/CoreFixture.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"

namespace {

std::string Hex(const uint8_t* p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ' ';
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

class TrafficReplayTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_fakeNow = 0x50000;
        SetClockSource(&FakeClock);
    }
    void TearDown() override {
        replay_.reset();
        SetClockSource(nullptr);
        CoreFixture::TearDown();
    }

    // Events seen by the hooks: "R <hex of the record up to its 0>", "G <steps>",
    // "start", "msg <text>".
    void Open(const std::string& file) {
        WriteFile("record.txt", file);
        TrafficReplay::Hooks h;
        h.dispatch = [this](uint8_t* rec, size_t cap) {
            EXPECT_EQ(cap, RecordView::kBufferSize);
            // The record as parsed: up to and including the 0 the replay added.
            size_t n = 0;
            while (n + 1 < cap && !(rec[n] == 0 && AllZeroFrom(rec, n, cap))) ++n;
            events_.push_back("R " + Hex(rec, n));
            lastRecord_.assign(rec, rec + n + 1);
            lastBuffer_.assign(rec, rec + 1024);
        };
        h.walk = [this](std::string_view s) { events_.push_back("G " + std::string(s)); };
        h.start = [this] { events_.push_back("start"); };
        h.message = [this](const char* t) { events_.push_back(std::string("msg ") + t); };
        replay_ = std::make_unique<TrafficReplay>(std::move(h), dir() + "/record.txt");
    }
    static bool AllZeroFrom(const uint8_t* rec, size_t n, size_t cap) {
        for (size_t i = n; i < n + 8 && i < cap; ++i)
            if (rec[i]) return false;
        return true;
    }
    std::vector<std::string> Take() {
        auto e = std::move(events_);
        events_.clear();
        return e;
    }
    TrafficReplay::Result Step() { return replay_->Step(playMode_); }

    std::unique_ptr<TrafficReplay> replay_;
    std::vector<std::string> events_;
    std::vector<uint8_t> lastRecord_;
    std::vector<uint8_t> lastBuffer_;
    int playMode_ = 1;
};

using V = std::vector<std::string>;

TEST_F(TrafficReplayTest, ShortLongAndWideFirstValue) {
    Open(
        "1000 03_0d_e8_03_\n"
        "1000 ff_ff_05_00_22_61_62_\n"
        "1000 1234_05_\n");
    EXPECT_EQ(Step(), TrafficReplay::Result::Running);  // start: nothing dispatched yet
    EXPECT_EQ(Take(), V{"start"});
    EXPECT_EQ(Step(), TrafficReplay::Result::Ended);
    EXPECT_EQ(Take(), (V{"R 03 0d e8 03", "R ff ff 05 00 22 61 62", "R 12 34 05", "msg Play End"}));
    EXPECT_EQ(playMode_, -10);
    EXPECT_EQ(lastRecord_, (std::vector<uint8_t>{0x12, 0x34, 0x05, 0}));
    // Once ended, further frames do nothing.
    EXPECT_EQ(Step(), TrafficReplay::Result::Running);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TrafficReplayTest, PacingWaitsForShortGapsOnly) {
    Open(
        "1000 02_01_\n"
        "1100 02_02_\n"    // 256 ms later: waited for
        "2488 02_03_\n");  // 5 s later: not waited for
    Step();
    Take();
    Step();
    EXPECT_EQ(Take(), V{"R 02 01"});
    EXPECT_EQ(playMode_, 2);
    g_fakeNow += 255;
    Step();
    EXPECT_TRUE(Take().empty());
    g_fakeNow += 1;
    EXPECT_EQ(Step(), TrafficReplay::Result::Ended);
    EXPECT_EQ(Take(), (V{"R 02 02", "R 02 03", "msg Play End"}));
}

TEST_F(TrafficReplayTest, PacingAcrossTheClockWrap) {
    g_fakeNow = 0xFFFFFF00u;
    Open(
        "fffffff0 02_01_\n"
        "10 02_02_\n");  // 32 ms later, across the wrap of the recorded clock
    Step();
    Step();
    EXPECT_EQ(Take(), (V{"start", "R 02 01"}));
    g_fakeNow += 31;
    Step();
    EXPECT_TRUE(Take().empty());
    g_fakeNow += 1;
    Step();
    EXPECT_EQ(Take(), (V{"R 02 02", "msg Play End"}));
}

TEST_F(TrafficReplayTest, WalkLinesAndSentLines) {
    Open(
        "0 go 9,9 0\r\n"         // line 1: sent before the first record
        "1000 02_01_\n"          // line 2
        "0 go 10,12 4465\r\n"    // line 3: counted, not replayed
        "1001 G2468\n"           // line 4
        "\n"                     // line 5: blank
        "1002 02_02_\n"          // line 6
        "0 go 11,12 4470\r\n");  // line 7: the file ends after a sent line
    Step();
    EXPECT_EQ(playMode_, 2);
    Step();
    EXPECT_EQ(Take(), (V{"start", "R 02 01"}));
    EXPECT_EQ(playMode_, 4);
    g_fakeNow += 1;
    Step();
    EXPECT_EQ(Take(), V{"G 2468"});
    EXPECT_EQ(playMode_, 6);
    g_fakeNow += 1;
    EXPECT_EQ(Step(), TrafficReplay::Result::Ended);
    EXPECT_EQ(Take(), (V{"R 02 02", "msg Play End"}));
    EXPECT_EQ(playMode_, -1);
}

TEST_F(TrafficReplayTest, FastForwardToLineN) {
    Open(
        "1000 02_01_\n"
        "1010 G11\n"
        "1020 02_02_\n"
        "1800 02_03_\n"
        "1900 02_04_\n");
    playMode_ = 4;
    EXPECT_EQ(Step(), TrafficReplay::Result::Running);
    // Lines 1 to 3 at once (the walk line skipped), then line 4 paced.
    EXPECT_EQ(Take(), (V{"start", "R 02 01", "R 02 02"}));
    EXPECT_EQ(playMode_, 4);
    Step();
    EXPECT_EQ(Take(), V{"R 02 03"});
    EXPECT_EQ(playMode_, 5);
    g_fakeNow += 0xff;
    Step();
    EXPECT_TRUE(Take().empty());
    g_fakeNow += 1;
    Step();
    EXPECT_EQ(Take(), (V{"R 02 04", "msg Play End"}));
}

TEST_F(TrafficReplayTest, FastForwardPastTheEnd) {
    Open("1000 02_01_\n1001 02_02_\n");
    playMode_ = 50;
    EXPECT_EQ(Step(), TrafficReplay::Result::Ended);
    EXPECT_EQ(Take(), (V{"start", "R 02 01", "R 02 02", "msg Play End"}));
    EXPECT_EQ(playMode_, -10);
}

TEST_F(TrafficReplayTest, EndLines) {
    struct Case {
        const char* file;
        V events;
    } cases[] = {
        {"1000 02_01_\n1001 E\n1002 02_02_\n", {"start", "R 02 01"}},
        {"1000 02_01_\nE\n1002 02_02_\n", {"start", "R 02 01"}},
        {"1000 02_01_\nEnd of the test\n1002 02_02_\n", {"start", "R 02 01"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Open(c.file);
        playMode_ = 1;
        Step();
        g_fakeNow += 10;
        EXPECT_EQ(Step(), TrafficReplay::Result::Ended);
        EXPECT_EQ(Take(), c.events);
        EXPECT_EQ(playMode_, -1);
    }
}

TEST_F(TrafficReplayTest, BrokenFilesAreRefusedWithoutACrash) {
    struct Case {
        std::string file;
        V events;
        int playMode;
    } cases[] = {
        {"", {}, -1},                     // nothing to replay
        {"0 go 1,1 1\r\n", {}, -1},       // only sent lines
        {"not a record file\n", {}, -1},  // failed first read
        {std::string("\xff\xfe\x00\x01garbage", 12), {}, -1},
        {"1000 02_01_\nzz 02_02_\n", {"start", "R 02 01", "msg Play End"}, -1},
        {"1000 02_01_\n123456789 02_02_\n", {"start", "R 02 01", "msg Play End"}, -1},
        // Words that do not start with a value are skipped.
        {"1000 zz_01_\n1000 _\n1000 02_02_\n", {"start", "R 02 02", "msg Play End"}, -10},
        // A time and nothing else is skipped.
        {"1000\n1000 02_02_\n", {"start", "R 02 02", "msg Play End"}, -10},
        // A recording is text: NUL bytes end it.
        {std::string(4096, '\0'), {}, -1},
        {std::string("1000 02_01_\n") + std::string(1 << 16, '\0'), {"start", "R 02 01", "msg Play End"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Open(c.file);
        playMode_ = 1;
        for (int i = 0; i < 3 && playMode_ > 0; ++i) Step();
        EXPECT_EQ(Take(), c.events);
        EXPECT_EQ(playMode_, c.playMode);
    }
}

TEST_F(TrafficReplayTest, MissingFileEndsQuietly) {
    TrafficReplay::Hooks h;
    h.message = [this](const char* t) { events_.push_back(t); };
    TrafficReplay r(std::move(h), dir() + "/none.txt");
    EXPECT_EQ(r.Step(playMode_), TrafficReplay::Result::Ended);
    EXPECT_EQ(playMode_, -1);
    EXPECT_TRUE(events_.empty());
}

TEST_F(TrafficReplayTest, OverlongRecordIsCutToTheBuffer) {
    std::string line = "1000 ";
    for (int i = 0; i < 70000; ++i) line += "41_";
    Open(line + "\n1000 02_07_\n");
    Step();
    Step();
    auto e = Take();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[1].size(), 2 + 3 * (RecordView::kBufferSize - 1) - 1);
    EXPECT_EQ(e[2], "R 02 07");
}

TEST_F(TrafficReplayTest, ParseRecordWord) {
    struct Case {
        const char* word;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"03_0d_e8_03_", {0x03, 0x0d, 0xe8, 0x03, 0}},
        {"1234_05_", {0x12, 0x34, 0x05, 0}},
        {"100_01_", {0x00, 0x01, 0}},  // 256 is not above 256: one byte
        {"101_", {0x01, 0x01, 0}},
        {"ab", {0xab, 0}},         // the last value without '_'
        {"05_zz_06_", {0x05, 0}},  // stops at what is not a value
        {"05x06", {0x05, 0}},
        {"zz", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        uint8_t out[16] = {};
        size_t n = TrafficReplay::ParseRecordWord(c.word, out, sizeof out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + n), c.bytes);
    }
    uint8_t small[3];
    EXPECT_EQ(TrafficReplay::ParseRecordWord("01_02_03_04_", small, sizeof small), 3u);
    EXPECT_EQ(small[2], 0);
    EXPECT_EQ(TrafficReplay::ParseRecordWord("01_", small, 0), 0u);
}

TEST_F(TrafficReplayTest, RecordedTrafficReplaysAsReceived) {
    auto a = RecordBuilder::Short(88).U32(0x01020304).Text("hi").Build();
    auto b = RecordBuilder::Long(34).Text(std::string(300, 'x')).Build();
    {
        g_fakeNow = 0x100;
        TrafficRecorder rec;
        ASSERT_TRUE(rec.BeginFrame());
        rec.Record(a.data(), a.size());
        g_fakeNow = 0x180;
        rec.Record(b.data(), b.size());
    }
    Open(ReadFile("record.txt"));
    Step();
    Step();
    // The short record: bytes 0 .. N as received and the 0 added.
    ASSERT_GE(lastBuffer_.size(), a.size() + 1);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), lastBuffer_.begin()));
    EXPECT_EQ(lastBuffer_[a.size()], 0);
    g_fakeNow += 0x80;
    Step();
    EXPECT_EQ(Take().size(), 4u);
    // The long record comes back whole (bytes 0 .. L + 1 and the 0 added).
    ASSERT_GE(lastBuffer_.size(), b.size() + 1);
    EXPECT_TRUE(std::equal(b.begin(), b.end(), lastBuffer_.begin()));
    EXPECT_EQ(lastBuffer_[b.size()], 0);
}

TEST_F(TrafficReplayTest, ResetStartsAgain) {
    Open("1000 02_01_\n1001 02_02_\n");
    Step();
    Step();
    EXPECT_EQ(Take(), (V{"start", "R 02 01"}));
    replay_->Reset();
    EXPECT_FALSE(replay_->IsOpen());
    playMode_ = 1;
    Step();
    Step();
    EXPECT_EQ(Take(), (V{"start", "R 02 01"}));
}

TEST_F(TrafficReplayTest, NothingWhileLive) {
    Open("1000 02_01_\n");
    playMode_ = 0;
    EXPECT_EQ(Step(), TrafficReplay::Result::Running);
    EXPECT_FALSE(replay_->IsOpen());
    EXPECT_TRUE(Take().empty());
}

}  // namespace
