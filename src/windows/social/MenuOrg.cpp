#include "windows/social/MenuOrg.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/ReplaceText.h"
#include "core/TextTable.h"
#include "engine/WPixel.h"
#include "net/SendLine.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/FontCache.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/social/MenuFind.h"

using namespace winparts;
using namespace orgwin;

namespace {

constexpr char kScroll[] = "menu/share/scroll.tca";
constexpr char kButton2[] = "menu/share/share_button2.tca";
constexpr char kButton3[] = "menu/share/share_button3.tca";

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

uint32_t HeroId() { return g_hero ? uint32_t(g_hero->real_id) : 0; }

struct AppointByTitle {
    const char* title;
    int first_line, first_value, second_line;  // second_line 0: one item only
};
// The appointments a member's present title allows; the first match wins.
constexpr AppointByTitle kAppointByTitle[] = {
    {"副帮主商人", 1532, 7, 1533}, {"长老商人", 1535, 8, 1536},  {"堂主商人", 1538, 9, 1539},
    {"香主商人", 1541, 10, 1542},  {"精英商人", 1544, 11, 1545}, {"副帮主", 1547, 7, 0},
    {"长老", 1549, 8, 0},          {"堂主", 1551, 9, 0},         {"香主", 1553, 10, 0}};

constexpr const char* kMerchantTitles[] = {"副帮主商人", "长老商人", "堂主商人", "香主商人", "精英商人", "商人"};

// "%02d-%02d-%02d" of a time as a UTC date.
std::string DateOf(int32_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

}  // namespace

MenuOrg::MenuOrg(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    PackScope pack("menu/org.dat");
    PackScope share("menu/share.dat");
    for (size_t k = 0; k < backs.size(); ++k) {
        char path[40];
        std::snprintf(path, sizeof path, "menu/org/back%d.tcb", int(k) + 1);
        backs[k].Load(path);
    }
    if (backs[0].HasPicture()) {
        w = backs[0].w;
        h = backs[0].h;
    }
    skill_icon.Load("menu/share/org_sk/jnback.tcb");
    close = MakeButton(this, 273, 7, "menu/share/close.tca", 0, 42, [this] { Show(false); });
    help = MakeButton(this, 18, 7, "menu/share/help.tca", 0, 1484,
                      [] { ShowHelpTopic("help\\0029.dat", DisplayText("帮派界面")); });
    savings_request =
        MakeButton(this, 209, 353, kButton2, 0, 0, [this] { Send("talk %x# savings%c%c", manager_id, 13, 10); });
    leave = MakeButton(this, 147, 308, kButton3, 282, 0, [this] { Send("talk %x# exit%c%c", manager_id, 13, 10); });
    member_list = MakeButton(this, 10, 55, kButton3, 287, 0, [this] { OnMemberList(); });
    applicant_list = MakeButton(this, 158, 55, kButton3, 290, 0, [this] { OnApplicantList(); });
    deposit = MakeButton(this, 159, 307, kButton2, 285, 0, [this] { OnDeposit(); });
    note1 = MakeButton(this, 16, 49, kButton2, 46, 0, [this] { Send("talk %x# note.1%c%c", manager_id, 13, 10); });
    invite = MakeButton(this, 147, 308, kButton3, 2333, 0, [this] { OnInvite(); });
    edit_note = MakeButton(this, 96, 308, kButton2, 281, 0, [this] { OnEditNote(); });
    send_note = MakeButton(this, 195, 308, kButton2, 1, 0, [this] { OnSendNote(); });
    note2 = MakeButton(this, 107, 49, kButton2, 280, 0, [this] { Send("talk %x# note.2%c%c", manager_id, 13, 10); });
    learn_potential = MakeButton(this, 164, 283, kButton2, 286, 0, [this] { OnLearn(false); });
    learn_potential->state = 0;  // until the skill information allows it
    war0 = MakeButton(this, 150, 308, kButton3, 291, 0, [this] { OnWar(); });
    org_search = MakeButton(this, 280, 227, kButton2, 289, 0, [this] { OnOrgSearch(); });
    war1 = MakeButton(this, 150, 308, kButton2, 291, 0, [this] { OnWar(); });
    column1 = MakeButton(this, 28, 70, kButton2, 265, 0, nullptr);
    column2 = MakeButton(this, 107, 70, kButton2, 271, 0, nullptr);
    column3 = MakeButton(this, 194, 70, kButton2, 272, 0, nullptr);
    learn_experience = MakeButton(this, 164, 265, kButton2, 289, 0, [this] { OnLearn(true); });
    StackAbove(*learn_experience, *learn_potential);

    auto bar = [this](int bx, int by, int bw, int bh) {
        return std::make_unique<ScrollBar>(this, bx, by, bw, bh, kScroll, ScrollBar::kStyleVertical);
    };
    member_bar = bar(276, 76, 10, 220);
    applicant_bar = bar(276, 76, 10, 220);
    skill_bar = bar(272, 66, 10, 107);
    war_bar = bar(276, 76, 10, 220);
    savings_bar = bar(274, 68, 10, 190);
    note_bar = bar(276, 76, 10, 220);  // on the notes page's track
    member_bar->SetChangeCallback([this](int line, int) { member_first = std::max(0, line); });
    applicant_bar->SetChangeCallback([this](int line, int) { applicant_first = std::max(0, line); });
    skill_bar->SetChangeCallback([this](int line, int) { skill_first = std::max(0, line); });
    war_bar->SetChangeCallback([this](int line, int) { war_first = std::max(0, line); });
    savings_bar->SetChangeCallback([this](int line, int) { savings_box->ScrollToLine(std::max(0, line)); });
    // A page is the rows a list shows.
    member_bar->page = kMemberRows;
    applicant_bar->page = kApplicantRows;
    skill_bar->page = kSkillRows;
    war_bar->page = kWarRows;
    progress = std::make_unique<ScrollBar>(this, 79, 0, 118, 9, "menu/share/SkLine2.tca", ScrollBar::kStyleHorizontal);
    research_bar =
        std::make_unique<ScrollBar>(this, 79, 0, 118, 9, "menu/share/SkLine1.tca", ScrollBar::kStyleHorizontal);

    skill_points = std::make_unique<EditBox>(this, 269, 208, 80, 18, 0);
    skill_points->SetNumeric(1);
    skill_points->SetMaxValue(999999);
    note = std::make_unique<MemoEdit>(this, 18, 68, 240, 220);
    note->colour = 0x0000FF;
    note->ScrollsWith(*note_bar);
    org_name_box = std::make_unique<EditBox>(this, 255, 198, 100, 18, 0);
    // The war information below the list of battles, to the window's foot
    // (the box once reached 140 pixels below it).
    constexpr int kInfoTop = 307, kInfoHeight = 75;
    info_box = std::make_unique<TextBox>(this, 35, kInfoTop, 189, kInfoHeight, nullptr);
    info_box->SetCapacity(300, 300);
    // (its arrows clear of the battle list's bar above, and inside the window)
    info_bar = bar(276, kInfoTop + 8, 10, kInfoHeight - 12);
    info_bar->SetChangeCallback([this](int line, int) { info_box->ScrollToLine(std::max(0, line)); });
    info_bar->page = std::max(info_box->page_rows, 1);
    info_bar->SetLineCount(0);
    savings_box = std::make_unique<TextBox>(this, 19, 69, 240, 173, nullptr);
    savings_box->SetCapacity(300, 300);
    savings_box->default_colour = 0x29AA31;
    savings_bar->page = std::max(savings_box->page_rows, 1);
    note_bar->page = note->visible_lines;
    deposit_box = std::make_unique<EditBox>(this, 27, 309, 120, 10, 0);
    deposit_box->SetNumeric(1);

    auto menu = [this](int frames, bool ownerRect) {
        auto m = std::make_unique<PopupMenu>(this, frames);
        m->on_hover = [this](WPARAM wParam, LPARAM lParam) { OnMouseMove(wParam, lParam); };
        if (ownerRect) m->SetOwnerRect(x, y, w, h);
        return m;
    };
    member_menu = menu(1, true);
    appoint_menu = menu(1, true);
    appoint_menu->row_height = 17;
    detail_popup = menu(2, false);
    detail_popup->row_height = 16;
    detail_popup->text_color = 0xFFFFFF;
    applicant_menu = menu(1, true);
    applicant_menu->row_height = 17;
    skill_menu = menu(1, true);
    skill_menu->row_height = 17;
    research_menu = menu(1, true);
    member_menu->submenu = appoint_menu.get();
    skill_menu->submenu = research_menu.get();
    research_menu->row_height = 17;
    applicant_menu->AddItem("Aggre ", 1, [this](int v) { OnApplicantMenu(v); });
    applicant_menu->AddItem("Refuse ", 2, [this](int v) { OnApplicantMenu(v); });
    applicant_menu->AddItem("Close ");
    Open(0);
}

MenuOrg::~MenuOrg() {
    if (confirm_box) RemoveFromWindowStack(confirm_box.get());
    for (MenuButton* b :
         {close.get(),          help.get(),    savings_request.get(), leave.get(),   member_list.get(),
          applicant_list.get(), deposit.get(), note1.get(),           invite.get(),  edit_note.get(),
          send_note.get(),      note2.get(),   learn_potential.get(), war0.get(),    org_search.get(),
          war1.get(),           column1.get(), column2.get(),         column3.get(), learn_experience.get()})
        if (g_hoverButton == static_cast<HoverButton*>(b)) g_hoverButton = nullptr;
    buttons_.Forget(this);
}

void MenuOrg::Send(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n <= 0 || size_t(n) >= sizeof line) return;  // never sent cut short
    if (send_line)
        send_line(line);
    else
        SendLine(line, n);
}

