// The edit fields' whole-character helpers.
//
// TypedChar gathers the bytes of one UTF-8 character typed a byte at a time (the key
// events bring a character of several bytes in pieces), so that no edit field
// ever holds half a character. A byte that breaks a character drops what was
// gathered.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Utf8.h"

class TypedChar {
public:
    ~TypedChar() { Drop(); }

    // Forgets a character begun. The bytes are overwritten in a way the
    // compiler keeps: they may belong to a password.
    void Drop() {
        volatile uint8_t* b = bytes_;
        for (int i = 0; i < kCapacity; ++i) b[i] = 0;
        len_ = need_ = 0;
    }

    // Feeds one byte (control bytes are the caller's to refuse). Returns the
    // length of the whole character now in Bytes(), or 0 while a character is
    // incomplete or when the byte cannot start one.
    int Feed(uint8_t c) {
        if (need_ > 0) {
            if (IsContinuation(c)) {
                bytes_[len_++] = c;
                if (len_ < need_) return 0;
                const int n = len_;
                len_ = need_ = 0;
                return n;
            }
            Drop();
        }
        if (c < 0x80) {
            bytes_[0] = c;
            return 1;
        }
        if (IsContinuation(c) || c >= 0xF8) return 0;
        bytes_[0] = c;
        len_ = 1;
        need_ = Utf8StepOf(c);
        return 0;
    }

    const uint8_t* Bytes() const { return bytes_; }

private:
    static constexpr int kCapacity = 8;
    static bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

    uint8_t bytes_[kCapacity] = {};
    int len_ = 0;
    int need_ = 0;
};

// Bytes of the longest run of whole characters at the start of `s` (`n` bytes)
// that fits in `limit` bytes: the edit fields cut set and pasted texts with it,
// so that a cut never splits a character.
inline size_t WholeCharPrefix(const char* s, size_t n, size_t limit) {
    size_t i = 0;
    while (i < n) {
        const size_t step = size_t(Utf8StepOf(uint8_t(s[i])));
        if (i + step > limit || i + step > n) break;
        i += step;
    }
    return i;
}
