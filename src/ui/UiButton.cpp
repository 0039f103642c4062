#include "ui/UiButton.h"

#include "ui/DescPopup.h"
#include "ui/MenuWindow.h"

int UiButton::OnMouseMove(WPARAM, LPARAM lParam) {
    const int hit = HitPoint(lParam);
    if (hit && g_tooltipHook) {
        // The button's top-left corner on the screen (for a button placed
        // directly on its window), not the pointer.
        const MenuWindow* w = geom.owner;
        const int px = (w ? w->x : 0) + geom.x;
        const int py = (w ? w->y : 0) + geom.y;
        g_tooltipHook(tip, LPARAM((uint32_t(px) & 0xFFFF) | ((uint32_t(py) & 0xFFFF) << 16)));
    }
    return hit;
}

int UiButton::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (!HitPoint(lParam)) return 0;
    pressed = 1;
    down = 1;
    return 1;
}

int UiButton::OnLButtonUp(WPARAM, LPARAM lParam) {
    const int hit = HitPoint(lParam);
    const bool wasPressed = pressed != 0;
    if (hit && wasPressed) {
        // Copies: a handler may set another callback on this button.
        if (geom.owner && CallbackSlot::callback) {
            const ControlCallback cb = CallbackSlot::callback;
            cb(0, 0);
        }
        if (parent && NotifySlot::fn) {
            const ControlCallback notify = NotifySlot::fn;
            notify(0, 0);
        }
    }
    if (wasPressed) {
        pressed = 0;
        down = 0;
    }
    return hit ? 1 : 0;
}

int UiButton::OnChar(WPARAM wParam, LPARAM lParam) { return hot_key ? hot_key->Dispatch(wParam, lParam) : 0; }

int UiButton::RightPress(WPARAM, LPARAM lParam) {
    if (!HitPoint(lParam)) return 0;
    armed = 1;
    down = 1;
    return 1;
}

int UiButton::RightRelease(WPARAM, LPARAM lParam) {
    const int hit = HitPoint(lParam);
    const bool wasArmed = armed != 0;
    if (hit && wasArmed) {
        if (geom.owner && ClickHandler::callback) {
            const ControlCallback cb = ClickHandler::callback;
            cb(0, 0);
        }
        if (parent && ClickHandler::notify) {
            const ControlCallback n = ClickHandler::notify;
            n(0, 0);
        }
    }
    if (wasArmed) {
        armed = 0;
        down = 0;
    }
    return hit ? 1 : 0;
}

void UiButton::SetTooltip(const char* text) { CopyStringN(tip, text, kTipSize, kTipSize - 1); }

void UiButton::SetHotKey(const UiHotKey* binding) {
    hot_key = binding ? std::make_unique<UiHotKey>(*binding) : nullptr;
}
