// What the tests of the team, chat and message windows share: the game with
// its objects, a display-text table of numbered lines ("line N"), records fed
// through the dispatcher and the lines the windows sent.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "core/TextTable.h"
#include "records/DispatchServerMsg.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"

namespace teamtest {

using wintest::At;
using wintest::Sent;

class TeamWindowFixture : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 2200; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
    }
    void TearDown() override {
        FreeTextTable();
        WindowFixture::TearDown();
    }

    static GameWindows& W() { return *g_game->windows; }
    static GameScreenState& Screen() { return g_game->windows->screen; }
    static void Feed(const RecordBuilder& b) {
        auto bytes = b.Build();
        DispatchServerMsg(bytes.data(), bytes.size());
    }
    // A pool person with an id and a server id.
    static Person* AddPerson(int slot, int id, int realId) {
        Objects().persons.Make(slot);
        g_persons[slot]->id = id;
        g_persons[slot]->real_id = realId;
        return g_persons[slot];
    }
};

}  // namespace teamtest
