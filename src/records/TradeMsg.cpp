#include "records/TradeMsg.h"

#include <cstdio>
#include <cstring>

#include "core/DisplayText.h"
#include "net/SendLine.h"
#include "records/HandleServerMsg.h"
#include "records/RecordText.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "ui/DescPopup.h"
#include "ui/MenuMessageWnd.h"
#include "windows/character/MenuSkill.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuErnie.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuRepair.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"
#include "windows/trade/MenuSteal.h"
#include "windows/trade/MenuThrowSice.h"

using namespace records;

namespace {

void ShowItemWindow(bool show) {
    if (g_game && g_game->windows->item_wnd) g_game->windows->item_wnd->Show(show);
}

void OnRepairCostConfirmed(MenuRepair* repair) {
    if (repair) repair->SendRepair();
}

}  // namespace

void HandleTradeMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->exchange)->OnTradeMessage(rec.Sub(2));
}

static void ShopOpen(RecordView rec, int mode) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuBuy& buy = *Ensure(w->buy);
    if (rec.U8(2) == 0) {
        buy.OpenShop(rec.Sub(3), mode);
        buy.Show(true);
        ShowItemWindow(true);
    } else {
        buy.AddGoods(rec.Sub(2));
    }
}

void HandleShopOpenMsg(RecordView rec) { ShopOpen(rec, 0); }
void HandleShopOpenAltMsg(RecordView rec) { ShopOpen(rec, 1); }

void HandleBagSlotMsg(RecordView rec) {
    if (!g_game) return;
    if (GameWindows* w = Windows()) {
        if (IsShown(w->ark) && w->ark->hold && !w->ark->spin_finished) {
            w->ark->DeferItemMessage(rec);
            return;
        }
        if (IsShown(w->ernie) && w->ernie->hold && !w->ernie->spin_finished) {
            w->ernie->DeferItemMessage(rec);
            return;
        }
    }
    // The bag refuses positions outside its slots and records too short.
    if (g_game->item_bag) g_game->item_bag->OnItemRecord(rec);
}

void HandleItemRemoveMsg(RecordView rec) {
    if (LengthOf(rec) >= 6 && g_game && g_game->item_bag) g_game->item_bag->OnRemoveRecord(rec);
}

void HandleItemCooldownMsg(RecordView rec) {
    if (LengthOf(rec) >= 6 && g_game && g_game->item_bag) g_game->item_bag->OnCooldownRecord(rec);
}

void HandleItemDescMsg(RecordView rec) {
    if (!g_game) return;
    GameWindows* w = Windows();
    const int32_t id = rec.I32(2);
    const std::string_view text = rec.Text(6);
    if (w && w->exchange) w->exchange->SetOwnDesc(id, text);
    // The bag converts the text itself.
    if (g_game->item_bag && g_game->item_bag->OnDescriptionRecord(rec)) return;
    // Keys 25, 49 and 73 describe the bags of pages 2..4.
    if (g_game->windows->item_wnd && g_game->windows->item_wnd->TakeBagDescription(id, text)) return;
    if (!w) return;
    if (IsShown(w->throw_sice) && w->throw_sice->subject_id == id) {
        CopyDisplay(text, w->throw_sice->desc);
        return;
    }
    if (IsShown(w->distribute) && w->distribute->subject_id == id) CopyDisplay(text, w->distribute->desc);
}

void HandleShopItemDescMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->buy)->SetGoodsDesc(rec.U8(2), rec.Text(3));
}

void HandlePawnItemDescMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->pawn)->SetDescription(rec.U8(2), rec.Text(3));
}

void HandleItemMallMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    Ensure(w->shop)->OnShopMessage(rec.Sub(2));
    if (rec.U8(2) == 2) Ensure(w->dian_card)->point_balance = rec.I32(3) / 10;
}

void HandleItemMallLongMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->shop)->OnShopMessage(rec.Sub(2));
}

