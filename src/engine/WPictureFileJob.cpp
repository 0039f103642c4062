#include "engine/WPictureFileJob.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/WFile.h"
#include "engine/WorkCancel.h"

struct WPictureFileJob::Work {
    std::string pack;  // held open until the worker is done with it
    std::vector<std::string> paths;
    bool work_copy = false, tga = false;
    // Until done is set only the worker touches the pictures, the copies, the
    // results and loaded; the job reads them after.
    std::vector<PictureLoad> results;
    WBitmap picture, copy;
    WAlphaBitmap tga_picture, tga_copy;
    int loaded = -1;
    std::atomic<bool> done{false}, cancel{false};
};

namespace {

using Work = WPictureFileJob::Work;

std::atomic<void (*)(bool)> g_finishHook{nullptr};
std::atomic<void (*)()> g_beginHook{nullptr};

// The first of the work's paths that loads, and its copy when asked.
void LoadFirst(Work& w) {
    WorkCancelScope cancel(&w.cancel);
    for (size_t i = 0; i < w.paths.size() && !WorkCancelled(); ++i) {
        const char* path = w.paths[i].c_str();
        w.results[i] = w.tga ? w.tga_picture.LoadTGAMember(path) : w.picture.LoadMember(path);
        if (w.results[i] != PictureLoad::Ok) continue;
        w.loaded = int(i);
        if (!w.work_copy) break;
        if (w.tga)
            w.tga_copy.Create(w.tga_picture, 0, 0, w.tga_picture.GetW(), w.tga_picture.GetH());
        else if (w.copy.Create(w.picture.GetW(), w.picture.GetH()))
            w.copy.Paint(w.picture, 0, 0);
        break;
    }
}

// The picture workers and the jobs in line for them. A job's work is shared
// by the job and its worker: whichever lets go last frees it, so a job that
// goes meanwhile waits for nothing.
class PictureWorkers {
public:
    ~PictureWorkers() { Stop(); }

    // false when no worker is there nor can be made.
    bool Add(std::shared_ptr<Work> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        line_.push_back(std::move(work));
        if (int(line_.size()) > idle_ && int(threads_.size()) < kPictureWorkers) {
            try {
                threads_.emplace_back([this] { Run(); });
            } catch (const std::system_error&) {
                if (threads_.empty()) {
                    line_.pop_back();
                    return false;
                }
            }
        }
        wake_.notify_one();
        return true;
    }

    void Wait(const Work& work) {
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&work] { return work.done.load(std::memory_order_acquire); });
    }

    void Stop() {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            for (const std::shared_ptr<Work>& w : line_) w->cancel.store(true);
            for (const Busy& b : busy_)
                if (const std::shared_ptr<Work> w = b.work.lock()) w->cancel.store(true);
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (std::thread& t : threads) t.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }

    size_t Left() {
        std::lock_guard<std::mutex> lock(mutex_);
        return line_.size() + busy_.size();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<Work> work;
            uint64_t serial = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ++idle_;
                wake_.wait(lock, [this] { return stopping_ || !line_.empty(); });
                --idle_;
                if (line_.empty()) return;  // stopping, and nothing left in line
                work = std::move(line_.front());
                line_.pop_front();
                serial = ++serials_;
                busy_.push_back({serial, work});
            }
            if (void (*begin)() = g_beginHook.load(std::memory_order_acquire)) begin();
            LoadFirst(*work);
            if (!work->pack.empty()) WFile::CloseDataFile(work->pack.c_str());
            void (*hook)(bool) = g_finishHook.load(std::memory_order_acquire);
            if (hook) hook(false);
            work->done.store(true, std::memory_order_release);  // the picture and the results are complete
            {
                std::lock_guard<std::mutex> lock(mutex_);  // (a waiter checks done under it)
            }
            finished_.notify_all();
            if (hook) hook(true);
            // A job that went meanwhile left its picture to be freed here,
            // before the work counts as done with.
            work.reset();
            std::lock_guard<std::mutex> lock(mutex_);
            std::erase_if(busy_, [serial](const Busy& b) { return b.serial == serial; });
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<Work>> line_;
    // The works begun by a worker, each by the serial number it was begun under.
    struct Busy {
        uint64_t serial;
        std::weak_ptr<Work> work;
    };
    std::vector<Busy> busy_;
    uint64_t serials_ = 0;
    std::vector<std::thread> threads_;
    int idle_ = 0;  // workers waiting for a job
    bool stopping_ = false;
};

