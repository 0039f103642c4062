// WPictureFileJob: a large picture file read from its data member and decoded
// on a worker thread of its own, so that the frame loop goes on while it is
// (a 4000 x 4000 picture takes a second or more). The thread that starts the
// job polls Ready between frames and takes the picture once it is (never
// while a frame is drawn: see WinGame::TakeFinishedPictures). A job decodes
// a plain picture (WBitmap::LoadMember, Start) or a TGA with its alpha
// (WAlphaBitmap::LoadTGAMember, StartTga).
//
// The job holds its pack open (counted) from Start until it goes, so the
// member stays there while the worker reads it. The worker is always joined:
// by Take, or by the destructor (which waits for a picture being decoded;
// Cancel lets it skip the members it has not begun).
#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/WObject.h"

// Pictures of more pixels than this are worth a worker (WBitmap::MemberPictureSize tells).
constexpr uint64_t kLargePicturePixels = uint64_t(1) << 20;

class WPictureFileJob {
public:
    WPictureFileJob() = default;
    ~WPictureFileJob();
    WPictureFileJob(const WPictureFileJob&) = delete;
    WPictureFileJob& operator=(const WPictureFileJob&) = delete;

    // Opens `pack` (may be null or empty: none) and starts the worker, which
    // loads the first of `paths` that loads (WBitmap::LoadMember). With
    // `workCopy` it also makes a copy of the picture for the caller to paint
    // on (TakeWorkCopy), so that no frame makes one that large. false when a
    // job runs already or the thread cannot be made.
    bool Start(const char* pack, std::vector<std::string> paths, bool workCopy = false);
    // The same for a TGA with its alpha (WAlphaBitmap::LoadTGAMember), taken
    // with the WAlphaBitmap forms of Take and TakeWorkCopy.
    bool StartTga(const char* pack, std::vector<std::string> paths, bool workCopy = false);
    // Whether the first of `paths` that is there (in the packs open now)
    // states a picture of more than kLargePicturePixels in its header.
    static bool IsLarge(const std::vector<std::string>& paths);
    // Started and not yet taken.
    bool Running() const { return worker_.joinable(); }
    // The worker has finished (Take will not wait).
    bool Ready() const { return done_.load(std::memory_order_acquire); }
    // The paths not yet begun are skipped.
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    // Waits for the worker, hands the picture to `into` (left empty when none
    // loaded) and gives the index of the path that loaded, or -1. `results`
    // receives each path's outcome in order (those not tried: NotFound).
    int Take(WBitmap& into, std::vector<PictureLoad>* results = nullptr);
    int Take(WAlphaBitmap& into, std::vector<PictureLoad>* results = nullptr);
    // After Take: hands the copy of the picture made with it to `into` (left
    // empty when there is none).
    void TakeWorkCopy(WBitmap& into) { into.TakePicture(copy_); }
    void TakeWorkCopy(WAlphaBitmap& into) { into.TakePicture(tga_copy_); }
    // The paths the job was started with.
    const std::vector<std::string>& Paths() const { return paths_; }

    // Tests: every worker calls `hook` with false just before it sets Ready,
    // and with true just after (null: none), so that a test can choose the
    // moment a picture lands.
    static void SetFinishHook(void (*hook)(bool published));

private:
    bool Begin(const char* pack, std::vector<std::string> paths, bool workCopy, bool tga);
    void Finish();
    int TakeResults(std::vector<PictureLoad>* results);

    std::string pack_;
    std::vector<std::string> paths_;
    std::vector<PictureLoad> results_;
    WBitmap picture_, copy_;
    WAlphaBitmap tga_picture_, tga_copy_;
    bool work_copy_ = false, tga_ = false;
    int loaded_ = -1;
    std::atomic<bool> done_{false}, cancel_{false};
    std::thread worker_;
};
