// The ping measurement over the two kinds of ICMP socket: the datagram one gives
// the ICMP message alone, the raw one the IPv4 packet around it.
#include "platform/IcmpPing.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeClock.h"

namespace {

// An IPv4 header of `words` 32-bit words (the stated total length covering
// `message`) followed by the message.
std::vector<uint8_t> Packet(const std::vector<uint8_t>& message, int words = 5, int protocol = IPPROTO_ICMP) {
    std::vector<uint8_t> p(size_t(words) * 4, 0);
    p[0] = uint8_t(0x40 | (words & 0x0F));
    const size_t total = p.size() + message.size();
    p[2] = uint8_t(total >> 8);
    p[3] = uint8_t(total);
    p[8] = 64;
    p[9] = uint8_t(protocol);
    p.insert(p.end(), message.begin(), message.end());
    return p;
}

bool CanOpen(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TEST(IcmpPingPacket, TheReplyIsFoundBehindAnIpHeaderAndOnlyThere) {
    const std::vector<uint8_t> reply = {0, 0, 0, 0, 0x34, 0x12, 1, 0, 9, 9, 9, 9};
    const std::vector<uint8_t> request = {8, 0, 0, 0, 0x34, 0x12, 1, 0};
    auto edit = [](std::vector<uint8_t> p, size_t at, uint8_t v) {
        p[at] = v;
        return p;
    };
    auto cut = [](std::vector<uint8_t> p, size_t n) {
        p.resize(n);
        return p;
    };
    const std::vector<uint8_t> good = Packet(reply);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0xEE);
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        bool found;         // an IPv4 ICMP datagram, whole
        size_t length = 0;  // the message's length then
        bool echo = false;  // and our echo reply
    } cases[] = {
        {"header of 20 bytes", good, true, reply.size(), true},
        {"header with options", Packet(reply, 6), true, reply.size(), true},
        {"largest header", Packet(reply, 15), true, reply.size(), true},
        {"our own request seen by the raw socket", Packet(request), true, request.size(), false},
        {"other identifier", Packet(edit(reply, 4, 0x35)), true, reply.size(), false},
        {"trailing bytes past the stated length", trailing, true, reply.size(), true},
        {"stated length cuts the message short", edit(good, 3, uint8_t(20 + 7)), true, 7, false},
        {"message read without its header", reply, false},
        {"header length below 20", edit(good, 0, 0x44), false},
        {"header length 0", edit(good, 0, 0x40), false},
        {"header longer than the data", cut(Packet(reply, 15), 40), false},
        {"stated length past the data", cut(good, good.size() - 1), false},
        {"stated length inside the header", edit(good, 3, 19), false},
        {"IPv6 version", edit(good, 0, 0x65), false},
        {"not ICMP", Packet(reply, 5, IPPROTO_UDP), false},
        {"19 bytes", cut(good, 19), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t length = 99;
        const uint8_t* message = IcmpPing::MessageOfPacket(c.packet.data(), c.packet.size(), &length);
        EXPECT_EQ(message != nullptr, c.found);
        if (!message) {
            EXPECT_EQ(length, 0u);
            continue;
        }
        ASSERT_GE(message, c.packet.data());
        ASSERT_LE(message + length, c.packet.data() + c.packet.size());
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(IcmpPing::IsEchoReply(message, length, 0x1234, 1), c.echo);
    }
    EXPECT_EQ(IcmpPing::MessageOfPacket(nullptr, 40, nullptr), nullptr);
    EXPECT_NE(IcmpPing::MessageOfPacket(good.data(), good.size(), nullptr), nullptr);
}

TEST(IcmpPingPacket, LoopbackAnswersOverWhicheverSocketOpens) {
    // A datagram socket where unprivileged ping is allowed, a raw one where it
    // is refused but the rights for raw sockets are there.
    if (!CanOpen(SOCK_DGRAM) && !CanOpen(SOCK_RAW)) GTEST_SKIP() << "no ICMP socket of either kind opens here";
    std::atomic<bool> cancel{false};
    const int ms = IcmpPing::Run(1, "127.0.0.1", cancel);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, IcmpPing::kReplyWaitMs);
}

// The server list pings on its own thread while the frame loop moves the game's
// clock (a test's fake one in steps): the measure is real time, untouched by
// the game's clock and without reading it from the ping's thread.
TEST(IcmpPingPacket, APingOnItsThreadMeasuresRealTimeWhileTheGameClockMoves) {
    if (!CanOpen(SOCK_DGRAM) && !CanOpen(SOCK_RAW)) GTEST_SKIP() << "no ICMP socket of either kind opens here";
    FakeClockScope clock(1000);
    std::atomic<bool> cancel{false}, done{false};
    int ms = -100;
    std::thread ping([&] {
        ms = IcmpPing::Run(3, "127.0.0.1", cancel);
        done.store(true);
    });
    while (!done.load()) {
        g_fakeNow += 50000;  // a frame loop's clock, moved far in each step
        std::this_thread::yield();
    }
    ping.join();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, IcmpPing::kReplyWaitMs);
}

}  // namespace
