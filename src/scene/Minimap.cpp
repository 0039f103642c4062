#include "scene/Minimap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Charset.h"
#include "core/Utf8.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "engine/WPictureFileJob.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "platform/WritableDir.h"
#include "ui/SpriteData.h"
#include "ui/TcbImage.h"

namespace minimap {

Point MarkPoint(int x, int y, int picW, int picH, int walkW, int walkH) {
    const int64_t w = int64_t(picW) - 2 * kBorder, h = int64_t(picH) - 2 * kBorder;
    if (walkW <= 0 || walkH <= 0) return {kBorder, int(h + kBorder)};
    const int64_t cx = std::clamp<int64_t>(x, 0, walkW), cy = std::clamp<int64_t>(y, 0, walkH);
    return {int(w * cx / walkW + kBorder), int(h - h * cy / walkH + kBorder)};
}

void FormatCoords(char* out, size_t size, int x, int y) {
    if (out && size) std::snprintf(out, size, "X:%3d Y:%3d", x, y);
}

const char* NextTitleLine(const char* text, char* out, size_t size) {
    if (out && size) out[0] = '\0';
    if (!text || !*text || !out || !size) return nullptr;
    size_t n = 0;
    while (text[n] && text[n] != '\n') {
        const size_t step = size_t(Utf8StepOf(uint8_t(text[n])));
        if (n + step > size - 1) break;
        size_t k = 1;
        while (k < step && text[n + k] && text[n + k] != '\n') ++k;
        if (k < step) break;  // a character cut short
        n += step;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
    const char* end = std::strchr(text, '\n');
    return end ? end + 1 : text + std::strlen(text);
}

void PackName(int mapId, char* out, size_t size) {
    std::snprintf(out, size, "map/%03d.dat", std::clamp(mapId, 0, 999));
}

void MemberName(int mapId, const char* ext, char* out, size_t size) {
    const int n = std::clamp(mapId, 0, 999);
    std::snprintf(out, size, "map/%03d/%03d.%s", n, n, ext);
}

Loaded LoadPicture(int mapId, TcbImage& tcb, WBitmap& picture, char* file, size_t fileSize) {
    if (file && fileSize) file[0] = '\0';
    char pack[32];
    PackName(mapId, pack, sizeof pack);
    const bool open = WFile::OpenDataFile(pack);
    char member[48];
    Loaded result = Loaded::None;
    MemberName(mapId, "tcb", member, sizeof member);
    // The picture may come as TCB, BMP or JPG: only when none is there is it missing.
    if (WFile::Exists(member) && tcb.Load(member) == 0) {
        result = Loaded::Tcb;
    } else {
        char bmp[48], jpg[48];
        MemberName(mapId, "bmp", bmp, sizeof bmp);
        MemberName(mapId, "jpg", jpg, sizeof jpg);
        const int loaded = LoadFirstPictureMember(picture, {bmp, jpg});
        if (loaded >= 0) {
            result = Loaded::Bitmap;
            std::snprintf(member, sizeof member, "%s", loaded == 0 ? bmp : jpg);
        }
    }
    if (result != Loaded::None && file && fileSize) std::snprintf(file, fileSize, "%s", member);
    if (open) WFile::CloseDataFile(pack);
    return result;
}

bool StartLargePicture(int mapId, WPictureFileJob& job) {
    char pack[32], tcb[48], bmp[48], jpg[48];
    PackName(mapId, pack, sizeof pack);
    MemberName(mapId, "tcb", tcb, sizeof tcb);
    MemberName(mapId, "bmp", bmp, sizeof bmp);
    MemberName(mapId, "jpg", jpg, sizeof jpg);
    const bool open = WFile::OpenDataFile(pack);
    std::vector<std::string> paths{bmp, jpg};
    bool large = !WFile::Exists(tcb) && WPictureFileJob::IsLarge(paths);
    if (large) large = job.Start(pack, std::move(paths), true);
    if (open) WFile::CloseDataFile(pack);
    return large;
}

void LogLoad(int count, uint32_t now, const char* file) {
    // Only ever the client's own log; the member name is made here from a
    // number, never taken from outside.
    const std::string path = WritableFile(WritableKind::State, "tile.txt");
    if (FILE* f = OpenAppendFile(path.c_str(), "log")) {
        std::fprintf(f, "%d %u%s%s\n", count, now, GbkToDisplay("打开"), file ? file : "");
        std::fclose(f);
    }
}

}  // namespace minimap
