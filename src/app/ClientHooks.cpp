#include "app/ClientHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "control/ChatCommand.h"
#include "control/GameControls.h"
#include "control/KeyBinding.h"
#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/MissingData.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/BanFilter.h"
#include "net/SendLine.h"
#include "platform/Profile.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "records/PlayerStateMsg.h"
#include "records/SkillMsg.h"
#include "records/WorldCommon.h"
#include "scene/GameCursor.h"
#include "scene/GameHooks.h"
#include "scene/HudCommon.h"
#include "scene/HudPanels.h"
#include "scene/ItemBag.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "ui/EmoteIconSet.h"
#include "ui/ImageButton.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuSetting.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuRepair.h"
#include "windows/trade/MenuThrowSice.h"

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
    if (NoticeBanner* banner = ShellBanner()) banner->Show(notice);
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(text, 0);
}

// A line that was not sent (too long, or no room in the connection's queue of
// lines): the player is told in the banner and the chat box.
void TellLineNotSent(int line, const char* fallback) {
    const char* text = GetTextLineOr(line, fallback);
    if (NoticeBanner* banner = ShellBanner()) banner->Show(text);
    if (g_game && g_game->chat_box) g_game->chat_box->AddMessage(GbkToDisplay(text), 0);
}
void TellLineTooLong() { TellLineNotSent(2393, "内容过长，未能发送"); }
void TellLineNotQueued() { TellLineNotSent(2399, "发送过快，本条未能发送"); }

void ResetAppView() {
    if (!g_app) return;
    g_app->SetTitle();
    g_app->game_x = 0;
    g_app->game_y = 0;
    if (WCanvas* c = g_app->CurrentCanvas()) c->MoveTo(0, 0);
}

// The player's view moved: the game area sits at (x, y) on the back canvas.
void MoveAppOrigin(int x, int y) {
    if (!g_app) return;
    g_app->game_x = g_app->game_x_copy = x;
    g_app->game_y = g_app->game_y_copy = y;
    if (WCanvas* c = g_app->CurrentCanvas()) c->MoveTo(x, y);
}

ViewOrigin AppViewOrigin() {
    if (!g_app) return {};
    return {g_app->game_x, g_app->game_y, g_app->game_x_copy, g_app->game_y_copy, g_app->left_down != 0};
}

// The settings window's sound option gates the actors' own sounds (action and
// effect sounds), whether or not the game screen is shown.
bool ActorSoundsOn() {
    const MenuSetting* s = Settings();
    return s && s->sound_option > 0;
}

// Received texts lose their banned words through the game's chat word list.
void MaskReceivedText(char* text) {
    if (text && g_game && g_game->ban_str_filter) g_game->ban_str_filter->Mask(text);
}

// A rush record starts a flying effect through the scene (its flight, then an
// arrival animation on the target cell).
void LaunchRecordRush(const RushArgs& a) {
    RushLaunch r;
    r.owner_id = a.source_id;
    r.from_x = a.start_x;
    r.from_y = a.start_y;
    r.to_x = a.end_x;
    r.to_y = a.end_y;
    r.perform = a.value18;
    r.perform2 = a.value22;
    r.a = a.byte24;
    r.b = a.byte25;
    r.c = a.one;
    r.d = a.k;
    g_personScene.LaunchRush(r);
}

// Following a target or walking to a pick-up routes over the game's map with
// the walking code's path finder.
std::string FindRoute(int fromX, int fromY, int toX, int toY) {
    if (!g_personScene.map) return {};
    char digits[PathFinder::kDigitBuffer] = {};
    // One byte stays zero: the finder writes no end mark after the digits.
    g_walker.Finder().Search(*g_personScene.map, fromX, fromY, toX, toY, digits, PathFinder::kDigitBuffer - 1);
    return digits;
}

