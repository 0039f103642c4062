#include "core/GameFormula.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

int Clamp(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
int ClampDouble(double v) {
    if (!(v > double(INT_MIN))) return v != v ? 0 : INT_MIN;  // NaN -> 0
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

// The single-precision 0.02 of the money formula: 0.0199999995529651641845703125.
constexpr double kMoneyFactor = double(0.02f);

int64_t PotentialCost64(int level) {
    // Beyond a million every result is held at the int range's ends anyway.
    int64_t l = std::clamp<int64_t>(level, -1000000, 1000000);
    return l * l * 10 / 5 + 1;
}

}  // namespace

int ActionAnimIndex(int action, int kind) {
    if (action == 6) {
        if (kind == 2 || kind == 6) return 7;
        if (kind == 3 || kind == 7) return 8;
        return 6;
    }
    if (action == 10) return 9;
    if (action <= 0) return 1;
    return action;
}

int WeaponAnimSet(int weaponCode, int clothCode) {
    int64_t s;
    if (weaponCode == 'E')
        s = 5;
    else if (weaponCode == 'O')
        s = 15;
    else
        s = int64_t(weaponCode) - 60;
    if (clothCode >= 40000 && (s == 2 || s == 12)) s += 4;
    int d = (clothCode / 100) % 10;  // sign kept
    if (d % 2 == 0 && s > 10) s -= 10;
    if (d % 2 != 0 && s < 10) s += 10;
    return Clamp(s);
}

int SkillPotentialCost(int level) { return Clamp(PotentialCost64(level)); }

int SkillMoneyCost(int level) {
    int64_t x = PotentialCost64(level) * 25 / 2;
    int64_t b = std::min<int64_t>(std::max<int64_t>(level, -1000000) + 1, 50);
    return ClampDouble(double(x) * (double(b) * kMoneyFactor));
}

int SkillExpCost(int level) {
    double l = level;
    return ClampDouble((l * l * l * l * 0.1 + (100.0 * l + 100.0)) * 0.2);
}

int OrgSkillExpCost(int level) { return SkillExpCost(level); }

int SkillLevelRequired(int level, bool flagged) {
    int64_t l = level;
    if (!flagged) return Clamp((l + 1) / 10 * 10 + 10);
    return Clamp(std::max<int64_t>(l - 39, 0) / 10 * 10 + 10);
}

bool PointInArea(int px, int py, int shape, int x1, int y1, int x2, int y2) {
    const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (px < left || px > right || py < top || py > bottom) return false;
    if (shape == 0) return true;
    if (shape != 1) return false;

    const int64_t hw = (right - left) / 2, hh = (bottom - top) / 2;
    const int64_t cx = left + hw, cy = top + hh;
    if (px == cx || py == cy) return true;

    // The edge of the diamond is walked from its outer corner to the centre: an
    // error term grows by the short half-axis + 1 per step and gives one step on
    // the other axis each time it passes the long half-axis + 1.  The k-th such
    // step happens at walk step n = ceil((k·b + 1) / a), counted from 1, with
    // a = short + 1 and b = long + 1; the point is inside when its row (column)
    // is reached within the walk and its column (row) lies between the two edges.
    if (hw >= hh) {
        const int64_t a = hh + 1, b = hw + 1;
        const int64_t k = py > cy ? py - cy : cy - py;
        const int64_t n = (k * b + 1 + a - 1) / a;
        if (n > hw + 1) return false;
        const int64_t x = left + n - 1;
        return x <= px && px <= 2 * cx - x;
    }
    const int64_t a = hw + 1, b = hh + 1;
    const int64_t k = px > cx ? px - cx : cx - px;
    const int64_t n = (k * b + 1 + a - 1) / a;
    if (n > hh + 1) return false;
    const int64_t y = top + n - 1;
    return y <= py && py <= 2 * cy - y;
}
