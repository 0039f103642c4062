#include "ui/TcpSpriteSet.h"

#include <cstring>

#include "engine/WFile.h"

namespace {

constexpr uint32_t kNotStored = 0x80000000u;
// In "TCP$": the direction keeps the copy made while reading.
constexpr int kKeepCopy = 9;

enum class Form { Plain, Marked, MarkedWithCopies };

}  // namespace

TcpSpriteSet::~TcpSpriteSet() { Release(); }

void TcpSpriteSet::Release() {
    frames.reset();
    frame_data.clear();
    frame_data.shrink_to_fit();
    share_.Set(0);
}

int TcpSpriteSet::Load(const char* path, int offset, int length) {
    const int r = LoadUnreported(path, offset, length);
    if (r != 0) share_.Set(0);
    return ReportedPictureLoad(path, r);
}

int TcpSpriteSet::LoadUnreported(const char* path, int offset, int length) {
    Release();
    WFile file;
    char magic[4];
    const int64_t span = OpenPicture(file, path, offset, length, magic, &share_);
    if (span < 0) return PictureOpenError(span);
    const bool plain = std::memcmp(magic, "TCP ", 4) == 0;
    Form form = Form::Plain;
    if (std::memcmp(magic, "TCP#", 4) == 0) {
        form = Form::Marked;
    } else if (std::memcmp(magic, "TCP$", 4) == 0) {
        form = Form::MarkedWithCopies;
    } else if (!plain && std::memcmp(magic, "TCP+", 4) != 0) {
        return kPictureLoadError;
    }

    int16_t d = 0, fpd = 0, hw = 0, hh = 0, hx = 0, hy = 0, hextra = 1;
    if (!ReadI16(file, d) || !ReadI16(file, fpd) || !ReadI16(file, hw) || !ReadI16(file, hh)) return kPictureLoadError;
    if (!plain && (!ReadI16(file, hx) || !ReadI16(file, hy) || !ReadI16(file, hextra) || !SkipExact(file, 2)))
        return kPictureLoadError;
    const int64_t after = span - (plain ? 12 : 20);  // palette, table and frames

    uint8_t pal[kPaletteBytes];
    if (!ReadExact(file, pal, sizeof pal)) return kPictureLoadError;
    for (size_t i = 0; i < 256; ++i) palette[i] = uint16_t(pal[2 * i] | (pal[2 * i + 1] << 8));

    if (d < 1 || fpd < 1) return kPictureLoadError;
    if (form != Form::Plain && d != 8) return kPictureLoadError;
    const int stored = d;
    const int F = fpd;
    const int outDirs = (form == Form::Plain && (stored == 5 || stored == 2)) ? 8 : stored;

    const int64_t entries = int64_t(stored) * F;
    const int64_t tableBytes = 4 * entries;
    if (int64_t(kPaletteBytes) + tableBytes > after) return kPictureLoadError;
    std::vector<uint8_t> table(static_cast<size_t>(tableBytes));
    if (!ReadExact(file, table.data(), table.size())) return kPictureLoadError;
    auto entry = [&](int s, int f) { return uint32_t(ReadLe32(&table[(size_t(s) * F + f) * 4])); };

    const int32_t total = outDirs * F;
    std::vector<std::vector<uint8_t>> data(static_cast<size_t>(total));
    int64_t consumed = int64_t(kPaletteBytes) + tableBytes;

    // Reads frame f of stored direction s; its size is the distance to the next
    // table entry (or to the next stored direction, or to the end).
    auto readFrame = [&](int s, int f, std::vector<uint8_t>& out) -> bool {
        const uint32_t own = entry(s, f);
        if (own & kNotStored) return false;
        int64_t next = after;
        if (f + 1 < F) {
            next = int64_t(entry(s, f + 1));
        } else {
            for (int n = s + 1; n < stored; ++n) {
                const uint32_t e = entry(n, 0);
                if (!(e & kNotStored)) {
                    next = int64_t(e);
                    break;
                }
            }
        }
        const int64_t size = next - int64_t(own);
        if (size < 0 || size > after - consumed) return false;
        out.resize(size_t(size));
        if (!ReadExact(file, out.data(), out.size())) return false;
        consumed += size;
        return true;
    };
    auto at = [&](int dir, int f) -> std::vector<uint8_t>& { return data[size_t(dir) * F + f]; };
    auto mirrorDir = [&](int dst, int src) -> bool {
        for (int f = 0; f < F; ++f) {
            const std::vector<uint8_t>& from = at(src, f);
            if (from.empty()) return false;
            at(dst, f) = MirrorSpriteData(from);
            if (at(dst, f).empty()) return false;
        }
        return true;
    };

    if (form == Form::Plain && stored == 5) {
        static constexpr int kTarget[5] = {0, 1, 2, 3, 7};
        for (int s = 0; s < 5; ++s)
            for (int f = 0; f < F; ++f)
                if (!readFrame(s, f, at(kTarget[s], f))) return kPictureLoadError;
        if (!mirrorDir(4, 2) || !mirrorDir(5, 1) || !mirrorDir(6, 0)) return kPictureLoadError;
    } else if (form == Form::Plain && stored == 2) {
        for (int s = 0; s < 2; ++s)
            for (int f = 0; f < F; ++f) {
                if (!readFrame(s, f, at(2 * s, f))) return kPictureLoadError;
                at(2 * s + 1, f) = at(2 * s, f);
            }
        if (!mirrorDir(4, 3) || !mirrorDir(5, 1) || !mirrorDir(6, 1) || !mirrorDir(7, 0)) return kPictureLoadError;
    } else if (form == Form::Plain) {
        for (int s = 0; s < stored; ++s)
            for (int f = 0; f < F; ++f)
                if (!readFrame(s, f, at(s, f))) return kPictureLoadError;
    } else {
        int source[8];
        for (int dir = 0; dir < 8; ++dir) {
            const uint32_t first = entry(dir, 0);
            source[dir] = -1;
            if (first & kNotStored) {
                const uint32_t src = first & ~kNotStored;
                source[dir] = src > 9 ? 10 : int(src);  // anything above 9 is refused below
                continue;
            }
            for (int f = 0; f < F; ++f) {
                if (!readFrame(dir, f, at(dir, f))) return kPictureLoadError;
                if (form == Form::MarkedWithCopies && (dir == 0 || dir == 2)) at(dir + 1, f) = at(dir, f);
            }
        }
        for (int dir = 0; dir < 8; ++dir) {
            const int src = source[dir];
            if (src < 0) continue;
            if (src == kKeepCopy && form == Form::MarkedWithCopies) continue;  // checked with the frames below
            if (src > 7 || src == dir) return kPictureLoadError;
            if (!mirrorDir(dir, src)) return kPictureLoadError;
        }
    }

    std::unique_ptr<FrameSprite[]> made(new FrameSprite[size_t(total)]);
    for (int32_t i = 0; i < total; ++i) {
        const std::vector<uint8_t>& bytes = data[size_t(i)];
        if (bytes.empty() || !made[size_t(i)].Create(palette, bytes.data(), bytes.size())) return kPictureLoadError;
    }

    // The frames' data is kept while the set is: its share of the budget.
    size_t kept = 0;
    for (const std::vector<uint8_t>& bytes : data) kept += bytes.size();
    if (!share_.Set(kept)) return kPictureOverBudget;
    // The frames point into the inner buffers, which keep their place when the
    // table of buffers moves.
    frame_data = std::move(data);
    frames = std::move(made);
    dirs = int16_t(outDirs);
    frames_per_dir = fpd;
    count = total;
    w = hw;
    h = hh;
    if (plain) {
        x = int16_t(frames[0].AnchorX());
        y = int16_t(frames[0].AnchorY());
        extra = 1;
    } else {
        x = hx;
        y = hy;
        extra = hextra;
    }
    return 0;
}
