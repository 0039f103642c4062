#include "records/TradeMsg.h"

// TODO(#17): feed the trade and item windows; until then each record is taken
// and dropped.

void HandleTradeMsg(RecordView) {}
void HandleShopOpenMsg(RecordView) {}
void HandleShopOpenAltMsg(RecordView) {}
void HandleBagSlotMsg(RecordView) {}
void HandleItemRemoveMsg(RecordView) {}
void HandleItemCooldownMsg(RecordView) {}
void HandleItemDescMsg(RecordView) {}
void HandleShopItemDescMsg(RecordView) {}
void HandlePawnItemDescMsg(RecordView) {}
void HandleItemMallMsg(RecordView) {}
void HandleItemCountMsg(RecordView) {}
void HandleRepairMsg(RecordView) {}
void HandlePawnListMsg(RecordView) {}
void HandleBagSwapMsg(RecordView) {}
void HandleRepairShowMsg(RecordView) {}
void HandleStallMsg(RecordView) {}
void HandleGiveRequestMsg(RecordView) {}
void HandleBoxGameMsg(RecordView) {}
void HandleCardMarketMsg(RecordView) {}
void HandleStealMsg(RecordView) {}
void HandleItemMallLongMsg(RecordView) {}
