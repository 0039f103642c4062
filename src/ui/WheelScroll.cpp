#include "ui/WheelScroll.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/EditFocus.h"
#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

namespace {

// Main thread only, like every control. Controls that outlive the list (held
// by objects destroyed after it at the program's exit) leave it alone.
bool g_registryGone = false;

struct RegistryList {
    std::vector<WheelScrollable*> list;
    ~RegistryList() { g_registryGone = true; }
};

std::vector<WheelScrollable*>& Registry() {
    static RegistryList registry;
    return registry.list;
}

}  // namespace

WheelScrollable::WheelScrollable() {
    if (!g_registryGone) Registry().push_back(this);
}

WheelScrollable::~WheelScrollable() {
    if (g_registryGone) return;
    std::vector<WheelScrollable*>& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<WheelScrollable*> WheelScrollablesOf(MenuWindow* window) {
    std::vector<WheelScrollable*> found;
    int x = 0, y = 0, w = 0, h = 0;
    for (WheelScrollable* s : Registry())
        if (window && s->WheelWindow() == window && s->WheelArea(x, y, w, h)) found.push_back(s);
    return found;
}

namespace {

// The control of `window` beside the content under the point (px, py), among
// those shown, whether or not they have anything to scroll; null when none of
// the window's has.
WheelScrollable* ScrollableAt(MenuWindow* window, int px, int py) {
    if (!window || WheelScrollablesOf(window).empty()) return nullptr;
    WheelScrollable* best = nullptr;
    // Rank: 0 spans the pointer's height and lies to its right, 1 spans it
    // elsewhere, 2 spans it not; then the distance.
    int bestRank = 3;
    int64_t bestDistance = INT64_MAX;
    for (WheelScrollable* s : Registry()) {
        int x = 0, y = 0, w = 0, h = 0;
        if (s->WheelWindow() != window || !s->WheelPlace(x, y, w, h)) continue;
        const bool spans = py >= int64_t(y) - w - 1 && py <= int64_t(y) + h + w + 1;
        const bool right = int64_t(x) + w >= px;
        const int rank = spans ? (right ? 0 : 1) : 2;
        int64_t dx = right ? std::max<int64_t>(int64_t(x) - px, 0) : int64_t(px) - x - w;
        int64_t dy = py < y ? int64_t(y) - py : (py > int64_t(y) + h ? int64_t(py) - y - h : 0);
        const int64_t distance = dx + dy;
        if (rank < bestRank || (rank == bestRank && distance < bestDistance)) {
            best = s;
            bestRank = rank;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

bool WheelScrollWindow(MenuWindow* window, int px, int py, int delta) {
    if (!window || delta == 0) return false;
    if (window->KeepsWheelAt(px, py)) return true;
    WheelScrollable* s = ScrollableAt(window, px, py);
    if (!s) return false;
    s->ScrollLines(delta > 0 ? -kWheelLines : kWheelLines);
    return true;
}

int ScrollKeyLines(int vkey, int page) {
    // Home and End: more lines than any view holds, clamped by the control.
    constexpr int kWholeText = 1 << 30;
    page = std::max(page, 1);
    switch (vkey) {
        case VK_UP: return -1;
        case VK_DOWN: return 1;
        case VK_PRIOR: return -page;
        case VK_NEXT: return page;
        case VK_HOME: return -kWholeText;
        case VK_END: return kWholeText;
        default: return 0;
    }
}

namespace {

// A focused text field moves its caret by these keys; the page keys still
// page the list or text beside the pointer.
bool FocusedFieldTakes(int vkey) {
    return EditFocusTakesKeys() && (vkey == VK_UP || vkey == VK_DOWN || vkey == VK_HOME || vkey == VK_END);
}

}  // namespace

bool KeyScrollWindow(MenuWindow* window, int px, int py, int vkey) {
    if (!window || ScrollKeyLines(vkey, 1) == 0 || FocusedFieldTakes(vkey)) return false;
    WheelScrollable* s = ScrollableAt(window, px, py);
    if (!s) return false;
    s->ScrollLines(ScrollKeyLines(vkey, s->PageLines()));
    return true;
}
