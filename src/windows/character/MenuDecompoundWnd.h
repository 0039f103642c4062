// MenuDecompoundWnd: the decompose window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/RecordInbox.h"

class MenuDecompoundWnd : public GameWindow {
public:
    MenuDecompoundWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDecompoundWnd() override;

    void SetTargetId(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