void MenuOrg::ConfirmForMember(const char* line, const OrgMember& m, int textLine) {
    // The question names the member where its "xxx" stands.
    char text[MenuMessageWnd::kTextSize];
    ReplaceText(GetTextLine(textLine), "xxx", m.name, text, sizeof text);
    Confirm(line, text);
}

void MenuOrg::Confirm(const char* line, const char* text) {
    if (!confirm_box) {
        confirm_box = std::make_unique<MenuMessageWnd>(this, 0, 0, 0, 0);
        confirm_box->send_line = [this](const char* l) { Send("%s", l ? l : ""); };
        confirm_box->on_show = [](MenuWindow* window) { UpdateWindowStack(window); };
    }
    confirm_box->SetReplyLine(line);
    confirm_box->SetText(text);
    confirm_box->Show(true);
}

int MenuOrg::Open(int) {
    SetShownFlag(false);
    SetPos((800 - w) / 2, (550 - h) / 2);
    page = kMembersPage;
    members_mode = 1;
    requests.fill(1);
    manager_id = 0;
    own_rank = 1;
    note->read_only = 1;
    note->Clear();
    note_editing = false;
    note_index = 0;
    savings_total = 0;
    org_name[0] = 0;
    members.fill(OrgMember{});
    applicants.fill(OrgApplicant{});
    member_detail = OrgMemberDetail{};
    applicant_detail = OrgApplicantDetail{};
    ResetSkills();
    ClearWar();
    war_mode = 0;
    ranking.fill(kRankEnd);
    member_first = applicant_first = 0;
    member_selected = applicant_selected = -1;
    UpdateListScroll(3);
    member_bar->SetLineCount(1);
    applicant_bar->SetLineCount(1);
    war_bar->SetLineCount(1);
    note_bar->SetLineCount(0);
    savings_box->Clear();
    skill_points->Clear();
    org_name_box->Clear();
    deposit_box->Clear();
    deposit_box->SetMaxValue(g_roleAttr ? std::max(0, g_roleAttr->cash) : 0);
    hovered_member = hovered_applicant = shown_member = shown_applicant = asked_member = asked_applicant = -1;
    LayoutPage();
    return 1;
}

