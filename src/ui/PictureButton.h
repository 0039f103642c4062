// PictureButton: the image button built from one picture per state, loaded
// from a folder of numbered pictures ("<folder>/1.tcb", "<folder>/2.tcb", ...);
// the main bar and the sect and country map use it. States, hover and press
// as ImageButton; the caption box sits 14 pixels left of and 10 pixels below
// the button's origin.
#pragma once
#include <memory>

#include "ui/ImageButton.h"

class TcbImage;

class PictureButton : public ImageButton {
public:
    static constexpr char kFallbackPicture[] = "menu/pic/01.tcb";
    static constexpr int kCaptionDx = -14;
    static constexpr int kCaptionDy = 10;

    // `pictureCount` empty pictures are made (every caller uses 2; a count
    // below 0 counts as 0). `owner` may be null (the sect map), the button then
    // lying at its own position.
    PictureButton(MenuWindow* owner, int x, int y, int w, int h, int pictureCount, const char* caption = nullptr,
                  const char* face = nullptr, int weight = 700, int height = 12, int width = 6, int vertical = 0,
                  int option = 0);
    ~PictureButton() override;

    // Picture i from "<folder>/<i + 1>.tcb"; one that does not load gives way to
    // "menu/pic/01.tcb" and hides the caption. The button takes the size of
    // picture 0 and centres its caption. Nothing happens without pictures.
    void LoadPictures(const char* folder);

    // As MenuButton::Draw, with the pictures. Returns 0.
    int Draw(WCanvas* canvas, int x, int y, int alpha);

    std::unique_ptr<TcbImage[]> pictures;
    int picture_count = 0;

protected:
    int PictureCount() const override;
    WSprite* Picture(int i) override;
};
