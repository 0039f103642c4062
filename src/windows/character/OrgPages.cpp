#include "windows/character/OrgPages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "net/SendLine.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/ChosenRow.h"
#include "ui/DescPopup.h"
#include "ui/MemoEdit.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuOrgShared.h"

using namespace winparts;

namespace {

constexpr const char* kScrollImage = "menu/share/scroll.tca";
// The selection mark: a 245 x 16 bar behind the selected row.
constexpr int kMarkW = 245, kMarkH = 16;

// Rank names by the player's own rank index 1..9.
constexpr const char* kRankNames[10] = {"", "帮众", "", "商人", "精英", "香主", "堂主", "长老", "副帮主", "帮主"};

struct TitleWeightEntry {
    const char* title;
    int weight;
};
// Longer titles first where one begins another.
constexpr TitleWeightEntry kTitleWeights[] = {{"帮主", 99}, {"副帮主", 90}, {"长老", 80}, {"堂主", 70}, {"香主", 60},
                                              {"精英", 50}, {"商人", 40},   {"－－", 1},  {"帮众", 1}};

// Member titles that may be made merchants by an elder.
constexpr const char* kMerchantTitles[] = {"副帮主商人", "长老商人", "堂主商人", "香主商人", "精英商人", "商人"};

constexpr const char* kPlainMemberTitle = "帮众";
constexpr const char* kUnrankedMark = "－－";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A received name: cut at its first blank, converted for display.
template <size_t Cap>
void ReadName(RecordView r, size_t off, size_t width, char (&dst)[Cap]) {
    CopyText(r.Text(off, width), dst);
    if (char* blank = std::strchr(dst, ' ')) *blank = 0;
    GbkToDisplayInPlace(dst);
}

int32_t HeroId() { return g_hero ? g_hero->real_id : 0; }

// Removes the used row holding `id`: the rows below move up and the last is
// cleared. The row it was in, or -1 when no row holds it.
template <class Row, size_t N>
int RemoveRow(Row (&rows)[N], int32_t id) {
    for (size_t i = 0; i < N; ++i)
        if (rows[i].id != 0 && rows[i].id == id) {
            std::move(rows + i + 1, rows + N, rows + i);
            rows[N - 1] = Row{};
            return int(i);
        }
    return -1;
}

// A detail record of a member or applicant: id, a byte, two ints, an 8-byte name.
OrgDetail ReadDetail(RecordView r) {
    OrgDetail d;
    d.id = r.I32(1);
    d.value_a = r.U8(5);
    d.value_b = r.I32(6);
    d.value_c = r.I32(10);
    CopyText(r.Text(14, 8), d.name);
    GbkToDisplayInPlace(d.name);
    return d;
}

}  // namespace

OrgPages::OrgPages(MenuWindow* w) : owner(w) {
    member_bar = std::make_unique<ScrollBar>(w, 287, 310, 10, 175, kScrollImage, ScrollBar::kStyleVertical);
    join_bar = std::make_unique<ScrollBar>(w, 287, 307, 10, 175, kScrollImage, ScrollBar::kStyleVertical);
    note_bar = std::make_unique<ScrollBar>(w, 281, 321, 10, 145, kScrollImage, ScrollBar::kStyleVertical);
    member_bar->SetChangeCallback([this](int line, int) { member_first = std::max(0, line); });
    join_bar->SetChangeCallback([this](int line, int) { join_first = std::max(0, line); });
    note = std::make_unique<MemoEdit>(w, 20, 327, 275, 170);
    note->read_only = 1;
    note_bar->SetChangeCallback([this](int line, int) { note->first_line = std::max(0, line); });
    // A page is the rows a list shows.
    member_bar->page = join_bar->page = kShownRows;
    note_bar->page = note->visible_lines;
    member_menu = std::make_unique<PopupMenu>(w, 1);
    member_submenu = std::make_unique<PopupMenu>(w, 1);
    member_menu->submenu = member_submenu.get();
    // The game screen hands a move over an open menu to the menu alone; the
    // page's own move, which opens the ranks beside the first row, rides on it.
    member_menu->on_hover = [this](WPARAM wParam, LPARAM lParam) { OnMouseMove(wParam, lParam); };
    join_menu = std::make_unique<PopupMenu>(w, 1);
    if (select_mark.Create(kMarkW, kMarkH)) select_mark.Clear(RgbToPixel(orgwin::kRowMark));
    Clear();
}

