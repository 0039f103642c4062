// Threads told to stop, joined off the frame loop. A join waits for whatever
// the thread still does on its way out (and on a busy machine for its turn on
// a processor): the frame loop hands such a thread over instead, and one
// reaper thread joins them as they end. The client's end joins them all.
#pragma once
#include <cstddef>
#include <thread>

// Joins `thread` on the reaper (nothing for a thread not joinable). The thread
// must touch nothing of its owner's any more, or only what outlives it.
void ReapThread(std::thread thread);
// Waits until every thread handed over has ended, and ends the reaper (the
// client's end; a thread handed over later starts it again).
void JoinReapedThreads();
// Threads handed over and not yet joined (tests).
size_t ReapedThreadsLeft();
