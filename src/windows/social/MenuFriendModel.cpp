// The friend model of MenuFriend: entries, friend records (70), blacklist
// records (32), queued private messages and the pending-chat search.
#include <cstring>
#include <utility>

#include "core/Charset.h"
#include "scene/WinGame.h"
#include "ui/ChosenRow.h"
#include "ui/IconListCtrl.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"

using winparts::CopyText;

namespace {

// Payload offsets of a friend record (from record byte 7).
constexpr size_t kNoticeAt = 1, kInfo2At = 2, kInfo3At = 3, kInfoWordAt = 4, kText1At = 6;
constexpr size_t kNameBytes = 19;
struct FriendLayout {
    size_t text1_bytes, text2_at, text2_bytes, name_at;
};
constexpr FriendLayout kKnownLayout{12, 18, 24, 42};
constexpr FriendLayout kNewLayout{6, 12, 10, 22};

void PushBounded(std::deque<std::string>& queue, const char* text) {
    queue.emplace_back(text ? text : "");
    if (queue.size() > StrangerEntry::kMaxTexts) queue.pop_front();
}

// A fixed text field: at most `bytes` bytes, ended at the first blank.
template <size_t Cap>
void CopyWord(RecordView payload, size_t off, size_t bytes, char (&dst)[Cap]) {
    CopyText(payload.Text(off, bytes), dst);
    if (char* blank = std::strchr(dst, ' ')) *blank = 0;
}

// A name ends at its first control byte: names go back to the server inside
// command lines, which a line break would end early.
template <size_t Cap>
void CopyPlainName(std::string_view text, char (&dst)[Cap]) {
    CopyText(text, dst);
    for (char& c : dst)
        if (uint8_t(c) < 0x20) c = 0;
}
template <size_t Cap>
void CopyName(std::string_view text, char (&dst)[Cap]) {
    CopyPlainName(text, dst);
    GbkToDisplayInPlace(dst);
}

// The shown chat window's partner, or -1 when no chat is shown.
int32_t ShownPartner() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w || !w->chat_wnd || !w->chat_wnd->IsShown()) return -1;
    return w->chat_wnd->partner_id;
}

template <class Entry>
int IndexOf(const std::vector<std::unique_ptr<Entry>>& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id) return int(i);
    return -1;
}

void UpdateBar(ScrollBar& bar, const ListCtrl& list, int selected) {
    bar.SetLineCount(list.GetRowCount() - list.visible_rows + 1);
    bar.SetLine(selected);
}

}  // namespace

// ---- entries ----

StrangerEntry::~StrangerEntry() {
    ClearUnread();
    ClearRead();
}

int StrangerEntry::AddUnread(const char* text) {
    PushBounded(unread, text);
    return int(unread.size());
}

int StrangerEntry::AddRead(const char* text) {
    PushBounded(read, text);
    return int(read.size());
}

void StrangerEntry::MarkOneRead() {
    if (unread.empty()) return;
    read.push_back(std::move(unread.front()));
    unread.pop_front();
    if (read.size() > kMaxTexts) read.pop_front();
}

void StrangerEntry::ClearUnread() { unread.clear(); }
void StrangerEntry::ClearRead() { read.clear(); }

// ---- lookups ----

bool MenuFriend::IsFriend(int id) const { return IndexOf(friends, id) >= 0; }
bool MenuFriend::IsStranger(int id) const { return IndexOf(strangers, id) >= 0; }
bool MenuFriend::IsBlacklisted(int id) const { return IndexOf(blacklist, id) >= 0; }
int MenuFriend::FindFriendIndex(int id) const { return IndexOf(friends, id); }
int MenuFriend::FindStrangerIndex(int id) const { return IndexOf(strangers, id); }

FriendEntry* MenuFriend::GetFriendAt(int row) {
    return row >= 0 && row < int(friends.size()) ? friends[size_t(row)].get() : nullptr;
}

