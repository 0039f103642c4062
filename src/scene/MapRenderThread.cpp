#include "scene/MapRenderThread.h"

#include <algorithm>
#include <utility>

#include "core/DisplayText.h"
#include "engine/WObject.h"
#include "platform/ThreadReaper.h"
#include "scene/GameMap.h"
#include "scene/GroundTiles.h"
#include "scene/SceneryCache.h"
#include "ui/FrameSprite.h"
#include "ui/TcaAnimation.h"

namespace {

// Lowers the change flag unless the whole canvas is to be recomposed.
void Lower(WCanvas& c) {
    if (!c.all_change) c.change = 0;
}

// Tile and canvas base point of loop cell (r, c) around origin (i, j).
struct Cell {
    int ti, tj, x, y;
};
Cell CellAt(int i, int j, int r, int c) {
    const int q = r / 2;  // toward zero
    const int m = r - 2 * q;
    return {i + c + q + m, j + c - q, 64 * c + 32 * m, 16 * r};
}

// The scenery cache takes a slot's stamp 0 for a free slot: stamps start at 1.
int CacheStamp(int stamp) { return std::max(stamp, 1); }

bool InTiles(const GameMap& map, int ti, int tj) { return ti >= 0 && tj >= 0 && ti < map.tile_w && tj < map.tile_h; }

// Frames of a cached scenery image (the cache's lock is held by the caller).
int FrameCount(SceneryCache& scenery, int group, int image) {
    const SceneryCache::Descriptor* d = scenery.Find(group, image);
    if (!d) return 0;
    const SceneryCache::Slot& s = scenery.SlotAt(d->slot);
    return s.animation && s.generation == d->generation ? s.animation->count : 0;
}

}  // namespace

MapRenderThread::MapRenderThread(GameMap& map, GroundTiles& tiles, SceneryCache& scenery, bool start_thread,
                                 int ground_w, int ground_h)
    : map_(map), tiles_(tiles), scenery_(scenery) {
    canvases_[0] = std::make_unique<PooledCanvas>(ground_w, ground_h);
    canvases_[1] = std::make_unique<PooledCanvas>(ground_w, ground_h);
    if (start_thread) thread_ = std::thread([this, hand = hand_] { ThreadMain(this, hand); });
}

MapRenderThread::~MapRenderThread() { Stop(); }

void MapRenderThread::Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_.store(true);
    paused_.store(true);
    hand_->stopped = true;
    signalled_ = true;
    wake_.notify_all();
    wake_.wait(lock, [this] { return !busy_; });  // a render stops at its next cell
    lock.unlock();
    ReapThread(std::move(thread_));
}

