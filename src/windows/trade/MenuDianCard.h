// MenuDianCard: the point-card market window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuDianCard : public GameWindow {
public:
    MenuDianCard(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDianCard() override;

    void OnConsignMessage(RecordView record);

    int point_balance = 0;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
