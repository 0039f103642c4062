#include "ui/TradeGoodsList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr char kCurrencyWord[] = "Gold";
constexpr int kStockWidth = 30;

int32_t ClampToInt(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SetLabelFont(UiShadowLabel& label, WFont* f) {
    label.TextRenderer::SetFont(f);
    label.TextShadow::SetFont(f);
}

void ShadowDepth(UiShadowLabel& label, int depth) {
    label.SetDepthX(depth);
    label.SetDepthY(depth);
}

}  // namespace

// ---------------------------------------------------------------- goods

int TradeGoods::Init() {
    const int r = UiListItem::Init();
    count = 0;
    price = 0;
    std::memset(name, 0, sizeof name);
    icon = nullptr;
    quality = 0;
    maximum = kDefaultMaximum;
    minimum = 0;
    limit = kDefaultMaximum;
    return r;
}

uint32_t TradeGoods::QualityColor(int q) {
    switch (q) {
        case 1: return 0x00FFFF;
        case 2: return 0xFFFF00;
        case 3: return 0xC0C0C0;
        default: return 0xFFFFFF;
    }
}

int BuyGoods::Init() {
    const int r = TradeGoods::Init();
    stock = 0;
    return r;
}

// ---------------------------------------------------------------- rows

TradeGoodsRow::TradeGoodsRow(MenuWindow* owner, int x, int y, UiElement* parentElement)
    : UiListRow(owner, x, y, kWidth, kHeight, 0, parentElement) {
    count_box = std::make_unique<UiSpinBox>(owner, 115, 3, 62, 25, this, 1, 0, TradeGoods::kDefaultMaximum,
                                            "menu/buy/ADD.TCA", "menu/buy/sub.tca");
    name_label = std::make_unique<UiShadowLabel>(owner, 37, 1, 138, 40, this, 69);
    price_label = std::make_unique<UiShadowLabel>(owner, 78, 14, 81, 28, this, 74);
    currency_label = std::make_unique<UiShadowLabel>(owner, 158, 14, 30, 28, this, 73);
    undo_button = std::make_unique<UiImageButton>(owner, 40, 24, 1, 1, "menu/buy/undo.tca", this, 0);
    picture = std::make_unique<UiPictureBox>(owner, 3, 2, 36, 36, nullptr, 0, this);
    children = {undo_button.get(), name_label.get(),     price_label.get(),
                picture.get(),     currency_label.get(), count_box.get()};
}

TradeGoodsRow::~TradeGoodsRow() = default;

void TradeGoodsRow::Setup() {
    count_box->SetTextColor(0xEEEEEE);
    count_box->NotifySlot::Set([this](int, int) { OnGoodsRowSpin(); });
    name_label->SetText("");
    name_label->SetColor(0xEFEFCD);
    ShadowDepth(*name_label, 2);
    price_label->SetText("");
    price_label->SetColor(0xEEF1FC);
    ShadowDepth(*price_label, 3);
    price_label->SetShadowColor(0x404040);
    currency_label->SetText(kCurrencyWord);
    currency_label->SetColor(0xEEF1FC);
    ShadowDepth(*currency_label, 3);
    currency_label->SetShadowColor(0x404040);
    undo_button->SetVisible(false);
    undo_button->SetEnabled(false);
    undo_button->NotifySlot::Set([this](int, int) { OnGoodsRowUndo(); });
}

void TradeGoodsRow::SetFonts(WFont* spin, WFont* name, WFont* price) {
    count_box->SetFont(spin);
    SetLabelFont(*name_label, name);
    SetLabelFont(*price_label, price);
    SetLabelFont(*currency_label, price);
}

int TradeGoodsRow::Sync(bool readBack) {
    TradeGoods* g = Goods();
    if (!g) return 0;
    if (readBack) {
        count_box->Sync(true);
        if (g->count >= 0) g->count = count_box->GetValue();
        if (parent) NotifySlot::Call(0, 0);
    }
    count_box->SetValue(g->count);
    count_box->Sync(false);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(g->price));
    price_label->SetText(digits);
    name_label->SetText(g->name);
    name_label->SetColor(TradeGoods::QualityColor(g->quality));
    picture->Set(g->icon);
    count_box->SetMax(g->maximum);
    count_box->SetMin(g->minimum);
    OnChanged(0, 0);
    return 0;
}

int TradeGoodsRow::OnChanged(int, int) {
    const TradeGoods* g = Goods();
    if (!g) return 0;
    const bool above = g->count > g->minimum;
    undo_button->SetVisible(above);
    undo_button->SetEnabled(above);
    return 1;
}

