// MenuInputCount: the small window in which the player chooses an amount (how
// many pieces to buy, sell, give, store, take out or drop). One instance serves
// every window that asks, one request at a time:
//
//   dialog.SetMaxCount(largest); dialog.SetCount(start);
//   dialog.on_count = reply; [dialog.on_close = closed;] dialog.Show(true);
//
// The amount is the slider's value, 0..max. The player types digits into the
// numeric box, drags the slider, or presses (and holds) the plus and minus spots
// at the slider's ends; box and slider agree after every event. OK or Enter
// calls on_count with the amount and hides the dialog; the cancel box at the
// top right (its tip names Esc), Esc and a right click hide it without a
// reply. Hiding runs on_close once and forgets both functions.
//
// Characters reach the box only through OnChar (the game's character handler
// calls it while the dialog is the front window) and keys only through
// OnKeyDown: the box is never registered as the application's focused edit, so
// nothing reaches it twice.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class UiCursor;
class MenuButton;
class SliderBar;
class WCanvas;
class WFont;

class MenuInputCount : public MenuWindow {
public:
    static constexpr uint32_t kHoldDelay = 500;  // ms before a held spot repeats, then once per frame
    static constexpr int kOkX = 78, kOkY = 21;
    static constexpr int kEditX = 36, kEditY = 24, kEditW = 54, kEditH = 18;
    static constexpr int kSliderX = 38, kSliderY = 46, kSliderW = 75, kSliderH = 7;
    // The plus and minus spots, window-relative, borders included.
    static constexpr int kPlusLeft = 113, kPlusRight = 121;
    static constexpr int kMinusLeft = 27, kMinusRight = 36;
    static constexpr int kSpotTop = 48, kSpotBottom = 56;
    static constexpr int kCaptionX = 8, kCaptionY = 10;
    static constexpr int kCaptionLine = 202;
    static constexpr int kOkCaptionLine = 1;
    // The cancel box: its right edge this far inside the dialog's, at this top.
    static constexpr int kCancelInset = 6, kCancelY = 6;
    static constexpr int kCancelTipLine = 380;
    static constexpr int kKeyEnter = 13, kKeyEscape = 27;
    static constexpr int kScreenW = 800, kScreenH = 600;

    using CountHook = std::function<void(int amount)>;
    using WindowHook = std::function<void(MenuWindow* window)>;

    // The parent is not used. Loads "menu/inputcount/back.tcb" (which gives the
    // size), the OK button and the slider's thumb from "menu/inputcount.dat" and
    // "menu/share.dat". Starts hidden.
    MenuInputCount(MenuWindow* parent, int x, int y, int w, int h);
    ~MenuInputCount() override;

    bool IsShown() override;
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // A cancel: no reply, the dialog hides.
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // Enter confirms; other keys go to the box. Returns 0 (no window behind gets
    // the key).
    int OnKeyDown(int key, LPARAM lParam) override;
    // Hidden and centred, amount 0 and maximum 0, no functions, no holds (the
    // functions are dropped without running). Returns 1.
    int Open(int arg) override;

    // The largest amount (a negative one counts as 0).
    void SetMaxCount(int m);
    // The amount, clamped to 0..max, into box and slider.
    void SetCount(int n);
    // A typed character: through the box, then the slider follows the box's
    // number (no number counts as 0). Returns 1.
    int OnChar(int ch, LPARAM lParam);
    // The slider's change: the box shows the value.
    void OnSliderChange(int value, int max);
    // OK and Enter: on_count with the box's amount (clamped to 0..max; an empty
    // box replies nothing), then the dialog hides.
    void InputCountConfirm();
    // Hides without an answer (the cancel box, a right click, Esc).
    void Cancel();

    // The amount now (the slider's value) and the box's text.
    int Amount() const;
    const char* BoxText() const;

    uint8_t shown = 0;
    TcbImage background;
    CountHook on_count;
    std::function<void()> on_close;
    std::unique_ptr<MenuButton> ok_button;
    std::unique_ptr<MenuButton> cancel_button;  // "menu/share/close.tca": Cancel
    std::unique_ptr<EditBox> amount_edit;
    std::unique_ptr<SliderBar> slider;
    uint8_t hold_plus = 0;
    uint8_t hold_minus = 0;
    uint32_t plus_since = 0;
    uint32_t minus_since = 0;
    WFont* caption_font = nullptr;  // shared

    // Set by the game.
    WindowHook on_show;          // keeps the window stack in step
    UiCursor* cursor = nullptr;  // a move over the dialog ends most cursor modes

private:
    static bool OnPlus(int px, int py);
    static bool OnMinus(int px, int py);
    void Step(int delta);
};
