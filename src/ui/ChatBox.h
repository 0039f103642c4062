// ChatBox: the game's message box. Every part of the client prints a line to the
// player through AddMessage.
//
// A message is broken into stored lines when it is added (ChatLineRing): colour
// escapes, link tokens and emote codes are kept whole, lines wrap by pixel
// width, and every line keeps its time, the value given with the message (the
// sender's player id for chat lines, 0 otherwise) and whether it holds a big
// emote (it then takes two rows). Byte 0 of a stored line is a marker: 1 when
// the message began with '#' (chat lines start with their channel icon code).
//
// The box has two panes: the normal pane at the bottom follows the newest lines;
// while the player scrolls back, a scroll-back pane at the top shows older lines
// above a blinking separator. The box draws at its own position in the game
// area; Draw adds a window offset. Hit tests take points in the same frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/ChatLineFeed.h"
#include "ui/ChatLineRing.h"
#include "ui/ControlGeom.h"

struct ChatLineStyle;
class EmoteIconSet;
class MenuWindow;
class WCanvas;
class WFont;

// The separator's blink phase, shared by every chat box.
extern int g_chatBlinkCounter;

class ChatBox : public ChatLineFeed {
public:
    static constexpr int kFontHeight = 13;
    static constexpr int kGapRows = 4;
    static constexpr int kMinPageRows = 4;
    static constexpr int kBackPaneMinLines = 200;  // smaller rings show no scroll-back pane
    static constexpr int kTagCharWidth = 7;
    static constexpr int kTagMaxChars = 19;
    static constexpr int kTagMaxWidth = 133;
    static constexpr int kTextTop = 15;  // the normal pane's text sits this far below its row

    // One stored line as callers read it: the text without the marker byte.
    struct Line {
        std::string text;
        int line_value = 0;
    };
    // The stored lines, oldest first, read through the ring.
    class StoredLines {
    public:
        explicit StoredLines(const ChatBox& box) : box_(box) {}
        class iterator {
        public:
            iterator(const ChatBox* box, int k) : box_(box), k_(k) {}
            Line operator*() const { return box_->StoredLine(k_); }
            iterator& operator++() {
                ++k_;
                return *this;
            }
            bool operator==(const iterator& o) const { return k_ == o.k_; }
            bool operator!=(const iterator& o) const { return k_ != o.k_; }

        private:
            const ChatBox* box_;
            int k_;
        };
        iterator begin() const { return iterator(&box_, 0); }
        iterator end() const { return iterator(&box_, box_.LineCount()); }
        int size() const { return box_.LineCount(); }
        bool empty() const { return box_.LineCount() == 0; }
        Line front() const { return box_.StoredLine(0); }
        Line back() const { return box_.StoredLine(box_.LineCount() - 1); }

    private:
        const ChatBox& box_;
    };

    // The emote set may be null: the global set is then used when it exists.
    ChatBox(MenuWindow* owner, int x, int y, int width, int height, EmoteIconSet* emoteSet);
    ChatBox(MenuWindow* owner, int x, int y, int width, int height);
    ~ChatBox();
    ChatBox(const ChatBox&) = delete;
    ChatBox& operator=(const ChatBox&) = delete;

    // Allocates the ring (see ChatLineRing::SetCapacity), then Clear.
    void SetCapacity(int lineCount, int lineLength);
    // Every line emptied; views 0; scroll-back mode off.
    void Clear();
    // Breaks the text into stored lines, each with `value`; the normal pane
    // then shows the newest lines. Null or empty texts store nothing.
    void AddMessage(const char* text, int value);
    // Starts a fresh empty line and shows it alone in the normal pane.
    void ClearScreen();

    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void ScrollToTop();
    void ScrollToEnd();
    void UpdateScrolledFlag();
    // Rows of the normal pane (0..page_rows - 4); the rest above the gap is
    // the scroll-back pane.
    void SetShownLines(int n);
    // The top line for a pane of n rows ending with the newest line: the
    // earliest from which every line up to the newest fits its rows.
    int TopLineFor(int n) const;

    // Draws at the box's position moved by (dx, dy). Returns 1.
    int Draw(WCanvas* canvas, int dx, int dy);
    // Returns 1 when there are no line buffers, else 0.
    int DrawAbsolute(WCanvas* canvas);

    bool HitBox(int x, int y) const;
    // The stored line under the point and whether the point lies on the upper
    // row of a double-height line.
    bool HitTestLine(int x, int y, int* line, int* upperRow) const;
    // The element (link, emote or character) under the point: its line and its
    // byte offset in the line's buffer.
    bool FindElementAt(int x, int y, int* line, int* offset) const;
    // A player link under the point: its first number and its name (at most
    // size - 1 bytes; skipped when name or size is 0).
    bool HitTestPlayerLink(int x, int y, int* number, char* name, int size) const;
    bool HitTestItemLink(int x, int y, int* first, int* second, int* third) const;
    // Pixel width of the line's sender tag (the text before ESC ']').
    int GetTagWidth(int line) const;
    // Appends every stored line, oldest first, one per text line. False when
    // the file cannot be opened.
    bool SaveToFile(const char* path) const;

    int LineCount() const { return ring.Count(); }
    // Stored line k (0 = oldest), for readers of the whole box.
    Line StoredLine(int k) const;
    int FontHeight() const { return kFontHeight; }

    ControlGeom geom;
    ChatLineRing ring;
    int sep_top = 0;
    int sep_bottom = 0;
    int page_rows = 0;
    int view = 0;
    int back_view = 0;
    int shown_rows = 0;
    int back_rows = 0;
    int gap_rows = kGapRows;
    int shadow = 1;
    int chars_per_line = 0;
    uint8_t scrolled_back = 0;
    uint32_t default_colour = 0xFFFFFF;
    int line_h = kFontHeight + 4;
    uint8_t changed = 1;  // set by every change; the game screen clears it after drawing

    StoredLines lines{*this};

private:
    // A pane of n rows is the rows drawn: a line with a big emote takes two.
    // Each pane shows at least one line while it has a row.
    int RowsOf(int line) const { return ring.double_row[size_t(line)] ? 2 : 1; }
    // The top line of a pane of n rows whose last line is the one before `end`.
    int PageEndingAt(int end, int n) const;
    // Lines a pane of n rows from `from` shows.
    int LinesFrom(int from, int n) const;
    // The rows of a pane of `n` rows left empty above its lines from `from`:
    // lines that do not fill their pane sit at its foot, the newest last.
    int EmptyRowsAbove(int from, int n) const;
    // Draws the lines a pane of n rows from `from` shows, from row top `y`.
    void DrawPane(WCanvas& canvas, int from, int n, int y, const ChatLineStyle& style);
    // Walks from `from` towards cur for the line holding `row`.
    bool FindRow(int from, int row, int* line, int* upperRow) const;
};