OrgPages::~OrgPages() {
    if (confirm_box) RemoveFromWindowStack(confirm_box.get());
}

void OrgPages::Clear() {
    info = OrgInfo{};
    for (OrgMemberRow& r : members) r = OrgMemberRow{};
    for (OrgJoinRow& r : joins) r = OrgJoinRow{};
    member_detail = join_detail = OrgDetail{};
    member_first = join_first = 0;
    member_selected = join_selected = -1;
    ForgetAsked();
    sub_page = 0;
    note->Clear();
    member_bar->SetLineCount(0);
    join_bar->SetLineCount(0);
    note_bar->SetLineCount(0);
    member_menu->Clear();
    member_submenu->Clear();
    join_menu->Clear();
    titles_open = false;
}

void OrgPages::ForgetAsked() { member_asked = join_asked = -1; }

int OrgPages::UsedMembers() const {
    int n = 0;
    for (const OrgMemberRow& r : members)
        if (r.id != 0) ++n;
    return n;
}

int OrgPages::UsedJoins() const {
    int n = 0;
    for (const OrgJoinRow& r : joins)
        if (r.id != 0) ++n;
    return n;
}

const OrgMemberRow* OrgPages::SelectedMember() const {
    if (member_selected < 0 || member_selected >= kMemberRows || members[member_selected].id == 0) return nullptr;
    return &members[member_selected];
}

int OrgPages::TitleWeight(const char* title) {
    for (const TitleWeightEntry& e : kTitleWeights)
        if (StartsWith(title, e.title)) return e.weight;
    return 0;
}

std::string OrgPages::ReplaceToken(std::string_view text, std::string_view token, std::string_view replacement) {
    std::string out;
    if (token.empty()) {
        out = text;
    } else {
        for (size_t at = 0;;) {
            const size_t hit = text.find(token, at);
            out.append(text.substr(at, hit == std::string_view::npos ? std::string_view::npos : hit - at));
            if (hit == std::string_view::npos) break;
            out.append(replacement);
            at = hit + token.size();
        }
    }
    char cut[kReplaceSize];
    CopyText(out, cut);
    return cut;
}

void OrgPages::SetOrgScrollRanges(int which) {
    // One line for each first row the page can show: the last one shows the
    // last ten rows, never blank rows below a short tail.
    auto lines = [](int used) { return used > kShownRows ? used - kShownRows + 1 : 0; };
    // A shorter list pulls the bar back: its callback moves the first row shown.
    if (which == 1) member_bar->SetLineCount(lines(UsedMembers()));
    if (which == 2) join_bar->SetLineCount(lines(UsedJoins()));
}

// ---- records ----

void OrgPages::OnOrgMessage(RecordView r) {
    switch (r.U8(0)) {
        case 'P': ReadNote(r); break;
        case 'Q': ReadInfo(r); break;
        case '[': ReadMember(r); break;
        case '\\': ReadMemberDetail(r); break;
        case ']': ReadJoin(r); break;
        case '^': ReadJoinDetail(r); break;
        case '_': RemoveMember(r.I32(1)); break;
        case '`': RemoveJoin(r.I32(1)); break;
        default: break;
    }
}

void OrgPages::ReadNote(RecordView r) {
    char text[kNoteSize];
    CopyText(r.Text(1, kNoteSize - 1), text);
    GbkToDisplayInPlace(text);
    note->Clear();
    note->SetText(text);
    note_bar->SetLineCount(note->used_lines - note->visible_lines + 1);
    note_bar->SetLine(0);
}

