// GameResources: the game screen's floating-number fonts and their tints, and
// the mouse trail the frame drawing keeps.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WObject.h"
#include "ui/TcaAnimation.h"

// Tints a 256-entry RGB565 palette in place toward `rgb` (0xRRGGBB): each entry
// whose red is at least 50 is first lightened by 170 per channel, then scaled by
// the tint colour. Darker entries (black, outlines) keep their value.
void PaletteTint(uint16_t* palette, uint32_t rgb);

class WPictureFileJob;

// TGA pictures too large to decode within a frame (WPictureFileJob::IsLarge),
// each decoded on a job's worker and handed to its bitmaps by Poll, which the
// frame loop calls. Until then the bitmaps are empty and draw nothing. The
// bitmaps must outlive the list, or be left by it first (Drop, Clear).
class LatePictures {
public:
    // Told, by Poll, once a picture was handed over (true) or failed (false,
    // its bitmaps left empty): what was made from the empty bitmaps meanwhile
    // is made again.
    using Landed = std::function<void(bool loaded)>;

    LatePictures();
    ~LatePictures();
    LatePictures(const LatePictures&) = delete;
    LatePictures& operator=(const LatePictures&) = delete;

    // Starts the job for `path` (found in `pack`, held open while it runs;
    // null when the member's pack stays open anyway) when its picture is
    // large: true then, `first` and `second` (may be null) left empty.
    bool Start(const char* pack, const char* path, WAlphaBitmap* first, WAlphaBitmap* second, Landed landed = {});
    // Hands the pictures that are ready to their bitmaps (a failure noted in
    // the missing-data report); true when one was handed over.
    bool Poll();
    // Pictures still being decoded.
    size_t Pending() const;
    // Gives up the pictures still being decoded (waiting for no worker).
    void Clear();
    // The same for the pictures meant for `target` (as first or second).
    void Drop(const WAlphaBitmap* target);

private:
    struct Entry;
    std::vector<Entry> entries_;
};

// Loads a TGA member into each of `first` and `second` (`second` may be null;
// WAlphaBitmap::LoadTGAMember, a failure noted in the missing-data report).
// False, the one that failed left empty, when it cannot be loaded. With
// `late`, a large picture is left to it (LatePictures::Start, `landed` told
// when it comes; true).
bool LoadTgaTwice(const char* path, WAlphaBitmap* first, WAlphaBitmap* second, LatePictures* late = nullptr,
                  const char* pack = nullptr, LatePictures::Landed landed = {});

// Loads an item picture; when the member cannot be read or decoded the picture
// becomes w x h of one colour, so the map drawing always has something to show.
// With `late` a large picture comes later (empty until then; the colour when
// it fails).
void LoadItemPicture(WAlphaBitmap& picture, const char* path, int w, int h, uint16_t colour,
                     LatePictures* late = nullptr);

// The digit fonts of the floating numbers: seven colours of four sizes each.
struct NumberFonts {
    static constexpr int kColours = 7;
    static constexpr int kSizes = 4;
    static constexpr std::array<uint32_t, kColours> kTints = {0xF61D21, 0xFAFEF6, 0x961D11, 0xE01010,
                                                              0x55A017, 0x2B99FF, 0x3CFF41};
    static constexpr std::array<const char*, kSizes> kFiles = {"menu/share/num18.tca", "menu/share/num20.tca",
                                                               "menu/share/num22.tca", "menu/share/num24.tca"};

    // Loads every size into each colour and tints the palettes of those that
    // loaded; a missing file leaves its entries empty.
    void Load();
    // Loads size `size` into `font` and tints it with colour `colour`; false (the
    // font left empty) when the file is missing or too short for a palette.
    static bool LoadTinted(TcaAnimation& font, int size, int colour);

    TcaAnimation fonts[kColours][kSizes];
};

// The mouse trail: one point per frame while switched on, each living `life`
// frames (three per frame of the trail animation), oldest first.
class MouseTrail {
public:
    struct Point {
        int x = 0, y = 0, age = 0;
    };

    // Sets the life of a point from the trail animation's frame count.
    void SetFrameCount(int frames) { life_ = frames > 0 ? 3 * frames : 0; }
    int Life() const { return life_; }
    // One frame: every point ages by one, the expired ones leave, then (when
    // `add`) the point under the mouse joins with age 0.
    void Step(bool add, int x, int y);
    const std::deque<Point>& Points() const { return points_; }
    void Clear() { points_.clear(); }

private:
    std::deque<Point> points_;
    int life_ = 0;
};
