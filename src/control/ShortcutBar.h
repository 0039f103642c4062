// ShortcutBar: the shortcut bar: item, skill and action slots 0..19.
#pragma once
#include <cstdint>

class TcbImage;

class ShortcutBar {
public:
    void UpdateItemCount(const char* name, int total);
    TcbImage* GetItemIcon(int slot);
    TcbImage* GetSkillIcon(int slot);
    TcbImage* GetActionIcon(int slot);
    void Clear();

    // Moves every slot's y by dy (the main bar's lowering slide) and asks for a
    // repaint.
    void ShiftSlots(int dy);

    static constexpr int kSlots = 20;
    int slot_y[kSlots] = {};
    int dirty = 1;
};
