// TcaAnimation: an animation (a sequence of frames) from a "TCA " or "TCA+" member.
//
//   "TCA "  magic, int16 n, 2 bytes skipped, palette, n int32 frame offsets, frames
//   "TCA+"  magic, int16 n, width, height, anchor x, anchor y, extra, palette,
//           n int32 frame offsets, frames
//
// Frame offsets count from the first palette byte; every frame lies in the data
// after the offset table. A "TCA " animation takes its size and anchor from frame 0
// and has extra 1. Palette and all frame data stay in one buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ui/FrameSprite.h"
#include "ui/SpriteData.h"

class TcaAnimation {
public:
    TcaAnimation() = default;
    virtual ~TcaAnimation();
    TcaAnimation(const TcaAnimation&) = delete;
    TcaAnimation& operator=(const TcaAnimation&) = delete;

    // Loads an animation from `offset` of a member; length 0 = to the member's end.
    // Returns 0 or kPictureLoadError; on failure nothing is loaded.
    int Load(const char* path, int offset = 0, int length = 0);
    // Loads a whole member. With `withFrames` false a "TCA+" member only fills the
    // header fields (frames stay null); a "TCA " member always loads its frames.
    int LoadFile(const char* path, int withFrames = 1);
    // Deletes the frames and the buffer.
    void Release();

    // Frame i, or null when it does not exist.
    const FrameSprite* Frame(int i) const { return frames && i >= 0 && i < count ? &frames[size_t(i)] : nullptr; }

    std::unique_ptr<uint8_t[]> buffer;  // palette, then all frame data
    size_t buffer_size = 0;
    int16_t count = 0;
    int16_t w = 0;
    int16_t h = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t extra = 0;
    const uint16_t* palette = nullptr;      // the start of buffer
    std::unique_ptr<FrameSprite[]> frames;  // count frames; null = nothing loaded

private:
    // The kept data's share of the pictures' memory budget.
    PictureShare share_;
    int LoadImpl(const char* path, int offset, int length, bool withFrames);
};
