#include "ui/FrameSprite.h"

#include <new>

static_assert(sizeof(FrameSprite) >= sizeof(void*), "a pool block must hold its link");

FrameSpritePool g_frameSpritePool;

void* FrameSprite::operator new(std::size_t n) {
    if (n == sizeof(FrameSprite)) {
        if (void* block = g_frameSpritePool.Take()) return block;
    }
    return ::operator new(n);
}

void FrameSprite::operator delete(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (n == sizeof(FrameSprite)) {
        g_frameSpritePool.Give(p);
        return;
    }
    ::operator delete(p);
}

FrameSpritePool::~FrameSpritePool() {
    Node* n = head_;
    head_ = nullptr;
    free_ = 0;
    while (n) {
        Node* next = n->next;
        ::operator delete(static_cast<void*>(n));
        n = next;
    }
}

void* FrameSpritePool::Take() {
    WThreadLock(&lock_);
    Node* n = head_;
    if (n) {
        head_ = n->next;
        --free_;
    }
    WThreadUnlock(&lock_);
    return n;
}

void FrameSpritePool::Give(void* block) {
    WThreadLock(&lock_);
    Node* n = ::new (block) Node{head_};
    head_ = n;
    ++free_;
    WThreadUnlock(&lock_);
}

size_t FrameSpritePool::FreeCount() {
    WThreadLock(&lock_);
    const size_t n = free_;
    WThreadUnlock(&lock_);
    return n;
}
