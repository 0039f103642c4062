#include "control/MainBar.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "control/AutoFight.h"
#include "control/ChatChannels.h"
#include "control/Companions.h"
#include "core/Charset.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/TcaAnimation.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/HelpTopic.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuShop.h"

MainBarHooks g_mainBarHooks;

const MainBarButtonDef kMainBarButtonDefs[kMainBarButtonCount] = {
    {"shop", 380, 560, 248, OnMainBarShop},       {"prop", 422, 560, 245, OnMainBarProp},
    {"item", 464, 560, 241, OnMainBarItem},       {"skill", 506, 560, 249, OnMainBarSkill},
    {"pet", 548, 560, 244, OnMainBarPet},         {"quest", 590, 560, 246, OnMainBarQuest},
    {"team", 632, 560, 250, OnMainBarTeam},       {"friend", 674, 560, 237, OnMainBarFriend},
    {"trade", 716, 560, 251, OnMainBarTrade},     {"other", 758, 560, 243, OnMainBarOther},
    {"setting", 758, 520, 247, OnMainBarSetting}, {"help", 758, 480, 1484, OnMainBarHelp},
    {"give", 758, 440, 238, OnMainBarGive},       {"group", 758, 400, 239, OnMainBarGroup},
    {"org", 758, 360, 242, OnMainBarOrg},         {"Compound", 758, 320, 353, OnMainBarCompound},
};

namespace {

constexpr const char* kSharePack = "menu/share.dat";
constexpr const char* kMainPack = "menu/main.dat";

// Cursor modes of the bar's command buttons and their leave animations.
constexpr int kCursorGive = 3, kCursorGiveEnter = 69, kCursorGiveLeave = 70;
constexpr int kCursorTeam = 4, kCursorTeamEnter = 57, kCursorTeamLeave = 58;
constexpr int kCursorTrade = 5, kCursorTradeEnter = 67, kCursorTradeLeave = 68;

constexpr int kPopupX = 550, kPopupY = 177;

int Send(const char* text) {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s\r\n", text);
    if (n <= 0 || size_t(n) >= sizeof line) return 0;
    if (g_mainBarHooks.send_line) return g_mainBarHooks.send_line(line, n);
    return SendLine(line, n);
}

// The display form of a text line.
const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

GameWindows* Windows() { return g_game && g_game->windows ? g_game->windows : nullptr; }

// The window of a slot, made hidden on first use.
template <class W>
W& Ensure(std::unique_ptr<W>& slot) {
    if (!slot) slot = std::make_unique<W>(nullptr, 0, 0, 0, 0);
    return *slot;
}

// A shown window hides; a hidden one (made on first use) shows, and then
// `shown` runs (a line for the server, a page to open).
template <class W>
void Toggle(std::unique_ptr<W>& slot, const std::function<void(W&)>& shown = nullptr) {
    W& w = Ensure(slot);
    if (w.IsShown()) {
        w.Show(false);
        return;
    }
    w.Show(true);
    if (shown) shown(w);
}

// The character sheet on one of its pages, or hidden when it is shown.
void ToggleSheet(int page) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuPerson& sheet = Ensure(w->person);
    if (sheet.IsShown()) {
        sheet.Show(false);
        return;
    }
    sheet.SelectPage(page);
    sheet.Show(true);
}

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }

// A command button of the bar: a second press (the mode running) leaves it.
void SwitchCursor(int running, int enter, int leave, const char* command) {
    GameCursor* c = Cursor();
    if (!c) return;
    if (c->mode == running) {
        c->SetMode(leave);
        return;
    }
    c->SetMode(enter, command);
}

std::unique_ptr<MenuButton> MakeButton(WinGame* owner, int x, int y, const char* tip, void (*press)()) {
    auto b = std::make_unique<MenuButton>(owner, x, y, 0, 0);
    if (tip) b->SetTip(tip);
    b->on_click = press;
    return b;
}

