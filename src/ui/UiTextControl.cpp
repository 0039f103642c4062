#include "ui/UiTextControl.h"

#include <algorithm>

UiTextControl::UiTextControl(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent, uint32_t style)
    : UiControl(owner, x, y, w, h, style, parent), text(new char[kDefaultCapacity]()) {}

uint32_t UiTextControl::ModifyStyle(uint32_t bits, int op) {
    if (op == kStyleAdd) {
        if (bits & 0x2C) style &= ~uint32_t(kStyleTop | kStyleMiddle);
        if (bits & 0x13) style &= ~uint32_t(0x13);
        if (bits & 0x300) style &= ~uint32_t(0x300);
        if (bits & 0xC0) style &= ~uint32_t(0xC0);
    }
    return UiControl::ModifyStyle(bits, op);
}

int UiTextControl::UsableSize() const { return std::clamp(capacity, 0, buffer_size); }

int UiTextControl::SetText(const char* src) {
    if (!src) return 3;
    const int n = UsableSize();
    // len = n: an empty text clears the buffer too.
    return CopyStringN(text.get(), src, n, n);
}

int UiTextControl::CopyText(char* dst, int n) const {
    if (!dst) return 3;
    return CopyStringN(dst, text.get(), n, UsableSize());
}
