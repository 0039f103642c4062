#include "app/ClientHooks.h"

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "app/WheelHandler.h"
#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/SendLine.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "scene/GameWindows.h"
#include "scene/HudPieces.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/EmoteIconSet.h"
#include "ui/ImageButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/info/MenuSetting.h"

namespace {

MenuSetting* Settings() { return g_game ? g_game->windows->setting.get() : nullptr; }

bool LogToChat(const char* text) {
    if (!g_game || !g_game->chat_box) return false;
    g_game->chat_box->AddMessage(text, 0);
    return true;
}

void TellBannedWord(const char* notice) {
    if (g_menuNewLogin && g_menuNewLogin->IsShown()) g_menuNewLogin->request_sent = 0;
    const char* text = GbkToDisplay(notice);
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(notice);
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

void ResetAppView() {
    if (!g_app) return;
    g_app->SetTitle();
    g_app->game_x = 0;
    g_app->game_y = 0;
    if (WCanvas* c = g_app->CurrentCanvas()) c->MoveTo(0, 0);
}

ViewOrigin AppViewOrigin() {
    if (!g_app) return {};
    return {g_app->game_x, g_app->game_y, g_app->game_x_copy, g_app->game_y_copy, g_app->left_down != 0};
}

void DeleteScreens() {
    ClientObjects& o = Objects();
    o.menu_agreement.Reset();
    o.menu_sel_person.Reset();
    o.menu_server.Reset();
    o.menu_staff.Reset();
    o.menu_login.Reset();
    o.menu_new_login.Reset();
}

}  // namespace

void InstallClientHooks() {
    g_logSink = LogToChat;
    g_audioHooks.sounds_muted = [] {
        const MenuSetting* s = Settings();
        return g_game && g_game->IsShown() && s && s->sound_option <= 0;
    };
    g_audioHooks.music_muted = [] {
        const MenuSetting* s = Settings();
        return s && s->music_option <= 0;
    };
    g_audioHooks.current_map = []() -> std::optional<int> {
        if (!g_roleAttr) return std::nullopt;
        return g_roleAttr->map_id;
    };
    g_editFocusHooks.chat_typing = [] { return g_game && g_game->chat_typing != 0; };
    g_editFocusHooks.set_chat_typing = [](int typing) {
        if (g_game) g_game->chat_typing = uint8_t(typing);
    };
    g_editFocusHooks.chat_open = [] { return g_game && g_game->chat_first != 0; };
    g_sendLineHooks.banned_word = TellBannedWord;
    g_sendLineHooks.server_time = [](long long now) {
        if (!g_game) return int(now);
        return int(static_cast<long long>(g_game->server_time) + (now - g_game->server_time_local));
    };
    // The traffic echo console switch also prints the walk lines.
    g_walker.hooks.echo_traffic = [] { return g_echoTraffic >= 1; };
    g_recordHooks.reset_view = ResetAppView;
    g_recordHooks.launch_mode = [] { return g_app ? g_app->launch_mode : 0; };
    g_recordHooks.make_emote_icons = [] { Objects().emote_icons.Make()->Load(); };
    g_frontEndScreenHooks.make_server = [] { Objects().menu_server.Make(nullptr, 0, 0, 0, 0); };
    g_frontEndScreenHooks.make_login = [] { Objects().menu_login.Make(nullptr, 0, 0, 0, 0); };
    g_frontEndScreenHooks.make_sel_person = [] { Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0); };
    g_frontEndScreenHooks.make_new_login = [] { Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0); };
    g_frontEndScreenHooks.make_staff = [] { Objects().menu_staff.Make(nullptr, 0, 0, 0, 0); };
    g_frontEndScreenHooks.make_emote_icons = [] { Objects().emote_icons.Make()->Load(); };
    g_frontEndScreenHooks.delete_all = DeleteScreens;
    g_frontEndHooks.launch_mode = [] { return g_app ? g_app->launch_mode : 0; };
    g_frontEndHooks.launch_token = [] { return static_cast<const char*>(g_launchToken); };
    g_frontEndHooks.set_wheel = SetWheelHandler;
    g_viewOrigin = AppViewOrigin;
    g_hudText.windowed = [] { return !g_app || g_app->windowed != 0; };
    g_gameTooltip = []() -> DescPopup* { return g_game ? g_game->desc_popup.get() : nullptr; };
    g_frontEndHooks.end_session = [] {
        // The status a closed connection gives: code 9 ends play.
        uint8_t record[4] = {3, 255, 9, 0};
        HandleServerMsg(record, sizeof record);
    };
}

void RemoveClientHooks() {
    g_logSink = nullptr;
    g_audioHooks = {};
    g_editFocusHooks = {};
    g_sendLineHooks = {};
    g_recordHooks = {};
    g_frontEndScreenHooks = {};
    g_frontEndHooks = {};
    g_viewOrigin = nullptr;
    g_hudText.windowed = nullptr;
    g_gameTooltip = nullptr;
}
