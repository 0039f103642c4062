// Helpers of the motion tests: the actor fixture with the scene's effect lists,
// walk driver and flying effects reset, a pool of free persons owned by the
// test, a random source fed from a queue, and perform animations and special
// models made by the picture builder into packs mounted from memory.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "PersonFixtures.h"
#include "scene/AmbientCreatures.h"
#include "scene/FlyingEffects.h"
#include "scene/MapEffectList.h"
#include "scene/PerformCache.h"
#include "scene/WalkDriver.h"

namespace motion_test {

using namespace person_test;

// Rand() answers these values in order, then 0.
inline std::deque<int> g_randQueue;
inline int QueuedRand() {
    if (g_randQueue.empty()) return 0;
    const int v = g_randQueue.front();
    g_randQueue.pop_front();
    return v;
}

// How often `p` is listed in a cell list.
inline int ListCount(const CellList* cell, const Person* p) {
    int n = 0;
    for (const CellNode* node = cell ? cell->first.get() : nullptr; node; node = node->next.get())
        n += node->person == p;
    return n;
}

// An animation of `frames` frames.
inline std::vector<uint8_t> Anim(int frames) {
    std::vector<RgbaImage> images;
    for (int f = 0; f < frames; ++f) images.push_back(picture_test::MakeFrame(4, 3, f));
    std::string err;
    std::vector<uint8_t> bytes = BuildTca(images, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

class MotionFixture : public PersonFixture {
protected:
    void SetUp() override {
        PersonFixture::SetUp();
        g_randQueue.clear();
        SetRandomSource(&QueuedRand);
        g_personScene.launch_rush = nullptr;
        g_mapEffects.Clear();
        g_ambient.Reset();
        ResetDriver();
        g_flyingEffects.Release();
    }
    void TearDown() override {
        g_mapEffects.Clear();
        g_ambient.Reset();
        ResetDriver();
        g_flyingEffects.Release();
        cache.reset();
        packs.clear();
        PersonFixture::TearDown();
    }

    static void ResetDriver() {
        g_walkDriver.Reset();
        g_walkDriver.hooks = WalkDriver::Hooks{};
    }
    // `n` free pool entries (id -1) at the front of the pool.
    void FreePool(int n) {
        for (int i = 0; i < n; ++i) {
            people_.push_back(std::make_unique<Person>(false));
            g_persons[i] = people_.back().get();
        }
    }
    // Perform animations: 123 with 2 frames, 456 with 3 frames, the shared
    // flight set 9901; the cache is the scene's.
    void MountPerforms() {
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "perform/1.dat",
            picture_test::MemoryPack::Members{{"perform/1/1.tca", Anim(1)}, {"perform/1/123.tca", Anim(2)}}));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "perform/4.dat", picture_test::MemoryPack::Members{{"perform/4/456.tca", Anim(3)}}));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "perform/9.dat", picture_test::MemoryPack::Members{{"perform/9/9901.tcp", SpriteSet(4, 8)}}));
        cache = std::make_unique<PerformCache>();
        g_personScene.perform = cache.get();
    }
    // Special models 10, 30, 60 and 70 of `frames` frames in 8 directions.
    void MountModels(int frames = 4) {
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "char/100.dat", picture_test::MemoryPack::Members{{"char/100/10.tcp", SpriteSet(frames)},
                                                              {"char/100/30.tcp", SpriteSet(frames)},
                                                              {"char/100/60.tcp", SpriteSet(frames)},
                                                              {"char/100/70.tcp", SpriteSet(frames)}}));
    }

    std::unique_ptr<PerformCache> cache;
    std::vector<std::unique_ptr<picture_test::MemoryPack>> packs;
};

}  // namespace motion_test
