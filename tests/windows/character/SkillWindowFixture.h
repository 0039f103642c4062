// The set-up the skill, learning, key-binding and shortcut-bar tests share, on a
// rank fixture `Base`: the game objects with the skill window, a fake clock,
// the hero on an open 60 x 60 map, the modifier keys, and the lines that
// reached the connection. The windows' tests take it on the windows' fixture;
// the controls' add the player's walker (control/SkillFixture.h).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/InputState.h"
#include "net/NetLink.h"
#include "net/RecordView.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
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

template <class Base>
class SkillWindowFixtureOn : public Base {
protected:
    using SkillWindowFixture = SkillWindowFixtureOn;
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        InstallFakeClock(100000);
        Base::GameObjects().key_mods.Make();
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        map = std::make_unique<GameMap>();
        map->SetWalkSize(60, 60);
        g_personScene.map = map.get();
        g_hero->id = 1;
        g_hero->real_id = 77;
        g_hero->x = g_hero->end_x = 20;
        g_hero->y = g_hero->end_y = 20;
    }
    void TearDown() override {
        g_personScene.map = nullptr;
        map.reset();
        RemoveFakeClock();
        Base::TearDown();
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
        Base::GameObjects().persons.Make(slot);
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
};
using SkillWindowFixture = SkillWindowFixtureOn<WindowsFixture>;

// The skill window shown at (100, 50), with the skill records of its tables
// (80: a skill, 83: a sect group, 85: an assistant group) handed to it as the
// dispatcher does, on a skill fixture `Fixture`: the windows' own
// (SkillWindowFixture), or the controls' with the player's walker
// (control/SkillFixture.h).
template <class Fixture>
class SkillWindowOpenOn : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        MenuSkill& s = Fixture::Skills();
        s.Show(true);
        s.x = 100;
        s.y = 50;
        Fixture::Sent();
    }

    static void Feed80(int id, int level, int tail = 0, int cooldown = 0, const char* name = "s") {
        std::vector<uint8_t> rec = RecordBuilder::Short(80)
                                       .U16(uint16_t(id))
                                       .U8(uint8_t(level))
                                       .I16(int16_t(tail))
                                       .I16(int16_t(cooldown))
                                       .Raw(name)
                                       .Build();
        Fixture::Skills().OnSkillMessage(RecordView(rec.data(), rec.size()));
    }
    static void Feed83(int id, int level, const char* name) {
        std::vector<uint8_t> rec =
            RecordBuilder::Short(83).U16(uint16_t(id)).U16(uint16_t(level)).I32(0).Raw(name).Build();
        Fixture::Skills().UpdateSkillGroup(RecordView(rec.data(), rec.size()));
    }
    static void Feed85(int id, int level, const char* name) {
        std::vector<uint8_t> rec =
            RecordBuilder::Short(85).U16(uint16_t(id)).U16(uint16_t(level)).I32(0).Raw(name).Build();
        Fixture::Skills().AddSkillGroup(RecordView(rec.data(), rec.size()));
    }
    // A point inside grid cell `cell` of the shown page, in screen coordinates.
    static LPARAM CellPoint(int cell) {
        const MenuSkill& s = Fixture::Skills();
        const int pitch = s.page == MenuSkill::kBasicPage ? 34 : 35, left = s.page == MenuSkill::kBasicPage ? 16 : 14;
        return Fixture::Point(s.x + left + pitch * (cell % 6) + 5, s.y + 329 + 34 * (cell / 6) + 5);
    }
    static LPARAM RowPoint(int row) {
        return Fixture::Point(Fixture::Skills().x + 30, Fixture::Skills().y + 50 + 17 * row + 3);
    }
    static void MouseAt(LPARAM p) {
        g_game->mouse_x = int(p & 0xFFFF);
        g_game->mouse_y = int(p >> 16);
    }
};