FriendEntry& MenuFriend::KnowItAll(const char* name) {
    if (FriendEntry* e = GetFriendAt(FindFriendIndex(0))) return *e;
    auto made = std::make_unique<FriendEntry>();
    made->online = 1;
    CopyPlainName(name ? name : "", made->name);
    friend_list->InsertRow(made->name, 0);
    friend_list->SetRowColor(0, kKnowItAllColor);
    friends.insert(friends.begin(), std::move(made));
    if (selected_friend >= 0) ++selected_friend;  // the list moved its selection along
    UpdateBar(*friend_bar, *friend_list, selected_friend);
    return *friends.front();
}

// ---- friend records ----

void MenuFriend::SetFriendRowIcon(int row, const FriendEntry& e) {
    if (e.notice)
        friend_list->SetRowIcon(row, kNoticeIcon);
    else
        friend_list->ClearRowIcon(row);
}

void MenuFriend::AppendFriendRow(const FriendEntry& e, uint32_t colour) {
    friend_list->AddRow(e.name);
    const int row = friend_list->GetRowCount() - 1;
    SetFriendRowIcon(row, e);
    friend_list->SetRowColor(row, colour);
}

void MenuFriend::UpdateFriend(int id, RecordView payload) {
    const int known = FindFriendIndex(id);
    const FriendLayout& at = known >= 0 ? kKnownLayout : kNewLayout;
    std::unique_ptr<FriendEntry> made;
    FriendEntry& e = known >= 0 ? *friends[size_t(known)] : *(made = std::make_unique<FriendEntry>());
    e.id = id;
    e.notice = payload.U8(kNoticeAt);
    e.info2 = payload.U8(kInfo2At);
    e.info3 = payload.U8(kInfo3At);
    e.info_word = payload.U16(kInfoWordAt);
    CopyWord(payload, kText1At, at.text1_bytes, e.text1);
    CopyWord(payload, at.text2_at, at.text2_bytes, e.text2);
    CopyName(payload.Text(at.name_at, kNameBytes), e.name);
    if (known >= 0) {
        friend_list->SetCell(e.name, known, 0);
        SetFriendRowIcon(known, e);
        return;
    }
    if (int(friends.size()) >= kMaxFriends) return;
    const bool knowItAll = std::strcmp(e.name, kKnowItAllName) == 0;
    if (knowItAll) e.online = 1;
    AppendFriendRow(e, kOfflineColor);
    if (knowItAll) friend_list->SetRowColor(0, kKnowItAllColor);
    friends.push_back(std::move(made));
    FriendEntry& added = *friends.back();
    // A stranger who becomes a friend brings the whole conversation along.
    const int s = FindStrangerIndex(id);
    if (s >= 0) {
        StrangerEntry& old = *strangers[size_t(s)];
        for (const std::string& t : old.read) added.AddRead(t.c_str());
        for (const std::string& t : old.unread) added.AddRead(t.c_str());
        RemoveStrangerAt(s);
        UpdateMailMark();
    }
    UpdateBar(*friend_bar, *friend_list, selected_friend);
}

void MenuFriend::RemoveFriend(int id) {
    const int i = FindFriendIndex(id);
    if (i < 0) return;
    friends.erase(friends.begin() + i);
    friend_list->DeleteRow(i);
    friend_bar->SetLineCount(friend_bar->GetLineCount() - 1);
    if (MoveChosen(selected_friend, ChosenAfterRemove(selected_friend, i)))
        friend_menu->Close();  // its commands were for who left
}

void MenuFriend::SetFriendOnline(int id, bool on) {
    if (FriendEntry* e = GetFriendAt(FindFriendIndex(id))) e->online = on ? 1 : 0;
    SortFriends();
}

void MenuFriend::SetFriendHighlight(int id, bool on) {
    if (FriendEntry* e = GetFriendAt(FindFriendIndex(id))) e->highlight = on ? 1 : 0;
    SortFriends();
}

