#include "windows/character/MenuPerson.h"

MenuPerson::MenuPerson(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuPerson::~MenuPerson() = default;

void MenuPerson::OnPetMessage(RecordView record) { inbox.Take("OnPetMessage", record); }
