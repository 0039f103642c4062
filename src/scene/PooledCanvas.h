// PooledCanvas: a canvas whose object is taken from a shared free list of
// fixed-size blocks instead of the general heap. The list is refilled 32 blocks at
// a time and every take and give-back holds one lock, because the map render
// thread's canvases come from the same list as the main thread's. The canvas's
// pixels are the canvas's own (WCanvas).
#pragma once
#include <cstddef>

#include "engine/WCanvas.h"

class PooledCanvas : public WCanvas {
public:
    static constexpr int kRefillBlocks = 32;

    PooledCanvas(int w, int h) : WCanvas(w, h) {}
    ~PooledCanvas() override = default;

    // Objects of exactly this class come from the block list; a derived class of
    // another size uses the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    struct PoolStats {
        std::size_t blocks = 0;  // blocks ever allocated (a multiple of kRefillBlocks)
        std::size_t free = 0;    // blocks on the free list
    };
    static PoolStats Stats();
};
