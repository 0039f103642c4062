// The map package loader: a package built by the map builder loads into the
// grids, and broken packages are refused without touching the loaded map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "MapFixtures.h"
#include "core/TextTable.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "support/SceneFixture.h"

using map_test::MapPath;
using map_test::MountedMap;
using map_test::Text;

namespace {

class MapLoaderTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        map_ = std::make_unique<GameMap>();
        map_->message = [this](const char* t) { messages_.emplace_back(t); };
        map_->release_minimap = [this] { ++minimap_releases_; };
    }
    void TearDown() override {
        map_.reset();
        SceneFixture::TearDown();
    }

    // 60 x 50 tiles: a 74 x 56 walking grid, 5 block masks a row.
    static MapBuilder Fixture() {
        MapBuilder b(60, 50);
        b.SetGroundTile(0, 0, 3, 7);
        b.SetGroundWord(59, 49, 0xCAFE0041u);
        b.SetObject(5, 6, 200, 12);
        b.SetBlock(3, 4, 2);
        b.SetBlock(4, 4, 1);
        b.SetBlock(73, 55, 2);
        b.SetArea(10, 11, 3);
        b.SetHelp(12, 13, 25);
        b.SetAreaName(3, "集市");
        b.AddPortal(7, 20, 21, 2);
        b.AddNamedPortal(9, 30, 31, "北门");
        b.AddAmbient(11);
        b.AddAmbient(12);
        b.AddWalkerGroup({0, 20, 20, 10, 10, {{12, 12, 5}, {30, 30, 6}, {15, 11, 7}}});
        b.AddWalkerGroup({1, 40, 40, 50, 50, {}});
        return b;
    }

    std::unique_ptr<GameMap> map_;
    std::vector<std::string> messages_;
    int minimap_releases_ = 0;
};

TEST_F(MapLoaderTest, FixtureLoadsIntoTheGrids) {
    const std::string vl = "xxline zero\nline one\n出口\n";
    LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(vl.data()), vl.size());
    MountedMap pack(Fixture(), 80);
    ASSERT_TRUE(map_->Load(MapPath(80).c_str()));
    GameMap& m = *map_;
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(minimap_releases_, 1);
    EXPECT_EQ(m.tile_w, 60);
    EXPECT_EQ(m.tile_h, 50);
    EXPECT_EQ(m.walk_w, 74);
    EXPECT_EQ(m.walk_h, 56);
    EXPECT_EQ(m.GetGroundWord(0, 0), 2u | (2u << 5) | (7u << 10));
    EXPECT_EQ(m.GetGroundWord(59, 49), 0xCAFE0041u);
    EXPECT_EQ(m.GetGroundWord(1, 0), 0u);
    EXPECT_EQ(GameMap::ObjectGroup(m.GetObjWord(5, 6)), 200);
    EXPECT_EQ(GameMap::ObjectImage(m.GetObjWord(5, 6)), 12);
    EXPECT_EQ(m.GetBlock(3, 4), 2);
    EXPECT_EQ(m.GetBlock(4, 4), 1);
    EXPECT_EQ(m.GetBlock(73, 55), 2);
    EXPECT_EQ(m.GetBlock(5, 4), 0);
    EXPECT_EQ(m.GetArea(10, 11), 3);
    EXPECT_EQ(m.GetHelp(12, 13), 25);
    EXPECT_STREQ(m.area_names[2], "集市");
    EXPECT_EQ(m.area_names[0][0], 0);
    ASSERT_EQ(m.portal_count, 1);
    EXPECT_EQ(m.portals[0].id, 7);
    EXPECT_EQ(m.portals[0].x, 20);
    EXPECT_STREQ(m.portals[0].name, "出口");
    ASSERT_EQ(m.ambient_id_count, 2);
    EXPECT_EQ(m.ambient_ids[1], 12);
    ASSERT_EQ(m.walker_group_count, 2);
    // Corners sorted; the walker at (30, 30) lies outside its area and is refused.
    const MapWalkerGroup& g = m.walker_groups[0];
    EXPECT_EQ(g.x1, 10);
    EXPECT_EQ(g.y2, 20);
    ASSERT_EQ(g.count, 2);
    EXPECT_EQ(g.models[1], 7);
    EXPECT_EQ(g.walkers[0]->x, 12);
    EXPECT_EQ(m.walker_groups[1].shape, 1);
    EXPECT_EQ(m.walker_groups[1].count, 0);

    map_->LoadPortals(MapPath(80).c_str());
    ASSERT_EQ(m.portal_count, 1);
    EXPECT_STREQ(m.portals[0].name, "北门");
    EXPECT_EQ(minimap_releases_, 2);
    EXPECT_EQ(WFile::DataFileRefCount("map/080.dat"), 1);
}

