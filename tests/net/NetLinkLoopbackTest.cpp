// Client against the scripted server on loopback, both in this process.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "TestServer.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "support/NetTestUtil.h"
#include "support/ProgramDirFixture.h"

namespace {

constexpr int kWait = 5000;

// A program folder of its own: the walk lines it sends are recorded there.
class Loopback : public ProgramDirFixture {
protected:
    void SetUp() override {
        ProgramDirFixture::SetUp();
        ASSERT_TRUE(server.Listen());
        link = std::make_unique<NetLink>();
        link->resync_pause_ms = 0;
    }
    void TearDown() override {
        link.reset();
        EXPECT_EQ(g_netBusy.load(), 0);
        ProgramDirFixture::TearDown();
    }
    // Connects and takes the "connected" status.
    void ConnectClient() {
        link->Connect(server.Address().c_str());
        ASSERT_TRUE(server.Accept(kWait));
        ASSERT_EQ(NextRecord(*link), Status(NetStatusConnected));
    }
    bool SendLineText(const std::string& s) { return link->Send(s.data(), int(s.size())) == 1; }
    bool WaitState(HandshakeState s) {
        return WaitFor([&] { return link->State() == s; }, kWait);
    }

    TestServer server;
    std::unique_ptr<NetLink> link;
};

TEST_F(Loopback, PlainGreetingThenPlainRecordsAndPaddedLines) {
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    ByteVec rec = TestServer::ShortRecord(3, {1, 2, 3, 4});
    ASSERT_TRUE(server.SendRecords(rec));
    EXPECT_EQ(NextRecord(*link), rec);

    server.StartReader();
    ASSERT_TRUE(SendLineText("say hi\r\n"));
    ASSERT_TRUE(server.WaitLines(1, kWait));
    EXPECT_EQ(server.Lines()[0], "say hi\r\n");
    EXPECT_EQ(server.Wire().size(), 16u);
}

// Seven bytes that come first and alone are the greeting, whatever bytes 0-3
// hold (bytes that frame as no record, as padding, as a record of their own);
// a plain one makes the link plain at once, so a line sent before the next
// record goes out padded, and the record that follows arrives whatever its
// type. The same greeting with that record in one segment keeps it too; a
// server without a greeting whose first bytes cannot be one loses nothing.
TEST_F(Loopback, APlainGreetingAloneOrWithTheNextRecordLosesNoRecord) {
    ByteVec session(39, 0x11);
    session[0] = 1;
    struct Named {
        const char* what;
        ByteVec bytes;
    };
    const Named greetings[] = {{"a greeting that frames as no record", {1, 2, 3, 4, 0, 0, 0}},
                               {"a greeting of zeros", {0, 0, 0, 0, 0, 0, 0}},
                               {"a greeting that frames as a record", TestServer::ShortRecord(40, {1, 0, 0, 5})}};
    const Named records[] = {{"status 6", Status(6)},
                             {"a chat line", TestServer::ShortRecord(62, ByteVec{'h', 'e', 'l', 'l', 'o', 0})},
                             {"the session greeting", TestServer::ShortRecord(73, session)}};
    const ByteVec padded = {'s', 'a', 'y', ' ', 'h', 'i', '\r', '\n', 0, 0, 0, 0, 0, 0, 0, 0};
    for (const Named& g : greetings) {
        ASSERT_EQ(g.bytes.size(), 7u);
        for (const Named& r : records) {
            for (bool alone : {true, false}) {
                SCOPED_TRACE(testing::Message() << g.what << ", then " << r.what << (alone ? " apart" : " at once"));
                // Each case in its own call: a failed step ends only its case.
                [&] {
                    TestServer s;
                    ASSERT_TRUE(s.Listen());
                    NetLink l;
                    l.resync_pause_ms = 0;
                    l.Connect(s.Address().c_str());
                    ASSERT_TRUE(s.Accept(kWait));
                    ASSERT_EQ(NextRecord(l), Status(NetStatusConnected));
                    if (alone) {
                        ASSERT_TRUE(s.SendRaw(g.bytes));
                        ASSERT_TRUE(WaitFor([&] { return l.State() == HandshakePlain; }, kWait))
                            << "the greeting was not taken";
                        ASSERT_EQ(l.Send("say hi\r\n", 8), 1);
                        EXPECT_EQ(s.ReadRaw(16, kWait), padded);
                        ASSERT_TRUE(s.SendRaw(r.bytes));
                    } else {
                        ByteVec both = g.bytes;
                        both.insert(both.end(), r.bytes.begin(), r.bytes.end());
                        ASSERT_TRUE(s.SendRaw(both));
                    }
                    EXPECT_EQ(NextRecord(l, kWait), r.bytes);
                    EXPECT_EQ(l.State(), HandshakePlain);
                    EXPECT_TRUE(DrainRecords(l).empty());
                    if (!alone) {
                        ASSERT_EQ(l.Send("say hi\r\n", 8), 1);
                        EXPECT_EQ(s.ReadRaw(16, kWait), padded);
                    }
                }();
            }
        }
    }
    // Without a greeting: the first record's byte 4 is no plain flag and more
    // comes with it, so those bytes are no greeting.
    TestServer s;
    ASSERT_TRUE(s.Listen());
    NetLink l;
    l.Connect(s.Address().c_str());
    ASSERT_TRUE(s.Accept(kWait));
    ASSERT_EQ(NextRecord(l), Status(NetStatusConnected));
    ByteVec stream;
    for (const Named& r : records) stream.insert(stream.end(), r.bytes.begin(), r.bytes.end());
    ASSERT_NE(stream[4], 0);
    ASSERT_TRUE(s.SendRaw(stream));
    for (const Named& r : records) EXPECT_EQ(NextRecord(l, kWait), r.bytes) << r.what;
    EXPECT_EQ(l.State(), HandshakePlain);
}

TEST_F(Loopback, FortyBytesWithoutGreetingAreFramedAsPlain) {
    ConnectClient();
    ByteVec stream;
    for (int i = 0; i < 8; ++i) {
        ByteVec r = TestServer::ShortRecord(uint8_t(10 + i), {uint8_t(i)});
        stream.insert(stream.end(), r.begin(), r.end());
    }
    ASSERT_EQ(stream.size(), 32u);
    ByteVec tail = TestServer::ShortRecord(20, {1, 2, 3, 4, 5, 6, 7, 8});
    stream.insert(stream.end(), tail.begin(), tail.end());
    ASSERT_TRUE(server.SendRaw(stream));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(NextRecord(*link)[1], 10 + i);
    EXPECT_EQ(NextRecord(*link), tail);
    EXPECT_EQ(link->State(), HandshakePlain);
}

TEST_F(Loopback, LineBeforeAndAfterTheKeyExchange) {
    ConnectClient();
    // Before the greeting the line goes out as it is: no padding, no cipher.
    ASSERT_TRUE(SendLineText("early\r\n"));
    EXPECT_EQ(server.ReadRaw(7, kWait), ByteVec({'e', 'a', 'r', 'l', 'y', '\r', '\n'}));

    ASSERT_TRUE(server.Handshake(1));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    server.StartReader();
    ASSERT_TRUE(SendLineText("LOGIN user\r\n"));
    ASSERT_TRUE(server.WaitLines(1, kWait));
    EXPECT_EQ(server.Lines()[0], "LOGIN user\r\n");
    ByteVec wire = server.Wire();
    ASSERT_EQ(wire.size(), 16u);
    EXPECT_NE(std::string(wire.begin(), wire.begin() + 5), "LOGIN");

    ByteVec rec = TestServer::LongRecord(40, ByteVec(100, 0x42));
    ASSERT_TRUE(server.SendRecords(rec));
    EXPECT_EQ(NextRealRecord(*link), rec);
    EXPECT_EQ(link->State(), HandshakeRunning);
}

TEST_F(Loopback, KeyBlockInChunksAndTrailingCipherBytes) {
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(1, 7));
    ASSERT_TRUE(server.ReadKeyReply(kWait));
    ByteVec key(32);
    for (int i = 0; i < 32; ++i) key[size_t(i)] = uint8_t(200 - i);
    ByteVec block = server.MakeKeyBlock(key, 1);
    ASSERT_EQ(block.size(), 65u);
    ASSERT_TRUE(server.SetSessionKey(key));
    ByteVec rec = TestServer::ShortRecord(9, ByteVec(25, 0x61));  // 28 bytes: two blocks
    ByteVec wire = server.Encipher(rec);
    ASSERT_EQ(wire.size(), 32u);
    // 40 and 25 bytes of key block, 20 cipher bytes with its end, then the last 12.
    ByteVec first = block;
    first.insert(first.end(), wire.begin(), wire.begin() + 20);
    ASSERT_TRUE(server.SendChunks(first, {40}));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    EXPECT_FALSE(link->WaitIncoming(30));
    ASSERT_TRUE(server.SendRaw(ByteVec(wire.begin() + 20, wire.end())));
    EXPECT_EQ(NextRealRecord(*link), rec);
}

