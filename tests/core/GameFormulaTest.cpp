#include "core/GameFormula.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(GameFormulaTest, SkillCosts) {
    struct Case {
        int level, potential, money, exp;
    } cases[] = {
        {0, 1, 0, 20},
        {1, 3, 1, 40},
        {9, 163, 407, 331},
        // 7,205, not 7,206: the single-precision 0.02 lies slightly below 0.02.
        {24, 1153, 7205, 7135},
        {49, 4803, 60036, 116296},
        // The factor stays at 50 x 0.02 from level 49 on.
        {50, 5001, 62511, 126020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(SkillPotentialCost(c.level), c.potential);
        EXPECT_EQ(SkillMoneyCost(c.level), c.money);
        EXPECT_EQ(SkillExpCost(c.level), c.exp);
        EXPECT_EQ(OrgSkillExpCost(c.level), c.exp);
    }
}

TEST(GameFormulaTest, LevelsFromOutsideStayInRange) {
    // Levels come from server records: no overflow, results held at the int range.
    for (int l : {INT_MAX, INT_MIN, 100000, -100000}) {
        SCOPED_TRACE(l);
        EXPECT_EQ(SkillPotentialCost(l), INT_MAX);
        SkillMoneyCost(l);
        SkillExpCost(l);
        SkillLevelRequired(l, false);
        SkillLevelRequired(l, true);
    }
    EXPECT_EQ(SkillMoneyCost(INT_MAX), INT_MAX);
    EXPECT_EQ(SkillMoneyCost(INT_MIN), INT_MIN);
    EXPECT_EQ(SkillExpCost(INT_MAX), INT_MAX);
    EXPECT_EQ(SkillLevelRequired(INT_MAX, false), INT_MAX);
}

TEST(GameFormulaTest, SkillLevelRequired) {
    struct Case {
        int level;
        bool flagged;
        int want;
    } cases[] = {
        {0, false, 10}, {9, false, 20}, {10, false, 20}, {39, false, 50},
        {0, true, 10},  {40, true, 10}, {49, true, 20},  {59, true, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(SkillLevelRequired(c.level, c.flagged), c.want);
    }
}

TEST(GameFormulaTest, WeaponAnimSet) {
    struct Case {
        int weapon, cloth, want;
    } cases[] = {
        {'E', 10100, 15},                   // odd hundreds digit raises a low set
        {'B', 40200, 6},                    // 66 - 60, even digit, not above 10
        {'N', 200, 8},                      // 78 - 60 = 18, even digit lowers it
        {'N', 100, 18},   {'O', 0, 5},      // 15 with an even digit
        {'>', 40100, 16},                   // 2 + 4 for cloth 40,000 and more, then odd: + 10
        {'H', 40000, 6},                    // 12 + 4 = 16, even: - 10
        {'F', 100, 10},                     // 10 stays
        {'F', 200, 10},   {'A', -100, 15},  // the digit keeps its sign: -1 is odd
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        SCOPED_TRACE(c.cloth);
        EXPECT_EQ(WeaponAnimSet(c.weapon, c.cloth), c.want);
    }
}

TEST(GameFormulaTest, ActionAnimIndex) {
    struct Case {
        int action, kind, want;
    } cases[] = {
        {6, 2, 7}, {6, 6, 7}, {6, 3, 8}, {6, 7, 8}, {6, 5, 6}, {10, 0, 9}, {0, 0, 1}, {-3, 0, 1}, {4, 9, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ActionAnimIndex(c.action, c.kind), c.want) << c.action << "," << c.kind;
}

// The diamond test as a walk along the edge, step by step.
bool DiamondByWalk(int px, int py, int left, int top, int right, int bottom) {
    int hw = (right - left) / 2, hh = (bottom - top) / 2;
    int cx = left + hw, cy = top + hh;
    if (px == cx || py == cy) return true;
    if (hw >= hh) {
        int e = 0, upper = cy, lower = cy;
        for (int x = left; x <= cx; ++x) {
            e += hh + 1;
            if (e > hw + 1) {
                e -= hw + 1;
                ++lower;
                --upper;
                if (lower == py || upper == py) return x <= px && px <= 2 * cx - x;
            }
        }
        return false;
    }
    int e = 0, r = cx, l = cx;
    for (int y = top; y <= cy; ++y) {
        e += hw + 1;
        if (e > hh + 1) {
            e -= hh + 1;
            ++r;
            --l;
            if (r == px || l == px) return y <= py && py <= 2 * cy - y;
        }
    }
    return false;
}

TEST(GameFormulaTest, PointInAreaCases) {
    EXPECT_TRUE(PointInArea(0, 0, 0, 0, 0, 10, 10));
    EXPECT_FALSE(PointInArea(0, 0, 1, 0, 0, 10, 10));
    EXPECT_TRUE(PointInArea(5, 0, 1, 0, 0, 10, 10));    // centre column
    EXPECT_TRUE(PointInArea(10, 5, 1, 10, 10, 0, 0));   // centre row, corners swapped
    EXPECT_TRUE(PointInArea(10, 10, 0, 0, 0, 10, 10));  // edges included
    EXPECT_FALSE(PointInArea(11, 5, 0, 0, 0, 10, 10));
    EXPECT_FALSE(PointInArea(5, 5, 2, 0, 0, 10, 10));  // unknown shape
    // Huge shapes answer at once, without walking their edge.
    EXPECT_TRUE(PointInArea(0, 0, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_FALSE(PointInArea(INT_MIN + 1, INT_MIN + 1, 1, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
}

TEST(GameFormulaTest, PointInAreaDiamondMatchesTheEdgeWalk) {
    for (int w = 0; w <= 13; ++w) {
        for (int h = 0; h <= 13; ++h) {
            for (int px = -1; px <= w + 1; ++px) {
                for (int py = -1; py <= h + 1; ++py) {
                    bool inRect = px >= 0 && px <= w && py >= 0 && py <= h;
                    bool want = inRect && DiamondByWalk(px + 3, py + 7, 3, 7, 3 + w, 7 + h);
                    ASSERT_EQ(PointInArea(px + 3, py + 7, 1, 3, 7, 3 + w, 7 + h), want)
                        << "w=" << w << " h=" << h << " p=" << px << "," << py;
                }
            }
        }
    }
}

}  // namespace
