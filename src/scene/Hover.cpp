#include "scene/Hover.h"

#include <algorithm>
#include <iterator>

#include "core/DisplayText.h"

namespace hover {

bool IsBusyMode(int mode) {
    static constexpr int kBusy[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};
    return std::find(std::begin(kBusy), std::end(kBusy), mode) != std::end(kBusy);
}

const char* PotionEffectText(int icon) {
    if (icon < 9100 || icon > 9125) return nullptr;
    switch (icon) {
        case 9100: return DisplayText("加气血200");
        case 9101: return DisplayText("加气血400");
        case 9102: return DisplayText("加气血800");
        case 9110: return DisplayText("加法力150");
        case 9111: return DisplayText("加法力450");
        case 9112: return DisplayText("加法力900");
        case 9120: return DisplayText("加气血1400");
        case 9121: return DisplayText("加法力1500");
        default: return DisplayText("气血法力全满");
    }
}

}  // namespace hover
