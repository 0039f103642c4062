#include "ui/SpriteData.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/MissingData.h"
#include "engine/WFile.h"
#include "engine/WObject.h"

bool ReadExact(WFile& file, void* dst, size_t n) { return file.Read(dst, n) == n; }

bool ReadI16(WFile& file, int16_t& out) {
    uint8_t b[2];
    if (!ReadExact(file, b, 2)) return false;
    out = ReadLe16(b);
    return true;
}

bool ReadI32(WFile& file, int32_t& out) {
    uint8_t b[4];
    if (!ReadExact(file, b, 4)) return false;
    out = ReadLe32(b);
    return true;
}

bool SkipExact(WFile& file, size_t n) { return file.Skip(n) == n; }

int64_t PictureSpan(size_t memberSize, int64_t offset, int64_t length) {
    const int64_t size = int64_t(memberSize);
    if (offset < 0 || length < 0 || offset > size) return -1;
    const int64_t rest = size - offset;
    if (length == 0) return rest;
    return length <= rest ? length : -1;
}

namespace {

// Size of the operation at p (its byte and the bytes that follow it) and the
// pixels it covers. 0 when p holds the line's end.
struct SpriteOp {
    size_t bytes = 0;
    int pixels = 0;
};

inline SpriteOp DecodeOp(uint8_t b) {
    const int n = b & 0x3F;
    switch (b >> 6) {
        case 3: return {1, n};
        case 2: return {2, n};
        case 1: return {size_t(1 + n), n};
        default:
            if (b == 0) return {0, 0};
            if (b & 0x20) return {2, 1};
            return {3, b & 0x1F};
    }
}

void PutLe32(uint8_t* p, int32_t v) {
    const uint32_t u = uint32_t(v);
    p[0] = uint8_t(u);
    p[1] = uint8_t(u >> 8);
    p[2] = uint8_t(u >> 16);
    p[3] = uint8_t(u >> 24);
}

}  // namespace

std::vector<uint8_t> MirrorSpriteData(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    if (!data || size < kSpriteHeaderBytes) return out;
    const int32_t ax = ReadLe32(data);
    const int32_t ay = ReadLe32(data + 4);
    const int32_t w = ReadLe32(data + 8);
    const int32_t h = ReadLe32(data + 12);
    if (w < 0 || h < 0) return out;
    const uint64_t tableEnd = kSpriteHeaderBytes + 4 * uint64_t(h);
    if (tableEnd > size) return out;
    const uint64_t budget = (2 * uint64_t(w) + 1) * uint64_t(h);

    out.resize(size_t(tableEnd));
    PutLe32(out.data(), int32_t(uint32_t(w) - uint32_t(ax)));
    PutLe32(out.data() + 4, ay);
    PutLe32(out.data() + 8, w);
    PutLe32(out.data() + 12, h);

    uint8_t line[kMirrorLineMax];
    uint64_t linesTotal = 0;
    for (int32_t row = 0; row < h; ++row) {
        const int32_t off = ReadLe32(data + kSpriteHeaderBytes + 4 * size_t(row));
        if (off < 0 || uint64_t(off) < tableEnd || uint64_t(off) >= size) return {};

        // Walk the source line from its first operation, writing each in front
        // of the ones already written.
        size_t pos = kMirrorLineMax;
        line[--pos] = 0;
        int64_t covered = 0;
        bool pixelSeen = false;
        size_t p = size_t(off);
        for (;;) {
            if (p >= size) return {};  // the line runs off the data without its end
            const uint8_t b = data[p];
            const SpriteOp op = DecodeOp(b);
            if (op.bytes == 0) break;
            if (op.bytes > size - p) return {};
            covered += op.pixels;
            if ((b >> 6) == 3 && !pixelSeen) {
                p += op.bytes;  // a leading skip becomes the invisible right end
                continue;
            }
            pixelSeen = true;
            if (op.bytes > pos) return {};
            pos -= op.bytes;
            line[pos] = b;
            if ((b >> 6) == 1) {
                for (size_t k = 1; k < op.bytes; ++k) line[pos + k] = data[p + op.bytes - k];
            } else {
                for (size_t k = 1; k < op.bytes; ++k) line[pos + k] = data[p + k];
            }
            p += op.bytes;
        }
        // What the line left uncovered becomes its new left margin.
        int64_t rest = int64_t(w) - covered;
        while (rest > 61) {
            if (pos == 0) return {};
            line[--pos] = 0xFD;
            rest -= 61;
        }
        if (rest > 0) {
            if (pos == 0) return {};
            line[--pos] = uint8_t(0xC0 | rest);
        }

        const size_t lineBytes = kMirrorLineMax - pos;
        linesTotal += lineBytes;
        if (linesTotal > budget) return {};
        if (out.size() > size_t(std::numeric_limits<int32_t>::max())) return {};
        PutLe32(out.data() + kSpriteHeaderBytes + 4 * size_t(row), int32_t(out.size()));
        out.insert(out.end(), line + pos, line + kMirrorLineMax);
    }
    return out;
}