// The skill window, made when a bag change first needs its key slots.
MenuSkill* SkillWindow() {
    if (!g_game) return nullptr;
    std::unique_ptr<MenuSkill>& slot = g_game->windows->skill;
    if (!slot) slot = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

// A stacked item's same-name total goes to the occupied key slots holding it.
void SetKeyTotal(const char* name, int total, ItemBag::KeyScope scope) {
    MenuSkill* skill = SkillWindow();
    if (!skill || !name) return;
    for (MenuSkill::KeySlot& k : skill->key_slots) {
        if (!k.HasItem() || std::strcmp(k.item_name, name) != 0) continue;
        k.item_count = total;
        g_game->windows->screen.key_bar_dirty = 1;
        if (scope == ItemBag::KeyScope::First) return;
    }
}

// The last stack of an item is gone: its first key slot is emptied.
bool ClearKeySlot(const char* name) {
    MenuSkill* skill = SkillWindow();
    if (!skill || !name) return false;
    for (MenuSkill::KeySlot& k : skill->key_slots) {
        if (!k.HasItem() || std::strcmp(k.item_name, name) != 0) continue;
        k = MenuSkill::KeySlot{};
        g_game->windows->screen.key_bar_dirty = 1;
        return true;
    }
    return false;
}

// Role attribute 72 (kept by the bag as `money`) holds the kinds of the four
// bags, two decimal digits each; the item and repair windows (made when
// missing) show their pages by it.
void TellMoney(int32_t money) {
    if (!g_game) return;
    GameWindows& w = *g_game->windows;
    if (!w.item_wnd) w.item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    if (!w.repair) w.repair = std::make_unique<MenuRepair>(nullptr, 0, 0, 0, 0);
    w.item_wnd->SetBagKinds(money);
    w.repair->SetBagKinds(money);
}

// The dice and loot games open their window and hand it the record's payload.
template <class W>
void OpenTeamGame(std::unique_ptr<W>& slot, HINSTANCE instance, RecordView payload) {
    if (!slot) slot = std::make_unique<W>(instance, 0, 0, 0, 0);
    slot->Show(true);
    slot->ShowItem(payload);
}

}  // namespace

