#include "windows/info/MenuTalk.h"

MenuTalk::MenuTalk(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuTalk::~MenuTalk() = default;

void MenuTalk::SetDialog(const char* text) { dialog = text ? text : ""; }
void MenuTalk::SetPortrait(int p) { portrait = p; }
int MenuTalk::ScrollText(int) { return 0; }
