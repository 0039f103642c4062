// Event: an auto-reset event (CreateEvent with automatic reset, not signalled at
// first). Set wakes one waiter, or the next one to wait; a successful Wait takes
// the signal back. Used between the main thread and the map render thread.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

class Event {
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // Waits until the event is set or `timeoutMs` milliseconds have passed
    // (kInfinite: no limit). true when it was set (the signal is taken).
    bool Wait(uint32_t timeoutMs = kInfinite);

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};
