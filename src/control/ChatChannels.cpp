#include "control/ChatChannels.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/Charset.h"
#include "core/Utf8.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ColorCode.h"
#include "windows/GameWindows.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFriend.h"

namespace {

// The field's text without the blanks the server pads it with.
std::string_view Trimmed(const char* text) {
    std::string_view s(text);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

int OnChannelButton() {
    if (g_game) g_game->ToggleChannelList();
    return 1;
}

void OnDropAmount(int amount) {
    if (!g_game) return;
    char line[48];
    const int n = std::snprintf(line, sizeof line, "drop %x#%d\r\n", unsigned(g_game->drop_item_id), amount);
    if (n > 0 && size_t(n) < sizeof line) SendLine(line, n);
}

int WinGame::GetChannelIndex() const { return ClampChannel(channel); }

int WinGame::ScrollChat(int kind) {
    // The modal screens (the world map, the sect map) stop the scrolling.
    if (windows && windows->world_map && windows->world_map->IsShown()) return 1;
    if (windows && windows->dak && windows->dak->IsShown()) return 1;
    if (!chat_box) return 1;
    switch (kind) {
        case kChatScrollNewer:
            // At the newest lines a turn more ends the scroll-back: its pane
            // closes and the box follows the newest line again.
            if (chat_box->scrolled_back && chat_box->back_view == chat_box->TopLineFor(chat_box->back_rows))
                return ScrollChat(kChatScrollNewest);
            chat_box->LineDown();
            break;
        case kChatScrollOlder:
            // The private chat window has no follow state to end: its boxes
            // scroll only with their own bars.
            chat_follows_newest = 0;
            chat_box->LineUp();
            break;
        case kChatScrollNewest:
            chat_follows_newest = 1;
            chat_box->ScrollToEnd();
            break;
        default: return 1;
    }
    chat_box->changed = 1;
    return 1;
}

void WinGame::ReceiveMail(RecordView mail) {
    if (!windows || mail.Empty()) return;
    char name[MailRecord::kFieldOut];
    GetMailSenderName(mail, name, sizeof name);
    int32_t id = GetMailSenderId(mail);
    if (Trimmed(name) == Trimmed(GbkToDisplay(kSystemMailSender))) id = 0;
    // The next stored mail is asked for even when this one is dropped, so that
    // mail behind a blacklisted sender's still comes.
    if (GetMailMoreFlag(mail)) {
        char line[] = "mail\r\n";
        SendLine(line, int(sizeof line) - 1);
    }
    MenuFriend* friends = windows->friends.get();
    if (friends && friends->IsBlacklisted(id)) return;

    char time[MailRecord::kFieldOut];
    char text[MailRecord::kTextOut];
    GetMailTime(mail, time, sizeof time);
    GetMailText(mail, text, sizeof text);
    char shown[MailRecord::kFieldOut * 2 + MailRecord::kTextOut + 4];
    std::snprintf(shown, sizeof shown, "%s %s\n%s", name, time, text);
    if (ban_str_filter) ban_str_filter->Mask(shown);

    const bool open = windows->chat_wnd && windows->chat_wnd->AddIfPartner(id, name, shown);
    if (friends) {
        friends->QueueMessage(id, name, shown, open);
        friends->UpdateMailMark();
    }
}
