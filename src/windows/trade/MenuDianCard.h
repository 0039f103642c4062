// MenuDianCard: the point-card consignment market (record 146). Three pages: 0
// the sale form (card size, duration, amount), 1 the cards other players offer,
// 2 the player's own consignments, which are collected or taken back.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;

class MenuDianCard : public GameWindow {
public:
    static constexpr int kRows = 7;
    static constexpr int kChoices = 3;
    static constexpr int kMaxButtons = kRows + 3;  // the rows, the page turns, the close button
    static constexpr size_t kMaxOffers = 10000;    // a list never grows past this
    static constexpr int kStatusSize = 64;
    static constexpr int kSizes[kChoices] = {50, 100, 200};
    static constexpr int kDurations[kChoices] = {28800, 43200, 86400};
    static constexpr int kMinAmount = 10000;
    static constexpr int kAmountStep = 1000;

    struct Offer {
        int32_t id = 0;
        int32_t amount = 0;
        int32_t price = 0;
        int32_t time = 0;  // seconds since 1970-01-01 00:00 UTC
        uint8_t flag = 0;  // own offers: 0 waiting, 1 may be taken back, 2 sold
    };

    MenuDianCard(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDianCard() override;

    // One record 146 payload (byte 0 the subtype).
    void OnConsignMessage(RecordView payload);
    int OnChar(int ch, LPARAM lParam);

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;

    void LayoutPage();
    void LayoutRows();
    void PrevPage();
    void NextPage();
    void Sale();
    void BuyRow();
    void GetRow();
    void CancelRow();
    // The amount box's number becomes the amount; the box lets the keyboard go.
    void CommitAmount();
    // The list the current page shows (the own list on page 2).
    std::vector<Offer>& PageList() { return page == 2 ? own : market; }
    // The offer of the selected row on this page, or null.
    const Offer* RowOffer() const;

    int page = 0;
    std::vector<Offer> market, own;
    int list_index = 0;
    int selected_row = -1;
    int chosen_size = 0;
    int chosen_duration = 0;
    int amount = 0;
    int point_balance = 0;
    char status_texts[3][kStatusSize] = {};

    TcbImage sales_back, trade_back;
    TcbImage* background = nullptr;
    std::unique_ptr<MenuButton> size_buttons[kChoices], duration_buttons[kChoices], confirm_button, cancel_button,
        buy_buttons[kRows], get_buttons[kRows], take_back_buttons[kRows], prev_button, next_button, close_button;
    std::unique_ptr<EditBox> amount_box;
    MenuButton* active[kMaxButtons] = {};
    int active_count = 0;

private:
    void UpdateMarket(RecordView p);
    void UpdateOwn(RecordView p);
    // The offer at `at` of the list `page` shows left it: the chosen row follows its offer.
    void OfferLeft(int listPage, int at);
    void SetActive(std::initializer_list<MenuButton*> list);
    bool InAmountBox(int rx, int ry) const;
};
