#include "windows/info/MenuProgress.h"

MenuProgress::MenuProgress(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuProgress::~MenuProgress() = default;

void MenuProgress::ApplyRecord(RecordView record) { inbox.Take("ApplyRecord", record); }
