#include "windows/info/MenuToffHall.h"

MenuToffHall::MenuToffHall(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuToffHall::~MenuToffHall() = default;

void MenuToffHall::SetTables(RecordView record) { inbox.Take("SetTables", record); }
