#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

bool WLine::Create(int len, uint16_t pixel, bool vertical) {
    len_ = len > 0 ? len : 0;
    pixel_ = pixel;
    vertical_ = vertical;
    return len_ > 0;
}

void WLine::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (len_ <= 0 || !dst.IsValid()) return;
    unsigned a = 255;
    if (mode == 3) a = unsigned(std::clamp(user_data_, 0, 255));
    if (a == 0) return;
    if (!vertical_) {
        if (unsigned(y) >= unsigned(dst.GetH())) return;
        int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + len_, dst.GetW()));
        if (x0 >= x1) return;
        dst.ComposeRun(x0, y, x1 - x0, pixel_, a);
    } else {
        if (unsigned(x) >= unsigned(dst.GetW())) return;
        int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + len_, dst.GetH()));
        for (int yy = y0; yy < y1; ++yy) dst.ComposeRun(x, yy, 1, pixel_, a);
    }
}
