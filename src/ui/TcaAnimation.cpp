#include "ui/TcaAnimation.h"

#include <cstring>
#include <vector>

#include "engine/WFile.h"

TcaAnimation::~TcaAnimation() { Release(); }

void TcaAnimation::Release() {
    frames.reset();
    palette = nullptr;
    buffer.reset();
    buffer_size = 0;
    share_.Set(0);
}

int TcaAnimation::Load(const char* path, int offset, int length) {
    const int r = LoadImpl(path, offset, length, true);
    if (r != 0) share_.Set(0);
    return ReportedPictureLoad(path, r);
}

int TcaAnimation::LoadFile(const char* path, int withFrames) {
    const int r = LoadImpl(path, 0, 0, withFrames != 0);
    if (r != 0) share_.Set(0);
    return ReportedPictureLoad(path, r);
}

int TcaAnimation::LoadImpl(const char* path, int offset, int length, bool withFrames) {
    Release();
    WFile file;
    char magic[4];
    const int64_t span = OpenPicture(file, path, offset, length, magic, withFrames ? &share_ : nullptr);
    if (span < 0) return PictureOpenError(span);
    int16_t n = 0, hw = 0, hh = 0, hx = 0, hy = 0, hextra = 1;
    const bool plus = std::memcmp(magic, "TCA+", 4) == 0;
    if (plus) {
        if (!ReadI16(file, n) || !ReadI16(file, hw) || !ReadI16(file, hh) || !ReadI16(file, hx) || !ReadI16(file, hy) ||
            !ReadI16(file, hextra))
            return kPictureLoadError;
    } else if (std::memcmp(magic, "TCA ", 4) == 0) {
        if (!ReadI16(file, n) || !SkipExact(file, 2)) return kPictureLoadError;
    } else {
        return kPictureLoadError;
    }
    // A plain animation takes its size from frame 0, so it needs one.
    if (n < 0 || (!plus && n == 0)) return kPictureLoadError;

    if (plus && !withFrames) {
        count = n;
        w = hw;
        h = hh;
        x = hx;
        y = hy;
        extra = hextra;
        return 0;
    }

    const int64_t headerBytes = plus ? 16 : 8;
    const int64_t tableBytes = 4 * int64_t(n);
    const int64_t dataBytes = span - headerBytes - tableBytes;  // palette and frames
    if (dataBytes < int64_t(kPaletteBytes)) return kPictureLoadError;

    // The data is kept while the animation is: its share of the budget (the
    // span taken when it was opened) becomes what it keeps.
    if (!share_.Set(size_t(dataBytes))) return kPictureOverBudget;
    std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(dataBytes)]);
    std::vector<uint8_t> table(static_cast<size_t>(tableBytes));
    if (!ReadExact(file, data.get(), kPaletteBytes) || !ReadExact(file, table.data(), table.size()) ||
        !ReadExact(file, data.get() + kPaletteBytes, size_t(dataBytes) - kPaletteBytes))
        return kPictureLoadError;

    const auto* pal = reinterpret_cast<const uint16_t*>(data.get());
    std::unique_ptr<FrameSprite[]> made(new FrameSprite[size_t(n)]);
    for (int i = 0; i < n; ++i) {
        // Offsets count from the palette; in the buffer the table is left out.
        const int64_t at = int64_t(ReadLe32(&table[size_t(i) * 4])) - tableBytes;
        if (at < int64_t(kPaletteBytes) || at >= dataBytes) return kPictureLoadError;
        if (!made[size_t(i)].Create(pal, data.get() + at, size_t(dataBytes - at))) return kPictureLoadError;
    }

    buffer = std::move(data);
    buffer_size = size_t(dataBytes);
    palette = pal;
    frames = std::move(made);
    count = n;
    if (plus) {
        w = hw;
        h = hh;
        x = hx;
        y = hy;
        extra = hextra;
    } else {
        w = int16_t(frames[0].GetW());
        h = int16_t(frames[0].GetH());
        x = int16_t(frames[0].AnchorX());
        y = int16_t(frames[0].AnchorY());
        extra = 1;
    }
    return 0;
}
