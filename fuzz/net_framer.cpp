// Arbitrary byte arrivals, split anywhere, into the connection's receive step, in
// each handshake state: nothing may be read or written out of bounds, and every
// queued record must fit the main thread's buffer and come out whole.
//
// Input: byte 0 picks the state (and the cipher mode); then repeatedly one byte
// gives the size of the next arrival (1..256) and that many bytes follow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/NetLink.h"

namespace {

NetLink& Link() {
    static NetLink* link = [] {
        auto* l = new NetLink;
        l->resync_pause_ms = 0;
        return l;
    }();
    return *link;
}

void DrainCommands(NetLink& link) {
    static unsigned char cmd[NetLink::kCommandBufferSize];
    while (link.PopCommand(cmd) > 0) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    NetLink& link = Link();
    link.ResetReceiveBuffer();
    const uint8_t selector = data[0];
    switch (selector & 3) {
        case 0: link.handshake_state.store(HandshakeWaitGreeting); break;
        case 1: link.handshake_state.store(HandshakePlain); break;
        case 2: {
            static const unsigned char key[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            link.InstallSessionKey(key, uint8_t(selector >> 2));
            break;
        }
        default:
            // Waiting for the key block: a key pair is made once and kept.
            if (!link.rsa_key.IsSet()) {
                link.handshake_state.store(HandshakeWaitGreeting);
                const unsigned char greeting[7] = {0, 0, 0, 0, 1, 0, 0};
                link.Feed(greeting, 7);
            }
            link.handshake_state.store(HandshakeWaitKeyBlock);
            break;
    }
    size_t at = 1;
    static unsigned char out[NetLink::kMaxRecord];
    while (at < size) {
        size_t chunk = size_t(data[at++]) + 1;
        if (chunk > size - at) chunk = size - at;
        link.Feed(data + at, int(chunk));
        at += chunk;
        for (bool in_place = (chunk & 1) != 0;; in_place = !in_place) {
            // Both ways of taking, in turn: copied out, and where the record lies.
            unsigned char* rec = out;
            const int n = in_place ? link.Take(rec) : link.Receive(out);
            if (n <= 0) break;
            if (n > NetLink::kMaxRecord) abort();
            // Every record comes out whole, exactly as framed (a long record under
            // six bytes is only framed with what follows it).
            const bool tiny_long = n < 6 && rec[0] == 0xFF && n > 1 && rec[1] == 0xFF;
            if (!tiny_long && FramedRecordLength(rec, n) != n) abort();
            if (in_place) std::memset(rec, 0xA5, size_t(n));  // the taker may rewrite it
        }
        if (link.BufferedBytes() < 0 || link.BufferedBytes() > NetLink::kReceiveBufferSize || link.ReadyBytes() < 0 ||
            link.ReadyBytes() > link.BufferedBytes())
            abort();
    }
    DrainCommands(link);
    return 0;
}
