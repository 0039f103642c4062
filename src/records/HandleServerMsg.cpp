#include "records/HandleServerMsg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include <openssl/crypto.h>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "engine/WApplication.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "records/HandleWorldMsg.h"
#include "records/PlayerStateMsg.h"
#include "records/RoleAttrMsg.h"
#include "records/RouteShortRecord.h"
#include "records/SkillMsg.h"
#include "records/SocialMsg.h"
#include "records/TradeMsg.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/MapRenderThread.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/SpriteSetCache.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/EditBox.h"
#include "ui/EmoteIconSet.h"
#include "ui/NoticeBanner.h"

LoginSession g_loginSession;
RecordHooks g_recordHooks;

namespace {

constexpr uint8_t kTypeSession = 73;
constexpr uint8_t kTypeStatus = 255;

// Session subtypes (byte 2 of type 73).
constexpr uint8_t kGreeting = 1;
constexpr uint8_t kLoginAccepted = 2;
constexpr uint8_t kServerTime = 3;
constexpr uint8_t kCharacterListShort = 9;
constexpr uint8_t kPlayTime = 10;
constexpr uint8_t kCharacterList = 11;
constexpr uint8_t kQuit = 255;

// Greeting layout: the login key at bytes 5..36, the server time at 37..40.
constexpr size_t kKeyOffset = 5;
constexpr size_t kServerTimeOffset = kKeyOffset + LoginSession::kKeySize;  // 37
constexpr uint8_t kGreetingMinN = kServerTimeOffset + 4;                   // 41
// A u32 at bytes 3..6 (server time, play time).
constexpr uint8_t kValueMinN = 7;

constexpr int kCursorModeLoggedIn = 49;

constexpr std::array<RecordHandler, 256> MakeShortRoutes() {
    std::array<RecordHandler, 256> r{};
    for (auto& h : r) h = &HandleWorldMsg;
    r[kTypeStatus] = &HandleStatusMsg;
    r[kTypeSession] = &HandleSessionMsg;
    r[128] = nullptr;
    r[61] = &HandleRoleAttrMsg;
    // Trade, items and shops.
    r[38] = &HandleTradeMsg;
    r[40] = &HandleShopOpenMsg;
    r[41] = &HandleShopOpenAltMsg;
    r[43] = &HandleBagSlotMsg;
    r[45] = &HandleItemRemoveMsg;
    r[48] = &HandleItemCooldownMsg;
    r[49] = &HandleItemDescMsg;
    r[51] = &HandleShopItemDescMsg;
    r[52] = &HandlePawnItemDescMsg;
    r[69] = &HandleItemMallMsg;
    r[78] = &HandleItemCountMsg;
    r[82] = &HandleRepairMsg;
    r[91] = &HandlePawnListMsg;
    r[92] = &HandleBagSwapMsg;
    r[97] = &HandleRepairShowMsg;
    r[123] = &HandleStallMsg;
    r[144] = &HandleGiveRequestMsg;
    r[145] = &HandleBoxGameMsg;
    r[146] = &HandleCardMarketMsg;
    r[178] = &HandleStealMsg;
    // Skills, pets and crafting.
    r[37] = &HandleOpenMixWindowMsg;
    r[44] = &HandleCompanionListMsg;
    r[53] = &HandleSkillDescMsg;
    r[54] = &HandleLearnSkillDescMsg;
    r[55] = &HandleSkillPartDescMsg;
    r[75] = &HandleBindKeyMsg;
    r[80] = &HandleSkillIconsMsg;
    r[83] = &HandleSkillListMsg;
    r[85] = &HandleSkillList2Msg;
    r[86] = &HandleLookInfoMsg;
    r[96] = &HandleCompoundMsg;
    r[115] = &HandleLearnOfferMsg;
    r[161] = &HandlePetDataMsg;
    // Social, chat, quests and information.
    r[32] = &HandleBlacklistEntryMsg;
    r[34] = &HandleSystemMessageMsg;
    r[56] = &HandleTeamMemberTextMsg;
    r[58] = &HandleNpcTalkMsg;
    r[59] = &HandleTipsMsg;
    r[62] = &HandleChatTextMsg;
    r[63] = &HandleAskInputMsg;
    r[67] = &HandleChatRecordMsg;
    r[70] = &HandleFriendInfoMsg;
    r[77] = &HandlePrivateMessageMsg;
    r[81] = &HandleQuestEntryMsg;
    r[84] = &HandleTeamMsg;
    r[87] = &HandleTaskOfferMsg;
    r[89] = &HandleMessageBoxMsg;
    r[90] = &HandleProgressMsg;
    r[93] = &HandleSystemChatMsg;
    r[149] = &HandleOrgMsg;
    r[160] = &HandleCompeteMsg;
    r[164] = &HandleGourdMsg;
    r[166] = &HandleLevelBookMsg;
    r[169] = &HandleRankingMsg;
    // Player state, status effects and the scene.
    r[33] = &HandleNoticeMsg;
    r[39] = &HandleMapTitleMsg;
    r[57] = &HandleHoverDescMsg;
    r[68] = &HandleDodgeMsg;
    r[88] = &HandleHeroIdResetMsg;
    r[102] = &HandlePersonColourMsg;
    r[107] = &HandleSelectTargetMsg;
    r[129] = &HandleHeroStatusListMsg;
    r[130] = &HandleHeroStatusDescMsg;
    r[131] = &HandlePersonStatusListMsg;
    r[132] = &HandlePersonStatusDescMsg;
    r[135] = &HandlePersonEffectShowMsg;
    r[137] = &HandleWorldMapMarksMsg;
    r[138] = &HandleRushMsg;
    r[139] = &HandleRushAtMsg;
    r[162] = &HandleMisc162Msg;
    r[163] = &HandleAnnounceMsg;
    r[165] = &HandleMisc165Msg;
    r[179] = &HandleRoleValueMsg;
    r[180] = &HandleHeroStatusList2Msg;
    return r;
}

// --- the copies of the login session ---------------------------------------------

template <class T, class V>
void AssignField(T& field, V value) {
    field = static_cast<T>(value);
}

// Writes the login session's clocks into the game object's fields that exist.
template <class Game>
void MirrorSession(Game* game) {
    if (!game) return;
    const LoginSession& s = g_loginSession;
    if constexpr (requires { game->server_time; }) AssignField(game->server_time, s.server_time);
    if constexpr (requires { game->server_time_local; }) AssignField(game->server_time_local, s.server_time_local);
    if constexpr (requires { game->action_tick; }) AssignField(game->action_tick, s.action_tick);
    if constexpr (requires { game->play_time; }) AssignField(game->play_time, s.play_time);
    if constexpr (requires { game->play_time_tick; }) AssignField(game->play_time_tick, s.play_time_tick);
}

// The key goes to the screen shell, whose login lines send and wipe it.
void MirrorLoginKey() {
    if (!g_screenShell) return;
    static_assert(sizeof g_screenShell->login_key >= LoginSession::kKeySize);
    std::memset(g_screenShell->login_key, 0, sizeof g_screenShell->login_key);
    std::memcpy(g_screenShell->login_key, g_loginSession.login_key, LoginSession::kKeySize);
}

// The account name the login screen sent.
std::string SentAccountName() {
    if (!g_screenShell) return {};
    const char* p = g_screenShell->account_name;
    return std::string(p, strnlen(p, sizeof g_screenShell->account_name));
}

}  // namespace

