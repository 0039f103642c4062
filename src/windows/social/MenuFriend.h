// MenuFriend: the friend window (tabs friends, strangers, blacklist) and the
// friend model it owns while the game runs: friends and strangers with their
// unread and read private messages, and the blacklist. The server fills it with
// friend records (70) and blacklist records (32); received private messages
// arrive through QueueMessage. Row i of each list control is entry i of its
// vector, and every operation that adds or removes an entry does the same to
// the row.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class IconListCtrl;
class ListCtrl;
class MenuButton;
class PopupMenu;
class ScrollBar;

// A player who sent private messages without being a friend; also the base of
// a friend. Both queues hold texts oldest first.
class StrangerEntry {
public:
    static constexpr size_t kNameSize = 20;
    // A queue keeps at most this many texts; the oldest goes first.
    static constexpr size_t kMaxTexts = 300;

    virtual ~StrangerEntry();
    virtual int AddUnread(const char* text);  // the new unread count
    virtual int AddRead(const char* text);    // the new read count
    virtual void MarkOneRead();               // the oldest unread text joins the history
    virtual void ClearUnread();
    virtual void ClearRead();

    int32_t id = 0;
    char name[kNameSize] = {};  // display form
    std::deque<std::string> read;
    std::deque<std::string> unread;
};

class FriendEntry : public StrangerEntry {
public:
    static constexpr size_t kText1Size = 13, kText2Size = 25;

    uint8_t highlight = 0;
    uint8_t online = 0;
    uint8_t info2 = 0;
    uint8_t notice = 0;  // non-zero: the notice icon in front of the row
    uint8_t info3 = 0;
    uint16_t info_word = 0;
    int32_t details[4] = {};
    uint8_t detail_byte = 0;
    char text1[kText1Size] = {};
    char text2[kText2Size] = {};
};

struct BlacklistEntry {
    int32_t id = 0;
    char name[StrangerEntry::kNameSize] = {};
};

class MenuFriend : public GameWindow {
public:
    // Row colours of the friend list.
    static constexpr uint32_t kKnowItAllColor = 0xFB3919;
    static constexpr uint32_t kHighlightColor = 0xC49F00;
    static constexpr uint32_t kOnlineColor = 0x297A11;
    static constexpr uint32_t kOfflineColor = 0xA0A0A0;
    // Row icons: the friend list's notice and new-message icons, the stranger
    // list's new-message icon.
    static constexpr int kNoticeIcon = 0, kFriendMessageIcon = 1, kStrangerMessageIcon = 0;
    static constexpr size_t kMessageSize = 300;  // a queued text keeps at most 299 bytes
    static constexpr int kMaxBlacklist = 50;
    // Far above any list a server keeps; records naming more players are dropped
    // (friends) or let the oldest stranger go (strangers).
    static constexpr int kMaxFriends = 500, kMaxStrangers = 100;
    static constexpr uint32_t kRefreshMs = 10000;
    static constexpr int kButtonCount = 9, kActiveCount = 8;
    static constexpr char kKnowItAllName[] = "万事通";

    MenuFriend(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFriend() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // ---- the model: records 70 and 32, private messages ----
    void UpdateFriend(int id, RecordView payload);      // 70/1, payload from record byte 7
    void RemoveFriend(int id);                          // 70/0
    void SetFriendOnline(int id, bool on);              // 70/8, 70/9
    void SetFriendHighlight(int id, bool on);           // 70/10, 70/11
    void SetFriendDetails(int id, RecordView payload);  // 70/12
    void ApplyBlacklistRecord(RecordView rec);          // 32, from the kind byte
    // A received private message; `shown` = the chat window already shows it.
    void QueueMessage(int32_t id, const char* name, const char* text, bool shown);

    // The first friend, then the first stranger, with unread texts who is not
    // the partner of the shown chat window: remembered as the pending chat.
    bool FindPendingChat();
    void OpenPendingChat();
    // Puts FindPendingChat's result into the game screen's mail mark.
    void UpdateMailMark();

    bool IsFriend(int id) const;
    bool IsStranger(int id) const;
    // The one question the chat handlers ask: drop what this player sends.
    bool IsBlacklisted(int id) const;
    FriendEntry* GetFriendAt(int row);
    // The know-it-all's entry (id 0), made as the list's first row under
    // `name` when the server has not listed it yet (the list is asked for only
    // when the friend window first opens).
    FriendEntry& KnowItAll(const char* name);
    int FindFriendIndex(int id) const;
    int FindStrangerIndex(int id) const;
    void SortFriends();
    void AddStranger(std::unique_ptr<StrangerEntry> entry);
    void RemoveStrangerAt(int index);
    void RemoveStrangerById(int id);
    void AddBlacklistEntry(std::unique_ptr<BlacklistEntry> entry);
    void RemoveBlacklistAt(int index);
    void RemoveBlacklistById(int id);
    void ClearAllMessages();

    // ---- the window's actions ----
    void SelectTab(int newTab);
    void OpenFriendChat();
    void OpenStrangerChat();
    void BlacklistFriendAt(int index);
    void BlacklistStrangerAt(int index);
    // Asks the server to blacklist the player (refused, with its notice, for
    // oneself, a player already on the list and a full list); true when sent.
    bool RequestBlacklist(int32_t id, const char* name);
    void ToggleFind(int mode);
    void ToggleSearch();
    void ToggleAutoReply();
    void OnHelp();

    std::vector<std::unique_ptr<FriendEntry>> friends;
    std::vector<std::unique_ptr<StrangerEntry>> strangers;
    std::vector<std::unique_ptr<BlacklistEntry>> blacklist;
    int pending_kind = 0;  // 0 none, 1 friend, 2 stranger
    int pending_id = -1;

    int tab = 0;
    int selected_friend = -1;
    int selected_stranger = -1;
    int selected_black = -1;

    TcbImage backs[3];
    std::unique_ptr<MenuButton> find_button, auto_button, search_button, black_add_button, chat_button, remove_button,
        team_button, help_button, close_button;
    MenuButton* active[kActiveCount] = {};
    std::unique_ptr<IconListCtrl> friend_list, stranger_list;
    std::unique_ptr<ListCtrl> black_list;
    std::unique_ptr<ScrollBar> friend_bar, stranger_bar, black_bar;
    std::unique_ptr<PopupMenu> friend_menu, empty_menu, black_menu, stranger_menu;

    // The last "friend refresh" line; the window lives as long as the program.
    uint32_t last_refresh = 0;
    uint8_t refreshed = 0;  // the first showing always asks

private:
    void ClearEntries();
    void SetFriendRowIcon(int row, const FriendEntry& e);
    void AppendFriendRow(const FriendEntry& e, uint32_t colour);
    void OpenChatWith(StrangerEntry& entry, ListCtrl& list, int row);
    void BuildFriendMenu();
    void SendForSelected(const char* format, int tabOf);
    ListCtrl& CurrentList();
    ScrollBar& CurrentBar();
    PopupMenu* CurrentMenus(PopupMenu** second);
    MenuButton* ActiveAt(int rx, int ry);
};
