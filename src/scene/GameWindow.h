// GameWindow: a window of the running game. Showing it brings it to the front of
// the game's window stack; hiding it takes it out (see WindowStack.h).
#pragma once

#include "ui/DescPopup.h"
#include "ui/HideableWindow.h"

class GameWindow : public HideableWindow {
public:
    using HideableWindow::HideableWindow;
    ~GameWindow() override;

    // The description of the window's slot `slot` (from 1) for the game's
    // description popup, when the window made itself the popup's subject;
    // false when it has none for that slot.
    virtual bool DescribeSlot(int slot, DescPopup::Description& out);
    // The popup's hook: asks the subject when it is a game window.
    static bool DescribeSubject(MenuWindow* subject, int slot, DescPopup::Description& out);

protected:
    void OnShownChanged() override;
};
