#include "platform/IcmpPing.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/Clock.h"

namespace {

constexpr int kSliceMs = 20;  // how often waits look at the cancel flag
constexpr int kReceiveSize = 324;

// An ICMP datagram socket where the system allows one; otherwise (unprivileged
// ping refused, as for root with an empty ping group range) a raw ICMP socket.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP)) {
        if (fd_ < 0) {
            fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
            raw_ = fd_ >= 0;
        }
    }
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }
    // Replies come with their IP header, and requests go out as we build them.
    bool raw() const { return raw_; }

private:
    int fd_;
    bool raw_ = false;
};

bool Resolve(const char* host, sockaddr_in* out) {
    if (!host || !*host) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &list) != 0 || !list) return false;
    std::memcpy(out, list->ai_addr, sizeof *out);
    out->sin_port = 0;
    ::freeaddrinfo(list);
    return true;
}

// Sleeps `ms` in slices; false when cancelled.
bool PauseUnlessCancelled(int ms, const std::atomic<bool>& cancel) {
    for (int left = ms; left > 0; left -= kSliceMs) {
        if (cancel.load()) return false;
        Sleep(uint32_t(left < kSliceMs ? left : kSliceMs));
    }
    return !cancel.load();
}

enum class Wait { Reply, Timeout, Cancelled, Error };

// A ping measures the network in real time on its own thread: it reads the
// monotonic clock, never the game's clock (which the frame loop owns, and which
// a replay or a test may hold still or move in steps).
uint32_t RealMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Waits for our echo reply; other datagrams (errors, stale replies) are read
// and dropped without ending the wait.
Wait WaitForReply(int fd, bool raw, int identifier, const std::atomic<bool>& cancel) {
    const uint32_t start = RealMs();
    for (;;) {
        if (cancel.load()) return Wait::Cancelled;
        const int32_t left = IcmpPing::kReplyWaitMs - TimeDiff(RealMs(), start);
        if (left <= 0) return Wait::Timeout;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, left < kSliceMs ? left : kSliceMs);
        if (r < 0) return Wait::Error;
        if (r == 0) continue;
        uint8_t buffer[kReceiveSize];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) continue;
        const uint8_t* message = buffer;
        size_t length = size_t(n);
        if (raw && !(message = IcmpPing::MessageOfPacket(buffer, size_t(n), &length))) continue;
        if (IcmpPing::IsEchoReply(message, length, identifier, IcmpPing::kSequence)) return Wait::Reply;
    }
}

}  // namespace

uint16_t IcmpPing::Checksum(const uint8_t* bytes, size_t length) {
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2) sum += uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8;
    if (i < length) sum += bytes[i];
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return uint16_t(~sum & 0xFFFF);
}

void IcmpPing::BuildEchoRequest(uint8_t (&out)[kPacketSize], uint16_t identifier, uint16_t sequence, uint32_t stamp) {
    std::memset(out, 0, sizeof out);
    out[0] = 8;
    out[4] = uint8_t(identifier);
    out[5] = uint8_t(identifier >> 8);
    out[6] = uint8_t(sequence);
    out[7] = uint8_t(sequence >> 8);
    for (int k = 0; k < 4; ++k) out[12 + k] = uint8_t(stamp >> (8 * k));
    for (int k = 0; k < 32; ++k) out[16 + k] = uint8_t(0x20 + k);
    const uint16_t sum = Checksum(out, sizeof out);
    out[2] = uint8_t(sum);
    out[3] = uint8_t(sum >> 8);
}

bool IcmpPing::IsEchoReply(const uint8_t* data, size_t length, int identifier, uint16_t sequence) {
    if (!data || length < 8) return false;
    if (data[0] != 0 || data[1] != 0) return false;
    const uint16_t seq = uint16_t(data[6] | data[7] << 8);
    if (seq != sequence) return false;
    if (identifier >= 0 && uint16_t(data[4] | data[5] << 8) != uint16_t(identifier)) return false;
    return true;
}

const uint8_t* IcmpPing::MessageOfPacket(const uint8_t* data, size_t length, size_t* messageLength) {
    if (messageLength) *messageLength = 0;
    if (!data || length < kIpHeaderMin) return nullptr;
    const size_t header = size_t(data[0] & 0x0F) * 4;
    const size_t total = size_t(data[2]) << 8 | data[3];
    if ((data[0] >> 4) != 4 || data[9] != IPPROTO_ICMP || header < kIpHeaderMin || header > length) return nullptr;
    // The datagram as the header states it must have come whole.
    if (total < header || total > length) return nullptr;
    if (messageLength) *messageLength = total - header;
    return data + header;
}

int IcmpPing::Run(int tries, const char* host, const std::atomic<bool>& cancel) {
    if (tries <= 0 || cancel.load()) return kNotMeasured;
    Socket sock;
    if (sock.fd() < 0) return kNotMeasured;
    sockaddr_in dest{};
    if (!Resolve(host, &dest)) return kNotMeasured;
    // A raw socket sends our identifier as it stands (and sees every ICMP
    // message of the host): one of this process and this run.
    static std::atomic<uint16_t> runs{0};
    const uint16_t own = uint16_t(uint32_t(::getpid()) * 31u + runs.fetch_add(1));
    uint32_t total = 0;
    for (int t = 0; t < tries; ++t) {
        uint8_t packet[kPacketSize];
        // The kernel writes its own identifier (the socket's port) and checksum
        // into requests of an ICMP datagram socket; replies carry that one.
        BuildEchoRequest(packet, sock.raw() ? own : 1, kSequence, RealMs());
        if (::sendto(sock.fd(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&dest), sizeof dest) !=
            ssize_t(sizeof packet))
            return kNoAnswer;  // an unreachable network answers nothing either
        sockaddr_in local{};
        socklen_t len = sizeof local;
        // The kernel's identifier is the socket's port, put into the header as
        // the port's bytes stand; IsEchoReply reads the field little-endian.
        int identifier = sock.raw() ? own : -1;
        if (!sock.raw() && ::getsockname(sock.fd(), reinterpret_cast<sockaddr*>(&local), &len) == 0) {
            uint8_t port[2];
            std::memcpy(port, &local.sin_port, sizeof port);
            identifier = port[0] | port[1] << 8;
        }
        const uint32_t t0 = RealMs();
        switch (WaitForReply(sock.fd(), sock.raw(), identifier, cancel)) {
            case Wait::Reply: break;
            case Wait::Timeout:
            case Wait::Error: return kNoAnswer;
            case Wait::Cancelled: return kNotMeasured;
        }
        total += uint32_t(TimeDiff(RealMs(), t0));
        if (tries > 1 && !PauseUnlessCancelled(kPauseMs, cancel)) return kNotMeasured;
    }
    return int(total / uint32_t(tries));
}
