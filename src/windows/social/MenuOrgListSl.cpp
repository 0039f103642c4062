#include "windows/social/MenuOrgListSl.h"

#include <cstdio>

#include "core/TextTable.h"

using namespace orgwin;

MenuOrgListSl::MenuOrgListSl(HINSTANCE, int px, int py, int pw, int ph)
    : MenuOrgListBase(px, py, pw, ph, "menu/org/backsl.tcb") {
    Open(0);
}

MenuOrgListSl::~MenuOrgListSl() = default;

void MenuOrgListSl::AddRow(RecordView p) {
    if (rows.size() >= kMaxRows) return;
    OrgListSlRow row;
    row.a = p.I32(0);
    row.b = p.I32(4);
    row.c = p.I32(8);
    row.d = p.I32(12);
    ReadText(p, 16, 24, row.name);
    rows.push_back(row);
    RowAdded();
}

void MenuOrgListSl::DrawHeadings(WCanvas* canvas) {
    Text(canvas, x + 250, y + 9, GetTextLine(2329), 0xFFFFFF);
    static constexpr int kLines[] = {489, 717, 2325, 2326, 2327, 56};
    static constexpr int kX[] = {26, 140, 260, 375, 485, 620};
    for (size_t k = 0; k < std::size(kLines); ++k) Text(canvas, x + kX[k], y + 50, GetTextLine(kLines[k]), 0x000000);
}

void MenuOrgListSl::DrawRow(WCanvas* canvas, int index, int ry) {
    const OrgListSlRow& r = rows[size_t(index)];
    Number(canvas, x + 40, ry, index + 1, 0x000000);
    Centred(canvas, x + 175, ry, r.name, 0x000000);
    Number(canvas, x + 280, ry, r.a, 0x000000);
    Number(canvas, x + 390, ry, r.b, 0x000000);
    Number(canvas, x + 520, ry, r.c, 0x000000);
    Number(canvas, x + 630, ry, r.d, 0x000000);
}
