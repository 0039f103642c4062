#include "windows/social/MenuChatWnd.h"

MenuChatWnd::MenuChatWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuChatWnd::~MenuChatWnd() = default;

bool MenuChatWnd::AddIfPartner(int32_t id, const char*, const char* text) {
    if (!IsShown() || id != partner_id || !text) return false;
    lines.emplace_back(text);
    if (lines.size() > kMaxLines) lines.erase(lines.begin());
    return true;
}