void MirrorLoginSessionIntoGame() { MirrorSession(g_game); }

namespace {

// --- small helpers -----------------------------------------------------------------

bool Shown(MenuWindow* w) { return w && w->IsShown(); }

void LeaveCursorMode() {
    if (GameCursor* cursor = ShellCursor()) cursor->LeaveMode();
}

// Every end of a session comes here, however it ended (play ended, the login's
// answer never came, the link broke while connecting): a game object kept from
// an earlier entry into the world is of no more use and goes once hidden.
void StopLink() {
    if (!g_net) return;
    g_net->stop.store(1);
    g_net->AnswerCame();  // a link that ended waits for nothing
    if (g_recordHooks.world_left) g_recordHooks.world_left();
}

bool LinkStopped() { return g_net && g_net->stop.load() == 1; }

void EnsureServerList() { EnsureServerScreen(); }

// The status texts of the display-text table; a line the table lacks falls back
// to a text of our own, so that the player always reads what happened.
struct TableText {
    int line;
    const char* fallback;
};
const char* TableLine(TableText t) { return GetTextLineOr(t.line, t.fallback); }
constexpr TableText kConnectedText{1615, "已连接服务器"};
constexpr TableText kConnectFailedText{1616, "无法连接服务器，请稍后再试"};
constexpr TableText kNoSocketText{1617, "与服务器的连接已断开"};
constexpr TableText kSendFailedText{1618, "发送数据失败，与服务器的连接已断开"};
constexpr TableText kNoAnswerText{1619, "服务器没有响应，请重新选择服务器"};
// Line 1819 is the player menu's team invitation: the receive failure has its own
// line beside the other connection texts.
constexpr TableText kReceiveFailedText{1620, "接收数据失败，与服务器的连接已断开"};
// Play ended because the server sent what cannot be read as records.
constexpr TableText kUnreadableText{2386, "服务器发来的数据无法识别，与服务器的连接已断开"};

// Why the link was ended by us, in the log and on stderr.
void LogLinkEnd(const char* reason) {
    char line[160];
    std::snprintf(line, sizeof line, "net: connection ended: %s", reason);
    std::fprintf(stderr, "%s\n", line);
    WriteLogAlways(line);
}

// Opens the login form again: the shown creation screen may send a new request
// with an empty name box, the selection screen takes input again and the shown
// login screen starts with empty boxes.
void ResetLoginForm() {
    if (Shown(g_menuNewLogin)) g_menuNewLogin->ResetForm();
    if (g_menuSelPerson) g_menuSelPerson->EndEnterGame();
    if (Shown(g_menuLogin)) g_menuLogin->ClearBoxes();
}

// A login or entry under way is over, however the session ended: the pointer's
// wait ends, so that Login and Enter connect again, and the selection screen
// takes input again. `clear_boxes`: the login screen starts with empty boxes
// (else it keeps them, the password box typing, so that Enter tries again).
void EndLoginWait(bool clear_boxes) {
    LeaveCursorMode();
    if (g_menuLogin) g_menuLogin->ResetLoginButton();
    if (clear_boxes) {
        ResetLoginForm();
        return;
    }
    // A creation that did not reach the server can be asked again.
    if (Shown(g_menuNewLogin)) g_menuNewLogin->ResetForm();
    if (g_menuSelPerson) g_menuSelPerson->EndEnterGame();
}

// End of play: every person freed, the game screen reset and hidden, the link
// stopped and the server list shown again. After an earlier status record ended
// the connection only the login form is reset.
constexpr const char* kConnectionLost = "与服务器的连接已断开。";

// What only the world holds goes back to the system when play ends: the
// figures' sprite sets with their decoded lines, the ground's two canvases and
// the map's Person lists are made again on the next entry. The heap's freed
// pages are returned once the game object went too (FreeGameObjectIfLeft).
void ReleaseWorldMemory() {
    if (g_game && g_game->ground) g_game->ground->ReleaseCanvases();
    if (g_game && g_game->map) g_game->map->ReleaseLists();
    g_spriteSetCache.ReleaseSets();
}

// Every way a session ends comes here, in the world or before it: the player
// is left on a shown screen that takes input (the server list, or the login,
// selection or creation screen he was on), told why until he acts (`lost`),
// and can log in again.
void EndPlay(bool lost, const char* notice = nullptr, bool clear_boxes = true) {
    EndLoginWait(clear_boxes);
    if (LinkStopped()) return;
    if (g_game) {
        if (g_game->chat_box) g_game->chat_box->Clear();
        g_game->Show(false);
    }
    if (g_hero) g_hero->id = -1;
    for (Person* p : g_persons)
        if (p) p->id = -1;
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    if (g_game) g_game->Reset();
    ReleaseWorldMemory();
    // The session's login key is no longer needed once play has ended.
    OPENSSL_cleanse(g_loginSession.login_key, sizeof g_loginSession.login_key);
    WipeLoginPassword();
    StopLink();
    EnsureServerList();
    if (g_roleAttr) g_roleAttr->Reset();
    g_personScene.hover_person = nullptr;
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    ClearEditFocus();
    if (g_recordHooks.reset_view) g_recordHooks.reset_view();
    if (!Shown(g_menuSelPerson) && g_menuServer) g_menuServer->Show(true);
    // The player is told why play ended, until he acts; one who left knows.
    if (NoticeBanner* banner = ShellBanner(); lost && banner)
        banner->ShowLasting(notice ? notice : DisplayText(kConnectionLost));
    // The shown login or creation screen gets the keyboard back for its box.
    if (Shown(g_menuNewLogin))
        SetEditFocus(g_menuNewLogin->name_box.get(), kEditKindBox);
    else if (Shown(g_menuLogin) && clear_boxes)
        g_menuLogin->ClearBoxes();
    else if (Shown(g_menuLogin))
        g_menuLogin->ResetLoginButton();
}

// The server did not answer a login step: back to the server list, where
// another server can be chosen.
void BackToServerList() {
    if (g_menuLogin) g_menuLogin->Show(false);
    if (g_menuSelPerson) g_menuSelPerson->Show(false);
    if (g_menuNewLogin) g_menuNewLogin->Show(false);
    EnsureServerList();
    if (g_menuServer) g_menuServer->Show(true);
}

// Shows the character selection after a character list and hides the rest.
void SwitchToCharacterList() {
    LeaveCursorMode();
    if (g_menuSelPerson) g_menuSelPerson->Show(true);
    if (g_menuLogin) g_menuLogin->Show(false);
    if (g_menuNewLogin) g_menuNewLogin->Show(false);
    if (g_game) g_game->Show(false);
    if (g_menuServer) g_menuServer->Show(false);
    if (g_menuStaff) g_menuStaff->Show(false);
    if (g_menuAgreement) g_menuAgreement->Show(false);
}

// The greeting's answer: the login line of the screen the player sees.
void SendChosenLoginLine(LoginSender sender) {
    switch (sender) {
        case LoginSender::SlotLogin:
            if (g_menuSelPerson) g_menuSelPerson->SendSlotLogin();
            break;
        case LoginSender::CreateLine:
            if (g_menuNewLogin) g_menuNewLogin->SendCreateLine();
            break;
        case LoginSender::AccountLogin:
            EnsureLoginScreen();
            SendLoginLine();
            break;
        case LoginSender::LauncherLogin:
            if (g_menuServer) g_menuServer->SendLauncherLogin();
            break;
        case LoginSender::None: break;
    }
}

void TakeGreeting(RecordView rec) {
    // Shorter than its key and clock: dropped whole, nothing stored or sent.
    if (rec.N() < kGreetingMinN || !rec.Has(0, kGreetingMinN)) return;
    LoginSession& s = g_loginSession;
    std::memset(s.login_key, 0, sizeof s.login_key);
    rec.CopyBytes(kKeyOffset, s.login_key, LoginSession::kKeySize);
    s.server_time = rec.U32(kServerTimeOffset);
    s.server_time_local = static_cast<int64_t>(std::time(nullptr));
    s.action_tick = timeGetTime();
    MirrorLoginKey();
    MirrorSession(g_game);
    if (g_net && g_net->phase == NetLink::Phase::Greeting) g_net->phase = NetLink::Phase::Login;
    // The key is not left in the record, where the traffic echo would show it.
    if (uint8_t* d = rec.MutableData()) std::memset(d + kKeyOffset, 0, LoginSession::kKeySize);

    const LoginSender sender = ChooseLoginSender();
    const bool lineHasPassword =
        sender == LoginSender::SlotLogin || sender == LoginSender::CreateLine || sender == LoginSender::AccountLogin;
    if (lineHasPassword && LoginLineCarriesPassword() && !PasswordMayTravel()) {
        // The password is not sent in the clear: the step ends now, the link is
        // given up, and the player reads why on the screen he waited on.
        LogLinkEnd("the server offers no cipher: the password was not sent");
        if (g_screenShell) g_screenShell->WipeLoginKey();
        EndPlay(true, GetTextLineOr(kPlainLinkLine, kPlainLinkDefault), false);
    } else {
        SendChosenLoginLine(sender);
    }
    // A login line sent wiped the shell's copy of the key: the session's goes too.
    if (g_screenShell && std::all_of(std::begin(g_screenShell->login_key), std::end(g_screenShell->login_key),
                                     [](uint8_t b) { return b == 0; }))
        OPENSSL_cleanse(s.login_key, sizeof s.login_key);
    // The first greeting of the run makes the emote icons; later ones leave them.
    if (!g_emoteIcons && g_recordHooks.make_emote_icons) g_recordHooks.make_emote_icons();
}

void TakeLoginAccepted() {
    // The pointer waits for the rest of the answer; an "accepted" that answers
    // no login under way sets no wait that nothing would end.
    if (GameCursor* cursor = ShellCursor(); cursor && (!g_net || g_net->AwaitingAnswer()))
        cursor->SetMode(kCursorModeLoggedIn);
    if (g_playMode < 1) {
        if (g_menuLogin && g_menuLogin->remember_name) {
            std::string name = SentAccountName();
            if (!name.empty()) WritePrivateProfileStringA("USER", "name", name.c_str(), g_iniFileName.c_str());
        }
        if (g_menuServer) {
            g_menuServer->AddRecentServer(g_serverGroupName, g_serverName, g_serverHost, g_serverPort);
            g_menuServer->SaveRecentServers();
        }
    } else if (g_hero) {
        // Replaying: the next person record that appears takes the main role.
        g_hero->id = -1;
    }
}

}  // namespace