void TradeGoodsRow::OnGoodsRowUndo() {
    TradeGoods* g = Goods();
    if (!g) return;
    g->count = 0;
    Sync(false);
    // The other rows may afford more again.
    if (parent) NotifySlot::Call(0, 0);
    OnChanged(0, 0);
}

void TradeGoodsRow::OnGoodsRowSpin() {
    Sync(true);
    OnChanged(0, 0);
}

int TradeGoodsRow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (count_box->OnLButtonDown(wParam, lParam)) {
        SetFocus(true);
        return 1;
    }
    return UiPanel::OnLButtonDown(wParam, lParam);
}

int TradeGoodsRow::OnChar(WPARAM wParam, LPARAM lParam) {
    for (UiControl* c : children)
        if (c)
            if (const int r = c->OnChar(wParam, lParam)) return r;
    return 0;
}

int TradeGoodsRow::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    if (!focus) return 0;
    int r = 0;
    for (UiControl* c : children)
        if (c && (r = c->OnKeyDown(wParam, lParam)) != 0) break;
    if (wParam == WPARAM(kKeyEnter)) Sync(true);
    return r;
}

BuyGoodsRow::BuyGoodsRow(MenuWindow* owner, int x, int y, UiElement* parentElement)
    : TradeGoodsRow(owner, x, y, parentElement) {
    stock_label = std::make_unique<UiTextLabel>(owner, 1, 1, kStockWidth, kStockWidth, this, 69);
    stock_label->SetText("");
    children = {stock_label.get(),    name_label.get(), price_label.get(), picture.get(),
                currency_label.get(), count_box.get(),  undo_button.get()};
}

BuyGoodsRow::~BuyGoodsRow() = default;

int BuyGoodsRow::Sync(bool readBack) {
    if (!readBack)
        if (const BuyGoods* g = Stock()) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", int(g->stock));
            stock_label->SetText(digits);
        }
    return TradeGoodsRow::Sync(readBack);
}

void BuyGoodsRow::SetStockFont(WFont* font) { stock_label->TextRenderer::SetFont(font); }

// ---------------------------------------------------------------- lists

TradeGoodsList::TradeGoodsList(MenuWindow* owner, int x, int y, int w, int h, WFont* spinFont, WFont* nameFont,
                               WFont* priceFont, UiElement* parentElement, uint32_t styleBits)
    : UiRowList(owner, x, y, w, h, styleBits, parentElement),
      spin_font(spinFont),
      name_font(nameFont),
      price_font(priceFont) {}

TradeGoodsList::~TradeGoodsList() = default;

std::unique_ptr<TradeGoodsRow> TradeGoodsList::MakeRow(int y) {
    return std::make_unique<TradeGoodsRow>(GetOwner(), 0, y, this);
}

std::unique_ptr<TradeGoods> TradeGoodsList::MakeGoods() const { return std::make_unique<TradeGoods>(); }

int TradeGoodsList::CreateRows() {
    for (int i = 0; i < kRows; ++i) {
        auto row = MakeRow(TradeGoodsRow::kHeight * i);
        row->Setup();
        row->SetFonts(spin_font, name_font, price_font);
        row->NotifySlot::Set([this](int a, int b) { OnChanged(a, b); });
        rows.push_back(std::move(row));
    }
    return 0;
}

int TradeGoodsList::NewItem(int index) {
    if (index < 0 || index >= GetCapacity()) return 2;
    if (!items[size_t(index)]) {
        auto g = MakeGoods();
        g->Init();
        items[size_t(index)] = std::move(g);
    }
    return 0;
}

int TradeGoodsList::SetItemData(const void* data, int index) {
    if (!data || index < 0 || index >= GetCapacity() || !items[size_t(index)]) return 2;
    const GoodsData& d = *static_cast<const GoodsData*>(data);
    TradeGoods& g = *static_cast<TradeGoods*>(items[size_t(index)].get());
    if (g.count >= 0) {
        g.price = d.price;
        g.count = 0;
    }
    g.icon = d.icon;
    CopyStringN(g.name, d.name, sizeof g.name, int(sizeof d.name));
    g.quality = d.quality;
    g.limit = d.limit;
    g.SetMaximum(g.maximum);
    return 0;
}

int TradeGoodsList::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    int winner = -1, result = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        if (!rows[j]) continue;
        if ((result = rows[j]->OnLButtonDown(wParam, lParam)) != 0) {
            winner = int(j);
            break;
        }
    }
    for (size_t j = 0; j < rows.size(); ++j) {
        if (!rows[j] || int(j) == winner) continue;
        auto* row = static_cast<TradeGoodsRow*>(rows[j].get());
        row->SetFocus(false);
        row->count_box->SetFocus(false);
        row->Sync(true);
    }
    return result;
}