// "<text line><suffix>": the tips that name their key.
std::string TipWithKey(int line, const char* format) {
    char text[ImageButton::kTipSize];
    std::snprintf(text, sizeof text, format, Line(line));
    return text;
}

void LoadSkinImage(MenuButton& b, const char* skin, const char* name) {
    char path[96];
    std::snprintf(path, sizeof path, "menu/main/%s/%s", skin, name);
    b.LoadImage(path);
}

}  // namespace

// ---- the sixteen buttons ----

void OnMainBarShop() {
    GameWindows* w = Windows();
    if (!w) return;
    if (w->shop && w->shop->IsShown()) {
        w->shop->Show(false);
        return;
    }
    // The server opens the mall with its goods.
    Send("buyitem");
}

void OnMainBarProp() { ToggleSheet(0); }
void OnMainBarPet() { ToggleSheet(1); }
void OnMainBarOrg() { ToggleSheet(2); }

void OnMainBarItem() {
    if (GameWindows* w = Windows()) Toggle(w->item_wnd);
}
void OnMainBarSkill() {
    if (GameWindows* w = Windows()) Toggle(w->skill);
}
void OnMainBarFriend() {
    if (GameWindows* w = Windows()) Toggle(w->friends);
}
void OnMainBarSetting() {
    if (GameWindows* w = Windows()) Toggle(w->setting);
}
void OnMainBarHelp() { ToggleHelpWindow(); }

void OnMainBarQuest() {
    if (GameWindows* w = Windows()) Toggle<MenuQuest>(w->quest, [](MenuQuest&) { Send("quest list"); });
}

void OnMainBarGroup() {
    GameWindows* w = Windows();
    if (!w) return;
    Toggle<MenuGroupMenu>(w->group_menu, [](MenuGroupMenu&) {
        char text[48];
        std::snprintf(text, sizeof text, "team gInfo %d", g_hero ? g_hero->real_id : 0);
        Send(text);
    });
}

void OnMainBarCompound() {
    // The five-slot mixing window shows; a second press leaves it open.
    GameWindows* w = Windows();
    if (!w) return;
    MenuJSCompound& mix = Ensure(w->js_compound);
    if (!mix.IsShown()) mix.Show(true);
}

void OnMainBarTeam() { SwitchCursor(kCursorTeam, kCursorTeamEnter, kCursorTeamLeave, nullptr); }
void OnMainBarTrade() { SwitchCursor(kCursorTrade, kCursorTradeEnter, kCursorTradeLeave, "exchange"); }

void OnMainBarGive() {
    SwitchCursor(kCursorGive, kCursorGiveEnter, kCursorGiveLeave, nullptr);
    if (GameCursor* c = Cursor()) c->command[0] = '\0';
}

void OnMainBarOther() {
    WinGame* g = g_game;
    if (!g || g->AnyMainBarSlideRuns()) return;
    if (g->popup_open) {
        g->popup_hiding = 1;
        g->popup_offset = 0;
    } else {
        g->popup_showing = 1;
        g->popup_offset = WinGame::kPopupHidden;
    }
}

// ---- the other controls ----

void OnBookClick() {
    if (!g_game) return;
    Send("krdict open");
    g_game->book_notice = 0;
}

void OnMailButton() {
    WinGame* g = g_game;
    GameWindows* w = Windows();
    if (!g || !w) return;
    if (g->mail_fetch_pending) {
        Send("mail");
        g->mail_fetch_pending = 0;
    } else if (w->friends) {
        w->friends->UpdateMailMark();
    }
    // The waiting private chat opens either way.
    if (w->friends) w->friends->OpenPendingChat();
    // With none waiting the window opens all the same, on the last chat or,
    // the first time, on one with the know-it-all.
    MenuChatWnd* chat = w->chat_wnd.get();
    if (!chat || chat->IsShown()) return;
    if (!chat->title[0]) chat->SetPartner(0, GbkToDisplay(GetTextLine(MenuChatWnd::kBotNameLine)));
    chat->Show(true);
}

