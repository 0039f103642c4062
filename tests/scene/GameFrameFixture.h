// The game frame's fixture on a rank fixture `Base` (a map drawing fixture):
// the game object (800 x 600, shown) over a mounted 60 x 60 map of three
// terrains. The scene's tests take it on the scene's fixture; those of the
// frame with the controls' main bar and walking button on the controls'.
#pragma once
#include <memory>

#include "MapDrawFixture.h"
#include "MapFixtures.h"
#include "scene/GameMap.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"

template <class Base>
class GameFrameFixtureOn : public map_draw::MapDrawFixtureOn<Base> {
protected:
    using GameFrameFixture = GameFrameFixtureOn;
    void SetUp() override {
        map_draw::MapDrawFixtureOn<Base>::SetUp();
        MapBuilder b(60, 60);
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 60; ++y) b.SetGroundTile(x, y, 1 + (x + y) % 3, 0);
        mounted_ = std::make_unique<map_test::MountedMap>(b, 91);
        SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
        g_game->Show(true);
    }
    void TearDown() override {
        SceneObjects().game.Reset();
        mounted_.reset();
        map_draw::MapDrawFixtureOn<Base>::TearDown();
    }
    bool GroundShowsTile(const WCanvas& back, int ti, int tj) {
        const GameMap& m = *g_game->map;
        int x = 0, y = 0;
        map_draw::TileCentre(m, ti, tj, &x, &y);
        const uint32_t rgb = map_draw::TerrainRgb(1 + (ti + tj) % 3);
        const uint16_t p = back.PixelAt(x, y);
        return p == map_draw::Rgb565(rgb) || p == map_draw::Rgb565(map_draw::Shade(rgb));
    }
    std::unique_ptr<map_test::MountedMap> mounted_;
};
