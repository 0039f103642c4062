#include "scene/LabelIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "scene/PersonPaint.h"

namespace {

size_t OwnerHash(const void* owner) { return std::hash<const void*>{}(owner)*0x9E3779B97F4A7C15ull >> 7; }

}  // namespace

int LabelIndex::Column(int x) {
    const int c = (x - kFirstX) / kColumnWidth;
    return x < kFirstX ? 0 : std::min(c, kColumns - 1);
}

void LabelIndex::Clear() {
    for (std::vector<Entry>& c : columns_) c.clear();
    std::fill(owners_.begin(), owners_.end(), 0);
    count_ = 0;
}

void LabelIndex::Rebuild(const std::vector<LabelBox>& boxes) {
    Clear();
    for (size_t k = 0; k < boxes.size(); ++k) Add(boxes, int(k));
}

void LabelIndex::AddOwner(const std::vector<LabelBox>& boxes, int index) {
    // At most half full, so that a look-up ends at an empty slot soon.
    if (owners_.size() < 2 * (count_ + 1)) {
        owners_.assign(std::max<size_t>(64, std::bit_ceil(4 * (count_ + 1))), 0);
        for (int k = 0; k < index; ++k) PutOwner(boxes, k);
    }
    PutOwner(boxes, index);
}

void LabelIndex::PutOwner(const std::vector<LabelBox>& boxes, int index) {
    const size_t mask = owners_.size() - 1;
    size_t s = OwnerHash(boxes[size_t(index)].owner) & mask;
    while (owners_[s] != 0) s = (s + 1) & mask;
    owners_[s] = index + 1;
}

void LabelIndex::Add(const std::vector<LabelBox>& boxes, int index) {
    const LabelBox& b = boxes[size_t(index)];
    const int first = Column(b.left), last = std::max(first, Column(b.right - 1));
    for (int c = first; c <= last; ++c) columns_[size_t(c)].push_back({b.left, b.top, b.right, b.bottom, first});
    AddOwner(boxes, index);
    ++count_;
}

int LabelIndex::Find(const std::vector<LabelBox>& boxes, const void* owner) const {
    if (owners_.empty()) return -1;
    const size_t mask = owners_.size() - 1;
    for (size_t s = OwnerHash(owner) & mask; owners_[s] != 0; s = (s + 1) & mask) {
        const int k = owners_[s] - 1;
        if (size_t(k) < boxes.size() && boxes[size_t(k)].owner == owner) return k;
    }
    return -1;
}

int LabelIndex::LiftClear(const LabelBox& box) {
    // The box meets a listed box o that shares columns with it while its
    // bottom lies strictly between o.top and o.bottom + its height: each such
    // band is closed to its bottom. The answer is the highest bottom at or
    // under its own that no band holds. A band whose top is not under the
    // box's bottom can never hold it, as the bottom only goes up.
    const int h = box.bottom - box.top;
    bands_.clear();
    const int first = Column(box.left), last = std::max(first, Column(box.right - 1));
    for (int c = first; c <= last; ++c)
        for (const Entry& o : columns_[size_t(c)]) {
            // a box that lies in this column and the one before was met there
            if (o.first < c && c > first) continue;
            if (box.left < o.right && o.left < box.right && o.top + 1 < o.bottom + h && o.top < box.bottom)
                bands_.push_back({o.top, o.bottom + h});
        }
    // A band that holds the bottom sends it to the band's top; where that lies
    // in no band the bottom stays. A crowd's labels stack a few deep, so a few
    // passes over the bands settle it; a deeper stack is sorted.
    int bottom = box.bottom;
    constexpr int kPasses = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool moved = false;
        for (const Band& b : bands_)
            if (b.lo < bottom && bottom < b.hi) {
                bottom = b.lo;
                moved = true;
            }
        if (!moved) return box.bottom - bottom;
    }
    // Bands that touch or overlap close one run of bottoms (lo, hi): its lo
    // itself is open, as no other band holds it.
    std::sort(bands_.begin(), bands_.end(), [](const Band& a, const Band& b) { return a.lo < b.lo; });
    for (size_t k = 0; k < bands_.size();) {
        int lo = bands_[k].lo, hi = bands_[k].hi;
        for (++k; k < bands_.size() && bands_[k].lo < hi; ++k) hi = std::max(hi, bands_[k].hi);
        if (lo < bottom && bottom < hi) bottom = lo;
    }
    return box.bottom - bottom;
}
