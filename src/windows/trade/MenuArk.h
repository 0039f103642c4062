// MenuArk: the box-opening window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuArk : public GameWindow {
public:
    MenuArk(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuArk() override;

    bool HasItemDesc(int cell);
    const char* GetItemDesc(int cell);
    void DeferItemMessage(RecordView record);
    void OnArkMessage(RecordView record);

    uint8_t hold = 0;  // item records wait for the spin
    uint8_t spin_finished = 0;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
