#include "platform/Random.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_seed{1};
std::atomic<int (*)()> g_source{nullptr};
}  // namespace

int Rand() {
    if (auto fn = g_source.load(std::memory_order_acquire)) return fn();
    uint32_t s = g_seed.load(std::memory_order_relaxed), next;
    do {
        next = s * 214013u + 2531011u;
    } while (!g_seed.compare_exchange_weak(s, next, std::memory_order_relaxed));
    return int((next >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { g_seed.store(seed, std::memory_order_relaxed); }

void SetRandomSource(int (*source)()) { g_source.store(source, std::memory_order_release); }
