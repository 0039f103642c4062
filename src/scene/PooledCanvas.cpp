#include "scene/PooledCanvas.h"

#include <memory>
#include <mutex>
#include <new>

namespace {

union Block {
    Block* next;
    alignas(PooledCanvas) unsigned char bytes[sizeof(PooledCanvas)];
};

struct Chunk {
    Block blocks[PooledCanvas::kRefillBlocks];
    std::unique_ptr<Chunk> next;
};

struct BlockPool {
    std::mutex lock;
    Block* free_head = nullptr;
    std::unique_ptr<Chunk> chunks;
    std::size_t blocks = 0;
    std::size_t free = 0;

    ~BlockPool() {
        // A canvas still alive at exit keeps its block: the chunks stay.
        if (free != blocks) static_cast<void>(chunks.release());
    }

    void* Take() {
        std::lock_guard<std::mutex> hold(lock);
        if (!free_head) {
            auto chunk = std::make_unique<Chunk>();
            for (int i = PooledCanvas::kRefillBlocks - 1; i >= 0; --i) {
                chunk->blocks[i].next = free_head;
                free_head = &chunk->blocks[i];
            }
            chunk->next = std::move(chunks);
            chunks = std::move(chunk);
            blocks += PooledCanvas::kRefillBlocks;
            free += PooledCanvas::kRefillBlocks;
        }
        Block* b = free_head;
        free_head = b->next;
        --free;
        return b;
    }

    void Give(void* p) {
        std::lock_guard<std::mutex> hold(lock);
        Block* b = static_cast<Block*>(p);
        b->next = free_head;
        free_head = b;
        ++free;
    }
};

// Constant-initialised, so that it exists before any canvas is made.
constinit BlockPool g_canvasBlocks;

}  // namespace

void* PooledCanvas::operator new(std::size_t size) {
    if (size != sizeof(PooledCanvas)) return ::operator new(size);
    return g_canvasBlocks.Take();
}

void PooledCanvas::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (size != sizeof(PooledCanvas)) {
        ::operator delete(p);
        return;
    }
    g_canvasBlocks.Give(p);
}

PooledCanvas::PoolStats PooledCanvas::Stats() {
    std::lock_guard<std::mutex> hold(g_canvasBlocks.lock);
    return {g_canvasBlocks.blocks, g_canvasBlocks.free};
}
