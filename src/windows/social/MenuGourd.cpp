#include "windows/social/MenuGourd.h"

MenuGourd::MenuGourd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuGourd::~MenuGourd() = default;

void MenuGourd::SetInfo(RecordView record) { inbox.Take("SetInfo", record); }
