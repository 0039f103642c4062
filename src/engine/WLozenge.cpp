#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

int WLozenge::RowHalfWidth(int r) {
    if (r < 0 || r >= kH) return 0;
    return r < kH / 2 ? 2 * (r + 1) : 2 * (kH - r);
}

bool WLozenge::Create(const WBitmap& sheet, int x, int y, int) {
    valid_ = false;
    if (!sheet.IsValid()) return false;
    pix_.fill(0);
    for (int r = 0; r < kH; ++r) {
        int sy = y + r;
        if (sy < 0 || sy >= sheet.GetH()) continue;
        int hw = RowHalfWidth(r);
        const uint16_t* row = sheet.Row(sy);
        for (int c = kW / 2 - hw; c < kW / 2 + hw; ++c) {
            int sx = x + c;
            if (sx >= 0 && sx < sheet.GetW()) pix_[size_t(r) * kW + size_t(c)] = row[sx];
        }
    }
    valid_ = true;
    return true;
}

bool WLozenge::CreateSolid(uint16_t pixel) {
    pix_.fill(pixel);
    valid_ = true;
    return true;
}

void WLozenge::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (!valid_ || !dst.IsValid()) return;
    unsigned a = 255;
    if (mode == 3) a = unsigned(std::clamp(user_data_, 0, 255));
    if (a == 0) return;
    int W = dst.GetW(), H = dst.GetH();
    for (int r = 0; r < kH; ++r) {
        int64_t yy = int64_t(y) + r;
        if (yy < 0 || yy >= H) continue;
        int hw = RowHalfWidth(r);
        int64_t left = int64_t(x) + kW / 2 - hw;
        int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + 2 * hw, W);
        if (x0 >= x1) continue;
        const uint16_t* s = pix_.data() + size_t(r) * kW + size_t(x0 - int64_t(x));
        dst.ComposeCopy(int(x0), int(yy), int(x1 - x0), s, a);
    }
}