void MapRenderThread::RenderGround(WCanvas& target, const WCanvas* previous, int prev_i, int prev_j, GameMap& map,
                                   GroundTiles& tiles, SceneryCache& scenery, const GroundRenderJob& job,
                                   GroundRenderResult& result) {
    result = {};
    const int i = job.i, j = job.j;
    const int n_cols = target.GetW() / 48 + 1;
    const int n_rows = target.GetH() / 16 + 1;
    auto stopped = [&] {
        if (!job.keep_going || job.keep_going()) return false;
        Lower(target);
        return true;
    };

    // A new composition; the overlap of the previous frame goes first and stays.
    target.Reset();
    if (previous && previous != &target && previous->IsValid()) {
        target.SetPos(32 * ((prev_i - i) + (prev_j - j)), 16 * ((prev_i - i) - (prev_j - j)));
        target.Draw(*previous);
    }

    // Pass 1: flat scenery lying on the ground.
    for (int r = n_rows + 60; r >= -60; --r)
        for (int c = n_cols + 60; c >= -60; --c) {
            if (stopped()) return;
            const Cell t = CellAt(i, j, r, c);
            if (!InTiles(map, t.ti, t.tj)) continue;
            const uint32_t word = map.GetObjWord(t.ti, t.tj);
            const int group = GameMap::ObjectGroup(word), image = GameMap::ObjectImage(word);
            if (group == 0 || image == 0 || !scenery.IsFlat(group, image)) continue;
            std::lock_guard<std::recursive_mutex> lock(scenery.Lock());
            const int got = scenery.Prepare(group, image, job.stamp, t.x, t.y, 0);
            if (got == -1) result.cache_full = true;
            if (got != 1) continue;
            const FrameSprite* frame = scenery.CurrentFrame(group, image);
            if (!frame) continue;
            if (FrameCount(scenery, group, image) > 1)
                target.change = 2;
            else
                Lower(target);
            target.SetPos(t.x - 1, t.y + 16);
            target.DrawEx(*frame);
        }
    target.Change();

    // Pass 2: animated ground cells.
    for (int r = n_rows + 60; r >= -60; --r)
        for (int c = n_cols + 60; c >= -60; --c) {
            if (stopped()) return;
            const Cell t = CellAt(i, j, r, c);
            if (!InTiles(map, t.ti, t.tj)) continue;
            const uint32_t word = map.GetGroundWord(t.ti, t.tj);
            if (!tiles.HasAnimation(word)) continue;
            if (const FrameSprite* frame = tiles.NextAnimFrame(word)) {
                target.SetPos(t.x - 1, t.y + 15);
                target.Draw(*frame);
            }
        }
    if (job.dirty)
        target.Change();
    else
        Lower(target);

    // Pass 3: plain diamonds, black outside the map.
    WLozenge black;
    black.CreateSolid(0);
    WLozenge diamond;
    for (int r = -3; r <= n_rows + 2; ++r)
        for (int c = -3; c <= n_cols + 2; ++c) {
            if (stopped()) return;
            const Cell t = CellAt(i, j, r, c);
            target.SetPos(t.x - 32, t.y);
            if (!InTiles(map, t.ti, t.tj)) {
                target.Draw(black);
                continue;
            }
            const uint32_t word = map.GetGroundWord(t.ti, t.tj);
            if (tiles.HasAnimation(word)) continue;
            if (((word >> 5) & 31) < (word & 31)) continue;
            tiles.GetDiamond(diamond, word);
            if (diamond.IsValid()) target.Draw(diamond);
        }

    // Pass 4: standing scenery around the view loaded before it comes into view.
    for (int r = n_rows + 60; r >= -60; --r)
        for (int c = n_cols + 60; c >= -60; --c) {
            if (stopped()) return;
            const Cell t = CellAt(job.view_tx, job.view_ty, r, c);
            if (!InTiles(map, t.ti, t.tj)) continue;
            const uint32_t word = map.GetObjWord(t.ti, t.tj);
            const int group = GameMap::ObjectGroup(word), image = GameMap::ObjectImage(word);
            if (group == 0 || image == 0 || scenery.IsFlat(group, image)) continue;
            const int got = scenery.Prepare(group, image, job.stamp, t.x, t.y, 2);
            if (got == -1) result.cache_full = true;
            if (got == -2) result.missing.emplace_back(t.ti, t.tj);
        }
    result.completed = true;
}

// --- main thread ---

bool MapRenderThread::ViewMoved(int view_tx, int view_ty) {
    if (no_draw.load() || state_.load() != 0) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (origin_tx_ == kNoGround) return false;
        const int di = origin_tx_ - view_tx, dj = origin_ty_ - view_ty;
        const int dx = 32 * (di + dj), dy = 16 * (di - dj);
        if (-640 < dx && dx < -128 && -320 < dy && dy < -64) return false;
        request_tx_ = view_tx;
        request_ty_ = view_ty;
        state_.store(1);
        signalled_ = true;
    }
    wake_.notify_one();
    return true;
}

void MapRenderThread::RebuildNow(int view_tx, int view_ty) {
    state_.store(2);  // a background render stops at its next cell
    std::lock_guard<std::mutex> render(render_mutex_);
    int cur = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cur = index_;
    }
    GroundRenderJob job;
    job.i = view_tx - 10;
    job.j = view_ty;
    job.view_tx = view_tx;
    job.view_ty = view_ty;
    job.stamp = CacheStamp(stamp.load());
    job.dirty = dirty.load();
    GroundRenderResult result;
    RenderGround(*canvases_[cur], nullptr, 0, 0, map_, tiles_, scenery_, job, result);
    canvases_[cur]->Clear(0);
    Post(result);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        origin_tx_ = prev_i_ = job.i;
        origin_ty_ = prev_j_ = job.j;
    }
    state_.store(0);
}

void MapRenderThread::CancelBackground() {
    state_.store(2);
    std::lock_guard<std::mutex> render(render_mutex_);
    state_.store(0);
}

