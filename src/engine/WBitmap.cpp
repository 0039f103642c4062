#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WSpriteLine.h"

uint64_t WBitmap::Sign() const {
    return WCanvas::Signature(pix_.data(), pix_.size() * sizeof(uint16_t), uint64_t(uint32_t(w_)) << 32 | uint32_t(h_));
}

bool WBitmap::Create(int w, int h) {
    if (!CreateUnset(w, h)) return false;
    std::fill(pix_.begin(), pix_.end(), uint16_t(0));
    return true;
}

bool WBitmap::CreateUnset(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        Release();
        return false;
    }
    // The pixels' room is kept: a bitmap made again and again (a bar cut to
    // its value) takes no new memory while it is no larger than it was.
    sign_.Changed();
    share_.Set(0);
    org_x_ = org_y_ = 0;
    w_ = h_ = 0;
    pix_.clear();
    pix_.resize(size_t(w) * size_t(h));
    w_ = w;
    h_ = h;
    return true;
}

void WBitmap::Release() {
    sign_.Changed();
    share_.Set(0);
    pix_.clear();
    pix_.shrink_to_fit();
    w_ = h_ = 0;
    org_x_ = org_y_ = 0;
}

void WBitmap::Clear(uint16_t pixel) {
    sign_.Changed();
    std::fill(pix_.begin(), pix_.end(), pixel);
}

void WBitmap::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (!IsValid() || !dst.IsValid()) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + w_, dst.GetW()));
    int y1 = int(std::min<int64_t>(int64_t(y) + h_, dst.GetH()));
    if (x0 >= x1 || y0 >= y1) return;
    unsigned a = 255;
    if (mode == 3) a = unsigned(std::clamp(user_data_, 0, 255));
    if (a == 0) return;
    bool key = mode == 4;
    int n = x1 - x0;
    // (a recorded draw is signed by the pixels' signature, not by reading them)
    const uint64_t sign = dst.Deferring() ? PixelsSignature() : 0;
    for (int yy = y0; yy < y1; ++yy) {
        const size_t at = size_t(yy - y) * size_t(w_) + size_t(x0 - x);
        dst.ComposeCopy(x0, yy, n, pix_.data() + at, a, key, sign ? WCanvas::SpanName(sign, at) : 0);
    }
}

void WBitmap::Paint(const WSprite& s, int x, int y) {
    if (!IsValid()) return;
    sign_.Changed();
    s.PaintInto(*this, org_x_ + x, org_y_ + y);
}

void WBitmap::Paint(const WBitmap& b, int x, int y) {
    if (!IsValid() || !b.IsValid() || &b == this) return;
    int64_t left = int64_t(org_x_) + x, top = int64_t(org_y_) + y;
    int64_t lx0 = std::max<int64_t>(left, 0), ly0 = std::max<int64_t>(top, 0);
    int64_t lx1 = std::min<int64_t>(left + b.w_, w_), ly1 = std::min<int64_t>(top + b.h_, h_);
    if (lx0 >= lx1 || ly0 >= ly1) return;
    int x0 = int(lx0), y0 = int(ly0), x1 = int(lx1), y1 = int(ly1);
    const auto* ab = dynamic_cast<const WAlphaBitmap*>(&b);
    if (ab && !ab->HasChannel()) ab = nullptr;
    sign_.Changed();
    for (int yy = y0; yy < y1; ++yy) {
        int sy = int(yy - top), sx = int(x0 - left);
        const uint16_t* s = b.Row(sy) + sx;
        uint16_t* d = Row(yy) + x0;
        if (!ab) {
            std::copy(s, s + (x1 - x0), d);
        } else {
            const uint8_t* al = ab->ChannelLine(sy) + sx;
            for (int k = 0; k < x1 - x0; ++k) d[k] = WBlend565(d[k], s[k], al[k]);
        }
    }
}

void WBitmap::FillRect(int x, int y, int w, int h, uint16_t pixel) {
    if (!IsValid() || w <= 0 || h <= 0) return;
    int64_t left = int64_t(org_x_) + x, top = int64_t(org_y_) + y;
    int64_t lx0 = std::max<int64_t>(left, 0), ly0 = std::max<int64_t>(top, 0);
    int64_t lx1 = std::min<int64_t>(left + w, w_), ly1 = std::min<int64_t>(top + h, h_);
    if (lx0 >= lx1 || ly0 >= ly1) return;
    int x0 = int(lx0), y0 = int(ly0), x1 = int(lx1), y1 = int(ly1);
    sign_.Changed();
    for (int yy = y0; yy < y1; ++yy) std::fill(Row(yy) + x0, Row(yy) + x1, pixel);
}
