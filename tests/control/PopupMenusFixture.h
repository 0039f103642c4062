// The right button and popup menu tests' fixture on a rank fixture `Base`: the
// game shown with the hero (real id 1000) on a 60 x 60 map, the walker's lines
// kept, the lines sent, actors, the team and friends, and the menus chosen as
// the mouse does.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "control/Walking.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/MousePoint.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/social/MenuFriend.h"

namespace popup_test {

using Ints = std::vector<int>;
inline constexpr int kOwnRealId = 1000;
inline constexpr LPARAM kOwnPortrait = LPARAM(40 | (40 << 16));
inline constexpr LPARAM kTargetPortrait = LPARAM(380 | (20 << 16));

}  // namespace popup_test

template <class Base>
class PopupMenusFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        if (!g_keyMods) Base::GameObjects().key_mods.Make();
        InstallFakeClock(50000);
        g_game->Show(true);
        g_hero->id = 1;
        g_hero->real_id = popup_test::kOwnRealId;
        g_hero->x = g_hero->end_x = 20;
        g_hero->y = g_hero->end_y = 20;
        map = std::make_unique<GameMap>();
        map->SetWalkSize(60, 60);
        g_personScene.map = map.get();
        g_walker.hooks.send_timed = [this](const char* line) {
            walks.push_back(line);
            return 1;
        };
        g_walker.hooks.echo = [](const char*) {};
        Sent();
    }
    // The fixture puts the walker, the follow and the hovered actor back.
    void TearDown() override {
        // A right press a test left down is let go.
        g_rightDown = 0;
        g_rightHeld = 0;
        g_personScene.map = nullptr;
        map.reset();
        RemoveFakeClock();
        Base::TearDown();
    }

    // What reached the connection since the last call, lines joined ("" = nothing).
    std::string Sent() {
        std::string all;
        unsigned char cmd[NetLink::kCommandBufferSize];
        for (int n; (n = g_net->PopCommand(cmd)) > 0;)
            if (n > 2) all.append(cmd + 2, cmd + n);
        return all;
    }

    // A player (or monster) in pool slot `slot`.
    Person* Actor(int slot, int32_t id, int32_t realId, int8_t isPlayer) {
        Person* p = Base::GameObjects().persons.Make(slot);
        p->id = id;
        p->real_id = realId;
        p->is_player = isPlayer;
        p->iFlag = 2;
        return p;
    }
    void Select(Person* p) {
        g_targetPerson = p;
        g_targetId = p->id;
    }
    TeamModel& Team(popup_test::Ints ids) {
        auto& t = g_game->windows->team;
        if (!t) t = std::make_unique<TeamModel>();
        for (int i = 0; i < TeamModel::kMembers; ++i) t->member_ids[i] = i < int(ids.size()) ? ids[size_t(i)] : 0;
        return *t;
    }
    MenuFriend& Friends() {
        auto& f = g_game->windows->friends;
        if (!f) f = std::make_unique<MenuFriend>(nullptr, 0, 0, 0, 0);
        return *f;
    }
    void AddFriend(int id) {
        auto e = std::make_unique<FriendEntry>();
        e->id = id;
        Friends().friends.push_back(std::move(e));
    }
    static popup_test::Ints Values(const PopupMenu* m) {
        popup_test::Ints v;
        if (m)
            for (int i = 0; i < m->GetCount(); ++i) v.push_back(m->values[i]);
        return v;
    }
    PopupMenu* Menu(int slot) { return g_game->popup_menus[slot].get(); }
    bool Open(int slot) { return Menu(slot) && Menu(slot)->IsOpen(); }
    // Chooses the row holding `command` of an open menu as the mouse does.
    bool Choose(int slot, int command) {
        PopupMenu* m = Menu(slot);
        if (!m || !m->IsOpen()) return false;
        // Without the frame pictures of the share pack the menu has no width.
        if (m->width <= 0) m->width = 120;
        for (int i = 0; i < m->GetCount(); ++i)
            if (m->values[i] == command) {
                const int x = m->x + 3, y = m->y + i * m->row_height + m->row_height / 2;
                m->OnMouseMove(0, input_test::Point(x, y));
                return m->OnClick(0, input_test::Point(x, y)) == 1;
            }
        return false;
    }

    std::unique_ptr<GameMap> map;
    std::vector<std::string> walks;
};
