#include "windows/info/MenuTutorial.h"

#include "scene/WindowStack.h"

MenuTutorial::MenuTutorial(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuTutorial::~MenuTutorial() = default;

bool MenuTutorial::IsShown() { return shown_; }

void MenuTutorial::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuTutorial::Open(int) {
    shown_ = false;
    return 0;
}
