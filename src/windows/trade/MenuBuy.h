// MenuBuy: the NPC shop window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuBuy : public MenuWindow {
public:
    MenuBuy(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBuy() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OpenShop(uint8_t* record, int mode);
    void AddGoods(uint8_t* record);
    void SyncMoney(int money);

    static constexpr int kGoodsRows = 24;
    int goods_index[kGoodsRows] = {};
    char goods_desc[kGoodsRows][1100] = {};

private:
    bool shown_ = false;
};
