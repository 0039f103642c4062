#include "windows/info/MenuBook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArkRing.h"
#include "windows/trade/MenuErnie.h"

using namespace winparts;

namespace {

constexpr int kQueryCaption = 27, kLotteryCaption = 28, kTitleLine = 25, kLevelLine = 26;
constexpr int kInputX = 175, kInputY = 265, kInputW = 55, kInputH = 12;
constexpr int kTextLines = 353, kTextLineLength = 500;

const char* Line(int n) {
    const char* t = GetTextLine(n);
    return t ? t : "";
}

}  // namespace

MenuBook::MenuBook(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/book.dat");
        PackScope share("menu/share.dat");
        back.Load("menu/book/back.tcb");
        SizeAndCentre(*this, back);
        help_button = MakeButton(this, 20, 10, "menu/book/help.tca", 0, 0, [] {});
        close_button = MakeButton(this, 367, 10, "menu/book/close.tca", 0, 0, [this] { Show(false); });
        query_button =
            MakeButton(this, 245, 253, "menu/share/share_button2.tca", kQueryCaption, 0, [this] { Query(); });
        lottery_button =
            MakeButton(this, 245, 273, "menu/share/share_button2.tca", kLotteryCaption, 0, [this] { OpenLottery(); });
        scroll_bar =
            std::make_unique<ScrollBar>(this, 380, 90, 12, 156, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    }
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    buttons[2] = query_button.get();
    buttons[3] = lottery_button.get();
    level_input = std::make_unique<EditBox>(this, kInputX, kInputY, kInputW, kInputH, 0);
    level_input->SetNumeric(1);
    level_input->SetMaxValue(kMaxLevel);
    level_input->on_enter = [this](const char*) { ReadLevelInput(); };
    text_box = std::make_unique<TextBox>(this, 17, 95, 353, 150, nullptr);
    text_box->SetCapacity(kTextLines, kTextLineLength);
    if (scroll_bar) scroll_bar->page = std::max(text_box->page_rows, 1);
    scroll_bar->SetChangeCallback([this](int line, int) { text_box->ScrollToLine(line); });
    Open(0);
}

MenuBook::~MenuBook() {
    if (InputActive()) ClearEditFocus();
    ForgetWindow(this, buttons, kButtonCount);
}

bool MenuBook::InputActive() const { return level_input && level_input->focused; }

int MenuBook::Open(int arg) {
    GameWindow::Open(arg);
    if (InputActive()) ClearEditFocus();
    redraw = 0;
    if (text_box) text_box->Clear();
    if (lottery_button) lottery_button->state = MenuButton::kDisabled;
    level_shown = 0;
    stored_byte = 0;
    value_a = value_b = 0;
    text[0] = 0;
    return 1;
}

void MenuBook::Show(bool flag) {
    GameWindow::Show(flag);
    // A hidden window keeps no keyboard.
    if (!flag && InputActive()) ClearEditFocus();
    redraw = 1;
}

MenuErnie* MenuBook::Lottery() {
    if (!g_game || !g_game->windows) return nullptr;
    auto& slot = g_game->windows->ernie;
    if (!slot) slot = std::make_unique<MenuErnie>(nullptr, 0, 0, 0, 0);
    return slot.get();
}

void MenuBook::ApplyRecord(RecordView p) {
    if (p.Empty()) return;
    switch (const uint8_t subtype = p.U8(0)) {
        case 0: Show(false); return;
        case 1:
            if (lottery_button) {
                lottery_button->state = p.U8(1) ? MenuButton::kNormal : MenuButton::kDisabled;
                lottery_button->geom.SetDirty(true);
            }
            stored_byte = p.U8(2);
            level_shown = p.U8(3);
            CopyText(p.Text(4, kTextSize - 1), text);
            GbkToDisplayInPlace(text);
            text_box->Clear();
            text_box->AddText(text);
            // One line for each first line a page can show (a page is the rows
            // it draws): the end shows the last page, not the last line over blanks.
            scroll_bar->SetLineCount(text_box->PageStarts());
            scroll_bar->SetLine(0);
            Show(true);
            return;
        case 6:
            value_a = p.I32(1);
            value_b = p.I32(5);
            if (g_game) g_game->book_notice = 1;
            return;
        default:
            if (subtype >= 2 && subtype <= 7) {
                if (MenuErnie* lottery = Lottery()) lottery->OnErnieMessage(p);
            }
            return;
    }
}

void MenuBook::ReadLevelInput() {
    level_shown = level_input->Number();
    level_input->focused = 0;
    ClearEditFocus();
    redraw = 1;
}

void MenuBook::Query() {
    if (InputActive()) ReadLevelInput();
    SendFormatted("krdict lv %d%c%c", level_shown, 13, 10);
}

void MenuBook::OpenLottery() {
    MenuErnie* lottery = Lottery();
    SendFormatted("krdict rock open%c%c", 13, 10);
    if (lottery && lottery->spin_finished) lottery->Show(false);
}

// ---- input ----

int MenuBook::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (scroll_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    if (rx > kInputX && rx < kInputX + kInputW && ry > kInputY && ry < kInputY + kInputH) {
        // The first press starts a new level; while the box has the keyboard
        // a press only puts its caret where it falls.
        if (!InputActive()) {
            ClearEditFocus();
            level_input->SetText("");
            SetEditFocus(level_input.get(), kEditKindBox);
        }
        level_input->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (InputActive()) ReadLevelInput();
    g_dragWindow = this;
    return 0;
}

int MenuBook::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    scroll_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuBook::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    scroll_bar->OnMouseMove(wParam, lParam);
    HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuBook::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

int MenuBook::OnKeyDown(int vkey, LPARAM lParam) {
    if (InputActive()) level_input->OnKeyDown(vkey, lParam);
    return 1;
}

int MenuBook::OnChar(int ch, LPARAM lParam) {
    if (InputActive()) level_input->OnChar(ch, lParam);
    return 0;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuBook::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    char label[128];
    std::snprintf(label, sizeof label, "%s:", GbkToDisplay(Line(kLevelLine)));
    DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, ox + 10, oy + 265, label, 0x000000, 0, 0);
    if (InputActive()) {
        level_input->Draw(*canvas, ox, oy, 1);
    } else {
        char level[16];
        std::snprintf(level, sizeof level, "%d", level_shown);
        DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, ox + kInputX, oy + kInputY, level, 0xFFFFFF, 0,
                        0);
    }
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    scroll_bar->Draw(canvas);
    DrawText(canvas, g_hudText.label, ox + 100, oy + 71, GbkToDisplay(Line(kTitleLine)), 0xFFFFFF, 0);
    text_box->Draw(canvas, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
