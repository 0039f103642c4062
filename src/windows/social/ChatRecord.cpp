#include "windows/social/ChatRecord.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/Charset.h"
#include "core/ReplaceText.h"
#include "net/BanFilter.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuSysMsn.h"

namespace {

constexpr size_t kTextSize = 300;  // 299 bytes of text kept
constexpr int kFirstIcon = 88, kLastIcon = 99;
// The full-width colon (texts are UTF-8 inside) and the speaker markers in
// front of what a player said. The name mark ends in a full-width colon, or
// in a plain one where the data's language writes plain colons.
constexpr std::string_view kWideColon = "\xEF\xBC\x9A";
constexpr std::string_view kNameMarker = "\x1B]\xEF\xBC\x9A";
constexpr std::string_view kNameMarkerPlainColon = "\x1B]:";
constexpr std::string_view kPlainMarker = "- : ";

template <class W>
W* Made(std::unique_ptr<W>& slot) {
    if (!slot) slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

// The channel window's switch for the channel; channels without a row, and
// all channels before the server sent the switches, pass.
bool ChannelOff(GameWindows& w, int channel) {
    const int row = MenuChannel::RowOfChannel(channel);
    return row >= 0 && w.channel && w.channel->states_from_server && !w.channel->RowOn(row);
}

bool Blacklisted(GameWindows& w, int32_t sender) {
    // The blacklist is the friend model's.
    return sender > 0 && Made(w.friends)->IsBlacklisted(sender);
}

// The player's text without the channel icon codes it may not carry.
void CleanText(RecordView payload, char (&text)[kTextSize]) {
    winparts::CopyText(payload.Text(5, kTextSize - 1), text);
    for (int n = kFirstIcon; n <= kLastIcon; ++n) {
        char code[8];
        std::snprintf(code, sizeof code, "#%d", n);
        if (!std::strstr(text, code)) continue;
        char out[kTextSize];
        ReplaceText(text, code, "", out, sizeof out);
        std::memcpy(text, out, sizeof out);
        text[kTextSize - 1] = 0;
    }
    const size_t n = std::strlen(text);
    if (n > 2 && std::string_view(text, n).ends_with(kWideColon) && n + 1 < kTextSize) {
        text[n] = '_';
        text[n + 1] = 0;
    }
}

// Where the bubble's text starts: after the speaker marker, or the whole text.
const char* BubbleStart(const char* text, bool plainMarker) {
    if (const char* p = std::strstr(text, kNameMarker.data())) return p + kNameMarker.size();
    if (const char* p = std::strstr(text, kNameMarkerPlainColon.data())) {
        p += kNameMarkerPlainColon.size();
        return *p == ' ' ? p + 1 : p;
    }
    if (plainMarker)
        if (const char* p = std::strstr(text, kPlainMarker.data())) return p + kPlainMarker.size();
    return text;
}

void ShowBubble(int32_t sender, const char* text) {
    Person* speaker = nullptr;
    bool byId = false;
    if (g_hero && sender == g_hero->real_id) {
        speaker = g_hero;
    } else {
        for (Person* p : g_persons) {
            if (!p) continue;
            if (p->is_player != 0 && p->real_id == sender) {
                speaker = p;
                break;
            }
            if (p->id == sender) {
                speaker = p;
                byId = true;
                break;
            }
        }
    }
    if (!speaker) return;
    std::memset(speaker->speech, 0, sizeof speaker->speech);
    winparts::CopyText(BubbleStart(text, !byId), speaker->speech, sizeof speaker->speech);
    StripLinkMarkup(speaker->speech);
    speaker->speech_timer = 1;
    speaker->LayoutSpeech();
    GbkToDisplayInPlace(speaker->speech);
}

void PrintLine(int channel, int32_t sender, const char* text) {
    char line[kTextSize + 8];
    // The chat box reads an icon code of two digits at most: a channel whose
    // code would be longer (unmoved local speech, 104) would show icon 10 and
    // a stray digit, so its line goes without an icon, as a whisper's does.
    if (channel == kChatChannelWhisper || channel + kFirstIcon > kLastIcon) {
        std::snprintf(line, sizeof line, "%s", text);
        if (channel == kChatChannelWhisper && g_roleAttr) g_roleAttr->whisper_id = sender;
    } else {
        std::snprintf(line, sizeof line, "#%d%s", channel + kFirstIcon, text);
    }
    GbkToDisplayInPlace(line);
    // No icon code of the player's own may follow ours.
    for (size_t i = 1; line[i] && line[i + 1]; ++i)
        if (line[i] == '#' && line[i + 1] == '9') line[i] = '0';
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(line, sender);
}

}  // namespace

void ShowChatRecord(RecordView payload) {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w) return;
    int channel = payload.U8(0);
    const int32_t sender = payload.I32(1);
    if (ChannelOff(*w, channel) || Blacklisted(*w, sender)) return;

    char text[kTextSize];
    CleanText(payload, text);
    if (channel != kChatChannelSystem && sender != 0 && g_game->ban_str_filter) g_game->ban_str_filter->Mask(text);

    const bool speech =
        channel == kChatChannelLocal || channel == kChatChannelTeam || channel == kChatChannelLocalAlways;
    if (speech && sender > 0) {
        ShowBubble(sender, text);
        if (channel == kChatChannelLocalAlways) channel = kChatChannelLocal;
    }
    // Unmoved local speech keeps its channel (16): no tab, and no icon (PrintLine).
    PrintLine(channel, sender, text);

    char logged[400];
    winparts::CopyText(text, logged);
    StripLinkMarkup(logged);
    GbkToDisplayInPlace(logged);
    Made(w->sys_msn)->AddChannelLine(channel, logged);
}

void StripLinkMarkup(char* text) {
    if (!text) return;
    size_t i = 0;
    while (text[i]) {
        const char kind = text[i] == '\t' ? text[i + 1] : 0;
        if (kind != '+' && kind != '*') {
            ++i;
            continue;
        }
        const char* tab = text + i;
        const char* comma = std::strchr(tab, ',');
        const char* eq = std::strchr(tab, '=');
        const char* end = std::strchr(tab, kind == '+' ? '-' : '/');
        // An end mark before the name ends the token too early to hold it.
        if (!comma || !eq || !end || end < eq || end < comma) {
            text[i] = 0;
            return;
        }
        const std::string name = eq > comma ? std::string(comma + 1, eq) : std::string();
        const std::string rest(end + 1);
        // The name lies inside the token: the text only gets shorter.
        std::memcpy(text + i, name.data(), name.size());
        std::memcpy(text + i + name.size(), rest.c_str(), rest.size() + 1);
        i += name.size();
    }
}