void HandleItemCountMsg(RecordView rec) {
    if (!g_game || !g_game->item_bag || LengthOf(rec) < 8) return;
    ItemBag& bag = *g_game->item_bag;
    const int32_t id = rec.I32(2);
    const int count = rec.I16(6);
    if (id <= 0) return;
    int k = -1;
    for (int s = 0; s < ItemBag::kSlotCount && k < 0; ++s)
        if (bag.id[s] == id) k = s;
    if (k < 0) return;
    bag.count[k] = count;
    // Only the first bag page feeds the key slots and the shortcut bar.
    constexpr int kFirstPage = 24;
    if (k >= kFirstPage || count < 1) return;
    int total = count;
    for (int s = 0; s < ItemBag::kBagSlots; ++s)
        if (s != k && bag.id[s] > 0 && std::strcmp(bag.name[s], bag.name[k]) == 0) total += bag.count[s];
    GameWindows* w = Windows();
    if (w && w->skill) {
        for (auto& slot : w->skill->key_slots)
            if (slot.HasItem() && std::strcmp(slot.item_name, bag.name[k]) == 0) slot.item_count = total;
        w->screen.key_bar_dirty = 1;
    }
    if (g_recordHooks.update_item_count) g_recordHooks.update_item_count(bag.name[k], total);
}

void HandleRepairMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuRepair& repair = *Ensure(w->repair);
    const uint8_t sub = rec.U8(2);
    if (sub == 1 || sub == 2) {
        repair.SetAppraisal(false);
        repair.Setup(rec.Sub(2));
        repair.Show(true);
    } else if (sub == 0) {
        repair.SetAppraisal(false);
        repair.cost = rec.I32(3);
        repair.cost_extra = rec.I32(7);
        MenuMessageWnd& box = *EnsureMessageBox(*w);
        char text[128];
        std::snprintf(text, sizeof text, DisplayText("修理费需要 %d 金。\n你确定修理吗？"), int(repair.cost));
        box.SetText(text);
        MenuRepair* owner = &repair;
        box.owner_callback = [owner] { OnRepairCostConfirmed(owner); };
        box.Show(true);
    }
}

void HandleRepairShowMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    if (rec.U8(2) == 1) {
        MenuRepair& repair = *Ensure(w->repair);
        repair.Setup(rec.Sub(2));
        repair.SetAppraisal(true);
        repair.Show(true);
    } else if (w->repair) {
        w->repair->SetAppraisal(false);
        w->repair->Show(false);
    }
}

void HandlePawnListMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuPawn& pawn = *Ensure(w->pawn);
    if (rec.U8(3) == 0) {
        pawn.BeginPage(rec);
        if (!pawn.IsShown()) pawn.Show(true);
        if (g_game->windows->item_wnd && !g_game->windows->item_wnd->IsShown()) g_game->windows->item_wnd->Show(true);
    } else if (LengthOf(rec) < 6) {
        pawn.ClearSlot(rec);
    } else {
        pawn.SetSlot(rec);
    }
}

void HandleBagSwapMsg(RecordView rec) {
    if (LengthOf(rec) >= 4 && g_game && g_game->item_bag) g_game->item_bag->OnSwapRecord(rec);
}

void HandleStallMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->sell)->OnStallMessage(rec.Sub(2));
}

void HandleGiveRequestMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    GiveRequest& g = w->screen.give_request;
    g.open = rec.U8(2);
    g.kind = rec.U8(3);
    g.target_id = rec.I32(4);
    constexpr size_t kNameBytes = 12;
    std::memset(g.name, 0, sizeof g.name);
    rec.CopyBytes(8, g.name, kNameBytes);
    // A stand-in for the receiver: the give window copies what it needs.
    Person receiver(false);
    receiver.is_player = g.kind;
    if (g.kind == 1)
        receiver.real_id = g.target_id;
    else
        receiver.id = g.target_id;
    std::memcpy(receiver.charname, g.name, kNameBytes);
    receiver.charname[kNameBytes] = 0;
    if (g.open == 1) {
        Ensure(w->give)->OpenFor(&receiver);
        ShowItemWindow(true);
        if (g_game->cursor) g_game->cursor->LeaveMode();
    }
}

void HandleBoxGameMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->ark)->OnArkMessage(rec.Sub(2));
}

void HandleCardMarketMsg(RecordView rec) {
    if (GameWindows* w = Windows()) Ensure(w->dian_card)->OnConsignMessage(rec.Sub(2));
}

void HandleStealMsg(RecordView rec) {
    GameWindows* w = Windows();
    if (!w) return;
    MenuSteal& steal = *Ensure(w->steal);
    steal.OnStealMessage(rec.Sub(2));
    steal.Show(true);
}
