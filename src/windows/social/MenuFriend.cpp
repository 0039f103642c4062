#include "windows/social/MenuFriend.h"

#include <algorithm>
#include <cstdio>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/DrawScope.h"
#include "ui/FontCache.h"
#include "ui/GameScreen.h"
#include "ui/IconListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFindFriend.h"
#include "windows/social/MenuOrgShared.h"

using namespace winparts;

namespace {

constexpr int kHomeY = 177;
constexpr int kListX = 22, kListY = 67, kListW = 142, kListH = 150;
constexpr int kBarX = 206, kBarY = 69, kBarW = 8, kBarH = 190;
constexpr int kMenuItemHeight = 17;
// The three tabs: Friends, Strangers, Blacklist, side by side from x 24.
constexpr int kTabLeft = 24, kTabStep = 57;
constexpr const char* kShareButton = "menu/share/share_button.tca";
constexpr const char* kShareButton2 = "menu/share/share_button2.tca";
constexpr const char* kMessageIcon = "menu/friend/messagecome.tca";

GameWindows* Slots() { return g_game ? g_game->windows : nullptr; }

template <class W>
W* Made(std::unique_ptr<W>& slot) {
    if (!slot) slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

template <class W>
void ToggleShown(std::unique_ptr<W>& slot) {
    W& w = *Made(slot);
    w.Show(!w.IsShown());
}

void Banner(const char* text) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(GbkToDisplay(text));
}

std::unique_ptr<ScrollBar> MakeBar(MenuWindow* owner, ListCtrl& list) {
    auto bar = std::make_unique<ScrollBar>(owner, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca",
                                           ScrollBar::kStyleVertical);
    bar->SetChangeCallback([&list](int line, int) { list.ScrollTo(line); });
    bar->page = std::max(list.visible_rows, 1);
    return bar;
}

void StyleList(ListCtrl& list) {
    list.text_color = MenuFriend::kOnlineColor;
    list.SetHoverBarColor(orgwin::kRowMark, 0);
}

}  // namespace

MenuFriend::MenuFriend(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/friend.dat");
    PackScope share("menu/share.dat");
    backs[0].Load("menu/friend/friendback.tcb");
    backs[1].Load("menu/friend/strangerback.tcb");
    backs[2].Load("menu/friend/blacklistback.tcb");
    if (backs[0].HasPicture()) {
        this->w = backs[0].w;
        this->h = backs[0].h;
    }
    find_button = MakeButton(this, 7, 272, kShareButton, 153, 0, [this] { ToggleFind(MenuFind::kFriendMode); });
    auto_button = MakeButton(this, 7, 298, kShareButton, 160, 0, [this] { ToggleAutoReply(); });
    search_button = MakeButton(this, 74, 298, kShareButton, 27, 0, [this] { ToggleSearch(); });
    black_add_button =
        MakeButton(this, 74, 298, kShareButton, 153, 0, [this] { ToggleFind(MenuFind::kBlacklistMode); });
    chat_button = MakeButton(this, 69, 272, kShareButton2, 162, 0, [this] { OpenFriendChat(); });
    remove_button =
        MakeButton(this, 144, 298, kShareButton2, 163, 0, [this] { SendForSelected("friend - %d%c%c", 0); });
    team_button = MakeButton(this, 149, 272, kShareButton2, 166, 0, [this] { SendForSelected("team + %d%c%c", 0); });
    help_button = MakeButton(this, 17, 7, "menu/share/help.tca", 0, 0, [this] { OnHelp(); });
    close_button = MakeButton(this, 206, 7, "menu/share/close.tca", 0, 0, [this] { Show(false); });

    friend_list = std::make_unique<IconListCtrl>(this, kListX, kListY, kListW, kListH);
    friend_list->AddIcon("menu/friend/notice.tca");
    friend_list->AddIcon(kMessageIcon);
    stranger_list = std::make_unique<IconListCtrl>(this, kListX, kListY, kListW, kListH);
    stranger_list->AddIcon(kMessageIcon);
    black_list = std::make_unique<ListCtrl>(this, kListX, kListY, kListW, kListH);
    for (ListCtrl* l :
         {static_cast<ListCtrl*>(friend_list.get()), static_cast<ListCtrl*>(stranger_list.get()), black_list.get()})
        StyleList(*l);
    friend_list->SetLeftMargin(friend_list->icon_w);
    stranger_list->SetLeftMargin(stranger_list->icon_w);
    friend_bar = MakeBar(this, *friend_list);
    stranger_bar = MakeBar(this, *stranger_list);
    black_bar = MakeBar(this, *black_list);

    for (auto* m : {&friend_menu, &empty_menu, &black_menu, &stranger_menu}) {
        *m = std::make_unique<PopupMenu>(this, 1);
        (*m)->row_height = kMenuItemHeight;
    }
    empty_menu->AddItem(GetTextLine(1701), 0, [this](int) { ToggleFind(MenuFind::kFriendMode); });
    empty_menu->AddItem(GetTextLine(1712));
    black_menu->AddItem(GetTextLine(1711), 0, [this](int) { SendForSelected("black - %d%c%c", 2); });
    black_menu->AddItem(GetTextLine(1701), 0, [this](int) { SendForSelected("friend + %d%c%c", 2); });
    black_menu->AddItem(GetTextLine(1712));
    stranger_menu->AddItem(GetTextLine(1705), 0, [this](int) { OpenStrangerChat(); });
    stranger_menu->AddItem(GetTextLine(1701), 0, [this](int) { SendForSelected("friend + %d%c%c", 1); });
    stranger_menu->AddItem(GetTextLine(1711), 0, [this](int) { RemoveStrangerAt(selected_stranger); });
    stranger_menu->AddItem(GetTextLine(1706), 0, [this](int) { SendForSelected("team + %d%c%c", 1); });
    stranger_menu->AddItem(GetTextLine(1703), 0, [this](int) { BlacklistStrangerAt(selected_stranger); });
    stranger_menu->AddItem(GetTextLine(1712));
    Open(0);
}

