// MenuOrgListZz: a read-only list of organisations, each row four texts, a
// number and a yes/no flag, sent as a start record and one record per row.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "windows/social/MenuOrgListBase.h"

struct OrgListZzRow {
    char text_a[17] = {};  // 16 bytes received
    char text_b[25] = {};  // 24 bytes each
    int32_t number = 0;
    char text_c[25] = {};
    char text_d[25] = {};
    uint8_t flag = 0;  // 0 or 1
};

class MenuOrgListZz : public MenuOrgListBase {
public:
    static constexpr size_t kMaxRows = 1000;

    MenuOrgListZz(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListZz() override;

    // One row from the record's payload (from its first byte after the subtype).
    void AddRow(RecordView payload);
    int RowCount() const override { return int(rows.size()); }

    std::vector<OrgListZzRow> rows;

protected:
    void ClearRows() override { rows.clear(); }
    void DrawHeadings(WCanvas* canvas) override;
    void DrawRow(WCanvas* canvas, int index, int y) override;
};