PictureWorkers& Workers() {
    static PictureWorkers workers;
    return workers;
}

}  // namespace

void WPictureFileJob::SetFinishHook(void (*hook)(bool published)) {
    g_finishHook.store(hook, std::memory_order_release);
}

void WPictureFileJob::StopWorkers() { ::Workers().Stop(); }

void WPictureFileJob::SetBeginHook(void (*hook)()) { g_beginHook.store(hook, std::memory_order_release); }

size_t WPictureFileJob::WorkLeft() { return ::Workers().Left(); }

WPictureFileJob::~WPictureFileJob() { Cancel(); }

bool WPictureFileJob::Start(const char* pack, std::vector<std::string> paths, bool workCopy) {
    return Begin(pack, std::move(paths), workCopy, false);
}

bool WPictureFileJob::StartTga(const char* pack, std::vector<std::string> paths, bool workCopy) {
    return Begin(pack, std::move(paths), workCopy, true);
}

bool WPictureFileJob::IsLarge(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!WFile::Exists(path.c_str())) continue;
        uint64_t w = 0, h = 0;
        return WBitmap::MemberPictureSize(path.c_str(), w, h) && w * h > kLargePicturePixels;
    }
    return false;
}

bool WPictureFileJob::Ready() const { return work_ && work_->done.load(std::memory_order_acquire); }

void WPictureFileJob::Cancel() {
    if (work_) work_->cancel.store(true, std::memory_order_relaxed);
}

bool WPictureFileJob::Begin(const char* pack, std::vector<std::string> paths, bool workCopy, bool tga) {
    if (work_) return false;
    auto work = std::make_shared<Work>();
    work->pack = pack && *pack && WFile::OpenDataFile(pack) ? pack : "";
    work->paths = paths;
    work->results.assign(paths.size(), PictureLoad::NotFound);
    work->work_copy = workCopy;
    work->tga = tga;
    paths_ = std::move(paths);
    results_.assign(paths_.size(), PictureLoad::NotFound);
    loaded_ = -1;
    copy_.Release();
    tga_copy_.Release();
    if (!::Workers().Add(work)) {
        if (!work->pack.empty()) WFile::CloseDataFile(work->pack.c_str());
        return false;
    }
    work_ = std::move(work);
    return true;
}

std::shared_ptr<WPictureFileJob::Work> WPictureFileJob::Finish() {
    std::shared_ptr<Work> work = std::move(work_);
    if (work && !work->done.load(std::memory_order_acquire)) ::Workers().Wait(*work);
    return work;
}

namespace {

// The work's picture to `into` (left empty without a work), its copy to `copy`.
template <class Bitmap>
void HandOver(Work* work, Bitmap Work::*picture, Bitmap Work::*workCopy, Bitmap& into, Bitmap& copy) {
    Bitmap none;
    into.TakePicture(work ? work->*picture : none);
    if (work) copy.TakePicture(work->*workCopy);
}

}  // namespace

int WPictureFileJob::TakeResults(Work* work, std::vector<PictureLoad>* results) {
    if (work) {
        results_ = std::move(work->results);
        loaded_ = work->loaded;
    }
    if (results) *results = results_;
    const int loaded = loaded_;
    loaded_ = -1;
    return loaded;
}

int WPictureFileJob::Take(WBitmap& into, std::vector<PictureLoad>* results) {
    const std::shared_ptr<Work> work = Finish();
    HandOver(work.get(), &Work::picture, &Work::copy, into, copy_);
    return TakeResults(work.get(), results);
}

int WPictureFileJob::Take(WAlphaBitmap& into, std::vector<PictureLoad>* results) {
    const std::shared_ptr<Work> work = Finish();
    HandOver(work.get(), &Work::tga_picture, &Work::tga_copy, into, tga_copy_);
    return TakeResults(work.get(), results);
}