TEST_F(MapLoaderTest, BlockMasksCoverFifteenCellsAndOverflowOntoTheLastCell) {
    MapBuilder b(100, 100);  // walking grid 134 x 101: 9 masks a row
    ASSERT_EQ(b.WalkW(), 134);
    Bytes block;
    MapBuilder::PutU32(block, 134);
    MapBuilder::PutU32(block, 101);
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < 101; ++y)
            for (int k = 0; k < 9; ++k) {
                uint16_t mask = 0;
                if (plane == 0 && y == 0 && k == 8) mask = 0x4000 | 0x0001;  // cells 120 and 134 (-> 133)
                if (y == 1 && k == 0) mask = 0x4000;                         // cell 0 in both planes
                if (plane == 0 && y == 2 && k == 0) mask = 0x8000;           // bit 15 carries nothing
                MapBuilder::PutU16(block, mask);
            }
    MountedMap pack(b, 81, ".block", block);
    ASSERT_TRUE(map_->Load(MapPath(81).c_str()));
    EXPECT_EQ(map_->GetBlock(120, 0), 2);
    EXPECT_EQ(map_->GetBlock(121, 0), 0);
    EXPECT_EQ(map_->GetBlock(133, 0), 2);
    EXPECT_EQ(map_->GetBlock(0, 1), 1);
    EXPECT_EQ(map_->GetBlock(0, 2), 0);
}

TEST_F(MapLoaderTest, MissingOptionalMembersLeaveTheirLayersEmpty) {
    {
        MountedMap pack(Fixture(), 80);
        ASSERT_TRUE(map_->Load(MapPath(80).c_str()));
    }
    MapBuilder bare = Fixture();
    for (const char* ext : {".block", ".are", ".hlp", ".co", ".mp", ".ani", ".pos"}) bare.Omit(ext);
    MountedMap pack(bare, 82);
    ASSERT_TRUE(map_->Load(MapPath(82).c_str()));
    EXPECT_EQ(map_->GetArea(10, 11), 0);
    EXPECT_EQ(map_->GetHelp(12, 13), 0);
    EXPECT_EQ(map_->GetBlock(3, 4), 0);
    EXPECT_EQ(map_->area_names[2][0], 0);
    EXPECT_EQ(map_->portal_count, 0);
    EXPECT_EQ(map_->walker_group_count, 0);
    EXPECT_EQ(map_->ambient_id_count, 0);
}

TEST_F(MapLoaderTest, LayersOfALargerEarlierMapDoNotReappear) {
    MapBuilder big(700, 500), small(50, 50), bare(700, 500);
    big.SetArea(600, 400, 9);
    big.SetBlock(650, 450, 2);
    bare.Omit(".are");
    bare.Omit(".block");
    for (auto [b, n] : {std::pair{&big, 90}, std::pair{&small, 91}, std::pair{&bare, 92}}) {
        MountedMap pack(*b, n);
        ASSERT_TRUE(map_->Load(MapPath(n).c_str()));
        if (n == 90) {
            EXPECT_EQ(map_->GetArea(600, 400), 9);
            EXPECT_EQ(map_->GetBlock(650, 450), 2);
        }
    }
    EXPECT_EQ(map_->GetArea(600, 400), 0);
    EXPECT_EQ(map_->GetBlock(650, 450), 0);
}

