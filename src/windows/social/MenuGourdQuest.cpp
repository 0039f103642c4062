#include "windows/social/MenuGourdQuest.h"

#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {}  // namespace

MenuGourdQuest::MenuGourdQuest(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/gourd.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/gourd/quest_back.tcb");
    SizeFromFrame(back, 200, 90);
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    first_button = MakeButton(this, 36, 35, "menu/share/share_Button4.tca", 182, 1898, [this] { Answer(2); });
    second_button = MakeButton(this, 35, 55, "menu/share/share_Button4.tca", 179, 1899, [this] { Answer(1); });
    buttons[0] = first_button.get();
    buttons[1] = second_button.get();
    Open(0);
}

MenuGourdQuest::~MenuGourdQuest() { ForgetWindow(this, buttons, 2); }

int MenuGourdQuest::Open(int) {
    SetShownFlag(false);
    return 1;
}

void MenuGourdQuest::Answer(int number) {
    SendFormatted("hulu %d%c%c", number, 13, 10);
    Show(false);
}

int MenuGourdQuest::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuGourdQuest::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuGourdQuest::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!HoverButtons(buttons, 2, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) LeaveCursorUnlessBusy();
    return 1;
}

int MenuGourdQuest::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) {
        Show(false);
        redraw = 1;
    }
    return 1;
}

int MenuGourdQuest::OnKeyDown(int, LPARAM) { return 1; }

void MenuGourdQuest::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 15, oy + 15, GetTextLine(175), 0xFFFFFF);
    DrawButtons(canvas, buttons, 2, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
