// MenuGourdChannel: the gourd channel window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuGourdChannel : public GameWindow {
public:
    MenuGourdChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourdChannel() override;

    void UpdateEntry(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
