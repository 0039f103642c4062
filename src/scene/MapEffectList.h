// MapEffectList: scene objects placed on walking cells, kept sorted for drawing
// by the key y - x (a new node goes after every node of an equal or smaller key,
// so equal keys keep their insertion order). One list holds the map effects
// (perform animations) and the fading bodies of departed actors; a second one
// holds the ambient creatures (AmbientCreatures).
//
// Main thread only: record dispatch, per-frame processing and drawing.
#pragma once
#include <cstdint>
#include <functional>
#include <list>

class PerformCache;
class Person;
class TcaAnimation;
class WCanvas;

struct MapEffect {
    static constexpr int32_t kNoChain = 0xFFFF;
    static constexpr int32_t kStoppedTick = 10000;

    // The perform cache slot (1..100) of the animation; 0 for body and creature
    // nodes. The slot, not the animation: the cache may replace a slot's
    // animation when it takes the slot over.
    int32_t effect_slot = 0;
    Person* body = nullptr;  // none for animation nodes
    int32_t tick = 0;
    int32_t frame_ticks = 0;
    int32_t cell_x = 0, cell_y = 0;
    int32_t play_mode = 0;   // 1 play once, 2 repeat
    int32_t draw_layer = 0;  // above 1: the upper scene layer
    int32_t chain = kNoChain;

    int32_t Key() const { return cell_y - cell_x; }
};

class MapEffectList {
public:
    // Fading bodies stay this many frames; they fade over the last half.
    static constexpr int kBodyFrames = 40;
    static constexpr int kBodyFadeFrom = 20;
    // Started effects kept at once: looping ones stay until stopped, and one
    // record may start thousands; past this a new one is not started.
    static constexpr size_t kMaxEffects = 2048;

    MapEffectList() = default;
    virtual ~MapEffectList() = default;
    MapEffectList(const MapEffectList&) = delete;
    MapEffectList& operator=(const MapEffectList&) = delete;

    // Inserts at the sorted place; returns the node.
    MapEffect& Insert(const MapEffect& node);
    // Removes the node and returns the one after it.
    std::list<MapEffect>::iterator Erase(std::list<MapEffect>::iterator it) { return nodes_.erase(it); }
    void Clear() { nodes_.clear(); }
    bool Empty() const { return nodes_.empty(); }
    size_t Size() const { return nodes_.size(); }
    std::list<MapEffect>& Nodes() { return nodes_; }
    const std::list<MapEffect>& Nodes() const { return nodes_; }

    // The map-effect request: play mode 0 stops the effects of that perform at
    // the cell (they show their last frame once and go), any other mode starts
    // one (none while the list holds kMaxEffects nodes). Only performs held in a
    // cache slot (1..100) with an animation make a node; other ids (0, the
    // painted-elsewhere ids) are ignored.
    void SetMapEffect(PerformCache* cache, int x, int y, int perform, int playMode, int ticks, int layer);
    // A departed actor's body fades out on its cell.
    void AddBody(Person* body);

    // Draws and advances the animation nodes of one layer (`upper`: layer above
    // 1, else 0 and 1) at (originX + 48 (x - heroX) + 430, originY + 32 (heroY - y)
    // + 314): a node that played out continues with its chained perform, loops
    // (mode 2) or is removed, as is a node whose slot holds no animation any
    // more. `canvas` may be null (the nodes still advance).
    void DrawEffects(WCanvas* canvas, PerformCache* cache, int originX, int originY, int heroX, int heroY, bool upper);
    // Draws and ages the fading bodies with `draw` at (originX + 48 (x - heroX) +
    // 430, originY + 32 (heroY - y) + 302); after kBodyFrames frames the body's
    // pool entry is freed (id -1) and its node removed.
    void DrawBodies(WCanvas* canvas, int originX, int originY, int heroX, int heroY, int32_t frameStamp,
                    const std::function<void(Person&, WCanvas*, int x, int y)>& draw);

private:
    std::list<MapEffect> nodes_;
};

// The scene's map effects and fading bodies.
extern MapEffectList g_mapEffects;