std::array<RecordHandler, 256> g_shortRoutes = MakeShortRoutes();

const char* StatusText(uint8_t code) {
    switch (code) {
        case NetStatusConnected: return TableLine(kConnectedText);
        case NetStatusSocketFailed:
        case NetStatusConnectFailed:
        case NetStatusTimeoutFailed: return TableLine(kConnectFailedText);
        case NetStatusNoAnswer: return TableLine(kNoAnswerText);
        case NetStatusNoSocket: return TableLine(kNoSocketText);
        case NetStatusSendFailed: return TableLine(kSendFailedText);
        case NetStatusReceiveError: return TableLine(kReceiveFailedText);
        case NetStatusBadFraming: return DisplayText("数据校验错误");
        case NetStatusWalkFailed: return DisplayText("走路错误");
        case NetStatusUnknownCommand: return DisplayText("无此命令");
        case NetStatusSystemError: return DisplayText("系统出错！！");
        default: return nullptr;
    }
}

LoginSender ChooseLoginSender() {
    // The login the screen the player sees asks for: a screen left shown behind
    // the one in front (the selection under the server list after a session
    // ended on the creation screen) asks for none.
    MenuWindow* const front = FrontScreen();
    if (front && front == g_menuSelPerson) return LoginSender::SlotLogin;
    if (front && front == g_menuNewLogin) return LoginSender::CreateLine;
    if (g_game && g_game->IsShown()) return LoginSender::None;
    int mode = g_recordHooks.launch_mode ? g_recordHooks.launch_mode() : 0;
    if (mode == 0) return LoginSender::AccountLogin;
    if (mode > 0 && Shown(g_menuServer)) return LoginSender::LauncherLogin;
    return LoginSender::None;
}