void MenuOrg::ClearWar() {
    war.fill(OrgWarEntry{});
    war_count = 0;
    war_first = 0;
    war_selected = -1;
    info[0] = 0;
    info_box->Clear();
    info_bar->SetLineCount(0);
}

void MenuOrg::Show(bool flag) {
    if (flag && !IsShown()) requests.fill(1);
    if (!flag) {
        ClearWar();
        org_name_box->Clear();
        skill_points->Clear();
        if (skill_points->focused || org_name_box->focused || deposit_box->focused || note->focused) ClearEditFocus();
        note_editing = false;
        detail_popup->open = 0;
    }
    hovered_member = hovered_applicant = shown_member = shown_applicant = asked_member = asked_applicant = -1;
    GameWindow::Show(flag);
}

void MenuOrg::LayoutPage() {
    std::vector<MenuButton*>& b = buttons_.list;
    b.clear();
    active_edit = nullptr;
    const bool leader = own_rank >= 8;
    switch (page) {
        case kMembersPage:
            if (members_mode)
                b = own_rank == 1 ? std::vector<MenuButton*>{help.get(),        close.get(),          leave.get(),
                                                             member_list.get(), applicant_list.get(), column1.get(),
                                                             column2.get(),     column3.get()}
                                  : std::vector<MenuButton*>{help.get(), close.get(), leave.get(), member_list.get(),
                                                             applicant_list.get()};
            else
                b = {help.get(), close.get(), own_rank == 1 ? leave.get() : invite.get(), member_list.get(),
                     applicant_list.get()};
            break;
        case kSavingsPage:
            b = {help.get(), close.get(), deposit.get()};
            active_edit = deposit_box.get();
            break;
        case kSkillsPage:
            b = own_rank == 1
                    ? std::vector<MenuButton*>{help.get(), close.get(), learn_potential.get(), learn_experience.get()}
                    : std::vector<MenuButton*>{learn_potential.get(), help.get(), close.get(), learn_experience.get()};
            active_edit = skill_points.get();
            break;
        case kNotesPage:
            b = leader ? std::vector<MenuButton*>{edit_note.get(), send_note.get(), note2.get(),
                                                  help.get(),      close.get(),     note1.get()}
                       : std::vector<MenuButton*>{note2.get(), help.get(), close.get(), note1.get()};
            break;
        default:
            if (leader)
                b = {war_mode == 0 ? war0.get() : war1.get(), help.get(), close.get()};
            else if (war_mode != 0)
                b = {help.get(), close.get(), war1.get()};
            else
                b = {help.get(), close.get()};
            break;
    }
    redraw = 1;
}

