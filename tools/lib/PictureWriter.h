// Writers of the picture files: TCB (one picture), TCA (an animation) and TCP (a
// character sprite set), as byte vectors laid out exactly as the loaders read them,
// plus builders that take RGBA frames directly.
//
//   "TCB "  magic, palette (512), sprite data
//   "TCB+"  magic, int16 w, h, x, y, palette, sprite data
//   "TCA "  magic, int16 n, int16 0, palette, n int32 offsets, frame data
//   "TCA+"  magic, int16 n, w, h, x, y, extra, palette, n int32 offsets, frame data
//   "TCP "  magic, int16 D, F, w, h, palette, D*F int32 offsets, frame data
//   "TCP+", "TCP#", "TCP$"
//           magic, int16 D, F, w, h, x, y, extra, 0, palette, D*F offsets, frame data
// Offsets count from the first palette byte. TCP frames are stored contiguously in
// table order. In "TCP#" and "TCP$" a direction that is not stored has its table
// entries set to 0x80000000 | source (the direction it is mirrored from, or 9 in
// "TCP$" for a direction that keeps the copy the loader makes of direction 0 or 2).
//
// Every function returns an empty vector on failure and, when `err` is given,
// says why.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PictureTypes.h"

// Header values of the "+" forms; "TCP " stores w and h only.
struct PictureHeader {
    int16_t w = 0, h = 0, x = 0, y = 0;
    int16_t extra = 1;
};

// w, h and the anchor of sprite data, extra 1. All zero for data without a header.
PictureHeader HeaderFromSprite(const Bytes& sprite);

enum class TcbForm { Plain, Plus };                // "TCB ", "TCB+"
enum class TcaForm { Plain, Plus };                // "TCA ", "TCA+"
enum class TcpForm { Plain, Plus, Hash, Dollar };  // "TCP ", "TCP+", "TCP#", "TCP$"

// Header values left out are taken from the (first) frame's sprite data.
Bytes MakeTcb(const Palette565& palette, const Bytes& sprite, TcbForm form = TcbForm::Plain,
              std::optional<PictureHeader> header = std::nullopt, std::string* err = nullptr);

// `storeOrder`, when given, is a permutation of the frame numbers: the order in
// which the frames' data follow the offset table (the table itself stays in frame
// order).
Bytes MakeTca(const Palette565& palette, const std::vector<Bytes>& frames, TcaForm form = TcaForm::Plain,
              std::optional<PictureHeader> header = std::nullopt, const std::vector<int>& storeOrder = {},
              std::string* err = nullptr);

struct TcpLayout {
    TcpForm form = TcpForm::Plain;
    int dirs = 8;          // D as stored: 8, or 5 / 2 for the reduced sets
    int framesPerDir = 1;  // F
    std::optional<PictureHeader> header;
    // "TCP#" / "TCP$" only: -1 = the direction is stored, otherwise the marker
    // value written for a direction that is not stored (0..7, or 9).
    std::array<int, 8> source = {-1, -1, -1, -1, -1, -1, -1, -1};
};

// `frames`: the sprite data of the stored directions' frames, direction by
// direction (F per stored direction), in the order they are stored.
Bytes MakeTcp(const Palette565& palette, const std::vector<Bytes>& frames, const TcpLayout& layout,
              std::string* err = nullptr);

// --- from RGBA pictures ---

// Quantises all frames onto one palette and encodes each with the given anchor.
bool EncodeFrames(const std::vector<RgbaImage>& frames, int anchorX, int anchorY, Palette565& palette,
                  std::vector<Bytes>& sprites, std::string* err = nullptr);

Bytes BuildTcb(const RgbaImage& image, bool plus = false, int anchorX = 0, int anchorY = 0, std::string* err = nullptr);
Bytes BuildTca(const std::vector<RgbaImage>& frames, bool plus = false, int anchorX = 0, int anchorY = 0,
               std::string* err = nullptr);
// `frames`: dirs * framesPerDir pictures, direction by direction. dirs is the
// stored count (8, or 5 / 2 for a reduced set).
Bytes BuildTcp(const std::vector<RgbaImage>& frames, int dirs, int framesPerDir, bool plus = false, int anchorX = 0,
               int anchorY = 0, std::string* err = nullptr);
