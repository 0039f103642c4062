#include "windows/social/MenuOrgListSl.h"

MenuOrgListSl::MenuOrgListSl(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrgListSl::~MenuOrgListSl() = default;

void MenuOrgListSl::AddRow(RecordView record) {
    inbox.Take("AddRow", record);
    if (rows.size() < kMaxRows && record.Data()) rows.emplace_back(record.Data(), record.Data() + record.Size());
}
