#include "windows/trade/MenuSteal.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/Charset.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/ItemCells.h"

using namespace winparts;

namespace {

constexpr LookWindow::Layout kLayout = {"menu/steal.dat",
                                        "menu/steal/back.tcb",
                                        {216, 8, "menu/steal/close.tca"},
                                        {70, 40, "menu/steal/left.tca"},
                                        {85, 40, "menu/steal/right.tca"},
                                        {194, 8, "menu/steal/help.tca"},
                                        255,
                                        390};
constexpr int kCellLeft = 18, kCellTop = 224, kCellW = 36, kCellH = 38, kCellRight = 234, kCellBottom = 376;
constexpr int kColumns = 6;
constexpr int8_t kShortLook = -1, kFullLook = -2;
constexpr int kFirstWornSubtype = 77, kLastSubtype = 108, kLastLowSubtype = 23;

uint32_t Colour(RecordView p, size_t off) { return PixelToRgb(p.U16(off)); }

}  // namespace

MenuSteal::MenuSteal(HINSTANCE, int px, int py, int pw, int ph) : LookWindow(px, py, pw, ph, kLayout) {
    {
        PackScope share("menu/share.dat");
        select_frame.Load("menu/share/selbox.tcb");
    }
    Open(0);
}

int MenuSteal::Open(int) {
    SetShownFlag(false);
    SetPos((800 - w) / 2, (550 - h) / 2);
    target_id = 0;
    selected_entry = 0;
    for (Entry& e : entries) e = Entry{};
    target_name[0] = caption[0] = 0;
    DressPlainly(1, 4);
    return 1;
}

int MenuSteal::BagEntryAt(int rx, int ry) {
    if (rx < kCellLeft || rx >= kCellRight || ry < kCellTop || ry >= kCellBottom) return 0;
    return (rx - kCellLeft) / kCellW + kColumns * ((ry - kCellTop) / kCellH) + 1;
}

int MenuSteal::WornAt(int rx, int ry) { return WornCellAt(kWorn, int(std::size(kWorn)), rx, ry); }

// ---- records ----

void MenuSteal::OnStealMessage(RecordView payload) {
    if (payload.Empty()) return;
    const int sub = payload.I8(0);
    if (sub == 0)
        ReadTarget(payload);
    else if (sub >= 1 && sub <= kLastLowSubtype)
        ReadEntry(sub, payload);
    else if (sub >= kFirstWornSubtype && sub <= kLastSubtype)
        ReadEntry(sub - (kFirstWornSubtype - 1), payload);
    else if (sub == kShortLook || sub == kFullLook)
        ReadLook(payload, sub == kFullLook);
    redraw = 1;
}

// Five blank-separated words: the name (cut before its first '('), an unused
// word, the second caption, two unused words.
void MenuSteal::ReadTarget(RecordView payload) {
    target_id = payload.I32(1);
    target_name[0] = caption[0] = 0;
    const std::string_view text = payload.Text(5);
    size_t at = 0;
    CopyText(NextWord(text, at), target_name);
    NextWord(text, at);
    CopyText(NextWord(text, at), caption);
    if (char* paren = std::strchr(target_name, '(')) *paren = 0;
    GbkToDisplayInPlace(target_name);
    GbkToDisplayInPlace(caption);
    for (Entry& e : entries) e = Entry{};
    selected_entry = 0;
    for (int layer = 0; layer <= 3; ++layer) preview->tint[layer] = 0;
    Show(true);
}

void MenuSteal::ReadEntry(int n, RecordView payload) {
    Entry& e = entries[n];
    e.number = n;
    e.icon = payload.I16(1);
    e.count = payload.I16(3);
    std::memset(e.name, 0, sizeof e.name);
    CopyText(payload.Text(6, kWireNameSize), e.name);
    CopyText(payload.Text(18, kDescSize - 1), e.desc);
    GbkToDisplayInPlace(e.name);
    GbkToDisplayInPlace(e.desc);
}

