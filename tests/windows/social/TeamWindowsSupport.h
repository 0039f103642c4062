// What the tests of the team, chat and message windows share: the game with
// its objects, a display-text table of numbered lines ("line N") and the lines
// the windows sent, on a rank fixture `Base`: the windows' own
// (TeamWindowFixture), or the whole client's for the tests that feed records
// (tests/records/windows: TeamWindowFixtureOn<GlobalsFixture>).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"

namespace teamtest {

using wintest::At;
using wintest::Sent;

template <class Base>
class TeamWindowFixtureOn : public wintest::WindowFixtureOn<Base> {
protected:
    using TeamWindowFixture = TeamWindowFixtureOn;
    void SetUp() override {
        wintest::WindowFixtureOn<Base>::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 2200; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
    }
    void TearDown() override {
        FreeTextTable();
        wintest::WindowFixtureOn<Base>::TearDown();
    }

    static GameWindows& W() { return *g_game->windows; }
    static GameScreenState& Screen() { return g_game->windows->screen; }
    // A pool person with an id and a server id.
    static Person* AddPerson(int slot, int id, int realId) {
        Base::GameObjects().persons.Make(slot);
        g_persons[slot]->id = id;
        g_persons[slot]->real_id = realId;
        return g_persons[slot];
    }
};
using TeamWindowFixture = TeamWindowFixtureOn<WindowsFixture>;

}  // namespace teamtest
