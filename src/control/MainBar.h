// MainBar: the game screen's main bar. Sixteen picture buttons open the
// player's windows (a row of ten along the bottom and a column of six above its
// right end that slides in and out); small buttons page the F1..F10 strip, slide
// the whole bar out of sight and back, open the channel list and fetch mail;
// further buttons switch the minimap, the other players' figures and the world
// map, choose the attack mode and start or stop the auto-hunt; an animated book
// announces the level book.
//
// WinGame::BuildMainBar (MainBar.cpp) makes the controls once and loads the
// pictures of the current skin; a skin change calls it again, which only
// reloads the pictures. The frame draws and slides the bar (WinGameBars.cpp);
// the game screen's mouse handling hit-tests the buttons and presses them.
// Every callback works on g_game and does nothing without it.
#pragma once
#include <functional>

// One of the sixteen picture buttons: its picture folder (under the skin's
// folder), its place, the display-text line of its tip and its press.
struct MainBarButtonDef {
    const char* name;
    int x, y;
    int tip_line;
    void (*on_click)();
};
inline constexpr int kMainBarButtonCount = 16;
// In bar order: the ten of the row, then the six of the sliding column.
extern const MainBarButtonDef kMainBarButtonDefs[kMainBarButtonCount];

// What the bar's callbacks reach beyond the game object. Unset: SendLine.
struct MainBarHooks {
    std::function<int(char* line, int length)> send_line;
};
extern MainBarHooks g_mainBarHooks;

// The display-text lines the bar shows.
inline constexpr int kTipKeyPageUp = 118, kTipKeyPageDown = 117;
inline constexpr int kTipHideBar = 1774, kTipShowBar = 1775;
inline constexpr int kTipChatNewest = 42;
inline constexpr int kTipMinimapStep = 1778, kTipMinimapHide = 1777;
inline constexpr int kTipPlayers = 1779, kTipWorldMap = 1780;
inline constexpr int kTipAttackModes = 2295;  // 2295..2298, one per mode
inline constexpr int kAttackModeLevelLine = 2330;
inline constexpr int kAttackModeMinLevel = 40;
// The popup command values of the four attack modes (mode = value - 59).
inline constexpr int kAttackModeCommand = 59;

// The sixteen buttons' presses.
void OnMainBarShop();
void OnMainBarProp();
void OnMainBarItem();
void OnMainBarSkill();
void OnMainBarPet();
void OnMainBarQuest();
void OnMainBarTeam();
void OnMainBarFriend();
void OnMainBarTrade();
void OnMainBarOther();
void OnMainBarSetting();
void OnMainBarHelp();
void OnMainBarGive();
void OnMainBarGroup();
void OnMainBarOrg();
void OnMainBarCompound();

// The other controls' presses.
void OnBookClick();
void OnMailButton();
void OnChatNewest();
void OnMinimapStep();
void OnMinimapHide();
// The chat lines that tell the player the other players were hidden or shown
// again (display texts; nothing is said where the table has no such line).
inline constexpr int kPlayersHiddenLine = 2383, kPlayersShownLine = 2384;
// Switches the other players' figures (and clicks on them); returns the new
// value (1 shown).
int OnPlayerVisibility();
void OnWorldMapButton();
void OnAttackModeButton();
// The auto-hunt's start and stop buttons.
void OnAutoHuntStart();
void OnAutoHuntStop();
