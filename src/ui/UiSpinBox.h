// UiSpinBox: a number box: a numeric UiTextField between an up and a down
// image button, kept within min..max. A held button repeats: after 32 draws it
// steps on every second draw until its limit disables it. Every step notifies
// the parent control (NotifySlot, with (0, 0)); the goods rows of the trade
// windows recompute their totals there.
//
// The style's first matching bit, in the order 0x1, 0x2, 0x10, 0x4, 0x8, 0x20,
// 0x80, 0x40, 0x200, 0x100, places the buttons and the field (see Layout).
#pragma once
#include <cstdint>
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/UiImageButton.h"
#include "ui/UiPanel.h"
#include "ui/UiTextField.h"

class WFont;

class UiSpinBox : public UiPanel, public WindowPosMemo, public NotifySlot {
public:
    static constexpr uint32_t kFieldStyle = 0x854;
    static constexpr int kRepeatAfter = 32;  // draws of a hold before it repeats
    static constexpr int kKeyEnter = 13;

    UiSpinBox(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent, uint32_t style, int minValue,
              int maxValue, const char* upImage, const char* downImage, WFont* font = nullptr);
    ~UiSpinBox() override;

    void SetMin(int v);
    void SetMax(int v);
    int GetMin() const { return min; }
    int GetMax() const { return max; }
    int GetValue() const { return value; }
    // Stores only; the next draw shows it.
    void SetValue(int v) { value = v; }
    UiTextField& GetField() const { return *field; }
    void SetFont(WFont* font);
    void SetTextColor(uint32_t colour) { field->SetTextColor(colour); }
    void SetUpImage(const char* path);
    void SetDownImage(const char* path);
    // The panel's focus and the field's keys.
    void SetFocus(bool on) override;

    // 1: reads the field's number back (lowered to max); either way the value
    // is written into the field. Returns 0.
    int Sync(bool readBack) override;
    // Enables the down button above min and the up button below max.
    void UpdateButtons();
    void StepUp();
    void StepDown();

    // A press on the box starts a hold; a press on the field gives it the keys.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Any release ends the hold.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    // Enter ends the editing and keeps the typed value (up to max).
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    // Counts the hold and repeats it, then shows the value and the children.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    int min = 0;
    int max = 0;
    int value = 0;
    int hold_ticks = 0;
    uint8_t holding = 0;
    WPARAM press_wparam = 0;
    LPARAM press_lparam = 0;
    std::unique_ptr<UiTextField> field;
    std::unique_ptr<UiImageButton> up_button;
    std::unique_ptr<UiImageButton> down_button;

private:
    // Places the buttons and the field by the style.
    void Layout();
    // Replays a release and a press at the last pointer position on both
    // buttons, with the owner window where it was then.
    void RepeatHold();
    void Notify();
};
