// MenuSteal: the steal window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSteal : public GameWindow {
public:
    MenuSteal(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSteal() override;

    void OnStealMessage(RecordView record);

    uint8_t slot_item[32] = {};  // slots 1..31: non-zero = holds an item
    char slot_desc[32][1100] = {};

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
