// The set-up the record-family tests share: a game object with its windows, the
// player's figure and role record, a link that keeps the lines the handlers send,
// and a way to feed records through the dispatcher's entry point.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "engine/WEngine.h"
#include "net/NetLink.h"
#include "records/DispatchServerMsg.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"

class RecordFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        // The link waits for a greeting: lines go out as given.
        MakeGameObjects();
        g_echoTraffic = 0;
    }

    static GameWindows& W() { return *g_game->windows; }
    static GameScreenState& Screen() { return g_game->windows->screen; }

    static void Feed(const RecordBuilder& b) {
        auto buf = b.Buffer();
        DispatchServerMsg(buf.data(), buf.size());
    }
    // A record exactly as built, in a buffer of its own size (no slack after it).
    static void FeedTight(const RecordBuilder& b) {
        auto bytes = b.Build();
        DispatchServerMsg(bytes.data(), bytes.size());
    }
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        char cmd[4096];
        for (int n; g_net && (n = g_net->PopCommand(cmd)) > 2;) out.emplace_back(cmd + 2, cmd + n);
        return out;
    }
    static std::vector<std::string> ChatLines() {
        std::vector<std::string> out;
        for (const auto& l : g_game->chat_box->lines) out.push_back(l.text);
        return out;
    }
    // A pool person with an id and a real id.
    static Person* AddPerson(int slot, int id, int realId) {
        Objects().persons.Make(slot);
        g_persons[slot]->id = id;
        g_persons[slot]->real_id = realId;
        return g_persons[slot];
    }
};

// Feeds every short type of `types` as records of 1 to 260 bytes of 0xFF and of
// random-looking bytes, cut and uncut, and long records of the same types: nothing
// may crash or read outside (the sanitizer build checks the reads).
inline void FeedBrokenRecords(std::initializer_list<int> types) {
    for (int t : types) {
        SCOPED_TRACE(t);
        for (size_t len : {0, 1, 2, 3, 5, 7, 9, 20, 61, 200, 252}) {
            for (uint8_t fill : {0x00, 0x07, 0xFF}) {
                auto b = RecordBuilder::Short(uint8_t(t));
                for (size_t i = 0; i < len; ++i) b.U8(uint8_t(fill ^ (i * 37)));
                auto bytes = b.Build();
                DispatchServerMsg(bytes.data(), bytes.size());
                auto l = RecordBuilder::Long(uint8_t(t));
                for (size_t i = 0; i < len; ++i) l.U8(uint8_t(fill ^ (i * 53)));
                auto lb = l.Build();
                DispatchServerMsg(lb.data(), lb.size());
                // A header claiming more than arrived.
                auto cut = RecordBuilder::Short(uint8_t(t)).Zeros(len).SetN(255).Build();
                DispatchServerMsg(cut.data(), cut.size());
            }
        }
    }
}
