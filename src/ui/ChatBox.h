// ChatBox: the game's message box. Every part of the client prints a line to the
// player through AddMessage. This holds the lines; drawing, scrolling, links and
// emotes come with the toolkit's chat box.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "ui/ControlGeom.h"

class WCanvas;

class ChatBox {
public:
    struct Line {
        std::string text;
        int line_value = 0;  // the sender's player id for chat lines, 0 otherwise
    };

    ChatBox() = default;
    ChatBox(MenuWindow* owner, int x, int y, int w, int h) { geom.Init(owner, x, y, w, h); }

    // Adds a text; the value is stored with every line it produces.
    void AddMessage(const char* text, int value);
    // Empties the box.
    void Clear();
    // Keeps at most `lines` lines (the oldest go first).
    void SetCapacity(int lines, int lineBytes);
    void SetShownLines(int n) { shown_lines = n; }
    void Draw(WCanvas* canvas, int dx, int dy);

    int LineCount() const { return int(lines.size()); }

    ControlGeom geom;
    std::deque<Line> lines;
    int capacity = 300;
    int line_bytes = 300;
    int shown_lines = 7;
    uint8_t changed = 1;  // set when the lines change; the game screen clears it after drawing
};
