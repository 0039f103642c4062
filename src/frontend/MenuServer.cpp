#include "frontend/MenuServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WApplication.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "net/TrafficRecorder.h"
#include "platform/HttpDownload.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "ui/EmoteIconSet.h"
#include "ui/FontCache.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"

MenuServer* g_menuServer = nullptr;
char g_serverGroupName[kServerTextSize] = {};
char g_serverName[kServerTextSize] = {};

namespace {

constexpr int kTrackTop = 190;
constexpr int kTrackLength = 245;  // group and server tracks
constexpr int kGroupTrackX = 295, kServerTrackX = 636, kRecentTrackX = 520;
constexpr int kRecentTrackTop = MenuServer::kRecentTrackTop;
constexpr int kRecentTrackLength = MenuServer::kRecentTrackLength;
constexpr int kVkEscape = 0x1B;

// The notice that the server list cannot be read (the file's path follows it).
constexpr int kNoServerListLine = 2390;
constexpr const char* kNoServerListDefault = "无法读取服务器列表文件：";

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRowColour = 0xE38AF0;

int LowX(LPARAM lParam) { return int(int16_t(lParam & 0xFFFF)); }
int HighY(LPARAM lParam) { return int(int16_t((lParam >> 16) & 0xFFFF)); }

void DrawImage(WCanvas* canvas, TcbImage& img, int x, int y) {
    if (!img.HasPicture()) return;
    canvas->SetPos(x, y);
    canvas->Draw(img.sprite, 0);
}

// The 16-pixel font of the screen's texts.
WFont* ListFont() {
    FontDesc desc;
    desc.height = 16;
    desc.weight = 400;
    return g_fontCache.Get(desc);
}

// A list's bar over its track, whose thumb picture the screen draws: a page
// is the `rows` the list shows.
std::unique_ptr<ScrollBar> ListBar(MenuWindow* owner, int x, int y, int length, const TcbImage& thumb, int rows,
                                   std::function<void(int)> onLine) {
    auto bar = std::make_unique<ScrollBar>(owner, x, y, thumb.w, length, nullptr,
                                           ScrollBar::kStyleVertical | ScrollBar::kStyleHidden);
    bar->SetDrawnThumb(thumb.h);
    bar->page = rows;
    bar->SetChangeCallback([onLine = std::move(onLine)](int line, int) { onLine(std::max(line, 0)); });
    return bar;
}

// One bar line for each row a page of `rows` can start at.
int FirstRows(int count, int rows) { return std::max(count - rows + 1, 0); }

// The measure the group names are centred by: 7 pixels a single-byte
// character, 14 a wide one (a UTF-8 character of several bytes).
int NameWidth(const char* text) {
    int width = 0;
    for (size_t i = 0; text[i];) {
        const int step = Utf8StepOf(uint8_t(text[i]));
        width += step == 1 ? 7 : 14;
        for (int k = 0; k < step && text[i]; ++k) ++i;
    }
    return width;
}

void SetButtonState(MenuButton* b, int state) {
    if (!b) return;
    b->state = state;
    b->geom.dirty = 1;
}

}  // namespace

