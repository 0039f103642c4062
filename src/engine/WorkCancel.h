// The cancel flag of the work a thread does for someone who may give it up
// (a picture job's worker). Long reads and decodes look at it inside their
// loops, a step at a time, and fail as soon as it is set: a picture nobody
// waits for any more stops within a frame, not after its last row.
#pragma once
#include <atomic>

// Sets the calling thread's flag for its lifetime (the previous one back after).
class WorkCancelScope {
public:
    explicit WorkCancelScope(const std::atomic<bool>* flag);
    ~WorkCancelScope();
    WorkCancelScope(const WorkCancelScope&) = delete;
    WorkCancelScope& operator=(const WorkCancelScope&) = delete;

private:
    const std::atomic<bool>* previous_;
};

// Whether the work the calling thread does was given up (false outside a scope).
bool WorkCancelled();
