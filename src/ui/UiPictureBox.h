// UiPictureBox: a control that draws one picture (not owned) centred in its
// rectangle. Draw is the base one (nothing); Render draws the picture.
#pragma once
#include <cstdint>

#include "ui/ControlHolders.h"
#include "ui/UiControl.h"

class UiPictureBox : public UiControl, public virtual ImageRef {
public:
    UiPictureBox(MenuWindow* owner, int x, int y, int w, int h, TcbImage* img, uint32_t style = 0,
                 UiElement* parent = nullptr);
    ~UiPictureBox() override = default;

    // `mode` is not read. 3 without a drawable picture (or canvas). The picture
    // is centred (divisions truncate toward zero) and placed by its offsets;
    // drawn with mode 0 when alpha is 255, else 3 (the alpha value itself is
    // not applied).
    int Render(WCanvas* canvas, int mode, int alpha) override;
};
