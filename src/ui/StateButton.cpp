#include "ui/StateButton.h"

#include "core/Audio.h"
#include "ui/MenuWindow.h"

StateButton::StateButton(ControlGeom& geom, bool clickWhenDisabled)
    : place_(geom), click_when_disabled_(clickWhenDisabled) {}

StateButton::~StateButton() = default;

int StateButton::OnMouseMove(WPARAM, LPARAM) {
    state = Moved(state);
    place_.dirty = 1;
    return 0;
}

void StateButton::OnMouseLeave(WPARAM, LPARAM) {
    state = Left(state);
    place_.dirty = 1;
}

int StateButton::OnLButtonDown(WPARAM, LPARAM) {
    place_.dirty = 1;
    if (state == kDisabled && !click_when_disabled_) return 0;
    state = Pressed(state);
    if (on_click) {
        // A copy: the handler may replace on_click or delete the button.
        const std::function<void()> handler = on_click;
        handler();
    }
    return 0;
}

int StateButton::OnLButtonUp(WPARAM, LPARAM) {
    state = Released(state);
    place_.dirty = 1;
    return 0;
}

bool StateButton::HitTest(int px, int py) const {
    return px > place_.x && int64_t(px) < int64_t(place_.x) + place_.w && py > place_.y &&
           int64_t(py) < int64_t(place_.y) + place_.h;
}

int StateButton::Press(WPARAM wParam, LPARAM lParam) {
    PlaySoundById(kClickSound);
    if (on_click) OnLButtonDown(wParam, lParam);
    return 1;
}

void StateButton::GetHoverRect(int& left, int& top, int& width, int& height) const {
    left = OwnerX() + place_.x;
    top = OwnerY() + place_.y;
    width = place_.w;
    height = place_.h;
}

int StateButton::OwnerX() const { return place_.owner ? place_.owner->x : 0; }
int StateButton::OwnerY() const { return place_.owner ? place_.owner->y : 0; }
