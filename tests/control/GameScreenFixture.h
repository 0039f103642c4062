// The game screen with a hero standing on a small map, an open link whose sent
// lines the test reads back, and a fake clock: the set-up of the key and press
// tests of the game screen, on a rank fixture `Base`: the controls' own
// (GameScreenFixture), the front end's for the quit dialog, or the whole
// client's for a test that reaches the app (GameScreenFixtureOn<GlobalsFixture>).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/Walking.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"

template <class Base>
class GameScreenFixtureOn : public Base {
protected:
    using GameScreenFixture = GameScreenFixtureOn;
    static constexpr int kHeroX = 20, kHeroY = 20;

    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        InstallFakeClock(50000);
        g_game->Show(true);
        // The game screen's own map, hooked into the scene when it was made.
        map = g_game->map.get();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(g_personScene.map, map);
        map->SetWalkSize(60, 60);
        g_hero->id = 1;
        g_hero->iFlag = 1;
        g_hero->is_player = 2;
        g_hero->x = g_hero->end_x = kHeroX;
        g_hero->y = g_hero->end_y = kHeroY;
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
        Base::GameObjects().key_mods.Make();
        walks.clear();
        Lines();
    }
    void TearDown() override {
        if (g_keyMods) g_keyMods->Reset();
        g_walker.hooks = {};
        g_walker.mouse_swap = 0;
        g_clickPlayers = 1;
        g_walker.block_brush = 0;
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.attack_target_id = g_walker.walk_target = 0;
        g_walker.ReleaseButtons();
        g_pendingPathIndex = 0;
        g_personScene.hover_person = nullptr;
        map = nullptr;
        RemoveFakeClock();
        Base::TearDown();
    }

    // Every line that reached the connection since the last call.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 0;)
            if (n > 2) out.emplace_back(cmd + 2, cmd + n);
        return out;
    }

    // A person of the pool at a cell, `dx`, `dy` from the hero.
    Person* Put(int index, int32_t id, int dx, int dy) {
        Person* p = Base::GameObjects().persons.Make(index);
        p->id = id;
        p->real_id = 1000 + id;
        p->iFlag = 2;
        p->x = p->end_x = kHeroX + dx;
        p->y = p->end_y = kHeroY + dy;
        return p;
    }

    static LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }
    static void SetMods(bool shift, bool ctrl) {
        g_keyMods->shift = shift ? 1 : 0;
        g_keyMods->ctrl = ctrl ? 1 : 0;
    }

    GameMap* map = nullptr;  // the game screen's
    std::vector<std::string> walks;
};
using GameScreenFixture = GameScreenFixtureOn<ControlFixture>;
