#include "ui/ImageButton.h"

#include <algorithm>
#include <cstring>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "ui/ControlHolders.h"
#include "ui/DescPopup.h"
#include "ui/DrawScope.h"
#include "ui/DrawingWindow.h"
#include "ui/MenuWindow.h"

ImageButton::ImageButton(MenuWindow* owner, int x, int y, int w, int h, const char* text, const char* face, int weight,
                         int height, int width, int isVertical, int option)
    : CaptionLabel(owner, x, y, w, h, text, face, weight, height, width, isVertical, option),
      StateButton(geom, false) {}

ImageButton::~ImageButton() {
    // The mouse-move routing must never reach a button that is gone.
    if (g_hoverButton == this) g_hoverButton = nullptr;
}

void ImageButton::SetPos(int x, int y) {
    geom.x = x;
    geom.y = y;
    geom.dirty = 1;
}

void ImageButton::SetTip(const char* text) {
    std::memset(tip, 0, sizeof tip);
    if (text) CopyStringN(tip, text, kTipSize, kTipSize - 1);
}

std::function<DescPopup*()> g_gameTooltip;

void ImageButton::Hover(WPARAM wParam, LPARAM lParam, DescPopup* popup) {
    OnMouseMove(wParam, lParam);
    g_hoverButton = this;
    ShowTip(popup);
}

void ImageButton::Hover(WPARAM wParam, LPARAM lParam) {
    Hover(wParam, lParam, g_gameTooltip ? g_gameTooltip() : nullptr);
}

void ImageButton::ShowTip(DescPopup* popup) const {
    if (!popup || tip[0] == '\0') return;
    const int top = OwnerY() + geom.y + geom.h + kTipGap;
    popup->SetAnchor(top, top, OwnerX() + geom.x + geom.w / 2, 1);
    std::memset(popup->text, 0, sizeof popup->text);
    CopyStringN(popup->text, tip, int(sizeof popup->text), kTipSize - 1);
}

int ImageButton::FrameFor(int count) const {
    if (count <= 0) return -1;
    const int f = FrameOf(state);
    return f < count ? f : count - 1;
}

ImageButton::Look ImageButton::LookIn(int s, int alpha) {
    const int count = PictureCount();
    const int f = count <= 0 ? -1 : std::min(FrameOf(s), count - 1);
    const int index = f < 0 ? 0 : f;
    // A caption in the hover or pressed colour (light on the button's own
    // art) reads only on that art: under it the picture is drawn whole, not
    // blended with whatever the window shows behind the button.
    const bool captioned = caption_hidden == 0 && caption_len > 0 && font;
    const bool lit = captioned && (index == 1 || index == 2);
    return {Picture(f), index, translucent == 1 && !lit ? alpha : 255, state_colors[index < kColorCount ? index : 0],
            index == pressed_index ? 1 : 0};
}

int ImageButton::DrawButton(WCanvas* canvas, int x, int y, int alpha, int captionDx, int captionDy) {
    if (!canvas) return 0;
    DrawScope scope(canvas, geom, geom.dirty);
    canvas->change = uint8_t(geom.dirty != 0);
    if (geom.MovedTo(x, y)) canvas->change = 1;
    const Look look = LookIn(state, alpha);
    color_index = look.frame;
    {
        const InactiveTextScope faded(state == StateButton::kDisabled);
        // The caption is read on the button's own picture, in each state it
        // can be drawn in.
        const TextHolderScope on(x + geom.x, y + geom.y, geom.w, geom.h, "button", this);
        DrawCaption(canvas, x + geom.x + captionDx, y + geom.y + captionDy);
    }
    if (WSprite* picture = look.picture) {
        picture->SetUserData(look.alpha);
        canvas->SetPos(x + geom.x, y + geom.y);
        canvas->Draw(*picture, 3);
    }
    return 0;
}

void ImageButton::DrawPictureAt(WCanvas* canvas, int alpha) {
    if (!canvas) return;
    DrawScope scope(canvas, geom, geom.dirty);
    canvas->change = uint8_t(geom.dirty != 0);
    if (WSprite* picture = Picture(FrameFor(PictureCount()))) {
        picture->SetUserData(translucent == 1 ? alpha : 255);
        canvas->SetPos(geom.x, geom.y);
        canvas->Draw(*picture, 3);
    }
}
