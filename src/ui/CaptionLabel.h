// CaptionLabel: the caption part that the image buttons (MenuButton,
// PictureButton) begin with: the button's geometry and a short caption drawn
// glyph by glyph in a colour chosen by the frame the button shows.
//
// It is not a control of its own. The buttons set `color_index` from the frame
// they draw (0 normal, 1 hover, 2 pressed, 3 disabled) and call DrawCaption
// before their picture, so the caption stays on top.
#pragma once
#include <cstdint>

#include "ui/ControlGeom.h"

class MenuWindow;
class WCanvas;
class WFont;
struct FontDesc;

class CaptionLabel {
public:
    static constexpr int kCaptionSize = 30;  // 29 bytes and the terminator
    static constexpr int kMaxCaptionLen = kCaptionSize - 1;
    static constexpr int kColorCount = 4;
    static constexpr int kVerticalGap = 2;  // extra pixels between stacked glyphs

    // Places the label. A caption of 1..29 bytes is kept; a longer one is dropped
    // whole. With a caption (even a dropped or empty one) the font of the given
    // height, width, weight, option and face (null = the default face) is taken
    // from g_fontCache; with a null caption no font is taken.
    CaptionLabel(MenuWindow* owner, int x, int y, int w, int h, const char* caption, const char* face, int weight,
                 int height, int width, int vertical, int option);
    CaptionLabel(const CaptionLabel&) = delete;
    CaptionLabel& operator=(const CaptionLabel&) = delete;

    // font = the shared font of the description; true when there is one.
    bool SetFont(const FontDesc& desc);
    // Recomputes the font metrics and the caption's offset inside w x h, centred.
    // Nothing happens without a font or a caption.
    void CenterCaption();
    // Sets colour `index` (0..3) to 0xRRGGBB; another index changes nothing.
    // Returns the index.
    int SetStateColor(int index, uint32_t rgb);
    // Draws the caption with its first glyph box at (x + caption_x, y + caption_y),
    // in state_colors[color_index], one pixel right and down when color_index is
    // pressed_index. Nothing when the caption is hidden or empty.
    void DrawCaption(WCanvas* canvas, int x, int y);

    ControlGeom geom;
    uint8_t caption_hidden = 0;  // 1 = the picture fell back to the default one
    int color_index = 0;         // 0..3, follows the frame drawn
    int pressed_index = 2;       // the colour index drawn shifted by (1, 1)
    uint32_t state_colors[kColorCount] = {0x000000, 0xFFFFFF, 0xFFFFFF, 0x4C4C4C};
    int caption_len = 0;  // bytes, 0..29
    int caption_x = 0;    // offset of the first glyph box inside the button
    int caption_y = 0;
    int half_height = 0;
    int font_height = 0;
    int vertical = 0;       // 1 = glyphs stacked top to bottom
    WFont* font = nullptr;  // shared, from g_fontCache; not owned
    char caption[kCaptionSize] = {};
};
