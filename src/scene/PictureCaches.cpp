#include "scene/PictureCaches.h"

#include "scene/SpriteSetCache.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

SpriteSetEntry g_spriteSets[kSpriteSetTableSize];
SpriteSetIndexEntry g_spriteSetIndex[kSpriteSetIndexSize];
std::unique_ptr<TcbImage> g_itemIcons[kItemIconCount];
std::unique_ptr<TcbImage> g_itemIconFallback;
std::unique_ptr<TcbImage> g_itemIcons2[kItemIconCount];
std::unique_ptr<TcbImage> g_skillPictures[kSkillPictureCount];
int32_t g_skillIconIds[kSkillPictureCount] = {};
std::unique_ptr<TcbImage> g_statusIconsSmall[kStatusIconCount];
std::unique_ptr<TcbImage> g_statusIconsBig[kStatusIconCount];
int g_statusIconIds[kStatusIconCount] = {};
std::unique_ptr<TcaAnimation> g_performCache[kPerformCacheSize];
int g_performIds[kPerformCacheSize] = {};

namespace {

template <typename T, int N>
void FreeAll(std::unique_ptr<T> (&table)[N]) {
    for (auto& p : table) p.reset();
}

}  // namespace

void ClearPictureCaches() {
    // Whatever a table still holds is freed: a cleared table never leaks.
    FreeAll(g_itemIcons);
    g_itemIconFallback.reset();
    FreeAll(g_itemIcons2);
    FreeAll(g_skillPictures);
    for (int32_t& id : g_skillIconIds) id = 0;
    FreeAll(g_statusIconsSmall);
    FreeAll(g_statusIconsBig);
    for (int& id : g_statusIconIds) id = 0;
    ReleasePerformCache();
}

void ClearSpriteSetIndex() {
    for (auto& e : g_spriteSetIndex) {
        // Unlinked one by one, so that a long chain does not recurse.
        std::unique_ptr<SpriteSetIndexEntry> n = std::move(e.next);
        while (n) n = std::move(n->next);
        e = SpriteSetIndexEntry{};
    }
}

void ReleaseSpriteSets() {
    // The actors' sets live in the shared cache now.
    g_spriteSetCache.Clear();
    for (auto& e : g_spriteSets) {
        if (e.set) e.set->Release();
        e = SpriteSetEntry{};
    }
}

void ReleasePerformCache() {
    FreeAll(g_performCache);
    for (int& id : g_performIds) id = 0;
}

void ReleasePictureCaches() {
    ClearPictureCaches();
    ClearSpriteSetIndex();
}
