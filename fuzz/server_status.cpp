// Arbitrary bytes as the server status file that the server list downloads: at
// most kMaxStatusEntries entries, each a terminated dotted address of four
// numbers 0..255 and a state 1..5, and the lookup of every address kept.
//
// Input: the downloaded text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "frontend/ServerStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<ServerStatusEntry> entries = ParseServerStatus(text);
    if (entries.size() > size_t(kMaxStatusEntries)) __builtin_trap();
    for (const ServerStatusEntry& e : entries) {
        if (e.state < 1 || e.state > 5) __builtin_trap();
        const size_t n = strnlen(e.address, sizeof e.address);
        if (n >= sizeof e.address || n < 7) __builtin_trap();
        const int state = StatusStateFor(entries, std::string_view(e.address, n));
        if (state < 1 || state > 5) __builtin_trap();
    }
    return 0;
}
