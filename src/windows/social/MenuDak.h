// MenuDak: the message board window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuDak : public GameWindow {
public:
    MenuDak(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDak() override;

    using GameWindow::Open;  // the reset stays callable beside the record's Open
    void Open(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