void InstallClientHooks() {
    // The game object's windows and controls, which the scene reaches through
    // its window set and game hooks.
    InstallGameWindows();
    InstallGameControls();
    g_logSink = LogToChat;
    SetMissingDataHook([](const MissingDataEntry& e) {
        if (!g_showMissingData) return;
        const std::string line = "Missing data: " + e.file + " (" + e.asker + ")";
        LogToChat(line.c_str());
    });
    g_audioHooks.sounds_muted = [] {
        const MenuSetting* s = Settings();
        return g_game && g_game->IsShown() && s && s->sound_option <= 0;
    };
    // Before the world (no settings window yet) the saved setting decides.
    g_audioHooks.music_muted = [] {
        const MenuSetting* s = Settings();
        if (!s) return GetPrivateProfileIntA("syssetting", "music", 1, g_iniFileName.c_str()) == 0;
        return s->music_option <= 0;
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
    g_sendLineHooks.line_too_long = TellLineTooLong;
    g_sendLineHooks.line_not_queued = TellLineNotQueued;
    g_sendLineHooks.server_time = [](long long now) {
        const LoginSession& s = g_loginSession;
        return int(static_cast<long long>(s.server_time) + (now - s.server_time_local));
    };
    // The traffic echo console switch also prints the walk lines.
    g_walker.hooks.echo_traffic = [] { return g_echoTraffic >= 1; };
    g_walkDriver.hooks.find_path = FindRoute;
    g_walkDriver.hooks.set_cursor_mode = [](int mode) {
        if (GameCursor* cursor = ShellCursor()) cursor->SetMode(mode);
    };
    // Held-button walking is driven by g_walker once a frame (MainApp), so the
    // walk driver's held-walk hooks stay empty.
    g_recordHooks.reset_view = ResetAppView;
    g_recordHooks.launch_mode = [] { return g_app ? g_app->launch_mode : 0; };
    g_recordHooks.make_emote_icons = [] { Objects().emote_icons.Make()->Load(); };
    g_recordHooks.mask_words = MaskReceivedText;
    g_recordHooks.play_sound = PlaySoundById;
    // Only a change of mode is applied (the switch rebuilds the display).
    g_recordHooks.set_full_screen = [](bool fullScreen) {
        if (!g_app || (g_app->windowed == 0) == fullScreen) return;
        g_app->windowed = fullScreen ? 0 : 1;
        g_app->ApplyDisplayMode();
    };
    // The answer bot's later pieces arrive as private-message records.
    g_chatWndHooks.handle_record = [](uint8_t* record, size_t size) { DispatchServerMsg(record, size); };
    g_recordHooks.update_item_count = [](const char* name, int total) {
        if (g_game) g_game->shortcut_bar.UpdateItemCount(name, total);
    };
    g_keyBindingHook = SetKeyBinding;
    g_playerStateHooks.show_dodge = [](Person* p) {
        if (p) p->ShowDodge();
    };
    g_playerStateHooks.push_action = [](Person* p, int code, int mode, int arg, const uint16_t v[4]) {
        if (p) p->PushAction(int8_t(code), int8_t(mode), arg, v[0], v[1], v[2], v[3]);
    };
    g_playerStateHooks.launch_rush = LaunchRecordRush;
    g_playerStateHooks.perform_slot = world::PerformSlot;
    g_personPaint.effect_sounds = ActorSoundsOn;
    g_personScene.action_sounds = ActorSoundsOn;
    g_personScene.move_origin = MoveAppOrigin;
    g_personScene.show_game = [] {
        if (g_game) g_game->Show(true);
    };
    g_personScene.clear_back = [] {
        if (WCanvas* c = g_app ? g_app->CurrentCanvas() : nullptr) c->Clear();
    };
    // The worn weapon is bag slot 98.
    g_personScene.worn_weapon_level = [] { return g_game && g_game->item_bag ? g_game->item_bag->GetLevelReq(98) : 0; };
    // A pet shown on the HUD: its life in 35ths from the character sheet's record.
    g_personPaint.pet_life_share = [](int32_t petId) {
        HudPetRecord r;
        if (!g_sheetPetRecord || !g_sheetPetRecord(petId, &r) || r.max_life <= 0) return 0;
        return int(std::clamp<int64_t>(int64_t(35) * r.life / r.max_life, 0, 35));
    };
    InstallFrontEndScreenHooks(Objects);
    g_frontEndHooks.launch_mode = [] { return g_app ? g_app->launch_mode : 0; };
    g_frontEndHooks.launch_token = [] { return static_cast<const char*>(g_launchToken); };
    g_frontEndHooks.chat_channel = [] { return g_game ? g_game->GetChannelIndex() : 0; };
    g_viewOrigin = AppViewOrigin;
    g_hudText.windowed = [] { return !g_app || g_app->windowed != 0; };
    g_gameTooltip = []() -> DescPopup* { return g_game ? g_game->desc_popup.get() : nullptr; };
    // The debug console's made-up records go the way received ones go.
    g_chatCommandHooks.feed_record = [](uint8_t* record, size_t capacity) { HandleServerMsg(record, capacity); };
    g_chatCommandHooks.restart_replay = MainApp::RestartReplay;
    g_chatCommandHooks.echo_traffic = [](bool on) { g_echoTraffic = on ? 1 : 0; };
    g_chatCommandHooks.reset_frame_count = [] {
        if (g_app) g_app->frame_count = 0;
    };
    g_frontEndHooks.end_session = EndPlayAsAsked;
    // The game object is made when the world is entered and goes when play ends.
    g_frontEndHooks.enter_world = [](int32_t ownId) {
        WinGame* game = EnsureGameObject();
        if (game && ownId >= 0 && game->windows->chat_wnd) game->windows->chat_wnd->own_id = ownId;
    };
    g_recordHooks.world_left = ReleaseGameObjectAfterPlay;
    // The game's quit dialog is a front-end window.
    InstallGameQuitDialog();
    TeamModel::open_game = [](int subtype, HINSTANCE instance, RecordView payload) {
        if (!g_game || !g_game->windows) return;
        GameWindows& w = *g_game->windows;
        if (subtype == TeamModel::kDice)
            OpenTeamGame(w.throw_sice, instance, payload);
        else
            OpenTeamGame(w.distribute, instance, payload);
    };
}

void InstallObjectHooks() {
    if (g_game) {
        g_game->skill_icon_picture = [](int n) { return MenuSkill::GetSkillIcon(n + 1); };
        // Enter opens the chat line: its own character must not be typed into it.
        g_game->swallow_next_char = [] {
            if (g_app) g_app->suppress_char = 1;
        };
    }
    if (g_game && g_game->item_bag) {
        ItemBag::Hooks& h = g_game->item_bag->hooks;
        h.set_key_total = SetKeyTotal;
        h.clear_key_slot = ClearKeySlot;
        h.money_changed = TellMoney;
        h.show_notice = [](const char* text) {
            if (NoticeBanner* banner = ShellBanner()) banner->Show(text);
        };
        h.update_item_count = [](const char* name, int total) {
            if (g_game) g_game->shortcut_bar.UpdateItemCount(name, total);
        };
        h.swap_bag_slots = [](int a, int b) {
            if (g_game) g_game->shortcut_bar.SwapBagSlots(a, b);
        };
        h.remap_item_hotkeys = [](int a, int b) {
            if (g_game && g_game->windows->skill) g_game->windows->skill->RemapItemHotkeys(a, b);
        };
        h.item_removed = [](int32_t id) {
            if (g_game && g_game->windows->make) g_game->windows->make->OnItemRemoved(id);
        };
        // The trade window's descriptions stay empty until that window keeps them.
    }
    if (g_roleAttr) {
        RoleAttr::Hooks& h = g_roleAttr->hooks;
        h.title_changed = [] {
            if (g_app) g_app->SetTitle();
        };
        // Hiding marks the player's own figure (its first hidden byte); when it
        // ends, the hiding skill's cooldown runs into its tail.
        h.hidden_changed = [](int mode) {
            if (g_hero) g_hero->hidden1 = mode == 1 ? 1 : 0;
            if (mode != 1)
                if (MenuSkill* skill = SkillWindow()) skill->StartCooldown(9000);
        };
        // A talent or free-point change from the server drops the sheet's
        // pending allocation.
        h.talents_changed = ResetGiftPoints;
        // Task marks and the dying hero are handled by the attribute records
        // themselves; the shop's money waits for its window.
    }
}

void RemoveClientHooks() {
    if (g_game && g_game->item_bag) g_game->item_bag->hooks = {};
    if (g_roleAttr) g_roleAttr->hooks = {};
    g_logSink = nullptr;
    SetMissingDataHook(nullptr);
    g_audioHooks = {};
    g_editFocusHooks = {};
    g_sendLineHooks = {};
    g_chatCommandHooks = {};
    g_recordHooks = {};
    g_keyBindingHook = nullptr;
    g_gameHooks = {};
    g_walker.hooks.echo_traffic = nullptr;
    g_walkDriver.hooks.find_path = nullptr;
    g_walkDriver.hooks.set_cursor_mode = nullptr;
    g_personScene.show_game = nullptr;
    g_playerStateHooks = {};
    g_personPaint.effect_sounds = nullptr;
    g_personPaint.pet_life_share = nullptr;
    g_personScene.action_sounds = nullptr;
    g_personScene.move_origin = nullptr;
    g_personScene.clear_back = nullptr;
    g_personScene.worn_weapon_level = nullptr;
    g_frontEndScreenHooks = {};
    g_frontEndHooks = {};
    g_viewOrigin = nullptr;
    g_hudText.windowed = nullptr;
    g_gameTooltip = nullptr;
    GameWindows::make_quit = nullptr;
    RemoveGameWindows();
    RemoveGameControls();
    TeamModel::open_game = nullptr;
}
