// MapTextScan: reads numbers, literal characters and words from one line of a
// map text member, the way the member formats ("(%d,%d) %d", "#%d") describe
// them. Numbers saturate instead of overflowing; nothing is read past the line.
#pragma once
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>

class MapTextScan {
public:
    explicit MapTextScan(std::string_view line) : s_(line) {}

    bool AtEnd() const { return pos_ >= s_.size(); }
    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }
    // Consumes c when it is the next character.
    bool Lit(char c) {
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Moves just past the next c; false when the line has none.
    bool SkipPast(char c) {
        size_t at = s_.find(c, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + 1;
        return true;
    }
    // A decimal number after optional blanks and sign.
    bool Int(int& out) {
        SkipSpace();
        size_t p = pos_;
        bool neg = false;
        if (p < s_.size() && (s_[p] == '-' || s_[p] == '+')) neg = s_[p++] == '-';
        if (p >= s_.size() || s_[p] < '0' || s_[p] > '9') return false;
        long long v = 0;
        while (p < s_.size() && s_[p] >= '0' && s_[p] <= '9') {
            if (v < INT_MAX) v = v * 10 + (s_[p] - '0');
            ++p;
        }
        if (v > INT_MAX) v = INT_MAX;
        out = neg ? int(-v) : int(v);
        pos_ = p;
        return true;
    }
    // A blank-free word copied into dst (cap bytes, cut at a character boundary,
    // always terminated).
    bool Word(char* dst, size_t cap) {
        SkipSpace();
        size_t p = pos_;
        while (p < s_.size() && !IsSpace(s_[p]) && s_[p] != '\0') ++p;
        if (p == pos_) return false;
        CopyCut(s_.substr(pos_, p - pos_), dst, cap);
        pos_ = p;
        return true;
    }
    // Copies text into dst, at most cap - 1 bytes without splitting a UTF-8
    // character, and terminates it.
    static void CopyCut(std::string_view text, char* dst, size_t cap) {
        if (!dst || cap == 0) return;
        size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
        if (n < text.size())
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        if (n) std::memcpy(dst, text.data(), n);
        dst[n] = 0;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

    std::string_view s_;
    size_t pos_ = 0;
};
