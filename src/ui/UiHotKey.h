// UiHotKey: a key binding that clicks a button. It holds the key's character
// code and the modifier keys that must be held, and the two actions run on a
// match: the callback (bound to the owner window) and the notification (bound
// to the target control).
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/ControlHolders.h"

class MenuWindow;
class UiElement;

class UiHotKey : public CallbackSlot, public NotifySlot {
public:
    // Modifier bits.
    static constexpr uint32_t kLeftShift = 1;
    static constexpr uint32_t kRightShift = 2;
    static constexpr uint32_t kLeftCtrl = 4;
    static constexpr uint32_t kRightCtrlOrAlt = 8;

    UiHotKey() = default;
    UiHotKey(const UiHotKey&) = default;
    UiHotKey& operator=(const UiHotKey&) = default;
    ~UiHotKey() override = default;

    // A binding of the key event (character `key`, the key message's lParam)
    // with the modifier keys held now; no owner, no target.
    static UiHotKey Create(uint32_t key, LPARAM lParam);
    // The modifier bits of the keyboard state and a key message's lParam. Our
    // key state does not tell the left and right keys apart: a held Shift counts
    // as the left Shift and a held Ctrl as the left Ctrl; Alt is lParam bit 29.
    static uint32_t ReadMods(LPARAM lParam);

    // When the event matches the binding: the notification (with a target) and
    // then the callback (with an owner), each with (0, 0). 1 when either ran.
    virtual int Dispatch(WPARAM wParam, LPARAM lParam);
    // Same key and same modifiers.
    virtual bool Equals(const UiHotKey& other) const;

    uint32_t key = 0;
    uint32_t mods = 0;
    MenuWindow* owner = nullptr;  // the window the callback belongs to
    UiElement* target = nullptr;  // the control the notification belongs to
};
