#include "windows/character/CraftCommon.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "windows/character/ProductTable.h"

namespace craft {

void Send(const SendHook& hook, const char* text) {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s", text);
    if (n <= 0 || n >= int(sizeof line)) return;
    if (hook)
        hook(line, n);
    else
        SendLine(line, n);
}

std::unique_ptr<MenuButton> MakeButton(MenuWindow* owner, int x, int y, const char* image, const char* caption,
                                       std::function<void()> click) {
    auto b = std::make_unique<MenuButton>(owner, x, y, 0, 0, caption);
    b->LoadImage(image);
    b->on_click = std::move(click);
    return b;
}

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

void DrawIcon(WCanvas* canvas, const TcbImage* icon, int cx, int cy) {
    if (!icon || !icon->HasPicture()) return;
    // Item icons are placed by their anchor, the middle of the picture.
    DrawHudPicture(canvas, const_cast<TcbImage&>(*icon), cx, cy);
}

TcbImage* PlacedIcon(const ItemBag* bag, int32_t item_id) {
    const int at = bag ? bag->FindBagSlot(item_id) : -1;
    return at >= 0 ? bag->GetIcon(at) : nullptr;
}

void DrawItemIcon(WCanvas* canvas, int picture, int cx, int cy) { DrawIcon(canvas, LoadItemIcon(picture), cx, cy); }

void ShowDesc(const char* text, int top, int bottom, int centreX) {
    DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr;
    if (!popup) return;
    popup->SetAnchor(top, bottom, centreX, 1);
    popup->subject = nullptr;
    CopyField(popup->text, sizeof popup->text, text);
}

bool DescThrottle::Due(uint32_t gapMs) {
    const uint32_t now = timeGetTime();
    if (asked && now - last <= gapMs) return false;
    asked = true;
    last = now;
    return true;
}

}  // namespace craft
