// HideableWindow: a window with its own shown flag, the base of every screen and
// game window that can be shown and hidden. It starts hidden. Show sets the flag,
// lets a subclass react (the game windows keep the window stack in step) and asks
// for a repaint; Open, the window's reset, hides it without either.
#pragma once

#include "ui/MenuWindow.h"

class HideableWindow : public MenuWindow {
public:
    using MenuWindow::MenuWindow;
    ~HideableWindow() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;  // hides; returns 0

protected:
    // Called by Show after the flag changed and before the repaint is asked for.
    virtual void OnShownChanged();
    // Sets the flag alone, for a Show or Open that does its own steps around it.
    void SetShownFlag(bool flag) { shown_ = flag; }

private:
    bool shown_ = false;
};
