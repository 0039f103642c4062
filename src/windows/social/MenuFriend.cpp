#include "windows/social/MenuFriend.h"

MenuFriend::MenuFriend(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuFriend::~MenuFriend() = default;

const FriendEntry* MenuFriend::GetFriendAt(int) { return nullptr; }
void MenuFriend::ApplyBlacklistRecord(uint8_t*) {}
void MenuFriend::RemoveFriend(int) {}
void MenuFriend::UpdateFriend(int, uint8_t*) {}
void MenuFriend::SetFriendOnline(int, bool) {}
void MenuFriend::SetFriendHighlight(int, bool) {}
void MenuFriend::SetFriendDetails(int, uint8_t*) {}
bool MenuFriend::IsBlacklisted(int) { return false; }
bool MenuFriend::IsStranger(int) { return false; }
bool MenuFriend::IsFriend(int) { return false; }
bool MenuFriend::FindPendingChat() { return false; }
