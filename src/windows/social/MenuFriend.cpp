#include "windows/social/MenuFriend.h"

#include <algorithm>

MenuFriend::MenuFriend(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuFriend::~MenuFriend() = default;

const FriendEntry* MenuFriend::GetFriendAt(int) { return nullptr; }
void MenuFriend::ApplyBlacklistRecord(RecordView record) { inbox.Take("ApplyBlacklistRecord", record); }
namespace {
FriendEntry* Find(std::vector<FriendEntry>& list, int id) {
    for (auto& e : list)
        if (e.id == id) return &e;
    return nullptr;
}
}  // namespace

void MenuFriend::RemoveFriend(int id) {
    std::erase_if(contacts, [id](const FriendEntry& e) { return e.id == id; });
}
void MenuFriend::UpdateFriend(int id, RecordView record) { inbox.Take("UpdateFriend", record, id); }
void MenuFriend::SetFriendOnline(int id, bool on) {
    if (FriendEntry* e = Find(contacts, id)) e->online = on ? 1 : 0;
}
void MenuFriend::SetFriendHighlight(int id, bool on) {
    if (FriendEntry* e = Find(contacts, id)) e->highlight = on ? 1 : 0;
}
void MenuFriend::SetFriendDetails(int id, RecordView record) { inbox.Take("SetFriendDetails", record, id); }
bool MenuFriend::IsBlacklisted(int id) { return std::find(blacklist.begin(), blacklist.end(), id) != blacklist.end(); }
bool MenuFriend::IsStranger(int id) {
    const FriendEntry* e = Find(contacts, id);
    return e && e->stranger;
}
bool MenuFriend::IsFriend(int id) {
    const FriendEntry* e = Find(contacts, id);
    return e && !e->stranger;
}
bool MenuFriend::FindPendingChat() { return pending_chat != 0; }
void MenuFriend::QueueMessage(int32_t id, const char* name, const char* text, bool shown) {
    messages.push_back({id, name ? name : "", text ? text : "", shown});
    if (messages.size() > kMaxMessages) messages.pop_front();
    if (!shown) pending_chat = 1;
}
