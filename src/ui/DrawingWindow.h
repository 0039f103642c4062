// The window being drawn: the innermost window whose DrawNamed runs on the
// calling thread (null outside a window's drawing). A test that watches what a
// frame draws names the window with it.
#pragma once

class MenuWindow;

const MenuWindow* DrawingWindow();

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
