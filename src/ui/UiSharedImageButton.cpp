#include "ui/UiSharedImageButton.h"

UiSharedImageButton::UiSharedImageButton(MenuWindow* owner, int x, int y, int w, int h, TcaAnimation* animation,
                                         UiElement* parent, uint32_t style)
    : UiImageButtonBase(owner, x, y, w, h, style, parent) {
    picture = std::make_unique<BorrowedAnimRef>();
    SetImage(animation);
}

void UiSharedImageButton::SetImage(TcaAnimation* animation) {
    geom.dirty = 1;
    static_cast<BorrowedAnimRef*>(picture.get())->Set(animation);
    TakeFrameSize();
}
