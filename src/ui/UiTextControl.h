// UiTextControl: the base of the controls that show a short text: an owned,
// zeroed text buffer (20 bytes: at most 19 bytes of text), the text colour and
// the exclusive groups of the label style bits.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/UiControl.h"

class UiTextControl : public UiControl {
public:
    static constexpr int kDefaultCapacity = 20;

    // Label style bits.
    static constexpr uint32_t kStyleLeft = 0x01;
    static constexpr uint32_t kStyleRight = 0x02;
    static constexpr uint32_t kStyleTop = 0x04;
    static constexpr uint32_t kStyleBottom = 0x08;
    static constexpr uint32_t kStyleCentre = 0x10;
    static constexpr uint32_t kStyleMiddle = 0x20;   // vertically centred
    static constexpr uint32_t kStyleFlag0 = 0x40;    // font draw flag 0 instead of 1
    static constexpr uint32_t kStyleNoFit = 0x100;   // drawn whole even when too wide
    static constexpr uint32_t kStyleBorder = 0x400;  // one-pixel border in the TextColor
    static constexpr uint32_t kStyleNoMargin = 0x800;

    UiTextControl(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent = nullptr, uint32_t style = 0);
    ~UiTextControl() override = default;

    // For op 2 (add) the other members of every exclusive group the bits touch
    // are cleared first: any of 0x2C clears 0x04 and 0x20; any of 0x13 clears
    // 0x13; any of 0x300 clears 0x300; any of 0xC0 clears 0xC0. Then the base.
    uint32_t ModifyStyle(uint32_t bits, int op) override;

    // Copies at most capacity - 1 bytes (never half a character) and terminates.
    // 3 for a null text, else 0.
    int SetText(const char* src);
    const char* GetText() const { return text.get(); }
    // Copies the text into dst (n bytes with the terminator). 3 for a null dst.
    int CopyText(char* dst, int n) const;
    // Sets the capacity; the buffer is not enlarged, so the text never grows
    // past the buffer it was given at construction.
    void SetCapacity(int n) { capacity = n; }
    int GetCapacity() const { return capacity; }
    uint32_t GetTextColor() const { return text_color; }
    void SetTextColor(uint32_t c) { text_color = c; }

    std::unique_ptr<char[]> text;
    int capacity = kDefaultCapacity;
    uint32_t text_color = 0xFFFFFF;

protected:
    // The usable size of the text buffer: the capacity, bounded by the buffer.
    int UsableSize() const;

private:
    int buffer_size = kDefaultCapacity;
};
