// EditBox: the single-line text entry of the windows and front-end screens
// (account and password fields, amounts, names, search texts).
//
// The box holds at most 255 bytes of UTF-8 text and a byte caret that always
// rests at the start of a character. Typed characters arrive one byte at a time
// (the character messages carry one byte each); the box gathers the bytes of a
// multi-byte character and inserts it whole, only when all of it fits, so a
// character is never split by the length limit.
//
// A window keeps its boxes, hit-tests them and draws them from its own Draw. A
// click inside a box: the window calls SetEditFocus(box, kEditKindBox) and then
// OnLButtonDown; keys and characters reach the box through the application's
// keyboard routing afterwards. Windows read and write text, colour, focused,
// password and on_enter directly.
//
// In password mode every byte shows as '*', the text never goes to the
// clipboard, and every byte the text gave up is wiped (cleared, deleted, replaced
// or when the box goes).
#pragma once
#include <cstdint>
#include <functional>

#include "core/EditFocus.h"
#include "engine/FontFaces.h"
#include "engine/WFont.h"
#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/TypedChar.h"

class MenuWindow;
class WCanvas;

// The text buffer shared by all edit boxes: Submit copies the text here before
// calling on_enter. Use or copy it before the next submit.
constexpr int kEditBoxTextSize = 256;
extern char g_editBoxText[kEditBoxTextSize];

class EditBox : public EditControl {
public:
    static constexpr int kTextSize = kEditBoxTextSize;
    static constexpr int kMaxTextLen = kTextSize - 1;
    static constexpr int kNoMaxValue = -1;
    // Paste takes at most this many bytes of the clipboard's text.
    static constexpr int kMaxPasteLen = 251;
    static constexpr int kBlinkPhases = 5;
    static constexpr int kBlinkShown = 3;   // the caret shows in phases below this
    static constexpr int kEndCaretLen = 8;  // length of the caret after the text
    // The caret after the text needs this much of it inside the field; the
    // rest is cut at the field's edge rather than hide a character.
    static constexpr int kEndCaretRoom = 2;
    static constexpr int kSelectAlpha = 130;

    // Key and character codes the box handles.
    static constexpr int kKeyBack = 8;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyEnd = 35;
    static constexpr int kKeyHome = 36;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDelete = 46;
    static constexpr int kCharSelectAll = 1;  // Ctrl+A
    static constexpr int kCharCopy = 3;       // Ctrl+C
    static constexpr int kCharEnter = 13;
    static constexpr int kCharPaste = 22;  // Ctrl+V

    using EnterCallback = std::function<void(const char*)>;

    // `maximum` > 0 makes the length limit 255 bytes; 0 (what every window
    // passes) or less limits the text to what fits the width.
    EditBox(MenuWindow* owner, int x, int y, int width, int height, int maximum);
    ~EditBox() override;
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    // Text cleared (all bytes), caret, scroll and blink 0.
    void Reset();
    // Replaces the text (at most 255 bytes, cut before a character that does not
    // fit); scroll 0, caret at the end. In numeric mode with a maximum value, a
    // number above it becomes the maximum. Null counts as "".
    void SetText(const char* value);
    // Every byte through InsertChar: the typing rules apply.
    void InsertText(const char* value);
    // One typed byte at the caret (see the .cpp for the rules).
    void InsertChar(uint8_t c);
    // Text cleared (all bytes), caret and scroll 0.
    void Clear();
    void CaretHome();
    void CaretEnd();
    void CaretLeft();
    void CaretRight();
    void Backspace();
    void Delete();

    // 1 at a one-byte character or at or past the end, 0 at the first byte of
    // a longer character, -1 inside a character.
    int CharClass(int pos) const;
    // The first byte drawn: scroll, moved back to the start of the character
    // when it falls inside one.
    int GetScrollStart() const;

    // The whole text onto the clipboard (never in password mode).
    void Copy();
    // The clipboard's text (at most 251 bytes, whole characters) typed in.
    void Paste();
    // Copies the text into g_editBoxText and calls on_enter with it, when set.
    void Submit();

    int OnKeyDown(int vkey, LPARAM lParam) override;
    int OnChar(int ch, LPARAM lParam) override;
    // Places the caret at the clicked column (x in the low word of lParam, in
    // the frame the box was last drawn in) and takes focus.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);

    void SetNumeric(int flag) { numeric = flag; }
    // The largest number a numeric box holds; kNoMaxValue (any negative value)
    // leaves only the int range. A maximum of 0 holds the box at 0.
    void SetMaxValue(int value) { max_value = value < 0 ? kNoMaxValue : value; }
    // The number a numeric box holds: 0 when it holds none, otherwise within
    // 0..its maximum, so that a long row of digits never wraps.
    int Number() const;
    // Moves the box (relative to its window) and marks it for repaint.
    void SetPos(int x, int y);

    // Draws at (box x + wx, box y + wy); `thickness` + 1 lines make the caret
    // after the text. Returns 0.
    int Draw(WCanvas& canvas, int wx, int wy, int thickness);
    // Draws at (box x, box y) with the select-all highlight. Returns 0.
    int DrawAbsolute(WCanvas& canvas);

    int Length() const;
    // The typing limit in bytes (1..255 for a usable box).
    int Limit() const;
    // The font's cell height (never 0).
    int FontHeight() const;

    ControlGeom geometry;
    char text[kTextSize] = {};
    int visible_chars = 0;
    uint8_t password = 0;
    int caret = 0;
    int scroll = 0;
    int blink = 0;
    uint8_t& focused = focus;  // the keyboard flag the focus routing clears
    uint32_t colour = 0xFFFFFF;
    WFont font;
    HFONT gdi_font = nullptr;
    int max_len = 0;
    int numeric = 0;
    int max_value = kNoMaxValue;
    WBitmap sel_bitmap;
    uint8_t select_all = 0;
    EnterCallback on_enter;
    // A second limit, as the server counts the text (ServerTextWidth: a Chinese
    // character 2, an ASCII one 1); 0 = none. A character that would pass it is
    // refused and on_full is called, so that the player is told the limit.
    int server_width_limit = 0;
    std::function<void()> on_full;

private:
    // The first byte of the shown character under the pixel column `px` (in the
    // frame the box was last drawn in): the first shown one left of the box,
    // the text's end right of its last.
    int CharacterAt(int px);
    // Inserts one whole character at the caret when it fits.
    void InsertSequence(const uint8_t* bytes, int len);
    // Removes `count` bytes at `at`, wiping the bytes the text gave up.
    void RemoveBytes(int at, int count);
    void ApplyMaxValue();
    // The byte after the character at `pos`, and the first byte of the one
    // before it (0 at the start).
    int NextCharacter(int pos) const;
    int PreviousCharacter(int pos) const;
    // The pixels the characters from byte `from` up to `to` take as drawn.
    int ShownWidth(int from, int to);
    // Moves the first shown character so that the caret shows inside the field.
    void KeepCaretInView();
    int MaxNumber() const;  // the maximum, or the int range's top without one
    // The shared drawing of both variants; `absolute` draws the select-all
    // block, `endLines` is the number of caret lines after the text.
    void DrawAt(WCanvas& canvas, int x, int y, int endLines, bool absolute);

    TypedChar typed_;  // a character still being typed
};
