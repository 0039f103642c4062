#include "windows/character/MenuLook.h"

MenuLook::MenuLook(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuLook::~MenuLook() = default;

void MenuLook::OnLookMessage(RecordView record) { inbox.Take("OnLookMessage", record); }
