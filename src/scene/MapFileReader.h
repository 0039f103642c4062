// MapFileReader: the one bounded reader of the binary map and scenery files. It
// walks a byte buffer front to back, little-endian, field by field; a read past
// the end gives 0 and marks the reader short, so a caller checks Ok() (or the
// size up front with Has) instead of trusting the file's own counts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/RecordView.h"

class MapFileReader {
public:
    MapFileReader(const uint8_t* data, size_t size) : view_(data, size) {}
    explicit MapFileReader(std::span<const uint8_t> bytes) : view_(bytes.data(), bytes.size()) {}

    size_t Size() const { return view_.Size(); }
    size_t Pos() const { return pos_; }
    size_t Remaining() const { return pos_ < view_.Size() ? view_.Size() - pos_ : 0; }
    // True when n more bytes lie inside the buffer.
    bool Has(size_t n) const { return Remaining() >= n; }
    // False once a read went past the end.
    bool Ok() const { return ok_; }

    uint8_t U8() { return uint8_t(Take(1) ? view_.U8(pos_ - 1) : 0); }
    uint16_t U16() { return Take(2) ? view_.U16(pos_ - 2) : 0; }
    uint32_t U32() { return Take(4) ? view_.U32(pos_ - 4) : 0; }
    int32_t I32() { return int32_t(U32()); }
    // Skips n bytes (to the end at most).
    void Skip(size_t n) { Take(n); }

private:
    bool Take(size_t n) {
        if (!Has(n)) {
            pos_ = view_.Size();
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    RecordView view_;
    size_t pos_ = 0;
    bool ok_ = true;
};
