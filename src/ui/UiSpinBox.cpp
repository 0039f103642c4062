#include "ui/UiSpinBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

UiSpinBox::UiSpinBox(MenuWindow* owner, int x, int y, int w, int h, UiElement* parentElement, uint32_t styleBits,
                     int minValue, int maxValue, const char* upImage, const char* downImage, WFont* font)
    : UiPanel(owner, x, y, w, h, styleBits, parentElement), WindowPosMemo(owner), min(minValue), max(maxValue) {
    field = std::make_unique<UiTextField>(owner, 0, 0, w, h, 1, this, kFieldStyle);
    field->Box().SetNumeric(1);
    field->Box().SetMaxValue(max);
    field->SetText("");
    field->SetDepthX(0);
    field->SetDepthY(0);
    if (font) {
        field->TextRenderer::SetFont(font);
        field->TextShadow::SetFont(font);
    }
    up_button = std::make_unique<UiImageButton>(owner, 0, 0, 1, 1, upImage, this);
    down_button = std::make_unique<UiImageButton>(owner, 0, 0, 1, 1, downImage, this);
    up_button->NotifySlot::Set([this](int, int) { StepUp(); });
    down_button->NotifySlot::Set([this](int, int) { StepDown(); });
    children = {up_button.get(), down_button.get(), field.get()};
    UpdateButtons();
    Layout();
}

UiSpinBox::~UiSpinBox() = default;

void UiSpinBox::Layout() {
    const int W = geom.w, H = geom.h;
    const int Dw = down_button->geom.w, Dh = down_button->geom.h;
    const int Uw = up_button->geom.w, Uh = up_button->geom.h;
    struct Place {
        int dx, dy, ux, uy, fx, fy, fw, fh;
    };
    Place p{};
    const uint32_t s = style;
    if (s & 0x1)
        p = {0, 0, W - Uw, 0, Dw, 0, W - Dw - Uw, H};
    else if (s & 0x2)
        p = {0, 0, 0, H - Uh, 0, Dh, W, H - Dh - Uh};
    else if (s & 0x10)
        p = {0, 0, Dw, 0, Uw + Dw, 0, W - Uw - Dw, H};
    else if (s & 0x4)
        p = {0, 0, 0, Dh, std::max(Dw, Uw), 0, W - std::max(Dw, Uw), H};
    else if (s & 0x8)
        p = {W - Dw, 0, W - Uw, Dh, 0, 0, W - std::max(Dw, Uw), H};
    else if (s & 0x20)
        p = {W - Uw - Dw, 0, W - Uw, 0, 0, 0, W - Dw - Uw, H};
    else if (s & 0x80)
        p = {0, 0, 0, Dh, 0, Uh + Dh, W, H - Uh - Dh};
    else if (s & 0x40)
        p = {0, 0, W - Uw, 0, 0, std::max(Dh, Uh), W, H - std::max(Dh, Uh)};
    else if (s & 0x200)
        p = {0, H - Uh - Dh, 0, H - Uh, 0, 0, W, H - Dh - Uh};
    else if (s & 0x100)
        p = {0, H - Dh, Dw, H - Uh, 0, 0, W, H - std::max(Uh, Dh)};
    else
        return;  // the children keep their places
    down_button->geom.x = p.dx;
    down_button->geom.y = p.dy;
    up_button->geom.x = p.ux;
    up_button->geom.y = p.uy;
    field->geom.x = p.fx;
    field->geom.y = p.fy;
    field->SetWidth(p.fw);
    field->SetHeight(p.fh);
    for (UiControl* c : children) c->geom.dirty = 1;
}

void UiSpinBox::SetMin(int v) {
    min = v;
    UpdateButtons();
}

void UiSpinBox::SetMax(int v) {
    max = v;
    field->Box().SetMaxValue(v);
    UpdateButtons();
}

void UiSpinBox::SetFont(WFont* font) {
    field->TextRenderer::SetFont(font);
    field->TextShadow::SetFont(font);
    field->SetWidth(field->geom.w);
}

