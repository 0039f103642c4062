#include "windows/social/MenuDak.h"

MenuDak::MenuDak(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuDak::~MenuDak() = default;

void MenuDak::Open(RecordView record) { inbox.Take("Open", record); }
