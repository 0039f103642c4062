// The map effect list: sorted insertion, starting and stopping effects, the
// frame's advance (play once, loop, chain, stop) and the fading bodies.
#include <gtest/gtest.h>

#include <string>

#include "MotionFixtures.h"
#include "engine/WCanvas.h"

using namespace motion_test;

namespace {

class MapEffectTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        MountPerforms();
    }
    // The cells of the list in order, as "x,y x,y ...".
    static std::string Order(const MapEffectList& list) {
        std::string s;
        for (const MapEffect& n : list.Nodes()) s += std::to_string(n.cell_x) + "," + std::to_string(n.cell_y) + " ";
        return s;
    }
    void Advance(int frames, bool upper = false) {
        for (int f = 0; f < frames; ++f) g_mapEffects.DrawEffects(nullptr, cache.get(), 96, 64, 30, 30, upper);
    }
};

TEST_F(MapEffectTest, InsertionIsSortedByYMinusXAndStable) {
    struct Case {
        std::vector<std::pair<int, int>> cells;
        std::string order;
    };
    const Case cases[] = {
        {{{5, 5}, {3, 1}, {1, 9}}, "3,1 5,5 1,9 "},
        {{{2, 2}, {4, 4}, {1, 1}}, "2,2 4,4 1,1 "},              // equal keys keep their order
        {{{1, 9}, {5, 5}, {6, 6}, {9, 1}}, "9,1 5,5 6,6 1,9 "},  // a new first node
        {{{1, 1}, {1, 5}, {0, 9}, {2, 6}}, "1,1 1,5 2,6 0,9 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        g_mapEffects.Clear();
        for (auto [x, y] : c.cells) g_mapEffects.SetMapEffect(cache.get(), x, y, 123, 1, 1, 0);
        EXPECT_EQ(Order(g_mapEffects), c.order);
    }
}

TEST_F(MapEffectTest, OnlyRealPerformSlotsMakeNodes) {
    // 0, an id painted elsewhere and a small id have no slot of their own.
    for (int perform : {0, 1111, 3113, 3911, 50, -7}) {
        SCOPED_TRACE(perform);
        g_mapEffects.SetMapEffect(cache.get(), 30, 30, perform, 1, 1, 0);
        g_mapEffects.SetMapEffect(cache.get(), 30, 30, perform, 0, 1, 0);
        EXPECT_TRUE(g_mapEffects.Empty());
    }
    g_mapEffects.SetMapEffect(nullptr, 30, 30, 123, 1, 1, 0);
    EXPECT_TRUE(g_mapEffects.Empty());
}

// Looping effects stay until stopped, and one record may start thousands: a
// full list takes no new effect, and a stopped one makes room again.
TEST_F(MapEffectTest, TheListTakesAtMostTheCapOfEffects) {
    const int cap = int(MapEffectList::kMaxEffects);
    for (int k = 0; k < cap + 10; ++k) g_mapEffects.SetMapEffect(cache.get(), k % 200, k / 200, 123, 2, 1, 0);
    EXPECT_EQ(g_mapEffects.Size(), size_t(cap));
    g_mapEffects.SetMapEffect(cache.get(), 0, 0, 123, 0, 0, 0);  // stops the first
    Advance(2);
    EXPECT_EQ(g_mapEffects.Size(), size_t(cap - 1));
    g_mapEffects.SetMapEffect(cache.get(), 0, 0, 123, 2, 1, 0);
    EXPECT_EQ(g_mapEffects.Size(), size_t(cap));
}

TEST_F(MapEffectTest, PlayOnceLoopAndZeroTicks) {
    struct Case {
        int mode, ticks, frames;
        size_t left;
    };
    // Perform 123 has 2 frames.
    const Case cases[] = {
        {1, 3, 5, 1},   {1, 3, 6, 0}, {2, 3, 6, 1},
        {2, 3, 100, 1}, {1, 0, 1, 1}, {1, 0, 2, 0},  // ticks from a record may be 0: counted as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " ticks " << c.ticks << " frames " << c.frames);
        g_mapEffects.Clear();
        g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, c.mode, c.ticks, 0);
        Advance(c.frames);
        EXPECT_EQ(g_mapEffects.Size(), c.left);
    }
}

TEST_F(MapEffectTest, LayersAdvanceSeparately) {
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 1, 1, 2);
    g_mapEffects.SetMapEffect(cache.get(), 31, 30, 123, 1, 1, 1);
    Advance(2, false);
    ASSERT_EQ(g_mapEffects.Size(), 1u);
    EXPECT_EQ(g_mapEffects.Nodes().front().draw_layer, 2);
    Advance(2, true);
    EXPECT_TRUE(g_mapEffects.Empty());
}

