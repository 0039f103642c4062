#include "core/BlockPool.h"

#include <cstdlib>
#include <new>

BlockPool::~BlockPool() {
    // A block still out belongs to an object that outlives the pool: the slabs stay.
    if (free_ != blocks_) return;
    Node* s = slabs_;
    while (s) {
        Node* next = s->next;
        std::free(s);
        s = next;
    }
}

bool BlockPool::Refill() {
    // One slab: a header block that chains the slabs, then the 32 blocks.
    auto* slab = static_cast<unsigned char*>(std::malloc(stride_ * (kBlocksPerRefill + 1)));
    if (!slab) return false;
    auto* header = reinterpret_cast<Node*>(slab);
    header->next = slabs_;
    slabs_ = header;
    unsigned char* first = slab + stride_;
    for (size_t i = 0; i < kBlocksPerRefill; ++i) {
        auto* n = reinterpret_cast<Node*>(first + i * stride_);
        n->next = i + 1 < kBlocksPerRefill ? reinterpret_cast<Node*>(first + (i + 1) * stride_) : head_;
    }
    head_ = reinterpret_cast<Node*>(first);
    free_ += kBlocksPerRefill;
    blocks_ += kBlocksPerRefill;
    return true;
}

void* BlockPool::Alloc() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!head_ && !Refill()) return nullptr;
    Node* n = head_;
    head_ = n->next;
    --free_;
    return n;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    std::lock_guard<std::mutex> guard(lock_);
    auto* n = static_cast<Node*>(block);
    n->next = head_;
    head_ = n;
    ++free_;
}

void* BlockPool::Allocate(size_t n) {
    if (n > block_size_) return ::operator new(n);
    void* p = Alloc();
    if (!p) throw std::bad_alloc();
    return p;
}

void BlockPool::Deallocate(void* p, size_t n) noexcept {
    if (!p) return;
    if (n > block_size_)
        ::operator delete(p);
    else
        Free(p);
}

size_t BlockPool::FreeCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return free_;
}

size_t BlockPool::BlockCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return blocks_;
}
