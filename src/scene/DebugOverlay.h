// The game screen's debug lines for the developers' tools: two lines switched by
// the debug console (the hero's frame timing test and appearance test), the
// frame-timing line of vd.ini `debug`, the appearance line of vd.ini
// `newchar_message`, and the warning that the map's blocking was edited and not
// saved. The frame draws lines 1 and 2 early (on top) and lines 3 to 5 after
// the main bar.
//
// Every text is built from a fixed format and numbers only.
#pragma once
#include <cstdint>

class Person;
class WCanvas;
class WFont;

// Switches and values the debug console sets.
struct DebugConsoleState {
    static constexpr uint32_t kDefaultDrawColour = 0xFFFF00;

    int32_t frame_count_test = 0;         // line 1
    int32_t new_char_test = 0;            // line 2
    int32_t frame_count_test_value = 48;  // the frame count every figure gets while the test runs
    int32_t fight_count = 0;              // the console's fight counter
    // "showanimarea": every animated scenery picture is outlined where it is drawn.
    int32_t show_anim_area = 0;
    // "color": the colour (0xRRGGBB) of the console's drawings (lines 1 and 2
    // and the outlines of the animation areas).
    uint32_t draw_colour = kDefaultDrawColour;
};
extern DebugConsoleState g_debugConsole;

// One line to draw, at a game-area position.
struct DebugLine {
    static constexpr int kTextSize = 200;
    char text[kTextSize] = {};
    uint32_t colour = 0xFFFFFF;  // 0xRRGGBB
    int x = 0, y = 0;
    bool shadow = false;  // drawn again in black one pixel right and down
    // Drawn with a black rim round every letter (corners too) as well as its
    // shadow, so that it reads on any ground (the warning in red, as dark as
    // the grass).
    bool rim = false;
};

// What the timing and appearance lines show.
struct DebugFrameValues {
    const Person* hero = nullptr;
    int play = 0;  // the frame loop's replay switch
    int frame_time_max = 0;
    int frame_time_sum = 0;
    int frame_time_samples = 0;
    int since_last_frame = 0;  // now - the last frame's time
    int walk_round_trip = 0;
    int step_time_left = 0;
    int attack_frame = 0;  // the hero's current attack frame
    int view_x = 0, view_y = 0, view_base_x = 0, view_base_y = 0;
    bool debug = false;            // vd.ini debug
    bool newchar_message = false;  // vd.ini newchar_message
    bool blocking_unsaved = false;
};

// Lines 1 and 2 (from g_debugConsole and the hero); returns how many of `out`
// (room for 2) were filled.
int BuildConsoleDebugLines(const Person* hero, DebugLine* out);
// Lines 3 to 5; returns how many of `out` (room for 3) were filled. With both
// ini switches set the appearance line comes twice and the timing text not.
int BuildFrameDebugLines(const DebugFrameValues& v, DebugLine* out);

// Draws the lines at the game origin (ox, oy) of the canvas with the change flag
// raised, lowering it afterwards unless the whole canvas is being redrawn.
void DrawDebugLines(WCanvas& canvas, WFont* font, int ox, int oy, const DebugLine* lines, int count);
