// MapRenderThread: the pre-rendered ground under the scene. Two ground canvases
// of 1760 x 1112 pixels (the back canvas plus margins) hold the ground for a tile
// origin; when the view leaves the margin the map render thread draws the ground
// for the new origin into the other canvas, reusing the overlap of the current
// one, and flips them. Jumps (teleports, map changes) render on the main thread.
//
// Threads. `state` is the handshake: 0 idle, 1 a background render is requested
// or running, 2 a render on the main thread is running. The flip (canvas and
// origin) is published under one mutex, so a frame never combines the new origin
// with the old canvas; the main thread draws the current canvas under the same
// mutex. The thread never writes the map or the chat box: a scenery image that
// failed to load and the cache-full message are posted and taken up by the main
// thread (TakePosted). The destructor stops the thread and waits for a render
// under way to stop (at its next cell) before the canvases go; past that the
// thread touches only the handshake it shares with the object, which outlives
// it, and it ends by itself (joined by the reaper, ThreadReaper.h).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/PooledCanvas.h"
#include "engine/WCanvas.h"
#include "engine/WCanvasCopy.h"

class GameMap;
class GroundTiles;
class SceneryCache;

// The passes of one ground render (see MapRenderThread::RenderGround).
struct GroundRenderJob {
    int i = 0, j = 0;              // tile origin of the canvas
    int view_tx = 0, view_ty = 0;  // the view origin the scenery preload works around
    int stamp = 0;                 // frame stamp for the scenery cache
    bool dirty = false;            // the game window asks for a full redraw
    // Checked before each cell; false stops the render (its result is dropped).
    std::function<bool()> keep_going;
};

struct GroundRenderResult {
    bool completed = false;
    bool cache_full = false;                   // a scenery image found no free cache slot
    std::vector<std::pair<int, int>> missing;  // tiles whose scenery failed to load
};

class MapRenderThread {
public:
    static constexpr int kGroundW = 1760, kGroundH = 1112;
    static constexpr int kNoGround = -1000;
    // Shown in the chat box when the scenery cache has no free slot.
    static constexpr const char* kCacheFullMessage = "设置的最大载入地表物品上限太小";

    // Without `start_thread` no background render ever runs (tests drive
    // RunPending instead).
    MapRenderThread(GameMap& map, GroundTiles& tiles, SceneryCache& scenery, bool start_thread = true,
                    int ground_w = kGroundW, int ground_h = kGroundH);
    virtual ~MapRenderThread();
    MapRenderThread(const MapRenderThread&) = delete;
    MapRenderThread& operator=(const MapRenderThread&) = delete;

    // Draws the ground for tile origin (i, j) into `target`: the previous canvas
    // copied at the offset of its origin (when given), flat scenery, animated
    // ground cells, plain diamonds and black outside the map, then the scenery
    // preload around the view. Front to back: the copy stays over the passes.
    static void RenderGround(WCanvas& target, const WCanvas* previous, int prev_i, int prev_j, GameMap& map,
                             GroundTiles& tiles, SceneryCache& scenery, const GroundRenderJob& job,
                             GroundRenderResult& result);

    // --- main thread ---
    // The margin test after the view moved to tile origin (view_tx, view_ty):
    // outside the pre-rendered margin a background render is requested. True
    // when it was requested.
    bool ViewMoved(int view_tx, int view_ty);
    // Renders the ground for the view synchronously into the current canvas
    // (any background render is stopped first and its result dropped).
    void RebuildNow(int view_tx, int view_ty);
    // Stops a running background render and waits until it has let go of the
    // map (before a map load rewrites the grids); state is left 0.
    void CancelBackground();
    // Marks the ground unusable: no background render is requested until the
    // next synchronous one.
    void Invalidate();
    // Play has ended: stops a background render, marks the ground unusable and
    // gives the two canvases' pixels back to the system (they come back as
    // fresh pages, drawn again by the next synchronous render).
    void ReleaseCanvases();
    // Draws the current canvas at (x, y) of `dst` for the view origin, as the
    // frame places it. Nothing while the ground is unusable.
    void DrawGround(WCanvas& dst, int view_tx, int view_ty, int origin_px, int origin_py);
    // Takes up what the render posted: clears the object words of missing
    // scenery and passes the cache-full message to `say` (once per render).
    void TakePosted(const std::function<void(const char*)>& say);
    // Asks for the scenery of tile (ti, tj) to be cleared at the next TakePosted
    // (the map drawing found its image missing).
    void PostMissing(int ti, int tj);

    // Runs one requested render on the calling thread (tests without the thread).
    bool RunPending();
    // Stops the thread (also in the middle of a render: waits until it has
    // let go of the map and the canvases, not for the thread's end).
    void Stop();
    void SetPaused(bool paused) { paused_.store(paused); }

    struct Snapshot {
        int index = 0;
        int origin_tx = kNoGround, origin_ty = 0;
    };
    Snapshot Current() const;
    int State() const { return state_.load(); }
    const WCanvas& Canvas(int index) const { return *canvases_[index & 1]; }
    int Flips() const { return flips_.load(); }
    // True while the thread has no request waiting and renders nothing (tests
    // wait on it to know every request so far has been dealt with).
    bool Idle() const;

    // Set by the game: the ini key NoDraw, the frame stamp and the window's
    // full-redraw request.
    std::atomic<bool> no_draw{false};
    std::atomic<int> stamp{0};
    std::atomic<bool> dirty{false};

private:
    // What the thread touches once it was told to stop.
    struct Handshake {
        std::mutex mutex;
        std::condition_variable wake;
        bool signalled = false;
        bool busy = false;  // the thread has taken a wake-up and not finished with it
        bool stopped = false;
    };

    // The thread's loop. Static: the thread may first run after the object
    // went, so it touches `self` only while the handshake says it may.
    static void ThreadMain(MapRenderThread* self, const std::shared_ptr<Handshake>& hand);
    // One background render for the requested origin; false when dropped.
    bool RenderRequested();
    void Post(const GroundRenderResult& r);

    GameMap& map_;
    GroundTiles& tiles_;
    SceneryCache& scenery_;
    // The two ground canvases, from the shared canvas block list.
    std::unique_ptr<PooledCanvas> canvases_[2];

    std::shared_ptr<Handshake> hand_ = std::make_shared<Handshake>();
    std::mutex& mutex_ = hand_->mutex;  // guards the fields below and the flip
    std::condition_variable& wake_ = hand_->wake;
    bool& signalled_ = hand_->signalled;
    bool& busy_ = hand_->busy;
    int index_ = 0;
    int origin_tx_ = kNoGround, origin_ty_ = 0;
    int request_tx_ = 0, request_ty_ = 0;
    int prev_i_ = 0, prev_j_ = 0;  // origin the current canvas holds
    std::vector<std::pair<int, int>> posted_missing_;
    bool posted_full_ = false;

    std::mutex render_mutex_;  // held while any render writes a canvas
    // The check's copy of the process is made with both held (a frame's drawing takes them).
    WCanvasCopyLock render_held_{render_mutex_, WCanvasCopyLock::kRender};
    WCanvasCopyLock state_held_{mutex_, WCanvasCopyLock::kRenderState};
    std::atomic<int> state_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::atomic<int> flips_{0};
    std::thread thread_;
};
