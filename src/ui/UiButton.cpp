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

int UiButton::PressOn(LPARAM lParam, uint8_t& held) {
    if (!HitPoint(lParam)) return 0;
    held = 1;
    down = 1;
    return 1;
}

int UiButton::ReleaseOn(LPARAM lParam, uint8_t& held, const ControlCallback& onClick, const ControlCallback& onNotify) {
    const int hit = HitPoint(lParam);
    const bool wasHeld = held != 0;
    if (hit && wasHeld) {
        // Copies: a handler may set another callback on this button.
        if (geom.owner && onClick) {
            const ControlCallback cb = onClick;
            cb(0, 0);
        }
        if (parent && onNotify) {
            const ControlCallback notify = onNotify;
            notify(0, 0);
        }
    }
    if (wasHeld) {
        held = 0;
        down = 0;
    }
    return hit ? 1 : 0;
}

int UiButton::OnLButtonDown(WPARAM, LPARAM lParam) { return PressOn(lParam, pressed); }

int UiButton::OnLButtonUp(WPARAM, LPARAM lParam) {
    return ReleaseOn(lParam, pressed, CallbackSlot::callback, NotifySlot::fn);
}

int UiButton::OnChar(WPARAM wParam, LPARAM lParam) { return hot_key ? hot_key->Dispatch(wParam, lParam) : 0; }

int UiButton::RightPress(WPARAM, LPARAM lParam) { return PressOn(lParam, armed); }

int UiButton::RightRelease(WPARAM, LPARAM lParam) {
    return ReleaseOn(lParam, armed, ClickHandler::callback, ClickHandler::notify);
}

void UiButton::SetTooltip(const char* text) { CopyStringN(tip, text, kTipSize, kTipSize - 1); }

void UiButton::SetHotKey(const UiHotKey* binding) {
    hot_key = binding ? std::make_unique<UiHotKey>(*binding) : nullptr;
}
