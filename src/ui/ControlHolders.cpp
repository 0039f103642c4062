#include "ui/ControlHolders.h"

#include <algorithm>
#include <cstring>

#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

OwnedImageRef::OwnedImageRef(const char* path) { OwnedImageRef::Load(path); }

OwnedImageRef::~OwnedImageRef() = default;

bool OwnedImageRef::Load(const char* path) {
    if (!path) return false;
    auto fresh = std::make_unique<TcbImage>();
    if (fresh->Load(path, 0, 0) != 0) return false;
    image = std::move(fresh);
    return true;
}

int AnimRef::GetFrame() {
    if (anim && anim->frames) return frame;
    frame = 0;
    return 0;
}

void AnimRef::SetFrame(int i) {
    if (anim && i >= 0 && i < anim->count) frame = i;
}

OwnedAnimRef::~OwnedAnimRef() {
    delete anim;
    anim = nullptr;
}

bool OwnedAnimRef::Load(const char* path) {
    if (!path) return false;
    auto fresh = std::make_unique<TcaAnimation>();
    if (fresh->Load(path, 0, 0) != 0) return false;
    delete anim;
    anim = fresh.release();
    return true;
}

void WindowPosMemo::Capture() {
    if (!window) return;
    x = window->x;
    y = window->y;
}

void WindowPosMemo::Swap() {
    if (!window) return;
    const int wx = window->x, wy = window->y;
    window->SetPos(x, y);
    x = wx;
    y = wy;
}

void WindowPosMemo::Restore() {
    if (!window) return;
    window->SetPos(x, y);
}

int CopyStringN(char* dst, const char* src, int n, int len) {
    if (!dst || !src) return 3;
    if (n <= 0 || len <= 0) return 0;
    const size_t limit = std::min(size_t(n) - 1, size_t(len));
    size_t k = strnlen(src, limit);
    if (src[k] != 0) {
        // The copy cuts the text: do not keep the first bytes of a character.
        while (k > 0 && (static_cast<uint8_t>(src[k]) & 0xC0) == 0x80) --k;
    }
    std::memcpy(dst, src, k);
    dst[k] = 0;
    return 0;
}
