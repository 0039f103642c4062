#include "core/RandomTable.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>

#include "platform/Random.h"

RandomTable::RandomTable() {
    SRand(uint32_t(std::time(nullptr)));
    Fill();
}

void RandomTable::SetRange(int minimum, int maximum) {
    if (minimum > maximum) std::swap(minimum, maximum);
    min_ = minimum;
    max_ = maximum;
    Fill();
}

void RandomTable::Fill() {
    const int64_t range = int64_t(max_) - int64_t(min_) + 1;  // at least 1
    for (int& v : values_) {
        int64_t a = Rand(), b = Rand(), c = Rand();  // drawn in this order
        int64_t r = (a << 16) + b + c;
        v = int(int64_t(min_) + r % range);
    }
}

int RandomTable::Next() {
    cursor_ = cursor_ >= kSize - 1 ? 0 : cursor_ + 1;
    return values_[cursor_];
}

int RandomTable::NextAbs() {
    int v = Next();
    if (min_ < 0 && v < 0) return v == INT_MIN ? INT_MAX : -v;
    return v;
}
