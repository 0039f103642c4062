#include "windows/character/MenuDecompoundWnd.h"

MenuDecompoundWnd::MenuDecompoundWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuDecompoundWnd::~MenuDecompoundWnd() = default;

void MenuDecompoundWnd::SetTargetId(RecordView record) { inbox.Take("SetTargetId", record); }
