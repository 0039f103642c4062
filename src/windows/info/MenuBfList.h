// MenuBfList: the battlefield results window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuBfList : public GameWindow {
public:
    MenuBfList(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBfList() override;

    void SetResult(RecordView record);
    void AddRankRow(RecordView record);

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
