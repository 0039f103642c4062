#include "ui/PictureButton.h"

#include <cstdio>

#include "ui/TcbImage.h"

PictureButton::PictureButton(MenuWindow* owner, int x, int y, int w, int h, int pictureCount, const char* text,
                             const char* face, int weight, int height, int width, int isVertical, int option)
    : ImageButton(owner, x, y, w, h, text, face, weight, height, width, isVertical, option),
      picture_count(pictureCount > 0 ? pictureCount : 0) {
    if (picture_count > 0) pictures = std::make_unique<TcbImage[]>(size_t(picture_count));
}

PictureButton::~PictureButton() = default;

void PictureButton::LoadPictures(const char* folder) {
    if (picture_count <= 0 || !pictures) return;
    for (int i = 0; i < picture_count; ++i) {
        TcbImage& picture = pictures[size_t(i)];
        char path[260];
        // A folder too long for the buffer names no member: the fallback serves.
        const int n = std::snprintf(path, sizeof path, "%s/%d.tcb", folder ? folder : "", i + 1);
        if (n > 0 && size_t(n) < sizeof path)
            picture.Load(path, 0, 0);
        else
            picture.Release();
        if (!picture.HasPicture()) {
            caption_hidden = 1;
            picture.Load(kFallbackPicture, 0, 0);
        }
    }
    if (pictures[0].HasPicture()) {
        geom.w = pictures[0].w;
        geom.h = pictures[0].h;
    }
    geom.dirty = 1;
    CenterCaption();
}

int PictureButton::Draw(WCanvas* canvas, int x, int y, int alpha) {
    return DrawButton(canvas, x, y, alpha, kCaptionDx, kCaptionDy);
}

int PictureButton::PictureCount() const { return pictures ? picture_count : 0; }

WSprite* PictureButton::Picture(int i) {
    if (i < 0 || i >= PictureCount()) return nullptr;
    TcbImage& picture = pictures[size_t(i)];
    return picture.HasPicture() ? &picture.sprite : nullptr;
}