void OrgPages::ReadInfo(RecordView r) {
    info.a = r.U8(1);
    info.b = r.U8(2);
    info.c = r.U8(3);
    info.d = r.I32(4);
    info.e = r.I32(8);
    info.f = r.I32(12);
    info.g = r.I32(16);
    info.h = r.I32(20);
    info.i = r.I32(24);
    info.j = r.I32(28);
    ReadName(r, 32, 12, info.name);
    info.rank = std::clamp(int(r.U8(44)), 1, 9);
    CopyText(DisplayText(kRankNames[info.rank]), info.rank_name);
    for (OrgMemberRow& m : members) m = OrgMemberRow{};
    for (OrgJoinRow& j : joins) j = OrgJoinRow{};
    member_selected = join_selected = -1;
}

void OrgPages::ReadMember(RecordView r) {
    OrgMemberRow row;
    row.id = r.I32(1);
    if (row.id == 0) return;  // id 0 marks an empty row: nothing to list
    row.order = r.I32(5);
    row.online = r.U8(9);
    row.value_a = r.I32(10);
    row.level = r.I32(14);
    row.value_b = r.U8(18);
    ReadName(r, 19, 12, row.name);
    CopyText(r.Text(31, 16), row.title);
    GbkToDisplayInPlace(row.title);
    row.value_c = r.U16(47);
    row.value_d = r.U8(49);
    row.weight = TitleWeight(row.title);
    for (OrgMemberRow& m : members)
        if (m.id == row.id) {
            m = row;
            SetOrgScrollRanges(1);
            return;
        }
    int at = 0;
    for (; at < kMemberRows; ++at) {
        const OrgMemberRow& m = members[at];
        if (m.id == 0 || m.weight < row.weight) break;
        if (m.weight == row.weight && (m.online < row.online || (m.online == row.online && m.order >= row.order)))
            break;
    }
    if (at == kMemberRows) return;
    std::move_backward(members + at, members + kMemberRows - 1, members + kMemberRows);
    members[at] = row;
    ChosenMemberMoved(ChosenAfterInsert(member_selected, at, kMemberRows));
    SetOrgScrollRanges(1);
}

void OrgPages::ReadMemberDetail(RecordView r) {
    member_detail = ReadDetail(r);
    for (const OrgMemberRow& m : members)
        if (m.id != 0 && m.id == member_detail.id) {
            member_detail.order = m.order;
            member_detail.state = m.value_b;
            break;
        }
}

void OrgPages::ReadJoin(RecordView r) {
    const int32_t id = r.I32(1);
    if (id == 0) return;
    for (const OrgJoinRow& j : joins)
        if (j.id == id) return;
    for (OrgJoinRow& j : joins) {
        if (j.id != 0) continue;
        j.id = id;
        j.level = r.U16(5);
        CopyText(r.Text(7, 16), j.name);
        GbkToDisplayInPlace(j.name);
        j.value_a = r.U16(23);
        j.value_b = r.U8(25);
        SetOrgScrollRanges(2);
        return;
    }
}

void OrgPages::ReadJoinDetail(RecordView r) { join_detail = ReadDetail(r); }

void OrgPages::ChosenMemberMoved(int row) {
    if (!MoveChosen(member_selected, row)) return;
    member_menu->Close();  // the chosen member left the list: no command may go to another
    member_submenu->Close();
}

void OrgPages::RemoveMember(int32_t id) {
    const int at = RemoveRow(members, id);
    if (at < 0) return;
    ChosenMemberMoved(ChosenAfterRemove(member_selected, at));
    member_detail = OrgDetail{};
    SetOrgScrollRanges(1);
}

void OrgPages::RemoveJoin(int32_t id) {
    const int at = RemoveRow(joins, id);
    if (at < 0) return;
    if (MoveChosen(join_selected, ChosenAfterRemove(join_selected, at))) join_menu->Close();
    join_detail = OrgDetail{};
    SetOrgScrollRanges(2);
}

// ---- commands ----

