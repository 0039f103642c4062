// The map render thread: background renders and their flip, the synchronous
// rebuild taking over, stopping (also in the middle of a render), and a frame
// never combining a new ground origin with the old canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "MapDrawFixture.h"
#include "platform/ThreadReaper.h"
#include "support/NetTestUtil.h"
#include "support/ThreadCount.h"

namespace {

using map_draw::MapDrawFixture;
using map_draw::Rgb565;
using map_draw::TerrainRgb;
using map_draw::TileCentre;

int Terrain(int ti, int tj) { return 1 + (ti * 2 + tj * 3) % 5; }

class MapRenderThreadTest : public MapDrawFixture {
protected:
    void SetUp() override {
        MapDrawFixture::SetUp();
        PaintMap(200, 200, Terrain);
        PlaceObject(110, 95, map_draw::kRugGroup, map_draw::kRugImage);
        PlaceObject(120, 100, map_draw::kTreeGroup, map_draw::kTreeImage);
    }
    // Waits until `done` holds; a minute is far beyond any render, also under a
    // sanitizer on a busy machine.
    static bool WaitFor(const std::function<bool()>& done) { return ::WaitFor(done, 60000); }
    // The tile colours under the centres of a few tiles around the middle of
    // the view, as a drawn frame shows them.
    void ExpectGroundMatchesView(const WCanvas& back) {
        for (int c : {3, 7, 11})
            for (int r : {8, 22, 36}) {
                const int q = r / 2, m = r - 2 * q;
                const int ti = map->view_tx + c + q + m, tj = map->view_ty + c - q;
                int x = 0, y = 0;
                TileCentre(*map, ti, tj, &x, &y);
                SCOPED_TRACE(testing::Message() << "tile " << ti << "," << tj << " at " << x << "," << y);
                const uint16_t p = back.PixelAt(x, y);
                const uint32_t rgb = TerrainRgb(Terrain(ti, tj));
                EXPECT_TRUE(p == Rgb565(rgb) || p == Rgb565(map_draw::Shade(rgb)) || p == Rgb565(map_draw::kRugRgb))
                    << p;
            }
    }
};

TEST_F(MapRenderThreadTest, BackgroundRenderFlipsToTheRequestedOrigin) {
    MapRenderThread& g = Ground(true);
    map->SetViewCenter(100, 100);
    g.RebuildNow(map->view_tx, map->view_ty);
    const int first = g.Current().index;
    map->SetViewCenter(112, 100);
    // Requested (the thread may have finished already when we look).
    ASSERT_TRUE(g.State() == 1 || g.Flips() == 1);
    ASSERT_TRUE(WaitFor([&] { return g.Flips() == 1; }));
    const MapRenderThread::Snapshot s = g.Current();
    EXPECT_EQ(s.index, 1 - first);
    EXPECT_EQ(s.origin_tx, map->view_tx - 10);
    EXPECT_EQ(s.origin_ty, map->view_ty);
    EXPECT_EQ(g.State(), 0);

    // The scroll render (the old canvas's overlap plus the exposed margin) gives
    // the very picture a full render gives.
    GameMap& m = *map;
    MapRenderThread full(m, *tiles, *scenery, false);
    full.RebuildNow(map->view_tx, map->view_ty);
    const WCanvas& a = g.Canvas(s.index);
    const WCanvas& b = full.Canvas(full.Current().index);
    int differ = 0;
    for (int y = 0; y < a.GetH(); ++y)
        for (int x = 0; x < a.GetW(); ++x) differ += a.PixelAt(x, y) != b.PixelAt(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(MapRenderThreadTest, SynchronousRebuildTakesOverFromABackgroundRender) {
    MapRenderThread& g = Ground(true);
    map->SetViewCenter(100, 100);
    g.RebuildNow(map->view_tx, map->view_ty);
    map->SetViewCenter(115, 100);  // a background render starts
    map->SetViewCenter(100, 130);  // a jump: rendered here and now
    g.RebuildNow(map->view_tx, map->view_ty);
    EXPECT_EQ(g.State(), 0);
    // Whatever the thread was doing, once it has dealt with every request the
    // ground is the jump's.
    ASSERT_TRUE(WaitFor([&] { return g.Idle(); }));
    EXPECT_EQ(g.Current().origin_tx, map->view_tx - 10);
    EXPECT_EQ(g.Current().origin_ty, map->view_ty);
    WCanvas back(992, 728);
    g.DrawGround(back, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
    back.Clear(0);
    ExpectGroundMatchesView(back);
}

TEST_F(MapRenderThreadTest, InterruptedRenderIsDropped) {
    map->SetViewCenter(100, 100);
    WCanvas target(MapRenderThread::kGroundW, MapRenderThread::kGroundH);
    GroundRenderJob job;
    job.i = map->view_tx - 10;
    job.j = map->view_ty;
    job.view_tx = map->view_tx;
    job.view_ty = map->view_ty;
    int cells = 0;
    job.keep_going = [&] { return ++cells < 1000; };
    GroundRenderResult result;
    MapRenderThread::RenderGround(target, nullptr, 0, 0, *map, *tiles, *scenery, job, result);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(cells, 1000);

    // Through the thread object: a render whose state changed is not flipped.
    MapRenderThread& g = Ground(false);
    g.RebuildNow(map->view_tx, map->view_ty);
    const MapRenderThread::Snapshot before = g.Current();
    map->SetViewCenter(115, 100);
    ASSERT_EQ(g.State(), 1);
    g.CancelBackground();
    EXPECT_FALSE(g.RunPending());
    EXPECT_EQ(g.Current().origin_tx, before.origin_tx);
    EXPECT_EQ(g.Current().index, before.index);
    EXPECT_EQ(g.Flips(), 0);
}

// A transition cell whose second terrain is below the first has no picture of
// its own: nothing is drawn there, the cell stays uncovered.
TEST_F(MapRenderThreadTest, CellWithoutAPictureStaysEmpty) {
    map->SetViewCenter(100, 100);
    const int ti = map->view_tx + 5, tj = map->view_ty;
    map->SetGroundWord(ti, tj, 2u | (1u << 5));  // first terrain 3, second 2
    WCanvas target(MapRenderThread::kGroundW, MapRenderThread::kGroundH);
    GroundRenderJob job;
    job.i = map->view_tx - 10;
    job.j = map->view_ty;
    job.view_tx = map->view_tx;
    job.view_ty = map->view_ty;
    GroundRenderResult result;
    MapRenderThread::RenderGround(target, nullptr, 0, 0, *map, *tiles, *scenery, job, result);
    ASSERT_TRUE(result.completed);
    // Canvas centre of a tile: (32 (di + dj), 16 (di - dj) + 16) from the origin.
    auto centre = [&](int a, int b, int* x, int* y) {
        *x = 32 * ((a - job.i) + (b - job.j));
        *y = 16 * ((a - job.i) - (b - job.j)) + 16;
    };
    int x = 0, y = 0;
    centre(ti, tj, &x, &y);
    EXPECT_EQ(target.RemainingAt(x, y), 255);
    centre(ti, tj + 1, &x, &y);  // its neighbour has its diamond
    EXPECT_EQ(target.RemainingAt(x, y), 0);
}

int ThreadCount() { return thread_count::Now(); }

TEST_F(MapRenderThreadTest, StopsAndJoinsAlsoInTheMiddleOfARender) {
    // The thread sanitizer's runtime starts a helper thread of its own with the
    // process's first thread: count once one has come and gone (and left the
    // process's list of threads, a moment after the join).
    std::thread([] {}).join();
    JoinReapedThreads();  // (what an earlier test handed over)
    const int before = thread_count::Settled();
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        MapRenderThread g(*map, *tiles, *scenery, true);
        map->ground = &g;
        map->SetViewCenter(100, 100);
        g.RebuildNow(map->view_tx, map->view_ty);
        map->SetViewCenter(100 + 12 + k % 3, 100);
        // Stopped at once (before the thread takes the request up or while it
        // renders) or after the render's flip.
        if (k % 2) {
            ASSERT_TRUE(WaitFor([&] { return g.Flips() == 1; }));
        }
        const auto start = std::chrono::steady_clock::now();
        g.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        map->ground = nullptr;
        // After the stop the thread ends by itself: the reaper joins it, and
        // the client's end the reaper. A joined thread may stay listed for a
        // moment while the system finishes its exit.
        JoinReapedThreads();
        EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; }))
            << ThreadCount() << " threads, " << before << " before";
    }
    // Stopping twice, and a thread that never rendered, are fine.
    MapRenderThread idle(*map, *tiles, *scenery, true);
    idle.Stop();
    idle.Stop();
}

