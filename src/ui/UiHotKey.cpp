#include "ui/UiHotKey.h"

#include "core/InputState.h"

uint32_t UiHotKey::ReadMods(LPARAM lParam) {
    uint32_t m = 0;
    if (g_keyMods) {
        if (g_keyMods->shift) m |= kLeftShift;
        if (g_keyMods->ctrl) m |= kLeftCtrl;
    }
    if (lParam & KF_ALTDOWN_LPARAM) m |= kRightCtrlOrAlt;
    return m;
}

UiHotKey UiHotKey::Create(uint32_t key, LPARAM lParam) {
    UiHotKey k;
    k.key = key;
    k.mods = ReadMods(lParam);
    return k;
}

bool UiHotKey::Equals(const UiHotKey& other) const { return key == other.key && mods == other.mods; }

int UiHotKey::Dispatch(WPARAM wParam, LPARAM lParam) {
    UiHotKey probe;
    probe.key = uint32_t(wParam);
    probe.mods = ReadMods(lParam);
    if (!Equals(probe)) return 0;
    bool ran = false;
    // Copies: an action may replace the binding's own actions.
    if (target && NotifySlot::fn) {
        const ControlCallback notify = NotifySlot::fn;
        notify(0, 0);
        ran = true;
    }
    if (owner && CallbackSlot::callback) {
        const ControlCallback cb = CallbackSlot::callback;
        cb(0, 0);
        ran = true;
    }
    return ran ? 1 : 0;
}
