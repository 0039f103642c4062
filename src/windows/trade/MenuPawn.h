// MenuPawn: the storage (pawn) window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuPawn : public GameWindow {
public:
    MenuPawn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPawn() override;

    void BeginPage(uint8_t* record);
    void SetSlot(uint8_t* record);
    void ClearSlot(uint8_t* record);

    static constexpr int kSlots = 96;
    int slot_index[kSlots] = {};
    char slot_desc[kSlots][1100] = {};
};
