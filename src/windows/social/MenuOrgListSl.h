// MenuOrgListSl: an organisation list window.
#pragma once
#include <cstdint>
#include <vector>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOrgListSl : public MenuWindow {
public:
    MenuOrgListSl(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListSl() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void AddRow(RecordView record);
    void ClearRows() { rows.clear(); }

    // The rows as received (each row's bytes), at most kMaxRows.
    // TODO(#17): the list control shows them
    static constexpr size_t kMaxRows = 500;
    std::vector<std::vector<uint8_t>> rows;

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it

private:
    bool shown_ = false;
};
