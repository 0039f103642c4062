// RecordView: the one bounded reader of a server record.
//
// Short form:  byte 0 = N (bytes before the terminating 0), byte 1 = type,
//              payload from byte 2, byte N = 0.  A record whose byte 0 is 0xFF and
//              whose byte 1 is not 0xFF is a short record with N = 255.
// Long form:   bytes 0 and 1 = 0xFF, bytes 2-3 = L (little-endian; the record is
//              L + 3 bytes), type at byte 4, payload from byte 5, byte L + 2 = 0.
//              Moved() gives the view a short-form handler takes: the address moved
//              by 3, so that byte 1 is the type and byte 2 the first payload byte.
// A single 00 byte is a one-byte record (N = 0).
//
// Every read is checked against the record's extent (never past the buffer the
// view was made over): numbers past the end read 0, texts past the end read empty.
// Numbers are little-endian.  The view never allocates and never owns the bytes.
//
// The record buffer belongs to the caller.  A view made over writable bytes also
// lets handlers rewrite texts in place (MutableText) and write a text over the
// buffer (WriteText); writes are bounded by the buffer's capacity, reads by the
// record's extent.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

class RecordView {
public:
    // Size of the record buffer every received record is taken into: the one
    // record size the link, the replay and the frame loop all use.
    static constexpr size_t kBufferSize = 59997;

    constexpr RecordView() = default;

    // A plain bounded view over `size` bytes (no header interpretation):
    // reads at byte `size` or later give 0.
    RecordView(const uint8_t* data, size_t size) : data_(data), size_(data ? Clamp(size) : 0), capacity_(0) {}
    RecordView(uint8_t* data, size_t size)
        : data_(data), size_(data ? Clamp(size) : 0), capacity_(data ? Clamp(size) : 0) {}

    // The record held at the start of a buffer of `capacity` bytes, its extent
    // taken from its header (N + 1 bytes short, L + 3 bytes long) and cut to the
    // buffer.
    static RecordView Of(const uint8_t* buf, size_t capacity) {
        RecordView v(buf, capacity);
        v.size_ = v.ExtentFromHeader();
        return v;
    }
    static RecordView Of(uint8_t* buf, size_t capacity) {
        RecordView v(buf, capacity);
        v.size_ = v.ExtentFromHeader();
        return v;
    }

    // Record extent in bytes (what reads can reach).
    size_t Size() const { return size_; }
    // Writable bytes from the view's start (0 for a read-only view).
    size_t Capacity() const { return capacity_; }
    bool Empty() const { return size_ == 0; }
    bool IsWritable() const { return capacity_ != 0; }
    const uint8_t* Data() const { return data_; }
    // The bytes for writing, or nullptr for a read-only view.
    uint8_t* MutableData() const { return capacity_ ? const_cast<uint8_t*>(data_) : nullptr; }

    // True for the long form (bytes 0 and 1 both 0xFF).
    bool IsLong() const { return U8(0) == 0xFF && U8(1) == 0xFF; }
    // The type byte: byte 4 of a long record, byte 1 otherwise.  (A moved view is
    // read with U8(1): its byte 0 is part of L.)
    uint8_t Type() const { return IsLong() ? U8(4) : U8(1); }
    // N of a short record: the count of bytes before the terminating 0 (byte 0).
    uint8_t N() const { return U8(0); }
    // L of a long record (bytes 2-3).
    uint16_t L() const { return U16(2); }

    // True when bytes [off, off + n) all lie inside the record.
    bool Has(size_t off, size_t n = 1) const { return off < size_ && size_ - off >= n; }

    // A view that starts `offset` bytes further on, bounded by this record's end
    // (empty when the offset is at or past the end).
    RecordView Sub(size_t offset) const {
        RecordView v;
        if (offset >= size_) return v;
        v.data_ = data_ + offset;
        v.size_ = uint32_t(size_ - offset);
        v.capacity_ = capacity_ > offset ? uint32_t(capacity_ - offset) : 0;
        return v;
    }
    // The long record as a short-form handler sees it: the address moved by 3.
    // View byte 1 is the type, byte 2 the first payload byte, byte 0 the high byte
    // of L; the end stays the long record's end.
    RecordView Moved() const { return Sub(3); }

