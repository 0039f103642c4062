// MenuPawn: the storage (pawn) window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuPawn : public GameWindow {
public:
    MenuPawn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPawn() override;

    void BeginPage(RecordView record);
    void SetSlot(RecordView record);
    void ClearSlot(RecordView record);

    static constexpr int kSlots = 96;
    int slot_index[kSlots] = {};
    char slot_desc[kSlots][1100] = {};

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
