#include "windows/info/MenuBook.h"

MenuBook::MenuBook(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuBook::~MenuBook() = default;

void MenuBook::ApplyRecord(RecordView record) { inbox.Take("ApplyRecord", record); }
