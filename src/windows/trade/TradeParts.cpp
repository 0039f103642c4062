#include "windows/trade/TradeParts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/EditFocus.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

namespace tradeparts {

bool TakeDescRequest(char* desc, size_t cap, int64_t now) {
    if (!desc || cap == 0) return false;
    if (desc[0] != 0) {
        if (desc[0] != 'X') return false;
        const long long asked = std::strtoll(desc + 1, nullptr, 10);
        if (now - asked <= kDescRetrySeconds) return false;
    }
    std::snprintf(desc, cap, "X%lld", static_cast<long long>(now));
    return true;
}

bool DescReady(const char* desc) { return desc && desc[0] != 0 && desc[0] != 'X'; }

uint32_t QualityColour(int quality) {
    switch (quality) {
        case 1: return 0x00FFFF;
        case 2: return 0xFFFF00;
        case 3: return 0xF076FC;
        case 4: return 0x00FF00;
        default: return 0xFFFFFF;
    }
}

void Notice(const char* text) {
    if (g_game && g_game->notice_banner && text) g_game->notice_banner->Show(text);
}

void LimitToMoney(EditBox& box) { box.SetMaxValue(g_roleAttr ? std::max(0, g_roleAttr->cash) : 0); }

bool InsideBox(const EditBox& box, int px, int py) {
    const ControlGeom& g = box.geometry;
    return px > g.x && px < g.x + g.w && py > g.y && py < g.y + g.h;
}

bool PressCountBox(const std::unique_ptr<EditBox>* boxes, const bool* filled, int count, int px, int py,
                   uintptr_t wParam, intptr_t lParam) {
    for (int i = 0; i < count; ++i) {
        EditBox* box = boxes[i].get();
        if (!box || !filled[i] || !InsideBox(*box, px, py)) continue;
        if (g_focusEdit != box) ClearEditFocus();
        SetEditFocus(box, kEditKindBox);
        box->OnLButtonDown(WPARAM(wParam), LPARAM(lParam));
        return true;
    }
    return false;
}

int PassKeyToBox(EditBox& box, int vkey, intptr_t lParam) {
    constexpr int kVkEscape = 27;
    if (vkey == kVkEscape || !box.focused) return 1;
    box.OnKeyDown(vkey, lParam);
    return 0;
}

void EnableButton(MenuButton* b, bool on) {
    if (!b) return;
    b->state = on ? StateButton::kNormal : StateButton::kDisabled;
    b->geom.dirty = 1;
}

}  // namespace tradeparts