MenuServer::MenuServer(HINSTANCE, int, int, int, int) : HideableWindow(0, 0, 800, 600) {
    home_x = 0;
    home_y = 0;

    WFile::OpenDataFile("menu/server.dat");
    // Left open for the screens after this one.
    WFile::OpenDataFile("menu/main.dat");
    back.Load("menu/server/back.tcb");
    list_frame.Load("menu/server/listback.tcb");
    group_thumb.Load("menu/server/bar.tcb");
    server_thumb.Load("menu/server/bar.tcb");
    recent_thumb.Load("menu/server/bar2.tcb");
    group_highlight.Load("menu/server/sel.tcb");
    server_highlight.Load("menu/server/sel1.tcb");
    recent_highlight.Load("menu/server/sel2.tcb");

    struct Spec {
        std::unique_ptr<MenuButton>* button;
        int x, y;
        const char* image;
        void (MenuServer::*action)();
    };
    const Spec specs[] = {
        {&group_up, 296, 171, "menu/server/up.tca", &MenuServer::OnGroupUp},
        {&group_down, 296, 438, "menu/server/down.tca", &MenuServer::OnGroupDown},
        {&server_up, 636, 171, "menu/server/up.tca", &MenuServer::OnServerUp},
        {&server_down, 636, 438, "menu/server/down.tca", &MenuServer::OnServerDown},
        {&login, 721, 443, "menu/server/login.tca", &MenuServer::OnLogin},
        {&exit, 721, 490, "menu/server/exit.tca", nullptr},
        {&recent_toggle, 555, 497, "menu/server/down.tca", &MenuServer::OnRecentToggle},
    };
    for (const Spec& s : specs) {
        *s.button = std::make_unique<MenuButton>(this, s.x, s.y, 0, 0);
        (*s.button)->LoadImage(s.image);
        if (s.action) {
            auto action = s.action;
            (*s.button)->on_click = [this, action] { (this->*action)(); };
        }
    }
    exit->on_click = [] { FrontEndQuit(); };
    MenuButton* order[kButtonCount] = {group_up.get(),  group_down.get(),  login.get(),        exit.get(),
                                       server_up.get(), server_down.get(), recent_toggle.get()};
    std::copy(std::begin(order), std::end(order), button_list);

    for (int i = 0; i < 6; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/server/speed%d.tcb", i);
        speed_icons[i].Load(path);
    }
    recent.Clear();
    recent_open = false;
    WFile::CloseDataFile("menu/server.dat");

    group_bar = ListBar(this, kGroupTrackX, kTrackTop, kTrackLength, group_thumb, kGroupRows, [this](int line) {
        group_top = line;
        UpdateGroupEnd();
        redraw = 1;
    });
    server_bar = ListBar(this, kServerTrackX, kTrackTop, kTrackLength, server_thumb, kServerRows, [this](int line) {
        server_top = line;
        redraw = 1;
    });
    // The drop-down shows the newest entry on top: its first row is the bar's line counted from the newest.
    recent_bar =
        ListBar(this, kRecentTrackX, kRecentTrackTop, kRecentTrackLength, recent_thumb, kRecentRows, [this](int line) {
            recent_last = recent.Count() - 1 - line;
            redraw = 1;
        });
    recent_bar->SetVisible(false);

    if (!ReadServerList()) return;
    selected_server = -1;
    group_top = 0;
    server_top = 0;
    group_bar->SetLineCount(FirstRows(group_count, kGroupRows));
    UpdateGroupEnd();

    selected_recent = -1;
    LoadRecentServers();
    if (recent.Count() > 0) selected_recent = recent.Count() - 1;

    char value[20] = {};
    GetPrivateProfileStringA("LOGIN", "ServerGroup", "0", value, sizeof value, g_iniFileName.c_str());
    const long n = std::strtol(value, nullptr, 10);
    // A number from the settings file: only a group of the list is chosen.
    selected_group = (n >= 1 && n <= group_count) ? int(n - 1) : -1;
    FitServerBar();
    redraw = 1;
}

MenuServer::~MenuServer() {
    // Both threads are asked to end first, so that neither waits for the other's join.
    if (status_) status_->Stop();
    if (pings_) pings_->Stop();
    status_.reset();
    pings_.reset();
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
    ClearEditFocus();
}

