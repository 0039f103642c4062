#include "windows/social/MenuFind.h"

MenuFind::MenuFind(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuFind::~MenuFind() = default;

void MenuFind::ShowResult(int id, RecordView record) { inbox.Take("ShowResult", record, id); }