int ReportedPictureLoad(const char* path, int result) {
    if (result == kPictureOverBudget) {
        if (path) ReportMissingData(path, "past the memory budget of the pictures");
        return kPictureLoadError;
    }
    if (result != 0 && path) ReportMissingData(path, WFile::Exists(path) ? "unreadable" : "not found");
    return result;
}

bool ReportedPictureLoad(const char* path, PictureLoad result) {
    if (result == PictureLoad::Ok) return true;
    if (result == PictureLoad::OverBudget) return ReportedPictureLoad(path, kPictureOverBudget) == 0;
    const char* why = result == PictureLoad::TooLarge   ? "larger than a picture may be"
                      : result == PictureLoad::Damaged  ? "damaged: there, but its bytes cannot be read back"
                      : result == PictureLoad::CutShort ? "cut short: fewer bytes than the pixels its header states"
                                                        : nullptr;
    if (why) {
        if (path) ReportMissingData(path, why);
        return false;
    }
    return ReportedPictureLoad(path, kPictureLoadError) == 0;
}

namespace {

// Notes the first of a picture's files that is there but was refused, with
// why, or else the first as not found.
void ReportFirst(const char* const* paths, const PictureLoad* results, size_t n) {
    if (n == 0) return;
    size_t noted = 0;
    for (size_t i = 0; i < n; ++i)
        if (results[i] != PictureLoad::NotFound) {
            noted = i;
            break;
        }
    ReportedPictureLoad(paths[noted], results[noted]);
}

}  // namespace

int LoadFirstPictureMember(WBitmap& picture, std::initializer_list<const char*> paths) {
    std::vector<PictureLoad> results;
    for (const char* path : paths) {
        results.push_back(picture.LoadMember(path));
        if (results.back() == PictureLoad::Ok) return int(results.size()) - 1;
    }
    ReportFirst(paths.begin(), results.data(), results.size());
    return -1;
}

void ReportFirstPictureMember(const std::vector<std::string>& paths, const std::vector<PictureLoad>& results) {
    std::vector<const char*> names;
    for (const std::string& p : paths) names.push_back(p.c_str());
    ReportFirst(names.data(), results.data(), std::min(names.size(), results.size()));
}

int64_t OpenPicture(WFile& file, const char* path, int offset, int length, char magic[4], PictureShare* share) {
    if (!path) return -1;
    bool overBudget = false;
    const auto admit = [&](size_t declared) {
        const int64_t span = PictureSpan(declared, offset, length);
        if (span < 4) return false;  // too short for a picture: not worth reading
        overBudget = !share->Set(size_t(span));
        return !overBudget;
    };
    const int opened = file.Open(path, kMaxPictureMemberBytes, share ? WFile::SizeCheck(admit) : nullptr);
    if (opened != 0) return overBudget ? kPictureOverBudget : -1;
    const int64_t span = PictureSpan(file.GetSize(), offset, length);
    if (span < 4 || !SkipExact(file, size_t(offset)) || !ReadExact(file, magic, 4)) return -1;
    return span;
}
