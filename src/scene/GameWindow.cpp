#include "scene/GameWindow.h"

#include "scene/WindowStack.h"

// A window deleted while open leaves the stack, so that no dangling entry is
// drawn or given input.
GameWindow::~GameWindow() { RemoveFromWindowStack(this); }

void GameWindow::OnShownChanged() { UpdateWindowStack(this); }

bool GameWindow::DescribeSlot(int, DescPopup::Description&) { return false; }

bool GameWindow::DescribeSubject(MenuWindow* subject, int slot, DescPopup::Description& out) {
    auto* window = dynamic_cast<GameWindow*>(subject);
    return window && window->DescribeSlot(slot, out);
}
