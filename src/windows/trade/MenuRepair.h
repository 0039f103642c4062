// MenuRepair: the repair window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuRepair : public GameWindow {
public:
    MenuRepair(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuRepair() override;

    void Setup(RecordView record);
    void SendRepair();
    void SetMoney(int money);

    uint8_t large = 0;
    int small_size = 0;
    int large_size = 0;
    int repair_cost = 0;
    int repair_arg = 0;
    int repair_sent = 0;  // confirmed repairs sent (TODO(#17): the repair line)
    int money_groups[4] = {};

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
