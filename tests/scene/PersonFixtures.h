// Helpers of the actor tests: a fake clock and random source, one shared map,
// the scene hooks recorded, and character sprite sets made by the picture
// builder into packs mounted from memory.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/CharOrderTable.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/SpriteSetCache.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"

namespace person_test {

inline uint32_t g_now = 100000;
inline uint32_t FakeClock() { return g_now; }
inline int g_randValue = 1;
inline int FakeRand() { return g_randValue; }

// One map for every test: its layers are large.
inline GameMap& SharedMap() {
    static std::unique_ptr<GameMap> map = std::make_unique<GameMap>();
    return *map;
}

// A sprite set of `frames` frames in each of `dirs` stored directions.
inline std::vector<uint8_t> SpriteSet(int frames, int dirs = 8, int seed = 0) {
    std::vector<RgbaImage> images;
    for (int i = 0; i < dirs * frames; ++i) images.push_back(picture_test::MakeFrame(3, 3, seed + i));
    std::string err;
    std::vector<uint8_t> bytes = BuildTcp(images, dirs, frames, false, 0, 0, &err);
    EXPECT_FALSE(bytes.empty()) << err;
    return bytes;
}

class PersonFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_now = 100000;
        g_randValue = 1;
        SetClockSource(&FakeClock);
        SetRandomSource(&FakeRand);
        g_spriteSetCache.Clear();
        g_spriteSetCache.notice = nullptr;
        g_personScene = PersonScene{};
        g_newModels = 0;
        g_singleFrameStep = 0;
        SharedMap().ClearAllLists();
        // 50 tiles wide: walking cells from about (20, 20) on have draw cells.
        SharedMap().SetSize(50, 500);
        for (uint8_t& t : SharedMap().tip_pending) t = 1;
        SharedMap().step_offset_x = SharedMap().step_offset_y = 0;
        g_personScene.map = &SharedMap();
        g_personScene.notice = [this](const char* t) { notices.push_back(t); };
        g_personScene.message = [this](const char* t) { messages.push_back(t); };
        g_personScene.send_line = [this](char* line, int n) {
            sent.emplace_back(line, size_t(n));
            return 1;
        };
        g_personScene.move_origin = [this](int x, int y) { origins.push_back({x, y}); };
        g_personScene.launch_rush = [this](const RushLaunch& r) { launches.push_back(r); };
    }
    void TearDown() override {
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 40; ++y) SharedMap().SetHelp(x, y, 0);
        SharedMap().ClearAllLists();
        g_personScene = PersonScene{};
        g_spriteSetCache.Clear();
        g_newModels = 0;
        ClearPool();
        SetClockSource(nullptr);
        SetRandomSource(nullptr);
        SceneFixture::TearDown();
    }

    // A person owned by the test, placed in pool entry `slot` (or none, -1).
    Person& Make(int32_t id, int x, int y, int slot = -1) {
        people_.push_back(std::make_unique<Person>(false));
        Person& p = *people_.back();
        p.id = id;
        p.iFlag = 2;
        p.PlaceAt(x, y);
        if (slot >= 0) g_persons[slot] = &p;
        return p;
    }
    // The pool entries the test filled are emptied again before the persons go.
    void ClearPool() {
        for (const auto& own : people_) {
            for (Person*& p : g_persons)
                if (p == own.get()) p = nullptr;
            if (g_hero == own.get()) g_hero = nullptr;
        }
    }
    ~PersonFixture() override { ClearPool(); }

    std::vector<std::string> notices, messages, sent;
    std::vector<std::pair<int, int>> origins;
    std::vector<RushLaunch> launches;
    std::vector<std::unique_ptr<Person>> people_;
};

}  // namespace person_test
