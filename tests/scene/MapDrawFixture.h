// Helpers of the map drawing tests: fixture ground sheets (one colour per
// terrain with a light checker so scrolling shows), fixture scenery (a standing
// tree, a three-frame lamp and a flat rug) with its index files, and the game's
// map, tiles, scenery cache and ground renderer built over them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MapBuilder.h"
#include "PictureWriter.h"
#include "PngFile.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "scene/GameMap.h"
#include "scene/GroundTiles.h"
#include "scene/MapRenderThread.h"
#include "scene/SceneryCache.h"
#include "support/PictureFixtures.h"
#include "support/SceneFixture.h"

namespace map_draw {

// Terrain colours of the fixture sheets (terrain 1..5).
inline uint32_t TerrainRgb(int terrain) {
    static const uint32_t kRgb[] = {0x3C8C3C, 0xA08050, 0x8080A0, 0x4060C0, 0xC0C040};
    return kRgb[(terrain - 1) % 5];
}

inline uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// The darker squares of a sheet: every channel at three quarters.
inline uint32_t Shade(uint32_t rgb) {
    uint32_t out = 0;
    for (int k = 0; k < 24; k += 8) out |= ((((rgb >> k) & 0xFF) * 3 / 4) & 0xFF) << k;
    return out;
}

// A base sheet: the terrain's colour, every other 8 x 8 square a little darker.
inline Bytes Sheet(int terrain) {
    RgbaImage img(192, 96);
    const uint32_t rgb = TerrainRgb(terrain);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.Set(x, y, (x / 8 + y / 8) % 2 ? Shade(rgb) : rgb);
    Bytes png;
    EXPECT_TRUE(PngEncode(img, png));
    return png;
}

// A solid picture of w x h (rgb 0 = transparent).
inline RgbaImage Picture(int w, int h, uint32_t rgb) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, rgb);
    return img;
}

// A tree: a dark green crown over a brown trunk, 40 x 72, its foot at (20, 70).
inline RgbaImage Tree() {
    RgbaImage img(40, 72);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 40; ++x) {
            const int dx = x - 20, dy = y - 24;
            if (dx * dx + dy * dy < 20 * 20)
                img.Set(x, y, 0x1E6E28);
            else if (y >= 40 && x >= 17 && x < 23)
                img.Set(x, y, 0x6A4020);
            else
                img.Set(x, y, 0x000000, 0);
        }
    return img;
}

constexpr int kTreeGroup = 1, kTreeImage = 1;  // standing
constexpr int kLampGroup = 1, kLampImage = 2;  // standing, three frames
constexpr int kRugGroup = 2, kRugImage = 1;    // flat
constexpr uint32_t kRugRgb = 0xA02040;

// The map drawing's fixture on the rank fixture `Base`: the scene's own
// (MapDrawFixture), or the controls' for the game frame with its main bar
// and walking button (tests/scene/GameFrameFixture.h).
template <class Base>
class MapDrawFixtureOn : public Base {
protected:
    using MapDrawFixture = MapDrawFixtureOn;
    void SetUp() override {
        Base::SetUp();
        std::map<std::string, Bytes> sheets;
        for (int t = 1; t <= 5; ++t) {
            char name[32];
            std::snprintf(name, sizeof name, "surface/tile/%02d.jpg", t);
            sheets[name] = Sheet(t);
        }
        Mount("surface/tile.dat", sheets);
        Mount(
            "object/01.dat",
            {{"object/01/01.tca", BuildTca({Tree()}, false, 20, 70)},
             {"object/01/02.tca",
              BuildTca({Picture(8, 24, 0xF0F000), Picture(8, 24, 0xF08000), Picture(8, 24, 0xF00000)}, false, 4, 23)}});
        Mount("object/02.dat", {{"object/02/01.tca", BuildTca({Picture(48, 20, kRugRgb)}, false, 24, 10)}});
        Bytes index;
        for (int g = 1; g <= 256; ++g)
            for (int n = 1; n <= 64; ++n) {
                int r[4] = {0, 0, 0, 0};
                if (g == kTreeGroup && n == kTreeImage) r[0] = 20, r[1] = 70, r[2] = 40, r[3] = 72;
                if (g == kLampGroup && n == kLampImage) r[0] = 4, r[1] = 23, r[2] = 8, r[3] = 24;
                if (g == kRugGroup && n == kRugImage) r[0] = 24, r[1] = 10, r[2] = 48, r[3] = 20;
                if (g == 3 && n == 1) r[0] = 0, r[1] = 0, r[2] = 10, r[3] = 10;  // listed, no file
                for (int v : r) MapBuilder::PutU32(index, uint32_t(v));
            }
        this->WriteFile(SceneryCache::kIndexFile, std::string(index.begin(), index.end()));
        this->WriteFile(SceneryCache::kFlatFile, "2 1\n");
        tiles = std::make_unique<GroundTiles>();
        scenery = std::make_unique<SceneryCache>();
        map = std::make_unique<GameMap>();
    }
    void TearDown() override {
        if (map) map->ground = nullptr;
        ground.reset();
        map.reset();
        scenery.reset();
        tiles.reset();
        WFile::CloseAll();
        Base::TearDown();
    }
    void Mount(const std::string& pack, const std::map<std::string, Bytes>& members) {
        ASSERT_TRUE(picture_test::MountMemoryPack(pack, members)) << pack;
    }
    // The ground renderer over the fixture (with or without its thread).
    MapRenderThread& Ground(bool thread) {
        ground = std::make_unique<MapRenderThread>(*map, *tiles, *scenery, thread);
        map->ground = ground.get();
        return *ground;
    }
    // Terrain `terrain(ti, tj)` on every tile of a w x h map.
    template <typename Fn>
    void PaintMap(int w, int h, Fn terrain) {
        map->SetSize(w, h);
        for (int x = 0; x < map->tile_w; ++x)
            for (int y = 0; y < map->tile_h; ++y) {
                map->SetGroundTile(x, y, terrain(x, y), 0);
                map->SetObjWord(x, y, 0);
            }
    }
    void PlaceObject(int ti, int tj, int group, int image) {
        map->SetObjWord(ti, tj, MapBuilder::ObjectWord(group, image));
    }

    std::unique_ptr<GroundTiles> tiles;
    std::unique_ptr<SceneryCache> scenery;
    std::unique_ptr<GameMap> map;
    std::unique_ptr<MapRenderThread> ground;
};
using MapDrawFixture = MapDrawFixtureOn<SceneFixture>;

// The screen centre of tile (ti, tj)'s diamond for the map's current view.
inline void TileCentre(const GameMap& m, int ti, int tj, int* x, int* y) {
    *x = m.origin_px + 32 * ((ti - m.view_tx) + (tj - m.view_ty)) + 48;
    *y = m.origin_py + 16 * ((ti - m.view_tx) - (tj - m.view_ty)) + 32 + 16;
}

}  // namespace map_draw