MenuFriend::~MenuFriend() {
    ClearAllMessages();
    MenuButton* all[kButtonCount] = {find_button.get(),      auto_button.get(), search_button.get(),
                                     black_add_button.get(), chat_button.get(), remove_button.get(),
                                     team_button.get(),      help_button.get(), close_button.get()};
    ForgetWindow(this, all, kButtonCount);
}

int MenuFriend::Open(int) {
    SetPos(kScreenW - w, kHomeY);
    tab = 0;
    selected_friend = selected_stranger = selected_black = -1;
    ClearEntries();
    pending_kind = 0;
    pending_id = -1;
    SelectTab(0);
    return 0;
}

void MenuFriend::Show(bool flag) {
    if (flag && !IsShown()) {
        const uint32_t now = timeGetTime();
        if (!refreshed || now - last_refresh > kRefreshMs) {
            SendFormatted("friend refresh%c%c", 13, 10);
            last_refresh = now;
            refreshed = 1;
        }
    }
    GameWindow::Show(flag);
    if (!flag) ClearEditFocus();
    if (flag && g_game && g_game->windows) g_game->windows->screen.friend_notice = 0;
    dirty = 1;
}

void MenuFriend::SelectTab(int newTab) {
    tab = newTab;
    for (int i = 0; i < 6; ++i)
        if (active[i]) {
            active[i]->state = StateButton::kNormal;
            active[i]->geom.dirty = 1;
        }
    MenuButton* third = tab == 2 ? black_add_button.get() : search_button.get();
    // The blacklist page adds to the blacklist only: the friends' Add, with the
    // same caption, would stand beside its own Add there.
    MenuButton* first = tab == 2 ? nullptr : find_button.get();
    MenuButton* list[kActiveCount] = {first,
                                      auto_button.get(),
                                      third,
                                      chat_button.get(),
                                      remove_button.get(),
                                      team_button.get(),
                                      help_button.get(),
                                      close_button.get()};
    std::copy(list, list + kActiveCount, active);
    if (tab == 0) find_button->SetTip(GbkToDisplay("add friend"));
    if (tab == 1)
        for (int i = 0; i < 6; ++i) active[i]->state = StateButton::kDisabled;
    if (tab == 2)
        for (MenuButton* b : {auto_button.get(), chat_button.get(), remove_button.get(), team_button.get()})
            b->state = StateButton::kDisabled;
    dirty = 1;
}

// ---- actions ----

void MenuFriend::SendForSelected(const char* format, int tabOf) {
    int32_t id = 0;
    if (tabOf == 0) {
        const FriendEntry* f = GetFriendAt(selected_friend);
        if (!f) return;
        id = f->id;
    } else if (tabOf == 1) {
        if (selected_stranger < 0 || selected_stranger >= int(strangers.size())) return;
        id = strangers[size_t(selected_stranger)]->id;
    } else {
        if (selected_black < 0 || selected_black >= int(blacklist.size())) return;
        id = blacklist[size_t(selected_black)]->id;
    }
    SendFormatted(format, int(id), 13, 10);
}

void MenuFriend::OpenChatWith(StrangerEntry& e, ListCtrl& list, int row) {
    GameWindows* w = Slots();
    if (!w) return;
    MenuChatWnd& chat = *Made(w->chat_wnd);
    chat.SetPartner(e.id, e.name);
    for (const std::string& t : e.unread) chat.AddToCurrent(e.id, e.name, t.c_str());
    while (!e.unread.empty()) e.MarkOneRead();
    for (const std::string& t : e.read) chat.AddToHistory(e.id, e.name, t.c_str());
    if (auto* icons = dynamic_cast<IconListCtrl*>(&list)) icons->ClearRowIcon(row);
    chat.Show(true);
    UpdateMailMark();
}

