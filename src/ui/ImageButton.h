// ImageButton: what MenuButton (frames of one animation) and PictureButton (one
// picture per state) share: the state, the tip, the translucency, the click
// handler, the state operations and the drawing of frame and caption.
//
// The states and their moves are StateButton's; a press on a disabled image
// button does nothing. The frame shown for a state is (state + 3) mod 4
// (normal 0, hover 1, pressed 2, disabled 3), the last frame when the picture
// has fewer.
//
// Windows hit-test their buttons themselves (HitTest: all four edges excluded)
// and pass them the mouse: Hover on a move over the button, Press on a left
// press, OnLButtonUp on the release; the mouse-move routing ends the hover
// through OnMouseLeave once the pointer has left the button.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/WTypes.h"
#include "ui/CaptionLabel.h"
#include "ui/StateButton.h"

class DescPopup;
class WCanvas;
class WSprite;

// The game's tooltip, where buttons show their tips when no popup is given; set
// by the game at start-up.
extern std::function<DescPopup*()> g_gameTooltip;

class ImageButton : public CaptionLabel, public StateButton {
public:
    static constexpr int kTipSize = 100;  // 99 bytes and the terminator
    static constexpr int kTipGap = 22;    // the tip box's top below the button's bottom edge

    ImageButton(MenuWindow* owner, int x, int y, int w, int h, const char* caption, const char* face, int weight,
                int height, int width, int vertical, int option);
    ~ImageButton() override;

    // Moves the button inside its window.
    void SetPos(int x, int y);
    // Keeps at most the first 99 bytes of the text (no character cut in two);
    // an empty or null text means no tip.
    void SetTip(const char* text);

    // The owner's steps (with StateButton's HitTest and Press). The pointer moved over the button: hover state, registered as the hovered
    // button, the tip shown through `popup` (the game's tooltip when not given).
    void Hover(WPARAM wParam, LPARAM lParam, DescPopup* popup);
    void Hover(WPARAM wParam, LPARAM lParam);
    // Anchors `popup` under the button, centred on it, and copies the tip in.
    // Nothing when the tip is empty or there is no popup.
    void ShowTip(DescPopup* popup) const;

    // The frame index shown for the current state among `count` frames; -1 when
    // there is none.
    int FrameFor(int count) const;

    // How the button looks in a state (StateButton's), drawn with the window's
    // `alpha`: the frame's picture (null when it cannot be drawn) and the alpha
    // it is drawn with, the caption's colour and its shift right and down.
    struct Look {
        WSprite* picture;
        int frame;  // the frame index, also the caption's colour index (0 without frames)
        int alpha;
        uint32_t colour;
        int shift;
    };
    Look LookIn(int state, int alpha);

    char tip[kTipSize] = {};
    // 1 = drawn with the alpha the window gives, except under a caption in the
    // hover or pressed colour: that caption is read on the whole picture.
    uint8_t translucent = 0;

protected:
    // The number of frames and frame i (null when it cannot be drawn).
    virtual int PictureCount() const = 0;
    virtual WSprite* Picture(int i) = 0;
    // The draw shared by both buttons: caption first (its box moved by
    // (captionDx, captionDy) from the button's origin), then the frame in mode 3.
    int DrawButton(WCanvas* canvas, int x, int y, int alpha, int captionDx, int captionDy);
    // The frame alone at the button's own position (no window origin).
    void DrawPictureAt(WCanvas* canvas, int alpha);
};