void OrgPages::SelectSubPage(int sub) {
    if (sub < 0 || sub > 2 || sub == sub_page) return;
    sub_page = sub;
    // The first request word is spelled as the server knows it.
    static constexpr const char* kRequests[3] = {"org stutus%c%c", "org joinlist%c%c", "org note%c%c"};
    SendFormatted(kRequests[sub], 13, 10);
    if (on_sub_page) on_sub_page();
}

void OrgPages::OnBefriend() {
    if (const OrgMemberRow* m = SelectedMember()) SendFormatted("friend + %d%c%c", m->id, 13, 10);
}

void OrgPages::OnInvite() {
    if (const OrgMemberRow* m = SelectedMember()) SendFormatted("team + %d%c%c", m->id, 13, 10);
}

void OrgPages::OnChat() {
    const OrgMemberRow* m = SelectedMember();
    if (!m || !g_game || !g_game->windows) return;
    auto& slot = g_game->windows->chat_wnd;
    if (!slot) slot = std::make_unique<MenuChatWnd>(nullptr, 0, 0, 0, 0);
    slot->SetPartner(m->id, m->name);
    slot->Show(true);
}

void OrgPages::OnJoinReply(int value) {
    if (join_selected < 0 || join_selected >= kJoinRows || joins[join_selected].id == 0) return;
    const int32_t id = joins[join_selected].id;
    if (value == 1) SendFormatted("org accept %d%c%c", id, 13, 10);
    if (value == 2) SendFormatted("org refuse %d%c%c", id, 13, 10);
}

void OrgPages::Confirm(const char* line, int textLine) {
    const OrgMemberRow* m = SelectedMember();
    if (!m) return;
    if (!confirm_box) {
        confirm_box = std::make_unique<MenuMessageWnd>(owner, 0, 0, 0, 0);
        confirm_box->send_line = [](const char* l) {
            char copy[256];
            CopyText(l ? l : "", copy);
            SendLine(copy, int(std::strlen(copy)));
        };
        confirm_box->on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    }
    confirm_box->SetReplyLine(line);
    confirm_box->SetText(ReplaceToken(GetTextLine(textLine), "xxx", m->name).c_str());
    confirm_box->Show(true);
}

void OrgPages::OnAppointMenu(int value) {
    const OrgMemberRow* m = SelectedMember();
    if (!m || value < 1 || value > 12) return;
    const int level = value <= 7 ? value : value == 12 ? 8 : 7;
    char line[64];
    std::snprintf(line, sizeof line, "org appoint %d.%d%c%c", m->id, level, 13, 10);
    Confirm(line, 1558 + value);
}

void OrgPages::OnMemberMenu(int value) {
    const OrgMemberRow* m = SelectedMember();
    if (!m || (value != 1 && value != 2)) return;
    char line[64];
    std::snprintf(line, sizeof line, value == 1 ? "org banish %d%c%c" : "org demise %d%c%c", m->id, 13, 10);
    Confirm(line, value == 1 ? 1571 : 1572);
}

// ---- mouse ----

int OrgPages::RowAt(int ry, int first) { return first + std::clamp((ry - kRowTop) / kRowHeight, 0, kShownRows - 1); }

template <class Row, size_t N>
bool OrgPages::SelectRowAt(int rx, int ry, int first, const Row (&rows)[N], int& selected) {
    if (rx <= 19 || rx >= 295 || ry <= 339 || ry >= 515) return false;
    const int row = RowAt(ry, first);
    if (row < int(N) && rows[row].id != 0) selected = row;
    return true;
}