void MenuFriend::SetFriendDetails(int id, RecordView payload) {
    FriendEntry* e = GetFriendAt(FindFriendIndex(id));
    if (!e) return;
    for (int k = 0; k < 4; ++k) e->details[k] = payload.I32(size_t(4 * k));
    e->detail_byte = payload.U8(16);
}

void MenuFriend::SortFriends() {
    const bool hadSelection = selected_friend >= 0 && selected_friend < int(friends.size());
    const int selectedId = hadSelection ? friends[size_t(selected_friend)]->id : -1;
    const int line = friend_bar->GetLine();
    std::vector<int> icons;
    for (int r = 0; r < int(friends.size()); ++r) icons.push_back(friend_list->GetRowIcon(r));
    std::vector<std::unique_ptr<FriendEntry>> old = std::move(friends);
    friends.clear();
    friend_list->Clear();
    std::vector<bool> placed(old.size(), false);
    auto place = [&](size_t i, uint32_t colour) {
        placed[i] = true;
        friend_list->AddRow(old[i]->name);
        const int row = friend_list->GetRowCount() - 1;
        if (icons[i] >= 0) friend_list->SetRowIcon(row, icons[i]);
        // Row 0 of passes 1 and 2 keeps the list's default colour.
        if (row != 0 || colour == kOfflineColor || colour == kKnowItAllColor) friend_list->SetRowColor(row, colour);
        friends.push_back(std::move(old[i]));
    };
    if (!old.empty() && old[0]->online && old[0]->id == 0) place(0, kKnowItAllColor);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->online && old[i]->highlight) place(i, kHighlightColor);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->online) place(i, kOnlineColor);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i] && old[i]->highlight) place(i, kOfflineColor);
    for (size_t i = 0; i < old.size(); ++i)
        if (!placed[i]) place(i, kOfflineColor);
    if (hadSelection) {
        selected_friend = FindFriendIndex(selectedId);
        friend_list->selected_row = selected_friend;
    }
    UpdateBar(*friend_bar, *friend_list, line);
}

// ---- strangers and the blacklist ----

void MenuFriend::AddStranger(std::unique_ptr<StrangerEntry> entry) {
    if (!entry) return;
    if (int(strangers.size()) >= kMaxStrangers) {
        // The oldest stranger goes; the partner of the open chat stays.
        const bool oldestShown = strangers.size() > 1 && strangers[0]->id == ShownPartner();
        RemoveStrangerAt(oldestShown ? 1 : 0);
    }
    stranger_list->AddRow(entry->name);
    strangers.push_back(std::move(entry));
    UpdateBar(*stranger_bar, *stranger_list, selected_stranger);
}

void MenuFriend::RemoveStrangerAt(int index) {
    if (index < 0 || index >= int(strangers.size())) return;
    strangers.erase(strangers.begin() + index);
    stranger_list->DeleteRow(index);
    stranger_bar->SetLineCount(stranger_bar->GetLineCount() - 1);
    // The choice stays with the stranger chosen, wherever his row moves: an
    // open stranger menu acts on him, and closes when he himself goes.
    if (MoveChosen(selected_stranger, ChosenAfterRemove(selected_stranger, index))) stranger_menu->Close();
}

void MenuFriend::RemoveStrangerById(int id) { RemoveStrangerAt(FindStrangerIndex(id)); }

void MenuFriend::AddBlacklistEntry(std::unique_ptr<BlacklistEntry> entry) {
    if (!entry || int(blacklist.size()) >= kMaxBlacklist) return;
    GbkToDisplayInPlace(entry->name);
    black_list->AddRow(entry->name);
    blacklist.push_back(std::move(entry));
    UpdateBar(*black_bar, *black_list, selected_black);
}

void MenuFriend::RemoveBlacklistAt(int index) {
    if (index < 0 || index >= int(blacklist.size())) return;
    blacklist.erase(blacklist.begin() + index);
    black_list->DeleteRow(index);
    black_bar->SetLineCount(black_bar->GetLineCount() - 1);
    if (MoveChosen(selected_black, ChosenAfterRemove(selected_black, index))) black_menu->Close();
}