ScrollBar* MenuOrg::ActiveBar() const {
    switch (page) {
        case kMembersPage: return members_mode ? member_bar.get() : applicant_bar.get();
        case kSavingsPage: return savings_bar.get();
        case kSkillsPage: return skill_bar.get();
        case kNotesPage: return note_bar.get();
        default: return war_bar.get();
    }
}

void MenuOrg::SelectTab(int tab) {
    if (tab < 0 || tab > 4) return;
    if (tab == kNotesPage) note->CaretHome();
    page = tab;
    if (requests[size_t(tab)]) {
        static constexpr const char* kRequests[5] = {"talk %x# info%c%c", "talk %x# savings%c%c", "talk %x# skill%c%c",
                                                     "talk %x# note%c%c", "talk %x# war%c%c"};
        Send(kRequests[tab], manager_id, 13, 10);
        requests[size_t(tab)] = 0;
    }
    redraw = 1;
    PlaySoundById(1000);
    LayoutPage();
}

// ---- actions ----

void MenuOrg::OnMemberList() {
    members_mode = 1;
    if (requests[kMembersPage]) {
        Send("talk %x# info%c%c", manager_id, 13, 10);
        requests[kMembersPage] = 0;
    }
    LayoutPage();
}

void MenuOrg::OnApplicantList() {
    members_mode = 0;
    Send("talk %x# apply%c%c", manager_id, 13, 10);
    LayoutPage();
}

void MenuOrg::OnInvite() {
    if (!g_game || !g_game->windows) return;
    auto& slot = g_game->windows->find;
    if (!slot) slot = std::make_unique<MenuFind>(nullptr, 0, 0, 0, 0);
    slot->Toggle(slot->mode);  // shown empty, or hidden when it was shown
}

void MenuOrg::OnDeposit() {
    Send("talk %x# savings.%s%c%c", manager_id, deposit_box->text, 13, 10);
    deposit_box->Clear();
    ClearEditFocus();
}

void MenuOrg::OnEditNote() {
    if (note_editing) {
        ClearEditFocus();
        note_editing = false;
        return;
    }
    SetEditFocus(note.get(), 1);
    note_editing = true;
}

void MenuOrg::OnSendNote() {
    std::string text(DisplayToGbk(note->text));
    // Line breaks travel as "^N"; a carriage return would end the line early.
    std::erase(text, '\r');
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "^N");
    char head[64];
    std::snprintf(head, sizeof head, "talk %x# note.%d.", manager_id, note_index + 1);
    std::string line = head + text;
    if (line.size() + 2 >= 2048) line.resize(2048 - 3);  // the whole line fits the send buffer
    Send("%s\r\n", line.c_str());
    if (note->focused) ClearEditFocus();
    note_editing = false;
}

void MenuOrg::OnWar() {
    if (war_selected < 0 || war_selected >= kWarEntries || war[size_t(war_selected)].id == 0) return;
    Send("talk %x# war.%x#%c%c", manager_id, war[size_t(war_selected)].id, 13, 10);
}

void MenuOrg::OnOrgSearch() {
    if (own_rank < 9) return;
    const char* wanted = org_name_box->text;
    for (int i = 0; i < kWarEntries; ++i) {
        const OrgWarEntry& e = war[size_t(i)];
        if (std::strcmp(e.first, wanted) == 0 || std::strcmp(e.second, wanted) == 0) {
            war_selected = i;
            war_first = i;
            Send("talk %x# org.%x#%c%c", manager_id, e.id, 13, 10);
            return;
        }
    }
}

void MenuOrg::OnApplicantMenu(int value) {
    if (applicant_selected < 0 || applicant_selected >= kApplicants) return;
    const uint32_t id = applicants[size_t(applicant_selected)].id;
    if (id == 0) return;
    Send(value == 1 ? "talk %x# accept.%d%c%c" : "talk %x# refuse.%d%c%c", manager_id, int(id), 13, 10);
}

