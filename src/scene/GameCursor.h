// GameCursor: the game's own mouse pointer (the system cursor stays hidden over
// the game area). It keeps 80 pointer animations from "cursor.dat", each but the
// plain pointer loaded the first time it is shown, and a mode that says what the next click does and
// what the pointer shows.
//
// Modes 0..40 are steady: their animation loops (one frame per 6 loop frames, the
// walk-target marker of mode 18 one per 2, mode 31 frozen). Modes 41..70 are
// transitions played one frame per loop frame: an odd mode enters a steady mode
// (next_mode says which), an even mode leaves one and returns to mode 0.
//
// A pointer animation that did not load has no frames: the pointer then shows
// animation 0 in its place, and a transition without frames is over at once.
#pragma once
#include <cstdint>
#include <memory>
#include "ui/UiCursor.h"

#include "ui/TcbImage.h"

class TcaAnimation;
class WCanvas;

class GameCursor : public UiCursor {
public:
    static constexpr int kAnimCount = 80;
    static constexpr int kCommandSize = 100;
    static constexpr int kLastSteadyMode = 40;
    static constexpr int kFirstTransition = 41;
    static constexpr int kLastMode = 70;
    static constexpr int kTransitionCount = kLastMode - kFirstTransition + 1;

    // Loads "cursor/01.tcb" and the plain pointer "cursor/00.tca" from the pack
    // "cursor.dat" (opened for the loading only). The other animations
    // ("cursor/01.tca" .. "cursor/79.tca") are loaded from the same pack when
    // first needed (see Anim).
    GameCursor();
    ~GameCursor();
    GameCursor(const GameCursor&) = delete;
    GameCursor& operator=(const GameCursor&) = delete;

    // Starts a mode with its animation at frame 0. With a text, `command` takes its
    // first 99 bytes. A mode outside 0..70 becomes 0.
    void SetMode(int newMode, const char* text = nullptr);
    // Ends the current mode by its leave animation (or straight to 0, or leaves
    // the mode as it is, as the mode requires).
    void LeaveMode();

    int PointerX() const override { return mouse_x; }
    int PointerY() const override { return mouse_y; }
    int CursorMode() const override { return mode; }
    void LeaveCursorMode() override { LeaveMode(); }
    // Draws the pointer for the mouse at (x, y) in game-area coordinates and
    // advances the animations. Called once per loop frame.
    void Draw(WCanvas* canvas, int x, int y);
    // One animation step (Draw calls it).
    void Tick();

    // The frames of animation i (0 when it is missing or did not load); loads it
    // when it has not been tried yet.
    int FrameCount(int i);
    // Animation i, loaded on its first call: "cursor.dat" is opened for the
    // loading only, and a file that fails to load is reported then and leaves
    // its animation without frames (it is not tried again). Null outside 0..79.
    TcaAnimation* Anim(int i);

    // Animation i once tried (null before: see Anim).
    std::unique_ptr<TcaAnimation> anims[kAnimCount];
    char command[kCommandSize] = {};  // the pending action's text
    int32_t mode = 0;
    int32_t variant = 0;  // mode 14: 1 = animation 14, otherwise animation 1
    TcbImage picture;     // "cursor/01.tcb"
    int32_t drag_id = 0;  // item icon, shortcut-bar slot or skill code being dragged
    int32_t mouse_x = 0;  // the position of the last Draw
    int32_t mouse_y = 0;
    int32_t cell_x = 0;  // the walk-target marker's map cell (mode 18)
    int32_t cell_y = 0;
    int32_t frames[kAnimCount] = {};
    int32_t next_mode[kTransitionCount] = {};  // for modes 41..70
    int32_t tick = 0;                          // divider of the steady animations

private:
    // Frame `frames[i]` of animation i at the canvas position; false when there
    // is nothing to draw.
    bool DrawAnim(WCanvas* canvas, int i);
};
