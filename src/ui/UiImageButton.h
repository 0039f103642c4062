// UiImageButton: an image button that loads and owns its animation.
#pragma once
#include <cstdint>

#include "ui/UiImageButtonBase.h"

class UiImageButton : public UiImageButtonBase {
public:
    // Loads the animation at `path` from the open data packs; when it loads,
    // the button takes the frame size (otherwise w x h stays).
    UiImageButton(MenuWindow* owner, int x, int y, int w, int h, const char* path, UiElement* parent = nullptr,
                  uint32_t style = 0);
    ~UiImageButton() override = default;

    // Marks the button dirty and loads a new animation; a failed load keeps the
    // one held before. With frames the button takes their size. True when loaded.
    bool LoadImage(const char* path);
};
