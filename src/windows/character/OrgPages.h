// OrgPages: the organisation page of the character sheet (members, join
// applications and the note, on three sub-pages) and the title list of its
// attribute page. The sheet hosts it: it forwards the organisation records
// (OnOrgMessage), the mouse in window coordinates and the drawing, and its
// buttons call the command operations here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"

class MemoEdit;
class MenuMessageWnd;
class MenuWindow;
class PopupMenu;
class ScrollBar;
class WCanvas;

struct OrgMemberRow {
    int32_t id = 0;  // 0 = empty row
    int32_t order = 0;
    uint8_t online = 0;  // non-zero = online
    int32_t value_a = 0;
    int32_t level = 0;
    uint8_t value_b = 0;
    char name[20] = {};   // 12 bytes received
    char title[17] = {};  // 16 bytes received, and room for the end
    uint16_t value_c = 0;
    uint8_t value_d = 0;
    int32_t weight = 0;  // rank weight of the title
};

struct OrgJoinRow {
    int32_t id = 0;  // 0 = empty row
    uint16_t level = 0;
    char name[17] = {};  // 16 bytes received, and room for the end
    uint16_t value_a = 0;
    uint8_t value_b = 0;
};

struct OrgInfo {
    char name[40] = {};
    int rank = 1;  // the player's own rank index 1..9
    char rank_name[20] = {};
    uint8_t a = 0, b = 0, c = 0;
    int32_t d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, j = 0;
};

struct OrgDetail {
    int32_t id = 0;
    uint8_t value_a = 0;
    int32_t value_b = 0, value_c = 0;
    char name[40] = {};
    int32_t order = 0;  // member detail only: from the member's row
    uint8_t state = 0;
};

class OrgPages {
public:
    static constexpr int kMemberRows = 200;
    static constexpr int kJoinRows = 30;
    static constexpr int kShownRows = 10;
    static constexpr int kRowHeight = 18;
    static constexpr int kRowTop = 340;
    static constexpr int kNoteSize = 2048;
    static constexpr int kReplaceSize = 1000;
    static constexpr int kTitleRows = 31;  // the "hide" row and 30 titles
    // Rank indexes that open the member menus and the join menu.
    static constexpr int kElderRank = 7, kDeputyRank = 8, kJoinRank = 5;

    explicit OrgPages(MenuWindow* owner);
    ~OrgPages();
    OrgPages(const OrgPages&) = delete;
    OrgPages& operator=(const OrgPages&) = delete;

    // Everything back to empty (the sheet's Open).
    void Clear();
    // One organisation record; byte 0 is its kind ('P' to the grave accent).
    void OnOrgMessage(RecordView record);
    // 1: the member scroll bar's lines (used rows - 5); 2: the join bar's.
    void SetOrgScrollRanges(int which);
    // The sub-page shown (0 members, 1 applications, 2 note); a change sends
    // its request and calls on_sub_page.
    void SelectSubPage(int sub);
    // Forget the last member and applicant asked about (the sheet's Show).
    void ForgetAsked();

    // Commands of the page's buttons and menus.
    void OnBefriend();
    void OnInvite();
    void OnChat();
    void OnJoinReply(int value);    // 1 accept, 2 refuse
    void OnAppointMenu(int value);  // 1..12
    void OnMemberMenu(int value);   // 1 banish, 2 demise

    // Mouse of page 2 in window coordinates (rx, ry); lParam is the message's.
    // Non-zero when the page took the event.
    int OnLButtonDown(int rx, int ry, WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(int rx, int ry, WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);
    // Page 2's contents at the window origin (ox, oy) on the canvas, without
    // the sub-page background (the sheet draws it after).
    void Draw(WCanvas* canvas, int ox, int oy);
    // The selection mark with its top-left corner at (x, y).
    void DrawMark(WCanvas* canvas, int x, int y);

    // --- the title list of page 0 ---
    bool TitlesOpen() const { return titles_open; }
    void ToggleTitles();
    void CloseTitles() { titles_open = false; }
    // A press in window coordinates: true when the list took it (a row was
    // chosen, the list closes and the line is sent).
    bool OnTitlePress(int rx, int ry);
    void DrawTitles(WCanvas* canvas, int ox, int oy);

    // Replaces every `token` in `text` by `replacement` (result cut to 999 bytes).
    static std::string ReplaceToken(std::string_view text, std::string_view token, std::string_view replacement);
    // The rank weight of a member title.
    static int TitleWeight(const char* title);

    int UsedMembers() const;
    int UsedJoins() const;
    const OrgMemberRow* SelectedMember() const;

    MenuWindow* owner;
    OrgInfo info;
    OrgMemberRow members[kMemberRows];
    int member_first = 0;
    int member_selected = -1;
    int member_asked = -1;  // the id last asked about with "org info"
    OrgDetail member_detail;
    OrgJoinRow joins[kJoinRows];
    int join_first = 0;
    int join_selected = -1;
    int join_asked = -1;
    OrgDetail join_detail;
    int sub_page = 0;
    std::unique_ptr<ScrollBar> member_bar, join_bar, note_bar;
    std::unique_ptr<MemoEdit> note;
    std::unique_ptr<PopupMenu> member_menu, member_submenu, join_menu;
    std::unique_ptr<MenuMessageWnd> confirm_box;  // the confirmation of appoint, banish, demise
    std::function<void()> on_sub_page;            // the sheet rebuilds its buttons
    WBitmap select_mark;                          // the bar under a selected member or join row

    // Title list state: position, rows (row 0 is "hide"), size.
    static constexpr int kTitleX = 134, kTitleY = 74, kTitleRowHeight = 16;
    bool titles_open = false;
    int title_rows = 0;
    int title_width = 0;
    // Where the list was last drawn (window-relative; its box kept on the screen).
    int title_x = kTitleX, title_y = kTitleY, title_row_height = kTitleRowHeight;

private:
    void ReadNote(RecordView r);
    void ReadInfo(RecordView r);
    void ReadMember(RecordView r);
    void ReadMemberDetail(RecordView r);
    void ReadJoin(RecordView r);
    void ReadJoinDetail(RecordView r);
    void RemoveMember(int32_t id);
    // The chosen member's row after the list changed (-1: they left, their menus close).
    void ChosenMemberMoved(int row);
    void RemoveJoin(int32_t id);
    void OpenMemberMenu(const OrgMemberRow& row, LPARAM lParam);
    void Confirm(const char* line, int textLine);
    // The row under window y `ry` with `first` shown first.
    static int RowAt(int ry, int first);
    // A press on the rows' area selects the used row under it; false when the
    // press lies outside the area.
    template <class Row, size_t N>
    static bool SelectRowAt(int rx, int ry, int first, const Row (&rows)[N], int& selected);
};
