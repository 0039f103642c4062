#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

bool WAlphaBitmap::Create(int w, int h) {
    alpha_.clear();
    if (!WBitmap::Create(w, h)) return false;
    alpha_.assign(size_t(w) * size_t(h), 255);
    return true;
}

void WAlphaBitmap::Release() {
    WBitmap::Release();
    alpha_.clear();
    alpha_.shrink_to_fit();
}

bool WAlphaBitmap::Create(const WAlphaBitmap& src, int x0, int y0, int x1, int y1) {
    if (&src == this) return false;
    alpha_.clear();  // (its room kept, as the pixels' is)
    x0 = std::clamp(x0, 0, src.w_);
    x1 = std::clamp(x1, 0, src.w_);
    y0 = std::clamp(y0, 0, src.h_);
    y1 = std::clamp(y1, 0, src.h_);
    if (x0 >= x1 || y0 >= y1) {
        Release();
        return false;
    }
    // Every pixel (and alpha) is copied from the source: nothing is set first.
    if (!CreateUnset(x1 - x0, y1 - y0)) return false;
    const bool channel = src.HasChannel();
    if (channel)
        alpha_.resize(pix_.size());
    else
        alpha_.assign(pix_.size(), 255);
    for (int y = 0; y < h_; ++y) {
        const uint16_t* s = src.Row(y0 + y) + x0;
        std::copy(s, s + w_, Row(y));
        if (channel) {
            const uint8_t* a = src.ChannelLine(y0 + y) + x0;
            std::copy(a, a + w_, ChannelLine(y));
        }
    }
    user_data_ = src.user_data_;
    return true;
}

uint64_t WAlphaBitmap::Sign() const { return WCanvas::Signature(alpha_.data(), alpha_.size(), WBitmap::Sign()); }

void WAlphaBitmap::ClearColor(uint16_t pixel) {
    sign_.Changed();
    std::fill(pix_.begin(), pix_.end(), pixel);
}

uint8_t WAlphaBitmap::AlphaAt(int x, int y) const {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return 0;
    if (!HasChannel()) return 255;
    return alpha_[size_t(y) * size_t(w_) + size_t(x)];
}

void WAlphaBitmap::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (!IsValid() || !dst.IsValid()) return;
    if (!HasChannel()) {
        WBitmap::DrawFunc(dst, x, y, mode == 4 ? 4 : 3);
        return;
    }
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = int(std::min<int64_t>(int64_t(x) + w_, dst.GetW()));
    int y1 = int(std::min<int64_t>(int64_t(y) + h_, dst.GetH()));
    if (x0 >= x1 || y0 >= y1) return;
    unsigned ua = unsigned(std::clamp(user_data_, 0, 255));
    if (ua == 0) return;
    bool key = mode == 4;
    int n = x1 - x0;
    // (a recorded draw is signed by the pixels' signature, not by reading them)
    const uint64_t sign = dst.Deferring() ? PixelsSignature() : 0;
    for (int yy = y0; yy < y1; ++yy) {
        const size_t at = size_t(yy - y) * size_t(w_) + size_t(x0 - x);
        dst.ComposeAlpha(x0, yy, n, pix_.data() + at, alpha_.data() + at, ua, key,
                         sign ? WCanvas::SpanName(sign, at) : 0);
    }
}
