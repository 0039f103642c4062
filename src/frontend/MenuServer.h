// MenuServer: the server list screen, the first screen the player sees. Groups
// of server.lst on the left, the servers of the chosen group on the right, the
// recent servers in a drop-down below; from it the player opens the login screen
// (launch mode 0) or connects at once (launch modes 1 and 2, the launcher's
// ticket goes out when the server greets).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "frontend/RecentServers.h"
#include "frontend/ServerListFile.h"
#include "frontend/ServerStatus.h"
#include "ui/HideableWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;
class WFont;

// The server chosen last (the recent list's entry when the login is accepted).
constexpr int kServerTextSize = 20;
extern char g_serverGroupName[kServerTextSize];
extern char g_serverName[kServerTextSize];

class MenuServer : public HideableWindow {
public:
    static constexpr int kGroupRows = 10;
    static constexpr int kServerRows = 12;
    static constexpr int kRecentRows = 4;
    // The drop-down of remembered servers opens upwards from its box (488 to
    // 516) at the window's foot: its frame, its first row and its track.
    static constexpr int kRecentX = 332, kRecentTop = 410, kRecentWidth = 200, kRecentHeight = 78;
    static constexpr int kRecentRowHeight = 18;
    static constexpr int kRecentRowTop = kRecentTop + 5;
    static constexpr int kRecentBoxX = 326, kRecentBoxTop = 488, kRecentBoxW = 250, kRecentBoxBottom = 516;
    static constexpr int kRecentTrackTop = kRecentTop + 6, kRecentTrackLength = 59;
    static constexpr int kButtonCount = 7;
    static constexpr int kCursorWaitConnect = 49;  // the pointer of the launcher's connect, until the server answers

    // The rectangle is ignored: the screen covers the 800 x 600 game area.
    MenuServer(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuServer() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // Escape shuts the open drop-down.
    int OnKeyDown(int key, LPARAM lParam) override;
    // The closed drop-down's box: the wheel over it moves neither list.
    bool KeepsWheelAt(int px, int py) const override;

    // The server greeted (launch modes 1 and 2): sends the launcher login; the
    // login button shows pressed in every mode.
    void SendLauncherLogin();
    // The recent servers (vd.ini [DEFAULT SERVER]).
    void LoadRecentServers();
    void AddRecentServer(const char* group, const char* name, const char* address, int port);
    void SaveRecentServers();
    // Reads server.lst from the program folder; false when it cannot be opened.
    bool ReadServerList();

    // The scroll buttons: a row up or down.
    void OnGroupUp();
    void OnGroupDown();
    void OnServerUp();
    void OnServerDown();
    // Opens or shuts the drop-down of remembered servers; with none remembered
    // there is nothing to drop down and it stays shut.
    void OnRecentToggle();
    void CloseRecent();
    // Connects to the chosen server (or the chosen recent entry).
    void OnLogin();

    // The server count of the chosen group (0 without one).
    int SelectedServerCount() const;
    const ServerGroup* Groups() const { return list_.groups.get(); }
    const RecentServers& Recent() const { return recent; }
    MenuButton* Button(int i) const { return button_list[i]; }

    int group_count = -1;
    int group_top = -1;
    int group_end = -1;
    int server_top = -1;
    int recent_last = -1;
    int selected_group = -1;
    int selected_server = -1;
    int selected_recent = -1;
    bool recent_open = false;
    bool list_dirty = false;

    // The lists' scroll bars: one line for each row a page can start at, so
    // that the end shows a full page; a press on the track turns a page (the
    // rows shown), the wheel over a list moves its bar (WheelScroll.h). The
    // thumbs' pictures are drawn by the screen at the bars' places.
    std::unique_ptr<ScrollBar> group_bar, server_bar, recent_bar;

    TcbImage back, list_frame, group_thumb, server_thumb, recent_thumb, group_highlight, server_highlight,
        recent_highlight;
    TcbImage speed_icons[6];

    std::unique_ptr<MenuButton> group_up, group_down, server_up, server_down, exit, recent_toggle, login;
    // Hit-test and draw order: group up, group down, login, exit, server up,
    // server down, recent toggle.
    MenuButton* button_list[kButtonCount] = {};

    // Launcher modes: the connect itself, once the chosen server is stored
    // (and the agreement agreed to on a first login).
    void ConnectWithLauncher();

private:
    // A press on the open drop-down: its bar, or the row under it chosen.
    int PressRecentList(WPARAM wParam, LPARAM lParam);
    // The bars follow the lists' lengths (the chosen group's servers, the
    // remembered servers), keeping the rows shown where they can.
    void FitServerBar();
    void FitRecentBar();
    // Connects to server s of group g, or to the recent entry r (g < 0).
    void ConnectTo(int g, int s, int r);
    void DrawServerRows(WCanvas* canvas, WFont* font);
    void DrawGroupRows(WCanvas* canvas, WFont* font);
    void DrawRecentRows(WCanvas* canvas, WFont* font);
    void UpdateGroupEnd();

    // The state of a server row from the status file (0 when unknown).
    int ServerState(int g, int s) const;
    // The group's speed icon from its ping (kNoPingLevel while unmeasured).
    int GroupPingLevel(int g) const;

    ServerListFile list_;
    RecentServers recent;
    // The operator's status file and the groups' ping, each on a thread of its
    // own; destroyed (stopped and joined) with the screen.
    std::unique_ptr<StatusDownload> status_;
    std::unique_ptr<PingChain> pings_;
};

extern MenuServer* g_menuServer;
