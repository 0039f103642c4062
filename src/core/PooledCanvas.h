// PooledCanvas: a canvas whose object is taken from the program's canvas pool
// (g_canvasPool) instead of the general heap: the application's two back
// canvases and the map render thread's ground canvases share it, so its blocks
// are taken and given back under the pool's lock. The canvas's pixels are the
// canvas's own (WCanvas).
#pragma once
#include <cstddef>

#include "core/BlockPool.h"
#include "engine/WCanvas.h"

class PooledCanvas : public WCanvas {
public:
    static constexpr int kRefillBlocks = int(BlockPool::kBlocksPerRefill);

    PooledCanvas(int w, int h) : WCanvas(w, h) {}
    ~PooledCanvas() override = default;

    // Objects of this class come from the pool; a larger derived class uses the
    // general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    struct PoolStats {
        std::size_t blocks = 0;  // blocks ever allocated (a multiple of kRefillBlocks)
        std::size_t free = 0;    // blocks on the free list
    };
    static PoolStats Stats();
};

// The pool of the program's canvas objects, one block per PooledCanvas.
extern BlockPool g_canvasPool;
