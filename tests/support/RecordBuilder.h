// RecordBuilder: makes server records for tests, in the short form (N, type,
// payload, 0) or the long form (FF FF, L, type, payload, 0), with little-endian
// numbers and texts.
//
//   auto rec = RecordBuilder::Short(73).U8(1).Bytes(key).U32(time).Build();
//   auto buf = RecordBuilder::Long(34).Text("hello").Buffer();   // 59,997 bytes
//   RecordView v = RecordView::Of(buf.data(), buf.size());
//
// Offsets passed to PadTo are record byte indexes (payload from 2 short, 5 long).
// The header is filled in by Build unless SetN / SetL chose a value (for broken
// records).  A short record with more than 255 bytes before its 0 throws
// std::length_error in Build, as does a long one with more than 65,535 + 2.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "net/RecordView.h"

class RecordBuilder {
public:
    static RecordBuilder Short(uint8_t type);
    static RecordBuilder Long(uint8_t type);

    RecordBuilder& U8(uint8_t v);
    RecordBuilder& I8(int8_t v) { return U8(uint8_t(v)); }
    RecordBuilder& U16(uint16_t v);
    RecordBuilder& I16(int16_t v) { return U16(uint16_t(v)); }
    RecordBuilder& U32(uint32_t v);
    RecordBuilder& I32(int32_t v) { return U32(uint32_t(v)); }
    // The text's bytes followed by a 0 of its own (Build adds the record's 0
    // after it; for a last text ended by the record's 0, use Raw).
    RecordBuilder& Text(std::string_view s);
    // The bytes of `s` without a 0.
    RecordBuilder& Raw(std::string_view s);
    // A fixed-width text field: cut to `width` bytes, padded with 0 to `width`.
    RecordBuilder& Text(std::string_view s, size_t width);
    RecordBuilder& Bytes(std::span<const uint8_t> bytes);
    RecordBuilder& Bytes(std::initializer_list<uint8_t> bytes);
    RecordBuilder& Zeros(size_t n);
    // Zeros up to record byte `offset` (nothing when already there).
    RecordBuilder& PadTo(size_t offset);
    // Forces the header value (byte 0 of a short record, L of a long one).
    RecordBuilder& SetN(uint8_t n);
    RecordBuilder& SetL(uint16_t l);

    // The record byte index the next field goes to.
    size_t Offset() const { return bytes_.size(); }
    bool IsLong() const { return long_; }

    // The record's bytes, terminating 0 included.
    std::vector<uint8_t> Build() const;
    // The record at the start of a zeroed buffer of `capacity` bytes (at least the
    // record's size), as the frame loop hands records to the dispatcher.
    std::vector<uint8_t> Buffer(size_t capacity = RecordView::kBufferSize) const;

    // Records one after another, as they arrive on the wire.
    static std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records);

private:
    RecordBuilder(bool isLong, uint8_t type);

    bool long_;
    std::vector<uint8_t> bytes_;  // header and payload, without the terminating 0
    std::optional<uint16_t> header_;
};
