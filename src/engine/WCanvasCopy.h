// The copy of the process the check of the changed-only composition draws its
// whole recompose in (see WCanvas::SetWholeCheckEvery).
//
// At a frame whose kept parts are compared, the drawing thread forks as the
// frame starts: the copy draws the frame with every part drawn and the whole
// composition beside it, hands those pixels over through memory shared with
// this process, and ends; then this process draws the player's frame, nothing
// drawn for the compare. So a drawing that changes what it keeps from frame
// to frame changes it in the copy alone.
//
// Only the forking thread goes on in the copy: a lock another thread held at
// the fork would stay held there for good. The owner of a lock that the
// frame's drawing may take while another thread holds it registers the lock
// here while it lives (a WCanvasCopyLock member beside it); the fork is made
// with every registered lock held by the drawing thread, and each is let go on
// both sides after it.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

class WCanvasCopyLock {
public:
    // The registered locks are taken by rank, the lowest first (those of one
    // rank in the order registered): a lock taken while another one is held
    // has a higher rank than that one. Locks of different owners are never
    // held together.
    enum Rank : int {
        kRender = 0,         // the map render thread's render (its scenery, tiles, files and sprites under it)
        kRenderState = 1,    // the map render thread's handshake and flip
        kLinkCipher = 10,    // the link's cipher schedules
        kLinkCommands = 11,  // the link's command ring
        kRouteSearch = 20    // the world map's route search
    };
    WCanvasCopyLock(std::mutex& lock, int rank);
    ~WCanvasCopyLock();
    WCanvasCopyLock(const WCanvasCopyLock&) = delete;
    WCanvasCopyLock& operator=(const WCanvasCopyLock&) = delete;

private:
    std::mutex* lock_;
    int rank_;
};

namespace wcanvas_copy {

// Whether the check's copy is made at all in this build (not under the
// thread sanitizer, whose runtime does not follow a fork of a threaded
// process far enough to draw a frame).
bool Supported();
// Whether this process is such a copy.
bool InCopy();
// Forks with every registered lock held (taken in order, waiting for each);
// to be called holding none of them. Returns fork()'s result (-1 when it
// failed; 0 in the copy, which is marked as one).
pid_t Fork();

// How the copy ended.
struct Ended {
    bool finished = false;  // it ended by itself, by `signal` (0: none) or with `exit_code`
    int signal = 0, exit_code = 0;
};
// Waits up to `deadline_ms` for the copy `pid` to end; one that is still
// running then is killed (finished false).
Ended Wait(pid_t pid, int deadline_ms);

// Memory shared with a copy: a header and room for `bytes` bytes after it,
// held from the fork until its frame is compared.
class Shared {
public:
    struct Header {
        uint32_t done;   // set last by the copy, when the rest is written
        uint64_t moved;  // the copy's count of kept parts whose drawing moved by itself
    };
    Shared() = default;
    ~Shared();
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    // Room for `bytes` bytes (made anew when more are asked); false when the
    // system gave none.
    bool Reserve(size_t bytes);
    // Gives the memory back (between copies the process holds none of it).
    void Release();
    Header* Head() const { return static_cast<Header*>(at_); }
    void* Data() const { return static_cast<uint8_t*>(at_) + kDataAt; }

private:
    static constexpr size_t kDataAt = 64;
    void* at_ = nullptr;
    size_t size_ = 0;
};

}  // namespace wcanvas_copy
