#include "windows/trade/MenuErnie.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "platform/Clock.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {
constexpr int kPlayTipLine = 1678;
constexpr int kPlayX = 58, kPlayY = 59;
}  // namespace

MenuErnie::MenuErnie(HINSTANCE, int x, int y, int w, int h) : PrizeRingWindow(x, y, w, h, "krdict rock ? %x#%c%c") {
    {
        PackScope pack("menu/ernie.dat");
        back.Load("menu/ernie/back.tcb");
        SizeAndCentre(*this, back);
        PlaceCloseButton();
        play_button = MakeButton(this, kPlayX, kPlayY, "menu/ernie/play.tca", 0, 0, [this] { OnPlay(); });
        // ESC and a colour letter colour the tip.
        const char* line = GetTextLine(kPlayTipLine);
        char tip[MenuButton::kTipSize];
        std::snprintf(tip, sizeof tip, "%c%s%s", 27, "Y", GbkToDisplay(line ? line : ""));
        play_button->SetTip(tip);
        ClearCells();
        sel.Load("menu/ernie/sel.tca");
    }
    Open(0);
}

MenuErnie::~MenuErnie() = default;

int MenuErnie::Open(int arg) {
    PrizeRingWindow::Open(arg);
    redraw = 0;
    return 1;
}

void MenuErnie::Show(bool flag) {
    if (flag) {
        highlight_counter = 0;
        spinning = 0;
        result = 0;
        ClearCells();
        DropHeld();
        last_change = 0;
    }
    GameWindow::Show(flag);
    redraw = 1;
}

void MenuErnie::OnErnieMessage(RecordView p) {
    if (p.Empty()) return;
    switch (p.U8(0)) {
        case 2: AddPrize(p); return;
        case 3: SetPrizeDesc(p); return;
        case 4: StartSpin(); return;
        case 5: SetResult(p.U8(1)); return;
        case 7:
            Show(true);
            spin_finished = 0;
            if (play_button) {
                play_button->state = MenuButton::kNormal;
                play_button->geom.SetDirty(true);
            }
            return;
        default: return;
    }
}

void MenuErnie::OnPlay() {
    if (!spinning && HoldsPrize()) SendFormatted("krdict rock start%c%c", 13, 10);
}

void MenuErnie::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    StepSpin(timeGetTime());
    DrawRing(canvas, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}

int MenuErnie::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    return RingLButtonDown(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
}

int MenuErnie::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuErnie::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    return RingMouseMove(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
}

int MenuErnie::OnRButtonDown(WPARAM, LPARAM) {
    if ((result && !hold) || !HoldsPrize()) Show(false);
    return 1;
}

int MenuErnie::OnKeyDown(int, LPARAM) { return 1; }
