// MenuPawn: the storage (pawn) window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuPawn : public MenuWindow {
public:
    MenuPawn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPawn() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void BeginPage(RecordView record);
    void SetSlot(RecordView record);
    void ClearSlot(RecordView record);

    static constexpr int kSlots = 96;
    int slot_index[kSlots] = {};
    char slot_desc[kSlots][1100] = {};

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it

private:
    bool shown_ = false;
};
