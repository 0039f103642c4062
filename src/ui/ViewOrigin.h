// Where the game area sits on the back canvas this frame, as the application
// tracks it: screen-fixed overlays (the cursor, the notice banner) add it to
// their positions. The application sets the hook at start-up; without it the
// origin is (0, 0) and no button is held.
#pragma once
#include <functional>

struct ViewOrigin {
    int x = 0, y = 0;          // the game area's top-left on the canvas
    int map_x = 0, map_y = 0;  // the copy of it the map view was drawn with
    bool button_held = false;  // the left mouse button is down
};

extern std::function<ViewOrigin()> g_viewOrigin;
inline ViewOrigin CurrentViewOrigin() { return g_viewOrigin ? g_viewOrigin() : ViewOrigin{}; }
