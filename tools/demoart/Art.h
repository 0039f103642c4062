// The demo art generators: each makes the frames of one picture file from a few
// parameters of the art list (data/demo/art/art.txt).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PictureTypes.h"

namespace art {

// Named options of an art list line ("key:value" words) and its plain words.
struct Args {
    std::vector<std::string> words;
    std::multimap<std::string, std::string> options;

    std::string Word(size_t i, const std::string& fallback = {}) const;
    int Int(size_t i, int fallback) const;
    uint32_t Colour(size_t i, uint32_t fallback) const;
    std::string Option(const std::string& key, const std::string& fallback = {}) const;
};

// Frames with the anchor they are placed by.
struct Frames {
    std::vector<RgbaImage> images;
    int anchor_x = 0, anchor_y = 0;
};

// A front-end background: THEME W H (THEME: night, dusk, day, dawn or land, the
// world seen from above), options title, panel:X,Y,W,H, track:X,Y,W,H,
// slot:X,Y,W,H, field:X,Y,W,H, well:X,Y,W,H (a dark field for light text),
// tickbox:X,Y,W,H (an empty tick box), hole:X,Y,W,H (left clear: a picture drawn
// behind shows through), text:X,Y,SCALE,TEXT (X is the centre).
RgbaImage Screen(const Args& a);
// Buttons and small controls: four frames (normal, hover, pressed, disabled).
Frames Button(const Args& a);  // W H COLOUR LABEL
Frames Arrow(const Args& a);   // W H DIR COLOUR (DIR: up down left right turnl turnr)
// W CELL COLOUR: a scroll bar's thumb, three cells: the middle piece, the top cap, the bottom cap.
Frames Thumb(const Args& a);
RgbaImage Bar(const Args& a);    // W H COLOUR [ALPHA], option lit:F (its top's shade, 1.3)
RgbaImage Box(const Args& a);    // W H COLOUR [TITLE], and the options of Screen but title
RgbaImage Bezel(const Args& a);  // W H COLOUR THICKNESS: an opaque round rim, placed by its top-left corner
RgbaImage Tick(const Args& a);   // W H on|off: a tick box at the right end of a clear strip
RgbaImage Check(const Args& a);  // W H COLOUR: a check mark filling the picture
RgbaImage Tile(const Args& a);   // W H COLOUR [ALPHA]: one flat colour, for pieces laid edge to edge
// W H COLOUR [ALPHA]: piece `index` (row * 10 + column, 0..2 each) of a nine-piece frame: the flat
// colour with a light rim along the frame's outer sides.
RgbaImage FramePiece(const Args& a, int index);
// W H COLOUR left|mid|right: a piece of a wooden sign board; the middle piece
// is laid as often as the sign's text asks, between the two ends.
RgbaImage SignPiece(const Args& a);
Frames Glow(const Args& a);  // W H COLOUR FRAMES: a pulsing frame
Frames Ring(const Args& a);  // W H COLOUR FRAMES: a ring on the ground (anchor in its middle)
// W H COLOUR: the mark of a hovered grid cell, a bright square rim with a dark
// outer edge and a clear middle that shows the cell's icon (anchor in its middle).
Frames CellFrame(const Args& a);
RgbaImage Gauge(const Args& a);    // W H COLOUR: a full bar (vertical when higher than wide)
RgbaImage Orb(const Args& a);      // W H COLOUR: a round glossy badge
RgbaImage Diamond(const Args& a);  // W H COLOUR [ALPHA]: a translucent ground diamond
// W H COLOUR FRAMES [set]: a pulsing light; "set" makes 8 directions of it.
Frames Pulse(const Args& a);
RgbaImage Light(const Args& a, int index);  // W H COLOUR: a glow, brighter with index
Frames Sparks(const Args& a);               // W H COLOUR FRAMES
Frames Clock(const Args& a);                // W H COLOUR FRAMES: a cooldown wipe, full to empty
Frames Banner(const Args& a);               // W H COLOUR FRAMES TEXT: a waving flag
RgbaImage Face(const Args& a, int index);   // W H female|male [VARIANT]
RgbaImage Choice(const Args& a);            // W H female|male on|off
// KIND (herb sword bread cap bag ...): an item's picture, also the one an item
// lying on the ground shows, so clear round the thing (`plate` false); a skill's
// on a dark plate.
RgbaImage Icon(const Args& a, bool plate);
// A 192 x 96 sheet of 13 ground diamonds of one terrain.
RgbaImage TileSheet(const Args& a);  // TERRAIN
// Scenery: one or more frames with the anchor at the foot of the object.
Frames Scenery(const Args& a);  // KIND
// A figure sprite set: 8 directions x frames. STYLE ANIM FRAMES [weapon|bare|hair [N]]:
// the weapon alone, the figure without its hair, or hair style N (1..8, 1 the
// figure's own; without N the line's number modulo 1000) alone, to be laid over
// the bare figure.
Frames Figure(const Args& a, int index);

// The emote set: FILE_OFFSET (1: file n+1 holds code n). Codes 0..88 are faces
// of two frames, 89..99 the chat channels' badges.
Frames Emote(const Args& a, int index);
// A mouse cursor of 24 x 24, hot spot at the top-left: COLOUR; the number picks
// the pointer, sword, hand or bag.
Frames Pointer(const Args& a, int index);
// A digit font of the floating numbers: HEIGHT; frames 0..9, '+', '-' in white.
Frames Digits(const Args& a);
// A portrait: W H female|male VARIANT [bright]; each variant is another person.
// Or W H sprite|imp|goblin: that creature's head (the HUD's pet and monster portraits).
RgbaImage Portrait(const Args& a, int index);

// A game window's background: W H COLOUR [TITLE] with slot:X,Y,W,H (icon
// boxes), cell:X,Y,W,H (item cells, dark plates), field:X,Y,W,H (text areas), track:X,Y,W,H
// (scroll tracks), well:X,Y,W,H (a dark field for light or coloured text).
RgbaImage Window(const Args& a);

}  // namespace art
