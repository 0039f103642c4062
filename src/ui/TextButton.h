// TextButton: a button that is only a line of text in a colour per state, with
// its own font; the answer options of the NPC dialogue.
//
// States as the image buttons (StateButton) with one difference: a press runs
// on_click in every state, disabled included.
// Colours by state: 0 grey 0xA0A0A0, 1 white (or the colour an escape in the
// text chose), 2 red, 3 black. While the pointer is over it, the button is
// registered in g_hoverTextButton.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/FontFaces.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/StateButton.h"

class MenuWindow;
class WCanvas;
class WFont;

class TextButton : public StateButton {
public:
    static constexpr int kTextSize = 128;  // 127 bytes and the terminator

    // Its font: Tahoma, 13 pixels, weight 400; in Big5 display mode the 12-pixel
    // 細明體 face.
    TextButton(MenuWindow* owner, int x, int y, int w, int h);
    ~TextButton() override;
    TextButton(const TextButton&) = delete;
    TextButton& operator=(const TextButton&) = delete;

    // Takes the first 127 bytes of the text without CR bytes and colour escapes:
    // ESC and a colour letter set the normal colour (it starts white again on
    // every call), ESC and another byte are dropped, an ESC at the very end ends
    // the text. A null text clears it.
    void SetText(const char* text);

    // Draws the text in the colour of the state, centred vertically in the
    // button, one pixel right and down while pressed. Returns 0.
    int Draw(WCanvas* canvas, int x, int y);

    // The owner's steps (with StateButton's HitTest and Press): Hover =
    // OnMouseMove and registration as the hovered text button.
    void Hover(WPARAM wParam, LPARAM lParam);

    ControlGeom geom;
    char text[kTextSize] = {};
    uint32_t state_colors[4] = {0xA0A0A0, 0xFFFFFF, 0xFF0000, 0x000000};
    std::unique_ptr<WFont> font;
    HFONT hfont = nullptr;  // owned; the description under `font`
};
