#include "RecordBuilder.h"

#include <algorithm>
#include <stdexcept>

RecordBuilder::RecordBuilder(bool isLong, uint8_t type) : long_(isLong) {
    if (long_)
        bytes_ = {0xFF, 0xFF, 0, 0, type};
    else
        bytes_ = {0, type};
}

RecordBuilder RecordBuilder::Short(uint8_t type) { return RecordBuilder(false, type); }
RecordBuilder RecordBuilder::Long(uint8_t type) { return RecordBuilder(true, type); }

RecordBuilder& RecordBuilder::U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}

RecordBuilder& RecordBuilder::U16(uint16_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
    return *this;
}

RecordBuilder& RecordBuilder::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
    return *this;
}

RecordBuilder& RecordBuilder::Text(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    bytes_.push_back(0);
    return *this;
}

RecordBuilder& RecordBuilder::Raw(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

RecordBuilder& RecordBuilder::Text(std::string_view s, size_t width) {
    size_t n = std::min(s.size(), width);
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + n);
    bytes_.insert(bytes_.end(), width - n, 0);
    return *this;
}

RecordBuilder& RecordBuilder::Bytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordBuilder& RecordBuilder::Bytes(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

RecordBuilder& RecordBuilder::Zeros(size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
}

RecordBuilder& RecordBuilder::PadTo(size_t offset) {
    if (bytes_.size() < offset) bytes_.resize(offset, 0);
    return *this;
}

RecordBuilder& RecordBuilder::SetN(uint8_t n) {
    header_ = n;
    return *this;
}

RecordBuilder& RecordBuilder::SetL(uint16_t l) {
    header_ = l;
    return *this;
}

std::vector<uint8_t> RecordBuilder::Build() const {
    std::vector<uint8_t> out = bytes_;
    out.push_back(0);
    if (long_) {
        // The record is L + 3 bytes: L = bytes before the 0 minus 2.
        size_t l = bytes_.size() - 2;
        if (!header_ && l > 0xFFFF) throw std::length_error("long record over 65,535");
        uint16_t v = header_ ? *header_ : uint16_t(l);
        out[2] = uint8_t(v);
        out[3] = uint8_t(v >> 8);
    } else {
        if (!header_ && bytes_.size() > 255) throw std::length_error("short record over 255 bytes");
        out[0] = header_ ? uint8_t(*header_) : uint8_t(bytes_.size());
    }
    return out;
}

std::vector<uint8_t> RecordBuilder::Buffer(size_t capacity) const {
    std::vector<uint8_t> out = Build();
    if (out.size() < capacity) out.resize(capacity, 0);
    return out;
}

std::vector<uint8_t> RecordBuilder::Join(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<uint8_t> out;
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}
