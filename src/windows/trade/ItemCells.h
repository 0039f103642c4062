// What the bag, repair, storage, give and steal windows share: the request
// placeholder of item descriptions, the item pointer over a cell, item icons by
// picture number and the game's quantity dialog.
#pragma once
#include <cstddef>
#include <cstdint>

class ItemBag;
class MenuInputCount;
class TcaAnimation;
class TcbImage;
class WCanvas;

namespace itemcells {

// True when a description buffer should be asked for again: it is empty, or
// holds the placeholder "X<seconds>" of a request more than 10 seconds old.
// The buffer then takes a fresh placeholder with the current time.
bool DescRequestDue(char* desc, size_t size);

// The pointer over a cell with an item: the item pointer (mode 43) unless the
// cursor carries something, waits for a target or already points.
void PointAtItem();
// The pointer over an empty cell: an item pointer plays its leave animation.
void PointAtNothing();

// Name colour 0xRRGGBB of an item quality (white for none).
uint32_t QualityColour(int quality);

// Role attribute 72: the kinds of the four bags, two decimal digits each
// from the right (0 = the page has no bag).
void DecodeBagKinds(int32_t value, int32_t kinds[4]);
// The tab caption of a bag kind on tab `tab` (display text); null for none.
const char* BagTabCaption(int kind, int tab);
// Left edge of a tab caption centred by its glyphs on the 44-pixel tab at `tabX`
// (the 13-pixel label font the caption is drawn in).
int TabCaptionX(int tabX, const char* caption);
// A bag page's tab whose strip's top is `top`: its caption, and in front of
// which the tab's picture (frame 0 raised two pixels while open, else frame 1).
void DrawBagTab(WCanvas* canvas, TcaAnimation& picture, int tabX, int top, bool open, const char* caption);

// The icon picture of an item picture number (loaded on first use).
TcbImage* Icon(int picture);

// How many of an item lie in a cell, over the lower right of its 32 x 32 icon
// centred on (iconX, iconY): white with a black shadow, its right edge kCountInset
// inside the icon's, so that it stays on the icon and reads on any backing.
// Nothing for a count below 2.
constexpr int kCountInset = 2;
void DrawCount(WCanvas* canvas, int iconX, int iconY, int count);

// The game's quantity dialog, made on first need; null without a game.
MenuInputCount* QuantityDialog();

// The amount a quantity dialog's answer may act on for bag slot `slot`, which
// held item `id` when the dialog opened: 0 when the slot holds another item
// (or none) by now, else the answer held to what the slot still holds.
int StillHeld(const ItemBag& bag, int slot, int32_t id, int amount);

}  // namespace itemcells
