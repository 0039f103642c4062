// Reading the demo game rules' answers in tests: the short records of an
// answer, each without its length byte and NUL (type first, then the
// payload), and the little-endian numbers and texts inside them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DemoGame.h"

namespace demo_test {

using Record = DemoGame::Bytes;

inline std::vector<Record> Records(const DemoGame::Bytes& out) {
    std::vector<Record> rs;
    for (size_t at = 0; at < out.size();) {
        const size_t n = out[at];
        if (n < 2 || at + n + 1 > out.size()) {
            ADD_FAILURE() << "a broken record at " << at;
            break;
        }
        rs.emplace_back(out.begin() + long(at) + 1, out.begin() + long(at + n));
        at += n + 1;
    }
    return rs;
}

// The system message's record: nothing but its text.
constexpr uint8_t kSystemMessage = 34;

// "T/S": a record's type and its first byte; "T" for the system message.
inline std::string Key(const Record& r) {
    if (r[0] == kSystemMessage) return std::to_string(r[0]);
    return std::to_string(r[0]) + "/" + std::to_string(r.size() > 1 ? r[1] : -1);
}

inline std::vector<std::string> Keys(const std::vector<Record>& rs) {
    std::vector<std::string> k;
    for (const Record& r : rs) k.push_back(Key(r));
    return k;
}

inline uint32_t U32(const Record& r, size_t at) {
    return uint32_t(r[at]) | uint32_t(r[at + 1]) << 8 | uint32_t(r[at + 2]) << 16 | uint32_t(r[at + 3]) << 24;
}
inline int U16(const Record& r, size_t at) { return r[at] | r[at + 1] << 8; }
inline std::string Text(const Record& r, size_t at, size_t width = std::string::npos) {
    std::string s(r.begin() + long(at), width == std::string::npos ? r.end() : r.begin() + long(at + width));
    return s.substr(0, s.find('\0'));
}

}  // namespace demo_test
