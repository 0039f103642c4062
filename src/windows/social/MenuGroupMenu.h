// MenuGroupMenu: how the team is divided into eight numbered groups of up to
// five members, as the server reports it member by member ("team gInfo"). The
// leader who stands first in group 1 may put another member out of the
// groups, and the leader may take himself out, by a button or the right-click
// menu.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class PopupMenu;

class MenuGroupMenu : public GameWindow {
public:
    static constexpr int kGroups = 8, kPlaces = 5;
    static constexpr int kCommandRemove = 1, kCommandLeave = 2;

    struct Group {
        int32_t ids[kPlaces] = {};  // 0 = empty place; members packed from place 0
        int32_t numbers[kPlaces] = {};
        char names[kPlaces][20] = {};
    };

    MenuGroupMenu(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGroupMenu() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    // Empties the table and asks the server for the groups.
    void RequestInfo();
    // One member: group number byte (1..8), int32 id, int32 number, 19-byte name.
    void SetGroupMember(RecordView record);
    // Fills the right-click menu / enables the action buttons for the selection.
    void BuildPopup();
    void UpdateButtons();
    void OnPopupCommand(int command);
    void OnLeaveButton();
    void OnRemoveButton();

    // The selected member's id, 0 when none.
    int32_t SelectedId() const;

    TcbImage back, sel_image;
    std::unique_ptr<MenuButton> help_button, close_button, leave_button, remove_button;
    MenuButton* buttons[4] = {};  // close, help, leave, remove
    std::unique_ptr<PopupMenu> popup;
    int selected_group = -1;
    int selected_member = -1;
    Group groups[kGroups];

private:
    void ClearTable();
    // A press at the window point inside the group area picks a member.
    void Select(int px, int py, bool withPopup, LPARAM lParam);
    // What the selection may do: remove another member, leave the groups.
    bool MayRemove() const;
    bool MayLeave() const;
    void SendCommand(int command);
};