// Many flips while the main thread draws every frame: the tiles under fixed
// view points are always the ones the view expects (a frame that combined the
// new origin with the old canvas would show other tiles there).
TEST_F(MapRenderThreadTest, NoTornGroundUnderManyFlips) {
    MapRenderThread& g = Ground(true);
    int hx = 60, hy = 100;
    map->SetViewCenter(hx, hy);
    g.RebuildNow(map->view_tx, map->view_ty);
    WCanvas back(992, 728);
    int pending = 0;
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        if (frame % 97 == 96) {
            // A teleport now and then, rendered on this thread.
            hx = 60 + frame % 50;
            hy = 100;
            map->SetViewCenter(hx, hy);
            g.RebuildNow(map->view_tx, map->view_ty);
        } else if (g.State() == 0 || ++pending < 4) {
            // Back and forth inside 60..120 x 100..130.
            hx = std::clamp(hx + ((frame / 60) % 2 ? -1 : 1), 60, 120);
            hy = std::clamp(hy + (frame % 3 == 0 ? ((frame / 90) % 2 ? -1 : 1) : 0), 100, 130);
            if (g.State() == 0) pending = 0;
            map->SetViewCenter(hx, hy);
        } else {
            // The view must not outrun the ground by more than its margin.
            ASSERT_TRUE(WaitFor([&] { return g.State() == 0; }));
            pending = 0;
        }
        g.DrawGround(back, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
        back.Clear(0);
        ExpectGroundMatchesView(back);
        if (HasFailure()) break;
    }
    EXPECT_GE(g.Flips(), 5);
}

// Missing scenery is taken off the map on the main thread, and the
// cache-full message reaches the chat once per render at most.
TEST_F(MapRenderThreadTest, MissingSceneryIsClearedFromTheObjectLayer) {
    PlaceObject(105, 102, 3, 1);  // listed in the index, no file
    MapRenderThread& g = Ground(false);
    map->SetViewCenter(100, 100);
    g.RebuildNow(map->view_tx, map->view_ty);
    EXPECT_NE(map->GetObjWord(105, 102) & 0xFFFFu, 0u);  // not yet: posted
    int said = 0;
    g.TakePosted([&](const char*) { ++said; });
    EXPECT_EQ(map->GetObjWord(105, 102) & 0xFFFFu, 0u);
    EXPECT_EQ(map->GetObjWord(120, 100), MapBuilder::ObjectWord(map_draw::kTreeGroup, map_draw::kTreeImage));
    EXPECT_EQ(said, 0);
}

}  // namespace
