#include "ui/TcbImage.h"

#include <atomic>
#include <cstring>

#include "engine/WFile.h"
#include "ui/SpriteData.h"

namespace {
std::atomic<uint64_t> g_generations{0};  // pictures may be loaded off the drawing thread
}  // namespace

TcbImage::~TcbImage() { Release(); }

void TcbImage::Release() {
    generation_ = g_generations.fetch_add(1, std::memory_order_relaxed) + 1;
    sprite.Release();
    palette = nullptr;
    buffer.reset();
    buffer_size = 0;
    share_.Set(0);
}

int TcbImage::Load(const char* path, int offset, int length) {
    const int r = LoadUnreported(path, offset, length);
    if (r != 0) share_.Set(0);
    return ReportedPictureLoad(path, r);
}

int TcbImage::LoadUnreported(const char* path, int offset, int length) {
    Release();
    WFile file;
    char magic[4];
    const int64_t span = OpenPicture(file, path, offset, length, magic, &share_);
    if (span < 0) return PictureOpenError(span);
    int64_t rest = span - 4;
    int16_t hw = 0, hh = 0, hx = 0, hy = 0;
    const bool plus = std::memcmp(magic, "TCB+", 4) == 0;
    if (plus) {
        if (!ReadI16(file, hw) || !ReadI16(file, hh) || !ReadI16(file, hx) || !ReadI16(file, hy))
            return kPictureLoadError;
        rest -= 8;
    } else if (std::memcmp(magic, "TCB ", 4) != 0) {
        return kPictureLoadError;
    }
    if (rest < int64_t(kPaletteBytes + kSpriteHeaderBytes)) return kPictureLoadError;

    // The data is kept while the picture is: its share of the budget (the span
    // taken when it was opened) becomes what it keeps.
    if (!share_.Set(size_t(rest))) return kPictureOverBudget;
    std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(rest)]);
    if (!ReadExact(file, data.get(), size_t(rest))) return kPictureLoadError;
    const auto* pal = reinterpret_cast<const uint16_t*>(data.get());
    if (!sprite.Create(pal, data.get() + kPaletteBytes, size_t(rest) - kPaletteBytes)) {
        sprite.Release();
        return kPictureLoadError;
    }
    buffer = std::move(data);
    buffer_size = size_t(rest);
    palette = pal;
    if (plus) {
        w = hw;
        h = hh;
        x = hx;
        y = hy;
    } else {
        w = int16_t(sprite.GetW());
        h = int16_t(sprite.GetH());
        x = int16_t(sprite.AnchorX());
        y = int16_t(sprite.AnchorY());
    }
    return 0;
}