TEST_F(Loopback, CipherModeTwoWithoutTheModuleRunsAes) {
    ConnectClient();
    ASSERT_TRUE(server.Handshake(2));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    EXPECT_EQ(link->cipher_mode.load(), 2);
    server.StartReader();
    ASSERT_TRUE(SendLineText("tell x 1\r\n"));
    ASSERT_TRUE(server.WaitLines(1, kWait));
    EXPECT_EQ(server.Lines()[0], "tell x 1\r\n");
    ByteVec rec = TestServer::ShortRecord(5, {1});
    ASSERT_TRUE(server.SendRecords(rec));
    EXPECT_EQ(NextRealRecord(*link), rec);
}

TEST_F(Loopback, KeyBlockOfTheWrongSizeFailsTheLink) {
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(1));
    ASSERT_TRUE(server.ReadKeyReply(kWait));
    ASSERT_TRUE(server.SendRaw(server.MakeKeyBlock(ByteVec(33, 1), 1)));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnectFailed));
    server.StartReader();
    EXPECT_TRUE(server.WaitClientClosed(kWait));
    EXPECT_NE(link->State(), HandshakeKeyed);
}

TEST_F(Loopback, RefusedConnectionGivesStatusTwo) {
    std::string address = server.Address();
    server.StopListening();
    link->Connect(address.c_str());
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnectFailed));
}

