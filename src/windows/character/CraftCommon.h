// What the crafting, make and decompose windows share: the pointer of a mouse
// message, display texts, the player's bag, item icons drawn in their boxes,
// the anchored description popup and the throttle of description requests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"

class ItemBag;
class MenuButton;
class MenuWindow;
class TcbImage;
class WCanvas;

namespace craft {

inline int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
inline int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

// Where a window's lines go: its hook when set, else SendLine.
using SendHook = std::function<int(char* line, int length)>;
// Sends one line (with its CR LF) through the hook or SendLine.
void Send(const SendHook& hook, const char* text);

// A window's image button at (x, y): its frames from `image`, an optional
// caption and the click run on the press.
std::unique_ptr<MenuButton> MakeButton(MenuWindow* owner, int x, int y, const char* image, const char* caption,
                                       std::function<void()> click);

// Display text line n.
const char* Line(int n);
// The player's bag, null before the game exists.
ItemBag* Bag();
// An item icon with its middle at (cx, cy): the windows give the middle of the
// 34-pixel box the icon sits in.
void DrawIcon(WCanvas* canvas, const TcbImage* icon, int cx, int cy);
// The icon of the bag item with that id wherever the bag holds it now, or null:
// a move in the bag takes a placed item elsewhere, and its old place may hold another.
TcbImage* PlacedIcon(const ItemBag* bag, int32_t item_id);
void DrawItemIcon(WCanvas* canvas, int picture, int cx, int cy);
// Shows `text` in the game's description popup, fixed at (top, bottom, centre x).
void ShowDesc(const char* text, int top, int bottom, int centreX);

// One time stamp shared by a window's description requests: Due is true (and
// takes the time) when more than `gapMs` passed since the last request.
struct DescThrottle {
    bool Due(uint32_t gapMs);
    uint32_t last = 0;
    bool asked = false;
};

}  // namespace craft
