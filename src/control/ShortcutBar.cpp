#include "control/ShortcutBar.h"

void ShortcutBar::UpdateItemCount(const char*, int) {}
TcbImage* ShortcutBar::GetItemIcon(int) { return nullptr; }
TcbImage* ShortcutBar::GetSkillIcon(int) { return nullptr; }
TcbImage* ShortcutBar::GetActionIcon(int) { return nullptr; }
void ShortcutBar::Clear() {}

void ShortcutBar::ShiftSlots(int dy) {
    for (int& y : slot_y) y += dy;
    dirty = 1;
}
