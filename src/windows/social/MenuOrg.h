// MenuOrg: the organisation (guild) window of the organisation manager NPC.
// Five pages chosen by tabs: 0 members (or join applicants), 1 savings, 2
// skills, 3 notes, 4 war. Everything it shows comes from organisation records
// (ApplyOrgRecord); every action is a "talk" line to the manager NPC whose id
// the last page record carried.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuOrgShared.h"

class EditBox;
class MemoEdit;
class MenuButton;
class MenuMessageWnd;
class PopupMenu;
class ScrollBar;
class TextBox;

struct OrgMember {
    uint32_t id = 0;  // 0 = empty; filled entries are contiguous from the front
    int32_t time = 0;
    uint8_t online = 0;
    int32_t savings = 0;
    int32_t value = 0;
    uint8_t small_value = 0;
    char name[20] = {};   // 12 bytes received, cut at the first blank
    char title[20] = {};  // 19 bytes received
    int32_t rank_value = 0;
    uint8_t ranked = 0;
};

struct OrgApplicant {
    uint32_t id = 0;  // 0 = empty
    uint16_t level = 0;
    char name[20] = {};
};

struct OrgMemberDetail {
    int32_t id = 0;  // 0 or less = none loaded
    int32_t sex = 0;
    int32_t unused = 0;
    int32_t second_time = 0;
    char school[9] = {};
    int32_t time = 0;
    uint8_t small_value = 0;
};

struct OrgApplicantDetail {
    int32_t id = 0;
    int32_t sex = 0;
    int32_t unused = 0;
    int32_t time = 0;
    char school[9] = {};
};

struct OrgWarEntry {
    uint32_t id = 0;  // 0 = empty
    int32_t number = 0;
    char first[14] = {};
    char second[14] = {};
};

struct OrgSkillEntry {
    int32_t id = 0;  // 0 = empty
    char name[200] = {};
    char desc[200] = {};  // empty, "X<seconds>" while asked for, or the text
    int16_t level = 0;
    int32_t points = 0;
};

class MenuOrg : public GameWindow {
public:
    static constexpr int kMembers = 200;
    static constexpr int kApplicants = 30;
    static constexpr int kWarEntries = 50;
    static constexpr int kSkills = 30;
    static constexpr int kFixedSkills = 19;
    static constexpr int kRanked = 50;
    static constexpr uint8_t kRankEnd = 255;
    static constexpr int kInfoSize = 255;
    static constexpr int kRowHeight = 18;
    // The rows each list of the window shows at once.
    static constexpr int kMemberRows = 11, kApplicantRows = 7, kWarRows = 12, kSkillRows = 6;

    enum Page { kMembersPage = 0, kSavingsPage, kSkillsPage, kNotesPage, kWarPage };

    MenuOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrg() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int x, int y) override;
    int Open(int arg) override;

    // Record 149 from its subtype byte (the subtypes of this window).
    void ApplyOrgRecord(RecordView record);
    // A skill description (display text) for the skill page.
    void SetSkillDesc(int skillId, const char* text);
    void LayoutPage();
    const std::vector<MenuButton*>& ActiveButtons() const { return buttons_.list; }
    // 1 members, 2 applicants, 3 skills, 4 war: the scroll bar follows the filled entries.
    void UpdateListScroll(int list);
    void RankSavings();
    void FillSavingsList();
    void SelectTab(int tab);

    // Actions of the buttons and menus.
    void OnMemberList();
    void OnApplicantList();
    void OnInvite();
    void OnDeposit();
    void OnEditNote();
    void OnSendNote();
    void OnWar();
    void OnOrgSearch();
    void OnLearn(bool withExperience);
    void OnApplicantMenu(int value);  // 1 accept, 2 refuse
    void OnAppoint(int value);        // 1..12, asks first
    void OnMemberMenu(int value);     // 1 banish, 2 demise, asks first
    void OnResearch(int value);       // 1..3, 0 stops
    void OnAbandon();
    void BuildMemberMenu(const OrgMember& member);
    void BuildAppointMenu(const char* title);
    void BuildReducedMenus(const OrgMember& member);
    int FilledMembers() const;
    int FilledApplicants() const;
    int FilledWar() const;
    int FilledSkills() const;
    const OrgSkillEntry* SelectedSkill() const;
    // The player's own level of an organisation skill (the skill window's sect
    // groups, by name); -1 when the player does not have it.
    static int OwnSkillLevel(const char* name);

    // Where lines go (tests may replace it; empty: SendLine).
    std::function<void(const char* line)> send_line;

    bool shown_before = false;
    int page = kMembersPage;
    uint8_t members_mode = 1;  // 0: the applicant list
    std::array<uint8_t, 5> requests{};
    uint32_t manager_id = 0;
    int own_rank = 1;
    char org_name[20] = {};
    int32_t savings_total = 0;

    std::array<OrgMember, kMembers> members{};
    std::array<OrgApplicant, kApplicants> applicants{};
    OrgMemberDetail member_detail;
    OrgApplicantDetail applicant_detail;
    int note_index = 0;
    std::array<OrgWarEntry, kWarEntries> war{};
    int war_count = 0;
    int war_mode = 0;
    char info[kInfoSize] = {};
    std::array<uint8_t, kRanked> ranking{};

    std::array<OrgSkillEntry, kSkills> skills{};
    int32_t research_id = 0;
    char research_name[200] = {};
    bool learn_potential_on = false, learn_experience_on = true;

    int member_first = 0, applicant_first = 0, skill_first = 0, war_first = 0;
    int member_selected = -1, applicant_selected = -1, skill_selected = -1, war_selected = -1;
    int hovered_member = -1, hovered_applicant = -1, shown_member = -1, shown_applicant = -1;
    int asked_member = -1, asked_applicant = -1;

    std::unique_ptr<MenuButton> close, help, savings_request, leave, member_list, applicant_list, deposit, note1,
        invite, edit_note, send_note, note2, learn_potential, war0, org_search, war1, column1, column2, column3,
        learn_experience;
    // The war page's information box keeps inside the window: its bar
    // scrolls a text longer than the box.
    std::unique_ptr<ScrollBar> info_bar;
    std::unique_ptr<ScrollBar> member_bar, applicant_bar, skill_bar, war_bar, savings_bar, note_bar, progress,
        research_bar;
    std::unique_ptr<EditBox> skill_points, org_name_box, deposit_box;
    std::unique_ptr<MemoEdit> note;
    std::unique_ptr<TextBox> info_box, savings_box;
    std::unique_ptr<PopupMenu> member_menu, appoint_menu, detail_popup, applicant_menu, skill_menu, research_menu;
    std::unique_ptr<MenuMessageWnd> confirm_box;
    std::array<TcbImage, 6> backs;
    TcbImage skill_icon;
    bool note_editing = false;
    EditBox* active_edit = nullptr;

private:
    void Send(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Confirm(const char* line, const char* text);
    // Confirm with the text line `textLine`, naming the member `m`.
    void ConfirmForMember(const char* line, const OrgMember& m, int textLine);
    void ApplyHeader(RecordView r, int nameOffset);
    void FinishPage(int newPage);
    void AddMember(RecordView r);
    void RemoveMember(uint32_t id);
    // The chosen member's row after the list changed (-1: they left, their menus close).
    void ChosenMemberMoved(int row);
    void AddApplicant(RecordView r);
    void RemoveApplicant(uint32_t id);
    void AddWarEntry(RecordView r);
    void SetNote(RecordView r, int index);
    void ApplySkillRecord(RecordView r);
    void ResetSkills();
    void ClearWar();
    // Row of a list under window y (rows from `top`), -1 outside 0..cap-1.
    static int RowAt(int ry, int top, int first, int cap, int shown);
    void AskSkillDesc(OrgSkillEntry& e);
    void DrawMembersPage(WCanvas* canvas);
    void DrawSkillsPage(WCanvas* canvas);
    void DrawSkillInfo(WCanvas* canvas, const OrgSkillEntry& e);
    void DrawWarPage(WCanvas* canvas);
    void DrawSavingsPage(WCanvas* canvas);
    void DrawNotesPage(WCanvas* canvas);
    int SkillsLeftDown(int rx, int ry, WPARAM wParam, LPARAM lParam);
    int SkillsRightDown(int rx, int ry, LPARAM lParam);
    int PageLeftDown(int rx, int ry, WPARAM wParam, LPARAM lParam);
    void HoverMember(int row, int px, int py);
    void HoverApplicant(int row, int px, int py);
    // The one scroll bar the page uses.
    ScrollBar* ActiveBar() const;

    orgwin::ButtonList buttons_;
};
