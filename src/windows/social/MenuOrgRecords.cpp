// The organisation window's records: the page headers, the member, applicant
// and war lists, notes, savings and the skill page's records.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/ChosenRow.h"
#include "ui/MemoEdit.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuOrg.h"

using namespace orgwin;

namespace {

struct TitleRank {
    const char* title;
    int32_t rank;
};
// Titles by their first characters; the first match wins.
constexpr TitleRank kTitleRanks[] = {{"帮主", 99}, {"副帮主", 90}, {"长老", 80}, {"堂主", 70}, {"香主", 60},
                                     {"精英", 50}, {"商人", 40},   {"－－", 1},  {"帮众", 1}};

int32_t RankValue(const char* title) {
    for (const TitleRank& t : kTitleRanks)
        if (std::strncmp(title, t.title, std::strlen(t.title)) == 0) return t.rank;
    return 0;
}

// Higher rank first, online first, then the older time.
bool SortsBefore(const OrgMember& a, const OrgMember& b) {
    if (a.rank_value != b.rank_value) return a.rank_value > b.rank_value;
    if (a.online != b.online) return a.online > b.online;
    return a.time <= b.time;
}

uint32_t HeroId() { return g_hero ? uint32_t(g_hero->real_id) : 0; }

// Removes the filled entry with `id`: the later entries move up one, the last is emptied.
// The index it was at, or -1 when none had the id.
template <class Entry, size_t N>
int RemoveEntry(std::array<Entry, N>& list, uint32_t id) {
    for (size_t i = 0; i < N; ++i)
        if (list[i].id != 0 && list[i].id == id) {
            std::move(list.begin() + long(i) + 1, list.end(), list.begin() + long(i));
            list[N - 1] = Entry{};
            return int(i);
        }
    return -1;
}

// A member or applicant detail record; its time at s+10 goes to `time`.
template <class Detail>
void ReadDetail(RecordView r, Detail& d, int32_t Detail::*time) {
    d = Detail{};
    d.id = r.I32(1);
    d.sex = r.I8(5);
    d.unused = r.I32(6);
    d.*time = r.I32(10);
    ReadText(r, 14, 8, d.school);
}

}  // namespace

void MenuOrg::ApplyOrgRecord(RecordView r) {
    switch (r.U8(0)) {
        case 10:
            members_mode = 1;
            ApplyHeader(r, 6);
            members.fill(OrgMember{});
            member_first = applicant_first = 0;
            member_selected = applicant_selected = -1;
            UpdateListScroll(1);
            FinishPage(kMembersPage);
            break;
        case 11: AddMember(r); break;
        case 12: {
            ReadDetail(r, member_detail, &OrgMemberDetail::second_time);
            for (const OrgMember& m : members)
                if (m.id != 0 && m.id == uint32_t(member_detail.id)) {
                    member_detail.time = m.time;
                    member_detail.small_value = m.small_value;
                    break;
                }
            break;
        }
        case 13: RemoveMember(r.U32(1)); break;
        case 20:
            members_mode = 0;
            ApplyHeader(r, 6);
            applicants.fill(OrgApplicant{});
            applicant_menu->Close();  // the row it was opened on may hold someone else now
            FinishPage(kMembersPage);
            break;
        case 21: AddApplicant(r); break;
        case 22: ReadDetail(r, applicant_detail, &OrgApplicantDetail::time); break;
        case 23:
            if (MoveChosen(applicant_selected,
                           ChosenAfterRemove(applicant_selected, RemoveEntry(applicants, r.U32(1)))))
                applicant_menu->Close();  // the chosen applicant left: nothing to accept or refuse
            applicant_detail = OrgApplicantDetail{};
            UpdateListScroll(2);
            break;
        case 30:
        case 31:
        case 32:
        case 33: ApplySkillRecord(r); break;
        case 40:
        case 41: SetNote(r, r.U8(0) - 40); break;
        case 50:
            ApplyHeader(r, 7);
            war_mode = r.I8(6);
            FinishPage(kWarPage);
            break;
        case 51: AddWarEntry(r); break;
        case 52: {
            // A text to read, not a name: its line feeds start rows.
            winparts::CopyText(r.Text(1, kInfoSize - 1), info);
            GbkToDisplayInPlace(info);
            info_box->Clear();
            info_box->AddText(info);
            info_bar->SetLineCount(info_box->PageStarts());
            info_bar->SetLine(0);
            break;
        }
        case 60:
            manager_id = r.U32(1);
            savings_total = r.I32(5);
            RankSavings();
            FillSavingsList();
            FinishPage(kSavingsPage);
            break;
        case 61: savings_total = r.I32(1); break;
        case 62: {
            const uint32_t self = HeroId();
            for (OrgMember& m : members)
                if (m.id != 0 && m.id == self) {
                    m.savings = r.I32(1);
                    break;
                }
            RankSavings();
            FillSavingsList();
            break;
        }
        case 255: Show(false); break;
        default: return;
    }
    redraw = 1;
}

