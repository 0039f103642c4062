#include "windows/info/MenuQuest.h"

MenuQuest::MenuQuest(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuQuest::~MenuQuest() = default;

void MenuQuest::UpdateQuest(RecordView record) { inbox.Take("UpdateQuest", record); }
