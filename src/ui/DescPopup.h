// DescPopup: the game's tooltip, a framed box of coloured text drawn above
// everything else. It shows either the description of the slot under the mouse
// in its subject window, or a plain text that a window or the head-up display
// copied into `text`.
//
// The subject windows keep their own descriptions; the game sets `describe`,
// which asks the subject for the text of a slot and how to draw it. A
// description that is empty or starts with 'X' (requested, not yet received)
// is never shown.
//
// Texts hold colour escapes (ColorCode.h) and line feeds. Widths are counted in
// display columns: an ASCII character one, any other character two (a full
// glyph), so boxes fit Chinese and Latin text alike.
//
// Placement keeps boxes inside the 800 x 600 game area; the game area's origin
// on the canvas and the popup's own geom x, y are added to every position.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WFont.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"

class UiCursor;
class MenuWindow;
class TcaAnimation;
class WCanvas;
class WObject;

class DescPopup {
public:
    static constexpr int kTextSize = 500;
    static constexpr int kWorkSize = 1024;  // a description is copied into this much before drawing
    static constexpr int kScreenW = 800;
    static constexpr int kScreenH = 600;
    static constexpr int kMinLeft = 48;      // boxes left of this move right of the point
    static constexpr int kFollowIndent = 8;  // text indent of a box that follows the mouse
    static constexpr int kMaxMeasuredLines = 50;
    static constexpr int kCompareRightLimit = 920;
    static constexpr uint32_t kCompareRetrySeconds = 10;
    static constexpr int kFontHeight = 14;

    enum class Renderer { Centred, Left, Fixed };

    // What the subject window says about its hovered slot.
    struct Description {
        const char* text = nullptr;  // empty, null or starting with 'X': nothing is drawn
        Renderer renderer = Renderer::Centred;
        int columns = 0;  // box width of the fixed-width renderer, in half-glyph columns
        // The worn item to compare a bag item with: its position (> 0) and its
        // description buffer, which the popup fills with a request placeholder.
        int worn_pos = 0;
        char* worn_desc = nullptr;
        size_t worn_desc_size = 0;
    };
    // Fills `out` for the subject's slot; false when the subject has nothing
    // for that slot, in which case the popup shows its own `text`.
    using DescribeHook = std::function<bool(MenuWindow* subject, int slot, Description& out)>;
    // Sends one line (with its CR LF) to the server.
    using SendHook = std::function<void(const char* line)>;

    // The nine tooltip frame pictures (the game's), drawn around the text area.
    // Missing pictures are skipped.
    struct FramePictures {
        const WObject* fill = nullptr;
        const WObject* top = nullptr;
        const WObject* bottom = nullptr;
        const WObject* left = nullptr;
        const WObject* right = nullptr;
        const WObject* top_left = nullptr;
        const WObject* top_right = nullptr;
        const WObject* bottom_left = nullptr;
        const WObject* bottom_right = nullptr;
    };

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // Makes the 14-pixel font and loads the close and confirm icons from the open
    // packs ("menu/share/close.tca", "menu/share/confirm.tca"); a missing icon is
    // simply not drawn.
    DescPopup(MenuWindow* owner, int x, int y, int w, int h);
    virtual ~DescPopup();
    DescPopup(const DescPopup&) = delete;
    DescPopup& operator=(const DescPopup&) = delete;

    // Follow mode at the point (x in the low, y in the high 16 bits): no slot,
    // no text, no subject.
    void Clear(WPARAM wParam, LPARAM lParam);
    // Places the box: anchored non-zero fixes it at (top, bottom, centre x).
    void SetAnchor(int top, int bottom, int centreX, int anchored);

    // Draws what the popup describes now; called once per frame.
    void Draw(WCanvas* canvas);
    // A framed box with (x, y) at the corner `corner` (0 top-left, 1 top-right,
    // 2 bottom-left, 3 bottom-right), kept on the screen. Icon 1 puts the close
    // icon at the top-right, icon 2 adds a line with the confirm icon. An empty
    // text draws nothing and gives an empty rectangle.
    Rect DrawTextBox(WCanvas* canvas, int x, int y, const char* text, int corner, int icon, bool centred);
    // Width (widest line in columns x half the font height) and line count; an
    // empty text leaves both unchanged.
    void MeasureText(const char* text, int* width, int* lines) const;

    // Line height (font height + 2) and half a glyph.
    int LineHeight() const { return FontHeight() + 2; }
    int FontHeight() const;

    ControlGeom geom;
    int slot = 0;                   // hovered slot of the subject window, from 1; 0 = none
    int top = 0;                    // anchored: top edge; following: the pointer's x
    int bottom = 0;                 // anchored: lower limit (0 = same as top); following: the pointer's y - 16
    int centre_x = 0;               // anchored: horizontal centre of the box
    int anchored = 0;               // 0 = the box follows the mouse cursor
    MenuWindow* subject = nullptr;  // window whose slot is described; null = show `text`
    int last_left = 0;              // outer rectangle of the last centred box, frame included
    int last_top = 0;
    int last_width = 0;
    std::unique_ptr<TcaAnimation> close_icon;
    std::unique_ptr<TcaAnimation> confirm_icon;
    WFont font;
    char text[kTextSize] = {};  // plain text shown when there is no subject

    // Set by the game.
    const UiCursor* cursor = nullptr;  // the pointer the box follows
    FramePictures frame;
    DescribeHook describe;
    SendHook send_line;  // requests of worn-item descriptions

private:
    void DrawCentred(WCanvas* canvas, const char* s);
    void DrawLeft(WCanvas* canvas, const char* s);
    void DrawFixed(WCanvas* canvas, const char* s, int columns);
    void DrawComparison(WCanvas* canvas, const Description& d);
    // Vertical placement shared by the renderers.
    int BoxTop(int lines) const;
    // One line of text from s (up to LF or the end) at (x, y) in game-area
    // coordinates, white unless escapes say otherwise; returns the end of the line.
    const char* DrawLine(WCanvas* canvas, int x, int y, const char* s);
    // The frame and fill around a text area of cols x rows cells.
    void DrawFrame(WCanvas* canvas, int left, int top, int cols, int rows);
    void DrawPicture(WCanvas* canvas, const WObject* picture, int x, int y);
    // Pixel width of a line drawn with the font.
    int GlyphLineWidth(const char* s);

    HFONT gdi_font_ = nullptr;
    char work_[kWorkSize] = {};
};

// Visible characters of the first line of a text (up to LF or the end): colour
// escapes count nothing, a UTF-8 character counts one.
int CountLineChars(const char* text);
// Display columns of the first line: as CountLineChars, but a character beyond
// ASCII counts two.
int CountLineColumns(const char* text);

// The tooltip hook of the text controls: called with the control's tip and its
// top-left corner on the screen (x in the low, y in the high 16 bits). Null when
// no game screen takes tooltips.
using TooltipHook = void (*)(const char* text, LPARAM point);
extern TooltipHook g_tooltipHook;
