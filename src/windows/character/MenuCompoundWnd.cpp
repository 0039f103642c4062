#include "windows/character/MenuCompoundWnd.h"

MenuCompoundWnd::MenuCompoundWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuCompoundWnd::~MenuCompoundWnd() = default;

void MenuCompoundWnd::OnProductMessage(RecordView record) { inbox.Take("OnProductMessage", record); }
