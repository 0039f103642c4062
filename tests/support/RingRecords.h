// The records that fill a prize ring (the box ring and the lottery share their
// layout): a prize slot is subtype 2.
#pragma once
#include <cstdint>
#include <utility>

#include "support/RecordBuilder.h"

// `start` (a short or long record of the ring's type) with the prize of slot
// `slot` (1-8): item `item`, a "Gem" shown with icon `icon`, of kind `kind`.
inline RecordBuilder RingPrize(RecordBuilder start, uint8_t slot, int32_t item, uint16_t icon = 512, uint8_t kind = 1) {
    start.U8(2).U8(slot).I32(item).U16(icon).I16(0).U8(0).U8(kind).U8(0).U8(0).Text("Gem", 19);
    return start;
}
