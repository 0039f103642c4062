// The pieces the demo's game rules share to read the client's lines and to
// write the records of their answers: a payload builder, the system chat line
// and the number and id notations of the lines.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TestServer.h"

namespace demo_wire {

using Bytes = std::vector<uint8_t>;

// Record payloads, little-endian as the client reads them.
class Payload {
public:
    Payload& U8(int v) {
        b_.push_back(uint8_t(v));
        return *this;
    }
    Payload& U16(int v) {
        U8(v & 0xFF);
        return U8((v >> 8) & 0xFF);
    }
    Payload& U32(int64_t v) {
        for (int i = 0; i < 4; ++i) U8(int((uint64_t(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // A text ending in NUL.
    Payload& Textz(const std::string& t) {
        b_.insert(b_.end(), t.begin(), t.end());
        return U8(0);
    }
    // A text in a field of exactly `n` bytes: cut, or padded with `pad`.
    Payload& TextN(const std::string& t, size_t n, char pad = '\0') {
        std::string field = t.substr(0, n);
        field.resize(n, pad);
        b_.insert(b_.end(), field.begin(), field.end());
        return *this;
    }
    void To(uint8_t type, Bytes* out) const {
        Bytes r = TestServer::ShortRecord(type, b_);
        out->insert(out->end(), r.begin(), r.end());
    }

private:
    Bytes b_;
};

constexpr uint8_t kChatRecord = 67;
constexpr int kSystemChannel = 10;

inline void SystemLine(const std::string& text, Bytes* out) {
    Payload().U8(kSystemChannel).U32(0).Textz(text).To(kChatRecord, out);
}

// A whole decimal number within [lo, hi].
inline bool Number(const std::string& text, long lo, long hi, long* v) {
    if (text.empty() || text.size() > 10) return false;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || n < lo || n > hi) return false;
    *v = n;
    return true;
}

// "1f6#" (an id in hexadecimal) or "1f6#3" (an id and a count up to
// `max_count`); without `count` nothing may follow the '#'.
inline bool IdAndCount(const std::string& text, int32_t* id, long* count = nullptr, long max_count = 999) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash > 8) return false;
    const std::string digits = text.substr(0, hash);  // lives while `end` points into it
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    if (!end || *end || v == 0 || v > 0x7FFFFFFF) return false;
    *id = int32_t(v);
    const std::string rest = text.substr(hash + 1);
    if (!count) return rest.empty();
    if (rest.empty()) {
        *count = 1;
        return true;
    }
    return Number(rest, 1, max_count, count);
}

// The words of a line, at most `max` of them.
inline std::vector<std::string> Split(const std::string& line, size_t max = 8) {
    std::vector<std::string> w;
    size_t at = 0;
    while (w.size() < max) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) break;
        const size_t end = line.find_first_of(" \t", at);
        w.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return w;
}

// One word of the bag notation: an item number, with "xCOUNT" when more than one.
inline bool BagWord(const std::string& word, long* number, long* count) {
    const size_t x = word.find('x');
    *count = 1;
    if (!Number(word.substr(0, x), 1, 1000000, number)) return false;
    return x == std::string::npos || Number(word.substr(x + 1), 1, 999, count);
}

inline int VarInt(const std::map<std::string, std::string>& vars, const char* name, int fallback) {
    auto it = vars.find(name);
    long v = 0;
    return it != vars.end() && Number(it->second, 0, 2000000000, &v) ? int(v) : fallback;
}

inline std::string VarText(const std::map<std::string, std::string>& vars, const char* name) {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
}

}  // namespace demo_wire
