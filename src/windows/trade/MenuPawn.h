// MenuPawn: the storage window a storage keeper opens. The server sends one
// page of up to 96 entries at a time (record 91) and their descriptions
// (record 52); bag items dropped on an entry go in, entries dragged onto the
// bag window come out (cursor mode 23), entries move between places and pages
// by dragging, and the savings account takes and gives money through the
// quantity dialog. Every line carries the keeper's id.
//
// The grid shows seven of the page's fourteen rows; its bar, the wheel and the
// page keys scroll it to the rest, so that every entry up to 96 is reached.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/CellHover.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;

class MenuPawn : public GameWindow, public CellHoverWindow {
public:
    static constexpr int kSlots = 96;
    static constexpr int kMaxPages = 16;
    static constexpr int kTabsShown = 5;
    static constexpr int kColumns = 7;
    static constexpr int kShownRows = 7;
    static constexpr int kRows = (kSlots + kColumns - 1) / kColumns;
    static constexpr int kNameSize = 32;
    static constexpr int kDescSize = 1100;
    static constexpr int kButtonCount = 6;

    struct Entry {
        int32_t number = 0;  // place 1..96 on the page; 0 = empty
        int32_t icon = 0;
        int32_t amount = 0;
        int32_t kind = 0;
        uint8_t quality = 0;
        uint8_t held = 0;  // 1 while dragged (not drawn in its cell)
        char name[kNameSize] = {};
        char desc[kDescSize] = {};
    };

    MenuPawn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPawn() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    void OnPointerLeave() override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnHover(int px, int py) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Record 91 (whole short record): a page start (byte 3 = 0), an entry, or
    // an emptied entry (length byte below 6).
    void BeginPage(RecordView record);
    void SetSlot(RecordView record);
    void ClearSlot(RecordView record);
    // Record 52: the description of the entry numbered `number`.
    void SetDescription(int number, std::string_view text);

    void SetSelectedSlot(int n);
    void SetPendingEntry(int n);
    int GetEntryNumber(int n) const;
    int GetEntryAmount(int n) const;
    int GetEntryKind(int n) const;
    // A drag of an entry that ends elsewhere: the entry shows again.
    void DropHeldEntry();
    // The quantity dialog hid: a dragged entry shows again.
    void EndEntryDrag();

    // The buttons.
    void Deposit();
    void Withdraw();
    void TabsRight();
    void TabsLeft();

    // Entry number (1..96) at a window point, as the grid shows it now; 0
    // outside the cells and on the places past the last entry.
    int EntryAt(int rx, int ry) const;
    // Shows the grid from `row` on (clamped), the bar with it.
    void ShowFromRow(int row);

    int32_t keeper_id = 0;
    int page_count = 1;
    int page = 0;
    int first_tab = 0;
    Entry entries[kSlots];
    int selected_entry = 0;
    int selected_slot = -1;
    int pending_entry = 0;
    int hovered_entry = 0;
    int hovered_tab = -1;
    int first_row = 0;  // the grid's first shown row

    std::unique_ptr<MenuButton> deposit_button, withdraw_button, close_button, left_button, right_button, help_button;
    MenuButton* buttons[kButtonCount] = {};
    // Beside the grid's last column; one line for each row the grid can start at.
    std::unique_ptr<ScrollBar> bar;
    TcbImage back;
    TcbImage select_frame;
    TcaAnimation tab_picture;  // every page tab shows the same picture

private:
    void AskPage(int p);
    void ClearEntries();
    int ClickEntry(int n);
    void ClickTab(int p);
};
