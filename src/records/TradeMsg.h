// Handlers of the trade, item and shop records: the trade window, NPC shops and
// the item mall, the player's item bag, pawn storage, repair, stalls, gifts, the
// box game, the point-card market and stealing.
//
// Each handler takes one short-form record (byte 0 = N, byte 1 = type, payload
// from byte 2); a long record of the same type arrives with its address moved by
// 3, so that the payload offsets are the same.
#pragma once
#include "net/RecordView.h"

void HandleTradeMsg(RecordView record);         // 38
void HandleShopOpenMsg(RecordView record);      // 40
void HandleShopOpenAltMsg(RecordView record);   // 41
void HandleBagSlotMsg(RecordView record);       // 43
void HandleItemRemoveMsg(RecordView record);    // 45
void HandleItemCooldownMsg(RecordView record);  // 48
void HandleItemDescMsg(RecordView record);      // 49
void HandleShopItemDescMsg(RecordView record);  // 51
void HandlePawnItemDescMsg(RecordView record);  // 52
void HandleItemMallMsg(RecordView record);      // 69
void HandleItemCountMsg(RecordView record);     // 78
void HandleRepairMsg(RecordView record);        // 82
void HandlePawnListMsg(RecordView record);      // 91
void HandleBagSwapMsg(RecordView record);       // 92
void HandleRepairShowMsg(RecordView record);    // 97
void HandleStallMsg(RecordView record);         // 123
void HandleGiveRequestMsg(RecordView record);   // 144
void HandleBoxGameMsg(RecordView record);       // 145
void HandleCardMarketMsg(RecordView record);    // 146
void HandleStealMsg(RecordView record);         // 178

// Long form of type 69 (address moved by 3): the item mall window is made when
// missing and given the payload from byte 2; the point-card market is never touched.
void HandleItemMallLongMsg(RecordView record);
