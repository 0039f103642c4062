// MenuFindFriend: searches the friend list by three choices and a lower bound
// on a number and lists the names that pass. Nothing is sent to the server; the
// results point into the friend window's entries and are dropped by every
// search, by hiding and by Open.
#pragma once
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class FriendEntry;
class ListCtrl;
class MenuButton;
class PopupMenu;
class ScrollBar;

class MenuFindFriend : public GameWindow {
public:
    static constexpr int kButtonCount = 6, kMenuCount = 3;
    static constexpr int kMaxBound = 150;
    static constexpr int kFirstItemLine = 1680;  // 19 item texts, lines 1680..1698
    static constexpr int kItemCount = 19;
    static constexpr size_t kItemSize = 50;

    MenuFindFriend(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFindFriend() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    void OnSearch();
    void Reset();
    // The text of menu `menu`'s choice on its row; its label ends at `labelEnd`.
    void DrawChoice(WCanvas* canvas, int menu, int labelEnd);
    // The item text of `choice` of menu `menu` (0..2); item 0 means any.
    const char* ItemText(int menu, int choice) const;

    int choice[kMenuCount] = {};
    std::vector<FriendEntry*> results;
    char items[kItemCount][kItemSize] = {};

    TcbImage back;
    std::unique_ptr<MenuButton> search_button, help_button, close_button, choice_buttons[kMenuCount];
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<EditBox> bound_box;
    std::unique_ptr<ListCtrl> result_list;
    std::unique_ptr<ScrollBar> result_bar;
    std::unique_ptr<PopupMenu> menus[kMenuCount];
};