void MenuServer::Show(bool flag) {
    HideableWindow::Show(flag);
    const int mode = LaunchMode();
    if (mode == 1 || mode == 2) SetButtonState(login.get(), 1);
    // The first showing starts the status download, when the settings name a
    // status file (LOGIN/StatusUrl; none by default).
    if (flag && !status_) {
        char url[256] = {};
        GetPrivateProfileStringA("LOGIN", "StatusUrl", "", url, sizeof url, g_iniFileName.c_str());
        if (url[0] && !DownloadProtocolAllowed(url, DownloadLimits{}.protocols)) {
            // Plain addresses are not fetched: their text could be changed on the way.
            const std::string line = std::string("vdclient: the server status file ") + url +
                                     " was not downloaded: only https addresses are fetched ([LOGIN] StatusUrl)";
            WriteLogAlways(line.c_str());
        } else if (url[0]) {
            status_ = std::make_unique<StatusDownload>(url);
            status_->Start();
        }
    }
}

bool MenuServer::ReadServerList() {
    const std::string path = UserOrShippedFile("server.lst");
    const bool ok = list_.Read(path.c_str());
    group_count = list_.group_count;
    if (!ok) {
        // Without the list nothing can be chosen: the player is told which file
        // is missing, and only EXIT still works.
        ReportMissingData("server.lst", "not found or unreadable");
        std::string text = GetTextLineOr(kNoServerListLine, kNoServerListDefault);
        text += "\n";
        text += path;
        MessageBoxA(nullptr, text.c_str(), "", MB_OK | MB_ICONERROR);
    }
    // With at least one group read, the groups' ping hosts are measured one after another.
    if (group_count > 0 && !pings_) {
        std::vector<PingRequest> requests;
        for (int g = 0; g < group_count; ++g)
            if (list_.groups[g].ping_host[0]) requests.push_back({g, 0, 1, list_.groups[g].ping_host});
        pings_ = std::make_unique<PingChain>();
        pings_->Start(std::move(requests));
    }
    return ok;
}

int MenuServer::ServerState(int g, int s) const {
    if (!status_ || g < 0 || g >= group_count || s < 0 || s >= list_.groups[g].server_count) return 0;
    return status_->StateOf(list_.groups[g].address[s]);
}

int MenuServer::GroupPingLevel(int g) const {
    if (!pings_ || g < 0 || g >= group_count) return kNoPingLevel;
    return PingLevel(pings_->Result(g));
}

void MenuServer::LoadRecentServers() {
    recent.Load(g_iniFileName.c_str());
    FitRecentBar();
}

void MenuServer::FitRecentBar() {
    recent_bar->SetLineCount(FirstRows(recent.Count(), kRecentRows));
    recent_last = recent.Count() - 1 - recent_bar->GetLine();
}

void MenuServer::FitServerBar() {
    server_bar->SetLineCount(FirstRows(SelectedServerCount(), kServerRows));
    server_top = server_bar->GetLine();
}

void MenuServer::OnRecentToggle() {
    recent_open = !recent_open && recent.Count() > 0;
    recent_bar->SetVisible(recent_open);
    redraw = 1;
}

void MenuServer::CloseRecent() {
    if (!recent_open) return;
    recent_open = false;
    recent_bar->SetVisible(false);
    redraw = 1;
}

void MenuServer::AddRecentServer(const char* group, const char* name, const char* address, int port) {
    if (!group || !name || !address || !*name || !*address) return;
    // The choice is of a server: it follows its entry to where the entry moved.
    selected_recent = recent.Add(group, name, address, port, selected_recent);
    FitRecentBar();
}

void MenuServer::SaveRecentServers() { recent.Save(g_iniFileName.c_str(), selected_group); }

int MenuServer::SelectedServerCount() const {
    if (!list_.groups || selected_group < 0 || selected_group >= group_count) return 0;
    return list_.groups[selected_group].server_count;
}

void MenuServer::UpdateGroupEnd() { group_end = std::min(group_top + kGroupRows, group_count); }

// --- drawing -----------------------------------------------------------------

