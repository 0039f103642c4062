// HudPanels: the character panels of the game screen: the clock, the row of the
// player's status icons with their remaining times, the target panel, the panel
// of team members, the role panel (bars with their low-value pulse, portrait,
// insignia, vigour orb) and the pet panel. The frame runs them in its HUD steps
// through WinGame::DrawCharacterPanels, DrawRolePanels and DrawRoleFrame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>

class WCanvas;
class WinGame;
class WAlphaBitmap;
class Person;
struct PersonStatus;

// Counters the panels keep from one frame to the next.
struct HudPanelState {
    int orb_angle = 0;          // wipe angle the vigour orb shows
    int role_panel_tick = 0;    // 0..5: the role panel redraws as changed at 0
    int life_pulse = 10;        // 10..24: alpha / 10 of a low life bar
    int energy_pulse = 10;      // 10..24: alpha / 10 of a low energy bar
    int target_panel_tick = 0;  // 0..9: the target panel redraws as changed at 0
    int status_blink_tick = 0;  // 0..23: a status about to end shows its icon at 0..11
};

// A pet record of the character sheet, as the pet panel reads it.
struct HudPetRecord {
    int32_t life = 0, max_life = 0;
    int32_t energy = 0, max_energy = 0;
};
// Finds the character sheet's record of a pet among its first four; false when
// the sheet or the record is missing (nothing is drawn for that pet then).
// The character sheet sets it when it is made.
extern std::function<bool(int32_t petId, HudPetRecord* out)> g_sheetPetRecord;

// What the status row shows beside a status icon at `now`: the remaining
// seconds (minutes for a minute-based status, rounded up by one) while below
// 999 and the status is not held; green above 9, red and a blinking icon at 9
// and below.
struct StatusTime {
    bool number = false;  // a number is shown
    uint32_t value = 0;
    uint32_t colour = 0;  // 0xRRGGBB
    bool blinks = false;  // the icon shows only on part of the blink cycle
};
StatusTime StatusTimeOf(const PersonStatus& st, bool held, uint32_t now);

// "YYYY-MM-DD hh:mm:ss " of a local time.
void FormatHudClock(const std::tm& t, char* out, size_t size);

// True when the sect's first four bytes name one of the two sects whose second
// bar shows vigour (display texts 92 and 87).
bool SectUsesVigour(const char* sect);

// Rows cut off the top of a vertical bar of height h showing cur of max: the
// integer part of h x (1 - cur / max); 0 when max <= 0 or cur >= max; at most h.
int BarGap(int h, int64_t cur, int64_t max);
// Width of a horizontal bar of width w showing cur of max, 0..w.
int BarWidth(int w, int64_t cur, int64_t max);
// A bar's work copy, cut from its picture to the value it shows, holds at
// most this many pixels of it each way: the game's canvases are smaller, so
// the rest would never show, and a huge bar picture costs a cut no more than
// a small one.
inline constexpr int kBarCutMost = 1024;

// The panels; `game` gives the pictures, the caches and the flags.
void DrawHudClock(WCanvas& canvas, std::time_t now);
void DrawStatusRow(WinGame& game, HudPanelState& s, WCanvas& canvas, uint32_t now);
// Where the status row puts the hero's icons: from x 181, the statuses of the
// first row first, wrapping before an icon that would pass `right`; the others
// on the rows after theirs. Each icon takes at least its own width, so that
// the countdown drawn at an icon's corner is never under the icon before it.
struct StatusRowPlaces {
    struct Place {
        int x = 0, y = 0;
        bool shown = false;  // a status without a picture takes no place
    };
    static constexpr int kPlaces = 20;  // as many as a person has statuses
    Place place[kPlaces];
};
StatusRowPlaces PlaceStatusRow(const Person& hero, int right);
// The hero's status whose icon the row draws under (x, y), -1 for none; its
// place goes to `place` (may be null).
int StatusRowHit(const WinGame& game, const Person& hero, int x, int y, StatusRowPlaces::Place* place);
void DrawTargetPanel(WinGame& game, HudPanelState& s, WCanvas& canvas);
void DrawTeamPanel(WinGame& game, WCanvas& canvas);
void DrawRolePanel(WinGame& game, HudPanelState& s, WCanvas& canvas);
void DrawPetPanel(WinGame& game, WCanvas& canvas);

// Recuts the hero's bars from their full pictures after role attribute `code`:
// life and energy fill from the bottom, experience from the left.
void CutRoleBars(WinGame& game, int code);
