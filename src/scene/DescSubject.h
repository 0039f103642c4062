// Descriptions on demand for the game's tooltip (DescPopup): the windows that
// describe their own slots (GameWindow::DescribeSlot) ask the server for a text
// they do not have yet.
#pragma once
#include <cstddef>

#include "ui/DescPopup.h"

using DescPopupText = DescPopup::Description;

// A description asked for on demand. `desc` holds the text, or nothing (never
// asked) or "X<seconds>" (asked at that time). When it was never asked for, or
// the request is more than 10 seconds old, `line` (with its CR LF) is sent and
// the marker written; true when a request went out.
bool AskDescription(char* desc, size_t cap, const char* line, long now_seconds);
