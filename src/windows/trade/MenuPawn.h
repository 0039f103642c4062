// MenuPawn: the storage (pawn) window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuPawn : public MenuWindow {
public:
    MenuPawn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPawn() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void BeginPage(uint8_t* record);
    void SetSlot(uint8_t* record);
    void ClearSlot(uint8_t* record);

    static constexpr int kSlots = 96;
    int slot_index[kSlots] = {};
    char slot_desc[kSlots][1100] = {};

private:
    bool shown_ = false;
};