void MenuOrg::ApplyHeader(RecordView r, int nameOffset) {
    manager_id = r.U32(1);
    own_rank = std::clamp(int(r.I8(5)), 1, 9);
    note->read_only = own_rank < 8 ? 1 : 0;
    if (nameOffset > 0) ReadText(r, size_t(nameOffset), 12, org_name);
}

void MenuOrg::FinishPage(int newPage) {
    page = newPage;
    LayoutPage();
    Show(true);
}

void MenuOrg::AddMember(RecordView r) {
    OrgMember m;
    m.id = r.U32(1);
    m.time = r.I32(5);
    m.online = r.U8(9);
    m.savings = r.I32(10);
    m.value = r.I32(14);
    m.small_value = r.U8(18);
    ReadText(r, 19, 12, m.name);
    CutAtBlank(m.name);
    ReadText(r, 31, 19, m.title);
    m.rank_value = RankValue(m.title);
    if (m.id == 0) return;  // an id of 0 would read as an empty entry
    for (OrgMember& e : members)
        if (e.id == m.id) {
            e = m;  // in place: the order stays
            return;
        }
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].id == 0 || SortsBefore(m, members[i])) {
            std::move_backward(members.begin() + long(i), members.end() - 1, members.end());
            members[i] = m;
            ChosenMemberMoved(ChosenAfterInsert(member_selected, int(i), kMembers));
            break;
        }
    UpdateListScroll(1);
}

void MenuOrg::ChosenMemberMoved(int row) {
    if (!MoveChosen(member_selected, row)) return;
    member_menu->Close();  // the chosen member left the list: no command may go to another
    appoint_menu->Close();
}

void MenuOrg::RemoveMember(uint32_t id) {
    ChosenMemberMoved(ChosenAfterRemove(member_selected, RemoveEntry(members, id)));
    member_detail = OrgMemberDetail{};
    UpdateListScroll(1);
}

void MenuOrg::AddApplicant(RecordView r) {
    OrgApplicant a;
    a.id = r.U32(1);
    a.level = r.U16(5);
    ReadText(r, 7, 19, a.name);
    if (a.id == 0) return;
    for (OrgApplicant& e : applicants)
        if (e.id == 0) {
            e = a;
            UpdateListScroll(2);
            return;
        }
}