TEST_F(Loopback, AddressTooLongGivesStatusTwo) {
    link->Connect(std::string(60, '1').c_str());
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnectFailed));
    link->Connect(nullptr);
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnectFailed));
}

TEST_F(Loopback, HashSeparatesThePortLikeAColon) {
    link->Connect(("127.0.0.1#" + std::to_string(server.Port())).c_str());
    ASSERT_TRUE(server.Accept(kWait));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnected));
}

TEST_F(Loopback, NoPortMeansTheDefaultPort) {
    TestServer standard;
    // Another run's test (or a demo server) may hold the port a moment: wait
    // for it, within a deadline that says what it waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!standard.Listen(NetLink::kDefaultPort)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "port 8888 stayed taken for 30 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    link->Connect("127.0.0.1");
    ASSERT_TRUE(standard.Accept(kWait));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnected));
}

TEST_F(Loopback, ServerClosingGivesStatusNine) {
    ConnectClient();
    server.CloseClient();
    EXPECT_EQ(NextRecord(*link), Status(NetStatusClosed));
    EXPECT_FALSE(link->IsConnected());
}

TEST_F(Loopback, SendWithoutConnectionGivesStatusFive) {
    ConnectClient();
    server.CloseClient();
    ASSERT_EQ(NextRecord(*link), Status(NetStatusClosed));
    ASSERT_TRUE(SendLineText("say x\r\n"));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusNoSocket));
}

