// GameWindowSet: what the game object keeps of its windows. The state of the
// game screen that the server's records set (mail indicator, banner, map
// title, the give request...), the party table and the quit dialog are the
// scene's own; the windows themselves and the game object's steps over them
// belong to the windows rank, whose GameWindows (windows/GameWindows.h) derives
// from this and is made for each game object through make_set. Without it (a
// game object made below the windows) the steps leave the windows alone.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/WTypes.h"
#include "scene/ScreenShell.h"

class HideableWindow;
class MenuButton;
class TeamModel;
class WCanvas;
class WinGame;
struct GameWindows;

// The give request of the last give record: who the player is asked to give to.
struct GiveRequest {
    uint8_t open = 0;
    uint8_t kind = 0;
    int32_t target_id = 0;
    char name[20] = {};  // the first 12 bytes are the name
};

// The centre banner: three lines and two counters of its display.
struct BannerLines {
    std::string line[3];
    int counter[2] = {};
};

// What the records set on the game screen.
struct GameScreenState {
    static constexpr size_t kMapTitleSize = 2048;
    static constexpr size_t kHoverTextSize = 2200;

    GiveRequest give_request;
    uint8_t key_bar_dirty = 0;  // the skill window's key slots changed

    // Mail mark of the HUD: whether a private chat waits to be read. The
    // friend window's search decides it; SetMailPending is the one writer.
    uint8_t mail_waiting = 0;
    uint8_t mail_check = 0;              // new mail: cleared when nothing is pending
    uint8_t mail_kind = 0;               // 1 while a private chat waits
    uint8_t mail_seen = 0;               // set at every update of the mark
    MenuButton* blink_button = nullptr;  // the button that blinks, or none
    uint8_t blink_state = 4;             // mail button frame: 5 pending, 4 still
    uint32_t blink_start = 0;            // the frame the blinking began, 0 = none
    void SetMailPending(bool pending, uint32_t frame) {
        mail_kind = pending ? 1 : 0;
        mail_seen = 1;
        blink_state = pending ? 5 : 4;
        blink_button = pending ? mail_button : nullptr;
        blink_start = pending ? frame : 0;
        if (!pending) mail_check = 0;
    }
    MenuButton* mail_button = nullptr;  // the HUD's mail button (set by the HUD)
    uint8_t friend_notice = 0;          // a friend's message came; cleared when the friend window opens
    uint8_t sysmsg_flag = 0;
    uint8_t team_notice = 0;

    // Player state.
    uint8_t autohunt_on = 0;
    int32_t overload_count = 0;
    char map_title[kMapTitleSize] = {};
    char hover_text[kHoverTextSize] = {};
    uint8_t status9024_on = 0;
    uint8_t follow_on = 0;
    uint8_t vip_changed = 0;
    BannerLines banner_lines;
};

struct GameWindowSet {
    GameWindowSet();
    virtual ~GameWindowSet();
    GameWindowSet(const GameWindowSet&) = delete;
    GameWindowSet& operator=(const GameWindowSet&) = delete;

    // Makes the window set of a new game object (InstallGameWindows sets it);
    // while empty a game object gets a bare GameWindowSet.
    static std::function<std::unique_ptr<GameWindowSet>()> make_set;

    // When play ends: the party table emptied, the quit dialog back at its
    // start and the screen state the next login must not see cleared.
    virtual void Reset();
    // The game object's steps over its windows, in the order the game object
    // takes them. Made with the game object: the chat tool bar; the friends,
    // chat, shop and settings windows; the tutorial.
    virtual void MakeToolbar(HINSTANCE instance) {}
    virtual void MakeStartWindows(HINSTANCE instance) {}
    virtual void MakeTutorial(HINSTANCE instance) {}
    // Option n of the settings window as the ini file gave it.
    virtual int SavedSetting(int n) const { return 0; }
    // Frame steps: the open world map over the whole game area, then the sect
    // map with the NPC dialogue and the progress bar over it; the server's tip
    // before the window stack (over it), the progress bar (on no stack) after it,
    // both at the view origin.
    virtual void DrawOverScene(WCanvas* canvas, bool redraw) {}
    virtual void DrawTips(WCanvas* canvas, int x, int y) {}
    virtual void DrawUnstacked(WCanvas* canvas, int x, int y) {}
    // After the reset the chat tool bar is the one window open.
    virtual void ShowToolbar() {}
    // The give and trade windows' typed quantities kept within the bag, once a
    // frame.
    virtual void ClampOfferedCounts(WinGame& game) {}
    // The game's windows, or null for a bare set.
    virtual GameWindows* AsWindows() { return nullptr; }
    // What the windows the reset leaves alone hold, handed to the next game
    // object's windows (the game object keeps the rest, WinGame.cpp).
    virtual void KeepForNextPlay(ScreenShell::PlayKept& kept) {}
    virtual void TakeUpKept(ScreenShell::PlayKept& kept) {}

    // The quit dialog, a front-end window: made on first use by make_quit,
    // which the app sets at start-up (without it there is no dialog).
    std::unique_ptr<HideableWindow> quit;
    HideableWindow* QuitDialog();
    static std::function<std::unique_ptr<HideableWindow>()> make_quit;

    std::unique_ptr<TeamModel> team;  // the party table, made with the game object
    GameScreenState screen;

protected:
    // Reset's parts, which GameWindows takes in its own order.
    void ClearTeam();
    void ClearScreenState();
};
