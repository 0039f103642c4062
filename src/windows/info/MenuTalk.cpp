#include "windows/info/MenuTalk.h"

MenuTalk::MenuTalk(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuTalk::~MenuTalk() = default;

void MenuTalk::SetDialog(const char*) {}
void MenuTalk::SetPortrait(int) {}
int MenuTalk::ScrollText(int) { return 0; }
