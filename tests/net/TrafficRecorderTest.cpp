#include "net/TrafficRecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Config.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "support/CoreFixture.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"

namespace {

class TrafficRecorderTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_recordLogPath.clear();
        g_record = 1;
        g_playMode = 0;
        InstallFakeClock(0);
    }
    void TearDown() override {
        g_recordLogCapBytes = kRecordLogCapBytes;
        SetClockSource(nullptr);
        CoreFixture::TearDown();
    }
    std::string Log() const { return ReadFile("record.txt"); }
};

// A long play's recording stays bounded: past the cap the file becomes the
// older one (replacing an earlier older one) and a new one starts.
TEST_F(TrafficRecorderTest, TheRecordingIsCappedWithOneOlderFileKept) {
    g_recordLogCapBytes = 1000;
    const std::vector<uint8_t> rec(60, 0x22);  // a line of 3 * 60 + 7 bytes
    std::vector<uint8_t> r = rec;
    r[0] = 59;
    for (int frame = 0; frame < 100; ++frame) {
        TrafficRecorder recorder;
        ASSERT_TRUE(recorder.BeginFrame());
        for (int i = 0; i < 3; ++i) recorder.Record(r.data(), r.size(), 0x100);
        recorder.EndFrame();
        RecordGo("123");
        RecordLine(0, "walk 1\r\n");
    }
    const size_t frame = 3 * (3 * 60 + 6) + 10 + 10;  // what one frame above writes, at most
    EXPECT_LE(Log().size(), 1000 + frame);
    EXPECT_GE(ReadFile("record.old.txt").size(), 1000u);
    EXPECT_LE(ReadFile("record.old.txt").size(), 1000 + frame);
    EXPECT_EQ(OlderRecordLogFile(), dir() + "/record.old.txt");
    DeleteRecordLog();
    EXPECT_FALSE(FileExists((dir() + "/record.old.txt").c_str()) || FileExists((dir() + "/record.txt").c_str()));
}

TEST_F(TrafficRecorderTest, ReceivedRecordLines) {
    std::vector<uint8_t> shortRec = {0x03, 0x0d, 0xe8, 0x03};
    auto longRec = RecordBuilder::Long(34).Text("ab").Build();  // ff ff 06 00 22 61 62 00 00
    std::vector<uint8_t> zeroFirst = {0x00, 0x05};
    std::vector<uint8_t> cut = {0x09, 0x01, 0x02};  // N beyond what arrived
    {
        TrafficRecorder rec;
        ASSERT_TRUE(rec.BeginFrame());
        rec.Record(shortRec.data(), shortRec.size(), 0x1a2b);
        rec.Record(zeroFirst.data(), zeroFirst.size(), 0x1a2c);
        rec.Record(longRec.data(), longRec.size(), 0x1a2d);
        rec.Record(cut.data(), cut.size(), 0x1a2e);
        rec.EndFrame();
    }
    EXPECT_EQ(Log(),
              "1a2b 03_0d_e8_03_\n"
              "1a2d ff_ff_06_00_22_61_62_00_\n"  // bytes 0 .. L + 1
              "1a2e 09_01_02_\n");
}

TEST_F(TrafficRecorderTest, GreetingKeyIsNotStored) {
    std::vector<uint8_t> key(32, 0xAB);
    auto greeting = RecordBuilder::Short(73).U8(1).Bytes({1, 2}).Bytes(key).U32(0x11223344).Build();
    char out[512];
    FormatRecordHex(greeting.data(), greeting.size(), out, sizeof out);
    std::string line(out);
    EXPECT_EQ(line.find("ab_"), std::string::npos);
    EXPECT_NE(line.find("49_01_01_02_00_00_"), std::string::npos);  // key bytes written as 0
    EXPECT_NE(line.find("44_33_22_11_00_"), std::string::npos);     // the time stays

    // The long form carries the key 3 bytes further on: masked as well.
    auto longGreeting = RecordBuilder::Long(73).U8(1).Bytes({1, 2}).Bytes(key).U32(0x11223344).Build();
    FormatRecordHex(longGreeting.data(), longGreeting.size(), out, sizeof out);
    line = out;
    SCOPED_TRACE(line);
    EXPECT_EQ(line.find("ab_"), std::string::npos);
    EXPECT_NE(line.find("49_01_01_02_00_00_"), std::string::npos);
    EXPECT_NE(line.find("44_33_22_11_"), std::string::npos);

    // Other records of type 73 are written as they came.
    auto other = RecordBuilder::Short(73).U8(3).Bytes(key).Build();
    FormatRecordHex(other.data(), other.size(), out, sizeof out);
    EXPECT_NE(std::string(out).find("ab_ab_"), std::string::npos);
}

TEST_F(TrafficRecorderTest, SentLoginLinesKeepOnlyTheirKeyword) {
    const struct {
        const char* line;
        const char* recorded;
    } cases[] = {
        {"LOGIN alice 0123ABCD\r\n", "LOGIN *\r\n"},
        {"LOGIN3 bob ticket 7 1 2 3\r\n", "LOGIN3 *\r\n"},
        {"LOGIN2 tk 5 812\r\n", "LOGIN2 *\r\n"},
        {"LOGIN alice pw", "LOGIN *"},
        {"go 10,12 4465\r\n", "go 10,12 4465\r\n"},
        {"LOGIN", "LOGIN"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MaskSecretLine(c.line), c.recorded);
    }
    g_fakeNow = 0x10;
    RecordLine(0, "LOGIN alice secret 812\r\n");
    EXPECT_EQ(Log().find("secret"), std::string::npos);
}

TEST_F(TrafficRecorderTest, FormatIsBoundedByTheOutput) {
    std::vector<uint8_t> rec = {0x04, 0x01, 0x02, 0x03, 0x00};
    char out[8];
    EXPECT_EQ(FormatRecordHex(rec.data(), rec.size(), out, sizeof out), 6u);  // whole bytes only
    EXPECT_STREQ(out, "04_01_");
    EXPECT_EQ(FormatRecordHex(rec.data(), rec.size(), out, 1), 0u);
    EXPECT_STREQ(out, "");
}

TEST_F(TrafficRecorderTest, SentLinesAndWalkPaths) {
    g_fakeNow = 0xabc;
    RecordLine(0, "go 10,12 4465\r\n");
    RecordLine(-1, "a note");
    RecordLine(0x20, "x\r\n");
    RecordGo("2468");
    RecordGo("127.0.0.1:8888");
    EXPECT_EQ(Log(),
              "0 go 10,12 4465\r\n"
              "a note\n"
              "20 x\r\n"
              "abc G2468\n"
              "abc G127.0.0.1:8888\n");
}

TEST_F(TrafficRecorderTest, SwitchesStopRecording) {
    struct Case {
        int record, playMode;
    } cases[] = {{0, 0}, {1, 1}, {1, -1}, {1, -10}};
    for (const auto& c : cases) {
        g_record = c.record;
        g_playMode = c.playMode;
        RecordLine(0, "go 1,1 1\r\n");
        RecordGo("1");
    }
    EXPECT_FALSE(Exists("record.txt"));
}

TEST_F(TrafficRecorderTest, DeleteStartsANewRecording) {
    RecordGo("1");
    ASSERT_TRUE(Exists("record.txt"));
    DeleteRecordLog();
    EXPECT_FALSE(Exists("record.txt"));
}

}  // namespace
