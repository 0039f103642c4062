// ChatInput: the chat command line of the game screen.
//
// One line of UTF-8 of at most 252 units as the server counts them (a Chinese
// character 2, an ASCII one 1: ServerTextWidth) with a byte caret that rests at
// the start of a character and never inside a link token: link tokens (see
// LinkToken.h) are inserted, skipped, deleted and drawn as whole units, and
// copying or pasting reduces them to their names. Submitted lines go into a
// ring of 128 remembered lines recalled with Up and Down; with some bytes typed
// before the caret, Up and Down look only for lines that start with them.
//
// The game screen passes keys and characters to it while its `focused` flag is
// set; Enter copies the line into the edit boxes' shared buffer and calls
// on_submit with it (also for an empty line).
#pragma once
#include <cstdint>
#include <functional>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/TypedChar.h"

class MenuWindow;
class WCanvas;
class WFont;
struct FieldPieces;

class ChatInput {
public:
    // The limits below are server widths; a unit takes at most two bytes of
    // UTF-8 (a character of two units at most four), so the text holds them.
    static constexpr int kTextSize = 512;
    static constexpr int kHistorySize = 128;
    static constexpr int kMaxTyped = 252;    // typing stops at this width
    static constexpr int kMaxSetText = 255;  // SetText keeps at most this width
    static constexpr int kMaxLimit = 251;    // the largest SetMaxLength
    static constexpr int kMaxPaste = 251;
    static constexpr int kFontHeight = 12;
    static constexpr int kBlinkPhases = 5;
    static constexpr int kBlinkShown = 3;
    static constexpr int kEndCaretLen = 8;
    // The caret after the text needs this much of it inside the line.
    static constexpr int kEndCaretRoom = 2;
    static constexpr int kSelectAlpha = 130;

    static constexpr int kKeyBack = 8;
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyEnd = 35;
    static constexpr int kKeyHome = 36;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;
    static constexpr int kKeyDelete = 46;
    static constexpr int kCharSelectAll = 1;
    static constexpr int kCharCopy = 3;
    static constexpr int kCharEnter = 13;
    static constexpr int kCharPaste = 22;

    using SubmitCallback = std::function<void(const char*)>;

    ChatInput(MenuWindow* owner, int x, int y, int width, int height);
    ~ChatInput();
    ChatInput(const ChatInput&) = delete;
    ChatInput& operator=(const ChatInput&) = delete;

    // Text and every remembered line cleared; caret, scroll, newest, browse
    // and blink 0.
    void Reset();
    // Replaces the text (at most width 255, whole characters); caret at the end.
    void SetText(const char* value);
    // Esc: the line cleared; history browsing starts again from the newest.
    void Clear();
    // Inserts a text at the caret: link tokens whole (a token that does not fit
    // is refused whole), every other byte through InsertChar.
    void InsertText(const char* value);
    // One typed byte; the bytes of a multi-byte character are gathered and the
    // character goes in whole when it fits.
    void InsertChar(uint8_t c);
    // 0 = only the built-in limit; otherwise a width of at most 251.
    void SetMaxLength(int n);

    void CaretHome();
    void CaretEnd();
    void CaretLeft();
    void CaretRight();
    void Backspace();
    void Delete();
    void HistoryBack();
    void HistoryForward();
    void Submit();
    // The text with links reduced to names onto the clipboard.
    void Copy();
    // The clipboard's text (at most width 251) with links reduced to names.
    void Paste();

    // The first byte from which the text before byte n and the caret's room
    // fill the line's pixels (a token measured by its name's glyphs and never
    // cut); -1 when n lies outside the text.
    int ScrollFor(int n) const;
    // scroll, moved back to a character's start.
    int GetScrollStart() const;

    // Keys and characters; only while focused. Return 0.
    int OnKeyDown(int key, LPARAM lParam);
    int OnChar(int code, LPARAM lParam);
    // A click (x in the low word, y in the high word, in points of the
    // presented area the line was last drawn in) inside the line focuses it
    // and puts the caret before the character under it (a link token counts
    // whole), or at the end right of the text. Returns 1 when it was inside.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    // The byte the caret takes for a press at x `px`, measured by the widths
    // the last draw gave the shown characters.
    int CharacterAt(int px) const;

    // Draws at (x + dx, y + dy). Returns 1.
    int Draw(WCanvas* canvas, int dx, int dy);
    int DrawAbsolute(WCanvas* canvas);

    int Length() const;
    int FontHeight() const { return kFontHeight; }

    ControlGeom geom;
    char text[kTextSize] = {};
    char history[kHistorySize][kTextSize] = {};
    int caret = 0;
    int scroll = 0;
    int newest = 0;
    int browse = 0;
    int search = -1;
    int blink = 0;
    uint8_t focused = 0;
    uint32_t colour = 0xFFFFFF;
    mutable WFont* font = nullptr;  // from the font cache, taken on first use
    WBitmap sel_bitmap;
    uint8_t select_all = 0;
    int max_len = 0;
    SubmitCallback on_submit;
    // Called when a typed or pasted character is refused because the line is
    // full, so that the player is told the limit.
    std::function<void()> on_full;

private:
    WFont* Font() const;
    // Inserts bytes at the caret (moved out of any link first) when the whole
    // run fits the limits.
    bool InsertBytes(const char* bytes, int n);
    void RemoveBytes(int at, int count);
    void MoveCaretOutOfLink();
    // The start of the character holding byte pos.
    int CharStart(int pos) const;
    void DrawAt(WCanvas& canvas, int x, int y);
    // The pieces the line steps over: a character, or a link token whole.
    int PieceEnd(int pos) const;
    int PieceStart(int pos) const;
    // The pixels the piece at pos takes as drawn (a link: its name's glyphs).
    int PieceWidth(int pos) const;
    int ShownWidth(int from, int to) const;
    FieldPieces Pieces() const;
    // Moves the first shown piece so that the caret shows inside the line.
    void KeepCaretInView();

    TypedChar typed_;  // a character still being typed
};

// Copies `text` into `out` (at most size - 1 bytes, whole characters, always
// terminated) with every complete player and item link token replaced by its
// name; quest links and other text are kept as they are.
void ReduceLinksToNames(const char* text, char* out, int size);
