// MenuCompoundWnd: the crafting window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/RecordInbox.h"

class MenuCompoundWnd : public GameWindow {
public:
    MenuCompoundWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCompoundWnd() override;

    void OnProductMessage(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
