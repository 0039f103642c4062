// The world map screen's fixture on a rank fixture `Base`: its packs made in
// memory (places, pictures, position files, tips, jumps), the map numbers and
// links in the program folder, the hero on a 120 x 80 map with the walker's
// lines kept, and the world map window with its chat and notice lines kept.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "control/Walking.h"
#include "core/TextTable.h"
#include "net/NetLink.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "windows/GameWindows.h"
#include "windows/info/WorldMap.h"

namespace worldmap_test {

inline std::vector<uint8_t> TextBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline std::vector<uint8_t> Solid(int w, int h, uint32_t rgb, bool leftHalfClear = false) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, rgb, leftHalfClear && x < w / 2 ? 0 : 255);
    return BuildTcb(img);
}

inline std::vector<uint8_t> Frames(int w, int h, int count) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, 0x808080, 255);
    return BuildTca(std::vector<RgbaImage>(size_t(count), img));
}

inline std::vector<uint8_t> Inverted(const std::string& s) {
    std::vector<uint8_t> out(s.begin(), s.end());
    for (uint8_t& b : out) b = uint8_t(~b);
    return out;
}

// Places: map 1 (100 x 60 cells), map 2 (80 x 80), map 3 without an area picture.
inline const char* kPlaces =
    "001 (100,060) (200,150) (180,120) 10\n"
    "002 (080,080) (400,300) (380,280) 11\n"
    "003 (050,050) (600,400) (000,000) 12\n";

}  // namespace worldmap_test

// On a rank fixture `Base`: the controls' own, or the whole client's for the
// record through the dispatcher.
template <class Base>
class WorldMapFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        InstallFakeClock(100000);
        std::string table = "\xFF\xFE";
        for (int i = 0; i < 13; ++i) table += i == 10 ? "Greenvale\n" : i == 11 ? "Stonebridge\n" : "line\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        picture_test::MemoryPack::Members world = {
            {"menu/worldmap/place.txt", worldmap_test::TextBytes(place_text)},
            {"menu/worldmap/back.tcb", worldmap_test::Solid(8, 8, 0x304050)},
            {"menu/worldmap/castle/001.tcb", worldmap_test::Solid(20, 20, 0xC08040)},
            {"menu/worldmap/castle/002.tcb", worldmap_test::Solid(20, 20, 0x4080C0, true)},
            {"menu/worldmap/map/001.tcb", worldmap_test::Solid(8, 8, 0x20A040)},
            {"menu/worldmap/map/002.tcb", worldmap_test::Solid(8, 8, 0x20A040)},
            {"menu/worldmap/down.tca", worldmap_test::Frames(12, 12, 4)},
            {"menu/worldmap/titleback.tca", worldmap_test::Frames(120, 24, 1)},
            {"menu/worldmap/list.tcb", worldmap_test::Solid(140, 160, 0x202020)},
        };
        packs.push_back(std::make_unique<picture_test::MemoryPack>("menu/worldmap.dat", world));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "map/001.dat",
            picture_test::MemoryPack::Members{
                {"map/001/001.pos", worldmap_test::TextBytes("0 (10,10) 10\n3 (50,30) 11\nbroken\n1 (1,1) 10\n")}}));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "map/tips.dat", picture_test::MemoryPack::Members{
                                {"map/tips/001.txt", worldmap_test::Inverted("Welcome\n<#0xFF0000,1,red#> town\n")}}));
        packs.push_back(std::make_unique<picture_test::MemoryPack>(
            "map/jmp.dat",
            picture_test::MemoryPack::Members{{"map/jmp/001.ini", worldmap_test::TextBytes("J 0 a 0,0,25,20 x 2 0\n")},
                                              {"map/jmp/002.ini", worldmap_test::TextBytes("K 0 a 0,0,5,5 x 3 0\n")}}));
        this->WriteFile("map/mapnum.dat", "3\n1\n2\n3\n");
        this->WriteFile("map/maplink.dat", "1,2\n2,3\n");

        map = std::make_unique<GameMap>();
        map->SetWalkSize(120, 80);
        g_personScene.map = map.get();
        g_hero->id = 1;
        g_hero->action = 1;
        PlaceHero(20, 20);
        g_roleAttr->map_id = 1;
        g_walker.hooks.send_timed = [this](const char* line) {
            lines.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
        g_game->windows->world_map = std::make_unique<WorldMap>();
        wm = g_game->windows->world_map.get();
        wm->hooks.chat = [this](const char* text) { chat.push_back(text); };
        wm->hooks.notice = [this](const char* text) { notices.push_back(text); };
        g_walker.hooks.pending_walk_sent = [this] { wm->OnPendingWalkSent(); };
    }
    void TearDown() override {
        g_game->windows->world_map.reset();
        g_walker.hooks = {};
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.hold_walk = 0;
        g_walker.ReleaseButtons();
        g_pendingPathIndex = 0;
        g_personScene.map = nullptr;
        map.reset();
        packs.clear();
        RemoveFakeClock();
        Base::TearDown();
    }
    void PlaceHero(int x, int y) {
        g_hero->x = g_hero->end_x = x;
        g_hero->y = g_hero->end_y = y;
        g_hero->begin = g_hero->end;
    }
    // What reached the connection since the last call ("" = nothing).
    std::string Sent() {
        unsigned char cmd[NetLink::kCommandBufferSize];
        const int n = g_net->PopCommand(cmd);
        return n > 2 ? std::string(cmd + 2, cmd + n) : std::string();
    }
    // The screen point of a cell of the current place.
    void CellPoint(int cx, int cy, int* x, int* y) { ASSERT_TRUE(wm->CellToScreen(cx, cy, x, y)); }
    void OpenArea(int place) {
        wm->shown = 1;
        wm->OpenPlace(place);
        ASSERT_EQ(wm->area_view, 1);
    }
    void ClickCell(int cx, int cy) {
        int x = 0, y = 0;
        CellPoint(cx, cy, &x, &y);
        wm->OnMouseMove(x, y);
        wm->OnClick(x, y);
    }
    bool ChatHas(const std::string& text) const { return std::find(chat.begin(), chat.end(), text) != chat.end(); }
    // The hero walks every queued step and the server confirms the walk.
    void Arrive() {
        g_hero->begin = g_hero->end;
        g_hero->x = g_hero->end_x;
        g_hero->y = g_hero->end_y;
        g_roleAttr->walk_pending = 0;
    }
    void Wall(int x, int fromY, int toY) {
        for (int y = fromY; y <= toY; ++y) map->SetBlock(x, y, 1);
    }

    std::string place_text = worldmap_test::kPlaces;
    std::vector<std::unique_ptr<picture_test::MemoryPack>> packs;
    std::unique_ptr<GameMap> map;
    WorldMap* wm = nullptr;
    std::vector<std::string> lines, chat, notices;
};

namespace worldmap_test {

// Record 137 payloads: u16 header, then 16 entries of map, x, y.
inline std::vector<uint8_t> Marks(int header, const std::vector<std::array<int, 4>>& entries, size_t cut = 1000) {
    std::vector<uint8_t> p(2 + 16 * 6, 0);
    p[0] = uint8_t(header);
    p[1] = uint8_t(header >> 8);
    for (const auto& [k, map, x, y] : entries) {
        const size_t at = 2 + 6 * size_t(k);
        for (int i = 0; i < 3; ++i) {
            const int v = i == 0 ? map : i == 1 ? x : y;
            p[at + 2 * i] = uint8_t(v);
            p[at + 2 * i + 1] = uint8_t(v >> 8);
        }
    }
    if (cut < p.size()) p.resize(cut);
    return p;
}

}  // namespace worldmap_test
