// SceneryCache: the scenery images (TCA animations, 256 groups of 64 images,
// "object/%02d/%02d.tca" in the packs "object/%02d.dat") with their sizes and
// anchors from the index file "object/checkobject.dat", the flags of the images
// that lie flat on the ground ("object/object.txt"), and 700 cache slots of
// loaded animations reused in least-recently-used order under the game's frame
// stamp (slots 0..59 for flat images, 60..699 for standing ones). A pack the
// cache mounts stays mounted while the cache lives (the world's).
//
// The map render thread and the main thread both use the cache; every operation
// takes its lock. A caller that draws a prepared frame holds Lock() across
// Prepare and the drawing, so that the other thread cannot replace the slot in
// between.
#pragma once
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>

class FrameSprite;
class TcaAnimation;

class SceneryCache {
public:
    static constexpr int kGroups = 256;
    static constexpr int kImages = 64;
    static constexpr int kSlots = 700;
    static constexpr int kFlatSlots = 60;
    static constexpr int kScreenW = 992;
    static constexpr int kScreenH = 728;
    // An image used within this many stamps is never replaced.
    static constexpr int kProtectedStamps = 31;
    static constexpr const char* kIndexFile = "object/checkobject.dat";
    static constexpr const char* kFlatFile = "object/object.txt";

    struct Descriptor {
        int slot = 0;
        int generation = 0;
        int frame_counter = 0;
        int width = 0;
        int height = 0;
        int anchor_x = 0;
        int anchor_y = 0;
    };
    struct Slot {
        std::unique_ptr<TcaAnimation> animation;
        int generation = 0;
        int stamp = 0;   // last use; 0 = free
        int owner = -1;  // the descriptor that loaded the animation (its index)
    };

    // Reads both index files (relative to the program folder).
    SceneryCache();
    virtual ~SceneryCache();
    SceneryCache(const SceneryCache&) = delete;
    SceneryCache& operator=(const SceneryCache&) = delete;

    // Makes image (group, image), both 1-based, ready at a screen point of its
    // anchor. Mode 0 flat (slots 0..59), mode 2 preload and mode 1 draw only
    // (slots 60..699; mode 1 never loads). 1 ready (mode 1: and on screen),
    // 0 nothing to draw, -1 no slot could be freed, -2 the image failed to load.
    int Prepare(int group, int image, int stamp, int x, int y, int mode);
    // The frame to draw of a ready image (frame counter / 3, 0 outside the
    // animation), or null when it is not cached.
    const FrameSprite* CurrentFrame(int group, int image);
    // Advances the frame counter of every cached image (once per map drawing).
    void AdvanceFrameClock();
    // Counts the calls of AdvanceFrameClock.
    uint64_t FrameClock() const { return frame_clock_.load(std::memory_order_relaxed); }
    // Counts every change of what a slot holds (an image loaded, replaced or
    // failed); unique across caches, so a new cache never repeats an old
    // cache's value.
    uint64_t Version() const { return version_.load(std::memory_order_relaxed); }
    // A picture drawn earlier (its slot and the slot's generation then) is
    // still in use: its slot takes the stamp, as Prepare would give it, while
    // it still holds that picture.
    struct InUse {
        int slot = 0;
        int generation = 0;
    };
    void Restamp(const InUse* used, size_t count, int stamp);
    // Rebuilds the index file from the images the packs reach now.
    bool WriteCheckFile();

    bool IsFlat(int group, int image) const {
        return group >= 0 && group < kGroups && image >= 0 && image < kImages && flat_[group][image];
    }
    // Descriptor of (group, image), 1-based; null outside the table.
    const Descriptor* Find(int group, int image) const;
    const Slot& SlotAt(int i) const { return slots_[i]; }
    std::recursive_mutex& Lock() { return mutex_; }

private:
    bool Cached(const Descriptor& d) const;
    int ChooseSlot(int mode, int stamp) const;
    void ReadFlatFile();
    void ReadIndexFile();

    std::recursive_mutex mutex_;
    std::unique_ptr<Descriptor[]> descriptors_;  // [256][64]
    uint8_t flat_[kGroups][kImages] = {};
    std::unique_ptr<Slot[]> slots_;
    int load_counter_ = 0;
    std::atomic<uint64_t> frame_clock_{0};
    std::atomic<uint64_t> version_;
    void Changed();
    // The packs this cache mounted (group - 1): closed when it goes.
    std::bitset<kGroups> opened_packs_;
};
