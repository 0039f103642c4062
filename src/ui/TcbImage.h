// TcbImage: one picture from a "TCB " or "TCB+" member of the open data packs.
//
//   "TCB "  magic, palette (512 bytes), sprite data
//   "TCB+"  magic, int16 width, height, anchor x, anchor y, palette, sprite data
//
// A "TCB " picture takes its size and anchor from the sprite data, a "TCB+" one
// from its header. Palette and sprite data stay in one buffer, which the sprite
// draws from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/WObject.h"
#include "ui/SpriteData.h"

class TcbImage {
public:
    TcbImage() = default;
    virtual ~TcbImage();
    TcbImage(const TcbImage&) = delete;
    TcbImage& operator=(const TcbImage&) = delete;

    // Loads a picture from `offset` of a member; length 0 = to the member's end.
    // Returns 0, or kPictureLoadError (0x72464C45) when the member is missing, is
    // not a TCB picture or is broken; the record then holds no picture (what it
    // held before is released first).
    int Load(const char* path, int offset = 0, int length = 0);
    // Frees the picture; the record stays usable.
    void Release();
    // True when the record holds a picture that can be drawn.
    bool HasPicture() const { return buffer && palette && sprite.IsValid(); }
    // Changes at every Load and Release, never repeating across pictures: a
    // drawing kept from an earlier frame (see KeptDraw) signs the picture by it.
    uint64_t Generation() const { return generation_; }

    std::unique_ptr<uint8_t[]> buffer;  // palette, then sprite data
    size_t buffer_size = 0;
    int16_t w = 0;
    int16_t h = 0;
    int16_t x = 0;
    int16_t y = 0;
    const uint16_t* palette = nullptr;  // the first 512 bytes of buffer
    WSprite sprite;

private:
    uint64_t generation_ = 0;
    // The kept data's share of the pictures' memory budget.
    PictureShare share_;
    // Load without the missing-data report.
    int LoadUnreported(const char* path, int offset, int length);
};
