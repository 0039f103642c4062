// UiImageButtonBase: a button drawn from a four-frame animation: frame 0 normal,
// 1 hover, 2 pressed, 3 disabled. The animation is held through an AnimRef the
// button owns (the derived button decides whether the animation itself is owned
// or borrowed). Without a picture the button draws nothing but still takes
// clicks.
#pragma once
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/UiButton.h"

class UiImageButtonBase : public UiButton {
public:
    static constexpr int kFrameNormal = 0;
    static constexpr int kFrameHover = 1;
    static constexpr int kFramePressed = 2;
    static constexpr int kFrameDisabled = 3;

    using UiButton::UiButton;
    ~UiImageButtonBase() override = default;

    // Draws the frame of the button's state at its screen origin with `mode`,
    // the frame taking `alpha`. A frame the picture lacks keeps the one shown
    // before. Returns 1 when drawn; 0 when hidden or without a picture.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    AnimRef* GetPicture() const { return picture.get(); }
    // True when the picture holds an animation with frames.
    bool HasFrames() const;

    std::unique_ptr<AnimRef> picture;

protected:
    // Takes the button's width and height from the animation's frame size.
    void TakeFrameSize();
};