void MenuFriend::RemoveBlacklistById(int id) { RemoveBlacklistAt(IndexOf(blacklist, id)); }

void MenuFriend::ApplyBlacklistRecord(RecordView rec) {
    const int32_t id = rec.I32(1);
    switch (rec.U8(0)) {
        case 1: {
            auto e = std::make_unique<BlacklistEntry>();
            e->id = id;
            CopyPlainName(rec.Text(5, kNameBytes), e->name);
            AddBlacklistEntry(std::move(e));
            RemoveFriend(id);
            // A blacklisted player is no stranger of the list either.
            RemoveStrangerById(id);
            break;
        }
        case 0: RemoveBlacklistById(id); break;
        default: break;
    }
}

// ---- private messages ----

void MenuFriend::QueueMessage(int32_t id, const char* name, const char* text, bool shown) {
    char copy[kMessageSize];
    CopyText(text ? text : "", copy);
    const bool open = ShownPartner() == id;
    auto queue = [&](StrangerEntry& e) { shown ? e.AddRead(copy) : e.AddUnread(copy); };
    if (const int f = FindFriendIndex(id); f >= 0) {
        queue(*friends[size_t(f)]);
        if (open)
            friend_list->ClearRowIcon(f);
        else
            friend_list->SetRowIcon(f, kFriendMessageIcon);
        return;
    }
    int s = FindStrangerIndex(id);
    if (s < 0) {
        auto e = std::make_unique<StrangerEntry>();
        e->id = id;
        CopyPlainName(name ? name : "", e->name);
        AddStranger(std::move(e));
        s = int(strangers.size()) - 1;
        queue(*strangers[size_t(s)]);
        stranger_list->SetRowIcon(s, kStrangerMessageIcon);
        return;
    }
    queue(*strangers[size_t(s)]);
    if (open)
        stranger_list->ClearRowIcon(s);
    else
        stranger_list->SetRowIcon(s, kStrangerMessageIcon);
}

bool MenuFriend::FindPendingChat() {
    pending_kind = 0;
    pending_id = -1;
    const int32_t partner = ShownPartner();
    auto waiting = [partner](const StrangerEntry& e) {
        return !e.unread.empty() && !(partner >= 0 && e.id == partner);
    };
    for (const auto& f : friends)
        if (waiting(*f)) {
            pending_kind = 1;
            pending_id = f->id;
            return true;
        }
    for (const auto& s : strangers)
        if (waiting(*s)) {
            pending_kind = 2;
            pending_id = s->id;
            return true;
        }
    return false;
}

void MenuFriend::UpdateMailMark() {
    const bool pending = FindPendingChat();
    if (g_game && g_game->windows) g_game->windows->screen.SetMailPending(pending, g_game->frame_counter);
}

void MenuFriend::OpenPendingChat() {
    if (pending_kind == 1) {
        selected_friend = FindFriendIndex(pending_id);
        friend_list->selected_row = selected_friend;
        OpenFriendChat();
    } else if (pending_kind == 2) {
        selected_stranger = FindStrangerIndex(pending_id);
        stranger_list->selected_row = selected_stranger;
        OpenStrangerChat();
    }
}

void MenuFriend::ClearAllMessages() {
    for (auto& f : friends) {
        f->ClearUnread();
        f->ClearRead();
    }
    for (auto& s : strangers) {
        s->ClearUnread();
        s->ClearRead();
    }
}

void MenuFriend::ClearEntries() {
    friend_list->Clear();
    stranger_list->Clear();
    black_list->Clear();
    friends.clear();
    strangers.clear();
    blacklist.clear();
    friend_bar->SetLineCount(0);
    stranger_bar->SetLineCount(0);
    black_bar->SetLineCount(0);
}
