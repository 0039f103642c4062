#include "engine/WCanvas.h"

#include <algorithm>
#include <cstring>

#include "engine/WBackend.h"
#include "engine/WObject.h"

namespace {
constexpr int kMaxCanvasSide = 16384;

// Adds share/255 of colour c onto pixel p, channel by channel, saturating.
inline uint16_t AddShare(uint16_t p, uint16_t c, unsigned share) {
    unsigned cr = (c >> 11) & 0x1F, cg = (c >> 5) & 0x3F, cb = c & 0x1F;
    unsigned pr = ((p >> 11) & 0x1F) + (cr * share + 127) / 255;
    unsigned pg = ((p >> 5) & 0x3F) + (cg * share + 127) / 255;
    unsigned pb = (p & 0x1F) + (cb * share + 127) / 255;
    if (pr > 31) pr = 31;
    if (pg > 63) pg = 63;
    if (pb > 31) pb = 31;
    return uint16_t((pr << 11) | (pg << 5) | pb);
}
}  // namespace

WCanvas::WCanvas() = default;

WCanvas::WCanvas(int w, int h) { Create(w, h); }

WCanvas::~WCanvas() = default;

bool WCanvas::Create(int w, int h) {
    Destroy();
    if (w <= 0 || h <= 0 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
    pix_.assign(size_t(w) * size_t(h), 0);
    rem_.assign(size_t(w) * size_t(h), 255);
    w_ = w;
    h_ = h;
    return true;
}

void WCanvas::Destroy() {
    pix_.clear();
    pix_.shrink_to_fit();
    rem_.clear();
    rem_.shrink_to_fit();
    w_ = h_ = 0;
    pos_x_ = pos_y_ = 0;
    origin_x_ = origin_y_ = 0;
    source_done_.store(false, std::memory_order_relaxed);
}

void WCanvas::Draw(const WObject& obj, int mode) {
    if (!IsValid() || !obj.IsValid()) return;
    BeginDraw();
    obj.DrawFunc(*this, pos_x_, pos_y_, mode);
}

void WCanvas::DrawEx(const WObject& obj, int mode) { Draw(obj, mode); }

void WCanvas::Draw(const WCanvas& src, int mode, int src_alpha) {
    if (&src == this || !IsValid() || !src.IsValid()) return;
    BeginDraw();
    src.source_done_.store(true, std::memory_order_relaxed);
    int x0 = std::max(pos_x_, 0), y0 = std::max(pos_y_, 0);
    int x1 = int(std::min<int64_t>(int64_t(pos_x_) + src.w_, w_));
    int y1 = int(std::min<int64_t>(int64_t(pos_y_) + src.h_, h_));
    if (x0 >= x1 || y0 >= y1) return;
    unsigned a = 255;
    if (mode == 3) a = unsigned(std::clamp(src_alpha, 0, 255));
    if (a == 0) return;
    int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = src.pix_.data() + size_t(y - pos_y_) * size_t(src.w_) + size_t(x0 - pos_x_);
        size_t i = size_t(y) * size_t(w_) + size_t(x0);
        if (a == 255) {
            for (int k = 0; k < n; ++k) ComposeOpaque(i + size_t(k), s[k]);
        } else {
            for (int k = 0; k < n; ++k) ComposeAt(i + size_t(k), s[k], a);
        }
    }
}

void WCanvas::SetOvlRect(int w, int h) {
    if (!IsValid()) return;
    BeginDraw();
    int x0 = std::max(pos_x_, 0), y0 = std::max(pos_y_, 0);
    int x1 = int(std::min<int64_t>(int64_t(pos_x_) + w, w_));
    int y1 = int(std::min<int64_t>(int64_t(pos_y_) + h, h_));
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        size_t i = size_t(y) * size_t(w_) + size_t(x0);
        for (int k = 0; k < x1 - x0; ++k) {
            // Nothing drawn yet: the covered pixel is black; a partly drawn one
            // keeps what it has, its open share black.
            if (rem_[i + size_t(k)] == 255) pix_[i + size_t(k)] = 0;
            rem_[i + size_t(k)] = 0;
        }
    }
}

void WCanvas::Clear(uint16_t pixel) {
    source_done_.store(false, std::memory_order_relaxed);
    size_t n = pix_.size();
    if (n == 0) return;
    uint16_t* p = pix_.data();
    uint8_t* r = rem_.data();
    for (size_t i = 0; i < n; ++i) {
        unsigned share = r[i];
        if (share == 255) p[i] = pixel;
        else if (share != 0 && pixel != 0) p[i] = AddShare(p[i], pixel, share);
    }
    std::memset(r, 255, n);
}

void WCanvas::Reset(int) {
    source_done_.store(false, std::memory_order_relaxed);
    if (!rem_.empty()) std::memset(rem_.data(), 255, rem_.size());
}

void WCanvas::Blit2DC(HDC) {
    if (!IsValid()) return;
    WPresentRegion(*this, origin_x_, origin_y_);
}

uint16_t WCanvas::PixelAt(int x, int y) const {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return 0;
    return pix_[size_t(y) * size_t(w_) + size_t(x)];
}

uint8_t WCanvas::RemainingAt(int x, int y) const {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return 0;
    return rem_[size_t(y) * size_t(w_) + size_t(x)];
}

void WCanvas::FillSpan(int x, int y, int n, uint16_t c) {
    if (unsigned(y) >= unsigned(h_) || n <= 0) return;
    BeginDraw();
    int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + n, w_));
    if (x0 >= x1) return;
    size_t i = size_t(y) * size_t(w_) + size_t(x0);
    for (int k = 0; k < x1 - x0; ++k) ComposeOpaque(i + size_t(k), c);
}

void WCanvas::CopySpan(int x, int y, int n, const uint16_t* src) {
    if (unsigned(y) >= unsigned(h_) || n <= 0 || !src) return;
    BeginDraw();
    int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + n, w_));
    if (x0 >= x1) return;
    size_t i = size_t(y) * size_t(w_) + size_t(x0);
    const uint16_t* s = src + (x0 - x);
    for (int k = 0; k < x1 - x0; ++k) ComposeOpaque(i + size_t(k), s[k]);
}

void WCanvas::ComposeRun(size_t i, int n, uint16_t c, unsigned a) {
    if (a == 0) return;
    if (a >= 255) {
        for (int k = 0; k < n; ++k) ComposeOpaque(i + size_t(k), c);
    } else {
        for (int k = 0; k < n; ++k) ComposeAt(i + size_t(k), c, a);
    }
}