int OrgPages::OnLButtonDown(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    if (ry >= 283 && ry <= 303) {
        if (rx >= 26 && rx <= 106) return SelectSubPage(0), 1;
        if (rx >= 108 && rx <= 188) return SelectSubPage(1), 1;
        if (rx >= 190 && rx <= 270) return SelectSubPage(2), 1;
    }
    switch (sub_page) {
        case 0:
            if (member_submenu->OnClick(wParam, lParam) || member_menu->OnClick(wParam, lParam)) return 1;
            if (member_bar->OnLButtonDown(wParam, lParam)) return 1;
            return SelectRowAt(rx, ry, member_first, members, member_selected) ? 1 : 0;
        case 1:
            if (join_menu->OnClick(wParam, lParam)) return 1;
            if (join_bar->OnLButtonDown(wParam, lParam)) return 1;
            return SelectRowAt(rx, ry, join_first, joins, join_selected) ? 1 : 0;
        default: return note_bar->OnLButtonDown(wParam, lParam) ? 1 : 0;
    }
}

int OrgPages::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    ScrollBar* bar = sub_page == 0 ? member_bar.get() : sub_page == 1 ? join_bar.get() : note_bar.get();
    return bar->OnLButtonUp(wParam, lParam) ? 1 : 0;
}

void OrgPages::OpenMemberMenu(const OrgMemberRow& row, LPARAM lParam) {
    member_menu->Clear();
    member_submenu->Clear();
    const bool self = row.id == HeroId();
    auto appoint = [this](int v) { OnAppointMenu(v); };
    if (info.rank == kElderRank) {
        if (!self) member_menu->AddItem(GetTextLine(2014), true);
        member_menu->AddItem(GetTextLine(2015));
        member_submenu->AddItem(GetTextLine(2023), 6, appoint);
        for (const char* t : kMerchantTitles)
            if (StartsWith(row.title, t)) {
                member_submenu->AddItem(GetTextLine(2026), 12, appoint);
                break;
            }
        member_submenu->AddItem(GetTextLine(1558));
    } else {
        if (!self) member_menu->AddItem(GetTextLine(1521), true);
        member_menu->AddItem(GetTextLine(1522), 1, [this](int v) { OnMemberMenu(v); });
        member_menu->AddItem(GetTextLine(1523), 2, [this](int v) { OnMemberMenu(v); });
        member_menu->AddItem(GetTextLine(1524));
        for (int v = 1; v <= 6; ++v) member_submenu->AddItem(GetTextLine(1524 + v), v, appoint);
        // The appointments 7..12 that fit the member's present title: the data
        // file pairs a title (line 1531 + 2k, first 4 bytes) with its entry.
        for (int k = 0; k < 6; ++k) {
            const char* title = GetTextLine(1531 + 2 * k);
            if (*title && std::strncmp(row.title, title, 4) == 0)
                member_submenu->AddItem(GetTextLine(1532 + 2 * k), 7 + k, appoint);
        }
    }
    member_menu->SetOwnerRect(owner->x, owner->y, owner->w, owner->h);
    member_menu->ShowAt(PointX(lParam), PointY(lParam));
}

int OrgPages::OnRButtonDown(int rx, int ry, WPARAM, LPARAM lParam) {
    if (ry <= 339 || ry >= 466) return 0;
    if (sub_page == 0 && rx > 19 && rx < 224) {
        const int row = RowAt(ry, member_first);
        if (row >= kMemberRows || members[row].id == 0) return 0;
        member_selected = row;
        if (members[row].id != member_asked) {
            member_asked = members[row].id;
            SendFormatted("org info %d%c%c", member_asked, 13, 10);
        }
        if (info.rank >= kElderRank) OpenMemberMenu(members[row], lParam);
        return 1;
    }
    if (sub_page == 1 && rx > 22 && rx < 224) {
        const int row = RowAt(ry, join_first);
        if (row >= kJoinRows || joins[row].id == 0) return 0;
        join_selected = row;
        if (info.rank >= kJoinRank) {
            join_menu->Clear();
            join_menu->AddItem(GetTextLine(1463), 1, [this](int v) { OnJoinReply(v); });
            join_menu->AddItem(GetTextLine(1464), 2, [this](int v) { OnJoinReply(v); });
            join_menu->AddItem(GetTextLine(1465));
            join_menu->ShowAt(PointX(lParam), PointY(lParam));
        }
        return 1;
    }
    return 0;
}

