#include "windows/social/MenuChatWnd.h"

MenuChatWnd::MenuChatWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuChatWnd::~MenuChatWnd() = default;
