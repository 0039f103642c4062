// Run-length sprite data: the encoder of the picture builder and a checked walker
// that counts the operations of existing data.
//
// Sprite data: int32 anchor x, anchor y, width, height (little-endian); height
// int32 line offsets counted from the first byte (the first line at 16 + 4 * height);
// then the lines, each a sequence of operations ended by a 0 byte:
//   11nnnnnn            n transparent pixels
//   10nnnnnn i          n pixels of palette index i
//   01nnnnnn i1..in     n pixels, one index each
//   001aaaaa i          one pixel of index i with alpha a/31
//   000nnnnn i a        n pixels of index i with alpha (a & 31)/31 (n >= 1)
// Transparent pixels at the right end of a line are not encoded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "PictureTypes.h"

// Encodes a picture. Transparent pixels become skips, repeats of an opaque index
// runs, mixed opaque indexes literals, partly transparent pixels the alpha
// operations (one pixel, or a run of one index and alpha). Operations longer than
// their count field allows are split. Fails for an empty or inconsistent picture.
bool EncodeSprite(const IndexedImage& img, int anchorX, int anchorY, Bytes& out, std::string* err = nullptr);

// How many operations of each kind sprite data holds.
struct SpriteOpCounts {
    int w = 0, h = 0, anchorX = 0, anchorY = 0;
    size_t skip = 0;                                               // 11nnnnnn
    size_t run = 0;                                                // 10nnnnnn
    size_t literal = 0;                                            // 01nnnnnn
    size_t alphaOne = 0;                                           // 001aaaaa
    size_t alphaRun = 0;                                           // 000nnnnn, n >= 1
    int maxSkip = 0, maxRun = 0, maxLiteral = 0, maxAlphaRun = 0;  // longest count seen
    size_t zeroCounts = 0;                                         // skip, run or literal operations with a count of 0
};

// Walks sprite data with every read checked against `size`. Fails (with a
// message) when the header, an offset or a line reaches outside the data, a line
// is not ended, or a line covers more pixels than the width.
bool CountSpriteOps(const uint8_t* data, size_t size, SpriteOpCounts& out, std::string* err = nullptr);
