// Edit focus: which edit control has the keyboard. The main window's key and
// character handlers pass keys that nobody else consumed to it.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/WTypes.h"

// The keyboard side of the edit controls (the single-line edit box, kind 0, and
// the memo edit, kind 1).
class EditControl {
public:
    virtual ~EditControl() = default;
    virtual int OnKeyDown(int vkey, LPARAM lParam) = 0;
    virtual int OnChar(int ch, LPARAM lParam) = 0;

    uint8_t focus = 0;  // 1 while the control shows it has the keyboard
};

constexpr int kEditKindBox = 0;
constexpr int kEditKindMemo = 1;

// The control that has the keyboard, or null, and its kind.
extern EditControl* g_focusEdit;
extern int g_focusEditKind;

// The game's chat line, which shares the keyboard with the focused control:
// whether it is typing, its switch, and whether it is open. Set by the game at
// start-up; without them there is no chat line.
struct EditFocusHooks {
    std::function<bool()> chat_typing;
    std::function<void(int typing)> set_chat_typing;
    std::function<bool()> chat_open;
};
extern EditFocusHooks g_editFocusHooks;

// Gives the keyboard to the control; the chat line stops typing so that keys
// reach it.
void SetEditFocus(EditControl* control, int kind);
// Takes the keyboard back: the focused control's focus flag is cleared and the
// chat line types again while it is open.
void ClearEditFocus();
// True when keys that nobody consumed go to the focused control: a control has
// the keyboard and the chat line is not typing.
bool EditFocusTakesKeys();
