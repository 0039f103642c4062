// MenuOrgListZz: an organisation list window.
#pragma once
#include <cstdint>
#include <vector>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOrgListZz : public GameWindow {
public:
    MenuOrgListZz(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListZz() override;

    void AddRow(RecordView record);
    void ClearRows() { rows.clear(); }

    // The rows as received (each row's bytes), at most kMaxRows.
    // TODO(#17): the list control shows them
    static constexpr size_t kMaxRows = 500;
    std::vector<std::vector<uint8_t>> rows;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
