// The SDL2 back end: a real window, its input as window messages, the desktop's
// clipboard and message boxes. Only the program (and the back end's own tests)
// link it; everything else runs on the headless back end.
#pragma once
#include <memory>

class WBackend;

// The exit code of a run whose display went away while it ran.
inline constexpr int kDisplayLostExitCode = 3;

// Called once, on the thread that noticed it, when the display goes away while
// the window is open; the program ends right after it with kDisplayLostExitCode,
// running no destructors. The hook must not touch the window system. A back
// end that goes takes the hook with it.
void WSetDisplayLostHook(void (*hook)());
// What the back end does when Xlib reports the display gone (its handler calls
// this): the hook, then the end with kDisplayLostExitCode. Tests call it in a
// child process.
[[noreturn]] void WSdlEndForLostDisplay();

// Where the game area (areaW x areaH) goes in a window: the largest whole
// factor that fits, centred; a window smaller than the area keeps the area's
// shape. `outW` x `outH` is what the renderer draws into, `realW` x `realH` the
// window as the window system has it (0 x 0 when unknown).
struct WAreaPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WAreaPlacement&) const = default;
};
WAreaPlacement WPlaceGameArea(int outW, int outH, int realW, int realH, int areaW, int areaH);

// nullptr when SDL cannot start its video.
std::unique_ptr<WBackend> WCreateSdlBackend();

// True when SDL's video runs on a driver that shows its windows to a player (an
// X or Wayland display, a console). False before the video started and on the
// drivers that draw nowhere anyone sees ("dummy", "offscreen"), which SDL may
// pick when no display is there.
bool WSdlShowsWindows();

// Makes SDL the window back end of this run, and its clipboard and message
// boxes the ones the engine and the platform use.
void WUseSdlBackend();
