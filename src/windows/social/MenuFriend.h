// MenuFriend: the friend and blacklist window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include <deque>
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
    // Keeps a received private message; one not shown in an open chat window
    // waits to be read (the pending-chat mark).
    void QueueMessage(int32_t id, const char* name, const char* text, bool shown);

    std::vector<FriendEntry> contacts;  // friends and strangers
    std::vector<int> blacklist;         // blocked player ids
    // A private chat waits to be read (set by the chat window).
    uint8_t pending_chat = 0;
    // Received private messages, oldest first (at most kMaxMessages).
    // TODO(windows): the window lists them and clears the mark once read.
    struct Message {
        int32_t id = 0;
        std::string name;
        std::string text;
        bool read = false;
    };
    static constexpr size_t kMaxMessages = 200;
    std::deque<Message> messages;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
