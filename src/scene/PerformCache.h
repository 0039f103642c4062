// PerformCache: the effect animations of the scene (spell and skill effects,
// task marks, arrival and departure, map and flying effects), numbered by perform
// id and kept in at most 100 slots. Actors store the 1-based slot numbers; the
// painters fetch a slot's animation. Once all slots are used, each miss takes
// over the next slot in a plain rotating order, whatever its age; an actor that
// still holds that number then shows the new animation.
//
// Perform id p is read from the pack "perform/<d>.dat", where d is the leading
// decimal digit of p, as the member "perform/<d>/<p>.tca"; a member that is
// missing or has no frames is replaced by "perform/1/1.tca".
#pragma once
#include <cstdint>
#include <memory>

class TcaAnimation;

class PerformCache {
public:
    static constexpr int kSlots = 100;

    PerformCache();
    ~PerformCache();
    PerformCache(const PerformCache&) = delete;
    PerformCache& operator=(const PerformCache&) = delete;

    // The slot of a perform, loading it on a miss: 0 for id 0; the ids 1111,
    // 3113 and 3911 themselves and id + 10000 for ids below 100 (painted by other
    // means, never loaded); otherwise 1..100. A failed load still gives the slot:
    // it then holds an animation without frames, which painters skip.
    int GetPerformSlot(int32_t performId);

    // The animation of slot 1..100, or null (no animation to show).
    const TcaAnimation* Animation(int slot) const;
    // The perform id held by slot 1..100 (0 = free or outside).
    int32_t PerformId(int slot) const;
    // Leading decimal digit of a positive id.
    static int LeadingDigit(int32_t performId);

    // Frees every animation, empties the slots and closes the packs it opened.
    void Release();

private:
    void Load(int entry, int32_t performId);
    void OpenPack(int digit);

    int32_t ids_[kSlots] = {};
    std::unique_ptr<TcaAnimation> anims_[kSlots];
    int next_ = 0;             // the next slot taken over when none is free
    bool pack_open_[10] = {};  // "perform/<d>.dat" opened by this cache
};
