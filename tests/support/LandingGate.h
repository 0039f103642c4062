// LandingGate: lets what a worker thread finishes land at the worst moment for
// a frame that looks at it: just after the check's copy of the process was made
// for a compared frame (WCanvasCopy.h), before that frame is drawn. A frame
// that takes a worker's result while it is drawn then differs from the whole
// recompose the copy made without it, and the frame checks say so.
//
// The worker calls Hold() just before it publishes its result; the first copy
// made after that lets it go and waits (a bounded time) until `landed` says
// the result is published, before the frame is drawn.
#pragma once
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/WCanvasCopy.h"
#include "support/FrameChecks.h"

class LandingGate {
public:
    // Whether the frames are compared in a copy of the process at all (not
    // under the sanitizers' builds that compare them in this process).
    static bool Used() { return wcanvas_copy::Supported() && frame_checks::FrameChecks::kWholeCheckCopyEvery > 0; }
    explicit LandingGate(std::function<bool()> landed) {
        static std::once_flag once;
        std::call_once(once, [] { pthread_atfork(nullptr, &AfterFork, nullptr); });
        std::lock_guard<std::mutex> lock(mutex_);
        landed_check_ = std::move(landed);
        armed_ = true, waiting_ = false, released_ = false, landed_ = false;
    }
    ~LandingGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false, released_ = true;
        landed_check_ = nullptr;
        changed_.notify_all();
    }
    LandingGate(const LandingGate&) = delete;
    LandingGate& operator=(const LandingGate&) = delete;

    // A worker, just before it publishes: waits until a copy was made (nothing
    // while no gate is armed).
    static void Hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!armed_) return;
        waiting_ = true;
        changed_.wait_for(lock, kPatience, [] { return released_; });
    }
    // The held result landed in a frame whose copy was made before it.
    static bool LandedAfterACopy() {
        std::lock_guard<std::mutex> lock(mutex_);
        return landed_;
    }

private:
    static constexpr auto kPatience = std::chrono::seconds(120);
    // The drawing thread, in this process, just after a copy was made.
    static void AfterFork() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!armed_ || !waiting_ || released_) return;
        released_ = true;
        changed_.notify_all();
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!landed_check_() && std::chrono::steady_clock::now() < until) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            lock.lock();
            if (!armed_) return;
        }
        landed_ = landed_check_();
        armed_ = false;
    }
    static inline std::mutex mutex_;
    static inline std::condition_variable changed_;
    static inline std::function<bool()> landed_check_;
    static inline bool armed_ = false, waiting_ = false, released_ = false, landed_ = false;
};
