// Readers of the picture files (TCB, TCA, TCP in all their forms) back to their
// parts and to RGBA, for inspection and tests. Every header value, offset and
// size is checked against the bytes given; a broken file is refused with a
// message, never read outside its buffer. Sprite data is decoded by the engine's
// own sprite (WSprite), so what comes back is what the client would draw.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "PictureTypes.h"
#include "PictureWriter.h"

enum class PictureKind { Tcb, Tca, Tcp };

struct PictureFile {
    PictureKind kind = PictureKind::Tcb;
    std::string magic;            // the four magic characters
    bool plus = false;            // the header carries w, h, x, y ("TCB+", "TCA+", "TCP+/#/$")
    PictureHeader header;         // as stored; fields a form does not store are taken from
                                  // the first frame's sprite data (extra 1)
    int dirs = 0;                 // TCP: D as stored
    int framesPerDir = 0;         // TCP: F; TCA: the frame count
    std::vector<uint32_t> table;  // TCA / TCP: the offset table as stored
    Palette565 palette{};
    // The sprite data of every stored frame, in table order. TCP "#"/"$" directions
    // that are not stored have no entry here; frameDir / frameNo name each one.
    std::vector<Bytes> frames;
    std::vector<int> frameDir, frameNo;
    // TCP "#"/"$": the marker value of each direction, -1 for a stored one.
    std::vector<int> source;
};

// Splits a picture file into header, palette and frames. The frames' sprite data
// are checked when decoded.
bool ParsePicture(const uint8_t* data, size_t size, PictureFile& out, std::string* err = nullptr);
inline bool ParsePicture(const Bytes& data, PictureFile& out, std::string* err = nullptr) {
    return ParsePicture(data.data(), data.size(), out, err);
}

// Decodes one sprite over a palette to RGBA (transparent pixels 0, 0, 0, 0).
// Data that CountSpriteOps refuses (a line cut short or too wide) is refused.
// The anchor is returned when asked for.
bool DecodeSprite(const Palette565& palette, const Bytes& sprite, RgbaImage& out, std::string* err = nullptr,
                  int* anchorX = nullptr, int* anchorY = nullptr);

// Parses and decodes every stored frame of a picture file.
bool DecodePicture(const uint8_t* data, size_t size, std::vector<RgbaImage>& frames, std::string* err = nullptr);
inline bool DecodePicture(const Bytes& data, std::vector<RgbaImage>& frames, std::string* err = nullptr) {
    return DecodePicture(data.data(), data.size(), frames, err);
}