void UiSpinBox::SetUpImage(const char* path) {
    up_button->LoadImage(path);
    Layout();
}

void UiSpinBox::SetDownImage(const char* path) {
    down_button->LoadImage(path);
    Layout();
}

void UiSpinBox::SetFocus(bool on) {
    UiPanel::SetFocus(on);
    field->SetFocus(on);
}

int UiSpinBox::Sync(bool readBack) {
    if (readBack) {
        // The field holds digits only (a numeric box), at most 255 of them.
        const long long typed = std::strtoll(field->Box().text, nullptr, 10);
        value = int(std::min<long long>(typed, max));
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    field->SetText(digits);
    return 0;
}

void UiSpinBox::UpdateButtons() {
    down_button->SetEnabled(value > min);
    up_button->SetEnabled(value < max);
    down_button->geom.dirty = 1;
    up_button->geom.dirty = 1;
}

void UiSpinBox::Notify() {
    if (NotifySlot::fn) {
        const ControlCallback notify = NotifySlot::fn;
        notify(0, 0);
    }
}

void UiSpinBox::StepUp() {
    Sync(true);
    if (value < INT32_MAX) value += 1;
    UpdateButtons();
    Sync(false);
    Notify();
    value = std::min(value, max);
}

void UiSpinBox::StepDown() {
    Sync(true);
    if (value > INT32_MIN) value -= 1;
    UpdateButtons();
    Sync(false);
    Notify();
    value = std::max(value, min);
}

int UiSpinBox::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    press_wparam = wParam;
    press_lparam = lParam;
    Capture();
    // A hidden or disabled box takes no press (nor the keys through its field).
    if (!visible || !enabled) return 0;
    if (UiControl::HitLocal(PointX(lParam) - GetScreenX(), PointY(lParam) - GetScreenY())) {
        holding = 1;
        hold_ticks = 0;
    }
    if (field->OnLButtonDown(wParam, lParam)) {
        SetFocus(true);
        return 1;
    }
    return UiPanel::OnLButtonDown(wParam, lParam);
}

int UiSpinBox::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    // A release anywhere ends the hold: a button let go beside the box must
    // not keep stepping.
    holding = 0;
    hold_ticks = 0;
    return UiPanel::OnLButtonUp(wParam, lParam);
}

int UiSpinBox::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    press_wparam = wParam;
    press_lparam = lParam;
    Capture();
    return UiPanel::OnMouseMove(wParam, lParam);
}

int UiSpinBox::OnChar(WPARAM wParam, LPARAM lParam) {
    if (!focus || !field->HasKeyFocus()) return 0;
    Sync(false);
    const int r = field->OnChar(wParam, lParam);
    Sync(true);
    UpdateButtons();
    return r;
}

int UiSpinBox::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (!focus) return 0;
    Sync(false);
    if (wParam == kKeyEnter && field->HasKeyFocus()) {
        field->SetFocus(false);
        UiPanel::SetFocus(false);
        Sync(true);
        UpdateButtons();
        return 1;
    }
    const int r = UiPanel::OnKeyDown(wParam, lParam);
    Sync(true);
    UpdateButtons();
    return r;
}

void UiSpinBox::RepeatHold() {
    Swap();
    for (UiImageButton* b : {up_button.get(), down_button.get()}) {
        b->OnLButtonUp(press_wparam, press_lparam);
        b->OnLButtonDown(press_wparam, press_lparam);
    }
    Swap();
}

int UiSpinBox::Render(WCanvas* canvas, int mode, int a) {
    if (holding) {
        // Counted within kRepeatAfter..kRepeatAfter + 1 once it repeats, so a
        // long hold never overflows.
        if (++hold_ticks > kRepeatAfter + 1) hold_ticks = kRepeatAfter;
        if (hold_ticks >= kRepeatAfter && hold_ticks % 2 == 1) RepeatHold();
    }
    Sync(false);
    return UiPanel::Render(canvas, mode, a);
}
