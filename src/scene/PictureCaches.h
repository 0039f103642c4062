// The game-wide picture caches: filled on demand by the windows and the scene,
// cleared at start and released at shutdown.
#pragma once
#include <cstdint>
#include <memory>

#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

constexpr int kSpriteSetTableSize = 400;
constexpr int kSpriteSetIndexSize = 1000;
constexpr int kItemIconCount = 10000;
constexpr int kSkillPictureCount = 350;
constexpr int kStatusIconCount = 50;
constexpr int kPerformCacheSize = 100;

struct SpriteSetEntry {
    std::unique_ptr<TcpSpriteSet> set;
    int a = 0;
    int b = 0;
};

// One entry of the sprite-set cache index: a chain of cached sets.
struct SpriteSetIndexEntry {
    std::unique_ptr<SpriteSetIndexEntry> next;
    std::unique_ptr<TcpSpriteSet> set;
    int key = 0;
};

// The 400-entry sprite-set table: its entries stay empty (the figures' sets
// live in the shared sprite-set cache).
extern SpriteSetEntry g_spriteSets[kSpriteSetTableSize];
extern SpriteSetIndexEntry g_spriteSetIndex[kSpriteSetIndexSize];
extern std::unique_ptr<TcbImage> g_itemIcons[kItemIconCount];
// The picture item icon numbers outside the table share (scene/ItemIcons.h).
extern std::unique_ptr<TcbImage> g_itemIconFallback;
extern std::unique_ptr<TcbImage> g_itemIcons2[kItemIconCount];
extern std::unique_ptr<TcbImage> g_skillPictures[kSkillPictureCount];
// The skill or action id each skill picture belongs to (0 = free entry).
extern int32_t g_skillIconIds[kSkillPictureCount];
extern std::unique_ptr<TcbImage> g_statusIconsSmall[kStatusIconCount];
extern std::unique_ptr<TcbImage> g_statusIconsBig[kStatusIconCount];
extern int g_statusIconIds[kStatusIconCount];
extern std::unique_ptr<TcaAnimation> g_performCache[kPerformCacheSize];
extern int g_performIds[kPerformCacheSize];

// Frees every cached picture and perform animation and empties the tables
// (the sprite sets and their index are left alone).
void ClearPictureCaches();
// Clears the 1,000 entries of the sprite-set cache index (their chains freed).
void ClearSpriteSetIndex();
// Releases and frees every sprite set of the 400-entry table.
void ReleaseSpriteSets();
// Frees every cached picture, animation and index chain.
void ReleasePictureCaches();
// Frees the perform animations only.
void ReleasePerformCache();
