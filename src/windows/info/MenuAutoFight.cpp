#include "windows/info/MenuAutoFight.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/GameWindows.h"

namespace {

constexpr char kPack[] = "menu/autofight.dat";
constexpr int kRowY = 250, kRowStep = 41, kTextRowStep = 40;
constexpr int kLeftArrowX = 555, kRightArrowX = 575, kApplyX = 610;
constexpr int kLabelX = 32, kLabelY = 245, kLabelWidth = 280, kFirstLabelLine = 2315;
constexpr uint32_t kTextColour = 0x000000;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

// The unit after a row's effect ("1.5x"). Line 97 heads the card market's amount
// column, so the unit has its own line beside the window's other texts, with a
// built-in unit when the table lacks it.
constexpr int kEffectUnitLine = 2314;
constexpr char kEffectUnitFallback[] = "倍";
const char* EffectUnit() {
    const char* s = GetTextLine(kEffectUnitLine);
    return (s && *s) ? GbkToDisplay(s) : DisplayText(kEffectUnitFallback);
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text, int width) {
    if (g_hudText.wrapped)
        DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, kTextColour, width, 0);
}

}  // namespace

MenuAutoFight::MenuAutoFight(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (back.Load("menu/autofight/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    close_button = std::make_unique<MenuButton>(this, 680, 12, 0, 0);
    close_button->LoadImage("menu/share/close.tca");
    close_button->on_click = [this] { Show(false); };
    int n = 0;
    buttons[n++] = close_button.get();
    for (int r = 0; r < kRows; ++r) {
        const int y = kRowY + kRowStep * r;
        apply_buttons[r] = std::make_unique<MenuButton>(this, kApplyX, y, 0, 0, Line(kApplyCaptionLine));
        apply_buttons[r]->LoadImage("menu/share/share_button2.tca");
        apply_buttons[r]->on_click = [this, r] { ApplySetting(r); };
        buttons[n++] = apply_buttons[r].get();
    }
    for (int r = 0; r < kRows; ++r) {
        const int y = kRowY + kRowStep * r;
        left_arrows[r] = std::make_unique<MenuButton>(this, kLeftArrowX, y, 0, 0);
        left_arrows[r]->LoadImage("menu/autofight/left.tca");
        left_arrows[r]->on_click = [this, r] { StepSetting(r, -1); };
        right_arrows[r] = std::make_unique<MenuButton>(this, kRightArrowX, y, 0, 0);
        right_arrows[r]->LoadImage("menu/autofight/right.tca");
        right_arrows[r]->on_click = [this, r] { StepSetting(r, 1); };
        buttons[n++] = left_arrows[r].get();
        buttons[n++] = right_arrows[r].get();
    }
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuAutoFight::~MenuAutoFight() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void MenuAutoFight::Show(bool flag) {
    if (flag)
        for (auto& b : apply_buttons) {
            b->state = StateButton::kNormal;
            b->geom.dirty = 1;
        }
    GameWindow::Show(flag);
}

int MenuAutoFight::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    return 1;
}

void MenuAutoFight::StepSetting(int row, int delta) {
    if (row < 0 || row >= kRows) return;
    const int v = settings[row] + delta;
    settings[row] = v < kMinSetting ? kMinSetting : (v > kMaxSetting ? kMaxSetting : v);
    redraw = 1;
}

void MenuAutoFight::ApplySetting(int row) {
    if (row < 0 || row >= kRows) return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "auto %d %d\r\n", row + 1, settings[row]);
    if (send_line)
        send_line(line, n);
    else
        SendLine(line, n);
}

void MenuAutoFight::RowTexts(int row, char* number, size_t numberSize, char* product, size_t productSize) const {
    if (row < 0 || row >= kRows) return;
    std::snprintf(number, numberSize, "%d%s", settings[row], Line(2313));
    std::snprintf(product, productSize, "%.1f%s", double(float(settings[row]) * kFactors[row]), EffectUnit());
}

void MenuAutoFight::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (int i = 0; i < 6; ++i) Wrapped(canvas, x + 30, y + 36 + 24 * i, Line(2302 + i), 661);
    Wrapped(canvas, x + 27, y + 200, Line(2308), 315);
    Wrapped(canvas, x + 350, y + 210, Line(2309), 100);
    Wrapped(canvas, x + 450, y + 210, Line(2310), 150);
    for (int r = 0; r < kRows; ++r) {
        char number[64], product[64];
        RowTexts(r, number, sizeof number, product, sizeof product);
        Wrapped(canvas, x + 368, y + kRowY + kTextRowStep * r, number, 100);
        Wrapped(canvas, x + 460, y + kRowY + kTextRowStep * r, product, 100);
    }
    // The five habits' labels, one in line with each row. (The first one stood
    // apart, further right and level with its row rather than just above it.)
    for (int r = 0; r < kRows; ++r)
        Wrapped(canvas, x + kLabelX, y + kLabelY + kTextRowStep * r, Line(kFirstLabelLine + r), kLabelWidth);
    for (MenuButton* b : buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

MenuButton* MenuAutoFight::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuAutoFight::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam))
        b->Press(wParam, lParam);  // the click sound, then the button's press
    else
        g_dragWindow = this;
    return 1;
}

int MenuAutoFight::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuAutoFight::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->CursorMode())) g_game->cursor->LeaveMode();
    if (MenuButton* b = ButtonAt(lParam)) b->Hover(wParam, lParam);
    return 1;
}

int MenuAutoFight::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuAutoFight::OnKeyDown(int, LPARAM) { return 1; }

MenuAutoFight* AutoFightSettings() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w) return nullptr;
    if (!w->auto_fight) {
        w->auto_fight = std::make_unique<MenuAutoFight>(nullptr, 0, 0, 0, 0);
        w->auto_fight->Open(0);
    }
    return w->auto_fight.get();
}
