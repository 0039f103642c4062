// MenuBuy: the NPC shop window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuBuy : public GameWindow {
public:
    MenuBuy(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBuy() override;

    void OpenShop(RecordView record, int mode);
    void AddGoods(RecordView record);
    void SyncMoney(int money);

    static constexpr int kGoodsRows = 24;
    int goods_index[kGoodsRows] = {};
    char goods_desc[kGoodsRows][1100] = {};

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
