#include "windows/info/MenuTips.h"

MenuTips::MenuTips(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuTips::~MenuTips() = default;

void MenuTips::SetText(const char* t) { text = t ? t : ""; }
