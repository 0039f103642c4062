// MenuSell: the player's own stall. The player names the stall, prices items of
// the first bag page and up to three own pets, puts them on sale or takes them
// off, and closes the stall; the window shows what the stall has taken. The
// server opens and closes the stall and reports sales with the stall record
// (123); the window sends "store" lines.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class ListCtrl;
class MenuButton;

class MenuSell : public GameWindow {
public:
    static constexpr int kEntries = 24;  // bag slots 0..23
    static constexpr int kPetRows = 10;
    static constexpr int kMaxPetsOnSale = 3;
    static constexpr int kNameSize = 64;
    static constexpr int kStallNameMax = 20;  // bytes
    static constexpr int32_t kMaxPrice = 50000000;
    static constexpr int kButtonCount = 10;
    static constexpr uint32_t kOnSaleColour = 0x59EC59, kMarkedColour = 0x0000FF;

    struct Entry {
        TcbImage* icon = nullptr;
        int32_t id = 0;
        int32_t price = 0;
        int16_t count = 0;
        uint8_t quality = 0;
        char name[kNameSize] = {};
        uint8_t on_sale = 0;
    };
    struct PetRow {
        int32_t id = 0;
        char name[kNameSize] = {};
        int32_t price = 0;
        uint8_t on_sale = 0;
    };

    MenuSell(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSell() override;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int OnHover(int x, int y) override;
    int Open(int arg) override;
    bool DescribeSlot(int slot, DescPopup::Description& out) override;

    // The stall record (123) from its subtype byte on.
    void OnStallMessage(RecordView record);
    void RemovePetRow(int pet);
    int OnChar(int ch, LPARAM lParam);
    void FillPetRows();
    void ResetStall();
    // The entries of bag cells 0..23 as the bag holds them now; an entry whose
    // item left its cell starts afresh (not on sale, not chosen).
    void RefreshEntries();
    void SelectPageButtons();
    // The bag cell under a window point, or -1.
    static int CellAt(int px, int py);

    // Actions.
    void OnSellMessages();
    void OnSellCloseStall();
    void OnSellClose();
    void OnSellPutOnSale();
    void OnSellTakeOff();
    void OnSellNameEnter();
    void OnSellPriceEnter();
    void OnPetList(int event, int row);

    int page = 0;  // 0 items, 1 pets
    Entry entries[kEntries];
    int selected = -1;
    PetRow pet_rows[kPetRows];
    int selected_pet = -1;
    int32_t pets_on_sale[kPetRows] = {};
    int pets_on_sale_count = 0;
    int32_t income = 0;
    char currency_word[16] = {};
    static uint8_t pet_rows_filled;  // one for the whole program

    TcbImage items_back, pets_back, select_box;
    std::unique_ptr<MenuButton> messages_button, close_stall_button, help_button, close_button, put_on_sale_button,
        take_off_button, add_button, sub_button, up_button, down_button;
    MenuButton* buttons[kButtonCount] = {};  // the listed ones of the page
    int button_count = 0;
    std::unique_ptr<EditBox> name_box, price_box;
    std::unique_ptr<ListCtrl> pet_list;

private:
    void SetOnSaleButtons(bool onSale);
    void ColourPetRow(int row);
    void CommitName(const char* text, const char* tooLong);
    int ReadPrice() const;
    void UnlockIdleSlots();
};
