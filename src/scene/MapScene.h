// The scene of the map drawn over the ground: every actor and every standing
// scenery image in depth order, nearest first (the canvas is front to back, so
// what is drawn first stays on top). Rows are walked from the bottom of the view
// up and, within a row, from the right: the actors of a tile come before the
// tile's own scenery, and every cell lower on the screen is in front of the
// cells above it. A Person is listed in its tile's draw list by
// GameMap::AddToDrawCell; only the few Persons of one tile are put in depth
// order as they are drawn (the player in front of whoever shares his cell).
//
// Positions are absolute back-canvas positions from the map's view fields
// (origin_px, origin_py); the player's scroll (the application's view base) is
// taken as a parameter.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "scene/SceneryCache.h"

class GameMap;
class GroundTiles;
class MapRenderThread;
struct MapOverlays;
class Person;
class WCanvas;
class WObject;

// What each row of the scene drew when it was last drawn, kept by the scene's
// owner from frame to frame. A row without actors whose scenery, place and
// pictures are as they were keeps its last drawing (see WCanvas::Part): its
// pictures are only stamped as used, so the cache keeps them.
struct MapSceneRows {
    static constexpr int kRows = 137;
    struct Row {
        bool animated = false;                      // it showed an animated picture
        std::vector<SceneryCache::InUse> pictures;  // the pictures it drew
    };
    std::array<Row, kRows> rows;
};

struct MapScene {
    GameMap& map;
    SceneryCache& scenery;
    // Where missing scenery is reported (the render thread may be reading the
    // object words); null clears the word at once.
    MapRenderThread* ground = nullptr;
    int stamp = 0;       // the game's frame stamp
    int scene_mode = 0;  // 0 normal, 1 blocking markers in depth order, 2 markers on top
    bool dirty = false;  // the game window asks for a full redraw
    Person* hero = nullptr;
    int view_base_x = 0, view_base_y = 0;  // the scroll at the player's last whole cell
    // Blocking markers (value 1, other values); nothing is drawn without them.
    const WObject* block_image = nullptr;
    const WObject* block2_image = nullptr;
    // Draws one actor (the Person's own drawing).
    std::function<void(Person&, WCanvas&)> draw_actor;
    // Labels, bars and debug overlays over the actors (none when null).
    MapOverlays* overlays = nullptr;
    // The rows' memory from frame to frame (null: every row is drawn).
    MapSceneRows* rows = nullptr;

    // One frame of the scene, then the scenery frame clock.
    void Draw(WCanvas& canvas);
    // The ground straight onto the canvas, without the pre-rendered canvases
    // (ini key NoDraw): animated cells, plain diamonds, black outside the map.
    static void DrawGroundDirect(WCanvas& canvas, GameMap& map, GroundTiles& tiles, bool dirty);
    // Its first part: the looping effects of layers 0 and 1 of the Persons on
    // the walking cells in view (ground items have none), each after 9 lead ticks.
    static void DrawGroundEffects(WCanvas& canvas, const GameMap& map);

private:
    void DrawMarker(WCanvas& canvas, int x, int y);
    // A one-pixel frame round the w x h rectangle at (left, top).
    static void DrawAreaOutline(WCanvas& canvas, int left, int top, int w, int h, uint32_t colour);
    void DrawScenery(WCanvas& canvas, int ti, int tj, int x, int y, MapSceneRows::Row* row);
    // The signature of all that row r of the view draws when it holds no
    // actor, given `base` (the view's place and the cache); 0 when some cell
    // of it holds one (it is drawn every frame).
    uint64_t RowKey(int r, uint64_t base, const MapSceneRows::Row& row) const;
};
