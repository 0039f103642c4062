// EditBoxElement: puts a window's plain EditBox under a control of the virtual
// hierarchy (the text field holds its editor this way). The box's geometry is
// relative to the parent control, or to the owner window without a parent.
#pragma once
#include "engine/WTypes.h"
#include "ui/EditBox.h"
#include "ui/UiControl.h"

class EditBoxElement : public UiElement {
public:
    EditBoxElement(MenuWindow* owner, int x, int y, int width, int height, int maximum, UiElement* parent = nullptr);
    ~EditBoxElement() override = default;

    int GetX() const override;
    int GetY() const override;
    int GetScreenX() const override;
    int GetScreenY() const override;

    // A press inside the box's screen rectangle (edges included) gives the box
    // the keyboard (its focused flag) and returns 1; otherwise 0.
    virtual int ActivateAt(WPARAM wParam, LPARAM lParam);

    EditBox& Box() { return box; }
    const EditBox& Box() const { return box; }

    EditBox box;
};
