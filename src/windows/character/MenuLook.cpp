#include "windows/character/MenuLook.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/GameCursor.h"
#include "scene/Hover.h"
#include "scene/HudCommon.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/ItemCells.h"

using namespace winparts;

namespace {

constexpr int kHoverMode = 43;
constexpr uint8_t kFullFigure = 254, kPlainFigure = 255;

// The hover mode starts unless the cursor waits for a target, carries
// something or already hovers.
bool KeepsModeOverItem(int mode) { return hover::IsBusyMode(mode) || mode == 31 || mode == kHoverMode; }

void ConvertForDisplay(char* text) { GbkToDisplayInPlace(text); }

constexpr LookWindow::Layout kLayout = {"menu/look.dat",
                                        "menu/look/back.tcb",
                                        {215, 7, "menu/share/close.tca"},
                                        {68, 40, "menu/look/left.tca"},
                                        {80, 40, "menu/look/right.tca"},
                                        {20, 7, "menu/share/help.tca"},
                                        250,
                                        200};

}  // namespace

MenuLook::MenuLook(HINSTANCE, int x, int y, int w, int h) : LookWindow(x, y, w, h, kLayout) { Open(0); }

int MenuLook::Open(int) {
    SetShownFlag(false);
    SetPos(0, (550 - h) / 2);
    DressPlainly(0, 1);  // a window's figure, standing
    for (Entry& e : entries) e = Entry{};
    look_name[0] = look_text2[0] = look_text3[0] = look_text4[0] = look_text5[0] = 0;
    return 0;
}

int MenuLook::CellAt(int rx, int ry) { return WornCellAt(kCells, kEntries, rx, ry); }

// ---- the look records ----

void MenuLook::OnLookMessage(RecordView payload) {
    const uint8_t subtype = payload.U8(0);
    if (payload.Empty()) return;
    if (subtype == 0)
        ReadTexts(payload);
    else if (subtype >= 'e' && subtype <= 'm')
        ReadItem(subtype - 'e', payload);
    else if (subtype == kPlainFigure)
        ReadFigure(payload, false);
    else if (subtype == kFullFigure)
        ReadFigure(payload, true);
}

// Five blank-separated words: the name (cut at its first '('), then four
// texts the window keeps; then the window shows with empty cells.
void MenuLook::ReadTexts(RecordView payload) {
    char* fields[5] = {look_name, look_text2, look_text3, look_text4, look_text5};
    const size_t sizes[5] = {sizeof look_name, sizeof look_text2, sizeof look_text3, sizeof look_text4,
                             sizeof look_text5};
    for (char* f : fields) f[0] = 0;
    const std::string_view text = payload.Text(1);
    size_t at = 0;
    for (int k = 0; k < 5; ++k) {
        const std::string_view word = NextWord(text, at);
        if (word.empty()) break;
        CopyText(word, fields[k], sizes[k]);
        ConvertForDisplay(fields[k]);
    }
    if (char* paren = std::strchr(look_name, '(')) *paren = 0;
    for (Entry& e : entries) e = Entry{};
    for (int32_t& colour : preview->tint) colour = 0;
    Show(true);
}

void MenuLook::ReadItem(int index, RecordView payload) {
    Entry& e = entries[index];
    e.icon = payload.I16(1);
    e.count = payload.I16(3);
    e.quality = payload.U8(5);
    CopyText(payload.Text(6, kWireNameSize), e.name);
    CopyText(payload.Text(26, kDescSize), e.desc);
    ConvertForDisplay(e.name);
    ConvertForDisplay(e.desc);
}

// The plain form names the cloth, one colour and the weapon; the full form
// also the hair, two parts and six layer colours. Both end with the 200-byte
// text from byte 9, which in the full form lies over its numbers.
void MenuLook::ReadFigure(RecordView payload, bool full) {
    Person& p = *preview;
    p.cloth = payload.I32(1);
    if (full) {
        p.hair = payload.I16(7);
        p.extra_part = payload.I16(11);
        p.extra_part2 = payload.I16(15);
        p.weapon = payload.I8(19);
        p.weaponlevel = payload.I8(20);
        p.tint[1] = int32_t(PixelToRgb(payload.U16(21)));
        p.tint[3] = int32_t(PixelToRgb(payload.U16(23)));
        p.tint[4] = int32_t(PixelToRgb(payload.U16(17)));
        p.tint[5] = int32_t(PixelToRgb(payload.U16(9)));
        p.tint[6] = int32_t(PixelToRgb(payload.U16(5)));
        p.tint[7] = int32_t(PixelToRgb(payload.U16(13)));
    } else {
        p.weapon = payload.I8(7);
        p.weaponlevel = payload.I8(8);
        p.tint[1] = int32_t(PixelToRgb(payload.U16(5)));
    }
    p.weaponlight = 0;
    CopyText(payload.Text(9, sizeof look_text5), look_text5);
    ConvertForDisplay(look_text5);
    p.action = 1;
    p.LoadImages();
}

// ---- input ----

int MenuLook::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (PressButtonAt(rx, ry, wParam, lParam)) return 1;
    if (rx >= kPreviewLeft && rx <= kPreviewRight && ry >= kPreviewTop && ry <= kPreviewBottom) return 1;
    g_dragWindow = this;
    return 0;
}

int MenuLook::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, kButtonCount, rx, ry, wParam, lParam)) return 1;
    DescPopup* popup = Popup();
    if (popup) popup->Clear(wParam, lParam);
    const int cell = CellAt(rx, ry);
    if (cell < 0) {
        LeaveCursorUnlessBusy();
        return 0;
    }
    const Cell& c = kCells[cell];
    if (popup) {
        const int top = y + c.y + 60;
        popup->SetAnchor(top, top, x + c.x + 20, 1);
        popup->subject = this;
        popup->slot = c.entry + 1;
    }
    GameCursor* cursor = Cursor();
    if (entries[c.entry].name[0] && cursor && !KeepsModeOverItem(cursor->mode)) cursor->SetMode(kHoverMode);
    return 1;
}

int MenuLook::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 0;
}

bool MenuLook::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > kEntries) return false;
    out.text = entries[slot - 1].desc;
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuLook::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    const bool alt = g_keyMods && g_keyMods->alt;
    for (const Cell& c : kCells) {
        const Entry& e = entries[c.entry];
        if (!e.name[0]) continue;
        TcbImage* icon = LoadItemIcon(e.icon);
        if (alt) {
            DrawLabel(canvas, ox + c.x, oy + c.y, e.name, itemcells::QualityColour(e.quality), 44);
            DrawLabel(canvas, ox + c.x + 1, oy + c.y + 1, e.name, 0x000000, 44);
        }
        if (e.count > 1) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", e.count);
            DrawLabel(canvas, ox + c.x, oy + c.y + 26, number, 0xFFFFFF);
            DrawLabel(canvas, ox + c.x + 1, oy + c.y + 27, number, 0x000000);
        }
        if (icon) DrawPicture(canvas, *icon, ox + c.x + 20, oy + c.y + 20);
    }
    DrawFigureAndFrame(canvas, ox, oy, kFigureX, kFigureY);
    redraw = 0;
}