void MenuOrg::OnAppoint(int value) {
    if (member_selected < 0 || member_selected >= kMembers || members[size_t(member_selected)].id == 0) return;
    if (value < 1 || value > 12) return;
    const int id = int(members[size_t(member_selected)].id);
    const int code = value <= 6 ? value : value <= 11 ? 7 : 8;
    char line[96];
    std::snprintf(line, sizeof line, "talk %x# appoint.%d.%d%c%c", manager_id, id, code, 13, 10);
    ConfirmForMember(line, members[size_t(member_selected)], 1558 + value);
}

void MenuOrg::OnMemberMenu(int value) {
    if (member_selected < 0 || member_selected >= kMembers || members[size_t(member_selected)].id == 0) return;
    const int id = int(members[size_t(member_selected)].id);
    char line[96];
    std::snprintf(line, sizeof line, value == 1 ? "talk %x# banish.%d%c%c" : "talk %x# demise.%d%c%c", manager_id, id,
                  13, 10);
    ConfirmForMember(line, members[size_t(member_selected)], value == 1 ? 1571 : 1572);
}

void MenuOrg::BuildMemberMenu(const OrgMember& m) {
    member_menu->Clear();
    if (m.id != HeroId()) member_menu->AddItem(GetTextLine(1521), true);
    member_menu->AddItem(GetTextLine(1522), 1, [this](int v) { OnMemberMenu(v); });
    member_menu->AddItem(GetTextLine(1523), 2, [this](int v) { OnMemberMenu(v); });
    member_menu->AddItem(GetTextLine(1524));
}

void MenuOrg::BuildAppointMenu(const char* title) {
    appoint_menu->Clear();
    auto appoint = [this](int v) { OnAppoint(v); };
    for (int v = 1; v <= 6; ++v) appoint_menu->AddItem(GetTextLine(1524 + v), v, appoint);
    for (const AppointByTitle& t : kAppointByTitle)
        if (StartsWith(title, t.title)) {
            appoint_menu->AddItem(GetTextLine(t.first_line), t.first_value, appoint);
            if (t.second_line) appoint_menu->AddItem(GetTextLine(t.second_line), 12, appoint);
            break;
        }
    const char* demote = GetTextLine(2299);
    appoint_menu->AddItem(demote && *demote ? demote : "demote", 11, appoint);
    appoint_menu->AddItem(GetTextLine(1557), 12, appoint);
    appoint_menu->AddItem(GetTextLine(1558));
}

void MenuOrg::BuildReducedMenus(const OrgMember& m) {
    member_menu->Clear();
    if (m.id != HeroId()) member_menu->AddItem(GetTextLine(2014), true);
    member_menu->AddItem(GetTextLine(2015));
    appoint_menu->Clear();
    auto appoint = [this](int v) { OnAppoint(v); };
    appoint_menu->AddItem(GetTextLine(2023), 6, appoint);
    for (const char* t : kMerchantTitles)
        if (StartsWith(m.title, t)) {
            appoint_menu->AddItem(GetTextLine(2026), 12, appoint);
            break;
        }
    appoint_menu->AddItem(GetTextLine(1558));
}

// ---- input ----

int MenuOrg::RowAt(int ry, int top, int first, int cap, int shown) {
    // Below the last drawn row a press chooses nothing: the rows there are not on screen.
    if (ry < top || (ry - top) / kRowHeight >= shown) return -1;
    const int row = first + (ry - top) / kRowHeight;
    return row >= 0 && row < cap ? row : -1;
}

int MenuOrg::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    for (PopupMenu* m :
         {member_menu.get(), appoint_menu.get(), applicant_menu.get(), skill_menu.get(), research_menu.get()})
        if (m->IsOpen() && m->OnClick(wParam, lParam)) return 1;
    if (ScrollBar* bar = ActiveBar(); bar && bar->OnLButtonDown(wParam, lParam)) return 1;
    if (page == kWarPage && info_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (buttons_.Press(rx, ry, wParam, lParam)) return 1;  // the click sound, then the action
    if (ry >= 25 && ry <= 45) {
        SelectTab(rx <= 71 ? 0 : rx <= 120 ? 1 : rx <= 173 ? 2 : rx <= 228 ? 3 : 4);
        return 0;
    }
    const int taken = PageLeftDown(rx, ry, wParam, lParam);
    if (taken >= 0) return taken;
    static constexpr int kPanelRight[5] = {178, 178, 222, 326, 224};
    if (rx >= 30 && rx <= kPanelRight[page] && ry >= 90 && ry <= 373) return 1;
    g_dragWindow = this;
    return 0;
}

