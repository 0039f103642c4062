// DescSubject: a game window that describes its own slots in the game's
// tooltip (DescPopup). The popup's subject is the window and a slot number the
// window chose; the game's describe hook asks the window for the text.
#pragma once
#include <cstddef>

#include "ui/DescPopup.h"

class MenuWindow;

using DescPopupText = DescPopup::Description;

class DescSubject {
public:
    virtual ~DescSubject();
    // Fills `out` for `slot`; false when the window has nothing there.
    virtual bool Describe(int slot, DescPopupText& out) = 0;
};

// The describe hook of the game's tooltip: subjects that are DescSubjects
// describe themselves; others have nothing.
bool DescribeSubject(MenuWindow* subject, int slot, DescPopupText& out);

// A description asked for on demand. `desc` holds the text, or nothing (never
// asked) or "X<seconds>" (asked at that time). When it was never asked for, or
// the request is more than 10 seconds old, `line` (with its CR LF) is sent and
// the marker written; true when a request went out.
bool AskDescription(char* desc, size_t cap, const char* line, long now_seconds);