TEST_F(MapLoaderTest, BrokenPackagesAreRefusedAndTheLoadedMapStays) {
    auto header = [](int32_t w, int32_t h, size_t words) {
        Bytes b;
        MapBuilder::PutU32(b, uint32_t(w));
        MapBuilder::PutU32(b, uint32_t(h));
        b.resize(b.size() + words * 4, 0);
        return b;
    };
    struct Case {
        const char* name;
        const char* ext;  // member replaced, or omitted when bytes is empty and omit is set
        Bytes bytes;
        bool omit;
    } cases[] = {
        {"no ground member", ".map", {}, true},
        {"no object member", ".obj", {}, true},
        {"empty ground member", ".map", {}, false},
        {"ground header only", ".map", header(50, 50, 0), false},
        {"ground body one word short", ".map", header(50, 50, 2499), false},
        {"ground width below 50", ".map", header(30, 900, 30 * 900), false},
        {"ground width above 700", ".map", header(701, 50, 701 * 50), false},
        {"negative ground size", ".map", header(-60, 50, 0), false},
        {"ground height above 500", ".map", header(50, 501, 50 * 501), false},
        {"object body short", ".obj", header(50, 50, 50 * 50 - 1), false},
        {"object member truncated in its header", ".obj", Bytes{1, 2, 3}, false},
    };
    MountedMap good(Fixture(), 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(map_->Load(MapPath(80).c_str()));
        Person actor;
        actor.id = 42;
        g_persons[0] = &actor;
        messages_.clear();
        MapBuilder b(50, 50);
        if (c.omit) b.Omit(c.ext);
        MountedMap broken(b, 83, c.omit ? std::string("none") : std::string(c.ext), c.bytes);
        EXPECT_FALSE(map_->Load(MapPath(83).c_str()));
        EXPECT_EQ(messages_, std::vector<std::string>{"打开map/083地图失败"});
        EXPECT_EQ(actor.id, 42);
        EXPECT_EQ(map_->tile_w, 60);
        EXPECT_EQ(map_->GetBlock(3, 4), 2);
        EXPECT_EQ(map_->portal_count, 1);
        g_persons[0] = nullptr;
    }
    EXPECT_FALSE(map_->Load("map"));  // no member names to build
    EXPECT_FALSE(map_->Load("map/999"));
    EXPECT_EQ(WFile::DataFileRefCount("map/083.dat"), 0);
}

TEST_F(MapLoaderTest, ShortOptionalMembersAreLeftOut) {
    const MapBuilder b = Fixture();
    Bytes block = b.BlockFile(), area = b.AreaFile();
    block.pop_back();
    area.pop_back();
    struct Case {
        const char* ext;
        Bytes bytes;
    } cases[] = {
        {".block", block},
        {".are", area},
        {".hlp", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        MountedMap pack(b, 84, c.ext, c.bytes);
        ASSERT_TRUE(map_->Load(MapPath(84).c_str()));
        EXPECT_EQ(map_->GetBlock(3, 4), std::string(c.ext) == ".block" ? 0 : 2);
        EXPECT_EQ(map_->GetArea(10, 11), std::string(c.ext) == ".are" ? 0 : 3);
        EXPECT_EQ(map_->GetHelp(12, 13), std::string(c.ext) == ".hlp" ? 0 : 25);
    }
}

TEST_F(MapLoaderTest, PortalListsStopAtAHundredAndAtTheFirstBadLine) {
    struct Case {
        const char* name;
        std::string text;
        int count;
    } cases[] = {
        {"120 lines", "", 100},
        {"third line malformed", "1 (2,3) 4\n5 (6,7) 8\nnine\n10 (11,12) 13\n", 2},
        {"crlf lines", "1 (2,3) 4\r\n5 (6,7) 8\r\n", 2},
        {"name line outside the table", "1 (2,3) 99999\n2 (2,3) -4\n", 2},
        {"huge numbers saturate", "99999999999 (1,1) 1\n", 1},
    };
    for (int i = 0; i < 120; ++i) cases[0].text += std::to_string(i) + " (" + std::to_string(i) + ",1) 1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountedMap pack(Fixture(), 85, ".pos", Text(c.text));
        ASSERT_TRUE(map_->Load(MapPath(85).c_str()));
        EXPECT_EQ(map_->portal_count, c.count);
        EXPECT_EQ(map_->portals[0].name[0], 0);  // no text table loaded
    }
    EXPECT_EQ(map_->portals[0].id, 2147483647);
}

