#include "ui/UiPictureBox.h"

#include "engine/WCanvas.h"
#include "ui/TcbImage.h"

UiPictureBox::UiPictureBox(MenuWindow* owner, int x, int y, int w, int h, TcbImage* img, uint32_t style,
                           UiElement* parent)
    : ImageRef(img), UiControl(owner, x, y, w, h, style, parent) {}

int UiPictureBox::Render(WCanvas* canvas, int, int a) {
    const TcbImage* img = ImageRef::Get();
    if (!canvas || !img || !img->HasPicture()) return 3;
    const int x = GetScreenX() + (geom.w - img->w) / 2 + img->x;
    const int y = GetScreenY() + (geom.h - img->h) / 2 + img->y;
    canvas->SetPos(x, y);
    canvas->Draw(img->sprite, a == 255 ? 0 : 3);
    return 0;
}
