// MenuFriend: the friend and blacklist window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include <string>
#include <vector>
#include "engine/WTypes.h"
#include "scene/GameWindow.h"

struct FriendEntry {
    int id = 0;
    std::string name;
    uint8_t stranger = 0;
    uint8_t online = 0;
    uint8_t highlight = 0;
};

class MenuFriend : public GameWindow {
public:
    MenuFriend(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFriend() override;

    const FriendEntry* GetFriendAt(int row);
    void ApplyBlacklistRecord(RecordView record);
    void RemoveFriend(int id);
    void UpdateFriend(int id, RecordView record);
    void SetFriendOnline(int id, bool on);
    void SetFriendHighlight(int id, bool on);
    void SetFriendDetails(int id, RecordView record);
    bool IsBlacklisted(int id);
    bool IsStranger(int id);
    bool IsFriend(int id);
    bool FindPendingChat();

    std::vector<FriendEntry> contacts;  // friends and strangers
    std::vector<int> blacklist;         // blocked player ids
    // A private chat waits to be read (set by the chat window).
    uint8_t pending_chat = 0;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
