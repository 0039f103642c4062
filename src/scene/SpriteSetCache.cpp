#include "scene/SpriteSetCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DisplayText.h"
#include "scene/PersonScene.h"

SpriteSetCache g_spriteSetCache;

uint32_t SpriteSetCache::Bucket(const char* name) {
    uint32_t h = 0;
    for (const char* c = name; *c; ++c) h = h * 16 + uint32_t(int32_t(int8_t(*c)));
    return h % kBuckets;
}

const SpriteSetCache::NameRecord* SpriteSetCache::FindRecord(const char* name) const {
    const std::vector<NameRecord>& b = buckets_[Bucket(name)];
    if (b.empty() || b[0].stamp <= 0) return nullptr;
    for (const NameRecord& r : b)
        if (std::strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

bool SpriteSetCache::IsKnown(const char* name) const { return name && FindRecord(name) != nullptr; }

bool SpriteSetCache::IsCached(const char* name) const {
    const NameRecord* r = name ? FindRecord(name) : nullptr;
    return r && r->slot >= 1 && r->slot <= kSlots && slots_[r->slot - 1].stamp == r->stamp;
}

int32_t SpriteSetCache::LoadCount(const char* name) const {
    const NameRecord* r = name ? FindRecord(name) : nullptr;
    return r ? r->loads : 0;
}

int SpriteSetCache::GetSlot(const char* name, int32_t stamp, int32_t frameStamp) {
    // A name the index cannot hold whole would never hit again.
    if (!name || !*name || std::strlen(name) >= size_t(kNameSize)) return -1;
    std::vector<NameRecord>& bucket = buckets_[Bucket(name)];
    if (bucket.empty()) bucket.emplace_back();
    NameRecord* record = nullptr;
    if (bucket[0].stamp == 0) {
        record = &bucket[0];
    } else {
        for (NameRecord& r : bucket)
            if (std::strcmp(r.name, name) == 0) {
                record = &r;
                break;
            }
    }
    // Hit: the record's stamp still names its slot's content.
    if (record && record->stamp != 0 && record->slot >= 1 && record->slot <= kSlots &&
        slots_[record->slot - 1].stamp == record->stamp) {
        slots_[record->slot - 1].last_use = stamp;
        return record->slot - 1;
    }

    // Miss: take the cursor slot unless it was used lately, else search for
    // one that has rested two stamps (wrapping compares by difference).
    // A slot that never held a set is free whatever the stamps say (at the
    // start the stamps are small and every fresh slot looked in use).
    auto empty = [this](int i) { return slots_[i].stamp == 0; };
    if (!empty(cursor_) && int32_t(slots_[cursor_].last_use + 1 - stamp) >= 0) {
        for (int n = 0; n < kSlots - 1; ++n) {
            cursor_ = (cursor_ + 1) % kSlots;
            if (empty(cursor_)) break;
            const int32_t use = slots_[cursor_].last_use;
            if (int32_t(use - (stamp - 2)) < 0 && int32_t(use - (frameStamp - 2)) < 0) break;
        }
        const int32_t use = slots_[cursor_].last_use;
        if (!empty(cursor_) && (int32_t(use + 2 - stamp) >= 0 || int32_t(use + 2 - frameStamp) >= 0) && stamp > 0) {
            if (notice) notice(DisplayText(kFullNotice));
            return -1;
        }
    }

    Slot& slot = slots_[cursor_];
    slot.stamp = 0;
    slot.last_use = 0;
    if (!slot.set) slot.set = std::make_unique<TcpSpriteSet>();
    char member[64];
    std::snprintf(member, sizeof member, "%s.tcp", name);
    if (slot.set->Load(member) != 0 || slot.set->count <= 0 || !slot.set->frames) {
        slot.set->Release();
        return -1;
    }
    const int taken = cursor_;
    slot.stamp = ++counter_;
    slot.last_use = stamp;
    cursor_ = (cursor_ + 1) % kSlots;

    if (!record) {
        bucket.emplace_back();
        record = &bucket.back();
    }
    record->stamp = slot.stamp;
    record->slot = taken + 1;
    if (!record->name[0]) std::snprintf(record->name, sizeof record->name, "%s", name);
    ++record->loads;
    return taken;
}

// Clear also runs from the client's owner at exit, possibly after this global's
// own destructor: it frees only what a destroyed object no longer holds (no
// bucket storage given back).
void SpriteSetCache::Clear() {
    ForgetSets();
    counter_ = 0;
}

void SpriteSetCache::ReleaseSets() {
    ForgetSets();
    for (auto& b : buckets_) b.shrink_to_fit();
}

void SpriteSetCache::ForgetSets() {
    for (Slot& s : slots_) {
        s.set.reset();
        s.stamp = s.last_use = 0;
    }
    for (auto& b : buckets_) b.clear();
    cursor_ = 0;
}

int GetSpriteSetSlot(const char* name, int32_t stamp) {
    if (!g_spriteSetCache.notice) g_spriteSetCache.notice = [](const char* t) { g_personScene.Notice(t); };
    return g_spriteSetCache.GetSlot(name, stamp, g_personScene.FrameStamp());
}

bool IsSpriteSetKnown(const char* name) { return g_spriteSetCache.IsKnown(name); }

void TintPalette(uint16_t* palette, int32_t tint) {
    const int R = (tint >> 16) & 0xFF, G = (tint >> 8) & 0xFF, B = tint & 0xFF;
    for (int i = 0; i < 256; ++i) {
        const int c = palette[i];
        const int r = std::min(255, ((c >> 8) & 0xF8) * R / 64);
        const int g = std::min(255, ((c >> 3) & 0xFC) * G / 64);
        const int b = std::min(255, ((c & 0x1F) << 3) * B / 64);
        palette[i] = uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    }
}
