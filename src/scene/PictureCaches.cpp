#include "scene/PictureCaches.h"

#include "scene/SpriteSetCache.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

SpriteSetEntry g_spriteSets[kSpriteSetTableSize];
SpriteSetIndexEntry g_spriteSetIndex[kSpriteSetIndexSize];
TcbImage* g_itemIcons[kItemIconCount] = {};
TcbImage* g_itemIcons2[kItemIconCount] = {};
TcbImage* g_skillPictures[kSkillPictureCount] = {};
TcbImage* g_statusIconsSmall[kStatusIconCount] = {};
TcbImage* g_statusIconsBig[kStatusIconCount] = {};
int g_statusIconIds[kStatusIconCount] = {};
TcaAnimation* g_performCache[kPerformCacheSize] = {};
int g_performIds[kPerformCacheSize] = {};

namespace {

template <typename T, int N>
void FreeAll(T* (&table)[N]) {
    for (auto& p : table) {
        delete p;
        p = nullptr;
    }
}

}  // namespace

void ClearPictureCaches() {
    // Whatever a table still holds is freed: a cleared table never leaks.
    FreeAll(g_itemIcons);
    FreeAll(g_itemIcons2);
    FreeAll(g_skillPictures);
    FreeAll(g_statusIconsSmall);
    FreeAll(g_statusIconsBig);
    for (int& id : g_statusIconIds) id = 0;
    ReleasePerformCache();
}

void ClearSpriteSetIndex() {
    for (auto& e : g_spriteSetIndex) {
        SpriteSetIndexEntry* n = e.next;
        while (n) {
            SpriteSetIndexEntry* next = n->next;
            delete n->set;
            delete n;
            n = next;
        }
        delete e.set;
        e = SpriteSetIndexEntry{};
    }
}

void CreateSpriteSets() {
    for (auto& e : g_spriteSets) {
        if (!e.set) e.set = new TcpSpriteSet();
        e.a = 0;
        e.b = 0;
    }
}

void ReleaseSpriteSets() {
    // The actors' sets live in the shared cache now.
    g_spriteSetCache.Clear();
    for (auto& e : g_spriteSets) {
        if (e.set) {
            e.set->Release();
            delete e.set;
        }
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
