// Chat lines from the server: each is filtered by the channel switches and
// the blacklist, cleaned of channel icon codes and masked, shown as a speech
// bubble for local and team speech, printed in the chat box with its channel
// icon and filed under its channel's tab of the message log.
#pragma once
#include <cstdint>

#include "net/RecordView.h"

// Chat channels of the records.
enum ChatChannel : int {
    kChatChannelChat = 1,
    kChatChannelRumour = 2,
    kChatChannelCity = 3,
    kChatChannelOrg = 4,
    kChatChannelSect = 5,
    kChatChannelLocal = 6,
    kChatChannelTeam = 7,
    kChatChannelTrade = 8,
    kChatChannelVip = 9,
    kChatChannelSystem = 10,
    kChatChannelWhisper = 11,
    kChatChannelLocalAlways = 16,  // local speech no switch filters
};

// Applies one chat record: channel byte, int32 sender id, text (the short
// record from byte 2, the long one from byte 5).
void ShowChatRecord(RecordView payload);

// Replaces the player links (TAB '+' ... ',' name '=' ... '-') and item links
// (TAB '*' ... ',' name '=' ... '/') of a text by their names, in place. A link
// without its comma, '=' or end mark, or whose end mark comes before its name,
// cuts the text at its TAB.
void StripLinkMarkup(char* text);
