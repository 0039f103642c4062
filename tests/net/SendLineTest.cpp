#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/Charset.h"
#include "core/Config.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "support/CoreFixture.h"

namespace {

std::vector<uint8_t> InvertedBytes(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    for (auto& b : out) b = uint8_t(~b);
    return out;
}

class SendLineTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        net_ = std::make_unique<NetLink>();  // waiting for a greeting: lines go out exactly as given
        g_net = net_.get();
        filter_ = std::make_unique<BanFilter>(500);
        g_banFilter = filter_.get();
        g_sendLineHooks.banned_word = [this](const char* notice) { notices.push_back(notice); };
        auto list = InvertedBytes("foo\r\nbar\r\nxy\na\n");
        g_banFilter->LoadBytes(list.data(), list.size());
    }
    void TearDown() override {
        g_sendLineHooks = {};
        g_net = nullptr;
        net_.reset();
        g_banFilter = nullptr;
        filter_.reset();
        CoreFixture::TearDown();
    }
    // Sends a copy of `line` and returns what reached the connection ("" = nothing).
    std::string Send(const std::string& line, int* result = nullptr) {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        int r = SendLine(buf.data(), int(line.size()));
        if (result) *result = r;
        return Sent();
    }
    std::string Sent() {
        if (!g_net) return std::string();
        unsigned char cmd[NetLink::kCommandBufferSize];
        int n = g_net->PopCommand(cmd);
        return n > 2 ? std::string(cmd + 2, cmd + n) : std::string();
    }
    void DropFilter() {
        g_banFilter = nullptr;
        filter_.reset();
    }
    void DropLink() {
        g_net = nullptr;
        net_.reset();
    }
    std::vector<std::string> notices;  // what the player was told

private:
    std::unique_ptr<NetLink> net_;
    std::unique_ptr<BanFilter> filter_;
};

TEST_F(SendLineTest, ChatAndLoginLinesAreMaskedByKeyword) {
    struct Case {
        const char* line;
        const char* sent;
    } cases[] = {
        // Every occurrence is masked, a word said again included.
        {"say foo bar foo\r\n", "say *** *** ***\r\n"},
        {"say foo foo foo foo xy\r\n", "say *** *** *** *** **\r\n"},
        {"sayx foo\r\n", "sayx ***\r\n"},      // plain prefix test
        {"tell a xy\r\n", "tell a **\r\n"},    // the last two bytes before CR LF
        {"chat a b\r\n", "chat a b\r\n"},      // a one-byte word never matches
        {"go foo bar\r\n", "go foo bar\r\n"},  // not a filtered keyword
        {"ctfo\n", "ctfo\n"},                  // five bytes: never filtered
        {"rumor foo\r\n", "rumor ***\r\n"},
        {"\nsay foo\r\n", "\nsay foo\r\n"},  // the keyword must come first
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string expect = c.sent;
        if (expect[0] == '\n') expect.erase(0, 1);  // the leading line feed goes
        EXPECT_EQ(Send(c.line), expect);
    }
}

