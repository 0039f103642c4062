#include "core/RandomTable.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/Random.h"

namespace {

int g_counter = 0;
int CountingSource() { return g_counter++ % 32768; }

class RandomTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_counter = 0;
        SetRandomSource(&CountingSource);
    }
    void TearDown() override { SetRandomSource(nullptr); }
};

TEST_F(RandomTableTest, FillsFromThreeDrawsPerEntry) {
    RandomTable t;
    // Entry i draws a = 3i, b = 3i + 1, c = 3i + 2: (a << 16) + b + c mod 65,536.
    for (int i : {0, 1, 2, 100, 5999}) {
        long long a = 3 * i, b = a + 1, c = a + 2;
        EXPECT_EQ(t.Entry(i), int(((a << 16) + b + c) % 65536)) << i;
    }
    EXPECT_EQ(t.Next(), t.Entry(1));  // the first draw returns entry 1
}

TEST_F(RandomTableTest, CursorWrapsAfter6000Draws) {
    RandomTable t;
    for (int i = 0; i < 5998; ++i) t.Next();
    EXPECT_EQ(t.Cursor(), 5998);
    EXPECT_EQ(t.Next(), t.Entry(5999));
    EXPECT_EQ(t.Next(), t.Entry(0));
    EXPECT_EQ(t.Cursor(), 0);
}

TEST_F(RandomTableTest, RangesStayInside) {
    RandomTable t;
    t.Next();
    struct Case {
        int lo, hi;
    } cases[] = {{-32768, 32767}, {5, 5}, {10, -10}, {INT_MIN, INT_MAX}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lo);
        int cursor = t.Cursor();
        t.SetRange(c.lo, c.hi);
        EXPECT_EQ(t.Cursor(), cursor);  // the cursor stays
        int lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        for (int i = 0; i < RandomTable::kSize; ++i) {
            ASSERT_GE(t.Entry(i), lo);
            ASSERT_LE(t.Entry(i), hi);
        }
        for (int i = 0; i < 100; ++i) EXPECT_GE(t.NextAbs(), lo < 0 ? 0 : lo);
    }
}

}  // namespace