TEST_F(MapLoaderTest, WalkerFilesWithAndWithoutHeader) {
    struct Case {
        const char* name;
        std::string text;
        int ambient, groups, firstCount;
    } cases[] = {
        {"no header", "0 (1,1,9,9) (2,2,1)\n", 0, 1, 1},
        {"header of twelve", "#1 #2 #3 #4 #5 #6 #7 #8 #9 #10 #11 #12\n0 (1,1,9,9)\n", 10, 1, 0},
        {"six walkers", "0 (1,1,9,9) (2,2,1) (2,3,1) (2,4,1) (2,5,1) (2,6,1) (2,7,1)\n", 0, 1, 5},
        {"eleven groups", std::string(11 * 12, ' '), 0, 10, 0},
        {"garbage line", "x(1,\n", 0, 1, 0},
    };
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "1 (0,0,4,4)\n";
    cases[3].text = eleven;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MountedMap pack(Fixture(), 86, ".ani", Text(c.text));
        ASSERT_TRUE(map_->Load(MapPath(86).c_str()));
        EXPECT_EQ(map_->ambient_id_count, c.ambient);
        EXPECT_EQ(map_->walker_group_count, c.groups);
        EXPECT_EQ(map_->walker_groups[0].count, c.firstCount);
    }
}

TEST_F(MapLoaderTest, SoundsNeedTheirFileOnDisk) {
    WriteFile("music/main/1001.mp3", "not really music");
    MapBuilder b = Fixture();
    b.AddSound(1, 2, 1001);
    b.AddSound(3, 4, 1002);  // no file
    b.AddSound(5, 6, 7);     // no name for this number
    MountedMap pack(b, 87);
    ASSERT_TRUE(map_->Load(MapPath(87).c_str()));
    ASSERT_EQ(map_->sound_count, 1);
    EXPECT_EQ(map_->sounds[0].x, 1);
    EXPECT_EQ(map_->sounds[0].number, 1001);
    EXPECT_NE(map_->sounds[0].sound, nullptr);
    map_->ClearAmbientSounds();
    EXPECT_EQ(map_->sound_count, 0);
    EXPECT_EQ(map_->sounds[0].sound, nullptr);
}

TEST_F(MapLoaderTest, RouteGridFillsWhatTheFileCovers) {
    auto diagonal = [](int x, int y, int k) { return (x + y + k) % 3 == 0; };
    Bytes cut = MapBuilder::RouteGrid(2, 2, [](int, int, int) { return true; });
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        Bytes bytes;
        int probeX, probeY;
        bool open;
    } cases[] = {
        {"60 x 80, inside", MapBuilder::RouteGrid(60, 80, diagonal), 59, 79, diagonal(59, 79, 0)},
        {"60 x 80, x beyond", MapBuilder::RouteGrid(60, 80, diagonal), 60, 0, false},
        {"60 x 80, y beyond", MapBuilder::RouteGrid(60, 80, diagonal), 0, 80, false},
        {"counts above 101 are cut", MapBuilder::RouteGrid(103, 105, [](int, int, int) { return true; }), 100, 100,
         true},
        {"truncated in a cell", cut, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("map/minimap/080.dat", std::string(c.bytes.begin(), c.bytes.end()));
        map_->LoadMinimapGrid("map/minimap/080.dat");
        EXPECT_EQ(map_->route_grid_loaded, 1);
        EXPECT_EQ(map_->RouteOpen(c.probeX, c.probeY, 0), c.open);
    }
    EXPECT_TRUE(map_->RouteOpen(1, 0, 0));  // cells before the cut stay
    map_->LoadMinimapGrid("map/minimap/404.dat");
    EXPECT_EQ(map_->route_grid_loaded, 0);
    EXPECT_FALSE(map_->RouteOpen(1, 0, 0));
}

TEST_F(MapLoaderTest, TextSourceBuildsTheSameMap) {
    const std::string src =
        "size 60 50   # tiles\n"
        "fill 2\n"
        "ground 3 0 0 1 1\n"
        "object 200 12 5 6\n"
        "block 2 3 4 3 4\n"
        "block 1 4 4 4 4\n"
        "area 3 10 11 10 11\n"
        "areaname 3 集市 东\n"
        "walkers 0 20 20 10 10 12 12 5\n"
        "portalname 9 30 31 北门\n";
    MapBuilder b;
    std::string err;
    ASSERT_TRUE(MapBuilder::FromText(src, b, &err)) << err;
    MountedMap pack(b, 88);
    ASSERT_TRUE(map_->Load(MapPath(88).c_str()));
    EXPECT_EQ(map_->tile_w, 60);
    EXPECT_EQ(map_->GetGroundWord(1, 1) & 0x3FF, 2u | (2u << 5));
    EXPECT_EQ(map_->GetGroundWord(2, 2) & 0x3FF, 1u | (1u << 5));
    EXPECT_EQ(GameMap::ObjectGroup(map_->GetObjWord(5, 6)), 200);
    EXPECT_EQ(map_->GetBlock(3, 4), 2);
    EXPECT_EQ(map_->GetBlock(4, 4), 1);
    EXPECT_STREQ(map_->area_names[2], "集市 东");
    EXPECT_EQ(map_->walker_groups[0].count, 1);

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"fill 1\n", "line 1: 'size' must come first"},
        {"size 40 50\n", "line 1: size W H with W 50..700 and H 50..500"},
        {"size 50 50\nobject 0 1 1 1\n", "line 2"},
        {"size 50 50\nblock 3 0 0 1 1\n", "line 2"},
        {"size 50 50\narea 1 0 0 67 0\n", "line 2"},
        {"size 50 50\nteleport 1\n", "line 2: unknown command 'teleport'"},
        {"# nothing\n", "line 1: no 'size' line"},
    };
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.text);
        MapBuilder m;
        std::string e;
        EXPECT_FALSE(MapBuilder::FromText(c.text, m, &e));
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    }
}

}  // namespace

