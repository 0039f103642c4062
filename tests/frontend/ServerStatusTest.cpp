// The server status download and ping: the status file parser and row mapping,
// downloads from a file URL and a local HTTP server (good, broken, too large,
// slow), the ICMP packet rules, and jobs that end cleanly when stopped midway.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <array>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/ServerStatus.h"
#include "platform/HttpDownload.h"
#include "platform/IcmpPing.h"
#include "platform/WebLink.h"
#include "support/ThreadCount.h"

namespace {

using namespace std::chrono_literals;

// One-connection-at-a-time HTTP server on loopback. `reply` is sent whole after
// the request; with `stall` the server sends `reply` and then holds the
// connection open without finishing until it is stopped. Replies() counts the
// replies sent, so a test knows when a download is under way.
class TinyHttpServer {
public:
    TinyHttpServer(std::string reply, bool stall) : reply_(std::move(reply)), stall_(stall) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const char* path = "/status.txt") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Replies() const { return replies_.load(); }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            char buf[2048];
            (void)::recv(c, buf, sizeof buf, 0);
            (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ++replies_;
            if (stall_) {
                std::unique_lock<std::mutex> lock(mutex_);
                stopped_.wait(lock, [this] { return stop_.load(); });
            }
            ::close(c);
        }
    }
    std::string reply_;
    bool stall_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> replies_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    std::thread thread_;
};

std::string HttpOk(const std::string& body) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

DownloadLimits LocalLimits() {
    DownloadLimits l;
    l.protocols = "http,file";
    l.timeout_ms = 5000;
    return l;
}

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// ---- the status file ----

TEST(ServerStatusParse, TakesLinesUntilTheFirstBadOne) {
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, int>> want;
    };
    const Case cases[] = {
        {"10.0.0.1 3\n10.0.0.2 5\n", {{"10.0.0.1", 3}, {"10.0.0.2", 5}}},
        {"10.0.0.1 3\n\n\n  10.0.0.2\t1", {{"10.0.0.1", 3}, {"10.0.0.2", 1}}},  // any white space separates
        {"10.0.0.1 3\n10.0.0.2 0\n10.0.0.3 2\n", {{"10.0.0.1", 3}}},            // state 0 ends the reading
        {"10.0.0.1 6\n", {}},                                                   // state 6 too
        {"10.0.0.1 2\n10.0.256.1 2\n", {{"10.0.0.1", 2}}},                      // octet 256
        {"010.000.000.001 4\n", {{"10.0.0.1", 4}}},                             // stored without leading zeros
        {"10.0.0 4\n", {}},
        {"10.0.0.-1 4\n", {}},
        {"garbage", {}},
        {"", {}},
        {"1.2.3.4 99999999999999999999\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseServerStatus(c.text);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_STREQ(got[i].address, c.want[i].first);
            EXPECT_EQ(got[i].state, c.want[i].second);
        }
    }
}

TEST(ServerStatusParse, KeepsAtMostThirtyEntries) {
    std::string text;
    for (int i = 0; i < 35; ++i) text += "10.0.0." + std::to_string(i) + " 2\n";
    const auto got = ParseServerStatus(text);
    ASSERT_EQ(got.size(), 30u);
    EXPECT_STREQ(got.back().address, "10.0.0.29");
}

TEST(ServerStatusParse, MatchesAddressTextExactlyAndFirstEntryWins) {
    const auto entries = ParseServerStatus("10.0.0.1 3\n10.0.0.1 5\n10.0.0.2 4\n");
    EXPECT_EQ(StatusStateFor(entries, "10.0.0.1"), 3);
    EXPECT_EQ(StatusStateFor(entries, "10.0.0.2"), 4);
    EXPECT_EQ(StatusStateFor(entries, "010.0.0.1"), 0);  // written differently: never matches
    EXPECT_EQ(StatusStateFor(entries, "10.0.0.1 "), 0);
    EXPECT_EQ(StatusStateFor(entries, "game.example"), 0);
}

