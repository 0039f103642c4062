// ScrolledText: a window's text that lives in its own area (a text box) with a
// bar beside it that scrolls it when the text is longer than the area, so that
// a long description never runs over what the window draws below it.
#pragma once
#include <string>

class ScrollBar;
class TextBox;
class WCanvas;

// Makes `bar` scroll `box`: its page is the rows the box shows.
void LinkScrolledText(TextBox& box, ScrollBar& bar);
// Puts `text` (null: none) into `box` when it is not the text `shown` holds
// already: its first page in view, the bar's range its page starts. Returns
// whether the box has a text.
bool ShowScrolledText(TextBox& box, ScrollBar& bar, std::string& shown, const char* text);
// The box at the window's place (wx, wy) and its bar.
void DrawScrolledText(WCanvas* canvas, TextBox& box, ScrollBar& bar, int wx, int wy);