namespace {

std::string SourceText(const std::string& name) {
    std::string text;
    if (FILE* f = std::fopen((std::string(VD_SOURCE_DIR "/") + name).c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// The cells the hero reaches from `start` (eight directions, unblocked cells).
std::vector<std::pair<int, int>> Reachable(const GameMap& map, int sx, int sy) {
    std::vector<uint8_t> seen(size_t(map.walk_w) * size_t(map.walk_h), 0);
    std::vector<std::pair<int, int>> out;
    if (map.GetBlock(sx, sy) != 0) return out;
    out.push_back({sx, sy});
    seen[size_t(sy) * size_t(map.walk_w) + size_t(sx)] = 1;
    for (size_t k = 0; k < out.size(); ++k)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = out[k].first + dx, y = out[k].second + dy;
                if (x < 0 || y < 0 || x >= map.walk_w || y >= map.walk_h) continue;
                uint8_t& s = seen[size_t(y) * size_t(map.walk_w) + size_t(x)];
                if (s || map.GetBlock(x, y) != 0) continue;
                s = 1;
                out.push_back({x, y});
            }
    return out;
}

// The walking cell under the centre of tile (i, j).
std::pair<int, int> CellOfTile(const GameMap& map, int i, int j) {
    return {(32 * (i + j) + 32) / 48, (16 * (j - i) + 16 * map.tile_w) / 32};
}

TEST_F(MapLoaderTest, DemoMapsShowGroundWhereverTheHeroWalks) {
    // The demo's maps and where the hero enters them.
    struct Case {
        const char* source;
        int number, x, y;
        const char* area;
        int gate_x, gate_y;  // the way to the other map
        const char* gate;    // its name on the minimap
        int post;            // scenery image marking it on the ground, 0 for none
    } cases[] = {{"data/demo/maps/town.txt", 1, 55, 39, "Greenvale", 54, 60, "Northgate", 13},
                 {"data/demo/maps/meadow.txt", 2, 47, 21, "North Meadow", 47, 20, "Greenvale", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        MapBuilder b;
        std::string err;
        ASSERT_TRUE(MapBuilder::FromText(SourceText(c.source), b, &err)) << err;
        MountedMap pack(b, c.number);
        ASSERT_TRUE(map_->Load(MapPath(c.number).c_str()));
        EXPECT_STREQ(map_->area_names[0], c.area);
        map_->LoadPortals(MapPath(c.number).c_str());  // the named list
        const MapPortal* gate = std::find_if(map_->portals, map_->portals + map_->portal_count,
                                             [&](const MapPortal& p) { return p.x == c.gate_x && p.y == c.gate_y; });
        ASSERT_NE(gate, map_->portals + map_->portal_count) << "no portal at the gate";
        EXPECT_STREQ(gate->name, c.gate);
        if (c.post) {
            // A signpost on a tile beside the gate's tile shows the way on the ground.
            int gi = 0, gj = 0, posts = 0;
            map_->WalkToTile(c.gate_x, c.gate_y, &gi, &gj);
            for (int j = gj - 2; j <= gj + 2; ++j)
                for (int i = gi - 2; i <= gi + 2; ++i) posts += GameMap::ObjectImage(map_->GetObjWord(i, j)) == c.post;
            EXPECT_EQ(posts, 1);
        }
        const auto cells = Reachable(*map_, c.x, c.y);
        ASSERT_GT(cells.size(), 300u) << "the hero has room to walk";
        // The screen around the hero's cell: 406 pixels left of its corner and
        // 394 right, 280 below and 320 above, a cell's step more each way; every
        // cell corner in it lies on a tile.
        int voids = 0;
        for (auto [x, y] : cells)
            for (int dy = -9; dy <= 10; ++dy)
                for (int dx = -9; dx <= 9; ++dx) {
                    int i = 0, j = 0;
                    map_->WalkToTile(x + dx, y + dy, &i, &j);
                    if (i < 0 || j < 0 || i >= map_->tile_w || j >= map_->tile_h) {
                        if (++voids <= 3) ADD_FAILURE() << "from (" << x << ", " << y << ") the view shows the void";
                    }
                }
        EXPECT_EQ(voids, 0);
        // Water (ground set 4: the town's pond and river, the meadow's pool)
        // blocks: neither the tile a figure stands on (under its cell's
        // corner) nor the one under its feet (half a cell right of the
        // corner) is water.
        int wet = 0;
        const auto water = [&](long long i64, long long j64) {
            const int i = int(i64 >= 0 ? i64 / 64 : (i64 - 63) / 64), j = int(j64 >= 0 ? j64 / 64 : (j64 - 63) / 64);
            return i >= 0 && j >= 0 && i < map_->tile_w && j < map_->tile_h &&
                   (map_->GetGroundWord(i, j) & 31) + 1 == 4;
        };
        for (auto [x, y] : cells) {
            const long long ci = 48LL * x + 32LL * map_->tile_w - 64LL * y;
            const long long cj = 48LL * x - 32LL * map_->tile_w + 64LL * y;
            if ((water(ci, cj) || water(ci + 24, cj + 24)) && ++wet <= 3)
                ADD_FAILURE() << "the hero's feet stand in the water at (" << x << ", " << y << ")";
        }
        EXPECT_EQ(wet, 0);
        // Houses, the smithy, trees and rocks stand on blocked ground.
        for (int j = 0; j < map_->tile_h; ++j)
            for (int i = 0; i < map_->tile_w; ++i) {
                const int image = GameMap::ObjectImage(map_->GetObjWord(i, j));
                if (image != 1 && image != 2 && image != 3 && image != 7 && image != 11) continue;
                const auto [x, y] = CellOfTile(*map_, i, j);
                int blocked = 0;
                for (int d = -1; d <= 1; ++d) blocked += map_->GetBlock(x + d, y) != 0 || map_->GetBlock(x, y + d) != 0;
                EXPECT_GT(blocked, 0) << "scenery " << image << " on tile (" << i << ", " << j
                                      << ") stands on open ground";
            }
    }
}

TEST_F(MapLoaderTest, DemoServerPutsEveryoneOnTheTownsOpenGround) {
    // The cells the hero reaches on each map: from the town's plaza, and on the
    // meadow from where the Northgate leads.
    std::map<int, std::vector<std::pair<int, int>>> open;
    for (auto [source, number, x, y] :
         {std::tuple{"data/demo/maps/town.txt", 1, 55, 39}, std::tuple{"data/demo/maps/meadow.txt", 2, 47, 22}}) {
        MapBuilder b;
        std::string err;
        ASSERT_TRUE(MapBuilder::FromText(SourceText(source), b, &err)) << err;
        MountedMap pack(b, number);
        ASSERT_TRUE(map_->Load(MapPath(number).c_str()));
        open[number] = Reachable(*map_, x, y);
    }
    auto reached_on = [&](int map, int x, int y) {
        const auto& cells = open[map];
        return std::find(cells.begin(), cells.end(), std::pair{x, y}) != cells.end();
    };
    auto reached = [&](int x, int y) { return reached_on(1, x, y); };
    // Every figure the script places ("send 105 ... s16:X s16:Y"), every
    // walk it sends ("send 71 ... s16:X s16:Y s8:DX s8:DY ... DIGITS") and
    // every townsperson's stroll ("stroll ID X1 Y1 X2 Y2", there and back)
    // stays on ground the hero reaches from the plaza; NPCs stand next to it.
    std::istringstream script(SourceText("data/demo/server/demo.script"));
    int places = 0;
    std::vector<std::array<int, 3>> gates, arrivals;  // map, x, y
    std::map<std::string, std::string> vars;          // "set NAME VALUE", read as "$NAME"
    for (std::string line; std::getline(script, line);) {
        if (line.rfind("set ", 0) == 0) {
            std::istringstream set(line.substr(4));
            std::string name, value;
            if (set >> name >> value) vars["$" + name] = value;
            continue;
        }
        const bool appear = line.find("send 105 ") != std::string::npos,
                   walk = line.find("send 71 ") != std::string::npos, monster = line.rfind("monster ", 0) == 0;
        if (line.rfind("stroll ", 0) == 0) {
            SCOPED_TRACE(line);
            int id = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "stroll %d %d %d %d %d", &id, &x1, &y1, &x2, &y2), 5);
            places += 2;
            const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
            for (int k = 0; k <= steps; ++k) {
                const int x = x1 + (x2 > x1) * k - (x2 < x1) * k, y = y1 + (y2 > y1) * k - (y2 < y1) * k;
                EXPECT_TRUE(reached(x, y)) << "the stroll crosses (" << x << ", " << y << ")";
            }
            continue;
        }
        if (line.rfind("gate ", 0) == 0) {
            // gate MAP X Y TO TO_X TO_Y: the gate on open ground, the arrival too
            // and off the other map's gates (or the hero would go straight back).
            SCOPED_TRACE(line);
            int map = 0, x = 0, y = 0, to = 0, tx = 0, ty = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "gate %d %d %d %d %d %d", &map, &x, &y, &to, &tx, &ty), 6);
            places += 2;
            EXPECT_TRUE(reached_on(map, x, y)) << "the gate (" << x << ", " << y << ")";
            EXPECT_TRUE(reached_on(to, tx, ty)) << "the arrival (" << tx << ", " << ty << ")";
            gates.push_back({map, x, y});
            arrivals.push_back({to, tx, ty});
            continue;
        }
        // The hero's own figure and walks follow its place: skipped.
        if ((!appear && !walk && !monster) || line.find("$heroid") != std::string::npos) continue;
        for (const auto& [name, value] : vars)
            for (size_t at = line.find(name + " "); at != std::string::npos; at = line.find(name + " "))
                line.replace(at, name.size(), value);
        SCOPED_TRACE(line);
        int x = 0, y = 0;
        if (monster) {
            // monster ID "NAME" MODEL X Y LIFE DAMAGE EXP DROP [MAP]; it paces
            // two cells along x and back.
            const size_t name_end = line.find('"', line.find('"') + 1);
            ASSERT_NE(name_end, std::string::npos);
            int model = 0, rest[4] = {}, map = 1;
            ASSERT_GE(std::sscanf(line.c_str() + name_end + 1, "%d %d %d %d %d %d %d %d", &model, &x, &y, &rest[0],
                                  &rest[1], &rest[2], &rest[3], &map),
                      7);
            ++places;
            EXPECT_TRUE(reached_on(map, x, y) && reached_on(map, x + 1, y) && reached_on(map, x + 2, y))
                << "(" << x << ", " << y << ") on map " << map;
            continue;
        }
        const size_t at = line.find("s16:");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(line.c_str() + at, "s16:%d s16:%d", &x, &y), 2);
        ++places;
        const bool npc = line.find("u8:128 u32:") != std::string::npos;
        if (!npc) {
            EXPECT_TRUE(reached(x, y)) << "(" << x << ", " << y << ")";
        }
        bool beside = false;
        for (int d = 0; d < 9; ++d) beside = beside || reached(x + d % 3 - 1, y + d / 3 - 1);
        EXPECT_TRUE(beside) << "(" << x << ", " << y << ") cannot be reached";
        if (!walk) continue;
        const size_t digits = line.find("textz:\"");
        ASSERT_NE(digits, std::string::npos);
        static const int kStep[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (size_t k = digits + 7; k < line.size() && line[k] >= '1' && line[k] <= '8'; ++k) {
            x += kStep[line[k] - '1'][0];
            y += kStep[line[k] - '1'][1];
            EXPECT_TRUE(reached(x, y)) << "the walk crosses (" << x << ", " << y << ")";
        }
    }
    EXPECT_GE(places, 11);
    EXPECT_EQ(gates.size(), 2u) << "the Northgate and the way back";
    for (const auto& a : arrivals)
        EXPECT_EQ(std::find(gates.begin(), gates.end(), a), gates.end()) << "an arrival on a gate";
}

}  // namespace
