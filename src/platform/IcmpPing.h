// The server list's speed measurement: ICMP echo requests to a host over an
// unprivileged ICMP socket (SOCK_DGRAM, IPPROTO_ICMP), so no special rights are
// needed, or, where the system refuses that socket, over a raw ICMP socket
// (with the rights for it). Where neither opens the result is "not measured".
// Only replies of type 0 carrying our identifier and sequence number count.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

class IcmpPing {
public:
    static constexpr int kNotMeasured = -1;  // also while a measurement runs
    static constexpr int kNoAnswer = -2;     // no reply within kReplyWaitMs
    static constexpr int kPacketSize = 48;
    static constexpr int kReplyWaitMs = 1000;
    static constexpr int kPauseMs = 1000;  // between tries (after the last too)
    static constexpr uint16_t kSequence = 1;

    virtual ~IcmpPing() = default;

    // Measures `tries` echoes to `host` (a name or dotted address) and returns
    // the average reply time in milliseconds, or kNotMeasured (no socket, no
    // such host, cancelled) or kNoAnswer (no reply in time, or the request could
    // not be sent). tries <= 0 returns kNotMeasured.
    // `cancel` is looked at every few milliseconds while waiting.
    static int Run(int tries, const char* host, const std::atomic<bool>& cancel);

    // RFC 1071 checksum over `length` bytes taken as little-endian 16-bit words
    // (an odd last byte is the low byte of its word); stored the same way it
    // is correct on the wire.
    static uint16_t Checksum(const uint8_t* bytes, size_t length);
    // The 48-byte echo request: type 8, code 0, checksum, identifier, sequence
    // (both little-endian), 4 zero bytes, the stamp, then the bytes 0x20..0x3F.
    static void BuildEchoRequest(uint8_t (&out)[kPacketSize], uint16_t identifier, uint16_t sequence, uint32_t stamp);
    // True when the datagram (ICMP header first, as an ICMP datagram socket
    // gives it) is an echo reply (type 0, code 0) with this sequence number
    // and, when `identifier` is not negative, this identifier.
    static bool IsEchoReply(const uint8_t* data, size_t length, int identifier, uint16_t sequence);
    // The ICMP message inside an IPv4 packet as a raw socket receives it (the
    // IP header first): its start and, in *messageLength, its length as the
    // header states it. Null when the packet is not a whole IPv4 datagram of
    // ICMP (header length below 20 or past the data, stated length past the data).
    static const uint8_t* MessageOfPacket(const uint8_t* data, size_t length, size_t* messageLength);
    static constexpr size_t kIpHeaderMin = 20;
};
