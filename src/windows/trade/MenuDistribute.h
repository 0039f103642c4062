// MenuDistribute: the loot distribution window. The team member who hands out
// loot picks a member from the list the server names and gives the dropped
// item to that member. The team records (subtype 26) show it and pass the item
// and members; the item description record fills its description.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class ListCtrl;
class MenuButton;
class ScrollBar;

class MenuDistribute : public GameWindow {
public:
    static constexpr int kMembers = 12;
    static constexpr int kNameSize = 20;  // 19 bytes and the terminator
    static constexpr int kDescSize = 500;

    struct Member {
        int32_t id = 0;
        char name[kNameSize] = {};
    };

    MenuDistribute(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDistribute() override;

    // The team record from its byte 3: the member count n, n member ids, the
    // item id, its icon number and its name.
    void ShowItem(RecordView p);
    // The give button: the item goes to the member of the selected row.
    void Give();

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    Member members[kMembers];
    int row_entry[kMembers] = {};  // the member entry each list row shows
    int row_count = 0;
    int selected_row = -1;
    int32_t subject_id = 0;  // the item's id
    int32_t icon_number = 0;
    char item_name[kNameSize] = {};
    char desc[kDescSize] = {};
    TcbImage back, icon;
    std::unique_ptr<MenuButton> give_button;
    std::unique_ptr<ListCtrl> list;
    // Beside the list: a team of twelve has more members than it shows.
    std::unique_ptr<ScrollBar> bar;
};
