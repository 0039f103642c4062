// The chat command tests' fixture on a rank fixture `Base`: the game shown on
// channel 0 without the command mode, the hero (id 7, real id 1007), the
// records the console makes up kept (fed), the lines sent, the chat box's
// lines and the notice, and persons of the pool; the walker's and console's
// state put back afterwards.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "control/ChatCommand.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "scene/DebugOverlay.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/NetTestUtil.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"

template <class Base>
class ChatCommandFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        g_game->Show(true);
        g_game->channel = 0;
        g_game->cmd = 0;
        g_hero->id = 7;
        g_hero->real_id = 1007;
        g_chatCommandHooks.feed_record = [this](uint8_t* record, size_t capacity) {
            fed.emplace_back(record, record + capacity);
        };
        Sent();
    }
    void TearDown() override {
        g_chatCommandHooks = {};
        g_walker.mouse_swap = 0;
        g_walker.follow_id = g_walker.walk_target = 0;
        g_walkDriver.follow_id = 0;
        g_walkDriver.follow_person = nullptr;
        g_checkMap = 0;
        g_debugConsole = {};
        g_personScene.frame_count_override = 0;
        Base::TearDown();
    }
    // Types a line and presses Enter.
    void Enter(const std::string& text) {
        g_game->chat_typing = 1;
        OnChatInputEnter(text.c_str());
    }
    // Every line that reached the connection since the last call.
    std::vector<std::string> Sent() { return TakeSentLines(*g_net); }
    std::string LastChatLine() {
        const ChatBox& box = *g_game->chat_box;
        return box.LineCount() ? box.lines.back().text : std::string();
    }
    // Every stored chat line joined (a long message wraps over several).
    std::string AllChat() {
        std::string all;
        for (const ChatBox::Line& l : g_game->chat_box->lines) all += l.text;
        return all;
    }
    std::string Notice() { return g_game->notice_banner->text; }
    Person* MakePerson(int index, int id, int realId, int isPlayer, const char* name) {
        Person* p = Base::GameObjects().persons.Make(index);
        p->id = id;
        p->real_id = realId;
        p->is_player = int8_t(isPlayer);
        p->iFlag = 2;
        std::snprintf(p->charname, sizeof p->charname, "%s", name);
        return p;
    }

    std::vector<std::vector<uint8_t>> fed;
};
