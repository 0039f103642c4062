// UiSharedImageButton: an image button that draws an animation owned elsewhere;
// the owner keeps it alive while the button uses it.
#pragma once
#include <cstdint>

#include "ui/UiImageButtonBase.h"

class TcaAnimation;

class UiSharedImageButton : public UiImageButtonBase {
public:
    UiSharedImageButton(MenuWindow* owner, int x, int y, int w, int h, TcaAnimation* animation,
                        UiElement* parent = nullptr, uint32_t style = 0);
    ~UiSharedImageButton() override = default;

    // Marks the button dirty and points it at `animation`; with frames the
    // button takes their size.
    void SetImage(TcaAnimation* animation);
};
