// The private chat window's fixture on a rank fixture `Base`: a display-text
// table of numbered lines ("line N"), the player named "Me" with id 77, the
// chat and friend windows opened. On the windows' fixture for the window
// itself; on the controls' for the keys the game screen hands it; on the whole
// client's for the know-it-all's answers, which reach the friend window as
// records through the dispatcher (the hook the app sets).
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "net/RecordView.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/MemoEdit.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"

namespace chatwnd_test {

inline std::vector<uint8_t> TextBytes(const std::string& s) { return {s.begin(), s.end()}; }

template <class Base>
class ChatWndFixtureOn : public wintest::WindowFixtureOn<Base> {
protected:
    void SetUp() override {
        wintest::WindowFixtureOn<Base>::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1482; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        std::strcpy(g_roleAttr->name, "Me");
        chat = g_game->windows->chat_wnd.get();
        friends = g_game->windows->friends.get();
        chat->Open(0);
        friends->Open(0);
        chat->own_id = 77;
    }
    void TearDown() override {
        FreeTextTable();
        wintest::WindowFixtureOn<Base>::TearDown();
    }
    void AddFriend(int id, const char* name) {
        std::vector<uint8_t> p(42, 0);
        std::memcpy(p.data() + 22, name, std::strlen(name));
        friends->UpdateFriend(id, RecordView(p.data(), p.size()));
    }
    void Type(const std::string& text) { chat->input->SetText(text.c_str()); }
    MenuChatWnd* chat = nullptr;
    MenuFriend* friends = nullptr;
};

// The chat window open on the know-it-all.
template <class Base>
class AnswerBotFixtureOn : public ChatWndFixtureOn<Base> {
protected:
    void SetUp() override {
        ChatWndFixtureOn<Base>::SetUp();
        this->AddFriend(0, MenuFriend::kKnowItAllName);
        this->chat->SetPartner(0, MenuFriend::kKnowItAllName);
        this->chat->Show(true);
    }
    void Ask(const std::string& q) {
        this->Type(q);
        this->chat->OnSend();
    }
    const StrangerEntry& Bot() { return *this->friends->friends[0]; }
};

}  // namespace chatwnd_test
