#include "ui/MenuInputCount.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "platform/Clock.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/FontCache.h"
#include "ui/ImageButton.h"
#include "ui/MenuButton.h"
#include "ui/SliderBar.h"
#include "ui/TextDraw.h"
#include "ui/UiControl.h"
#include "ui/UiCursor.h"

namespace {

constexpr char kPack[] = "menu/inputcount.dat";
constexpr char kSharePack[] = "menu/share.dat";
constexpr char kBackground[] = "menu/inputcount/back.tcb";
constexpr char kOkImage[] = "menu/share/sharebutton.tca";
constexpr char kCancelImage[] = "menu/share/close.tca";
constexpr char kThumb[] = "menu/inputcount/bar.tca";
constexpr int kCaptionFontHeight = 13;
constexpr int kCaptionSize = 128;

// Cursor modes a move over the dialog keeps (they carry something to a target).
constexpr int kKeptCursorModes[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};

// The number at the start of the box's text, or false when it holds none.
bool ReadAmount(const char* text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text) return false;
    *out = int(std::clamp<long>(v, INT32_MIN, INT32_MAX));
    return true;
}

}  // namespace

MenuInputCount::MenuInputCount(MenuWindow*, int px, int py, int pw, int ph) : MenuWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (background.Load(kBackground) == 0) {
        w = background.w;
        h = background.h;
    }
    ok_button = std::make_unique<MenuButton>(this, kOkX, kOkY, 0, 0, GetTextLine(kOkCaptionLine));
    ok_button->LoadImage(kOkImage);
    ok_button->on_click = [this] { InputCountConfirm(); };
    // A way out that shows: the close box cancels, and its tip names the key.
    cancel_button = std::make_unique<MenuButton>(this, 0, kCancelY, 0, 0);
    cancel_button->LoadImage(kCancelImage);
    cancel_button->SetPos(w - kCancelInset - cancel_button->geom.w, kCancelY);
    cancel_button->on_click = [this] { Cancel(); };
    char tip[64];
    std::snprintf(tip, sizeof tip, "%s (Esc)", GetTextLine(kCancelTipLine));
    cancel_button->SetTip(tip);

    amount_edit = std::make_unique<EditBox>(this, kEditX, kEditY, kEditW, kEditH, 0);
    amount_edit->SetNumeric(1);
    amount_edit->colour = 0;

    slider = std::make_unique<SliderBar>(this, kSliderX, kSliderY, kSliderW, kSliderH, true);
    slider->LoadThumb(kThumb);
    slider->SetMax(0);
    slider->on_change = [this](int value, int max) { OnSliderChange(value, max); };

    caption_font = MenuTextFont(kCaptionFontHeight);

    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuInputCount::~MenuInputCount() {
    // A dialog that goes away while shown leaves the window stack first.
    if (shown && on_show) {
        shown = 0;
        on_show(this);
    }
    if (g_dragWindow == this) g_dragWindow = nullptr;
    for (const auto* b : {ok_button.get(), cancel_button.get()})
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
}

bool MenuInputCount::IsShown() { return shown != 0; }

void MenuInputCount::Show(bool flag) {
    shown = flag ? 1 : 0;
    if (on_show) on_show(this);
    redraw = 1;
    if (flag) {
        ClearEditFocus();
        amount_edit->focused = 1;
        return;
    }
    amount_edit->SetText("");
    amount_edit->focused = 0;
    slider->SetPos(0);
    on_count = nullptr;
    hold_plus = hold_minus = 0;
    std::function<void()> closed = std::move(on_close);
    on_close = nullptr;
    if (closed) closed();
}

int MenuInputCount::Open(int) {
    shown = 0;
    SetX((kScreenW - w) / 2);
    SetY((kScreenH - h) / 2);
    amount_edit->SetText("");
    slider->SetMax(0);
    slider->SetPos(0);
    on_count = nullptr;
    on_close = nullptr;
    hold_plus = hold_minus = 0;
    plus_since = minus_since = 0;
    return 1;
}

void MenuInputCount::SetMaxCount(int m) {
    amount_edit->SetMaxValue(m);
    slider->SetMax(m);
}

void MenuInputCount::SetCount(int n) {
    n = std::clamp(n, 0, slider->max);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    amount_edit->SetText(digits);
    slider->SetPos(n);
}

int MenuInputCount::OnChar(int ch, LPARAM lParam) {
    if (ch == kKeyEscape) return 1;  // the key itself cancelled the dialog
    amount_edit->OnChar(ch, lParam);
    int n = 0;
    if (!ReadAmount(amount_edit->text, &n)) n = 0;
    slider->SetPos(n);
    return 1;
}

void MenuInputCount::OnSliderChange(int value, int) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    amount_edit->SetText(digits);
}

