// BlockPool: a free list of fixed-size blocks for objects that are made and freed
// often from more than one thread.  An empty list is refilled with one allocation
// of 32 blocks chained in address order; blocks go back to the list, never to the
// system while the pool lives (the slabs are freed when the pool goes, at exit,
// unless a block is still out: an object that outlives the pool keeps its block).
// Allocation and freeing are guarded by the pool's lock.
#pragma once
#include <cstddef>
#include <mutex>

class BlockPool {
public:
    static constexpr size_t kBlocksPerRefill = 32;

    constexpr explicit BlockPool(size_t blockSize)
        : block_size_(blockSize), stride_(RoundUp(blockSize > sizeof(Node) ? blockSize : sizeof(Node))) {}
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of BlockSize() bytes, aligned for any object; nullptr only when the
    // system is out of memory.
    void* Alloc();
    // Gives a block of this pool back (nullptr is ignored).
    void Free(void* block);

    // For class-specific operator new/delete: requests of at most BlockSize()
    // bytes come from the pool, larger ones from the ordinary allocation.
    // Allocate throws std::bad_alloc when out of memory.
    void* Allocate(size_t n);
    void Deallocate(void* p, size_t n) noexcept;

    size_t BlockSize() const { return block_size_; }
    size_t FreeCount();
    // Blocks ever taken from the system (a multiple of kBlocksPerRefill).
    size_t BlockCount();

private:
    struct Node {
        Node* next;
    };
    static constexpr size_t RoundUp(size_t n) {
        constexpr size_t kAlign = alignof(std::max_align_t);
        return (n + kAlign - 1) / kAlign * kAlign;
    }
    bool Refill();  // with the lock held

    const size_t block_size_;
    const size_t stride_;
    std::mutex lock_;
    Node* head_ = nullptr;
    size_t free_ = 0;
    size_t blocks_ = 0;
    Node* slabs_ = nullptr;  // every slab, chained through its first bytes
};
