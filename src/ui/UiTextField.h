// UiTextField: an editable text field of the control hierarchy. An EditBox (held
// through an EditBoxElement) takes the keys and keeps the text; the shadow label
// the field is shows it, with an underline caret under the character before the
// caret (17 draws of every 32) and a colour pulse while the field has the keys.
// The spin box uses a numeric one.
//
// The field's text colour is its TextColor (the pulse moves it); the label
// part draws with TextColor::kUseTextColor.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/ColorPulse.h"
#include "ui/EditBoxElement.h"
#include "ui/UiShadowLabel.h"

class UiTextField : public UiShadowLabel, public virtual ColorPulse {
public:
    static constexpr int kBlinkPeriod = 32;
    static constexpr int kBlinkShown = 16;  // the caret shows while blink % 32 <= this
    static constexpr int kKeyEnter = 13;

    // `length` > 0 lets the box keep its whole text size (255 bytes).
    UiTextField(MenuWindow* owner, int x, int y, int w, int h, int length, UiElement* parent = nullptr,
                uint32_t style = 0);
    ~UiTextField() override;

    // The label's and the box's size; the box shows w / (the font's character
    // width) characters.
    virtual void SetWidth(int w);
    virtual void SetHeight(int h);
    // Replaces the text (at most 255 bytes, whole characters), caret at the end,
    // scrolled so that the caret stays in view. Returns 0.
    virtual int SetText(const char* text);
    // Shows the box's text from its first visible byte in the label.
    virtual void CopyToLabel();

    // The field shows no hover. Returns 0.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // A press inside the box gives it the keys and starts the pulse; 1 then.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    // With the keys: a numeric field first drops the text's leading zeros (the
    // caret moves back with them), then the box takes the character. Returns 0.
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    // With the keys: the box takes the key; Enter stops the pulse. Returns 0.
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    // Advances the caret blink, shows "0" for an empty numeric field, steps the
    // pulse while focused, then draws the label.
    int Render(WCanvas* canvas, int mode, int alpha) override;
    // The text pass with the caret, then the shadow copies (each copy's colour
    // raised by color_step per channel).
    int DrawRange(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int reserved, int first,
                  int last, int alpha, uint32_t colour) override;

    // The label's shown text, set directly.
    int SetLabelText(const char* text) { return UiTextControl::SetText(text); }
    // Gives (or takes) the keys and starts (or stops) the pulse.
    void SetFocus(bool on);
    bool HasKeyFocus() const { return editor->box.focused != 0; }
    void SetTextColor(uint32_t c) { TextColor::SetColor(c); }
    EditBoxElement* GetEditor() const { return editor.get(); }
    EditBox& Box() const { return editor->box; }

    std::unique_ptr<EditBoxElement> editor;

private:
    // Removes the leading '0' characters of a numeric box's text.
    void DropLeadingZeros();
};
