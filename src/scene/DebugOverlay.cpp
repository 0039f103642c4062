#include "scene/DebugOverlay.h"

#include <cstdio>

#include "core/DisplayText.h"
#include "engine/WCanvas.h"
#include "scene/Person.h"
#include "ui/TextDraw.h"

DebugConsoleState g_debugConsole;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
// "The map's blocking changed; type save to store it."
constexpr const char* kBlockingWarning = "地图阻档已变，请输save存盘";

void SetLine(DebugLine& l, uint32_t colour, int x, int y, bool shadow) {
    l.colour = colour;
    l.x = x;
    l.y = y;
    l.shadow = shadow;
}

void TimingText(const DebugFrameValues& v, char* out, size_t size) {
    const Person* h = v.hero;
    const int begin = h ? h->begin : 0, end = h ? h->end : 0;
    if (v.frame_time_samples != 0) {
        std::snprintf(out, size,
                      "play=%d max =%d, avg=%d time=%d, begin =%d end = %d %d %d\n"
                      "cur_frame=%02d cur_fight=%02d maxframe=%02d framecount=%02d countchar=%02d\t\t\t\t\t\t\n"
                      "x=%d, y=%d,\t\t\t\t\t\t\n"
                      "canvas_x=%d, canvas_y=%d, base_canvas_x=%d, base_canvas_y=%d",
                      v.play, v.frame_time_max, v.frame_time_sum / v.frame_time_samples, v.since_last_frame, begin, end,
                      v.walk_round_trip, v.step_time_left, h ? h->cur_frame : 0, v.attack_frame, h ? h->maxframe : 0,
                      h ? h->framecount : 0, h ? h->CountChar : 0, h ? h->x : 0, h ? h->y : 0, v.view_x, v.view_y,
                      v.view_base_x, v.view_base_y);
    } else {
        std::snprintf(out, size, "play=%d max =%d, time=%d, begin =%d end = %d %d %d", v.play, v.frame_time_max,
                      v.since_last_frame, begin, end, v.walk_round_trip, v.step_time_left);
    }
}

}  // namespace

int BuildConsoleDebugLines(const Person* hero, DebugLine* out) {
    int n = 0;
    if (g_debugConsole.frame_count_test != 0) {
        DebugLine& l = out[n++];
        std::snprintf(l.text, sizeof l.text, "framecount=%d, fight=%d, g_d_framecount=%d", hero ? hero->framecount : 0,
                      g_debugConsole.fight_count, g_debugConsole.frame_count_test_value);
        SetLine(l, g_debugConsole.draw_colour, 300, 120, false);
    }
    if (g_debugConsole.new_char_test != 0) {
        DebugLine& l = out[n++];
        std::snprintf(l.text, sizeof l.text, "cloth=%d, weapon=%d, weaponlevel=%d, action=%d", hero ? hero->cloth : 0,
                      hero ? hero->weapon : 0, hero ? hero->weaponlevel : 0, hero ? hero->action : 0);
        SetLine(l, g_debugConsole.draw_colour, 300, 220, false);
    }
    return n;
}

int BuildFrameDebugLines(const DebugFrameValues& v, DebugLine* out) {
    char buffer[DebugLine::kTextSize];
    TimingText(v, buffer, sizeof buffer);
    int n = 0;
    if (v.newchar_message) {
        const Person* h = v.hero;
        std::snprintf(buffer, sizeof buffer, "Body =%d, Head =%d Weapon = %d Actiond =%d Dir = %d",
                      h ? h->body_model : 0, h ? h->hair_model : 0, h ? h->weapon_image : 0, h ? h->action : 0,
                      h ? h->cur_dir : 0);
        DebugLine& l = out[n++];
        std::snprintf(l.text, sizeof l.text, "%s", buffer);
        SetLine(l, kWhite, 260, 40, true);
    }
    if (v.debug) {
        DebugLine& l = out[n++];
        std::snprintf(l.text, sizeof l.text, "%s", buffer);
        SetLine(l, kWhite, 260, 40, true);
    }
    if (v.blocking_unsaved) {
        DebugLine& l = out[n++];
        std::snprintf(l.text, sizeof l.text, "%s", DisplayText(kBlockingWarning));
        SetLine(l, kRed, 350, 40, true);
        l.rim = true;
    }
    return n;
}

void DrawDebugLines(WCanvas& canvas, WFont* font, int ox, int oy, const DebugLine* lines, int count) {
    if (!font || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const DebugLine& l = lines[i];
        canvas.change = 1;
        // Front to back: the coloured text first stays over its shadow or rim.
        const int copies = l.rim ? kTextRimCount : l.shadow ? 1 : 0;
        DrawShadowedText(&canvas, font, ox + l.x, oy + l.y, l.text, l.colour, 0x000000, l.rim ? kTextRim : kDropShadow,
                         copies);
        if (!canvas.all_change) canvas.change = 0;
    }
}
