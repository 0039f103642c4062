// The window being drawn: the innermost window whose DrawNamed runs on the
// calling thread (null outside a window's drawing). A test that watches what a
// frame draws names the window with it.
#pragma once

class ImageButton;
class MenuWindow;

const MenuWindow* DrawingWindow();

// Sees each window right after its DrawNamed drew it (null in the game: one
// test of a pointer per window), so that a test can judge what it showed.
using WindowDrawnObserver = void (*)(MenuWindow& window);
extern WindowDrawnObserver g_windowDrawnObserver;

// The rectangle of the control whose texts are being drawn (a list, a text
// box, an edit field): its texts are meant to lie inside it. Null outside such
// a control's drawing. `what` names the kind of control.
struct TextHolder {
    int x, y, w, h;  // on the canvas drawn on
    const char* what;
    // The button whose caption is drawn (null for other holders): it tells how
    // the caption looks in the states not drawn now.
    ImageButton* button = nullptr;
};
const TextHolder* DrawingHolder();
// Names the holder of the texts drawn while it lives (the innermost wins).
class TextHolderScope {
public:
    TextHolderScope(int x, int y, int w, int h, const char* what, ImageButton* button = nullptr);
    ~TextHolderScope();
    TextHolderScope(const TextHolderScope&) = delete;
    TextHolderScope& operator=(const TextHolderScope&) = delete;

private:
    TextHolder holder_;
    const TextHolder* outer_;
};

// Whether the text being drawn is the caption of an inactive control (a
// disabled button): such a text is meant to read as faded.
bool DrawingInactiveText();
// Marks the texts drawn while it lives as inactive (when `inactive`).
class InactiveTextScope {
public:
    explicit InactiveTextScope(bool inactive);
    ~InactiveTextScope();
    InactiveTextScope(const InactiveTextScope&) = delete;
    InactiveTextScope& operator=(const InactiveTextScope&) = delete;

private:
    bool outer_;
};
