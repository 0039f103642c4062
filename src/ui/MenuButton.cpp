#include "ui/MenuButton.h"

#include "ui/TcaAnimation.h"

MenuButton::MenuButton(MenuWindow* owner, int x, int y, int w, int h, const char* text, const char* face, int weight,
                       int height, int width, int isVertical, int option)
    : ImageButton(owner, x, y, w, h, text, face, weight, height, width, isVertical, option),
      image(std::make_unique<TcaAnimation>()) {}

MenuButton::~MenuButton() = default;

void MenuButton::LoadImage(const char* path) {
    image->Load(path, 0, 0);
    if (PictureCount() == 0) {
        caption_hidden = 1;
        image->Load(kFallbackImage, 0, 0);
    }
    if (const FrameSprite* first = image->Frame(0)) {
        geom.w = first->GetW();
        geom.h = first->GetH();
    }
    geom.dirty = 1;
    CenterCaption();
}

int MenuButton::Draw(WCanvas* canvas, int x, int y, int alpha) { return DrawButton(canvas, x, y, alpha, 0, 0); }

void MenuButton::DrawAbsolute(WCanvas* canvas) { DrawPictureAt(canvas, kAbsoluteAlpha); }

void StackAbove(MenuButton& upper, const MenuButton& lower) {
    const ControlGeom &u = upper.geom, &l = lower.geom;
    const bool sideBySide = u.x + u.w <= l.x || l.x + l.w <= u.x;
    if (sideBySide || u.y >= l.y || u.y + u.h <= l.y) return;
    upper.SetPos(u.x, l.y - u.h);
}

int MenuButton::PictureCount() const { return image->frames && image->count > 0 ? image->count : 0; }

WSprite* MenuButton::Picture(int i) {
    if (i < 0 || i >= PictureCount()) return nullptr;
    FrameSprite& frame = image->frames[size_t(i)];
    return frame.IsValid() ? &frame : nullptr;
}
