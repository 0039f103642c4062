#include "windows/info/MenuTalk.h"

#include "scene/WindowStack.h"

MenuTalk::MenuTalk(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuTalk::~MenuTalk() = default;

bool MenuTalk::IsShown() { return shown_; }

void MenuTalk::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuTalk::Open(int) {
    shown_ = false;
    return 0;
}

void MenuTalk::SetDialog(const char* text) { dialog = text ? text : ""; }
void MenuTalk::SetPortrait(int p) { portrait = p; }
int MenuTalk::ScrollText(int) { return 0; }