// A line taken while the link stands stopped (its thread ended) is not carried
// into the next connection, where it would fail as a send without a socket and
// end the new session at once: the next connection starts with its own commands.
TEST_F(Loopback, ALineTakenWhileStoppedIsNotSentOnTheNextConnection) {
    ConnectClient();
    link->stop.store(1);
    link->Close();
    ASSERT_TRUE(WaitFor([&] { return !link->ThreadRunning(); }, kWait)) << "the stopped thread did not end";
    SendLineText("say late\r\n");
    ConnectClient();
    server.StartReader();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    const ByteVec rec = TestServer::ShortRecord(3, {1, 2, 3, 4});
    ASSERT_TRUE(server.SendRecords(rec));
    EXPECT_EQ(NextRecord(*link), rec) << "a status record came before the server's first record";
    ASSERT_TRUE(SendLineText("say now\r\n"));
    ASSERT_TRUE(server.WaitLines(1, kWait));
    EXPECT_EQ(server.Lines()[0], "say now\r\n") << "the line of the stopped link went out";
}

TEST_F(Loopback, CloseEndsTheConnectionQuietly) {
    ConnectClient();
    server.StartReader();
    link->Close();
    EXPECT_TRUE(server.WaitClientClosed(kWait));
    EXPECT_FALSE(link->WaitIncoming(50));
    EXPECT_FALSE(link->IsConnected());
}

TEST_F(Loopback, BadRecordOnTheWireResynchronises) {
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    ASSERT_TRUE(server.SendRaw({0x04, 0x01, 0x02, 0x03, 0x09, 0x00, 0x03, 0x02, 0x41, 0x00}));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusBadFraming));
    EXPECT_EQ(NextRecord(*link), (ByteVec{5, 0xFF, NetStatusResyncCount, 6, 0, 0}));
    EXPECT_EQ(NextRecord(*link), (ByteVec{9, 0xFF, NetStatusResyncText, 4, 1, 2, 3, 9, 0, 0}));
    EXPECT_EQ(NextRecord(*link), (ByteVec{3, 2, 0x41, 0}));
}

