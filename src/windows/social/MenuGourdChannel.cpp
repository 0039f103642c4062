#include "windows/social/MenuGourdChannel.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kListLeft = 20, kListRight = 174, kListTop = 47, kListBottom = 193, kFirstRowY = 51;
constexpr int kSelRepeat = 155;

}  // namespace

MenuGourdChannel::MenuGourdChannel(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/gourd.dat");
    PackScope main("menu/main.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/gourd/channel_back.tcb");
    sel_image.Load("menu/gourd/sel_back.tcb");
    SizeFromFrame(back, 270, 215);
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    join_button = MakeButton(this, 203, 118, "menu/share/share_button2.tca", 177, 0, [this] { OnJoin(); });
    buttons[0] = join_button.get();
    scroll = std::make_unique<ScrollBar>(this, 180, 47, 10, 147, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    scroll->SetLineCount(0);
    scroll->SetLine(0);
    scroll->page = kRows;
    scroll->SetChangeCallback([this](int line, int) {
        first = line;
        redraw = 1;
    });
    Open(0);
}

MenuGourdChannel::~MenuGourdChannel() { ForgetWindow(this, buttons, 1); }

int MenuGourdChannel::Open(int) {
    selected = -1;
    first = 0;
    SetShownFlag(false);
    return 1;
}

void MenuGourdChannel::Show(bool flag) {
    if (flag) {
        selected = -1;
        scroll->SetLine(0);  // its callback shows the list from the top
        first = 0;
    }
    GameWindow::Show(flag);
}

void MenuGourdChannel::UpdateEntry(RecordView rec) {
    // A record without its id says nothing.
    if (rec.Size() < 4) return;
    GourdChannel e;
    e.id = rec.I32(0);
    e.count_a = rec.I32(4);
    e.count_b = rec.I32(8);
    char name[20] = {};
    rec.CopyText(12, 19, name);
    GbkToDisplayInPlace(name);
    CopyText(name, e.name);
    redraw = 1;
    for (GourdChannel& known : entries)
        if (known.id == e.id) {
            known = e;
            return;
        }
    if (entries.size() >= kMaxEntries) return;
    entries.push_back(e);
    // One line for each first row the view can show: the last one shows the
    // last channel at the bottom, never rows past the list.
    if (entries.size() > size_t(kRows)) scroll->SetLineCount(int(entries.size()) - kRows + 1);
}

void MenuGourdChannel::ClearEntries() {
    // The list comes anew, perhaps in another order: nothing stays chosen.
    selected = -1;
    entries.clear();
    scroll->SetLineCount(0);
    redraw = 1;
}

const GourdChannel* MenuGourdChannel::Selected() const {
    return selected >= 0 && size_t(selected) < entries.size() ? &entries[size_t(selected)] : nullptr;
}

void MenuGourdChannel::OnJoin() {
    const GourdChannel* e = Selected();
    if (!e) return;
    SendFormatted("hulu 4 %d%c%c", int(e->id), 13, 10);
    ClearEntries();
    SendFormatted("hulu 8%c%c", 13, 10);
    redraw = 1;
}

// ---- input ----

int MenuGourdChannel::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (scroll->OnLButtonDown(wParam, lParam)) return 1;
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (px >= kListLeft && px <= kListRight && py >= kListTop && py <= kListBottom) {
        selected = first + (py - kListTop) / kRowH;
        redraw = 1;
        return 1;
    }
    if (MenuButton* b = ButtonAt(buttons, 1, px, py))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuGourdChannel::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    scroll->OnLButtonUp(wParam, lParam);
    if (MenuButton* b = ButtonAt(buttons, 1, PointX(lParam) - x, PointY(lParam) - y)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuGourdChannel::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (scroll->OnMouseMove(wParam, lParam)) return 1;
    if (!HoverButtons(buttons, 1, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) LeaveCursorUnlessBusy();
    return 1;
}

int MenuGourdChannel::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, 1, PointX(lParam) - x, PointY(lParam) - y)) {
        Show(false);
        redraw = 1;
    }
    return 1;
}

int MenuGourdChannel::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuGourdChannel::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    WFont* plain = g_hudText.plain;
    DrawButtons(canvas, buttons, 1, ox, oy);
    scroll->Draw(canvas);
    DrawLabel(canvas, ox + 160, oy + 7, GetTextLine(171), 0xFFFFFF);
    DrawLabel(canvas, ox + 20, oy + 39, GetTextLine(172), 0x000000);
    DrawLabel(canvas, ox + 240, oy + 33, GetTextLine(173), 0x000000);
    DrawLabel(canvas, ox + 259, oy + 76, GetTextLine(174), 0x000000);
    if (const GourdChannel* e = Selected()) {
        const int row = selected - first;
        if (row >= 0 && row < kRows) {
            DrawPlainText(canvas, plain, ox + kListLeft, oy + kFirstRowY + kRowH * row, e->name, 0xFFFFFF);
            for (int k = 0; k < kSelRepeat; ++k) DrawPicture(canvas, sel_image, ox + 19 + k, oy + 53 + kRowH * row);
        }
        DrawPlainText(canvas, plain, ox + 240, oy + 52, e->name, 0xFFFFFF);
        char counts[32];
        const int n = std::snprintf(counts, sizeof counts, "%d / %d", int(e->count_b), int(e->count_a));
        DrawPlainText(canvas, plain, ox + 203 + (180 - 7 * n) / 2, oy + 96, counts, 0xFFFFFF);
    }
    for (int row = 0; row < kRows; ++row) {
        const int i = first + row;
        if (i < 0 || size_t(i) >= entries.size()) break;
        DrawPlainText(canvas, plain, ox + kListLeft, oy + kFirstRowY + kRowH * row, entries[size_t(i)].name, 0x000000);
    }
    DrawLabel(canvas, ox + 204, oy + 142, GbkToDisplay(GetTextLine(1897)), 0x000000, 178);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
