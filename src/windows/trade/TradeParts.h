// What the shop, trade and stall windows share: the "asked for, waiting"
// marker of item descriptions, name colours and the notice banner.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class EditBox;
class MenuButton;

namespace tradeparts {

// Seconds after which an unanswered description request is sent again.
constexpr int kDescRetrySeconds = 10;

// True when `desc` is empty or a request marker ("X<seconds>") older than the
// retry time: the caller sends its request, and the marker of `now` is stored.
// A description that holds text, or a fresh marker, gives false.
bool TakeDescRequest(char* desc, size_t cap, int64_t now);
// A description ready to show: neither empty nor a request marker.
bool DescReady(const char* desc);

// Name colour of an item quality 1..4 (white otherwise).
uint32_t QualityColour(int quality);

// A line in the game's notice banner (nothing without a game).
void Notice(const char* text);

// A money box never holds more than the player has (0 without money).
void LimitToMoney(EditBox& box);
// True when the window point lies strictly inside the box.
bool InsideBox(const EditBox& box, int px, int py);
// The box of `boxes` (count of them; null entries and those whose `filled`
// entry is false are passed over) strictly around the window point takes the
// press as a text field does: it gets the keyboard and its caret goes where
// the press falls. False when no box holds the point.
bool PressCountBox(const std::unique_ptr<EditBox>* boxes, const bool* filled, int count, int px, int py,
                   uintptr_t wParam, intptr_t lParam);
// Enables or disables a button (null: nothing).
void EnableButton(MenuButton* button, bool on);

// The key handler of a window whose one key reader is an edit box: the box
// takes the key while it has the keyboard (0: taken); Escape, and every key
// while it has not, goes on to the game (1), whose Escape closes the front
// window and whose keys keep working beside the window.
int PassKeyToBox(EditBox& box, int vkey, intptr_t lParam);

}  // namespace tradeparts
