#include <atomic>
#include <thread>

#include "engine/WObject.h"

void WThreadLock(long* lockWord) {
    if (!lockWord) return;
    std::atomic_ref<long> word(*lockWord);
    for (;;) {
        long expected = 0;
        if (word.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed)) return;
        while (word.load(std::memory_order_relaxed) != 0) std::this_thread::yield();
    }
}

void WThreadUnlock(long* lockWord) {
    if (!lockWord) return;
    std::atomic_ref<long>(*lockWord).store(0, std::memory_order_release);
}
