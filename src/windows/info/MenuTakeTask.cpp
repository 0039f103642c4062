#include "windows/info/MenuTakeTask.h"

MenuTakeTask::MenuTakeTask(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuTakeTask::~MenuTakeTask() = default;

void MenuTakeTask::SetTask(RecordView record) { inbox.Take("SetTask", record); }
