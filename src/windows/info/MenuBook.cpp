#include "windows/info/MenuBook.h"

#include "scene/WindowStack.h"

MenuBook::MenuBook(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuBook::~MenuBook() = default;

bool MenuBook::IsShown() { return shown_; }

void MenuBook::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuBook::Open(int) {
    shown_ = false;
    return 0;
}

void MenuBook::ApplyRecord(RecordView record) { inbox.Take("ApplyRecord", record); }
