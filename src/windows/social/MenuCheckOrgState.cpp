#include "windows/social/MenuCheckOrgState.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowParts.h"

using namespace winparts;
using namespace orgwin;

namespace {

constexpr int kSecondsPerWeek = 604800;
// The room left between a column's text and the next column.
constexpr int kColumnGap = 3;

// Descending by the first key, then by the second.
bool Before(int64_t a1, int64_t a2, int64_t b1, int64_t b2) { return a1 > b1 || (a1 == b1 && a2 > b2); }

}  // namespace

MenuCheckOrgState::MenuCheckOrgState(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    PackScope pack("menu/checkorgstate.dat");
    PackScope share("menu/share.dat");
    LoadBackground(*this, back, "menu/checkorgstate/back.tcb");
    SetPos((800 - w) / 2, (600 - h) / 2);
    constexpr const char* kButton2 = "menu/share/share_button2.tca";
    close = MakeButton(this, 485, 6, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    help = MakeButton(this, 16, 6, "menu/share/help.tca", 0, 0, nullptr);
    sort1 = MakeButton(this, 195, 29, kButton2, 52, 0, [this] { Sort(1); });
    sort2 = MakeButton(this, 270, 29, kButton2, 49, 0, [this] { Sort(2); });
    sort3 = MakeButton(this, 345, 29, kButton2, 5, 0, [this] { Sort(3); });
    sort4 = MakeButton(this, 420, 29, kButton2, 51, 0, [this] { Sort(4); });
    join = MakeButton(this, 227, 272, "menu/share/share_button3.tca", 48, 0, [this] { OnJoin(); });
    join2 = MakeButton(this, 227, 272, "menu/share/share_button3.tca", 53, 0, nullptr);
    bar = std::make_unique<ScrollBar>(this, 482, 64, 10, 205, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    bar->SetChangeCallback([this](int line, int) { first_row = line < 0 ? 0 : line; });
    bar->page = kShownRows;
    buttons_.list = {help.get(), close.get(), sort1.get(), sort2.get(), sort3.get(), sort4.get(), join.get()};
    entries.resize(kMaxEntries);
    Open(0);
}

MenuCheckOrgState::~MenuCheckOrgState() { buttons_.Forget(this); }

int MenuCheckOrgState::Open(int) {
    selected = -1;
    SetShownFlag(false);
    first_row = 0;
    return 1;
}

void MenuCheckOrgState::Show(bool flag) {
    GameWindow::Show(flag);
    selected = -1;
}

int MenuCheckOrgState::CountryIndex(std::string_view text) {
    // The country is the text's first character.
    static constexpr std::string_view kCountries[] = {"燕", "楚", "秦", "魏", "赵", "韩", "齐"};
    for (int k = 0; k < 7; ++k)
        if (text.starts_with(kCountries[k])) return k;
    return 0;
}

void MenuCheckOrgState::ApplyRecord(RecordView r) {
    if (r.U8(0) != 97) return;
    OrgStateEntry e;
    e.id = r.U32(1);
    e.value_b = r.I32(5);
    e.value_c = r.U16(9);
    const int32_t seconds = r.I32(11);
    e.weeks = seconds > 0 ? seconds / kSecondsPerWeek : 0;
    ReadRaw(r, 15, 15, e.country);
    ReadRaw(r, 30, 24, e.name);
    ReadRaw(r, 54, 12, e.second);
    // An id of 0 marks an empty row: no organisation to list or join, and
    // the drawing stops at such a row.
    if (e.id == 0) return;
    for (int i = 0; i < count; ++i)
        if (entries[size_t(i)].id == e.id) {
            entries[size_t(i)] = e;
            redraw = 1;
            return;
        }
    if (count >= kMaxEntries) return;
    entries[size_t(count++)] = e;
    // One bar line per row a page can start at: the end shows a full page.
    bar->SetLineCount(count - kShownRows + 1);
    redraw = 1;
}

void MenuCheckOrgState::Sort(int key) {
    if (count < 2) return;
    auto keys = [key](const OrgStateEntry& e, int64_t& k1, int64_t& k2) {
        switch (key) {
            case 1: k1 = e.value_c, k2 = e.value_b; break;
            case 2: k1 = CountryIndex(e.country), k2 = e.value_b; break;
            case 3: k1 = e.value_b, k2 = e.weeks; break;
            default: k1 = e.weeks, k2 = e.value_b; break;
        }
    };
    // The selection follows its organisation, so that Join acts on the row the player chose.
    const uint32_t chosen = selected >= 0 && selected < count ? entries[size_t(selected)].id : 0;
    // A stable exchange sort: equal keys keep their order.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0; --j) {
            int64_t a1, a2, b1, b2;
            keys(entries[size_t(j)], a1, a2);
            keys(entries[size_t(j - 1)], b1, b2);
            if (!Before(a1, a2, b1, b2)) break;
            std::swap(entries[size_t(j)], entries[size_t(j - 1)]);
        }
    if (chosen != 0)
        for (int i = 0; i < count; ++i)
            if (entries[size_t(i)].id == chosen) selected = i;
    redraw = 1;
}

void MenuCheckOrgState::OnJoin() {
    if (selected < 0 || selected >= count || entries[size_t(selected)].id == 0) return;
    SendFormatted("talk %x# join%c%c", entries[size_t(selected)].id, 13, 10);
}

void MenuCheckOrgState::Draw(WCanvas* canvas) {
    if (!canvas) return;
    buttons_.Draw(canvas, x, y);
    bar->Draw(canvas);
    Text(canvas, x + 40, y + 30, GetTextLine(46), 0x000000);
    Text(canvas, x + 110, y + 30, GetTextLine(47), 0x000000);
    for (int k = 0; k < kShownRows; ++k) {
        const int i = first_row + k;
        if (i < 0 || i >= count || entries[size_t(i)].id == 0) break;
        const OrgStateEntry& e = entries[size_t(i)];
        const int ry = y + 60 + 18 * k;
        // Each field within its column: a text too wide is cut short.
        const auto cell = [&](int c, const char* text) {
            const int end = c + 1 < kColumns ? kColumnX[c + 1] : kTableRight;
            DrawLabelFitted(canvas, x + kColumnX[c], ry, end - kColumnX[c] - kColumnGap, text, 0x000000);
        };
        char buf[64];
        cell(0, GbkToDisplay(e.name));
        cell(1, GbkToDisplay(e.second));
        std::snprintf(buf, sizeof buf, "%d", int(e.value_c));
        cell(2, buf);
        cell(3, GbkToDisplay(e.country));
        std::snprintf(buf, sizeof buf, "%d", int(e.value_b));
        cell(4, buf);
        std::snprintf(buf, sizeof buf, "%d %s", e.weeks, GetTextLine(1374));
        cell(5, buf);
        if (i == selected) Bar(canvas, x + 18, ry, 361, 16, 0xEC48);
    }
    DrawPicture(canvas, back, x, y);
    redraw = 0;
}

int MenuCheckOrgState::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (bar->OnLButtonDown(wParam, lParam)) return 1;
    if (rx >= 16 && rx <= 375 && ry >= 60 && ry <= 269) {
        const int row = first_row + (ry - 60) / 18;
        if (row >= 0 && row < count && entries[size_t(row)].id > 0) {
            selected = row;
            redraw = 1;
        }
        return 1;
    }
    if (!buttons_.Press(rx, ry, wParam, lParam)) g_dragWindow = this;
    return 1;
}

int MenuCheckOrgState::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    redraw = 1;
    if (!bar->OnLButtonUp(wParam, lParam)) buttons_.Release(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuCheckOrgState::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (bar->OnMouseMove(wParam, lParam)) redraw = 1;
    LeaveCursorUnlessBusy();
    buttons_.Hover(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuCheckOrgState::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (buttons_.At(PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 1;
}

int MenuCheckOrgState::OnKeyDown(int, LPARAM) { return 1; }