void MenuInputCount::InputCountConfirm() {
    // An empty box answers 0, so the window waiting for the amount always hears back.
    int n = 0;
    if (!ReadAmount(amount_edit->text, &n)) n = 0;
    if (on_count) {
        CountHook reply = std::move(on_count);
        on_count = nullptr;
        reply(std::clamp(n, 0, slider->max));
    }
    Show(false);
}

int MenuInputCount::Amount() const { return slider->value; }

const char* MenuInputCount::BoxText() const { return amount_edit->text; }

bool MenuInputCount::OnPlus(int px, int py) {
    return px >= kPlusLeft && px <= kPlusRight && py >= kSpotTop && py <= kSpotBottom;
}

bool MenuInputCount::OnMinus(int px, int py) {
    return px >= kMinusLeft && px <= kMinusRight && py >= kSpotTop && py <= kSpotBottom;
}

void MenuInputCount::Step(int delta) {
    const int64_t next = int64_t(slider->value) + delta;
    slider->SetPos(int(std::clamp<int64_t>(next, 0, slider->max)));
}

int MenuInputCount::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (slider->OnLButtonDown(wParam, lParam)) return 1;
    const int px = UiControl::PointX(lParam) - x;
    const int py = UiControl::PointY(lParam) - y;
    if (ok_button->HitTest(px, py)) return ok_button->Press(wParam, lParam);
    if (cancel_button->HitTest(px, py)) return cancel_button->Press(wParam, lParam);
    const ControlGeom& box = amount_edit->geometry;
    if (px > box.x && px < box.x + box.w && py > box.y && py < box.y + box.h) {
        // The box takes the keyboard without becoming the application's focused
        // edit: characters keep coming through OnChar only.
        ClearEditFocus();
        amount_edit->OnLButtonDown(wParam, lParam);
        return 1;
    }
    if (OnPlus(px, py)) {
        Step(1);
        hold_plus = 1;
        plus_since = timeGetTime();
        return 1;
    }
    if (OnMinus(px, py)) {
        Step(-1);
        hold_minus = 1;
        minus_since = timeGetTime();
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuInputCount::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int px = UiControl::PointX(lParam) - x;
    const int py = UiControl::PointY(lParam) - y;
    if (ok_button->HitTest(px, py))
        ok_button->OnLButtonUp(wParam, lParam);
    else if (cancel_button->HitTest(px, py))
        cancel_button->OnLButtonUp(wParam, lParam);
    else
        slider->OnLButtonUp(wParam, lParam);
    hold_plus = hold_minus = 0;
    return 1;
}

int MenuInputCount::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (cursor && std::find(std::begin(kKeptCursorModes), std::end(kKeptCursorModes), cursor->CursorMode()) ==
                      std::end(kKeptCursorModes))
        cursor->LeaveCursorMode();
    const int px = UiControl::PointX(lParam) - x;
    const int py = UiControl::PointY(lParam) - y;
    if (ok_button->HitTest(px, py)) {
        ok_button->Hover(wParam, lParam, nullptr);  // the OK button has no tip
    } else if (cancel_button->HitTest(px, py)) {
        cancel_button->Hover(wParam, lParam);  // its tip in the game's tooltip
    } else {
        slider->OnMouseMove(wParam, lParam);
    }
    // Off the cancel box its tip goes.
    if (!cancel_button->HitTest(px, py) && g_gameTooltip)
        if (DescPopup* popup = g_gameTooltip(); popup && !std::strcmp(popup->text, cancel_button->tip))
            popup->Clear(wParam, lParam);
    // A hold lasts while the pointer stays on its spot.
    if (!OnPlus(px, py)) hold_plus = 0;
    if (!OnMinus(px, py)) hold_minus = 0;
    return 1;
}

int MenuInputCount::OnRButtonDown(WPARAM, LPARAM) {
    Cancel();
    return 1;
}

void MenuInputCount::Cancel() {
    amount_edit->SetText("");
    Show(false);
}

int MenuInputCount::OnKeyDown(int key, LPARAM lParam) {
    if (key == kKeyEnter)
        InputCountConfirm();
    else if (key == kKeyEscape)
        Cancel();  // as a right click: no answer
    else
        amount_edit->OnKeyDown(key, lParam);
    return 0;
}

void MenuInputCount::Draw(WCanvas* canvas) {
    if (!canvas) return;
    amount_edit->Draw(*canvas, x, y, 0);
    ok_button->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    cancel_button->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    slider->Draw(canvas);
    if (caption_font) {
        char caption[kCaptionSize];
        std::snprintf(caption, sizeof caption, "%s:", GetTextLine(kCaptionLine));
        DrawWrappedText(canvas, caption_font, caption_font, x + kCaptionX, y + kCaptionY, caption, 0, 0, 0);
    }
    const uint32_t now = timeGetTime();
    if (hold_plus && TimeDiff(now, plus_since) > int32_t(kHoldDelay)) Step(1);
    if (hold_minus && TimeDiff(now, minus_since) > int32_t(kHoldDelay)) Step(-1);
    if (background.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(background.sprite, 0);
    }
}
