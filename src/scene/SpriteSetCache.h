// SpriteSetCache: the character sprite sets shared by every actor, in 400 slots.
// A slot holds one set with the stamp of its load; an actor's layer stays valid
// while the stamp it noted equals the slot's. A slot whose last use lies more
// than two frames back may be taken for another set. Names are found through a
// 1000-bucket index, so a hit touches no file.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/TcpSpriteSet.h"

class SpriteSetCache {
public:
    static constexpr int kSlots = 400;
    static constexpr int kBuckets = 1000;
    static constexpr int kNameSize = 30;  // 29 characters and the terminator
    static constexpr const char* kFullNotice = "角色超出上限，请与游戏制作者联系";

    struct Slot {
        std::unique_ptr<TcpSpriteSet> set;
        int32_t stamp = 0;     // stamp of the content; 0 while empty
        int32_t last_use = 0;  // use stamp of the last user
    };

    SpriteSetCache() = default;
    SpriteSetCache(const SpriteSetCache&) = delete;
    SpriteSetCache& operator=(const SpriteSetCache&) = delete;

    // The slot holding the set `name` (member "<name>.tcp" of the open packs),
    // loading it on a miss; -1 when it cannot be loaded or every slot was used
    // within the last two stamps (the notice is then shown). `stamp` is the
    // caller's use stamp, `frameStamp` the game's.
    int GetSlot(const char* name, int32_t stamp, int32_t frameStamp);
    bool IsKnown(const char* name) const;
    // True when GetSlot(name) would hit without loading anything.
    bool IsCached(const char* name) const;

    Slot& At(int slot) { return slots_[slot]; }
    const Slot* Find(int slot) const { return slot >= 0 && slot < kSlots ? &slots_[slot] : nullptr; }
    int32_t LoadCount(const char* name) const;  // loads of a name so far (tests, dumps)
    // Forgets every set and name (start of play, tests).
    void Clear();
    // Frees every set (play has ended: the screens before the world draw none)
    // and forgets the names. The stamps go on counting, so that an actor still
    // holding a slot's old stamp loads its set again instead of taking the
    // slot's next one for its own.
    void ReleaseSets();

    std::function<void(const char*)> notice;

    static uint32_t Bucket(const char* name);

private:
    void ForgetSets();  // every set and name dropped, the buckets keep their storage
    struct NameRecord {
        char name[kNameSize] = {};
        int32_t slot = 0;  // slot + 1; 0 = none
        int32_t stamp = 0;
        int32_t loads = 0;
    };
    const NameRecord* FindRecord(const char* name) const;

    Slot slots_[kSlots];
    int cursor_ = 0;
    int32_t counter_ = 0;
    // Entry 0 of a bucket is its head; a head with stamp 0 is free.
    std::vector<NameRecord> buckets_[kBuckets];
};

extern SpriteSetCache g_spriteSetCache;

// Cache lookup with the game's frame stamp and notice.
int GetSpriteSetSlot(const char* name, int32_t stamp);
bool IsSpriteSetKnown(const char* name);
// Scales the 256 RGB565 colours by a tint 0x00RRGGBB in 64ths (64 = unchanged).
void TintPalette(uint16_t* palette, int32_t tint);