void MenuServer::DrawServerRows(WCanvas* canvas, WFont* font) {
    if (selected_group < 0 || selected_group >= group_count) return;
    const ServerGroup& g = list_.groups[selected_group];
    const int end = std::min(g.server_count, server_top + kServerRows);
    for (int s = std::max(server_top, 0); s < end; ++s) {
        const int r = s - server_top;
        const int y = 174 + 22 * r;
        if (s == selected_server) {
            DrawPlainText(canvas, font, 338, y, g.server_name[s], kWhite);
        } else {
            DrawPlainText(canvas, font, 338, y, g.server_name[s], kRowColour);
            DrawPlainText(canvas, font, 339, y + 1, g.server_name[s], kBlack);
        }
        const int state = ServerState(selected_group, s);
        const ServerLabel label = ServerLabelFor(state, g.login_flag[s]);
        if (label.text_line >= 0) DrawPlainText(canvas, font, 563, y, GetTextLine(label.text_line), label.colour);
        for (const int icon : ServerRowIcons(state, g.login_flag[s], GroupPingLevel(selected_group)))
            if (icon >= 0 && icon < 6) DrawImage(canvas, speed_icons[icon], 494, y + 4);
    }
    if (selected_server >= server_top && selected_server < end)
        DrawImage(canvas, server_highlight, 333, 174 + 22 * (selected_server - server_top));
}

void MenuServer::DrawGroupRows(WCanvas* canvas, WFont* font) {
    for (int r = 0; r < kGroupRows; ++r) {
        const int gi = group_top + r;
        if (gi < 0 || gi >= group_count) continue;
        const ServerGroup& g = list_.groups[gi];
        const int width = NameWidth(g.name);
        const int x = 173 - width / 2, y = 178 + 24 * r;
        if (gi == selected_group) {
            DrawPlainText(canvas, font, x, y, g.name, kWhite);
            DrawImage(canvas, group_highlight, 114, 181 + 24 * r);
        } else {
            DrawPlainText(canvas, font, x, y, g.name, kRowColour);
        }
        const int level = GroupPingLevel(gi);
        if (level >= 0 && level < 6) DrawImage(canvas, speed_icons[level], 235, 182 + 24 * r);
    }
}

void MenuServer::DrawRecentRows(WCanvas* canvas, WFont* font) {
    const int last = std::min(recent_last, recent.Count() - 1);
    for (int k = 0; k < kRecentRows; ++k) {
        const int i = last - k;
        if (i < 0) break;
        char text[48];
        std::snprintf(text, sizeof text, "%s-%s", recent.At(i).group, recent.At(i).name);
        const int y = kRecentRowTop + kRecentRowHeight * k;
        DrawPlainText(canvas, font, 343, y, text, i == selected_recent ? kWhite : kRowColour);
        if (i == selected_recent) DrawImage(canvas, recent_highlight, 334, y - 1);
    }
    recent_bar->Draw(canvas);
    DrawImage(canvas, recent_thumb, kRecentTrackX, kRecentTrackTop + recent_bar->pos_y);
    DrawImage(canvas, list_frame, kRecentX, kRecentTop);
}

void MenuServer::Draw(WCanvas* canvas) {
    if (!canvas) return;
    // The canvas composes front to back: texts, icons and buttons first, the
    // background last.
    WFont* font = ListFont();
    // The open drop-down lies over the server rows above its box.
    if (recent_open) DrawRecentRows(canvas, font);
    if (list_.groups) {
        DrawServerRows(canvas, font);
        server_bar->Draw(canvas);
        DrawImage(canvas, server_thumb, kServerTrackX, kTrackTop + server_bar->pos_y + 1);
        if (selected_recent >= 0 && selected_recent < recent.Count()) {
            char text[48];
            const RecentServer& e = recent.At(selected_recent);
            std::snprintf(text, sizeof text, "%s-%s", e.group, e.name);
            DrawPlainText(canvas, font, 338, 497, text, kRowColour);
        }
        static constexpr int kLegend[][2] = {{1, 473}, {2, 487}, {3, 502}, {5, 517}};
        for (const auto& l : kLegend) DrawImage(canvas, speed_icons[l[0]], 183, l[1]);
        DrawGroupRows(canvas, font);
        group_bar->Draw(canvas);
        DrawImage(canvas, group_thumb, kGroupTrackX + 1, kTrackTop + group_bar->pos_y + 1);
        list_dirty = false;
    }
    for (MenuButton* b : button_list)
        if (b) b->Draw(canvas, 0, 0, MenuButton::kAbsoluteAlpha);
    DrawImage(canvas, back, 0, 0);
    redraw = 0;
}