int TradeGoodsList::GetTotal() {
    int64_t sum = 0;
    for (int i = 0; i < item_count; ++i)
        if (const TradeGoods* g = Goods(i); g && g->count != 0) sum += int64_t(g->count) * g->price;
    total = ClampToInt(sum);
    return total;
}

int TradeGoodsList::OnChanged(int, int) {
    GetTotal();
    for (int j = 0; j < GetRowCount(); ++j) {
        TradeGoodsRow* row = GoodsRow(j);
        TradeGoods* g = row ? row->Goods() : nullptr;
        if (!g || g->price == 0) continue;
        const int64_t affordable = (int64_t(money) - total) / g->price;  // truncates toward zero
        g->SetMaximum(ClampToInt(g->count + affordable));
        row->count_box->SetMax(g->maximum);
    }
    return 1;
}

void TradeGoodsList::SetMoney(int value) {
    money = value;
    OnChanged(0, 0);
}

void TradeGoodsList::SetSpinFont(WFont* f) {
    spin_font = f;
    for (int j = 0; j < GetRowCount(); ++j)
        if (TradeGoodsRow* r = GoodsRow(j)) r->count_box->SetFont(f);
}

void TradeGoodsList::SetNameFont(WFont* f) {
    name_font = f;
    for (int j = 0; j < GetRowCount(); ++j)
        if (TradeGoodsRow* r = GoodsRow(j)) SetLabelFont(*r->name_label, f);
}

void TradeGoodsList::SetPriceFont(WFont* f) {
    price_font = f;
    for (int j = 0; j < GetRowCount(); ++j)
        if (TradeGoodsRow* r = GoodsRow(j)) {
            SetLabelFont(*r->price_label, f);
            SetLabelFont(*r->currency_label, f);
        }
}

BuyGoodsList::BuyGoodsList(MenuWindow* owner, int x, int y, int w, int h, WFont* spinFont, WFont* nameFont,
                           WFont* priceFont, WFont* stockFont, UiElement* parentElement, uint32_t styleBits)
    : TradeGoodsList(owner, x, y, w, h, spinFont, nameFont, priceFont, parentElement, styleBits),
      stock_font(stockFont) {}

BuyGoodsList::~BuyGoodsList() = default;

std::unique_ptr<TradeGoodsRow> BuyGoodsList::MakeRow(int y) {
    return std::make_unique<BuyGoodsRow>(GetOwner(), 0, y, this);
}

std::unique_ptr<TradeGoods> BuyGoodsList::MakeGoods() const { return std::make_unique<BuyGoods>(); }

int BuyGoodsList::CreateRows() {
    const int first = GetRowCount();
    TradeGoodsList::CreateRows();
    for (int j = first; j < GetRowCount(); ++j) static_cast<BuyGoodsRow*>(GetRow(j))->SetStockFont(stock_font);
    return 0;
}

int BuyGoodsList::SetItemData(const void* data, int index) {
    const int r = TradeGoodsList::SetItemData(data, index);
    if (r == 0) static_cast<BuyGoods*>(items[size_t(index)].get())->stock = static_cast<const GoodsData*>(data)->stock;
    return r;
}

int BuyGoodsList::OnChanged(int x, int y) {
    TradeGoodsList::OnChanged(x, y);
    for (int j = 0; j < GetRowCount(); ++j) {
        auto* row = static_cast<BuyGoodsRow*>(GetRow(j));
        BuyGoods* g = row ? row->Stock() : nullptr;
        if (!g) continue;
        if (g->stock <= 0) {
            row->stock_label->geom.w = 0;
            row->stock_label->SetVisible(false);
            if (g->stock == 0) g->SetMaximum(0);  // the spin box follows at the row's next Sync
        } else {
            row->stock_label->geom.w = kStockWidth;
            row->stock_label->SetVisible(true);
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", int(g->stock));
            row->stock_label->SetText(digits);
            g->SetMaximum(std::min(g->maximum, g->stock));
            row->count_box->SetMax(g->maximum);
        }
    }
    return 1;
}

void BuyGoodsList::SetStockFont(WFont* f) {
    stock_font = f;
    for (int j = 0; j < GetRowCount(); ++j)
        if (auto* r = static_cast<BuyGoodsRow*>(GetRow(j))) r->SetStockFont(f);
}