TEST_F(Loopback, StopEmptiesBothQueuesAndEndsTheThread) {
    ConnectClient();
    ByteVec burst;
    for (int i = 0; i < 40; ++i) {
        ByteVec r = TestServer::ShortRecord(7, {1});
        burst.insert(burst.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(server.SendRaw(burst));  // 40 short records
    ASSERT_TRUE(link->WaitIncoming(kWait));
    link->stop.store(1);
    ASSERT_TRUE(WaitFor([&] { return !link->ThreadRunning(); }, kWait));
    EXPECT_TRUE(DrainRecords(*link).empty());
    server.StartReader();
    EXPECT_TRUE(server.WaitClientClosed(kWait));
}

TEST_F(Loopback, ReconnectWhileTheOldThreadRuns) {
    ConnectClient();
    TestServer second;
    ASSERT_TRUE(second.Listen());
    server.StartReader();
    link->Connect(second.Address().c_str());
    ASSERT_TRUE(second.Accept(kWait));
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnected));
    EXPECT_TRUE(server.WaitClientClosed(kWait));  // the first socket was closed
    ASSERT_TRUE(second.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
}

TEST_F(Loopback, DestroyingAConnectedLinkJoinsItsThread) {
    ConnectClient();
    ASSERT_TRUE(server.Handshake(1));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    EXPECT_GE(g_netBusy.load(), 1);
    server.StartReader();
    link.reset();  // TearDown checks the counter
    EXPECT_TRUE(server.WaitClientClosed(kWait));
}

TEST_F(Loopback, DestroyingDuringTheResyncPauseDoesNotWaitItOut) {
    link->resync_pause_ms = 60000;
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    ASSERT_TRUE(server.SendRaw({0x02, 0x01, 0x05, 0x00, 0x03, 0x02, 0x41, 0x00}));
    ASSERT_EQ(NextRecord(*link), Status(NetStatusBadFraming));
    ASSERT_EQ(NextRecord(*link)[2], NetStatusResyncCount);
    ASSERT_EQ(NextRecord(*link)[2], NetStatusResyncText);
    auto start = std::chrono::steady_clock::now();
    link.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(Loopback, ManyRecordsInOneStreamArriveInOrder) {
    ConnectClient();
    ASSERT_TRUE(server.Handshake(1));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    ByteVec all;
    for (int i = 0; i < 500; ++i) {
        ByteVec r = TestServer::ShortRecord(uint8_t(i & 0x7F), ByteVec(size_t(i % 50), uint8_t(i)));
        all.insert(all.end(), r.begin(), r.end());
    }
    ASSERT_TRUE(server.SendRecords(all));
    for (int i = 0; i < 500; ++i) {
        ByteVec r = NextRealRecord(*link);
        ASSERT_EQ(r.size(), size_t(i % 50) + 3) << i;
        EXPECT_EQ(r[1], i & 0x7F);
    }
}

}  // namespace

namespace {

// Far more than the queue holds arrives while the main thread takes nothing:
// the receive thread stops reading, the connection holds the rest, and every
// record comes out in order once the main thread takes them.
TEST_F(Loopback, ASlowTakerLosesNoRecord) {
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    constexpr int kCount = 6000;  // 720,000 bytes: twelve queues' worth
    ByteVec all;
    for (int i = 0; i < kCount; ++i) {
        ByteVec r = TestServer::ShortRecord(uint8_t(20 + i % 50), ByteVec(117, 'r'));
        r[2] = uint8_t(i);
        r[3] = uint8_t(i >> 8);
        all.insert(all.end(), r.begin(), r.end());
    }
    std::thread sender([&] { server.SendRaw(all); });
    // The queue fills and stays full while nothing is taken.
    ASSERT_TRUE(WaitFor([&] { return link->RecordsQueued() >= 400; }, kWait))
        << "the first records never came " << link->RecordsQueued();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(link->RecordsQueued(), uint64_t(kCount)) << "the whole stream was queued: nothing held it back";
    int in_order = 0;
    for (ByteVec r; in_order < kCount && (r = NextRecord(*link)).size() == 120u && (r[2] | (r[3] << 8)) == in_order;)
        ++in_order;
    link.reset();  // ends the link, so that a sender the client stopped reading gets its error
    sender.join();
    EXPECT_EQ(in_order, kCount) << "records came out of order or went missing from this one on";
}

TEST_F(Loopback, ScriptedServerSession) {
    std::istringstream script(
        "accept 5000\n"
        "handshake 1      # greeting, reply check, key block\n"
        "reader\n"
        "record 3 01020304\n"
        "long 40 aabb\n"
        "expect say 5000\n");
    std::ostringstream log;
    bool ok = false;
    std::thread runner([&] { ok = server.RunScript(script, log); });
    link->Connect(server.Address().c_str());
    EXPECT_EQ(NextRecord(*link), Status(NetStatusConnected));
    EXPECT_EQ(NextRealRecord(*link), TestServer::ShortRecord(3, {1, 2, 3, 4}));
    EXPECT_EQ(NextRealRecord(*link), TestServer::LongRecord(40, {0xAA, 0xBB}));
    // The records may come in the same segment as the key block (state stays keyed)
    // or after it (running); both are an enciphered link.
    const int state = link->State();
    EXPECT_TRUE(state == HandshakeKeyed || state == HandshakeRunning) << state;
    EXPECT_TRUE(SendLineText("say scripted\r\n"));
    runner.join();
    EXPECT_TRUE(ok) << log.str();
    EXPECT_NE(log.str().find("line: say scripted"), std::string::npos) << log.str();
}

TEST_F(Loopback, SendLineMasksChatAndTimesWalkLines) {
    ConnectClient();
    ASSERT_TRUE(server.Handshake(1));
    ASSERT_TRUE(WaitState(HandshakeKeyed));
    server.StartReader();
    BanFilter filter(500);
    std::string list = "dragon\n";
    for (char& c : list) c = char(~uint8_t(c));
    filter.LoadBytes(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    g_banFilter = &filter;
    g_net = link.get();
    char chat[] = "say a dragon here\r\n";
    EXPECT_EQ(SendLine(chat, int(sizeof chat - 1)), 1);
    EXPECT_EQ(SendLineTimed("go 10,12 2\r\n"), 1);
    g_net = nullptr;
    g_banFilter = nullptr;
    ASSERT_TRUE(server.WaitLines(2, kWait));
    auto lines = server.Lines();
    EXPECT_EQ(lines[0], "say a ****** here\r\n");
    EXPECT_EQ(lines[1].rfind("go 10,12 2 ", 0), 0u) << lines[1];
    EXPECT_GT(lines[1].size(), std::string("go 10,12 2 \r\n").size());
}

// A link asked every frame to give back its records' room does so only once
// it is stopped and its thread has ended by itself: never while it runs, and
// never by waiting for the thread.
TEST_F(Loopback, RecordRoomGoesOnlyOnceTheStoppedThreadEnded) {
    ConnectClient();
    EXPECT_FALSE(link->ReleaseIdleBuffersOnceEnded());  // live
    EXPECT_TRUE(link->HoldsRecordRoom());
    link->stop.store(1);
    link->Close();
    ASSERT_TRUE(WaitFor([&] { return !link->ThreadRunning(); }, kWait)) << "the stopped thread did not end";
    EXPECT_TRUE(link->HoldsRecordRoom());  // nothing is given back unasked
    EXPECT_TRUE(link->ReleaseIdleBuffersOnceEnded());
    EXPECT_FALSE(link->HoldsRecordRoom());
    // The next connection makes the room again.
    ConnectClient();
    EXPECT_TRUE(link->HoldsRecordRoom());
}

// What a thread of this process has used: its processor time (ns) and how
// often it was put to sleep and woken (its context switches).
struct ThreadUse {
    uint64_t cpu_ns = 0;
    uint64_t switches = 0;
};

std::set<std::string> TaskIds() {
    std::set<std::string> ids;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ids.insert(e.path().filename());
    return ids;
}

ThreadUse UseOf(const std::string& tid) {
    ThreadUse use;
    std::ifstream sched("/proc/self/task/" + tid + "/schedstat");
    sched >> use.cpu_ns;
    std::ifstream status("/proc/self/task/" + tid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            use.switches += std::stoull(line.substr(line.find(':') + 1));
    }
    return use;
}

// A connected link with nothing to read sleeps until something comes: over a
// quiet span its thread is not woken and uses next to no processor time, and
// it still takes a record the moment one arrives, sends a line at once and
// ends when stopped.
TEST_F(Loopback, AnIdleLinkThreadSleepsUntilSomethingComes) {
    // A thread started and ended first: a sanitizer's helper thread, which
    // starts with a program's first thread, is then among those before.
    std::thread([] {}).join();
    const std::set<std::string> before = TaskIds();
    ConnectClient();
    ASSERT_TRUE(server.SendGreeting(0));
    ASSERT_TRUE(WaitState(HandshakePlain));
    std::vector<std::string> added;
    for (const std::string& id : TaskIds())
        if (!before.count(id)) added.push_back(id);
    ASSERT_EQ(added.size(), 1u) << "the link's thread is not the one thread Connect started";
    const std::string tid = added[0];
    ASSERT_GT(UseOf(tid).switches, 0u) << "no schedstat/status for the link's thread";

    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const ThreadUse start = UseOf(tid);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const ThreadUse end = UseOf(tid);
    EXPECT_LE(end.switches - start.switches, 2u) << "the idle link's thread kept waking";
    EXPECT_LT(end.cpu_ns - start.cpu_ns, 100'000u) << "the idle link's thread used processor time";

    ByteVec rec = TestServer::ShortRecord(3, {1, 2, 3});
    ASSERT_TRUE(server.SendRecords(rec));
    EXPECT_EQ(NextRecord(*link), rec);
    server.StartReader();
    ASSERT_TRUE(SendLineText("idle\r\n"));
    ASSERT_TRUE(server.WaitLines(1, kWait));
    EXPECT_EQ(server.Lines()[0], "idle\r\n");
    link->stop.store(1);
    EXPECT_TRUE(WaitFor([&] { return !link->ThreadRunning(); }, kWait)) << "the stopped link's thread did not end";
}

TEST(TestServerScript, UnknownStepFails) {
    TestServer server;
    std::istringstream script("dance\n");
    std::ostringstream log;
    EXPECT_FALSE(server.RunScript(script, log));
    EXPECT_NE(log.str().find("unknown step"), std::string::npos);
}

}  // namespace