int OrgPages::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    switch (sub_page) {
        case 0: {
            member_bar->OnMouseMove(wParam, lParam);
            member_submenu->OnMouseMove(wParam, lParam);
            const int item = member_menu->OnMouseMove(wParam, lParam);
            // The first item opens the submenu beside the menu; any later one closes it.
            if (item == 1 && member_menu->arrows[0] && !member_submenu->IsOpen())
                member_submenu->ShowAt(member_menu->x + member_menu->width, member_menu->y);
            else if (item > 1)
                member_submenu->open = 0;
            return 1;
        }
        case 1:
            join_bar->OnMouseMove(wParam, lParam);
            join_menu->OnMouseMove(wParam, lParam);
            return 1;
        default: note_bar->OnMouseMove(wParam, lParam); return 1;
    }
}

// ---- drawing (front to back: the menus and texts before the background) ----

void OrgPages::DrawMark(WCanvas* canvas, int x, int y) {
    if (!select_mark.IsValid()) return;
    canvas->SetPos(x, y);
    canvas->Draw(select_mark, 0);
}

void OrgPages::Draw(WCanvas* canvas, int ox, int oy) {
    if (!canvas) return;
    char value[48];
    DrawLabel(canvas, ox + 24, oy + 283, GetTextLine(341), 0x000000);
    DrawLabel(canvas, ox + 89, oy + 283, GetTextLine(342), 0x000000);
    DrawLabel(canvas, ox + 206, oy + 283, GetTextLine(343), 0x000000);
    DrawLabel(canvas, ox + 24, oy + 75, GetTextLine(293), 0x000000);
    DrawLabel(canvas, ox + 180, oy + 75, info.name, 0x000000);
    DrawLabel(canvas, ox + 24, oy + 103, GetTextLine(294), 0x000000);
    DrawLabel(canvas, ox + 180, oy + 103, info.rank_name, 0x000000);
    DrawLabel(canvas, ox + 24, oy + 129, GetTextLine(295), 0x000000);
    std::snprintf(value, sizeof value, "%d / %d", info.i, info.j);
    DrawLabel(canvas, ox + 180, oy + 129, value, 0x000000);
    const int left_lines[4] = {5, 297, 298, 299}, right_lines[4] = {300, 301, 302, 303};
    const int32_t left_values[4] = {info.d, info.e, info.b, info.g}, right_values[4] = {info.a, info.f, info.c, info.h};
    for (int k = 0; k < 4; ++k) {
        const int row_y = oy + 175 + 23 * k;
        DrawLabel(canvas, ox + 20, row_y, GetTextLine(left_lines[k]), 0x000000);
        std::snprintf(value, sizeof value, "%d", left_values[k]);
        DrawLabel(canvas, ox + 95, row_y, value, 0x000000);
        DrawLabel(canvas, ox + 171, row_y, GetTextLine(right_lines[k]), 0x000000);
        std::snprintf(value, sizeof value, "%d", right_values[k]);
        DrawLabel(canvas, ox + 238, row_y, value, 0x000000);
    }
    if (sub_page == 0) {
        for (int k = 0; k < kShownRows; ++k) {
            const int row = member_first + k;
            if (row >= kMemberRows || members[row].id == 0) break;
            const OrgMemberRow& m = members[row];
            const bool selected = row == member_selected;
            const uint32_t colour =
                m.online ? (selected ? 0xFF0000 : 0x297A11) : (selected ? 0x0000FF : orgwin::kOfflineGrey);
            const int row_y = oy + kRowTop + kRowHeight * k;
            DrawLabel(canvas, ox + 40, row_y, m.name, colour);
            DrawLabel(canvas, ox + 144, row_y,
                      StartsWith(m.title, kUnrankedMark) ? DisplayText(kPlainMemberTitle) : m.title, colour);
            std::snprintf(value, sizeof value, "%d", m.level);
            DrawLabel(canvas, ox + 240, row_y, value, colour);
            if (selected) DrawMark(canvas, ox + 30, row_y);  // under the row's texts
        }
        member_bar->Render(canvas, 0, 255);
    } else if (sub_page == 1) {
        DrawLabel(canvas, ox + 40, oy + 306, GetTextLine(345), 0x000000);
        for (int k = 0; k < kShownRows; ++k) {
            const int row = join_first + k;
            if (row >= kJoinRows || joins[row].id == 0) break;
            const OrgJoinRow& j = joins[row];
            const bool selected = row == join_selected;
            const uint32_t colour = selected ? 0x0000FF : 0x29AA31;
            const int row_y = oy + kRowTop + kRowHeight * k;
            DrawLabel(canvas, ox + 40, row_y, j.name, colour);
            DrawLabel(canvas, ox + 144, row_y, "--", colour);
            std::snprintf(value, sizeof value, "%d", j.level);
            DrawLabel(canvas, ox + 221, row_y, value, colour);
            if (selected) DrawMark(canvas, ox + 30, row_y - 2);
        }
        join_bar->Render(canvas, 0, 255);
    } else {
        note->Draw(canvas, ox, oy);
        note_bar->Render(canvas, 0, 255);
    }
}