TEST(ServerStatusRows, PingLevelsIconsAndLabels) {
    const std::pair<int, int> levels[] = {{-1, -1}, {-2, 0},  {0, 5},   {120, 5}, {149, 5}, {150, 4},
                                          {310, 3}, {449, 3}, {450, 2}, {599, 2}, {600, 1}, {700, 1}};
    for (auto [ms, level] : levels) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(PingLevel(ms), level);
    }
    const std::pair<int, int> icons[] = {{1, 0}, {2, 5}, {3, 3}, {4, 2}, {5, 1}};
    for (auto [state, icon] : icons) EXPECT_EQ(ServerStateIcon(state, 4), icon) << state;
    EXPECT_EQ(ServerStateIcon(0, 4), 4);
    EXPECT_EQ(ServerStateIcon(7, kNoPingLevel), kNoPingLevel);
    // A server that cannot be chosen shows the grey icon in front of its own.
    struct RowCase {
        int state, flag, level;
        std::array<int, 2> icons;
    };
    const RowCase rows[] = {{0, 1, 4, {-1, 4}},
                            {3, 1, 4, {-1, 3}},
                            {0, 0, 4, {0, 4}},
                            {0, 0, kNoPingLevel, {0, kNoPingLevel}},
                            {2, -1, 4, {0, 5}}};
    for (const RowCase& c : rows) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.flag << "/" << c.level);
        EXPECT_EQ(ServerRowIcons(c.state, c.flag, c.level), c.icons);
    }

    struct LabelCase {
        int state, flag, line;
        uint32_t colour;
    };
    const LabelCase labels[] = {{1, 9, 2225, 0x111111}, {2, 9, 2226, 0x36F229}, {3, 9, 2227, 0xFB6300},
                                {4, 9, 2228, 0xC3190A}, {5, 9, 2229, 0x9E1421}, {0, 0, 2226, 0x36F229},
                                {0, 5, 2226, 0x36F229}, {0, 6, -1, 0},          {0, -1, -1, 0}};
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.flag);
        const ServerLabel l = ServerLabelFor(c.state, c.flag);
        EXPECT_EQ(l.text_line, c.line);
        if (c.line >= 0) {
            EXPECT_EQ(l.colour, c.colour);
        }
    }
}

// The demo's server list tells the states apart the same way three times: a
// row's label text and colour, the icon beside it, and the legend word printed
// beside that icon. Each state the legend can explain has the label the legend
// gives its icon, and its icon is painted in its label's colour.
TEST(ServerStatusRows, TheDemosLegendNamesEachStateInItsOwnColour) {
    const std::string demo = std::string(VD_SOURCE_DIR) + "/data/demo/";
    std::vector<std::string> texts;
    {
        std::ifstream file(demo + "texts/vl.txt", std::ios::binary);
        ASSERT_TRUE(file);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            texts.push_back(line);
        }
    }
    std::map<int, std::string> legendAt;  // legend word by its line's y
    std::map<int, uint32_t> iconColour;   // speed icon colour by number
    {
        std::ifstream file(demo + "art/art.txt");
        ASSERT_TRUE(file);
        const std::regex legend(R"re(text:250,(\d+),1,"([^"]*)")re");
        const std::regex icon(R"re(^menu/server\.dat menu/server/speed(\d)\.tcb bar \d+ \d+ 0x([0-9A-Fa-f]{6}))re");
        for (std::string line; std::getline(file, line);) {
            std::smatch m;
            if (line.rfind("menu/server.dat menu/server/back.tcb ", 0) == 0)
                for (auto it = std::sregex_iterator(line.begin(), line.end(), legend); it != std::sregex_iterator();
                     ++it)
                    legendAt[std::stoi((*it)[1])] = (*it)[2];
            else if (std::regex_search(line, m, icon))
                iconColour[std::stoi(m[1])] = uint32_t(std::stoul(m[2], nullptr, 16));
        }
    }
    // The legend's icons and the y of each (the screen draws them there).
    const std::map<int, int> legendIconY = {{1, 473}, {2, 487}, {3, 502}, {5, 517}};
    auto lower = [](std::string s) {
        for (char& ch : s) ch = char(std::tolower(uint8_t(ch)));
        return s;
    };
    for (int state = 2; state <= 5; ++state) {
        SCOPED_TRACE(state);
        const ServerLabel label = ServerLabelFor(state, 1);
        ASSERT_GE(label.text_line, 0);
        ASSERT_LT(size_t(label.text_line), texts.size());
        const int icon = ServerStateIcon(state, kNoPingLevel);
        ASSERT_EQ(legendIconY.count(icon), 1u) << "the legend does not show icon " << icon;
        std::string word;
        for (const auto& [y, w] : legendAt)
            if (y >= legendIconY.at(icon) && y < legendIconY.at(icon) + 8) word = w;
        EXPECT_EQ(lower(texts[size_t(label.text_line)]), lower(word)) << "icon " << icon;
        ASSERT_EQ(iconColour.count(icon), 1u);
        EXPECT_EQ(iconColour[icon], label.colour) << "icon " << icon;
    }
}

// ---- downloads ----

TEST(StatusDownloadTest, ReadsAFileUrl) {
    const std::string path = ::testing::TempDir() + "vd_status_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "10.0.0.7 3\n10.0.0.8 5\n";
    StatusDownload job("file://" + path, LocalLimits());
    ASSERT_TRUE(job.Start());
    EXPECT_FALSE(job.Start());  // one download per object
    job.Join();
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.Result(), DownloadResult::Ok);
    EXPECT_EQ(job.StateOf("10.0.0.7"), 3);
    EXPECT_EQ(job.StateOf("10.0.0.8"), 5);
    std::remove(path.c_str());
}

