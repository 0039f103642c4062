// MenuSkill: the skill window. It holds the player's skill tables and key slots
// (its SkillBook, scene/SkillBook.h) and the skill cooldowns; the server's
// skill records fill them even while the window has never been opened.
// The window itself (pages, drawing, mouse and keys) is MenuSkillWindow.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/DescSubject.h"
#include "scene/GameWindow.h"
#include "scene/SkillBook.h"
#include "scene/SkillTables.h"
#include "ui/TcbImage.h"

class MenuButton;
class MenuLearn;
class ScrollBar;
class TextBox;

class MenuSkill : public GameWindow, public SkillBook {
public:
    static constexpr int kSectList = 1, kAssistantList = 2;  // list numbers of UpdateScrollRange
    static constexpr int kVisibleRows = 8;

    MenuSkill(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSkill() override;

    // Hides the window, shows the sect page and places it; empties the key
    // slots, both lists, the sets (not their descriptions) and the actions; the
    // icon cache stays. Returns 0.
    int Open(int arg) override;

    // --- the window (MenuSkillWindow.cpp) ---
    enum Page { kSectPage = 0, kAssistantPage = 1, kBasicPage = 2 };
    static constexpr int kCursorSkillDrag = 17, kCursorActionDrag = 21;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    // F1..F10 and the shortcut bar's keys over a grid cell bind what lies
    // there; 0 when the key was taken.
    int OnKeyDown(int vkey, LPARAM lParam) override;
    // Screen coordinates: the popup's subject and the descriptions asked for.
    int OnHover(int x, int y) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Switches to a page (its background and list scroll bar).
    void SetPage(int p);
    // The key strip's drop of this window's drag (cursor mode 17 or 21) on key
    // slot 0..39: binds the dragged skill or action; false for another mode.
    bool DropOnKeySlot(int slot);
    // The grid cell under the window point (dx, dy): sect and assistant pages
    // 35 x 34 cells with a dead 2-pixel gutter, basic page 34 x 34 cells; the
    // key geometry is the sect page's on every page. -1 none.
    int GridCellAt(int dx, int dy, bool key_geometry) const;
    // The row 0..7 of a group or set list under (dx, dy), -1 none.
    static int ListRowAt(int dx, int dy);
    // The action entry shown in a basic-page cell (without sets: the entry
    // itself; with sets: the selected set's id looked up), or -1.
    int BasicCellAction(int cell) const;
    bool HasSets() const { return set_top != 0 || sets[0].ids[0] != 0; }

    int page = kSectPage;
    int level_cap = 140;
    std::unique_ptr<MenuButton> close_button, help_button;
    std::unique_ptr<ScrollBar> sect_bar, assistant_bar, set_bar, level_bar;
    // The chosen group's or set's description in its own area above the cost
    // lines (the action cells), scrolled by its bar when it is longer.
    std::unique_ptr<TextBox> desc_box;
    std::unique_ptr<ScrollBar> desc_bar;
    TcbImage page_backs[3];  // sect, assistant, basic
    TcbImage row_image;
    WBitmap selection_bar;
    WAlphaBitmap make_profi;  // kept for the crafting categories; not drawn

    // --- server records (short-form shape: byte 0 N, byte 1 type) ---
    void OnSkillMessage(RecordView record);    // 80
    void ClearSkillGroups();                   // 83 with group id 0
    void UpdateSkillGroup(RecordView record);  // 83
    void AddSkillGroup(RecordView record);     // 85
    // 165 sub-type 5, from its byte 3: count, ids, name length, name, description.
    void AddSkillSet(RecordView payload);
    // 53: a group description (an empty one is asked for again).
    void SetGroupDesc(int group_id, std::string_view text);
    // 55: the description of a skill or an action.
    void SetSkillDesc(int id, std::string_view text);

    void RemoveSectGroup(int group_id);
    void RemoveAssistantGroup(int group_id);
    // Adds or updates an assistant group; -1 for level, value or craft keeps
    // the stored value; without a name nothing happens.
    void SetAssistantGroup(int group_id, const char* name, const char* desc, int level, int value, int craft);
    // The scroll range of list 1 (sect) or 2 (assistant).
    void UpdateScrollRange(int list);
    // The scroll range of the basic page's set list.
    void UpdateSetRange();

    // --- cooldowns ---
    void StartCooldown(int skill_id);

    // --- key slots (0..39; key numbers in lines are slot + 1) ---
    void RemapItemHotkeys(int bag_a, int bag_b);
    void ClearHotkey(int slot);
    void MoveHotkey(int a, int b);

    // --- use ---
    // Uses action entry n (0..63). Entry 0 follows the team member under the
    // pointer (or stops following); the others by their target kind: 11 "pf2 %d"; 13 and 19 on
    // the valid attack target (13 without one arms the cursor, 19 goes out
    // bare); 14 on the cell under the pointer.
    void UseSkill(int n);

    static TcbImage* GetSkillIcon(int icon) { return skills::IconPicture(icon); }

    int highlighted_cell = 0;  // 1-based grid cell drawn with a frame; 0 none
    // Lines of the scroll bars (sect, assistant), kept for the window's bars.
    int scroll_lines[2] = {1, 1};

private:
    void BuildWindow();
    // The list bar of the page shown: the one that takes the pointer.
    ScrollBar* ShownBar() const;
    void ResetWindow();
    void DrawGroupPage(WCanvas* canvas, const SkillList& list, bool assistant_page);
    void DrawBasicPage(WCanvas* canvas);
    // The description the page shows now ("" for none).
    const char* PageDesc() const;
    // Puts the page's description into its area (when it changed) at the
    // page's place; whether there is one.
    bool RefreshDesc();
    std::string desc_shown_;  // the text desc_box holds
    void DrawCell(WCanvas* canvas, const SkillEntry& e, int cell, int pitch, bool cooldown);
    MenuButton* ButtonAt(int dx, int dy) const;
    void PointPopupAtCell(int cell, bool basic);
    // Action entry 0: follow the hovered team member, or nobody.
    void FollowHoveredPerson();
    // One skill of message 80 tried on list index g of one list.
    bool ApplySkill(SkillList& list, bool assistant_list, int g, RecordView rec);
    void StoreGroup(SkillList& list, int list_no, RecordView rec, bool assistant_list);
    // Removes a group of `list` (table 0 sect, 1 assistant); the later groups,
    // their crafting marks and the key slots bound to them move up with them.
    void RemoveGroup(SkillList& list, int group_id, int table);
    // Removes a skill of `list` (table 0 sect, 1 assistant); the later
    // skills of its group move up.
    bool RemoveSkillFrom(SkillList& list, int skill_id, int table);
    // The key strip and the shortcut bar follow their skills after a removal
    // (skill < 0: the whole group); the keys of what went are emptied.
    void FollowRemoval(int table, int group, int skill);
    // Group index i of `list` (table 0 sect, 1 assistant) is taken by the
    // group `group_id`: it holds that group's skills, none of another's.
    void GatherSkills(SkillList& list, int table, int i, int group_id);
    // The key strip's and the shortcut bar's skills of a table are found
    // again by their ids; a key whose skill is gone is emptied.
    void FollowSkillIds(int table);
    MenuLearn* Learn() const;
};
