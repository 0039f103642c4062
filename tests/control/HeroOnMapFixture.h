// HeroOnMapFixture: the game objects with the player's figure on cell (20, 20)
// of a 60 x 60 map, the fake clock, test-owned modifier keys, and the lines
// that reached the link. Shared by the map action and hover tests.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/Walking.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"

using Lines = std::vector<std::string>;

class HeroOnMapFixture : public ControlFixture {
protected:
    static constexpr int kHeroX = 20, kHeroY = 20;

    void SetUp() override {
        ControlFixture::SetUp();
        MakeGameObjects();
        InstallFakeClock(50000);
        g_keyMods = &mods;
        g_game->Show(true);
        map = std::make_unique<GameMap>();
        map->SetWalkSize(60, 60);
        g_personScene.map = map.get();
        g_hero->id = 1;
        g_hero->real_id = 77;
        g_hero->iFlag = 1;
        g_hero->is_player = 2;
        g_hero->maxframe = 8;
        g_hero->PlaceAt(kHeroX, kHeroY);
        cursor = g_game->cursor.get();
        Sent();
    }
    void TearDown() override {
        g_keyMods = nullptr;
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.ClearFollowUps();
        g_walker.block_brush = 0;
        g_walkDriver.Reset();
        g_pendingPathIndex = 0;
        g_checkMap = 0;
        g_rightDown = 0;
        std::memset(g_statusIconIds, 0, sizeof g_statusIconIds);
        g_personScene.hover_person = nullptr;
        g_personScene.map = nullptr;
        SceneObjects().persons.ResetAll();
        map.reset();
        RemoveFakeClock();
        ControlFixture::TearDown();
    }

    // Every line that reached the link since the last call; walk lines lose
    // their time value.
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 2;) {
            std::string line(cmd + 2, cmd + n);
            if (line.rfind("go ", 0) == 0 && line.rfind("go >", 0) != 0)
                line = line.substr(0, line.rfind(' ')) + "\r\n";
            out.push_back(line);
        }
        return out;
    }

    // The screen point of the feet of an actor on cell (cx, cy), and a point on
    // its body.
    static int U(int cx) { return (cx - kHeroX) * 48 + 430; }
    static int T(int cy) { return (kHeroY - cy) * 32 + 302; }
    static int BodyX(int cx) { return U(cx); }
    static int BodyY(int cy) { return T(cy) - 30; }

    KeyModifiers mods;
    std::unique_ptr<GameMap> map;
    GameCursor* cursor = nullptr;
};
