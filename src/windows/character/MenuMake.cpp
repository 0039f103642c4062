#include "windows/character/MenuMake.h"

MenuMake::MenuMake(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuMake::~MenuMake() = default;

void MenuMake::OnProductMessage(RecordView record) { inbox.Take("OnProductMessage", record); }