// -1: the page did not decide; else the result of the press.
int MenuOrg::PageLeftDown(int rx, int ry, WPARAM wParam, LPARAM lParam) {
    auto inside = [rx, ry](const ControlGeom& g) {
        return rx >= g.x && rx <= g.x + g.w && ry >= g.y && ry <= g.y + g.h;
    };
    switch (page) {
        case kMembersPage:
            // Rows are hit where they are drawn (from y 80), so the row clicked is the row acted on.
            if (members_mode && rx >= 20 && rx <= 194 && ry >= 80 && ry <= 289) {
                const int row = RowAt(ry, 80, member_first, kMembers, kMemberRows);
                if (row >= 0 && members[size_t(row)].id > 0) member_selected = row;
                redraw = 1;
                return 1;
            }
            if (!members_mode && rx >= 23 && rx <= 194 && ry >= 80 && ry <= 289) {
                const int row = RowAt(ry, 80, applicant_first, kApplicants, kApplicantRows);
                if (row >= 0 && applicants[size_t(row)].id > 0) applicant_selected = row;
                redraw = 1;
                return 1;
            }
            return -1;
        case kSavingsPage:
            deposit_box->SetMaxValue(g_roleAttr ? std::max(0, g_roleAttr->cash) : 0);  // never more than the player has
            if (inside(deposit_box->geometry)) {
                ClearEditFocus();
                SetEditFocus(deposit_box.get(), 0);
                deposit_box->OnLButtonDown(wParam, lParam);
            }
            return 1;
        case kSkillsPage: return SkillsLeftDown(rx, ry, wParam, lParam);
        case kNotesPage:
            // A press the note takes puts its caret there (its first line lies
            // above the panel, where a press would drag the window).
            if (inside(note->geom) && !note->read_only) {
                SetEditFocus(note.get(), 1);
                if (note->OnLButtonDown(PointX(lParam), PointY(lParam))) return 1;
            }
            return -1;
        default:
            if (rx >= 17 && rx <= 195 && ry >= 68 && ry <= 289) {
                const int row = RowAt(ry, 76, war_first, kWarEntries, kWarRows);
                if (row >= 0 && war[size_t(row)].id > 0) war_selected = row;
                redraw = 1;
            }
            return -1;
    }
}

int MenuOrg::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (ScrollBar* bar = ActiveBar(); bar && bar->OnLButtonUp(wParam, lParam)) return 1;
    if (page == kWarPage && info_bar->OnLButtonUp(wParam, lParam)) return 1;
    return buttons_.Release(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

int MenuOrg::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (buttons_.At(rx, ry)) return 1;
    if (page == kMembersPage && members_mode && rx >= 20 && rx <= 194 && ry >= 80 && ry <= 289) {
        const int row = RowAt(ry, 80, member_first, kMembers, kMemberRows);
        if (row >= 0 && members[size_t(row)].id > 0) {
            const OrgMember& m = members[size_t(row)];
            if (int(m.id) != asked_member) {
                member_selected = row;
                Send("talk %x# info.%d%c%c", manager_id, int(m.id), 13, 10);
                asked_member = int(m.id);
            }
            member_selected = row;
            if (own_rank >= 8) {
                BuildMemberMenu(m);
                BuildAppointMenu(m.title);
                member_menu->ShowAt(PointX(lParam), PointY(lParam));
            } else if (own_rank == 7) {
                BuildReducedMenus(m);
                member_menu->ShowAt(PointX(lParam), PointY(lParam));
            }
        }
        redraw = 1;
        return 1;
    }
    if (page == kMembersPage && !members_mode && rx >= 20 && rx <= 194 && ry >= 80 && ry <= 289) {
        const int row = RowAt(ry, 80, applicant_first, kApplicants, kApplicantRows);
        if (row >= 0 && applicants[size_t(row)].id > 0) {
            const OrgApplicant& a = applicants[size_t(row)];
            applicant_selected = row;
            if (int(a.id) != asked_applicant) {
                Send("talk %x# apply.%d%c%c", manager_id, int(a.id), 13, 10);
                asked_applicant = int(a.id);
            }
            if (own_rank >= 5) applicant_menu->ShowAt(PointX(lParam), PointY(lParam));
        }
        redraw = 1;
        return 1;
    }
    if (page == kSkillsPage) {
        const int taken = SkillsRightDown(rx, ry, lParam);
        if (taken >= 0) return taken;
    }
    Show(false);
    return 0;
}

int MenuOrg::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    auto follow = [wParam, lParam](PopupMenu& menu, PopupMenu& sub) {
        if (!menu.IsOpen()) return;
        sub.OnMouseMove(wParam, lParam);
        const int item = menu.OnMouseMove(wParam, lParam);
        if (item == 1 && menu.arrows[0] && !sub.IsOpen())
            sub.ShowAt(menu.x + menu.width, menu.y + menu.row_height * (item - 1));
        else if (item > 1)
            sub.open = 0;
    };
    follow(*member_menu, *appoint_menu);
    follow(*skill_menu, *research_menu);
    if (applicant_menu->IsOpen()) applicant_menu->OnMouseMove(wParam, lParam);
    if (member_menu->IsOpen() || applicant_menu->IsOpen() || skill_menu->IsOpen()) return 1;
    if (ScrollBar* bar = ActiveBar()) bar->OnMouseMove(wParam, lParam);
    if (page == kWarPage) info_bar->OnMouseMove(wParam, lParam);
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (!(page == kMembersPage && rx >= 18 && rx <= 80 && ry >= 69 && ry <= 290)) detail_popup->open = 0;
    return buttons_.Hover(rx, ry, wParam, lParam) ? 1 : 0;
}

