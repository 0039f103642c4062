// The set-up the skill, key-binding and shortcut-bar tests share: the game
// objects with the skill window, a fake clock, the hero on an open map, the
// modifier keys, and the lines that reached the connection.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "control/Walking.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

// A sect group at list index g of `skills` with skill `id` at entry s.
inline MenuSkill::SkillEntry& PutSectSkill(MenuSkill& skills, int g, int s, int id, int level) {
    MenuSkill::SkillGroup& group = skills.sect.groups[g];
    group.id = id / 10;
    MenuSkill::SkillEntry& e = group.skills[s];
    e.id = id;
    e.level = level;
    return e;
}

class SkillFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        InstallFakeClock(100000);
        Objects().key_mods.Make();
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        map = std::make_unique<GameMap>();
        map->SetWalkSize(60, 60);
        g_personScene.map = map.get();
        g_hero->id = 1;
        g_hero->real_id = 77;
        g_hero->x = g_hero->end_x = 20;
        g_hero->y = g_hero->end_y = 20;
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
    }
    void TearDown() override {
        g_walker.hooks = {};
        g_walker.walked = false;
        g_walker.next_walk_time = 0;
        g_walker.attack_target_id = g_walker.walk_target = 0;
        g_pendingPathIndex = 0;
        g_personScene.map = nullptr;
        map.reset();
        RemoveFakeClock();
        GlobalsFixture::TearDown();
    }

    static MenuSkill& Skills() { return *g_game->windows->skill; }
    static ShortcutBar& Bar() { return g_game->shortcut_bar; }
    static ItemBag& Bag() { return *g_game->item_bag; }
    static GameCursor& Cursor() { return *g_game->cursor; }

    // Every line that reached the connection since the last call.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 2;) out.emplace_back(cmd + 2, cmd + n);
        return out;
    }
    static void PutItem(int slot, int32_t id, const char* name, int count, int kind = 1, int icon = 5) {
        ItemBag& bag = Bag();
        bag.id[slot] = id;
        bag.count[slot] = count;
        bag.kind[slot] = int8_t(kind);
        bag.icon[slot] = icon;
        std::strcpy(bag.name[slot], name);
    }
    // A sect group at list index g with skill `id` at entry s.
    static MenuSkill::SkillEntry& PutSkill(int g, int s, int id, int level = 1) {
        return PutSectSkill(Skills(), g, s, id, level);
    }
    // A pool person at cell (x, y).
    static Person* AddPerson(int slot, int id, int x, int y, int8_t player = 0) {
        Objects().persons.Make(slot);
        Person* p = g_persons[slot];
        p->id = id;
        p->real_id = 1000 + id;
        p->x = p->end_x = x;
        p->y = p->end_y = y;
        p->is_player = player;
        p->iFlag = 2;
        return p;
    }
    static void Select(Person* p) {
        g_selectedPerson = p;
        g_selectedId = p ? p->id : -1;
    }
    static void Target(Person* p) {
        g_targetPerson = p;
        g_targetId = p ? p->id : -1;
    }
    static LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }
    // The point inside bar slot s.
    static LPARAM SlotPoint(int s) { return Point(Bar().x[s] + 5, Bar().y[s] + 5); }

    std::unique_ptr<GameMap> map;
    std::vector<std::string> walks;
};
