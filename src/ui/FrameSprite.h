// FrameSprite: one frame of an animation or a sprite set, an engine sprite over
// the record's palette and the frame's data. Frames live in arrays owned by their
// record. A frame deleted on its own gives its storage to g_frameSpritePool, from
// which the next frame made on its own takes it.
#pragma once
#include <cstddef>

#include "engine/WObject.h"

class FrameSprite : public WSprite {
public:
    FrameSprite() = default;
    ~FrameSprite() override = default;

    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) noexcept;
    // Arrays use the ordinary allocation.
    static void* operator new[](std::size_t n) { return ::operator new[](n); }
    static void operator delete[](void* p) noexcept { ::operator delete[](p); }
};

// A free list of blocks of a FrameSprite's size, guarded by the engine's thread
// lock. The blocks go back to the system when the pool goes (at exit).
class FrameSpritePool {
public:
    FrameSpritePool() = default;
    ~FrameSpritePool();
    FrameSpritePool(const FrameSpritePool&) = delete;
    FrameSpritePool& operator=(const FrameSpritePool&) = delete;

    // A block from the list, or null when it is empty.
    void* Take();
    void Give(void* block);
    size_t FreeCount();

private:
    struct Node {
        Node* next;
    };
    long lock_ = 0;
    Node* head_ = nullptr;
    size_t free_ = 0;
};

extern FrameSpritePool g_frameSpritePool;
