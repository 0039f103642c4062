#include "windows/social/MenuOrgListZz.h"

MenuOrgListZz::MenuOrgListZz(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrgListZz::~MenuOrgListZz() = default;

void MenuOrgListZz::AddRow(RecordView record) {
    inbox.Take("AddRow", record);
    if (rows.size() < kMaxRows && record.Data()) rows.emplace_back(record.Data(), record.Data() + record.Size());
}
