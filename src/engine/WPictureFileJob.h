// WPictureFileJob: a large picture file read from its data member and decoded
// off the frame loop, so that the frame loop goes on while it is (a 4000 x
// 4000 picture takes a second or more). The thread that starts the job polls
// Ready between frames and takes the picture once it is (never while a frame
// is drawn: see WinGame::TakeFinishedPictures). A job decodes a plain picture
// (WBitmap::LoadMember, Start) or a TGA with its alpha
// (WAlphaBitmap::LoadTGAMember, StartTga).
//
// The jobs share a few picture workers (kPictureWorkers): a job waits in line
// until one is free. Its pack is held open (counted) from Start until its
// worker is done with it. A job that goes before its picture was taken never
// waits: it is given up (the read and the decode look at that inside their
// loops, WorkCancel.h) and its worker lets go of what it made.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WObject.h"

// Pictures of more pixels than this are worth a worker (WBitmap::MemberPictureSize tells).
constexpr uint64_t kLargePicturePixels = uint64_t(1) << 20;
// Workers that decode pictures at once; the other jobs wait in line. A decode
// holds its member's bytes and its pixels twice over (a 4000 x 4000 TGA: 48 MiB
// read, 64 MiB decoded, 32 MiB handed over): two keep that under half a
// gigabyte whatever a world asks for, and leave the other processors of a
// small machine to the frame loop and the ground's render thread.
constexpr int kPictureWorkers = 2;

class WPictureFileJob {
public:
    WPictureFileJob() = default;
    ~WPictureFileJob();
    WPictureFileJob(const WPictureFileJob&) = delete;
    WPictureFileJob& operator=(const WPictureFileJob&) = delete;

    // Opens `pack` (may be null or empty: none) and puts the job in line for
    // a worker, which loads the first of `paths` that loads
    // (WBitmap::LoadMember). With `workCopy` it also makes a copy of the
    // picture for the caller to paint on (TakeWorkCopy), so that no frame
    // makes one that large. false when a job runs already or no worker can
    // be made.
    bool Start(const char* pack, std::vector<std::string> paths, bool workCopy = false);
    // The same for a TGA with its alpha (WAlphaBitmap::LoadTGAMember), taken
    // with the WAlphaBitmap forms of Take and TakeWorkCopy.
    bool StartTga(const char* pack, std::vector<std::string> paths, bool workCopy = false);
    // Whether the first of `paths` that is there (in the packs open now)
    // states a picture of more than kLargePicturePixels in its header.
    static bool IsLarge(const std::vector<std::string>& paths);
    // Started and not yet taken.
    bool Running() const { return work_ != nullptr; }
    // Running, and the worker has finished (Take will not wait).
    bool Ready() const;
    // The job is given up: its worker stops within a step of its read or a
    // row of its decode, and skips the paths not begun.
    void Cancel();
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
    // Tests: every worker calls `hook` as it begins a job (null: none), so
    // that a test can choose the moment a decode runs.
    static void SetBeginHook(void (*hook)());
    // Ends the picture workers once they are done with the job each has
    // begun (given up), the jobs in line given up too: the client's end.
    // The next job starts them again.
    static void StopWorkers();
    // Jobs in line or being worked on (a job given up counts until its
    // worker is done with it).
    static size_t WorkLeft();

    struct Work;  // what a worker reads and writes (WPictureFileJob.cpp)

private:
    bool Begin(const char* pack, std::vector<std::string> paths, bool workCopy, bool tga);
    // The work's results become the job's (none: those it has), handed to `results`.
    int TakeResults(Work* work, std::vector<PictureLoad>* results);
    // Waits for the worker (at once once Ready) and lets go of the work.
    std::shared_ptr<Work> Finish();

    std::shared_ptr<Work> work_;
    std::vector<std::string> paths_;
    std::vector<PictureLoad> results_;
    WBitmap copy_;
    WAlphaBitmap tga_copy_;
    int loaded_ = -1;
};
