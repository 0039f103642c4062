// GroundTiles: the diamond pictures of the map's ground. Tile sheets (JPG or BMP
// pictures of 64 x 32 diamonds under "surface/tile/") are loaded on first need,
// cut into WLozenge diamonds and kept for the whole run; animated ground cells
// are TCA animations per terrain and diamond index, each advancing one frame per
// request.
//
// A ground word's low 16 bits: bits 0-4 first terrain (tile number - 1), bits
// 5-9 second terrain, bits 10-15 diamond index. Equal terrains are a base cell
// (index < 14) or a variant cell (index >= 14); different ones a transition.
//
// The map render thread and the main thread both ask for diamonds and frames;
// every operation takes the object's lock. A sheet too large to decode within
// a frame (WPictureFileJob::IsLarge) is decoded on a job's worker: its diamonds
// are empty (nothing drawn) until the frame loop hands it over with
// TakeReadySheets.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/WObject.h"

class FrameSprite;
class TcaAnimation;
class WPictureFileJob;

class GroundTiles {
public:
    static constexpr int kTiles = 32;  // terrains 1..32
    static constexpr int kBaseDiamonds = 13;
    static constexpr int kTransitionDiamonds = 60;
    static constexpr int kVariantDiamonds = 50;
    static constexpr int kTransitionGroups = 201;
    static constexpr int kAnimSlots = 64 * 64;

    GroundTiles();
    virtual ~GroundTiles();
    GroundTiles(const GroundTiles&) = delete;
    GroundTiles& operator=(const GroundTiles&) = delete;

    // Flags every ground animation found in the packs "surface/01.dat" ..
    // "surface/63.dat" (the packs stay open).
    void ScanAnimations();

    // The diamond of a ground word (an empty lozenge when its sheet is missing).
    void GetDiamond(WLozenge& out, uint32_t word);
    void GetBaseDiamond(WLozenge& out, int tile, int index);
    void GetTransitionDiamond(WLozenge& out, int first, int second, int index);
    void GetVariantDiamond(WLozenge& out, int tile, int index);
    // Loads one sheet by its name ("%02d.jpg" or "%02d%02d.jpg").
    void LoadTile(const char* name);
    // Cuts the diamonds of the sheets whose workers are done (a sheet that
    // failed noted in the missing-data report, as one read at once is); true
    // when one came, so that the ground drawn without it is drawn again.
    bool TakeReadySheets();
    // Sheets still being decoded.
    int PendingSheets();

    // Whether the word's cell is animated (0 when its second terrain is above the first).
    int HasAnimation(uint32_t word);
    // Advances the word's animation by one frame and gives it; null when the
    // animation has no frames at all.
    const FrameSprite* NextAnimFrame(uint32_t word);

    // Ini key WalkMessage: log every JPG sheet loaded to "tile.txt".
    bool walk_message = false;

    // State per terrain (or pair): -1 never tried, 0 no file, else the group.
    int BaseState(int tile) const { return InTile(tile) ? base_state_[tile] : -1; }
    int VariantState(int tile) const { return InTile(tile) ? variant_state_[tile] : -1; }
    int TransitionState(int first, int second) const {
        return InTile(first) && InTile(second) ? transition_state_[first][second] : -1;
    }
    int TransitionCount() const { return transition_count_; }
    // How many sheet files were looked for (a missing sheet is asked for once).
    int SheetRequests() const { return sheet_requests_; }
    // The animation slot's frame position (tests).
    int AnimFrame(int slot) const { return slot >= 0 && slot < kAnimSlots ? anim_slots_[slot].frame : 0; }
    static int AnimSlotOf(uint32_t word);

private:
    struct AnimSlot {
        std::unique_ptr<TcaAnimation> animation;
        int has_animation = 0;
        int frame = 0;
    };
    enum class Kind { Base, Transition, Variant };
    struct PendingSheet;

    static bool InTile(int t) { return t >= 1 && t <= kTiles; }
    void GetBaseLocked(WLozenge& out, int tile, int index);
    void GetTransitionLocked(WLozenge& out, int first, int second, int index);
    void GetVariantLocked(WLozenge& out, int tile, int index);
    void LoadTileLocked(const char* name);
    void LoadSheet(Kind kind, int a, int b);
    int* StateOf(Kind kind, int a, int b);
    WBitmap& PictureOf(Kind kind, int group);
    void SheetLoaded(Kind kind, int group, const char* stem, bool jpg);
    void Cut(Kind kind, int group);

    std::mutex mutex_;
    // Diamonds of a group are made when its sheet loads.
    std::unique_ptr<WLozenge[]> base_diamonds_[kTiles + 1];
    std::unique_ptr<WLozenge[]> transition_diamonds_[kTransitionGroups];
    std::unique_ptr<WLozenge[]> variant_diamonds_[kTiles + 1];
    WBitmap base_pictures_[kTiles + 1];
    WBitmap transition_pictures_[kTransitionGroups];
    WBitmap variant_pictures_[kTiles + 1];
    int base_state_[kTiles + 1];
    int transition_state_[kTiles + 1][kTiles + 1];
    int variant_state_[kTiles + 1];
    // One request table per kind: a shared key space would let one kind's
    // request hide another's sheet.
    uint8_t base_requested_[kTiles + 1] = {};
    uint8_t transition_requested_[kTiles + 1][kTiles + 1] = {};
    uint8_t variant_requested_[kTiles + 1] = {};
    std::unique_ptr<AnimSlot[]> anim_slots_;
    uint8_t anim_age_[kAnimSlots] = {};
    int transition_count_ = 0;
    int sheet_requests_ = 0;
    std::vector<PendingSheet> pending_;
};
