#include "windows/info/MenuNotice.h"

MenuNotice::MenuNotice(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuNotice::~MenuNotice() = default;

void MenuNotice::SetNotice(const char* h, int n, const char* t) {
    header = h ? h : "";
    number = n;
    text = t ? t : "";
}