void MenuFriend::OpenFriendChat() {
    if (FriendEntry* f = GetFriendAt(selected_friend)) {
        OpenChatWith(*f, *friend_list, selected_friend);
        return;
    }
    // With no friend chosen the button asks the know-it-all: a way to it that
    // works whatever chat the mail button would reopen.
    FriendEntry& bot = KnowItAll(GetTextLine(MenuChatWnd::kBotNameLine));
    OpenChatWith(bot, *friend_list, FindFriendIndex(0));
}

void MenuFriend::OpenStrangerChat() {
    if (selected_stranger < 0 || selected_stranger >= int(strangers.size())) return;
    OpenChatWith(*strangers[size_t(selected_stranger)], *stranger_list, selected_stranger);
}

bool MenuFriend::RequestBlacklist(int32_t id, const char* name) {
    if (g_hero && id == g_hero->id) {
        Banner("Can not add yourself to Black List");
    } else if (IsBlacklisted(id)) {
        Banner("This player is in the Black List");
    } else if (int(blacklist.size()) >= kMaxBlacklist) {
        Banner("You Black List is Full");
    } else {
        // The lists change when the server confirms (records 32 and 70/0):
        // the server keeps the list from one login to the next.
        SendFormatted("black + %d %s%c%c", int(id), name, 13, 10);
        return true;
    }
    return false;
}

void MenuFriend::BlacklistFriendAt(int index) {
    const FriendEntry* f = GetFriendAt(index);
    if (f && RequestBlacklist(f->id, f->name)) SendFormatted("friend - %d%c%c", int(f->id), 13, 10);
}

void MenuFriend::BlacklistStrangerAt(int index) {
    if (index < 0 || index >= int(strangers.size())) return;
    RequestBlacklist(strangers[size_t(index)]->id, strangers[size_t(index)]->name);
}

void MenuFriend::ToggleFind(int mode) {
    GameWindows* w = Slots();
    if (!w) return;
    Made(w->find)->Toggle(mode);
}

void MenuFriend::ToggleSearch() {
    if (GameWindows* w = Slots()) ToggleShown(w->find_friend);
}

void MenuFriend::ToggleAutoReply() {
    if (GameWindows* w = Slots()) ToggleShown(w->auto_reply);
}

void MenuFriend::OnHelp() {
    static constexpr const char* kFiles[3] = {"help\\0025.dat", "help\\0026.dat", "help\\0027.dat"};
    static constexpr const char* kTitles[3] = {"好友", "陌生人", "黑名单"};
    const int t = tab >= 0 && tab < 3 ? tab : 0;
    ShowHelpTopic(kFiles[t], DisplayText(kTitles[t]));
}

void MenuFriend::BuildFriendMenu() {
    friend_menu->Clear();
    const FriendEntry* f = GetFriendAt(selected_friend);
    friend_menu->AddItem(GetTextLine(1705), 0, [this](int) { OpenFriendChat(); });
    friend_menu->AddItem(GetTextLine(1706), 0, [this](int) { SendForSelected("team + %d%c%c", 0); });
    if (g_roleAttr && CanInviteToOrg())
        friend_menu->AddItem(GetTextLine(1707), 0, [this](int) { SendForSelected("org invite %d%c%c", 0); });
    const bool notice = f && f->notice;
    friend_menu->AddItem(GetTextLine(1708), 0,
                         [this, notice](int) { SendForSelected(notice ? "friend / %d%c%c" : "friend ! %d%c%c", 0); });
    friend_menu->AddItem(GetTextLine(1709), 0, [this](int) { SendForSelected("friend + %d%c%c", 0); });
    friend_menu->AddItem(GetTextLine(1710), 0, [this](int) { BlacklistFriendAt(selected_friend); });
    friend_menu->AddItem(GetTextLine(1711), 0, [this](int) { SendForSelected("friend - %d%c%c", 0); });
    friend_menu->AddItem(GetTextLine(1712));
}

// ---- input ----

MenuButton* MenuFriend::ActiveAt(int rx, int ry) { return ButtonAt(active, kActiveCount, rx, ry); }

ListCtrl& MenuFriend::CurrentList() {
    if (tab == 1) return *stranger_list;
    if (tab == 2) return *black_list;
    return *friend_list;
}

ScrollBar& MenuFriend::CurrentBar() {
    if (tab == 1) return *stranger_bar;
    if (tab == 2) return *black_bar;
    return *friend_bar;
}

PopupMenu* MenuFriend::CurrentMenus(PopupMenu** second) {
    *second = tab == 0 ? empty_menu.get() : nullptr;
    if (tab == 1) return stranger_menu.get();
    if (tab == 2) return black_menu.get();
    return friend_menu.get();
}

