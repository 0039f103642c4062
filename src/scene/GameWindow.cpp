#include "scene/GameWindow.h"

#include "scene/WindowStack.h"

GameWindow::~GameWindow() = default;

void GameWindow::OnShownChanged() { UpdateWindowStack(this); }
