// MenuGroupMenu: the team menu window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuGroupMenu : public GameWindow {
public:
    MenuGroupMenu(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGroupMenu() override;

    void SetGroupMember(RecordView record);
    void RequestInfo();

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