int MenuFriend::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ActiveAt(rx, ry)) {
        if (b->state != StateButton::kDisabled) b->Press(wParam, lParam);
        return 1;
    }
    if (rx > 23 && rx < 195 && ry > 36 && ry < 52) {
        SelectTab((rx - kTabLeft) / kTabStep);
        return 1;
    }
    PopupMenu* second = nullptr;
    PopupMenu* menu = CurrentMenus(&second);
    if (menu->IsOpen() && menu->OnClick(wParam, lParam)) return 1;
    if (second && second->IsOpen() && second->OnClick(wParam, lParam)) return 1;
    ListCtrl& list = CurrentList();
    if (list.ClickAt(wParam, lParam)) {
        const int row = list.selected_row;
        if (tab == 0) {
            selected_friend = row;
            if (g_doubleClick) OpenFriendChat();
        } else if (tab == 1) {
            selected_stranger = row;
            if (g_doubleClick) OpenStrangerChat();
        } else {
            selected_black = row;
        }
        return 1;
    }
    if (CurrentBar().OnLButtonDown(wParam, lParam)) return 1;
    g_dragWindow = this;
    return 0;
}

int MenuFriend::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ActiveAt(PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return CurrentBar().OnLButtonUp(wParam, lParam) ? 1 : 0;
}

int MenuFriend::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    DescPopup* popup = Popup();
    if (popup) {
        popup->Clear(wParam, lParam);
        popup->text[0] = 0;
    }
    LeaveCursorUnlessBusy();
    if (HoverButtons(active, kActiveCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) return 1;
    PopupMenu* second = nullptr;
    PopupMenu* menu = CurrentMenus(&second);
    int took = menu->IsOpen() && menu->OnMouseMove(wParam, lParam) > 0;
    if (second && second->IsOpen() && second->OnMouseMove(wParam, lParam) > 0) took = 1;
    if (CurrentBar().OnMouseMove(wParam, lParam)) took = 1;
    ListCtrl& list = CurrentList();
    const int onList = list.HoverAt(wParam, lParam);
    if (tab == 0 && onList && list.hover_row != -1 && popup) {
        popup->subject = this;
        popup->slot = list.hover_row + 1;
        popup->SetAnchor(y + kListY + list.GetRowY(list.hover_row), 0, x - 40, 1);
    }
    if (tab != 0 && onList) took = 1;
    return took;
}

int MenuFriend::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    if (ActiveAt(PointX(lParam) - x, PointY(lParam) - y)) return 1;
    ListCtrl& list = CurrentList();
    if (!list.RightClickAt(wParam, lParam)) {
        Show(false);
        return 1;
    }
    const int px = PointX(lParam), py = PointY(lParam);
    PopupMenu* second = nullptr;
    PopupMenu* menu = CurrentMenus(&second);
    menu->SetOwnerRect(x, y, w, h);
    // The menu takes the place of the row's name tip: while a menu is open the
    // moves go to it, so the tip would stand on after it has closed.
    if (DescPopup* popup = Popup(); popup && popup->subject == this) popup->Clear(wParam, lParam);
    // The press picks the row under it (the hover row follows the pointer).
    list.HoverAt(wParam, lParam);
    const bool onRow = list.hover_row != -1;
    if (tab == 0) {
        if (onRow) selected_friend = list.selected_row;
        if (!onRow) {
            empty_menu->SetOwnerRect(x, y, w, h);
            empty_menu->ShowAt(px, py);
        } else {
            BuildFriendMenu();
            friend_menu->ShowAt(px, py);
        }
    } else if (onRow) {
        (tab == 1 ? selected_stranger : selected_black) = list.selected_row;
        menu->ShowAt(px, py);
    }
    return 1;
}

bool MenuFriend::DescribeSlot(int slot, DescPopup::Description& out) {
    // The hovered friend row shows the friend's name.
    const FriendEntry* f = GetFriendAt(slot - 1);
    if (!f || !f->name[0]) return false;
    out.text = f->name;
    return true;
}

// ---- drawing (front to back) ----

void MenuFriend::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    // The menus are drawn by the game screen, in front of every window.
    // Each caption on its tab, whatever the words' length.
    for (int k = 0; k < 3; ++k)
        DrawLabelCentred(canvas, ox + kTabLeft + kTabStep * k, kTabStep, oy + 40, GetTextLine(157 + k), 0x000000);
    CurrentList().Render(canvas, 0, 255);
    CurrentBar().Render(canvas, 0, 255);
    DrawButtons(canvas, active, kActiveCount, ox, oy);
    DrawPicture(canvas, backs[tab >= 0 && tab < 3 ? tab : 0], ox, oy);
    dirty = 0;
    redraw = 0;
}
