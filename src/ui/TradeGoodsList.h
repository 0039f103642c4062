// TradeGoodsList: a scrolling list of goods rows (picture, name, unit price, the
// word "Gold", a count spin box and an undo button). The list knows the
// player's money and keeps every row's count within what the money still
// allows after the other rows' counts, within a per-goods limit and, in the
// shop variant (BuyGoodsList), within the goods' stock.
//
// Data goes in through AppendItem / InsertItem with a GoodsData record; the
// list copies it. Fonts and icons are only referenced.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/UiImageButton.h"
#include "ui/UiListItem.h"
#include "ui/UiListRow.h"
#include "ui/UiPictureBox.h"
#include "ui/UiRowList.h"
#include "ui/UiShadowLabel.h"
#include "ui/UiSpinBox.h"
#include "ui/UiTextLabel.h"

class TcbImage;
class WFont;

// What AppendItem / InsertItem take. `stock` is read by the shop variant only.
struct GoodsData {
    int32_t price = 0;
    TcbImage* icon = nullptr;
    char name[64] = {};
    int32_t quality = 0;
    int32_t limit = 0;
    int32_t stock = 0;
};

class TradeGoods : public UiListItem {
public:
    static constexpr int kDefaultMaximum = 10000;
    static constexpr int kNameSize = 64;

    ~TradeGoods() override = default;
    // Count 0, maximum and limit 10000, minimum 0, empty name, no icon.
    int Init() override;

    // The largest count allowed: v, capped by the limit.
    void SetMaximum(int v) { maximum = v < limit ? v : limit; }
    // Name colour of a quality (1 cyan, 2 yellow, 3 silver, others white).
    static uint32_t QualityColor(int quality);

    int32_t count = 0;
    int32_t price = 0;
    char name[kNameSize] = {};
    TcbImage* icon = nullptr;
    int32_t quality = 0;
    int32_t maximum = kDefaultMaximum;
    int32_t minimum = 0;
    int32_t limit = kDefaultMaximum;
};

class BuyGoods : public TradeGoods {
public:
    ~BuyGoods() override = default;
    int Init() override;
    int32_t stock = 0;
};

class TradeGoodsRow : public UiListRow, public NotifySlot {
public:
    static constexpr int kWidth = 183, kHeight = 44;
    static constexpr int kKeyEnter = 13;

    TradeGoodsRow(MenuWindow* owner, int x, int y, UiElement* parent);
    ~TradeGoodsRow() override;

    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    // readBack: the spin box's value becomes the count and the list is told.
    // Either way the bound goods are shown in the children.
    int Sync(bool readBack) override;
    // The undo button shows exactly while the count is above the minimum.
    int OnChanged(int x, int y) override;
    void Setup() override;

    void SetFonts(WFont* spin, WFont* name, WFont* price);
    TradeGoods* Goods() const { return static_cast<TradeGoods*>(item); }

    // The undo button's and the spin box's notices.
    void OnGoodsRowUndo();
    void OnGoodsRowSpin();

    std::unique_ptr<UiSpinBox> count_box;
    std::unique_ptr<UiShadowLabel> name_label;
    std::unique_ptr<UiShadowLabel> price_label;
    std::unique_ptr<UiShadowLabel> currency_label;
    std::unique_ptr<UiImageButton> undo_button;
    std::unique_ptr<UiPictureBox> picture;
};

class BuyGoodsRow : public TradeGoodsRow {
public:
    BuyGoodsRow(MenuWindow* owner, int x, int y, UiElement* parent);
    ~BuyGoodsRow() override;
    // Shows the stock first (as a number) when not reading back.
    int Sync(bool readBack) override;
    void SetStockFont(WFont* font);
    BuyGoods* Stock() const { return static_cast<BuyGoods*>(item); }

    std::unique_ptr<UiTextLabel> stock_label;
};

class TradeGoodsList : public UiRowList {
public:
    static constexpr int kRows = 6;

    TradeGoodsList(MenuWindow* owner, int x, int y, int w, int h, WFont* spinFont, WFont* nameFont, WFont* priceFont,
                   UiElement* parent = nullptr, uint32_t style = 0);
    ~TradeGoodsList() override;

    // The first row that takes the press wins; every other row loses its focus
    // and commits its typed count.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int CreateRows() override;
    int NewItem(int index) override;
    int SetItemData(const void* data, int index) override;
    // Recomputes the total and every row's largest affordable count.
    int OnChanged(int x, int y) override;

    void SetMoney(int value);
    // Sum of count x unit price (stored in `total`), widened against overflow
    // and kept within int32.
    int GetTotal();
    void SetSpinFont(WFont* f);
    void SetNameFont(WFont* f);
    void SetPriceFont(WFont* f);

    TradeGoods* Goods(int index) const { return static_cast<TradeGoods*>(GetItem(index)); }
    TradeGoodsRow* GoodsRow(int j) const { return static_cast<TradeGoodsRow*>(GetRow(j)); }

    WFont* spin_font = nullptr;
    WFont* name_font = nullptr;
    WFont* price_font = nullptr;
    int32_t money = 0;
    int32_t total = 0;

protected:
    virtual std::unique_ptr<TradeGoodsRow> MakeRow(int y);
    virtual std::unique_ptr<TradeGoods> MakeGoods() const;
};

class BuyGoodsList : public TradeGoodsList {
public:
    BuyGoodsList(MenuWindow* owner, int x, int y, int w, int h, WFont* spinFont, WFont* nameFont, WFont* priceFont,
                 WFont* stockFont, UiElement* parent = nullptr, uint32_t style = 0);
    ~BuyGoodsList() override;

    int CreateRows() override;
    int SetItemData(const void* data, int index) override;
    // Then the stock: none left caps the goods at 0, a positive stock caps them
    // at the stock and shows it.
    int OnChanged(int x, int y) override;
    void SetStockFont(WFont* f);

    WFont* stock_font = nullptr;

protected:
    std::unique_ptr<TradeGoodsRow> MakeRow(int y) override;
    std::unique_ptr<TradeGoods> MakeGoods() const override;
};
