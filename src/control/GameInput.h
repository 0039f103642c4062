// Small helpers shared by the game screen's mouse and key handling
// (WinGameInput.cpp, GameKeys.cpp).
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/UiCursor.h"

class MenuWindow;
class Person;
class WinGame;

class GameCursor;

namespace game_input {

constexpr int kVkTab = 9;
constexpr int kVkEnter = 13;
constexpr int kVkShift = 16;
constexpr int kVkCtrl = 17;
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36;
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kVkNumpad0 = 96;
constexpr int kVkAdd = 107, kVkSubtract = 109;
constexpr int kVkF1 = 112, kVkF9 = 120, kVkF10 = 121, kVkF11 = 122, kVkF12 = 123;

// Cursor modes the input code names.
constexpr int kModeSkillTarget = 2;
constexpr int kModeGive = 3;
constexpr int kModeInvite = 4;
constexpr int kModeCommand = 5;
constexpr int kModeCommand2 = 8;
constexpr int kModeCellCommand = 14;
constexpr int kModeBagDrag = 16;
constexpr int kModeSkillDrag = 17;
constexpr int kModeWalkMarker = 18;
constexpr int kModeKeyItem = 19, kModeKeySkill = 20, kModeActionDrag = 21, kModeKeyAction = 22;
constexpr int kModePawnDrag = 23;
constexpr int kModeShopDrag = 32;
constexpr int kModeBarDrag1 = 33, kModeBarDrag2 = 34, kModeBarDrag3 = 35;
constexpr int kModeCtrlA = 29, kModeCtrlB = 51, kModeCtrlLeave = 52;
constexpr int kModeEnterCommand2 = 55, kModeEnterInvite = 57, kModeLeaveInvite = 58;
constexpr int kModeEnterCommand = 67, kModeLeaveCommand = 68, kModeEnterGive = 69, kModeLeaveGive = 70;
constexpr int kModeChatPick = 63;

// The modes that wait for a target, a drop or a command and survive hovering
// (Esc and a press on a chat item link leave only the others) are
// IsBusyCursorMode's (ui/UiCursor.h).

// Mouse positions: x in the low and y in the high 16 bits.
inline int MouseX(LPARAM lParam) { return int(uint32_t(lParam) & 0xFFFF); }
inline int MouseY(LPARAM lParam) { return int((uint32_t(lParam) >> 16) & 0xFFFF); }

bool Shown(MenuWindow* w);
// The modifier keys as the key handlers last saw them.
bool ShiftHeld();
bool CtrlHeld();
// The window at the front of the game's window stack, or null.
MenuWindow* FrontWindow(const WinGame& game);
// The number of windows in the stack, kept within the array.
int StackCount(const WinGame& game);

// The person becomes the selection and the attack target (with their ids);
// ground items and effects (iFlag 3 and above) are never picked.
void SelectAndTarget(Person* p);

// The chat line shows its caret and takes keys while the game says it types.
void SyncChatFocus(WinGame& game);

// Sends one command line built from `format` (which ends in CR LF).
void SendFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when the cursor holds a command that waits for a cell ("<word> <number>",
// the number not the automatic walk's skill).
bool WaitsForCell(const GameCursor* cursor);

// True when more than `ms` milliseconds passed since `last` (0 = never).
bool Elapsed(uint32_t now, uint32_t last, uint32_t ms);

}  // namespace game_input
