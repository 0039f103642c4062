// The records of another player's stall as the server fills it.
#pragma once
#include <string>

#include "support/RecordBuilder.h"
#include "windows/trade/MenuBuy.h"

// The shop record that puts the stall's pet `i` (0-based, below
// MenuBuy::kPetRows) on its row: "Pet i+1", number 500 + i.
inline RecordBuilder StallPetRecord(uint8_t shopRecord, int i) {
    RecordBuilder b = RecordBuilder::Short(shopRecord);
    b.U8(uint8_t(MenuBuy::kGoodsRows + 1 + i))
        .I32(500 + i)
        .Zeros(4)
        .U8(0)
        .Zeros(1)
        .Text(("Pet " + std::to_string(i + 1)).c_str(), 16);
    return b;
}
