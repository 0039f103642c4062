// TextBox: the scrolling multi-line text area of the windows (message and
// prompt boxes, the quest log, the system message tabs, the private chat
// history) and the game screen's short-lived system line.
//
// The twin of ChatBox with one pane and no sender values: AddText breaks a text
// into stored lines by the same rules (ChatLineRing) with these differences: no
// marker byte, "^vip*" stays text, characters break at the whole pixel budget,
// only the break request and a full buffer end a line, and every big emote
// makes its line double height. Adding never moves the view; while the box is
// not scrolled, each draw moves the view one line on until the newest lines fit.
// In expiry mode a line is dropped once more than 8 seconds have passed since
// it was completed.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/WObject.h"
#include "ui/ChatLineFeed.h"
#include "ui/ChatLineRing.h"
#include "ui/ControlGeom.h"

class EmoteIconSet;
class MenuWindow;
class WCanvas;
class WFont;

class TextBox : public ChatLineFeed {
public:
    static constexpr int kFontHeight = 13;
    static constexpr int kRowStep = 16;
    static constexpr int kPageRowHeight = kFontHeight + 4;  // a page holds height / this rows
    static constexpr int kExpirySeconds = 8;
    static constexpr int kShadeW = 6;
    static constexpr int kShadeH = 14;

    // The emote set may be null: the global set is then used when it exists.
    TextBox(MenuWindow* owner, int x, int y, int width, int height, EmoteIconSet* emoteSet);
    ~TextBox();
    TextBox(const TextBox&) = delete;
    TextBox& operator=(const TextBox&) = delete;

    // Allocates the ring (see ChatLineRing::SetCapacity), then Clear.
    void SetCapacity(int lineCount, int lineLength);
    void Clear();
    // Breaks the text into stored lines; nothing for a null or empty text.
    void AddText(const char* text);

    // Stored lines. A page is the rows it draws: a line with a big emote takes
    // two. GetShownLineCount is the lines of the last page (the newest that fit
    // it), GetViewLineCount the lines of the page from the view.
    int GetLineCount() const;
    int GetShownLineCount() const;
    int GetViewLineCount() const;
    // The lines a page can start at (a scroll bar's line count: its last line
    // shows a full page); 0 when the text fits a page.
    int PageStarts() const;
    // scrolled = a page or more of lines lies below the view; returns it.
    int UpdateScrolledFlag();
    void ScrollUp();
    void ScrollDown();
    void ScrollToTop();
    // Puts the view on stored line n (0 = oldest). Returns n, or -1 (view
    // unchanged) when n is negative or no such line is stored.
    int ScrollToLine(int n);
    // The view's line number counted from the oldest; -1 when the ring is
    // empty or the view is on the oldest line.
    int GetViewLine() const;

    // Draws at the box's position moved by (dx, dy); `overrideColour` other
    // than -1 replaces the colour of every escape. Returns 1.
    int Draw(WCanvas* canvas, int dx, int dy, int64_t overrideColour = -1);
    // Returns 1 when there are no line buffers, else 0.
    int DrawAbsolute(WCanvas* canvas, int64_t overrideColour = -1);

    // x inside the box and y not below it (the caller checks the top).
    bool HitBox(int x, int y) const;
    // The stored line drawn at the point.
    bool HitTestLine(int x, int y, int* line, int* flag) const;
    bool FindElementAt(int x, int y, int* line, int* offset) const;
    // A quest link under the point and its three numbers.
    bool HitTestQuestLink(int x, int y, int* first, int* second, int* third) const;

    ControlGeom geom;
    ChatLineRing ring;
    uint8_t expiry = 0;
    int chars_per_line = 0;
    int page_rows = 0;
    int view = 0;
    uint8_t scrolled = 0;
    uint32_t default_colour = 0xFFFFFF;
    WBitmap shade;

private:
    int RowsOf(int line) const { return ring.double_row[size_t(line)] ? 2 : 1; }
    // Lines a page from `from` shows: those whose rows fit it, at least one.
    int LinesFrom(int from) const;
    // Rows of the stored lines from `from` on, counted up to `cap`.
    int RowsFrom(int from, int cap) const;
};
