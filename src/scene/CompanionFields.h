// The fields of a companion entry of the role record (RoleAttr::pets[i], 27
// ints): the pets that travel with the player, as server message 44 fills them.
#pragma once

namespace companion {
constexpr int kId = 0;    // 0 = free entry
constexpr int kName = 1;  // 40 bytes over fields 1..10, display-converted
constexpr int kNameSize = 40;
constexpr int kValue8 = 11;    // sub-kind 8
constexpr int kValue7 = 12;    // sub-kind 7: fields 12 and 13
constexpr int kCmdCodes = 14;  // sub-kind 2: fields 14..19
constexpr int kHealth = 20;    // sub-kind 3: gauge value 0..50
constexpr int kMana = 21;      // sub-kind 4: gauge value 0..50
constexpr int kMode = 22;      // sub-kind 6: stance
constexpr int kState = 23;     // sub-kind 5: command state
constexpr int kMap = 24;       // map when added or renamed
constexpr int kMark = 26;      // byte 0: the pet is one of the character sheet's own
}  // namespace companion
