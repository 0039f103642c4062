#include "engine/WScreenshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "platform/FileSystem.h"

namespace {
void PutU16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}
// True when the folder a file is written into is a symbolic link: a picture is
// never written where a planted link points.
bool FolderIsLink(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return false;
    struct stat st;
    return lstat(path.substr(0, slash).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}
}  // namespace

bool WSaveBmp(const char* path, const uint16_t* pixels, int pitch, int w, int h) {
    if (!path || !pixels || w <= 0 || h <= 0 || pitch < w || w > 65535 || h > 65535) return false;
    uint32_t row_bytes = (uint32_t(w) * 3 + 3) & ~3u;
    uint32_t image = row_bytes * uint32_t(h);
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    PutU32(header + 2, 54 + image);
    PutU32(header + 10, 54);
    PutU32(header + 14, 40);
    PutU32(header + 18, uint32_t(w));
    PutU32(header + 22, uint32_t(h));  // positive: bottom-up rows
    PutU16(header + 26, 1);
    PutU16(header + 28, 24);
    std::string file(reinterpret_cast<const char*>(header), sizeof header);
    file.reserve(sizeof header + size_t(image));
    std::vector<uint8_t> row(row_bytes, 0);
    for (int y = h - 1; y >= 0; --y) {
        const uint16_t* s = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = PixelToRgb(s[x]);
            row[size_t(x) * 3] = uint8_t(rgb);
            row[size_t(x) * 3 + 1] = uint8_t(rgb >> 8);
            row[size_t(x) * 3 + 2] = uint8_t(rgb >> 16);
        }
        file.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    const std::string target = NativePath(path);
    if (FolderIsLink(target)) {
        std::fprintf(stderr, "vdclient: the screenshot folder of %s is a link; the picture is not written\n",
                     target.c_str());
        return false;
    }
    return WriteFileAtomically(target.c_str(), file, 0644, "screenshot");
}

bool WSaveCanvasBmp(const char* path, const WCanvas& canvas, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    std::vector<uint16_t> region(size_t(w) * size_t(h), 0);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) region[size_t(yy) * size_t(w) + size_t(xx)] = canvas.PixelAt(x + xx, y + yy);
    return WSaveBmp(path, region.data(), w, w, h);
}