void EndPlayAsAsked() { EndPlay(false); }

void EndLoginWaitOnRefusal() { EndLoginWait(false); }

void HandleStatusMsg(RecordView rec) {
    if (rec.N() < 3) return;
    uint8_t code = rec.U8(2);
    if (const char* text = StatusText(code)) rec.WriteText(0, text);
    switch (code) {
        // The link could not be made or used: the login screen keeps its boxes.
        case NetStatusSocketFailed:
        case NetStatusConnectFailed:
        case NetStatusTimeoutFailed:
        case NetStatusNoSocket:
        case NetStatusSendFailed: EndPlay(true, StatusText(code), false); break;
        case NetStatusNoAnswer:
            EndPlay(true, StatusText(code), false);
            BackToServerList();
            break;
        case NetStatusReceiveError: EndPlay(true, StatusText(code)); break;
        case NetStatusClosed: EndPlay(true); break;
        case NetStatusLoginAgain:
            // The server's reason for the refusal came just before: it stays
            // until the player acts.
            if (NoticeBanner* banner = ShellBanner()) banner->KeepUntilActed();
            ResetLoginForm();
            LeaveCursorMode();
            break;
        case NetStatusResyncText:
            // The stream cannot be trusted past bytes that do not frame: play ends
            // as when the server goes away, with the reason told and logged.
            LogLinkEnd("the server sent bytes that do not frame as records");
            if (g_net) g_net->Close();
            EndPlay(true, TableLine(kUnreadableText));
            break;
        default: break;
    }
}