TEST_F(MapEffectTest, StoppingShowsTheLastFrameOnceThenRemoves) {
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 2, 5, 0);
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 456, 2, 5, 0);
    g_mapEffects.SetMapEffect(cache.get(), 31, 30, 123, 2, 5, 0);
    // No node matches: nothing changes.
    g_mapEffects.SetMapEffect(cache.get(), 29, 30, 123, 0, 0, 0);
    for (const MapEffect& n : g_mapEffects.Nodes()) EXPECT_EQ(n.tick, 0);
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 0, 0, 0);
    int stopped = 0;
    for (const MapEffect& n : g_mapEffects.Nodes())
        if (n.tick == MapEffect::kStoppedTick) {
            ++stopped;
            EXPECT_EQ(n.play_mode, 1);
            EXPECT_EQ(n.chain, 0);
        }
    EXPECT_EQ(stopped, 1);
    Advance(1);
    EXPECT_EQ(g_mapEffects.Size(), 2u);
}

TEST_F(MapEffectTest, AChainedPerformContinuesOnce) {
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 1, 1, 0);
    const int slot456 = cache->GetPerformSlot(456);
    g_mapEffects.Nodes().front().chain = slot456;
    Advance(2);
    ASSERT_EQ(g_mapEffects.Size(), 1u);
    EXPECT_EQ(g_mapEffects.Nodes().front().effect_slot, slot456);
    EXPECT_EQ(g_mapEffects.Nodes().front().chain, MapEffect::kNoChain);
    Advance(3);
    EXPECT_TRUE(g_mapEffects.Empty());
    // A chain outside the slots is no chain.
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 1, 1, 0);
    g_mapEffects.Nodes().front().chain = 5000;
    Advance(2);
    EXPECT_TRUE(g_mapEffects.Empty());
}

TEST_F(MapEffectTest, ASlotTakenOverShowsItsNewAnimation) {
    g_mapEffects.SetMapEffect(cache.get(), 30, 30, 123, 2, 1, 0);
    const int slot = g_mapEffects.Nodes().front().effect_slot;
    // Every slot in use: the next misses take the slots over in turn, freeing
    // the animations they held.
    for (int id = 200; id < 200 + PerformCache::kSlots; ++id) cache->GetPerformSlot(id);
    EXPECT_NE(cache->PerformId(slot), 123);
    Advance(3);
    ASSERT_EQ(g_mapEffects.Size(), 1u);
    EXPECT_EQ(g_mapEffects.Nodes().front().effect_slot, slot);
}

TEST_F(MapEffectTest, EffectsDrawOnTheCanvasAtTheirCell) {
    WCanvas canvas;
    ASSERT_TRUE(canvas.Create(800, 600));
    g_mapEffects.SetMapEffect(cache.get(), 31, 29, 123, 1, 1, 0);
    canvas.BeginDraw();
    g_mapEffects.DrawEffects(&canvas, cache.get(), 0, 0, 30, 30, false);
    EXPECT_EQ(g_mapEffects.Size(), 1u);
    EXPECT_EQ(g_mapEffects.Nodes().front().tick, 1);
}

TEST_F(MapEffectTest, BodiesFadeAndFreeTheirPoolEntry) {
    Person& body = Make(5, 31, 32);
    body.is_trans = 0;
    g_personScene.LeaveBody(&body);
    ASSERT_EQ(g_mapEffects.Size(), 1u);
    struct Step {
        int frames, trans, id;
    };
    const Step steps[] = {{19, 0, 5}, {1, 255, 5}, {10, 127, 5}, {9, 12, 5}, {1, 12, -1}};
    std::vector<std::pair<int, int>> at;
    int done = 0;
    for (const Step& s : steps) {
        done += s.frames;
        SCOPED_TRACE(done);
        for (int f = 0; f < s.frames; ++f)
            g_mapEffects.DrawBodies(nullptr, 96, 64, 30, 30, 7, [&](Person&, WCanvas*, int x, int y) {
                at.push_back({x, y});
            });
        EXPECT_EQ(body.is_trans, s.trans);
        EXPECT_EQ(body.id, s.id);
    }
    EXPECT_TRUE(g_mapEffects.Empty());
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at.front(), std::make_pair(96 + 48 + 430, 64 - 64 + 302));
    EXPECT_EQ(body.if_blit, 7);
}

}  // namespace
