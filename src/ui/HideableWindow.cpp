#include "ui/HideableWindow.h"

HideableWindow::~HideableWindow() = default;

bool HideableWindow::IsShown() { return shown_; }

void HideableWindow::Show(bool flag) {
    shown_ = flag;
    OnShownChanged();
    redraw = 1;
}

int HideableWindow::Open(int) {
    shown_ = false;
    return 0;
}

void HideableWindow::OnShownChanged() {}
