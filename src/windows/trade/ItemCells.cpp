#include "windows/trade/ItemCells.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/Hover.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/DrawingWindow.h"
#include "ui/MenuInputCount.h"
#include "ui/TcaAnimation.h"
#include "ui/TextDraw.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"

namespace itemcells {

namespace {
constexpr uint32_t kRetrySeconds = 10;
constexpr int kItemPointer = 43, kFrozenPointer = 31, kPointerLeave = 44;

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }
}  // namespace

bool DescRequestDue(char* desc, size_t size) {
    if (!desc || size < 2) return false;
    const uint32_t now = timeGetTime() / 1000;
    if (desc[0] != 0) {
        if (desc[0] != 'X') return false;
        const uint32_t asked = uint32_t(std::strtoul(desc + 1, nullptr, 10));
        if (now - asked <= kRetrySeconds) return false;
    }
    std::snprintf(desc, size, "X%u", unsigned(now));
    return true;
}

void PointAtItem() {
    GameCursor* c = Cursor();
    if (!c || hover::IsBusyMode(c->mode) || c->mode == kFrozenPointer || c->mode == kItemPointer) return;
    c->SetMode(kItemPointer);
}

void PointAtNothing() {
    GameCursor* c = Cursor();
    if (c && (c->mode == kFrozenPointer || c->mode == kItemPointer)) c->SetMode(kPointerLeave);
}

uint32_t QualityColour(int quality) {
    switch (quality) {
        case 1: return 0x00FFFF;
        case 2: return 0xFFFF00;
        case 3: return 0xF076FC;
        case 4: return 0x00FF00;
        default: return 0xFFFFFF;
    }
}

void DecodeBagKinds(int32_t value, int32_t kinds[4]) {
    // A negative value would give negative kinds; its size is taken instead.
    int64_t v = value < 0 ? -int64_t(value) : value;
    for (int i = 0; i < 4; ++i) {
        kinds[i] = int32_t(v % 100);
        v /= 100;
    }
}

int TabCaptionX(int tabX, const char* caption) {
    constexpr int kTabHalf = 22;
    return tabX + kTabHalf - MeasureMarkedLine(g_hudText.wrapped, caption) / 2;
}

void DrawBagTab(WCanvas* canvas, TcaAnimation& picture, int tabX, int top, bool open, const char* caption) {
    constexpr int kTabW = 44, kTabH = 16;
    const int tabY = open ? top - 2 : top;
    {
        const TextHolderScope tab(tabX, tabY, kTabW, kTabH, "tab");
        winparts::DrawLabel(canvas, TabCaptionX(tabX, caption), top + 1, caption, 0x000000);
    }
    DrawHudFrame(canvas, picture, open ? 0 : 1, tabX, tabY);
}

const char* BagTabCaption(int kind, int tab) {
    int line = 206;
    switch (kind) {
        case 0: return nullptr;
        case 1:
        case 4:
        case 6: line = 205; break;
        case 2:
        case 12: line = 204; break;
        case 3:
        case 24: line = tab == 0 ? 206 : 207; break;
        default: break;
    }
    return GbkToDisplay(GetTextLine(line));
}

// The dark plate under a count: enough to read white on any icon, the icon
// still seen through it.
constexpr unsigned kCountPlateAlpha = 170;

void DrawCount(WCanvas* canvas, int iconX, int iconY, int count) {
    if (!canvas || count < 2) return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", count);
    const int right = iconX + 16 - kCountInset;
    const int left = right - MeasureMarkedLine(g_hudText.label, number);
    // Front to back: the figure first, its shadow below it, then a dark plate
    // under both, so that the figure reads on a light icon too.
    DrawShadowedText(canvas, g_hudText.label, left, iconY + 4, number, 0xFFFFFF, 0x000000, kDropShadow, 1);
    const int plateH = g_hudText.label ? g_hudText.label->GetHeight() + 1 : 0;
    // (a row of the plate at a time, as its pixels one by one would give)
    const int x0 = std::max(left - 1, 0), x1 = std::min(right + 2, canvas->GetW());
    if (x0 >= x1) return;
    canvas->BeginDraw();
    for (int y = std::max(iconY + 4, 0); y < std::min(iconY + 4 + plateH, canvas->GetH()); ++y)
        canvas->ComposeRun(x0, y, x1 - x0, 0x0000, kCountPlateAlpha);
}

TcbImage* Icon(int picture) { return LoadItemIcon(picture); }

MenuInputCount* QuantityDialog() {
    if (!g_game) return nullptr;
    return &g_game->windows->CountDialog();
}

int StillHeld(const ItemBag& bag, int slot, int32_t id, int amount) {
    if (amount <= 0 || !bag.HasItem(slot) || bag.GetId(slot) != id) return 0;
    return std::min(amount, int(bag.GetCount(slot)));
}

}  // namespace itemcells