// ---- titles ----

void OrgPages::ToggleTitles() {
    if (titles_open) {
        titles_open = false;
        return;
    }
    title_rows = 1;
    int widest = int(std::strlen(GetTextLine(1483)));
    if (g_roleAttr) {
        const int n = std::clamp(g_roleAttr->text_entry_count, 0, RoleAttr::kTextEntries);
        for (int k = 0; k < n; ++k)
            widest = std::max(widest,
                              int(strnlen(g_roleAttr->text_entries[k].text, sizeof g_roleAttr->text_entries[k].text)));
        title_rows += n;
    }
    title_width = widest * 7;
    titles_open = true;
}

bool OrgPages::OnTitlePress(int rx, int ry) {
    if (!titles_open) return false;
    if (rx < title_x || rx > title_x + title_width || ry < title_y || ry >= title_y + title_rows * title_row_height)
        return false;
    const int row = (ry - title_y) / title_row_height;
    titles_open = false;
    if (row == 0) {
        SendFormatted("title hide%c%c", 13, 10);
    } else if (g_roleAttr && row - 1 < RoleAttr::kTextEntries) {
        char key[sizeof g_roleAttr->text_entries[0].key + 1] = {};
        std::memcpy(key, g_roleAttr->text_entries[row - 1].key, sizeof g_roleAttr->text_entries[0].key);
        SendFormatted("title show %s%c%c", key, 13, 10);
    }
    return true;
}

void OrgPages::DrawTitles(WCanvas* canvas, int ox, int oy) {
    if (!titles_open || !canvas) return;
    // One row a line, in the tooltip's framed box: bare white letters could not
    // be read on the sheet's light title bar or its picture.
    std::string rows = GetTextLine(1483);
    for (int k = 0; g_roleAttr && k + 1 < title_rows && k < RoleAttr::kTextEntries; ++k) {
        std::string text(g_roleAttr->text_entries[k].text,
                         strnlen(g_roleAttr->text_entries[k].text, sizeof g_roleAttr->text_entries[k].text));
        std::replace(text.begin(), text.end(), '\n', ' ');
        rows += "\n" + (text.empty() ? std::string(" ") : text);
    }
    DescPopup* box = g_game ? g_game->desc_popup.get() : nullptr;
    if (!box) return;
    // The box places itself in game-area coordinates; the window draws shifted
    // to the canvas's origin.
    const int gx = ox - canvas->OriginX(), gy = oy - canvas->OriginY();
    const DescPopup::Rect r = box->DrawTextBox(canvas, gx + kTitleX, gy + kTitleY, rows.c_str(), 0, 0, false);
    title_x = r.left - gx;
    title_y = r.top - gy;
    title_width = r.right - r.left;
    title_row_height = box->LineHeight();
}
