// MenuOrgChoice: the list of organisations an NPC offers (join or travel): a
// list of up to 100 rows, an action button that sends the selected row's name
// to the manager NPC, help and close. MenuApplyJoinOrg and MenuLookOrg differ
// in layout, the command word and the hover details.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuOrgShared.h"

class ListCtrl;
class MenuButton;
class ScrollBar;

struct OrgChoiceRow {
    uint32_t id = 0;
    uint8_t cap = 0;  // kept by the information list only
    int16_t count = 0;
    int16_t limit = 0;
    char first[16] = {};  // display texts: 15, 24 and 12 bytes received
    char name[25] = {};
    char second[13] = {};
};

class MenuOrgChoice : public GameWindow {
public:
    static constexpr int kMaxRows = 100;

    // Where the two windows differ.
    struct Layout {
        const char* pack;
        const char* background;
        const char* action_image;
        int action_x, action_y, action_caption;
        int help_x, close_x;  // both at y 8
        int list_x, list_y;   // 180 x 236
        int bar_x, bar_y, bar_w, bar_h;
        int open_x, open_y;
        int heading_x[3];      // headings at y 38
        int first_column;      // width of the name column
        int open_last_column;  // width of the id column after Open; 0: the list's rest
        const char* command;   // "join" or "travel"
        bool keeps_cap;
    };

    ~MenuOrgChoice() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // Record 149 (subtype 53 or 54) from its subtype byte: 1 starts a list, 2 adds a row.
    void ApplyRecord(RecordView record);
    void ResetList();
    // The action button: the selected row's name to the manager; then hides.
    void OnAction();

    uint32_t manager_id = 0;
    std::array<OrgChoiceRow, kMaxRows> rows{};
    int count = 0;

    std::unique_ptr<MenuButton> action, help, close;
    std::unique_ptr<ListCtrl> list;
    std::unique_ptr<ScrollBar> bar;
    TcbImage back;

protected:
    MenuOrgChoice(int x, int y, int w, int h, const Layout& layout);
    // The cursor's mode ends before the controls see the move (information list).
    virtual bool LeaveCursorFirst() const { return false; }

    Layout layout_;
    orgwin::ButtonList buttons_;
};
