#include "frontend/MenuSelPerson.h"

MenuSelPerson* g_menuSelPerson = nullptr;

MenuSelPerson::MenuSelPerson(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuSelPerson::~MenuSelPerson() = default;

int MenuSelPerson::OnChar(int, LPARAM) { return 0; }
void MenuSelPerson::SendSlotLogin() {}
void MenuSelPerson::SetSlot(RecordView) {}
void MenuSelPerson::SetSlotShort(RecordView) {}
