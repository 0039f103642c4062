// Fixtures of the front-end screen tests: the screens' pictures built in memory
// (solid panels and buttons in colours that survive RGB565), a game object with
// its cursor and banner, and the front-end hooks recorded instead of run; on the
// front end's fixture (FrontEndTest), or the whole client's for the tests that
// feed the server's records (FrontEndTestOn<GlobalsFixture>).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndHooks.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/FrontEndFixture.h"
#include "support/PictureFixtures.h"
#include "ui/ImageButtonFixtures.h"

namespace frontend_test {

using picture_test::MemoryPack;

inline int g_fakeRand = 0;
// A fixed walk through 0..32767 so that the sparks are the same on every run.
inline int FakeRand() {
    g_fakeRand = (g_fakeRand * 1103 + 12345) & 0x7FFF;
    return g_fakeRand;
}

// A background with a lighter panel, so that a golden picture shows placement.
inline RgbaImage Panel(int w, int h, uint32_t back, uint32_t panel, int px, int py, int pw, int ph) {
    RgbaImage img(w, h);
    img.Fill(back);
    for (int y = py; y < py + ph && y < h; ++y)
        for (int x = px; x < px + pw && x < w; ++x) img.Set(x, y, panel);
    return img;
}

// The display-text table with the given lines (the others empty).
inline void LoadTexts(const std::map<int, std::string>& lines) {
    std::string bytes = "\xFF\xFE";
    const int last = lines.empty() ? 0 : lines.rbegin()->first;
    for (int i = 0; i <= last; ++i) {
        auto it = lines.find(i);
        bytes += (it == lines.end() ? std::string() : it->second) + "\r\n";
    }
    LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

template <class Base>
class FrontEndTestOn : public Base {
protected:
    using FrontEndTest = FrontEndTestOn;
    void SetUp() override {
        Base::SetUp();
        WEngine_SetHeadless(true);
        InstallFakeClock(1000);
        g_fakeRand = 0;
        SetRandomSource(FakeRand);
        Base::GameObjects().game.Make(nullptr, 0, 0, 800, 600);
        g_frontEndHooks.connect = [this] { ++connects; };
        g_frontEndHooks.open_web_link = [this](const char* url) {
            opened.emplace_back(url);
            return true;
        };
        g_frontEndHooks.quit = [this] { ++quits; };
        g_frontEndHooks.pause = [this](uint32_t ms) { paused += ms; };
        g_frontEndHooks.end_session = [this] { ++sessions_ended; };
    }
    void TearDown() override {
        g_frontEndHooks = {};
        packs.clear();
        Base::TearDown();
        RemoveFakeClock();
        SetRandomSource(nullptr);
    }
    void Mount(const picture_test::MemoryPack::Members& members) {
        packs.push_back(std::make_unique<picture_test::MemoryPack>(members));
    }

    int connects = 0;
    int quits = 0;
    int sessions_ended = 0;
    uint32_t paused = 0;
    std::vector<std::string> opened;
    std::vector<std::unique_ptr<picture_test::MemoryPack>> packs;
};
using FrontEndTest = FrontEndTestOn<FrontEndFixture>;

}  // namespace frontend_test
