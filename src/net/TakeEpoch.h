// The take epoch: a counter raised by every change that the frame loop's take of
// records must notice between one record's handler and the next. A handler may
// stop the link, change its login phase or the answer it awaits, take records
// itself (moving the link's cursor), make a window or turn the traffic echo on;
// instead of reading each of them after every record, the take reads this
// counter and reads them again only once it moved. Each of those states is kept
// in a Watched value (or raises the counter where it changes), so that no change
// can skip the counter. Changed on the main thread only: the counter is atomic
// so that a reader elsewhere is no race, but it is raised without a locked
// instruction.
#pragma once
#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> g_takeEpoch{0};

inline uint32_t TakeEpoch() { return g_takeEpoch.load(std::memory_order_relaxed); }
inline void RaiseTakeEpoch() {
    g_takeEpoch.store(g_takeEpoch.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// A value of the main thread whose every assignment raises the take epoch; read
// as the value itself.
template <class T>
class Watched {
public:
    constexpr Watched(T value) : value_(value) {}  // made and read as a plain T
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    Watched& operator=(T value) {
        value_ = value;
        RaiseTakeEpoch();
        return *this;
    }
    operator T() const { return value_; }

private:
    T value_;
};