TEST(StatusDownloadTest, ReadsFromALocalHttpServer) {
    TinyHttpServer server(HttpOk("192.168.1.1 2\n"), false);
    StatusDownload job(server.Url(), LocalLimits());
    job.Start();
    job.Join();
    EXPECT_EQ(job.Result(), DownloadResult::Ok);
    ASSERT_EQ(job.Entries().size(), 1u);
    EXPECT_EQ(job.StateOf("192.168.1.1"), 2);
}

TEST(StatusDownloadTest, FailuresLeaveNoStates) {
    struct Case {
        const char* name;
        std::string reply;
        DownloadResult want;
    };
    const Case cases[] = {
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\n1.2.3.4 2", DownloadResult::Failed},
        {"broken reply", "garbage that is no HTTP at all\r\n\r\n", DownloadResult::Failed},
        {"too large", HttpOk(std::string(100 * 1024, '1')), DownloadResult::TooLarge},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n1.2.3.4 2\n", DownloadResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyHttpServer server(c.reply, false);
        StatusDownload job(server.Url(), LocalLimits());
        job.Start();
        job.Join();
        EXPECT_EQ(job.Result(), c.want);
        EXPECT_TRUE(job.Entries().empty());
        EXPECT_EQ(job.StateOf("1.2.3.4"), 0);
    }
}

TEST(StatusDownloadTest, RefusesProtocolsOutsideTheList) {
    const std::string path = ::testing::TempDir() + "vd_status_p" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path) << "10.0.0.7 3\n";
    StatusDownload job("file://" + path);  // the default allows https only
    job.Start();
    job.Join();
    EXPECT_EQ(job.Result(), DownloadResult::Failed);
    EXPECT_EQ(job.StateOf("10.0.0.7"), 0);
    std::remove(path.c_str());
}

TEST(StatusDownloadTest, SlowServerEndsAtTheTimeLimit) {
    TinyHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n1.2.", true);
    DownloadLimits limits = LocalLimits();
    limits.timeout_ms = 300;
    StatusDownload job(server.Url(), limits);
    const auto t0 = std::chrono::steady_clock::now();
    job.Start();
    job.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
    EXPECT_EQ(job.Result(), DownloadResult::TimedOut);
    EXPECT_TRUE(job.Entries().empty());
}

TEST(StatusDownloadTest, DestroyedInTheMiddleOfADownloadLeavesNoThread) {
    TinyHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n1.2.", true);
    const auto t0 = std::chrono::steady_clock::now();
    {
        StatusDownload job(server.Url(), LocalLimits());  // 5 s time limit
        job.Start();
        ASSERT_TRUE(WaitFor([&] { return server.Replies() == 1; }));  // the body is under way
        EXPECT_FALSE(job.Finished());
    }  // Stop and Join in the destructor
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
}

TEST(StatusDownloadTest, StopEndsTheJobAsCancelled) {
    TinyHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n1.2.", true);
    StatusDownload job(server.Url(), LocalLimits());
    job.Start();
    ASSERT_TRUE(WaitFor([&] { return server.Replies() == 1; }));  // the body is under way
    job.Stop();
    job.Join();
    EXPECT_EQ(job.Result(), DownloadResult::Cancelled);
}

