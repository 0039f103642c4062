// TcpSpriteSet: a character sprite set (frames by direction and frame number) from
// a "TCP ", "TCP+", "TCP#" or "TCP$" member.
//
//   "TCP "  magic, int16 D, F, width, height, palette, D*F int32 offsets, frames
//   "TCP+", "TCP#", "TCP$"
//           magic, int16 D, F, width, height, anchor x, anchor y, extra, 2 bytes
//           skipped, palette, D*F int32 offsets, frames
//
// Offsets count from the first palette byte and only give each frame's size: the
// frames are stored one after another in table order. Sets stored with 5 or 2
// directions are widened to 8 by copies and mirror images. "TCP#" and "TCP$" hold
// 8 directions; a direction whose first table entry has the top bit set is not
// stored but mirrored from the direction in the entry's low bits ("TCP$" also
// copies directions 0 and 2 into 1 and 3, and the value 9 keeps that copy).
// Frame (direction d, frame f) is at index d * frames_per_dir + f.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/FrameSprite.h"
#include "ui/SpriteData.h"

class TcpSpriteSet {
public:
    TcpSpriteSet() = default;
    virtual ~TcpSpriteSet();
    TcpSpriteSet(const TcpSpriteSet&) = delete;
    TcpSpriteSet& operator=(const TcpSpriteSet&) = delete;

    // Loads a set from `offset` of a member; length 0 = to the member's end.
    // Returns 0 or kPictureLoadError; on failure nothing is loaded.
    int Load(const char* path, int offset = 0, int length = 0);
    // Deletes the frames and their data; the palette stays.
    void Release();

    // Frame f of direction d, or null when it does not exist.
    const FrameSprite* Frame(int d, int f) const {
        if (!frames || d < 0 || d >= dirs || f < 0 || f >= frames_per_dir) return nullptr;
        return &frames[size_t(d) * size_t(frames_per_dir) + size_t(f)];
    }

    int16_t dirs = 0;  // 8 after widening
    int16_t frames_per_dir = 0;
    int16_t w = 0;
    int16_t h = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t extra = 0;
    int32_t count = 0;                             // dirs * frames_per_dir
    std::vector<std::vector<uint8_t>> frame_data;  // sprite data per frame
    uint16_t palette[256] = {};
    std::unique_ptr<FrameSprite[]> frames;  // count frames; null = nothing loaded

private:
    // The kept frames' share of the pictures' memory budget.
    PictureShare share_;
    // Load without the missing-data report.
    int LoadUnreported(const char* path, int offset, int length);
};
