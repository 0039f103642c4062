#include "windows/info/MenuBfList.h"

MenuBfList::MenuBfList(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuBfList::~MenuBfList() = default;

void MenuBfList::SetResult(RecordView record) { inbox.Take("SetResult", record); }
void MenuBfList::AddRankRow(RecordView record) { inbox.Take("AddRankRow", record); }
