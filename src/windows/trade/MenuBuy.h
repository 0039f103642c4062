// MenuBuy: the NPC shop window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuBuy : public GameWindow {
public:
    MenuBuy(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBuy() override;

    void OpenShop(uint8_t* record, int mode);
    void AddGoods(uint8_t* record);
    void SyncMoney(int money);

    static constexpr int kGoodsRows = 24;
    int goods_index[kGoodsRows] = {};
    char goods_desc[kGoodsRows][1100] = {};
};