// --- input ---------------------------------------------------------------------

int MenuServer::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = LowX(lParam), py = HighY(lParam);
    // Without a server list nothing can be chosen: only EXIT answers.
    if (!list_.groups) {
        if (exit && exit->HitTest(px - x, py - y)) return exit->Press(wParam, lParam);
        return 1;
    }
    if (recent_open) {
        // The open drop-down takes the presses on it; one elsewhere shuts it
        // and goes on to what lies there (its toggle shuts it by itself).
        const bool onList =
            px >= kRecentX && px < kRecentX + kRecentWidth && py >= kRecentTop && py < kRecentTop + kRecentHeight;
        if (onList) return PressRecentList(wParam, lParam);
        if (!recent_toggle || !recent_toggle->HitTest(px - x, py - y)) CloseRecent();
    }
    for (MenuButton* b : button_list) {
        if (b && b->HitTest(px - x, py - y)) return b->Press(wParam, lParam);
    }
    // The bars: a press on a thumb drags it, one on the track turns a page.
    if (group_bar->OnLButtonDown(wParam, lParam) || server_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (px >= 115 && px <= 285 && py >= 181 && py <= 460) {
        const int r = (py - 181) / 24;
        const int g = group_top + r;
        if (r < kGroupRows && g >= 0 && g < group_count) {
            // A server index of the group before means nothing in this one.
            if (g != selected_group) {
                selected_server = -1;
                server_bar->SetLine(0);
            }
            selected_group = g;
            FitServerBar();
            redraw = 1;
        }
        return 1;
    }
    if (px > 338 && px < 590 && py >= 174) {
        if (selected_group < 0) return 0;
        const int r = (py - 174) / 22;
        const int s = server_top + r;
        const ServerGroup& g = list_.groups[selected_group];
        // Below the last drawn row lies no server, though the group may hold more.
        if (r >= kServerRows || s < 0 || s >= g.server_count) return 0;
        if (g.login_flag[s] <= 0) return 1;
        if (g_doubleClick) {
            ConnectTo(selected_group, s, -1);
            return 1;
        }
        selected_server = s;
        selected_recent = -1;
        list_dirty = true;
        return 1;
    }
    return 0;
}