// ---- ping ----

TEST(IcmpPingTest, ChecksumVectors) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t want;
    };
    const Case cases[] = {
        {{}, 0xFFFF},
        {{0x01}, 0xFFFE},
        {{0x01, 0x02}, 0xFDFE},                                      // word 0x0201
        {{0xFF, 0xFF, 0x01, 0x00}, 0xFFFE},                          // 0xFFFF + 1 folds to 1
        {{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}, 0x0D22},  // RFC 1071's example, byte-swapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(IcmpPing::Checksum(c.bytes.data(), c.bytes.size()), c.want);
    }
}

TEST(IcmpPingTest, EchoRequestLayoutChecksToZero) {
    uint8_t p[IcmpPing::kPacketSize];
    IcmpPing::BuildEchoRequest(p, 1, 1, 0x11223344);
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[4], 1);
    EXPECT_EQ(p[5], 0);
    EXPECT_EQ(p[6], 1);
    EXPECT_EQ(p[7], 0);
    EXPECT_EQ(p[12], 0x44);
    EXPECT_EQ(p[15], 0x11);
    EXPECT_EQ(p[16], 0x20);
    EXPECT_EQ(p[47], 0x3F);
    // A packet with its checksum in place sums to zero.
    EXPECT_EQ(IcmpPing::Checksum(p, sizeof p), 0);
}

TEST(IcmpPingTest, OnlyOurEchoReplyCounts) {
    const uint8_t reply[8] = {0, 0, 0, 0, 0x34, 0x12, 1, 0};
    const uint8_t unreachable[8] = {3, 1, 0, 0, 0x34, 0x12, 1, 0};
    const uint8_t request[8] = {8, 0, 0, 0, 0x34, 0x12, 1, 0};
    const uint8_t otherSeq[8] = {0, 0, 0, 0, 0x34, 0x12, 2, 0};
    EXPECT_TRUE(IcmpPing::IsEchoReply(reply, 8, 0x1234, 1));
    EXPECT_TRUE(IcmpPing::IsEchoReply(reply, 8, -1, 1));
    EXPECT_FALSE(IcmpPing::IsEchoReply(reply, 8, 0x1235, 1));
    EXPECT_FALSE(IcmpPing::IsEchoReply(reply, 7, 0x1234, 1));
    EXPECT_FALSE(IcmpPing::IsEchoReply(unreachable, 8, 0x1234, 1));
    EXPECT_FALSE(IcmpPing::IsEchoReply(request, 8, 0x1234, 1));
    EXPECT_FALSE(IcmpPing::IsEchoReply(otherSeq, 8, 0x1234, 1));
}

TEST(IcmpPingTest, LoopbackIsMeasuredOrNotMeasured) {
    std::atomic<bool> cancel{false};
    // Where the system allows no unprivileged ICMP socket this is "not measured".
    const int r = IcmpPing::Run(1, "127.0.0.1", cancel);
    EXPECT_TRUE(r == IcmpPing::kNotMeasured || r >= 0) << r;
    EXPECT_EQ(IcmpPing::Run(1, "", cancel), IcmpPing::kNotMeasured);
    EXPECT_EQ(IcmpPing::Run(0, "127.0.0.1", cancel), IcmpPing::kNotMeasured);
    cancel = true;
    EXPECT_EQ(IcmpPing::Run(1, "127.0.0.1", cancel), IcmpPing::kNotMeasured);
}

TEST(PingChainTest, MeasuresOneAtATimeInOrder) {
    // One at a time: every measurement runs on the chain's one thread (kernel
    // thread ids, which a later thread does not take over as it may a joined
    // thread's std::thread::id).
    std::vector<std::string> order;
    std::vector<pid_t> threads;
    PingChain chain([&](int tries, const std::string& host, const std::atomic<bool>&) {
        order.push_back(host);
        threads.push_back(::gettid());
        return host == "slow" ? 700 : host == "dead" ? IcmpPing::kNoAnswer : 120;
    });
    EXPECT_EQ(chain.Result(0), IcmpPing::kNotMeasured);
    ASSERT_TRUE(chain.Start({{0, 0, 1, "fast"},
                             {1, 0, 0, "skipped"},
                             {2, 0, 1, "slow"},
                             {3, 0, 1, "dead"},
                             {100, 0, 1, "out of range"},
                             {4, 30, 1, "out of range"}}));
    chain.Join();
    EXPECT_TRUE(chain.Finished());
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], ::gettid());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow", "dead"}));
    EXPECT_EQ(chain.Result(0), 120);
    EXPECT_EQ(chain.Result(1), IcmpPing::kNotMeasured);
    EXPECT_EQ(chain.Result(2), 700);
    EXPECT_EQ(chain.Result(3), IcmpPing::kNoAnswer);
    EXPECT_EQ(chain.Result(100), IcmpPing::kNotMeasured);
    EXPECT_EQ(PingLevel(chain.Result(3)), 0);
}

