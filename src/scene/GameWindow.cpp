#include "scene/GameWindow.h"

#include "scene/WindowStack.h"

// A window deleted while open leaves the stack, so that no dangling entry is
// drawn or given input.
GameWindow::~GameWindow() { RemoveFromWindowStack(this); }

void GameWindow::OnShownChanged() { UpdateWindowStack(this); }
