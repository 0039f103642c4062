// MenuShop: the item mall (record 69). Goods in six categories, each priced in
// up to three kinds of price with one decimal digit; the player picks a tab,
// clicks a good for its details, sets a quantity and buys with one of three buy
// buttons. Two balances from the server show above the catalogue.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

class MenuButton;

class MenuShop : public GameWindow {
public:
    static constexpr int kCategories = 6;
    static constexpr int kRows = 7;  // goods per page
    static constexpr int kPriceKinds = 3;
    static constexpr int kNameSize = 41;        // 40 bytes and the terminator
    static constexpr int kShortDescSize = 300;  // at most 206 bytes used
    static constexpr int kLongDescSize = 500;
    static constexpr int kNoticeTitleSize = 100;
    static constexpr int kNoticeTextSize = 500;
    static constexpr int kButtonCount = 14;
    static constexpr int kShortDescWhole = 150;  // longer descriptions are cut
    static constexpr int kShortDescMax = 200;

    // An amount in tenths as its whole part and tenths digit (truncating).
    struct Amount {
        int32_t whole = 0;
        int32_t tenths = 0;
        static Amount Of(int32_t tenthsValue) { return {tenthsValue / 10, tenthsValue % 10}; }
    };

    struct ShopItem {
        std::unique_ptr<TcbImage> icon;
        int32_t key = 0;
        char name[kNameSize] = {};
        Amount price[kPriceKinds];
        int16_t value = 0;      // kept, not read
        uint8_t bytes[2] = {};  // kept, not read
        char short_desc[kShortDescSize] = {};
        char long_desc[kLongDescSize] = {};
        uint16_t icon_number = 0;
    };

    struct ShopNotice {
        int32_t index = 0;
        char title[kNoticeTitleSize] = {};
        char text[kNoticeTextSize] = {};
    };

    MenuShop(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuShop() override;

    // One record 69 payload (byte 0 the subtype).
    void OnShopMessage(RecordView payload);

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;

    // The button actions.
    void SelectCategory(int n);
    void PageUp();
    void PageDown();
    void CountDown();
    void CountUp();
    void Buy();
    // Quantity x price of the selected good, for each price kind.
    void UpdateTotals(int q);
    // A buy button is enabled while its total is not zero.
    void UpdateBuyButtons();
    void ClearTotals();  // nothing chosen: totals 0 and the buy buttons disabled
    void LayoutButtons();
    // The end of play: the first balance's whole part goes back to 0.
    void ClearFirstBalance();

    // The current category's goods, and the selected good (null when none or
    // the selection no longer lies in the list).
    std::vector<ShopItem>& CurrentList();
    const ShopItem* Selected() const;
    // The row 0..6 of the icon cell under a window point, or -1.
    int IconCellAt(int rx, int ry) const;

    // The descriptions as the window keeps them: the long one without CR and
    // LF, the fullwidth percent sign spelled " % "; the short one cut after
    // 150 bytes at the next plain character, with "......".
    static void MakeLongDesc(std::string_view text, char (&out)[kLongDescSize]);
    static void MakeShortDesc(const char* longDesc, char (&out)[kShortDescSize]);

    std::vector<ShopItem> lists[kCategories];
    std::vector<ShopNotice> notices;
    int category = 1;
    int page = 0;
    int selected_pos = -1;
    int selected_row = -1;
    int hovered_row = -1;
    int quantity = 0;
    Amount totals[kPriceKinds];
    Amount amounts[2];
    // The balance texts as the record sets them, whole parts and tenths apart;
    // the window draws the amounts themselves, each as one number with its point.
    char amount_text1[32] = "0";
    char amount_text2[32] = "0";
    int highlight_counter = 0;

    TcbImage board, trade;
    TcaAnimation sel;
    std::unique_ptr<MenuButton> close_button, tabs[kCategories], page_up, page_down, count_down, count_up,
        buy_buttons[kPriceKinds];
    MenuButton* active[kButtonCount] = {};
    int active_count = 0;

private:
    void AddOrUpdateGood(RecordView p);
    void SetGoodDesc(RecordView p);
    void AddNotice(RecordView p);
    void SetNoticeText(RecordView p);
    void SetAmounts(RecordView p);
    void ClickIconCell();
};
