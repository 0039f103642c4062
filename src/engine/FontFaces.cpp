#include "engine/FontFaces.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kWqyDir = "/usr/share/fonts/truetype/wqy";

// Index 2 of the collection is the "Sharp" face: the same outlines with hand-made
// bitmaps at 12 to 16 pixels, which keep small Chinese text crisp.
constexpr int kWqyIndex = 2;

// Rows with the same face are ordered by falling min_weight.
const FontFaceEntry kFaces[] = {
    {"Tahoma", 600, "DejaVuSans-Bold.ttf", kDejaVuDir, 0, false},
    {"Tahoma", 0, "DejaVuSans.ttf", kDejaVuDir, 0, false},
    {"宋体", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"隶书", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"細明體", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"新細明體", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"SimSun", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"NSimSun", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"SimHei", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"LiSu", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"MingLiU", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
    {"PMingLiU", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true},
};
// Unknown names.
const FontFaceEntry kLatinBold = {"", 600, "DejaVuSans-Bold.ttf", kDejaVuDir, 0, false};
const FontFaceEntry kLatin = {"", 0, "DejaVuSans.ttf", kDejaVuDir, 0, false};
const FontFaceEntry kCjk = {"", 0, "wqy-zenhei.ttc", kWqyDir, kWqyIndex, true};

std::mutex g_fontDirMutex;
std::string g_fontDir;
bool g_fontDirSet = false;

bool SameFace(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

bool IsAscii(const char* s) {
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) >= 0x80) return false;
    return true;
}

}  // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                  uint32_t underline, uint32_t strikeOut, uint32_t charset, uint32_t outPrecision,
                  uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* face) {
    if (height < -1000 || height > 1000 || width < 0 || width > 1000) return nullptr;
    auto* f = new GdiFont;
    f->height = height;
    f->width = width;
    f->escapement = escapement;
    f->orientation = orientation;
    f->weight = weight;
    f->italic = italic;
    f->underline = underline;
    f->strike_out = strikeOut;
    f->charset = charset;
    f->out_precision = outPrecision;
    f->clip_precision = clipPrecision;
    f->quality = quality;
    f->pitch_and_family = pitchAndFamily;
    if (face) {
        size_t n = strnlen(face, sizeof(f->face) - 1);
        std::memcpy(f->face, face, n);
        f->face[n] = 0;
    }
    return f;
}

bool DeleteObject(HFONT font) {
    delete font;
    return font != nullptr;
}

const FontFaceEntry& FindFontFace(const char* face, int weight) {
    if (!face) face = "";
    for (const auto& e : kFaces)
        if (weight >= e.min_weight && SameFace(face, e.face)) return e;
    if (!IsAscii(face)) return kCjk;
    return weight >= kLatinBold.min_weight ? kLatinBold : kLatin;
}

const FontFaceEntry& FallbackFontFace() { return kCjk; }

void SetFontDirectory(const char* dir) {
    std::lock_guard<std::mutex> lock(g_fontDirMutex);
    g_fontDir = dir ? dir : "";
    g_fontDirSet = true;
}

std::string FontFacePath(const FontFaceEntry& entry) {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(g_fontDirMutex);
        if (!g_fontDirSet) {
            const char* env = std::getenv("VD_FONT_DIR");
            g_fontDir = env ? env : "";
            g_fontDirSet = true;
        }
        dir = g_fontDir;
    }
    if (dir.empty()) dir = entry.dir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + entry.file;
}
