#include "ui/UiImageButton.h"

UiImageButton::UiImageButton(MenuWindow* owner, int x, int y, int w, int h, const char* path, UiElement* parent,
                             uint32_t style)
    : UiImageButtonBase(owner, x, y, w, h, style, parent) {
    picture = std::make_unique<OwnedAnimRef>();
    LoadImage(path);
}

bool UiImageButton::LoadImage(const char* path) {
    geom.dirty = 1;
    auto* holder = static_cast<OwnedAnimRef*>(picture.get());
    const bool loaded = holder && holder->Load(path);
    TakeFrameSize();
    return loaded;
}