void MenuOrg::AddWarEntry(RecordView r) {
    OrgWarEntry e;
    e.id = r.U32(1);
    e.number = r.I32(5);
    ReadText(r, 9, 12, e.first);
    CutAtBlank(e.first);
    ReadText(r, 21, 12, e.second);
    CutAtBlank(e.second);
    if (war_mode == 0) {
        bool listed = false;
        for (int i = 0; i < war_count; ++i)
            if (std::strcmp(war[size_t(i)].first, e.first) == 0) listed = true;
        if (!listed) {
            // The chosen entry written over is gone: Declare never reaches the new one.
            if (war_selected == war_count && war[size_t(war_count)].id != 0) war_selected = -1;
            war[size_t(war_count)] = e;
            // A full list keeps overwriting its last entry.
            war_count = std::min(war_count + 1, kWarEntries - 1);
        }
    } else if (war_mode == 1) {
        for (OrgWarEntry& w : war) w.id = 0;
        war_selected = 0;
        war[0] = e;
    }
    UpdateListScroll(4);
}

void MenuOrg::SetNote(RecordView r, int index) {
    ApplyHeader(r, 0);  // the note records carry no name
    note_index = index;
    // "^N" in a note is a line break.
    const std::string_view raw = r.Text(6).substr(0, MemoEdit::kMaxText);
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '^' && i + 1 < raw.size() && raw[i + 1] == 'N') {
            text += '\n';
            ++i;
        } else {
            text += raw[i];
        }
    }
    GbkToDisplayInPlace(text.data());
    note->Clear();
    note->SetText(text.c_str());
    note->CaretHome();
    note_bar->SetLineCount(note->used_lines - note->visible_lines + 1);
    note_bar->SetLine(0);
    FinishPage(kNotesPage);
}

void MenuOrg::UpdateListScroll(int list) {
    switch (list) {
        // One line for each first row a page can show: the end shows a full page.
        case 1: member_bar->SetLineCount(FilledMembers() - kMemberRows + 1); break;
        case 2: applicant_bar->SetLineCount(FilledApplicants() - kApplicantRows + 1); break;
        case 3: skill_bar->SetLineCount(FilledSkills() - kSkillRows + 1); break;
        case 4: war_bar->SetLineCount(FilledWar() - kWarRows + 1); break;
        default: break;
    }
}

int MenuOrg::FilledMembers() const {
    return int(std::count_if(members.begin(), members.end(), [](const OrgMember& m) { return m.id != 0; }));
}

int MenuOrg::FilledApplicants() const {
    return int(std::count_if(applicants.begin(), applicants.end(), [](const OrgApplicant& a) { return a.id != 0; }));
}

int MenuOrg::FilledSkills() const {
    return int(std::count_if(skills.begin(), skills.end(), [](const OrgSkillEntry& e) { return e.id != 0; }));
}

int MenuOrg::FilledWar() const {
    return int(std::count_if(war.begin(), war.end(), [](const OrgWarEntry& e) { return e.id != 0; }));
}

void MenuOrg::RankSavings() {
    for (OrgMember& m : members) m.ranked = 0;
    ranking.fill(kRankEnd);
    auto eligible = [](const OrgMember& m) { return m.id > 0 && !m.ranked && m.savings > 0; };
    for (int n = 0; n < kRanked; ++n) {
        int best = -1;
        for (int i = 0; i < kMembers; ++i)
            if (eligible(members[size_t(i)]) &&
                (best < 0 || members[size_t(i)].savings > members[size_t(best)].savings))
                best = i;
        if (best < 0) break;
        ranking[size_t(n)] = uint8_t(best);
        members[size_t(best)].ranked = 1;
    }
}

void MenuOrg::FillSavingsList() {
    savings_box->Clear();
    for (uint8_t index : ranking) {
        if (index == kRankEnd || index >= kMembers) break;
        const OrgMember& m = members[index];
        if (m.savings == 0) break;
        char name[sizeof m.name];
        std::memcpy(name, m.name, sizeof name);
        CutAtBlank(name);
        char line[256];
        std::snprintf(line, sizeof line, "%s%s%d%s", name, GetTextLine(2113), m.savings, GetTextLine(2114));
        savings_box->AddText(line);
    }
    // One line for each first line a page can show: the end shows a full page.
    savings_bar->SetLineCount(savings_box->PageStarts());
    savings_bar->SetLine(0);
}
