// MenuBuy: the shop window. The server names a seller (an NPC shop paid in gold
// or points, a reputation shop, or another player's stall that also offers
// pets), opens the window with a shop record and fills it goods by goods. The
// player picks one good in a grid of 24 cells, sets a count and buys; a bag item
// dropped on the window is sold. It always opens together with the item window.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/FontFaces.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class BuyGoodsList;
class EditBox;
class ListCtrl;
class MenuButton;
class PopupMenu;
class ScrollBar;
class WFont;

class MenuBuy : public GameWindow {
public:
    static constexpr int kGoodsRows = 24;
    static constexpr int kPetRows = 10;
    static constexpr int kDescSize = 1100;
    static constexpr int kNameSize = 64;
    static constexpr int kPetNameSize = 100;
    static constexpr int kButtonCount = 7;
    // Shop kinds of the opening record.
    static constexpr int kKindNpc = 0, kKindStall = 1, kKindReputation = 16;
    // Currency modes: gold, points, a stall (tabbed pages), reputation.
    static constexpr int kModeGold = 0, kModePoints = 1, kModeStall = 2, kModeReputation = 16;
    static constexpr int kNpcStepLimit = 30;  // the add button's limit in an NPC shop

    struct Goods {
        int32_t icon = 0;
        int32_t number = 0;  // 1..24
        int32_t price = 0;
        int16_t stack = 0;  // kept for stalls only
        uint8_t quality = 0;
        char name[kNameSize] = {};
        int32_t chosen = 0;
        char desc[kDescSize] = {};
    };
    struct PetEntry {
        int32_t number = 0;  // the record's number - 1
        int32_t pet_id = 0;  // set when the pet's details arrive
        char name[kPetNameSize] = {};
        uint8_t blue = 0;
        int32_t price = 0;
    };

    MenuBuy(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBuy() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // Record 40/41 subtype 0, given from the kind byte on; mode 0 gold, 1 points.
    void OpenShop(RecordView record, int mode);
    // Record 40/41 subtypes 1.., given from the goods number on.
    void AddGoods(RecordView record);
    // Record 51: the description of the entry with that goods number.
    void SetGoodsDesc(int number, std::string_view text);
    // The goods list takes the player's money.
    void SyncMoney();
    int OnChar(int ch, LPARAM lParam);
    void ShowPetInfo(int pet);
    void SetPetPreview(bool on);
    void ClearShopPetRecords();
    void LayoutButtons();
    void RecomputeTotal();
    // The grid cell under a window point, or -1.
    int CellAt(int px, int py) const;
    bool Tabbed() const { return currency_mode == kModeStall; }

    // Actions.
    void OnShopBuy();
    void OnShopCancel();
    void OnShopClose();
    void OnShopHelp();
    void OnShopAdd();
    void OnShopSub();
    void OnShopPetBuy();
    void OnShopCountEnter();
    // The answer of the quantity dialog opened for bag slot `slot` holding item `id`.
    void OnShopSellCount(int slot, int32_t id, int amount);
    void OnShopPetList(int event, int row);
    void OnShopPetQuery();

    int32_t kind = 0;
    int32_t owner_id = 0;
    int32_t currency_mode = 0;
    char currency_word[48] = {};

    Goods goods[kGoodsRows];
    int goods_count = 0;
    // Indexed by goods number - 1: what a good dragged off the grid reads.
    // The bag window buys a good dropped on it from these and the drag record
    // (drag_kind, drag_owner, drag_index).
    int32_t number_goods[kGoodsRows] = {};
    int32_t number_price[kGoodsRows] = {};
    int32_t number_icon[kGoodsRows] = {};
    int16_t number_stack[kGoodsRows] = {};

    PetEntry pets[kPetRows];
    int pet_count = 0;

    int selected = -1;
    int32_t total = 0;
    int page = 0;  // 0 goods, 1 pets
    int selected_pet = -1;
    int pet_row = -1;
    uint8_t pet_preview = 0;
    int32_t drag_kind = 0, drag_owner = 0, drag_index = 0;

    TcbImage back, select_box, tab_back, pet_back;
    std::unique_ptr<MenuButton> buy_button, cancel_button, close_button, help_button, add_button, sub_button,
        pet_buy_button;
    MenuButton* buttons[kButtonCount] = {};  // the active ones of the page; null entries unused
    int button_count = 0;
    std::unique_ptr<EditBox> count_box;
    std::unique_ptr<ListCtrl> pet_list;
    std::unique_ptr<ScrollBar> pet_bar;  // scrolls the pet list (three of up to ten rows)
    std::unique_ptr<PopupMenu> pet_menu;
    std::unique_ptr<WFont> font_a, font_b, font_c, font_d;
    HFONT gdi_a = nullptr, gdi_b = nullptr, gdi_c = nullptr, gdi_d = nullptr;
    std::unique_ptr<BuyGoodsList> goods_list;

    // Every good leaves the grid (a stall or a dropped buy sends them again).
    void EmptyGoods();

private:
    void ClearShop();
    int GridTop() const { return Tabbed() ? 54 : 33; }
    void SendSell(int32_t itemId, int amount);
    void CommitCountBox();
};