void OnChatNewest() {
    if (!g_game || !g_game->chat_box) return;
    g_game->chat_box->ScrollToEnd();
    g_game->chat_follows_newest = 1;
}

void OnMinimapStep() {
    WinGame* g = g_game;
    if (!g) return;
    if (!g->panel_toggle_a) {
        g->panel_toggle_a = 1;
        g->panel_toggle_b = 0;
    } else if (!g->panel_toggle_b) {
        g->panel_toggle_b = 1;
    }
    g->panel_toggle_dirty = 1;
}

void OnMinimapHide() {
    WinGame* g = g_game;
    if (!g) return;
    if (g->panel_toggle_a && g->panel_toggle_b) g->panel_toggle_a = 0;
    g->panel_toggle_dirty = 1;
}

int OnPlayerVisibility() {
    // One switch: hidden players are drawn as their stall signs only and the
    // pointer passes through them. The chat box says which way it went.
    g_clickPlayers = g_clickPlayers ? 0 : 1;
    g_personScene.show_players = g_clickPlayers;
    if (g_game) {
        g_game->redraw = 1;
        const char* said = GetTextLine(g_clickPlayers ? kPlayersShownLine : kPlayersHiddenLine);
        if (*said && g_game->chat_box) {
            char line[256];
            std::snprintf(line, sizeof line, "%cY%s", 27, said);
            g_game->chat_box->AddMessage(line, 0);
        }
    }
    return g_clickPlayers;
}

void OnWorldMapButton() {
    GameWindows* w = Windows();
    if (!w) return;
    if (!w->world_map) w->world_map = std::make_unique<WorldMap>();
    w->world_map->SetWorldView(0);
    if (GameCursor* c = Cursor()) c->SetMode(0);
}

void OnAttackModeButton() {
    WinGame* g = g_game;
    if (!g) return;
    if (!g_roleAttr || g_roleAttr->level < kAttackModeMinLevel) {
        if (g->notice_banner) g->notice_banner->Show(Line(kAttackModeLevelLine));
        return;
    }
    if (g->windows && g->windows->screen.autohunt_on) return;
    // The menu is owned by a bare window made once; it is filled anew on every opening.
    if (!g->popup_host) g->popup_host = std::make_unique<MenuWindow>(0, 0, 0, 0);
    if (!g->main_popup) g->main_popup = std::make_unique<PopupMenu>(g->popup_host.get(), 1);
    PopupMenu& menu = *g->main_popup;
    menu.Clear();
    for (int i = 0; i < WinGame::kAttackModes; ++i)
        menu.AddItem(Line(kTipAttackModes + i), kAttackModeCommand + i, [](int value) {
            if (g_game) g_game->OnPopupCommand(value);
        });
    if (menu.GetCount() > 0) menu.ShowAt(kPopupX, kPopupY);
}

void OnAutoHuntStart() {
    if (g_game) g_game->SetAutoHunt(true);
}
void OnAutoHuntStop() {
    if (g_game) g_game->SetAutoHunt(false);
}

// ---- WinGame's part ----

bool WinGame::AnyMainBarSlideRuns() const { return popup_showing || popup_hiding || bar_lowering || bar_raising; }

void WinGame::PrevKeyPage() {
    bound_number = bound_number <= 0 || bound_number >= kHotkeyPages ? kHotkeyPages - 1 : bound_number - 1;
    if (windows) windows->screen.key_bar_dirty = 1;
    redraw = 1;
}

void WinGame::NextKeyPage() {
    bound_number = bound_number < 0 || bound_number >= kHotkeyPages - 1 ? 0 : bound_number + 1;
    if (windows) windows->screen.key_bar_dirty = 1;
    redraw = 1;
}

void WinGame::HideMainBar() {
    if (AnyMainBarSlideRuns() || bar_lowered) return;
    // An open column slides in first; the bar follows once it is closed.
    if (popup_open) {
        popup_hiding = 1;
        popup_offset = 0;
    }
    bar_lowering = 1;
    bar_small_buttons[0] = bar_show_button.get();
    redraw = 1;
}

