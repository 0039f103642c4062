#include "scene/SkillTables.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Charset.h"
#include "scene/PictureCaches.h"
#include "ui/TcbImage.h"

namespace skills {

static_assert(kIconCacheSize == kSkillPictureCount, "one picture per cached icon id");

namespace {

constexpr const char* kIconFallback = "menu/pic/01.tcb";

// Bytes of `text` that fit in cap - 1 without cutting a UTF-8 character.
size_t FitLength(std::string_view text, size_t cap) {
    size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
    if (n < text.size())
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

void LoadIcon(TcbImage& image, int32_t id) {
    char path[32];
    if (id < kFirstSkillId)
        std::snprintf(path, sizeof path, "menu/pic/%04d.tcb", int(id));
    else
        std::snprintf(path, sizeof path, "menu/pic/%d.tcb", int(id));
    if (image.Load(path) == 0 && image.HasPicture()) return;
    if (image.Load(kIconFallback) != 0) image.Release();
}

}  // namespace

void CopyText(std::string_view text, char* dst, size_t cap) {
    if (!dst || cap == 0) return;
    const size_t n = FitLength(text, cap);
    if (n) std::memmove(dst, text.data(), n);
    std::memset(dst + n, 0, cap - n);
}

void CopyDisplayText(std::string_view text, char* dst, size_t cap) {
    CopyText(text, dst, cap);
    if (dst && cap) GbkToDisplayInPlace(dst);
}

int IconFor(int32_t id) {
    if (id == 0) return 0;  // 0 marks a free cache entry
    for (int i = 0; i < kIconCacheSize; ++i)
        if (g_skillIconIds[i] == id) {
            // The picture caches may have been emptied since: load it again.
            if (!g_skillPictures[i]) {
                g_skillPictures[i] = std::make_unique<TcbImage>();
                LoadIcon(*g_skillPictures[i], id);
            }
            return i + 1;
        }
    for (int i = 0; i < kIconCacheSize; ++i) {
        if (g_skillIconIds[i] != 0) continue;
        g_skillIconIds[i] = id;
        if (!g_skillPictures[i]) g_skillPictures[i] = std::make_unique<TcbImage>();
        LoadIcon(*g_skillPictures[i], id);
        return i + 1;
    }
    return id < kFirstSkillId ? -1 : 0;
}

TcbImage* IconPicture(int icon) {
    if (icon < 1 || icon > kIconCacheSize) return nullptr;
    return g_skillPictures[icon - 1].get();
}

}  // namespace skills
