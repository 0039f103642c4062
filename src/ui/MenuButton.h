// MenuButton: the image button of nearly every window (close, help, OK, tab and
// action buttons): one animation with a frame per state, an optional caption, a
// tip and a click handler. See ImageButton for the states and how windows drive
// it.
//
// Typical use: construct with w = h = 0, LoadImage (which sizes the button from
// frame 0), set on_click and, for some buttons, SetTip.
#pragma once
#include <memory>

#include "ui/ImageButton.h"

class TcaAnimation;

class MenuButton : public ImageButton {
public:
    static constexpr char kFallbackImage[] = "menu/share/close.tca";
    static constexpr int kAbsoluteAlpha = 140;

    // Every button of the client passes weight 700, height 12, width 6, no face,
    // vertical 0 and option 0, which the defaults give.
    MenuButton(MenuWindow* owner, int x, int y, int w, int h, const char* caption = nullptr, const char* face = nullptr,
               int weight = 700, int height = 12, int width = 6, int vertical = 0, int option = 0);
    ~MenuButton() override;

    // Loads the frames from a member of the open data packs. An animation
    // without frames gives way to "menu/share/close.tca" and hides the caption.
    // The button takes the size of frame 0 and centres its caption.
    void LoadImage(const char* path);

    // Draws the caption and the frame of the state with the window's origin
    // (x, y); `alpha` is used when the button is translucent. Returns 0.
    int Draw(WCanvas* canvas, int x, int y, int alpha);
    // Draws the frame alone at the button's own x, y (buttons placed in screen
    // coordinates), alpha 140 when translucent; the caption is not drawn.
    void DrawAbsolute(WCanvas* canvas);

    std::unique_ptr<TcaAnimation> image;

protected:
    int PictureCount() const override;
    WSprite* Picture(int i) override;
};

// Two buttons placed one under the other closer than the upper one's picture
// is tall would overlap: the upper one moves up to end where the lower one
// begins. Buttons side by side, or far enough apart, stay where they are.
void StackAbove(MenuButton& upper, const MenuButton& lower);
