// The chat channel tests' fixture on a rank fixture `Base`: the game shown with
// its friend and chat windows, the lines sent, mail payloads received, and the
// friend model's entry of a sender.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/NetLink.h"
#include "net/RecordView.h"
#include "scene/MailRecord.h"
#include "scene/WinGame.h"
#include "support/NetTestUtil.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"

namespace chat_channels_test {

// A mail payload: more flag, sender id, time (19 bytes), name (12), text.
inline std::vector<uint8_t> Mail(uint8_t more, int32_t id, const std::string& time, const std::string& name,
                                 const std::string& text) {
    std::vector<uint8_t> b(MailRecord::kTextAt + text.size() + 1, 0);
    b[0] = more;
    for (int k = 0; k < 4; ++k) b[1 + k] = uint8_t(uint32_t(id) >> (8 * k));
    std::memcpy(b.data() + MailRecord::kTimeAt, time.data(), std::min(time.size(), MailRecord::kTimeSize));
    std::memcpy(b.data() + MailRecord::kNameAt, name.data(), std::min(name.size(), MailRecord::kNameSize));
    if (!text.empty()) std::memcpy(b.data() + MailRecord::kTextAt, text.data(), text.size());
    return b;
}

}  // namespace chat_channels_test

template <class Base>
class ChatChannelsFixtureOn : public Base {
protected:
    using Lines = std::vector<std::string>;
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        g_game->Show(true);
        friends = g_game->windows->friends.get();
        chat_wnd = g_game->windows->chat_wnd.get();
        Sent();
    }
    Lines Sent() { return TakeSentLines(*g_net); }
    void Receive(const std::vector<uint8_t>& b) { g_game->ReceiveMail(RecordView(b.data(), b.size())); }
    void FillChat(int lines) {
        for (int i = 0; i < lines; ++i) g_game->chat_box->AddMessage(("line " + std::to_string(i)).c_str(), 0);
    }

    // The stranger entry the friend model keeps for a sender, or null.
    StrangerEntry* Entry(int id) {
        const int s = friends->FindStrangerIndex(id);
        return s >= 0 ? friends->strangers[size_t(s)].get() : nullptr;
    }
    // The last text queued for a sender, read or unread.
    std::string Last(int id) {
        StrangerEntry* e = Entry(id);
        if (!e) return "";
        return e->unread.empty() ? (e->read.empty() ? "" : e->read.back()) : e->unread.back();
    }

    MenuFriend* friends = nullptr;
    MenuChatWnd* chat_wnd = nullptr;
};