// The short look names cloth, hair, weapon and six colours; the full look
// adds two further parts and the weapon level. Colours are RGB565.
void MenuSteal::ReadLook(RecordView payload, bool full) {
    Person& p = *preview;
    if (full) {
        p.cloth = payload.I32(1);
        p.tint[6] = int32_t(Colour(payload, 5));
        p.hair = payload.I16(7);
        p.tint[5] = int32_t(Colour(payload, 9));
        p.extra_part = payload.I16(11);
        p.tint[7] = int32_t(Colour(payload, 13));
        p.extra_part2 = payload.I16(15);
        p.tint[4] = int32_t(Colour(payload, 17));
        p.weapon = payload.I8(19);
        p.weaponlevel = payload.I8(20);
        p.tint[1] = p.tint[3] = int32_t(Colour(payload, 23));
    } else {
        p.cloth = payload.I8(1);
        p.tint[1] = int32_t(Colour(payload, 2));
        p.tint[2] = int32_t(Colour(payload, 4));
        p.tint[4] = int32_t(Colour(payload, 6));
        p.tint[5] = int32_t(Colour(payload, 8));
        p.hair = payload.I8(10);
        p.tint[6] = int32_t(Colour(payload, 11));
        p.tint[3] = int32_t(Colour(payload, 13));
        p.weapon = payload.I8(15);
        // The level lies in the byte after the weapon, as in the full look.
        p.weaponlevel = payload.I8(16);
    }
    p.weaponlight = 0;
    p.action = 1;
    p.LoadImages();
}

bool MenuSteal::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > kEntries || entries[slot].number == 0) return false;
    out.text = entries[slot].desc;
    return true;
}

// ---- input ----

int MenuSteal::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (PressButtonAt(rx, ry, wParam, lParam)) return 1;
    if (const int n = BagEntryAt(rx, ry)) {
        selected_entry = n;
        redraw = 1;
        if (entries[n].number != 0) SendFormatted("pf %d %d %d%c%c", kStealSkill, int(target_id), n, 13, 10);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuSteal::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, kButtonCount, rx, ry, wParam, lParam)) return 1;
    DescPopup* popup = Popup();
    if (popup) popup->Clear(wParam, lParam);
    if (const int n = BagEntryAt(rx, ry)) {
        const int row = (n - 1) / kColumns, column = (n - 1) % kColumns;
        selected_entry = n;
        redraw = 1;
        if (popup) {
            popup->SetAnchor(y + 277 + 44 * row, y + 233 + 44 * row, x + 45 + 44 * column, 1);
            popup->subject = this;
            popup->slot = n;
        }
        return 1;
    }
    if (const int i = WornAt(rx, ry); i >= 0) {
        if (popup) {
            popup->SetAnchor(y + kWorn[i].y + 44, y + kWorn[i].y, x + kWorn[i].x + 20, 1);
            popup->subject = this;
            popup->slot = kWorn[i].entry;
        }
        return 1;
    }
    LeaveCursorUnlessBusy();
    return 0;
}

int MenuSteal::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (ButtonAt(buttons, kButtonCount, rx, ry) || BagEntryAt(rx, ry)) return 1;
    Show(false);
    return 0;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuSteal::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    if (target_name[0]) DrawText(canvas, g_hudText.label, ox + 100, oy + 11, target_name, 0xFFFFFF, 0);
    if (caption[0]) DrawText(canvas, g_hudText.label, ox + 40, oy + 11, caption, 0xFFFFFF, 0);
    for (const WornCell& c : kWorn) {
        const Entry& e = entries[c.entry];
        if (!e.name[0]) continue;
        itemcells::DrawCount(canvas, ox + c.x + 16, oy + c.y + 16, e.count);
        if (TcbImage* icon = itemcells::Icon(e.icon)) DrawPicture(canvas, *icon, ox + c.x + 16, oy + c.y + 16);
    }
    const bool alt = g_keyMods && g_keyMods->alt;
    for (int n = 1; n <= kBagEntries; ++n) {
        const Entry& e = entries[n];
        if (e.number == 0) continue;
        const int cx = ox + kCellLeft + kCellW * ((n - 1) % kColumns);
        const int cy = oy + kCellTop + kCellH * ((n - 1) / kColumns);
        if (alt) {
            DrawLabel(canvas, cx, cy, e.name, 0xFFFFFF, 44);
            DrawLabel(canvas, cx + 1, cy + 1, e.name, 0x000000, 44);
        }
        itemcells::DrawCount(canvas, cx + 16, cy + 16, e.count);
        if (TcbImage* icon = itemcells::Icon(e.icon)) DrawPicture(canvas, *icon, cx + 16, cy + 16);
        if (n == selected_entry) DrawPicture(canvas, select_frame, cx, cy);
    }
    DrawFigureAndFrame(canvas, ox, oy, kFigureX, kFigureY);
    redraw = 0;
}