void HandleSessionMsg(RecordView rec) {
    switch (rec.U8(2)) {
        case kGreeting: TakeGreeting(rec); break;
        case kLoginAccepted: TakeLoginAccepted(); break;
        case kServerTime:
            if (rec.N() < kValueMinN) return;
            g_loginSession.server_time = rec.U32(3);
            g_loginSession.server_time_local = static_cast<int64_t>(std::time(nullptr));
            MirrorSession(g_game);
            break;
        case kPlayTime:
            if (rec.N() < kValueMinN) return;
            g_loginSession.play_time = rec.U32(3);
            g_loginSession.play_time_tick = timeGetTime();
            MirrorSession(g_game);
            break;
        case kCharacterListShort:
        case kCharacterList:
            EnsureSelPersonScreen();
            // Without the screen (it could not be made) the list has nowhere to go.
            if (!g_menuSelPerson) break;
            if (rec.U8(2) == kCharacterList)
                g_menuSelPerson->SetSlot(rec);
            else
                g_menuSelPerson->SetSlotShort(rec);
            SwitchToCharacterList();
            break;
        case kQuit: PostQuitMessage(0); break;
        default: break;
    }
}

void HandleServerMsg(RecordView rec) {
    if (rec.Empty()) return;
    uint8_t n = rec.N();
    if (n == 0) return;
    RouteShortRecord(rec, n, rec.U8(1));
}

void HandleServerMsg(uint8_t* record, size_t capacity) {
    if (!record || capacity == 0) return;
    HandleServerMsg(RecordView::Of(record, capacity));
}