int MenuOrg::OnHover(int px, int py) {
    const int rx = px - x, ry = py - y;
    switch (page) {
        case kSkillsPage: return rx >= 18 && rx <= 193 && ry >= 69 && ry <= 170 && SelectedSkill() ? 1 : 0;
        case kMembersPage: break;
        default: return 1;
    }
    if (member_menu->IsOpen() || applicant_menu->IsOpen()) {
        detail_popup->open = 0;
        return 1;
    }
    if (members_mode && rx >= 19 && rx <= 73 && ry >= 80 && ry <= 289) {
        HoverMember(RowAt(ry, 80, member_first, kMembers, kMemberRows), px, py);
    } else if (!members_mode && rx >= 20 && rx <= 194 && ry >= 80 && ry <= 289) {
        HoverApplicant(RowAt(ry, 80, applicant_first, kApplicants, kApplicantRows), px, py);
    }
    return 1;
}

void MenuOrg::HoverMember(int row, int px, int py) {
    if (row < 0) return;
    const OrgMember& m = members[size_t(row)];
    if (member_detail.id <= 0 || member_detail.id == shown_member || uint32_t(member_detail.id) != m.id) {
        if (m.id > 0 && int(m.id) != hovered_member) {
            Send("talk %x# info.%d%c%c", manager_id, int(m.id), 13, 10);
            hovered_member = int(m.id);
        }
        if (member_detail.id <= 0 || uint32_t(member_detail.id) != m.id) return;
    }
    char line[200];
    detail_popup->Clear();
    std::snprintf(line, sizeof line, "ID:%d", member_detail.id);
    detail_popup->AddItem(line);
    const bool male = member_detail.sex == 1;
    std::snprintf(line, sizeof line, "%s:%s", GetTextLine(male ? 2084 : 2086), GetTextLine(male ? 2085 : 2087));
    detail_popup->AddItem(line);
    std::snprintf(line, sizeof line, "%s:%d", GetTextLine(2088), int(member_detail.small_value));
    detail_popup->AddItem(line);
    std::snprintf(line, sizeof line, "%s:%s", GetTextLine(2093), member_detail.school);
    detail_popup->AddItem(line);
    std::snprintf(line, sizeof line, "%s:%s", GetTextLine(2095), DateOf(member_detail.time).c_str());
    detail_popup->AddItem(line);
    if (member_detail.second_time != 0) {
        std::snprintf(line, sizeof line, "%s:%s", GetTextLine(2096), DateOf(member_detail.second_time).c_str());
        detail_popup->AddItem(line);
    }
    detail_popup->ShowAt(px + 50, py - 20);
    shown_member = member_detail.id;
}

void MenuOrg::HoverApplicant(int row, int px, int py) {
    if (row < 0) return;
    const OrgApplicant& a = applicants[size_t(row)];
    if (applicant_detail.id <= 0 || uint32_t(applicant_detail.id) != a.id) {
        if (a.id > 0 && int(a.id) != hovered_applicant) {
            Send("talk %x# apply.%d%c%c", manager_id, int(a.id), 13, 10);
            hovered_applicant = int(a.id);
        }
        return;
    }
    char line[200];
    detail_popup->Clear();
    std::snprintf(line, sizeof line, "ID:%d", applicant_detail.id);
    detail_popup->AddItem(line);
    detail_popup->AddItem(DisplayText(applicant_detail.sex == 1 ? "性别:男性" : "性别:女性"));
    std::snprintf(line, sizeof line, DisplayText("等级:%d"), int(a.level));
    detail_popup->AddItem(line);
    std::snprintf(line, sizeof line, DisplayText("门派:%s"), applicant_detail.school);
    detail_popup->AddItem(line);
    detail_popup->AddItem(DateOf(applicant_detail.time).c_str());
    detail_popup->ShowAt(px + 50, py - 20);
    shown_applicant = applicant_detail.id;
}

// ---- drawing (front to back: menus and texts before the page background) ----

