#include "windows/social/MenuOrgListZz.h"

#include "core/TextTable.h"

using namespace orgwin;

MenuOrgListZz::MenuOrgListZz(HINSTANCE, int px, int py, int pw, int ph)
    : MenuOrgListBase(px, py, pw, ph, "menu/org/backzz.tcb") {
    Open(0);
}

MenuOrgListZz::~MenuOrgListZz() = default;

void MenuOrgListZz::AddRow(RecordView p) {
    if (rows.size() >= kMaxRows) return;
    OrgListZzRow row;
    row.number = p.I8(0);
    row.flag = p.U8(1) ? 1 : 0;
    ReadText(p, 2, 16, row.text_a);
    ReadText(p, 18, 24, row.text_b);
    ReadText(p, 42, 24, row.text_c);
    ReadText(p, 66, 24, row.text_d);
    rows.push_back(row);
    RowAdded();
}

void MenuOrgListZz::DrawHeadings(WCanvas* canvas) {
    Text(canvas, x + 240, y + 9, GetTextLine(2328), 0xFFFFFF);
    static constexpr int kLines[] = {2320, 717, 2321, 2322, 2323, 2324};
    static constexpr int kX[] = {45, 160, 267, 350, 515, 622};
    for (size_t k = 0; k < std::size(kLines); ++k) Text(canvas, x + kX[k], y + 50, GetTextLine(kLines[k]), 0x000000);
}

void MenuOrgListZz::DrawRow(WCanvas* canvas, int index, int ry) {
    const OrgListZzRow& r = rows[size_t(index)];
    Text(canvas, x + 20, ry, r.text_a, 0x000000);
    Centred(canvas, x + 195, ry, r.text_b, 0x000000);
    Number(canvas, x + 280, ry, r.number, 0x000000);
    Centred(canvas, x + 395, ry, r.text_c, 0x000000);
    Centred(canvas, x + 546, ry, r.text_d, 0x000000);
    Centred(canvas, x + 663, ry, GetTextLine(r.flag ? 11 : 10), 0x000000);
}
