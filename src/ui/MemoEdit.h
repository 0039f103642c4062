// MemoEdit: the multi-line text area of the private chat window, the character
// sheet and other windows: at most 1,279 bytes of UTF-8 wrapped into at most 128
// lines, with a byte caret that rests at the start of a character, a read-only
// mode and outlined glyphs.
//
// Lines wrap between words (the spaces at a break stay at the end of the line
// before it), measured by the glyphs the memo draws, so that a line never runs
// past the field; a word wider than a line breaks between two of its
// characters; a line feed ends a line. Each line is one row of the field. line_start[i] is the byte index of
// line i's start plus 1 (0 = no such line). A window gives the memo the
// keyboard with SetEditFocus(memo, kEditKindMemo).
#pragma once
#include <cstdint>
#include <functional>

#include "core/EditFocus.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/TypedChar.h"

class MenuWindow;
class ScrollBar;
class WCanvas;
class WFont;

class MemoEdit : public EditControl {
public:
    static constexpr int kTextSize = 1280;
    static constexpr int kMaxText = kTextSize - 1;  // SetText keeps at most this many bytes
    static constexpr int kMaxTyped = 1278;          // typing stops at this many bytes
    static constexpr int kMaxLines = 128;
    static constexpr int kMaxPaste = 1275;
    static constexpr int kFontHeight = 12;
    static constexpr int kBlinkPhases = 5;
    static constexpr int kBlinkShown = 3;
    static constexpr int kCaretLen = 8;
    // A line leaves this much of the field for the caret after its text.
    static constexpr int kEndCaretRoom = 2;

    static constexpr int kKeyBack = 8;
    static constexpr int kKeyPageUp = 33;
    static constexpr int kKeyPageDown = 34;
    static constexpr int kKeyEnd = 35;
    static constexpr int kKeyHome = 36;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyDelete = 46;
    static constexpr int kCharCopy = 3;
    static constexpr int kCharEnter = 13;
    static constexpr int kCharPaste = 22;

    MemoEdit(MenuWindow* owner, int x, int y, int width, int height);
    ~MemoEdit() override;
    MemoEdit(const MemoEdit&) = delete;
    MemoEdit& operator=(const MemoEdit&) = delete;

    // Text, caret and view cleared; one empty line.
    void Clear();
    // Puts `bar` on the memo's view before a frame: its lines are the views
    // the memo can show, its page the lines shown, its place the view's
    // (typing and the memo's own keys move the view, the bar follows). The
    // bar's change callback moves the view: ScrollsWith.
    void FollowWith(ScrollBar& bar);
    // Makes `bar` move the memo's view when the player moves it; the page
    // keys then page the memo through the bar (the window's scrolling keys),
    // not twice.
    void ScrollsWith(ScrollBar& bar);
    // Replaces the text ("^N" becomes a line feed; at most 1,279 bytes and 128
    // lines kept); the caret goes to the end and the last lines show.
    void SetText(const char* value);
    // Every byte typed in (line feeds kept), then the text re-wrapped.
    void InsertText(const char* value);
    // One typed byte; multi-byte characters go in whole.
    void InsertChar(uint8_t c);
    void NewLine();
    // Re-wraps from line `from` on; finds the caret's line and keeps it shown.
    void Rewrap(int from);

    void CaretLeft();
    void CaretRight();
    void CaretHome();
    void CaretEnd();
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void Backspace();
    void Delete();
    void Copy();
    void Paste();

    int OnKeyDown(int key, LPARAM lParam) override;
    int OnChar(int code, LPARAM lParam) override;
    // A click at (x, y), in points of the presented area the memo was last
    // drawn in: the caret goes before the character under it, or to its line's
    // end right of the line's text. Returns 1 when it was taken.
    int OnLButtonDown(int x, int y);
    // Draws the shown lines at (x + dx, y + dy). Returns 1.
    int Draw(WCanvas* canvas, int dx, int dy);

    int Length() const;
    // The byte index where line i starts, or -1 when there is no such line.
    int LineStart(int i) const;
    // The end of line i: the next line's start (its line feed excluded) or the
    // text's end.
    int LineEnd(int i) const;

    ControlGeom geom;
    char text[kTextSize] = {};
    int visible_lines = 0;
    int used_lines = 0;
    int caret = 0;
    int caret_line = 0;
    int first_line = 0;
    int line_start[kMaxLines] = {};
    int blink = 0;
    uint8_t read_only = 0;
    uint8_t& focused = focus;  // the keyboard flag the focus routing clears
    uint32_t colour = 0xFFFFFF;
    mutable WFont* font = nullptr;  // from the font cache, taken on first use
    uint8_t outline = 1;
    // A typing limit as the server counts the text (ServerTextWidth: a Chinese
    // character 2, an ASCII one or a line feed 1); 0 = none. A typed or pasted
    // character that would pass it is refused and on_full called, so that the
    // player is told the limit. SetText (a text from the program) is not cut.
    int server_width_limit = 0;
    std::function<void()> on_full;
    // The bytes typing and pasting may fill (a field whose text is kept in a
    // smaller buffer); 0 = kMaxTyped.
    int byte_limit = 0;

private:
    WFont* Font() const;
    // The pixels a line's text may fill.
    int WrapWidth() const;
    int CharStart(int pos) const;
    int LineOf(int pos) const;
    void KeepCaretShown();
    bool InsertBytes(const char* bytes, int n);
    void RemoveBytes(int at, int n);

    TypedChar typed_;  // a character still being typed
    bool paged_by_bar_ = false;
};