void MenuOrg::Draw(WCanvas* canvas) {
    if (!canvas) return;
    static constexpr int kTabX[5] = {16, 72, 124, 176, 232};
    for (int k = 0; k < 5; ++k) Text(canvas, x + kTabX[k], y + 32, GetTextLine(265 + k), 0x000000);
    const int titleX = std::max(0, 100 - int(std::strlen(org_name)) * 7 / 2);
    Text(canvas, x + titleX, y + 8, org_name, 0xFFFFFF);
    Text(canvas, x + titleX + 1, y + 9, org_name, 0x000000);
    // The menus are drawn by the game screen, in front of every window.
    switch (page) {
        case kMembersPage: DrawMembersPage(canvas); break;
        case kSavingsPage: DrawSavingsPage(canvas); break;
        case kSkillsPage: DrawSkillsPage(canvas); break;
        case kNotesPage: DrawNotesPage(canvas); break;
        default: DrawWarPage(canvas); break;
    }
    buttons_.Draw(canvas, x, y);
    const size_t back = page == kMembersPage ? (members_mode ? 0 : 5) : size_t(page);
    DrawPicture(canvas, backs[back], x, y);
    redraw = 0;
}

void MenuOrg::DrawMembersPage(WCanvas* canvas) {
    if (members_mode) {
        member_bar->Draw(canvas);
        for (int k = 0; k < kMemberRows; ++k) {
            const int i = member_first + k;
            if (i >= kMembers || members[size_t(i)].id == 0) break;
            const OrgMember& m = members[size_t(i)];
            const int ry = y + 80 + kRowHeight * k;
            const bool sel = i == member_selected;
            const uint32_t colour = m.online ? (sel ? 0xFF0000 : 0x297A11) : (sel ? 0x0000FF : orgwin::kOfflineGrey);
            Text(canvas, x + 22, ry, m.name, colour);
            Text(canvas, x + 104, ry, StartsWith(m.title, "－－") ? GetTextLine(52) : m.title, colour);
            Number(canvas, x + 192, ry, m.value, colour);
            if (sel) Bar(canvas, x + 18, ry, 248, 16, RgbToPixel(kRowMark));
        }
        return;
    }
    applicant_bar->Draw(canvas);
    for (int k = 0; k < kApplicantRows; ++k) {
        const int i = applicant_first + k;
        if (i >= kApplicants || applicants[size_t(i)].id == 0) break;
        const int ry = y + 80 + kRowHeight * k;
        const bool sel = i == applicant_selected;
        Text(canvas, x + 22, ry, applicants[size_t(i)].name, sel ? 0x0000FF : 0x29AA31);
        if (sel) Bar(canvas, x + 18, ry, 248, 16, RgbToPixel(kRowMark));
    }
}

void MenuOrg::DrawSavingsPage(WCanvas* canvas) {
    savings_bar->Draw(canvas);
    Text(canvas, x + 71, y + 54, GetTextLine(273), 0x000000);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s:", GetTextLine(274));
    Text(canvas, x + 20, y + 260, buf, 0x000000);
    Text(canvas, x + 20, y + 281, GetTextLine(275), 0x000000);
    Number(canvas, x + 200, y + 279, savings_total, 0x000000);
    Number(canvas, x + 200, y + 260, g_roleAttr ? g_roleAttr->cash : 0, 0x000000);
    savings_box->Draw(canvas, x, y);
    deposit_box->Draw(*canvas, x, y, 0);
}

void MenuOrg::DrawNotesPage(WCanvas* canvas) {
    note->FollowWith(*note_bar);
    note_bar->Draw(canvas);
    note->Draw(canvas, x, y);
}

void MenuOrg::DrawWarPage(WCanvas* canvas) {
    war_bar->Draw(canvas);
    info_bar->Draw(canvas);
    Text(canvas, x + 20, y + 57, GetTextLine(277), 0x000000);
    Text(canvas, x + 107, y + 57, GetTextLine(47), 0x000000);
    Text(canvas, x + 194, y + 57, GetTextLine(50), 0x000000);
    for (int k = 0; k < kWarRows; ++k) {
        const int i = war_first + k;
        if (i >= kWarEntries || war[size_t(i)].id == 0) break;
        const OrgWarEntry& e = war[size_t(i)];
        const int ry = y + 76 + kRowHeight * k;
        const uint32_t colour = i == war_selected ? 0x0000FF : 0x297A11;
        Text(canvas, x + 20, ry, e.first, colour);
        Text(canvas, x + 109, ry, e.second, colour);
        Number(canvas, x + 196, ry, e.number, colour);
        if (i == war_selected) Bar(canvas, x + 20, ry, 248, 16, RgbToPixel(kRowMark));
    }
    info_box->Draw(canvas, x, y);
    // The guild name box is not shown: it served only the guild search, which
    // the page never offers, and its place lay outside the window.
}