TEST_F(SendLineTest, MaskedLineTellsThePlayer) {
    EXPECT_EQ(Send("say foo\r\n"), "say ***\r\n");
    EXPECT_EQ(notices, std::vector<std::string>{kBannedWordNotice});
    EXPECT_EQ(Send("say fine\r\n"), "say fine\r\n");
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(SendLineTest, LoginLineWithABannedWordIsNotSent) {
    int result = -1;
    EXPECT_EQ(Send("LOGIN 1 barbie\r\n", &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(notices, std::vector<std::string>{kBannedWordNotice});
    EXPECT_EQ(Send("LOGIN 1 ok\r\n", &result), "LOGIN 1 ok\r\n");
    EXPECT_EQ(result, 1);
}

TEST_F(SendLineTest, NoFilterInGmModeOrWithoutTheList) {
    g_gmMode = 1;
    EXPECT_EQ(Send("say foo\r\n"), "say foo\r\n");
    g_gmMode = 0;
    DropFilter();
    EXPECT_EQ(Send("say foo\r\n"), "say foo\r\n");
}

TEST_F(SendLineTest, Big5LinesAreConvertedAndNotFiltered) {
    CharsetTable table(dir());
    const uint8_t lead = 0xA4, trail = 0x40;  // converts to D2 BB
    table.big5_to_gbk[size_t((lead - 0x81) * CharsetTable::kTrails + (trail - 0x40))] = 0xBBD2;
    g_charsetTable = &table;
    g_systemCodePage = 1;
    EXPECT_EQ(Send("say foo \xA4\x40\r\n"), "say foo \xD2\xBB\r\n");
    g_charsetTable = nullptr;
}

TEST_F(SendLineTest, RefusedLinesReportZero) {
    int result = -1;
    EXPECT_EQ(Send(std::string(2046, 'x'), &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Send(std::string(2045, 'x'), &result).size(), 2045u);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(SendLine(nullptr, 3), 0);
    DropLink();
    EXPECT_EQ(Send("go 1\r\n", &result), "");
    EXPECT_EQ(result, 0);
}

// A line the connection does not take is never refused without a word: a raw
// line past the 2,045 bytes the connection takes is told as too long, and a
// line its full queue has no room for is told as not sent. Every line that was
// reported as sent reaches the connection whole, in order.
TEST_F(SendLineTest, LinesTheConnectionDoesNotTakeAreToldToThePlayer) {
    int too_long = 0, not_queued = 0;
    g_sendLineHooks.line_too_long = [&too_long] { ++too_long; };
    g_sendLineHooks.line_not_queued = [&not_queued] { ++not_queued; };
    int result = -1;
    EXPECT_EQ(Send(std::string(2046, 'x'), &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(too_long, 1) << "a raw line too long to send went without a word";
    // Three lines of 1,500 bytes with nobody emptying the queue.
    std::vector<std::string> accepted;
    for (char c : {'a', 'b', 'c'}) {
        std::string line(1500, c);
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        if (SendLine(buf.data(), int(line.size())) == 1) accepted.push_back(line);
    }
    ASSERT_GE(accepted.size(), 1u);
    EXPECT_EQ(not_queued, 3 - int(accepted.size())) << "a line the queue had no room for went without a word";
    std::vector<std::string> sent;
    for (std::string s; !(s = Sent()).empty();) sent.push_back(s);
    EXPECT_EQ(sent, accepted) << "a line reported as sent was dropped";
    EXPECT_EQ(too_long, 1);
}

// The keep-alive counts from the last line that went out; a refused one does not count.
TEST_F(SendLineTest, LinesSentAreStamped) {
    const uint32_t before = timeGetTime();
    EXPECT_EQ(Send("go 1\r\n").size(), 6u);
    const uint32_t stamped = LastLineSentAt();
    EXPECT_NE(stamped, 0u);
    EXPECT_GE(int32_t(stamped - before), 0);
    EXPECT_LE(int32_t(stamped - timeGetTime()), 0);
    g_net->last_line_at = 1;
    EXPECT_EQ(Send(std::string(2046, 'x')), "");
    EXPECT_EQ(LastLineSentAt(), 1u);
    DropLink();
    EXPECT_EQ(LastLineSentAt(), 0u);
}

TEST_F(SendLineTest, TimedLinesCarryTheServerTime) {
    long long before = std::time(nullptr);
    ASSERT_EQ(SendLineTimed("go 10,20 123\r\n"), 1);
    long long after = std::time(nullptr);
    std::string sent = Sent();
    ASSERT_EQ(sent.substr(0, 13), "go 10,20 123 ");
    ASSERT_EQ(sent.substr(sent.size() - 2), "\r\n");
    long long t = std::stoll(sent.substr(13, sent.size() - 15));
    // Without a stored server time the value is the local clock's.
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
    EXPECT_GE(ServerTimeNow(), int(before));
}

TEST_F(SendLineTest, TimedLinesThatDoNotFitAreRefused) {
    int told = 0;
    g_sendLineHooks.line_too_long = [&told] { ++told; };
    std::string fits = "go " + std::string(230, '1') + "\r\n";  // 233 + " " + 10 digits + CR LF + NUL
    EXPECT_EQ(SendLineTimed(fits.c_str()), 1);
    EXPECT_FALSE(Sent().empty());
    EXPECT_EQ(told, 0);
    std::string too_long = "go " + std::string(250, '1') + "\r\n";
    EXPECT_EQ(SendLineTimed(too_long.c_str()), 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(told, 1) << "a refused line must not go without a word";
    EXPECT_EQ(SendLineTimed("go 1,2"), 0);  // no CR LF
    EXPECT_EQ(SendLineTimed(nullptr), 0);
}

// Formatted lines: sent whole with the given end, or, when too long to send, not
// at all and with a word to the player; never cut.
TEST_F(SendLineTest, FormattedLinesGoWholeOrNotAtAllWithAWord) {
    int told = 0;
    g_sendLineHooks.line_too_long = [&told] { ++told; };
    struct Case {
        std::string text;
        bool sent;
    };
    const Case cases[] = {
        {"talk 2a# info.2.7." + std::string(300, 's') + "\r\n", true},  // past the old 256 bytes
        {std::string(kFormattedLineSize - 1, 'x'), true},
        {std::string(kFormattedLineSize, 'x'), false},
        {std::string(5000, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        told = 0;
        EXPECT_EQ(SendLineF("%s", c.text.c_str()), c.sent ? 1 : 0);
        EXPECT_EQ(Sent(), c.sent ? c.text : std::string());
        EXPECT_EQ(told, c.sent ? 0 : 1);
    }
}

}  // namespace
