// The check's copy of the process (see WCanvasCopy.h).
#include "engine/WCanvasCopy.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "engine/WCanvasCopySpent.h"

namespace {

struct Registered {
    std::mutex* lock;
    int rank;
    uint64_t order;
};

// Never destroyed: an owner of a registered lock may be a static of its own,
// let go after this file's statics at the program's exit.
std::mutex& RegistryMutex() {
    static std::mutex* const m = new std::mutex;
    return *m;
}
std::vector<Registered>& Registry() {
    static std::vector<Registered>* const r = new std::vector<Registered>;
    return *r;
}
uint64_t g_registered = 0;
bool g_inCopy = false;

int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
int64_t NowMs() { return NowNs() / 1000000; }

// The wall time this process spent on copies (wcanvas_copy::SpentNs).
std::atomic<uint64_t> g_spentNs{0};
struct Spending {
    int64_t from = NowNs();
    ~Spending() { g_spentNs.fetch_add(uint64_t(NowNs() - from), std::memory_order_relaxed); }
};

void Describe(int status, wcanvas_copy::Ended* ended) {
    if (WIFSIGNALED(status)) ended->signal = WTERMSIG(status);
    if (WIFEXITED(status)) ended->exit_code = WEXITSTATUS(status);
}

}  // namespace

WCanvasCopyLock::WCanvasCopyLock(std::mutex& lock, int rank) : lock_(&lock), rank_(rank) {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    Registry().push_back({lock_, rank_, g_registered++});
}

WCanvasCopyLock::~WCanvasCopyLock() {
    std::lock_guard<std::mutex> guard(RegistryMutex());
    std::vector<Registered>& r = Registry();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].lock == lock_) {
            r.erase(r.begin() + long(i));
            break;
        }
}

namespace wcanvas_copy {

bool Supported() {
#if defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

bool InCopy() { return g_inCopy; }

pid_t Fork() {
    Spending spending;
    std::unique_lock<std::mutex> guard(RegistryMutex());
    std::vector<Registered> order = Registry();
    std::sort(order.begin(), order.end(), [](const Registered& a, const Registered& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    for (const Registered& r : order) r.lock->lock();
    const pid_t pid = fork();
    if (pid == 0) g_inCopy = true;
    for (auto r = order.rbegin(); r != order.rend(); ++r) r->lock->unlock();
    return pid;
}

namespace {

// Kills the copy and waits for it.
void Abandon(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

}  // namespace

uint64_t SpentNs() { return g_spentNs.load(std::memory_order_relaxed); }

Ended Wait(pid_t pid, int deadline_ms) {
    Spending spending;
    Ended ended;
    if (pid <= 0) return ended;
    const int64_t until = NowMs() + deadline_ms;
#if defined(SYS_pidfd_open)
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int64_t left = until - NowMs();
            const int n = left > 0 ? poll(&p, 1, int(left)) : 0;
            if (n < 0 && errno == EINTR) continue;
            ended.finished = n > 0;
            break;
        }
        close(fd);
        if (!ended.finished) kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (ended.finished) Describe(status, &ended);
        return ended;
    }
#endif
    // Without a descriptor for the process: asked every millisecond.
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno != EINTR)) {
            ended.finished = true;  // (reaped by someone else: its hand-over tells)
            if (got == pid) Describe(status, &ended);
            return ended;
        }
        if (NowMs() >= until) break;
        timespec ms{0, 1000000};
        nanosleep(&ms, nullptr);
    }
    Abandon(pid);
    return ended;
}

Shared::~Shared() { Release(); }

void Shared::Release() {
    if (at_) munmap(at_, size_);
    at_ = nullptr;
    size_ = 0;
}

bool Shared::Reserve(size_t bytes) {
    if (at_ && size_ >= kDataAt + bytes) return true;
    Release();
    void* at = mmap(nullptr, kDataAt + bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    at_ = at;
    size_ = kDataAt + bytes;
    return true;
}

}  // namespace wcanvas_copy
