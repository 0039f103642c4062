// MenuErnie: the lottery window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuErnie : public GameWindow {
public:
    MenuErnie(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuErnie() override;

    bool HasItemDesc(int cell);
    const char* GetItemDesc(int cell);
    void DeferItemMessage(RecordView record);

    uint8_t hold = 0;  // item records wait for the spin
    uint8_t spin_finished = 0;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
