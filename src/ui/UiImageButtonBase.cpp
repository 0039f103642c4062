#include "ui/UiImageButtonBase.h"

#include "engine/WCanvas.h"
#include "ui/DrawScope.h"
#include "ui/StateButton.h"
#include "ui/TcaAnimation.h"

bool UiImageButtonBase::HasFrames() const {
    const TcaAnimation* anim = picture ? picture->GetAnim() : nullptr;
    return anim && anim->frames && anim->count > 0;
}

void UiImageButtonBase::TakeFrameSize() {
    if (!HasFrames()) return;
    const TcaAnimation* anim = picture->GetAnim();
    geom.w = anim->w > 0 ? anim->w : 1;
    geom.h = anim->h > 0 ? anim->h : 1;
}

int UiImageButtonBase::Render(WCanvas* canvas, int mode, int a) {
    if (!visible || !canvas || !HasFrames()) return 0;
    const int sx = GetScreenX();
    const int sy = GetScreenY();
    canvas->SetPos(sx, sy);
    DrawScope scope(canvas, geom, geom.dirty);
    if (!canvas->all_change) canvas->change = uint8_t(geom.dirty ? 1 : 0);
    if (geom.MovedTo(sx, sy)) canvas->change = 1;
    picture->SetFrame(StateButton::FrameOf(StateButton::FromFlags(enabled != 0, pressed != 0, hover != 0)));
    FrameSprite& sprite = picture->GetAnim()->frames[size_t(picture->GetFrame())];
    sprite.SetUserData(a);
    canvas->Draw(sprite, mode);
    return 1;
}
