// MenuOrgListSl: a read-only list of organisations, each row a name and four
// numbers, sent as a start record and one record per row.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "windows/social/MenuOrgListBase.h"

struct OrgListSlRow {
    char name[25] = {};  // 24 bytes received
    int32_t a = 0, b = 0, c = 0, d = 0;
};

class MenuOrgListSl : public MenuOrgListBase {
public:
    // Rows beyond this are dropped: the server never lists that many.
    static constexpr size_t kMaxRows = 1000;

    MenuOrgListSl(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListSl() override;

    // One row from the record's payload (from its first byte after the subtype).
    void AddRow(RecordView payload);
    int RowCount() const override { return int(rows.size()); }

    std::vector<OrgListSlRow> rows;

protected:
    void ClearRows() override { rows.clear(); }
    void DrawHeadings(WCanvas* canvas) override;
    void DrawRow(WCanvas* canvas, int index, int y) override;
};
