// MenuItemWnd: the player's bag window: four pages of 24 cells showing the 96
// bag slots of ItemBag, the carried money and one tab per page that holds a
// bag. Items are picked up here (cursor mode 16, ItemBag::picked_slot), moved
// between cells and pages, used, sold to an open shop, fed to a pet and linked
// into chat; skill keys, shortcut-bar slots and storage entries dragged here
// are dropped on it.
//
// Cell c (6 columns, 4 rows) of page p shows bag slot 24 p + c. Positions and
// pages in the lines sent are 1-based.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;

class MenuItemWnd : public GameWindow {
public:
    static constexpr int kPages = 4;
    static constexpr int kCells = 24;
    static constexpr int kColumns = 6;
    static constexpr int kBagDescSize = 300;
    static constexpr int kButtonCount = 2;
    static constexpr int kRightClickGapMs = 1000;

    // What the shop window tells about itself for a right-click sale: its
    // owner and kind (0 writes the owner in hex), false when it is not shown.
    using ShopQuery = std::function<bool(int32_t* owner, int* kind)>;
    // True when the box-opening window is shown, idle and takes an item of
    // that name (the click then does nothing more).
    using BoxQuery = std::function<bool(const char* itemName)>;

    MenuItemWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuItemWnd() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Shows the window as the selected pet's item bar (only pet food shows).
    void ShowPetBag(const char* petName);
    // Moves the window to the right of the screen, beside a window that works
    // with the bag from the screen's middle (trade, give, storage, mixing).
    void MoveAside();
    // Role attribute 72: page i holds a bag of kind value / 100^i mod 100.
    void SetBagKinds(int32_t value);
    // True when bag slot `slot` is drawn and can be taken in the current mode.
    bool IsCellShown(int slot) const;
    // A description record for one of the bags of pages 2..4 (keys 25, 49,
    // 73); false for any other key.
    bool TakeBagDescription(int32_t key, std::string_view text);
    // The quantity dialog's answer for a storage entry dropped on a cell.
    // The answer of the quantity dialog for stored entry `number` taken into bag slot `slot`.
    void OnPawnCount(int slot, int number, int amount);

    // The bag slot of a window point (window coordinates), -1 outside the cells.
    int SlotAt(int rx, int ry) const;

    int32_t bag_kinds[kPages] = {};
    int page = 0;
    int selected_cell = -1;
    int selected_slot = -1;
    int hovered_slot = -1;
    uint8_t pet_bag = 0;
    char bag_desc[kPages - 1][kBagDescSize] = {};
    uint32_t last_right_click = 0;
    bool right_clicked = false;

    std::unique_ptr<MenuButton> help_button, close_button;
    MenuButton* buttons[kButtonCount] = {};
    TcbImage back;
    TcbImage select_frame;
    TcaAnimation tab_picture;

    // The shop and the box window as the game has them (tests put their own).
    ShopQuery shop_query;
    BoxQuery box_query;

private:
    void DropOnTab(int tab);
    void ClickCell(int cell);
    void UseItem(int slot);
    void DrawTabs(WCanvas* canvas, int ox, int oy);
    void DrawCell(WCanvas* canvas, int cell, int ox, int oy, bool alt);
};

// What a shop good dragged onto the bag buys: the shop as it was when the drag
// began (kind 1 writes the owner in decimal), the good's number and the
// shop's total price for it.
struct ShopDragged {
    int32_t owner = 0;
    int kind = 0;
    int goods_number = 0;
    int64_t unit_price = 0;  // the shop's total with the dragged good alone chosen
};
// The quantity dialog's answer for a dragged shop good: nothing for 0 or less
// or a negative price; a notice and nothing sent when the money does not reach
// the amount times the unit price; else the buy line. Returns true when the
// line was sent.
bool OnItemWndBuyCount(int amount, const ShopDragged& good);
