#include "scene/ItemIcons.h"

#include <cstdio>
#include <memory>

#include "scene/PictureCaches.h"
#include "ui/TcbImage.h"

namespace {

// A missing file (or one that is not a picture) falls back to the common icon.
void LoadInto(TcbImage& image, const char* path) {
    if (image.Load(path) == 0 && image.HasPicture()) return;
    if (image.Load(kItemIconFallbackPath) != 0) image.Release();
}

}  // namespace

bool IsItemIconNumber(int icon) { return icon >= 0 && icon < kItemIconCount; }

TcbImage* LoadItemIcon(int icon) {
    if (!IsItemIconNumber(icon)) {
        if (!g_itemIconFallback) {
            g_itemIconFallback = std::make_unique<TcbImage>();
            LoadInto(*g_itemIconFallback, kItemIconFallbackPath);
        }
        return g_itemIconFallback.get();
    }
    std::unique_ptr<TcbImage>& entry = g_itemIcons[icon];
    if (entry) return entry.get();
    entry = std::make_unique<TcbImage>();
    char path[32];
    std::snprintf(path, sizeof path, "item/bag/%04d.tcb", icon);
    LoadInto(*entry, path);
    return entry.get();
}

TcbImage* FindItemIcon(int icon) { return IsItemIconNumber(icon) ? g_itemIcons[icon].get() : g_itemIconFallback.get(); }