void WinGame::ShowMainBar() {
    if (!bar_lowered || AnyMainBarSlideRuns()) return;
    bar_raising = 1;
    bar_lowered = 0;
    bar_small_buttons[0] = bar_hide_button.get();
    redraw = 1;
}

void WinGame::ChooseAttackMode(int command) {
    const int mode = command - kAttackModeCommand;
    if (mode < 0 || mode >= WinGame::kAttackModes) return;
    char text[32];
    std::snprintf(text, sizeof text, "set !attack %d", mode);
    Send(text);
    attack_mode = mode;
    attack_mode_sent = 1;
    if (main_popup) main_popup->open = 0;
    popup_flag = 1;
}

void WinGame::SetAutoHunt(bool on) {
    if (!windows) return;
    g_autoHunt.SetOn(on);
    main_bar_extra_button = main_bar_small_buttons[on ? 2 : 1].get();
    if (main_bar_extra_button) {
        main_bar_extra_button->state = StateButton::kNormal;
        main_bar_extra_button->geom.dirty = 1;
    }
    redraw = 1;
}

void WinGame::BuildMainBar() {
    if (windows && windows->others) windows->others->LoadSkin(this->skin);
    const bool share = WFile::OpenDataFile(kSharePack);
    const bool main = WFile::OpenDataFile(kMainPack);
    const char* skin = SkinFolder();
    const bool first = !main_bar_buttons[0];
    // Home places are taken only while the bar rests where it belongs.
    const bool resting = !AnyMainBarSlideRuns() && !bar_lowered;

    char path[96];
    for (int i = 0; i < kMainBarButtons; ++i) {
        const MainBarButtonDef& def = kMainBarButtonDefs[i];
        std::unique_ptr<PictureButton>& b = main_bar_buttons[i];
        if (!b) {
            b = std::make_unique<PictureButton>(this, def.x, def.y, 0, 0, 2);
            b->SetTip(Line(def.tip_line));
            b->on_click = def.on_click;
        }
        std::snprintf(path, sizeof path, "menu/main/%s/%s", skin, def.name);
        b->LoadPictures(path);
        main_bar_order[i] = b.get();
        if (resting) {
            // At rest every button stands at home; the closed column is simply
            // not drawn (nor pressed) until it slides in.
            main_bar_home_y[i] = def.y;
            b->geom.y = def.y;
            b->geom.dirty = 1;
        }
    }
    main_bar_count = kMainBarButtons;

    // The small buttons beside the chat: hide or show, channel, key pages, mail.
    if (first) {
        bar_hide_button = MakeButton(this, 0, 526, TipWithKey(kTipHideBar, "%s (Alt+C)").c_str(), [] {
            if (g_game) g_game->HideMainBar();
        });
        bar_show_button = MakeButton(this, 0, 526, TipWithKey(kTipShowBar, "%s (Alt+C)").c_str(), [] {
            if (g_game) g_game->ShowMainBar();
        });
        channel_button = MakeButton(this, 54, 539, nullptr, [] { OnChannelButton(); });
        key_up_button = MakeButton(this, 358, 565, Line(kTipKeyPageUp), [] {
            if (g_game) g_game->PrevKeyPage();
        });
        key_down_button = MakeButton(this, 358, 588, Line(kTipKeyPageDown), [] {
            if (g_game) g_game->NextKeyPage();
        });
        mail_button = MakeButton(this, 720, 176, nullptr, OnMailButton);
        mail_button->LoadImage("menu/main/mail.tca");
        if (chat_box) {
            chat_newest_button =
                MakeButton(this, chat_box->geom.x + chat_box->geom.w - 44, chat_box->geom.y + 16 * chat_box->shown_rows,
                           Line(kTipChatNewest), OnChatNewest);
            chat_newest_button->LoadImage("menu/share/sharebutton.tca");
        }
        main_bar_buttons_b[0] = MakeButton(this, 720, 25, Line(kTipMinimapStep), OnMinimapStep);
        main_bar_buttons_b[1] = MakeButton(this, 720, 25, Line(kTipMinimapHide), OnMinimapHide);
        main_bar_buttons_b[2] =
            MakeButton(this, 697, 39, TipWithKey(kTipPlayers, "%s(F11)").c_str(), [] { OnPlayerVisibility(); });
        main_bar_buttons_b[3] =
            MakeButton(this, 742, 39, TipWithKey(kTipWorldMap, "%s(Alt+D)").c_str(), OnWorldMapButton);
        static constexpr const char* kAttackPictures[kAttackModes] = {
            "menu/main/noattack.tca", "menu/main/teamattack.tca", "menu/main/bangattack.tca",
            "menu/main/allattack.tca"};
        for (int i = 0; i < kAttackModes; ++i) {
            main_bar_buttons_c[i] = MakeButton(this, 661, 152, Line(kTipAttackModes + i), OnAttackModeButton);
            main_bar_buttons_c[i]->LoadImage(kAttackPictures[i]);
        }
        main_bar_small_buttons[0] = MakeButton(this, 542, -6, nullptr, [] { OnAutoFightButton(AutoFightSettings()); });
        main_bar_small_buttons[1] = MakeButton(this, 640, 30, nullptr, OnAutoHuntStart);
        main_bar_small_buttons[2] = MakeButton(this, 640, 30, nullptr, OnAutoHuntStop);
        book_notice_anim = std::make_unique<TcaAnimation>();
        if (book_notice_anim->Load("menu/main/openbook.tca") != 0) book_notice_anim.reset();
        book_notice_frame = book_notice_tick = 0;
        if (windows) windows->screen.mail_button = mail_button.get();
        chat_toggle_button = chat_newest_button.get();
        if (chat_toggle_button) chat_toggle_home_y = chat_toggle_button->geom.y;
    }
    LoadSkinImage(*bar_hide_button, skin, "hide.tca");
    LoadSkinImage(*bar_show_button, skin, "show.tca");
    LoadSkinImage(*channel_button, skin, "btnchannel.tca");
    LoadSkinImage(*key_up_button, skin, "up2.tca");
    LoadSkinImage(*key_down_button, skin, "down2.tca");
    LoadSkinImage(*main_bar_buttons_b[0], skin, "mapbtndown.tca");
    LoadSkinImage(*main_bar_buttons_b[1], skin, "mapbtnup.tca");
    LoadSkinImage(*main_bar_buttons_b[2], skin, "hideplayer.tca");
    LoadSkinImage(*main_bar_buttons_b[3], skin, "worldmap.tca");
    LoadSkinImage(*main_bar_small_buttons[0], skin, "kuozhang.tca");
    LoadSkinImage(*main_bar_small_buttons[1], skin, "start.tca");
    LoadSkinImage(*main_bar_small_buttons[2], skin, "stop.tca");

    MenuButton* small[] = {bar_lowered || bar_lowering ? bar_show_button.get() : bar_hide_button.get(),
                           channel_button.get(), key_up_button.get(), key_down_button.get(), mail_button.get()};
    bar_small_count = int(std::size(small));
    for (int i = 0; i < bar_small_count; ++i) {
        bar_small_buttons[i] = small[i];
        if (resting) bar_small_home_y[i] = small[i]->geom.y;
    }

    LoadBarPictures(skin);
    LoadHudSkinPictures();
    LoadMinimapSkinPictures();

    // The live auto-hunt button: stop while the auto-hunt runs.
    const bool hunting = windows && windows->screen.autohunt_on;
    main_bar_extra_button = main_bar_small_buttons[hunting ? 2 : 1].get();
    main_bar_extra_button->state = StateButton::kNormal;
    main_bar_extra_button->geom.dirty = 1;

    if (main) WFile::CloseDataFile(kMainPack);
    if (share) WFile::CloseDataFile(kSharePack);
    redraw = 1;
}

void WinGame::ResetMainBar() {
    SetAutoHunt(false);
    if (bar_hide_button) bar_small_buttons[0] = bar_hide_button.get();
}
