// MenuExchange: the trade between two players. Each side offers up to six bag
// items with a count, an amount of money and up to three pets, and locks its
// offer with a tick box; when both offers are locked either player may accept.
// The server runs the trade: the window shows both offers, sends the player's
// offer and decisions as "exchange" lines and follows the trade record (38).
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class ListCtrl;
class ScrollBar;
class MenuButton;
class PopupMenu;

class MenuExchange : public GameWindow {
public:
    static constexpr int kCells = 12;  // 0..5 own, 6..11 partner
    static constexpr int kOwnCells = 6;
    static constexpr int kPetRows = 10;
    static constexpr int kOfferedPets = 3;
    static constexpr int kShownPetRows = 3;
    static constexpr int kDescSize = 1100;
    static constexpr int kPetNameSize = 100;
    static constexpr int kPartnerPetNameMax = 20;  // a longer name ends the pet text
    static constexpr int kButtonCount = 7;

    struct Cell {
        int32_t id = 0;  // 0 = empty
        uint8_t kind = 0;
        int32_t icon = 0;
        int32_t count = 0;
        char desc[kDescSize] = {};
    };
    struct OwnPetRow {
        int32_t id = 0;
        int32_t mark = 0;
        char name[kPetNameSize] = {};
    };
    struct PartnerPetRow {
        int32_t id = 0;
        char name[kPetNameSize] = {};
    };

    MenuExchange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuExchange() override;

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

    // The trade record (38) from its subtype byte on.
    void OnTradeMessage(RecordView record);
    // Record 49: an own cell holding the item takes the description.
    void SetOwnDesc(int32_t itemId, std::string_view text);

    void ResetOffers();
    void SetPartnerPets(std::string_view text);
    int FindPetRow(int32_t petId) const;
    void ShowPetInfo(int row);
    void UpdatePetRow(int op, int pet);
    int OnChar(int ch, LPARAM lParam);
    void RecolourOwnPetRows();
    bool AcceptEnabled() const;

    // Actions.
    void OnExchangeAccept();
    void OnExchangeCancel();
    void OnExchangeOfferPet();
    void OnExchangeWithdrawPet();
    void OnExchangeOwnPetsUp();
    void OnExchangeOwnPetsDown();
    void OnExchangePartnerPetsUp();
    void OnExchangePartnerPetsDown();
    void OnExchangePetDetails();
    void OnOwnPetList(int event, int row);
    void OnPartnerPetList(int event, int row);

    int32_t trade_id = 0;
    char partner_name[20] = {};
    Cell cells[kCells];
    int32_t partner_money = 0;
    uint8_t own_locked = 0;
    uint8_t partner_locked = 0;
    uint8_t accepted = 0;
    // Esc's key went through OnKeyDown and sent the cancel: its character,
    // which follows at once, does not send it again.
    bool escape_sent = false;
    OwnPetRow own_pets[kPetRows];
    PartnerPetRow partner_pets[kPetRows];
    int partner_pet_count = 0;
    int own_first = 0, partner_first = 0;
    int selected_own_row = -1, selected_partner_row = -1;
    int32_t selected_pet_id = 0;
    int shown_partner_pet = 0;
    int32_t offered_pets[kOfferedPets] = {};

    std::unique_ptr<MenuButton> accept_button, cancel_button, offer_pet_button, withdraw_pet_button, own_up, own_down,
        partner_up, partner_down;
    MenuButton* buttons[kButtonCount] = {};  // accept, cancel, pet button, own up/down, partner up/down
    std::unique_ptr<EditBox> money_box;
    // Lowered each frame to what the bag still holds (GameWindows::ClampOfferedCounts).
    std::unique_ptr<EditBox> count_boxes[kOwnCells];
    std::unique_ptr<ListCtrl> own_list, partner_list;
    // Each pet list's bar over the track between its arrow buttons (the
    // window's picture draws the track; the buttons are its arrows): the
    // wheel, the page keys and a press on the track move the list too.
    std::unique_ptr<ScrollBar> own_bar, partner_bar;
    std::unique_ptr<PopupMenu> pet_menu;
    TcbImage back, tick, ticked;

private:
    void EmptyCell(int cell);
    void TakePartnerOffer(RecordView record);
    void SetAccept(bool on);
    void SetPetButtons(bool on);
    void ClearBoxes();
    void FillPartnerPetList();
    void RebuildOwnList();
    // The pets each list shows from `first` on, and the bars' lines (a line
    // for each pet a full page can start at).
    void ShowOwnFrom(int first);
    void ShowPartnerFrom(int first);
    void FitPetBars();
    void ClearPartnerRecords();
    // Every trace of the partner's pets: the rows and their count, the list,
    // its bar and choice, the sheet's copies of their details and the panels
    // showing one.
    void ClearPartnerPets();
    void HidePartnerPetDetails();
    bool CellHover(int px, int py, bool request);
    static bool OnOwnCell(int px, int py);
    int OfferCarried(int px, int py);
    void OfferSlot(int cell, int slot, int32_t id, int amount);
    void LockOffer();
};
