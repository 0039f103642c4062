// MenuFriend: the friend and blacklist window.
#pragma once
#include <cstdint>

#include <string>
#include <vector>
#include "engine/WTypes.h"
#include "scene/GameWindow.h"

struct FriendEntry {
    int id = 0;
    std::string name;
    uint8_t stranger = 0;
    uint8_t online = 0;
};

class MenuFriend : public GameWindow {
public:
    MenuFriend(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFriend() override;

    const FriendEntry* GetFriendAt(int row);
    void ApplyBlacklistRecord(uint8_t* record);
    void RemoveFriend(int id);
    void UpdateFriend(int id, uint8_t* record);
    void SetFriendOnline(int id, bool on);
    void SetFriendHighlight(int id, bool on);
    void SetFriendDetails(int id, uint8_t* record);
    bool IsBlacklisted(int id);
    bool IsStranger(int id);
    bool IsFriend(int id);
    bool FindPendingChat();

    std::vector<FriendEntry> contacts;  // friends and strangers
};
