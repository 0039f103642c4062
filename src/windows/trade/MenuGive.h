// MenuGive: hands items and money to someone without anything in return: to
// a player up to six bag items with counts plus money, to a non-player
// receiver (an NPC asking for an item) one item plus money. Bag items held on
// the cursor are dropped on the cells; one "give" line carries the whole gift.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/CellHover.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;
class Person;

class MenuGive : public GameWindow, public CellHoverWindow {
public:
    static constexpr int kCells = 6;
    // The top of the receiver's name: under the window's caption, above the cells.
    static constexpr int kReceiverY = 32;
    static constexpr int kDescSize = 1100;
    static constexpr int kCountMax = 100000;
    // Cell c's origin: (kCellLeft + kCellW x column, kCellTop + kCellH x row) of
    // the window, three cells a row; its icon's middle kIconInset right of and below it.
    static constexpr int kCellLeft = 15, kCellTop = 51, kCellW = 36, kCellH = 38, kIconInset = 20;

    struct Cell {
        int32_t item_id = 0;  // 0 = empty
        int32_t kind = 0;
        int32_t icon = 0;
        int32_t filled = 0;
        char desc[kDescSize] = {};
    };

    MenuGive(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGive() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    void OnPointerLeave() override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Opens the window for a receiver; the person may be a temporary stand-in,
    // so what is needed of it is copied.
    void OpenFor(const Person* receiver);
    // The give button: sends the gift and closes.
    void Send();
    // The quantity dialog's answer for cell `cell`.
    void OnCount(int cell, int amount);

    // Cell (0..5) at a window point, -1 outside the cells.
    static int CellAt(int rx, int ry);
    // Cell c, or null when c is not 0..5: every index into the cells goes here.
    Cell* CellFor(int c);

    int32_t player_mode = 1;
    int32_t receiver_id = 0;
    char receiver_name[100] = {};
    Cell cells[kCells];
    int hovered_cell = 0;

    std::unique_ptr<EditBox> count_boxes[kCells];
    std::unique_ptr<EditBox> money_box;
    std::unique_ptr<MenuButton> give_button;
    TcbImage back;

private:
    void ClearCells();
    void EmptyCell(int c);
    void DropOnCell(int d);
};