int MenuServer::PressRecentList(WPARAM wParam, LPARAM lParam) {
    if (recent_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int px = LowX(lParam), py = HighY(lParam);
    if (px < 338 || px > 516) return 1;
    // Only a drawn row can be chosen: below the last one nothing is.
    const int k = (py - kRecentTop) / kRecentRowHeight;
    const int i = recent_last - k;
    if (k < kRecentRows && i >= 0 && i < recent.Count()) {
        selected_recent = i;
        selected_server = -1;
        CloseRecent();
    }
    return 1;
}

bool MenuServer::KeepsWheelAt(int px, int py) const {
    return !recent_open && px >= kRecentBoxX && px < kRecentBoxX + kRecentBoxW && py >= kRecentBoxTop &&
           py <= kRecentBoxBottom;
}

int MenuServer::OnKeyDown(int key, LPARAM) {
    if (key != kVkEscape || !recent_open) return 1;
    CloseRecent();
    return 0;
}

int MenuServer::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    for (ScrollBar* bar : {group_bar.get(), server_bar.get(), recent_bar.get()}) bar->OnLButtonUp(wParam, lParam);
    const int px = LowX(lParam) - x, py = HighY(lParam) - y;
    for (MenuButton* b : button_list) {
        if (b && b->HitTest(px, py)) {
            b->OnLButtonUp(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

int MenuServer::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    // A thumb being dragged follows the pointer wherever it goes.
    for (ScrollBar* bar : {group_bar.get(), server_bar.get(), recent_bar.get()})
        if (bar->dragging) {
            bar->OnMouseMove(wParam, lParam);
            return 1;
        }
    const int py = HighY(lParam);
    for (MenuButton* b : button_list) {
        if (b && b->HitTest(LowX(lParam) - x, py - y)) {
            b->Hover(wParam, lParam);
            return 1;
        }
    }
    return 0;
}

// --- scrolling -----------------------------------------------------------------

void MenuServer::OnGroupUp() { group_bar->ScrollLines(-1); }
void MenuServer::OnGroupDown() { group_bar->ScrollLines(1); }
void MenuServer::OnServerUp() { server_bar->ScrollLines(-1); }
void MenuServer::OnServerDown() { server_bar->ScrollLines(1); }

// --- connecting ------------------------------------------------------------------

void MenuServer::OnLogin() {
    if (selected_server != -1 && selected_group >= 0) {
        ConnectTo(selected_group, selected_server, -1);
    } else if (selected_recent >= 0) {
        ConnectTo(-1, -1, selected_recent);
    }
}

void MenuServer::ConnectTo(int g, int s, int r) {
    if (!g_emoteIcons && g_frontEndScreenHooks.make_emote_icons) g_frontEndScreenHooks.make_emote_icons();
    const char* group = nullptr;
    const char* name = nullptr;
    const char* address = nullptr;
    int port = 0;
    if (g >= 0 && g < group_count && s >= 0 && s < list_.groups[g].server_count) {
        const ServerGroup& sg = list_.groups[g];
        group = sg.name;
        name = sg.server_name[s];
        address = sg.address[s];
        port = sg.port[s];
    } else if (r >= 0 && r < recent.Count()) {
        const RecentServer& e = recent.At(r);
        group = e.group;
        name = e.name;
        address = e.address;
        port = e.port;
    } else {
        return;
    }
    // A target without an address or a usable port is not connected to.
    if (!*address || port <= 0 || port > 65535) return;
    std::snprintf(g_serverHost, sizeof g_serverHost, "%s", address);
    g_serverPort = port;
    std::snprintf(g_serverGroupName, sizeof g_serverGroupName, "%s", group);
    std::snprintf(g_serverName, sizeof g_serverName, "%s", name);
    MarkSessionGlyphs();

    const int mode = LaunchMode();
    if (mode == 0) {
        // The login screen connects once the player has typed the account
        // (after the user agreement on a first login).
        OpenLoginScreen();
        return;
    }
    // The launcher logs in without the login screen: on a first login the
    // agreement still comes first, and its Agree goes on with the connect.
    if (FirstLoginPending()) {
        if (!g_menuAgreement && g_frontEndScreenHooks.make_agreement) g_frontEndScreenHooks.make_agreement();
        if (g_menuAgreement) {
            g_menuAgreement->on_agreed = [] {
                if (!g_menuServer) return;
                g_menuServer->Show(true);
                g_menuServer->ConnectWithLauncher();
            };
            Show(false);
            g_menuAgreement->Show(true);
            return;
        }
    }
    ConnectWithLauncher();
}

void MenuServer::ConnectWithLauncher() {
    // A new login: the slots are filled again by the character records.
    if (g_menuSelPerson) g_menuSelPerson->ResetSlots();
    if (GameCursor* cursor = ShellCursor()) cursor->SetMode(kCursorWaitConnect);
    SetButtonState(login.get(), 3);
    ConnectToChosenServer();
}

void MenuServer::SendLauncherLogin() {
    SendLauncherLoginLine();
    SetButtonState(login.get(), 3);
}
