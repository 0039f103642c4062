#include "windows/info/MenuAnswer.h"

MenuAnswer::MenuAnswer(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuAnswer::~MenuAnswer() = default;

void MenuAnswer::SetQuestion(RecordView record) { inbox.Take("SetQuestion", record); }