TEST(PingChainTest, DestroyedInTheMiddleOfAPingLeavesNoThread) {
    std::atomic<bool> measuring{false};
    std::atomic<int> calls{0};
    const auto t0 = std::chrono::steady_clock::now();
    {
        PingChain chain([&](int, const std::string&, const std::atomic<bool>& cancel) {
            ++calls;
            measuring = true;
            while (!cancel.load()) std::this_thread::sleep_for(1ms);  // a host that never answers
            return IcmpPing::kNotMeasured;
        });
        chain.Start({{0, 0, 1, "a"}, {1, 0, 1, "b"}});
        ASSERT_TRUE(WaitFor([&] { return measuring.load(); }));
        EXPECT_FALSE(chain.Finished());
    }
    EXPECT_EQ(calls.load(), 1);  // the chain stopped, it did not go on to "b"
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
}

TEST(PingChainTest, RealPingStoppedMidwayEndsQuickly) {
    std::atomic<bool> measuring{false};
    const auto t0 = std::chrono::steady_clock::now();
    {
        PingChain chain([&](int tries, const std::string& host, const std::atomic<bool>& cancel) {
            measuring = true;
            return IcmpPing::Run(tries, host.c_str(), cancel);
        });
        chain.Start({{0, 0, 3, "127.0.0.1"}, {1, 0, 3, "127.0.0.1"}});
        ASSERT_TRUE(WaitFor([&] { return measuring.load(); }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
}

int ThreadCount() { return thread_count::Now(); }

// What the server list owns: one download and one ping chain, ended together
// with the screen while both are still waiting.
TEST(ServerStatusJobs, EndingTheOwnerMidwayLeavesNoThread) {
    TinyHttpServer server("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n1.2.", true);
    // A thread an earlier test ended may still be on its way out on a busy
    // machine.
    const int before = thread_count::Settled();
    std::atomic<bool> pinging{false};
    struct Screen {
        Screen(const std::string& url, PingChain::Measure measure)
            : status(url, LocalLimits()), pings(std::move(measure)) {}
        StatusDownload status;
        PingChain pings;
    };
    auto screen = std::make_unique<Screen>(server.Url(), [&](int, const std::string&, const std::atomic<bool>& cancel) {
        pinging = true;
        while (!cancel.load()) std::this_thread::sleep_for(1ms);
        return IcmpPing::kNotMeasured;
    });
    screen->status.Start();
    screen->pings.Start({{0, 0, 1, "host"}});
    ASSERT_TRUE(WaitFor([&] { return pinging.load() && server.Replies() == 1; }));
    EXPECT_FALSE(screen->status.Finished());
    EXPECT_EQ(ThreadCount(), before + 2);
    const auto t0 = std::chrono::steady_clock::now();
    screen.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    // A joined thread leaves the process's task list a moment after the join
    // returns; one that was left running never does (and a thread of an earlier
    // test may still leave meanwhile).
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() <= before; }))
        << ThreadCount() << " threads, " << before << " before";
}

// ---- web links ----

TEST(WebLinkTest, OnlyHttpAndHttpsWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/", true},
        {"HTTPS://example.org/pay?x=1", true},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"http://-evil", false},
        {"http://exa mple.org", false},
        {"http://example.org/\n--flag", false},
        {"", false},
        {nullptr, false},
    };
    for (auto [url, ok] : cases) {
        SCOPED_TRACE(url ? url : "null");
        EXPECT_EQ(IsWebLink(url), ok);
    }
    EXPECT_FALSE(OpenWebLinkWithDesktop("file:///etc/passwd"));  // refused before anything starts
}

}  // namespace
