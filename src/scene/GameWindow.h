// GameWindow: a window of the running game. Showing it brings it to the front of
// the game's window stack; hiding it takes it out (see WindowStack.h).
#pragma once

#include "ui/HideableWindow.h"

class GameWindow : public HideableWindow {
public:
    using HideableWindow::HideableWindow;
    ~GameWindow() override;

protected:
    void OnShownChanged() override;
};
