// What the toolkit's windows need of the game's mouse cursor: where the pointer
// was drawn and its mode (dragging an item, a skill target, ...), and ending
// that mode. The game's cursor implements it.
#pragma once
#include <algorithm>
#include <iterator>

class UiCursor {
public:
    virtual ~UiCursor() = default;
    virtual int PointerX() const = 0;
    virtual int PointerY() const = 0;
    virtual int CursorMode() const = 0;
    virtual void LeaveCursorMode() = 0;
};

// The busy modes (dragging, aiming a skill or an item, a command waiting for its
// target and their opening animations) that a move over a window leaves running.
inline bool IsBusyCursorMode(int mode) {
    static constexpr int kBusy[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};
    return std::find(std::begin(kBusy), std::end(kBusy), mode) != std::end(kBusy);
}
