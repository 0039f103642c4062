#include "platform/ThreadReaper.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

class Reaper {
public:
    ~Reaper() { JoinAll(); }

    void Add(std::thread thread) {
        std::unique_lock<std::mutex> lock(mutex_);
        left_.push_back(std::move(thread));
        if (!reaper_.joinable()) {
            try {
                reaper_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                // No thread to spare: this one is joined here, as it was before.
                std::thread t = std::move(left_.back());
                left_.pop_back();
                lock.unlock();
                t.join();
                return;
            }
        }
        wake_.notify_one();
    }

    void JoinAll() {
        std::thread reaper;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
            reaper.swap(reaper_);
        }
        wake_.notify_one();
        if (reaper.joinable()) reaper.join();
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = false;
    }

    size_t Left() {
        std::lock_guard<std::mutex> lock(mutex_);
        return left_.size() + (joining_ ? 1 : 0);
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return ending_ || !left_.empty(); });
            if (left_.empty()) return;  // ending, every thread joined
            std::thread t = std::move(left_.front());
            left_.pop_front();
            joining_ = true;
            lock.unlock();
            t.join();
            lock.lock();
            joining_ = false;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::thread> left_;
    std::thread reaper_;
    bool ending_ = false, joining_ = false;
};

Reaper& TheReaper() {
    static Reaper reaper;
    return reaper;
}

}  // namespace

void ReapThread(std::thread thread) {
    if (thread.joinable()) TheReaper().Add(std::move(thread));
}

void JoinReapedThreads() { TheReaper().JoinAll(); }

size_t ReapedThreadsLeft() { return TheReaper().Left(); }
