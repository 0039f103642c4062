// RandomTable: 6,000 random numbers drawn in advance within a range.
#pragma once
#include <array>

class RandomTable {
public:
    static constexpr int kSize = 6000;

    // Range 0..0xFFFF, cursor 0; seeds the random source with the current time
    // and fills the table.
    RandomTable();
    virtual ~RandomTable() = default;

    // Stores the range and fills the table again (the cursor stays).  A range
    // given the wrong way round is taken with its ends swapped.
    void SetRange(int minimum, int maximum);
    // Advances the cursor (wrapping from 5,999 to 0) and returns the entry there:
    // after construction the first draw returns entry 1.
    int Next();
    // Next, made non-negative when the minimum is negative.
    int NextAbs();

    int Minimum() const { return min_; }
    int Maximum() const { return max_; }
    int Cursor() const { return cursor_; }
    int Entry(int i) const { return (i >= 0 && i < kSize) ? values_[i] : 0; }

private:
    void Fill();

    std::array<int, kSize> values_{};
    int cursor_ = 0;
    int min_ = 0;
    int max_ = 0xFFFF;
};
