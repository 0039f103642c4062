// Small helpers shared by the connection tests.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/NetLink.h"

using ByteVec = std::vector<uint8_t>;

// Every record queued for the main thread, oldest first.
inline std::vector<ByteVec> DrainRecords(NetLink& link) {
    std::vector<ByteVec> out;
    static uint8_t buf[NetLink::kMaxRecord];
    for (;;) {
        int n = link.Receive(buf);
        if (n <= 0) break;
        out.emplace_back(buf, buf + n);
    }
    return out;
}

// Waits for the next record (at most `ms`); empty when none came.
inline ByteVec NextRecord(NetLink& link, int ms = 3000) {
    static uint8_t buf[NetLink::kMaxRecord];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int n = link.Receive(buf);
        if (n > 0) return ByteVec(buf, buf + n);
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return {};
        link.WaitIncoming(int(left));
    }
}

// The next record that is not a one-byte filler.
inline ByteVec NextRealRecord(NetLink& link, int ms = 3000) {
    for (;;) {
        ByteVec r = NextRecord(link, ms);
        if (r.size() != 1 || r[0] != 0) return r;
    }
}

// Polls a condition in short steps, at most `ms`.
template <class F>
bool WaitFor(F cond, int ms = 3000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline ByteVec Status(uint8_t code) { return {3, 0xFF, code, 0}; }

// Every command line queued on the link since the last call, oldest first.
inline std::vector<std::string> TakeSentLines(NetLink& link) {
    std::vector<std::string> out;
    unsigned char cmd[NetLink::kCommandBufferSize];
    for (int n; (n = link.PopCommand(cmd)) > 0;)
        if (n > 2) out.emplace_back(cmd + 2, cmd + n);  // after the two-byte length
    return out;
}
