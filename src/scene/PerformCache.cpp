#include "scene/PerformCache.h"

#include <cstdio>

#include "engine/WFile.h"
#include "ui/TcaAnimation.h"

namespace {

constexpr int32_t kPassThroughIds[] = {1111, 3113, 3911};
constexpr int32_t kFirstLoadedId = 100;
constexpr int32_t kSmallIdBase = 10000;
constexpr const char kFallback[] = "perform/1/1.tca";

}  // namespace

PerformCache::PerformCache() = default;

PerformCache::~PerformCache() { Release(); }

int PerformCache::LeadingDigit(int32_t performId) {
    while (performId >= 10) performId /= 10;
    return performId;
}

int PerformCache::GetPerformSlot(int32_t performId) {
    if (performId == 0) return 0;
    for (int32_t id : kPassThroughIds)
        if (performId == id) return id;
    if (performId < kFirstLoadedId) return performId + kSmallIdBase;

    for (int i = 0; i < kSlots; ++i)
        if (ids_[i] == performId) return i + 1;

    int entry = -1;
    for (int i = 0; i < kSlots && entry < 0; ++i)
        if (ids_[i] == 0) entry = i;
    if (entry < 0) {
        entry = next_;
        next_ = (next_ + 1) % kSlots;
        anims_[entry].reset();
    }
    ids_[entry] = performId;
    Load(entry, performId);
    return entry + 1;
}

void PerformCache::Load(int entry, int32_t performId) {
    const int digit = LeadingDigit(performId);
    OpenPack(digit);
    char member[48];
    std::snprintf(member, sizeof member, "perform/%d/%d.tca", digit, int(performId));
    anims_[entry] = std::make_unique<TcaAnimation>();
    TcaAnimation& anim = *anims_[entry];
    if (anim.Load(member) == 0 && anim.count > 0) return;
    OpenPack(1);
    anim.Release();
    anim.Load(kFallback);
}

void PerformCache::OpenPack(int digit) {
    // Each pack is opened once and stays open while the cache lives, so a miss
    // does not remount it.
    if (digit < 0 || digit > 9 || pack_open_[digit]) return;
    char pack[32];
    std::snprintf(pack, sizeof pack, "perform/%d.dat", digit);
    pack_open_[digit] = WFile::OpenDataFile(pack);
}

const TcaAnimation* PerformCache::Animation(int slot) const {
    return slot >= 1 && slot <= kSlots ? anims_[slot - 1].get() : nullptr;
}

int32_t PerformCache::PerformId(int slot) const { return slot >= 1 && slot <= kSlots ? ids_[slot - 1] : 0; }

void PerformCache::Release() {
    for (int i = 0; i < kSlots; ++i) {
        anims_[i].reset();
        ids_[i] = 0;
    }
    next_ = 0;
    for (int d = 0; d < 10; ++d) {
        if (!pack_open_[d]) continue;
        char pack[32];
        std::snprintf(pack, sizeof pack, "perform/%d.dat", d);
        WFile::CloseDataFile(pack);
        pack_open_[d] = false;
    }
}
