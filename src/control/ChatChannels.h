// The pieces of the game screen around chatting: the channel button, the chat
// box's scrolling by wheel and middle button, the amount callback of a drop
// (the readers of a private mail record are the scene's: scene/MailRecord.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "net/RecordView.h"
#include "scene/MailRecord.h"

// The main bar's channel button: opens or closes the channel list. Returns 1.
int OnChannelButton();
// The amount dialog's answer when the player drops part of a stack: sends
// "drop %x#%d" for the item the drop began with.
void OnDropAmount(int amount);

// The kinds of WinGame::ScrollChat.
enum ChatScroll : int { kChatScrollNewer = 0, kChatScrollOlder = 1, kChatScrollNewest = 2 };
