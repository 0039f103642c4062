#include "ui/ScrolledText.h"

#include <algorithm>

#include "ui/ScrollBar.h"
#include "ui/TextBox.h"

void LinkScrolledText(TextBox& box, ScrollBar& bar) {
    bar.page = std::max(box.page_rows, 1);
    bar.SetChangeCallback([&box](int line, int) { box.ScrollToLine(line); });
    bar.SetLineCount(0);
}

bool ShowScrolledText(TextBox& box, ScrollBar& bar, std::string& shown, const char* text) {
    if (!text) text = "";
    if (shown == text) return !shown.empty();
    shown = text;
    box.Clear();
    box.AddText(text);
    box.ScrollToTop();
    bar.SetLineCount(box.PageStarts());
    bar.SetLine(0);
    return !shown.empty();
}

void DrawScrolledText(WCanvas* canvas, TextBox& box, ScrollBar& bar, int wx, int wy) {
    box.Draw(canvas, wx, wy);
    bar.Draw(canvas);  // a bare track while the text fits
}
