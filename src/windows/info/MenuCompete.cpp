#include "windows/info/MenuCompete.h"

MenuCompete::MenuCompete(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuCompete::~MenuCompete() = default;

void MenuCompete::UpdateEntry(RecordView record) { inbox.Take("UpdateEntry", record); }
