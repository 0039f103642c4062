// ImageButton: what MenuButton (frames of one animation) and PictureButton (one
// picture per state) share: the state, the tip, the translucency, the click
// handler, the state operations and the drawing of frame and caption.
//
// States: 0 disabled, 1 normal, 2 hover, 3 pressed. Windows write 0 or 1 into
// `state` (and set geom.dirty) to disable and enable a button; the operations
// below move it between 1, 2 and 3. The frame shown for a state is
// (state + 3) mod 4 (normal 0, hover 1, pressed 2, disabled 3), the last frame
// when the picture has fewer.
//
// Windows hit-test their buttons themselves (HitTest: all four edges excluded)
// and pass them the mouse: Hover on a move over the button, Press on a left
// press, OnLButtonUp on the release; the mouse-move routing ends the hover
// through OnMouseLeave once the pointer has left the button.
#pragma once
#include <cstdint>
#include <functional>

#include "core/InputState.h"
#include "engine/WTypes.h"
#include "ui/CaptionLabel.h"

class DescPopup;
class WCanvas;
class WSprite;

// The game's tooltip, where buttons show their tips when no popup is given; set
// by the game at start-up.
extern std::function<DescPopup*()> g_gameTooltip;

class ImageButton : public CaptionLabel, public HoverButton {
public:
    static constexpr int kTipSize = 100;    // 99 bytes and the terminator
    static constexpr int kTipGap = 22;      // the tip box's top below the button's bottom edge
    static constexpr int kClickSound = 1000;

    ImageButton(MenuWindow* owner, int x, int y, int w, int h, const char* caption, const char* face, int weight,
                int height, int width, int vertical, int option);
    ~ImageButton() override;

    // State operations. wParam and lParam are not read; each sets geom.dirty.
    // Move: normal becomes hover. Returns 0.
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    // Leave: hover and pressed become normal.
    void OnMouseLeave(WPARAM wParam, LPARAM lParam) override;
    // Press: an enabled button becomes pressed and then runs on_click (at the
    // press, not at the release); a disabled one does nothing. Returns 0.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    // Release: an enabled button becomes hover. Returns 0.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);

    // Moves the button inside its window.
    void SetPos(int x, int y);
    // Keeps at most the first 99 bytes of the text (no character cut in two);
    // an empty or null text means no tip.
    void SetTip(const char* text);

    // The owner's steps. (px, py) relative to the window: on the button when
    // strictly inside its rectangle.
    bool HitTest(int px, int py) const;
    // The pointer moved over the button: hover state, registered as the hovered
    // button, the tip shown through `popup` (the game's tooltip when not given).
    void Hover(WPARAM wParam, LPARAM lParam, DescPopup* popup);
    void Hover(WPARAM wParam, LPARAM lParam);
    // Anchors `popup` under the button, centred on it, and copies the tip in.
    // Nothing when the tip is empty or there is no popup.
    void ShowTip(DescPopup* popup) const;
    // A left press on the button: the click sound, then OnLButtonDown when a
    // handler is set. Returns 1 (the window took the press). The handler may
    // delete the button: nothing of it is touched afterwards.
    int Press(WPARAM wParam, LPARAM lParam);

    // The button's rectangle in game-area coordinates (its window's position added).
    void GetHoverRect(int& left, int& top, int& width, int& height) const override;

    // The frame index shown for the current state among `count` frames; -1 when
    // there is none.
    int FrameFor(int count) const;

    int state = 1;
    char tip[kTipSize] = {};
    uint8_t translucent = 0;         // 1 = drawn with the alpha the window gives
    std::function<void()> on_click;  // runs at the press

protected:
    // The number of frames and frame i (null when it cannot be drawn).
    virtual int PictureCount() const = 0;
    virtual WSprite* Picture(int i) = 0;
    // The draw shared by both buttons: caption first (its box moved by
    // (captionDx, captionDy) from the button's origin), then the frame in mode 3.
    int DrawButton(WCanvas* canvas, int x, int y, int alpha, int captionDx, int captionDy);
    // The frame alone at the button's own position (no window origin).
    void DrawPictureAt(WCanvas* canvas, int alpha);

    int OwnerX() const;
    int OwnerY() const;
};
