// The tour beyond the town: the Northgate at the far end of the town's meadow
// leads to the north meadow (map 2) and its south path back. Clicks only; each
// step waits for what the client shows (the map, the hero's cell, the figures
// of the map), never for time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "DemoClientFixture.h"
#include "scene/GameMap.h"
#include "scene/RoleAttr.h"
#include "windows/info/WorldMap.h"

namespace {

using namespace demo_client;

constexpr int32_t kTobin = 2001, kTownGoblin = 0xFA1, kMeadowGoblin = 0xFA4, kMeadowGoblin2 = 0xFA5;

class DemoTourMeadowTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }
    // True once the map `number` is loaded with the hero standing at (x, y).
    static bool OnMap(int number, int x, int y) {
        return g_roleAttr->map_id == number && g_hero->x == x && g_hero->y == y && g_hero->CountDir == -1;
    }
    // The name of the map's portal at the cell (x, y) (the named list the
    // server has the client load after the map), empty when none.
    static std::string PortalAt(int x, int y) {
        const GameMap& map = *g_game->map;
        for (int i = 0; i < std::clamp(map.portal_count, 0, GameMap::kMaxPortals); ++i)
            if (map.portals[i].x == x && map.portals[i].y == y) return map.portals[i].name;
        return {};
    }
    // The pointer on the world map's point at the cell (x, y): its label names it.
    void PointAt(int x, int y, const std::string& name) {
        WorldMap& map = *W().world_map;
        int px = 0, py = 0;
        ASSERT_TRUE(map.CellToScreen(x, y, &px, &py));
        Move(px, py);
        ASSERT_TRUE(FramesUntil([&] { return map.label_text == name; })) << "the label reads: " << map.label_text;
    }
    // The click on the cell (x, y) of a gate; waits for the map `number`, the
    // hero at its arrival (ax, ay) and `people` (the server shows the hero, the
    // map and the map's figures in separate writes: the figures may come frames
    // after the map).
    void ThroughGate(int x, int y, int number, int ax, int ay, const std::function<bool()>& people) {
        const size_t mark = Mark();
        Click(430 + (x - g_hero->x) * 48, 302 - (y - g_hero->y) * 32);
        const std::string through = "through a gate to map " + std::to_string(number);
        ASSERT_TRUE(FramesUntil([&] { return server.Log().find(through, mark) != std::string::npos; })) << server.Log();
        ASSERT_TRUE(FramesUntil([&] {
            return OnMap(number, ax, ay) && people() && !g_net->HasIncoming() && GroundSettled();
        })) << "map "
            << g_roleAttr->map_id << ", the hero at (" << g_hero->x << ", " << g_hero->y << ")";
    }
};

}  // namespace

// Up the dirt path and across the town's meadow to the Northgate: the north
// meadow with its own goblins and none of the townsfolk, its name over the
// minimap, the world map on the meadow naming its way back; back through its
// south path, the town with its people again. Each map's portals are named.
TEST_F(DemoTourMeadowTest, TheNorthgateLeadsToTheMeadowAndItsSouthPathBack) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NE(Person::Find(kTobin), nullptr);
    ASSERT_STREQ(g_roleAttr->map_name, "Greenvale");
    ASSERT_TRUE(FramesUntil([] { return PortalAt(54, 60) == "Northgate" && PortalAt(54, 20) == "Southgate"; }))
        << "the town's gates are named \"" << PortalAt(54, 60) << "\" and \"" << PortalAt(54, 20) << "\"";
    ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "to the meadow's fence gate"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(54, 54, "across the town's meadow"));
    ASSERT_NO_FATAL_FAILURE(
        ThroughGate(54, 60, 2, 47, 22, [] { return Person::Find(kMeadowGoblin) && Person::Find(kMeadowGoblin2); }));

    EXPECT_STREQ(g_roleAttr->map_name, "North Meadow");
    EXPECT_STREQ(g_game->map->area_names[0], "North Meadow");
    EXPECT_TRUE(FramesUntil([] { return PortalAt(47, 20) == "Greenvale"; })) << PortalAt(47, 20);
    EXPECT_EQ(Person::Find(kTobin), nullptr) << "a townsperson followed the hero out of town";
    EXPECT_EQ(Person::Find(kTownGoblin), nullptr);
    for (int32_t id : {kMeadowGoblin, kMeadowGoblin2}) {
        const Person* goblin = Person::Find(id);
        ASSERT_NE(goblin, nullptr) << std::hex << id;
        EXPECT_STREQ(goblin->charname, "Meadow Goblin");
    }
    Frames(10);
    ASSERT_NO_FATAL_FAILURE(Screen("35_north_meadow", "tests/e2e/tour"));
    // The world map (Alt+D) opens on the place the hero stands in, and tells of it.
    GameWindows& w = W();
    AltKey('D');
    ASSERT_TRUE(FramesUntil([&] { return w.world_map && w.world_map->IsShown(); }));
    EXPECT_EQ(w.world_map->area_view, 1);
    ASSERT_GE(w.world_map->current_place, 0);
    EXPECT_EQ(w.world_map->places[size_t(w.world_map->current_place)].map, 2);
    EXPECT_EQ(std::string(w.world_map->tips_text).rfind("The north meadow.", 0), 0u) << w.world_map->tips_text;
    // The pointer on the south path's mark: it leads to Greenvale.
    ASSERT_NO_FATAL_FAILURE(PointAt(47, 20, "Greenvale"));
    Frames(10);
    ASSERT_NO_FATAL_FAILURE(Screen("36_north_meadow_world_map", "tests/e2e/tour"));
    AltKey('D');
    ASSERT_TRUE(FramesUntil([&] { return !w.world_map->IsShown(); }));

    // Two cells down to the south path: the town again, beside the Northgate (off the goblin scout's beat).
    ASSERT_NO_FATAL_FAILURE(ThroughGate(47, 20, 1, 55, 57, [] { return Person::Find(kTownGoblin) != nullptr; }));
    EXPECT_STREQ(g_roleAttr->map_name, "Greenvale");
    EXPECT_NE(Person::Find(kTobin), nullptr);
    EXPECT_NE(Person::Find(kTownGoblin), nullptr);
    EXPECT_EQ(Person::Find(kMeadowGoblin), nullptr);
    EXPECT_TRUE(FramesUntil([] { return PortalAt(54, 60) == "Northgate"; })) << PortalAt(54, 60);
    // The town's world map: the Northgate's mark leads to the north meadow.
    AltKey('D');
    ASSERT_TRUE(FramesUntil([&] { return w.world_map->IsShown() && w.world_map->current_place >= 0; }));
    EXPECT_EQ(w.world_map->places[size_t(w.world_map->current_place)].map, 1);
    ASSERT_NO_FATAL_FAILURE(PointAt(54, 60, "North Meadow"));
    AltKey('D');
    ASSERT_TRUE(FramesUntil([&] { return !w.world_map->IsShown(); }));
}