    // --- numbers (little-endian; bytes past the end read 0) ---
    uint8_t U8(size_t off) const { return off < size_ ? data_[off] : 0; }
    int8_t I8(size_t off) const { return int8_t(U8(off)); }
    uint16_t U16(size_t off) const {
        if (Has(off, 2)) return uint16_t(data_[off] | (data_[off + 1] << 8));
        return uint16_t(U8(off));
    }
    int16_t I16(size_t off) const { return int16_t(U16(off)); }
    uint32_t U32(size_t off) const {
        if (Has(off, 4))
            return uint32_t(data_[off]) | (uint32_t(data_[off + 1]) << 8) | (uint32_t(data_[off + 2]) << 16) |
                   (uint32_t(data_[off + 3]) << 24);
        uint32_t v = 0;  // the bytes that lie inside, the rest 0
        for (size_t i = 0; i < 4 && off + i < size_ && off + i >= off; ++i) v |= uint32_t(data_[off + i]) << (8 * i);
        return v;
    }
    int32_t I32(size_t off) const { return int32_t(U32(off)); }

    // --- texts ---
    // The text at `off` up to its 0 or the record's end (empty past the end).
    std::string_view Text(size_t off) const { return Text(off, size_t(-1)); }
    // A fixed-width text field: at most `width` bytes, ending early at a 0.
    std::string_view Text(size_t off, size_t width) const {
        if (off >= size_) return {};
        size_t n = std::min(width, size_ - off);
        const void* nul = std::memchr(data_ + off, 0, n);
        if (nul) n = size_t(static_cast<const uint8_t*>(nul) - (data_ + off));
        return {reinterpret_cast<const char*>(data_ + off), n};
    }
    // Copies the text at `off` into dst (cap bytes), cut at cap - 1 bytes and
    // always terminated.  Returns the length copied.
    size_t CopyText(size_t off, char* dst, size_t cap) const { return CopyInto(Text(off), dst, cap); }
    size_t CopyText(size_t off, size_t width, char* dst, size_t cap) const {
        return CopyInto(Text(off, width), dst, cap);
    }
    template <size_t Cap>
    size_t CopyText(size_t off, char (&dst)[Cap]) const {
        return CopyText(off, dst, Cap);
    }
    template <size_t Cap>
    size_t CopyText(size_t off, size_t width, char (&dst)[Cap]) const {
        return CopyText(off, width, dst, Cap);
    }
    // Copies up to n raw bytes from `off`; bytes past the end are written as 0.
    void CopyBytes(size_t off, void* dst, size_t n) const {
        auto* d = static_cast<uint8_t*>(dst);
        size_t have = off < size_ ? std::min(n, size_ - off) : 0;
        if (have) std::memcpy(d, data_ + off, have);
        if (n > have) std::memset(d + have, 0, n - have);
    }

    // --- in-place rewriting (writable views only) ---
    // The text at `off` as writable bytes (up to its 0 or the record's end);
    // empty for a read-only view or past the end.
    std::span<char> MutableText(size_t off) const {
        if (!capacity_) return {};
        std::string_view t = Text(off);
        return {const_cast<char*>(t.data()), t.size()};
    }
    // Writes `text` and a terminating 0 at `off`, cut to the buffer's capacity.
    // Returns the length written (without the 0); 0 when nothing fits.
    size_t WriteText(size_t off, std::string_view text) const {
        if (off >= capacity_) return 0;
        size_t room = capacity_ - off;  // at least 1
        size_t n = std::min(text.size(), room - 1);
        uint8_t* d = const_cast<uint8_t*>(data_) + off;
        if (n) std::memcpy(d, text.data(), n);
        d[n] = 0;
        return n;
    }
    // The buffer read as a 0-terminated text from `off`, bounded by the capacity
    // (for writable views) or the record's end (read-only views).
    std::string_view BufferText(size_t off = 0) const {
        size_t end = std::max(capacity_, size_);
        if (off >= end) return {};
        size_t n = end - off;
        const void* nul = std::memchr(data_ + off, 0, n);
        if (nul) n = size_t(static_cast<const uint8_t*>(nul) - (data_ + off));
        return {reinterpret_cast<const char*>(data_ + off), n};
    }

private:
    static size_t CopyInto(std::string_view t, char* dst, size_t cap) {
        if (!dst || cap == 0) return 0;
        size_t n = std::min(t.size(), cap - 1);
        if (n) std::memcpy(dst, t.data(), n);
        dst[n] = 0;
        return n;
    }
    uint32_t ExtentFromHeader() const {
        if (size_ == 0) return 0;
        const uint32_t want = IsLong() ? uint32_t(L()) + 3 : uint32_t(data_[0]) + 1;
        return std::min(want, size_);
    }
    static uint32_t Clamp(size_t n) { return n < 0xFFFFFFFFu ? uint32_t(n) : 0xFFFFFFFFu; }

    const uint8_t* data_ = nullptr;
    // 32-bit sizes keep a view at 16 bytes, passed in registers: views reach at
    // most 4 GiB - 1 bytes.
    uint32_t size_ = 0;      // readable bytes (the record's extent)
    uint32_t capacity_ = 0;  // writable bytes of the buffer (0: read-only)
};