void MapRenderThread::Invalidate() {
    std::lock_guard<std::mutex> lock(mutex_);
    origin_tx_ = kNoGround;
}

void MapRenderThread::ReleaseCanvases() {
    state_.store(2);  // a background render stops at its next cell
    std::lock_guard<std::mutex> render(render_mutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    origin_tx_ = kNoGround;
    for (auto& c : canvases_)
        if (c && c->IsValid()) c->Create(c->GetW(), c->GetH());
    state_.store(0);
}

void MapRenderThread::DrawGround(WCanvas& dst, int view_tx, int view_ty, int origin_px, int origin_py) {
    if (no_draw.load()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (origin_tx_ == kNoGround) return;
    const int x = 32 * ((origin_tx_ + origin_ty_) - (view_tx + view_ty)) + origin_px + 48;
    const int y = 16 * ((origin_tx_ - origin_ty_) - (view_tx - view_ty) + 2) + origin_py;
    dst.SetPos(x, y);
    dst.Draw(*canvases_[index_]);
}

bool MapRenderThread::Idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !signalled_ && !busy_;
}

MapRenderThread::Snapshot MapRenderThread::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {index_, origin_tx_, origin_ty_};
}

void MapRenderThread::Post(const GroundRenderResult& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_missing_.insert(posted_missing_.end(), r.missing.begin(), r.missing.end());
    posted_full_ = posted_full_ || r.cache_full;
}

void MapRenderThread::TakePosted(const std::function<void(const char*)>& say) {
    std::vector<std::pair<int, int>> missing;
    bool full = false;
    // The object words are changed only while no render reads them; otherwise
    // they wait for a later frame.
    std::unique_lock<std::mutex> render(render_mutex_, std::try_to_lock);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (render.owns_lock()) missing.swap(posted_missing_);
        full = std::exchange(posted_full_, false);
    }
    for (const auto& [ti, tj] : missing) map_.SetObjWord(ti, tj, map_.GetObjWord(ti, tj) & 0xFFFF0000u);
    if (full && say) say(DisplayText(kCacheFullMessage));
}

void MapRenderThread::PostMissing(int ti, int tj) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_missing_.emplace_back(ti, tj);
}

bool MapRenderThread::RunPending() { return state_.load() == 1 && RenderRequested(); }

// --- render thread ---

void MapRenderThread::ThreadMain(MapRenderThread* self, const std::shared_ptr<Handshake>& hand) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(hand->mutex);
            hand->wake.wait(lock, [&hand] { return hand->signalled || hand->stopped; });
            hand->signalled = false;    // the event resets itself
            if (hand->stopped) return;  // (the object may be gone: only the handshake is touched)
            hand->busy = true;
        }
        if (!self->paused_.load()) self->RenderRequested();  // (busy: Stop waits, the object stays)
        std::lock_guard<std::mutex> lock(hand->mutex);
        hand->busy = false;
        hand->wake.notify_all();  // Stop waits for the render's end
    }
}

bool MapRenderThread::RenderRequested() {
    std::lock_guard<std::mutex> render(render_mutex_);
    if (state_.load() != 1 || stop_.load()) return false;
    int cur = 0, prev_i = 0, prev_j = 0;
    GroundRenderJob job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cur = index_;
        prev_i = prev_i_;
        prev_j = prev_j_;
        job.view_tx = request_tx_;
        job.view_ty = request_ty_;
    }
    job.i = job.view_tx - 10;
    job.j = job.view_ty;
    job.stamp = CacheStamp(stamp.load());
    job.dirty = dirty.load();
    job.keep_going = [this] { return state_.load() == 1 && !stop_.load(); };
    WCanvas& target = *canvases_[1 - cur];
    GroundRenderResult result;
    RenderGround(target, canvases_[cur].get(), prev_i, prev_j, map_, tiles_, scenery_, job, result);
    Post(result);
    if (!result.completed) return false;
    target.Clear(0);
    std::lock_guard<std::mutex> lock(mutex_);
    int expected = 1;
    if (!state_.compare_exchange_strong(expected, 0)) return false;  // a main-thread render took over
    // The flip: canvas and origin change together under the lock.
    index_ = 1 - cur;
    origin_tx_ = prev_i_ = job.i;
    origin_ty_ = prev_j_ = job.j;
    flips_.fetch_add(1);
    return true;
}
