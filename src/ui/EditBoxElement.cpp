#include "ui/EditBoxElement.h"

#include "ui/MenuWindow.h"

EditBoxElement::EditBoxElement(MenuWindow* owner, int x, int y, int width, int height, int maximum,
                               UiElement* parentElement)
    : UiElement(parentElement), box(owner, x, y, width, height, maximum) {}

int EditBoxElement::GetX() const { return box.geometry.x + (parent ? parent->GetX() : 0); }
int EditBoxElement::GetY() const { return box.geometry.y + (parent ? parent->GetY() : 0); }

int EditBoxElement::GetScreenX() const {
    if (parent) return box.geometry.x + parent->GetScreenX();
    return box.geometry.x + (box.geometry.owner ? box.geometry.owner->x : 0);
}

int EditBoxElement::GetScreenY() const {
    if (parent) return box.geometry.y + parent->GetScreenY();
    return box.geometry.y + (box.geometry.owner ? box.geometry.owner->y : 0);
}

int EditBoxElement::ActivateAt(WPARAM, LPARAM lParam) {
    const int px = UiControl::PointX(lParam) - GetScreenX();
    const int py = UiControl::PointY(lParam) - GetScreenY();
    if (px < 0 || py < 0 || px > box.geometry.w || py > box.geometry.h) return 0;
    box.focused = 1;
    return 1;
}
