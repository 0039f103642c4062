#include "windows/social/MenuGroupMenu.h"

MenuGroupMenu::MenuGroupMenu(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuGroupMenu::~MenuGroupMenu() = default;

void MenuGroupMenu::SetGroupMember(RecordView record) { inbox.Take("SetGroupMember", record); }
void MenuGroupMenu::RequestInfo() {}
