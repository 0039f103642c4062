// UiListRow: a panel that shows one list record. Binding a record links the two
// ways and shows the record through Sync (0); an empty row draws nothing.
#pragma once
#include <cstdint>

#include "ui/UiPanel.h"

class UiListItem;

class UiListRow : public UiPanel {
public:
    using UiPanel::UiPanel;
    // A row deleted while it shows a record unlinks the record.
    ~UiListRow() override;

    // Renders the children only while a record is bound.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    // Null: returns 3. Otherwise links the record and this row, shows the record
    // (Sync (0)) and returns 0.
    virtual int BindItem(UiListItem* record);
    // Unlinks the bound record (if any). Returns 0.
    virtual int UnbindItem();

    UiListItem* GetItem() const { return item; }
    uint8_t GetFlag() const { return flag; }
    void SetFlag(uint8_t f) { flag = f; }

    UiListItem* item = nullptr;  // the bound record, not owned
    uint8_t flag = 0;
};
