// MenuFind: the player search window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuFind : public MenuWindow {
public:
    MenuFind(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFind() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ShowResult(int id, RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it

private:
    bool shown_ = false;
};
