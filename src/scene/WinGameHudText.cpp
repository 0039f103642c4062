// The game object's announcement marquee, debug lines and particle systems.
#include <string>

#include "core/Charset.h"
#include "core/Config.h"
#include "platform/Clock.h"
#include "scene/DebugOverlay.h"
#include "scene/HudText.h"
#include "scene/Marquee.h"
#include "scene/ParticleSystem.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ViewOrigin.h"

void WinGame::AddAnnouncement(const char* text) {
    if (!text) return;
    if (!marquee) marquee = std::make_unique<Marquee>();
    // A full queue drops the announcement: not echoed either.
    if (marquee->Full()) return;
    std::string shown(text);
    GbkToDisplayInPlace(shown.data());
    shown.resize(std::char_traits<char>::length(shown.c_str()));
    if (chat_box) chat_box->AddMessage(shown.c_str(), 0);
    marquee->Add(std::move(shown));
}

void WinGame::DrawMarquee(WCanvas* canvas, int x, int y) {
    if (!canvas || !marquee) return;
    const ViewOrigin view = CurrentViewOrigin();
    marquee->Draw(*canvas, view.x + x, view.y + y, HudTextFont());
}

void WinGame::DrawConsoleDebugLines(WCanvas* canvas) {
    if (!canvas) return;
    DebugLine lines[2];
    const int n = BuildConsoleDebugLines(g_hero, lines);
    if (n == 0) return;
    const ViewOrigin view = CurrentViewOrigin();
    DrawDebugLines(*canvas, HudTextFont(), view.x, view.y, lines, n);
}

void WinGame::DrawFrameDebugLines(WCanvas* canvas) {
    if (!canvas || (!g_debug && !g_newcharMessage && !click_walk_flag)) return;
    const ViewOrigin view = CurrentViewOrigin();
    DebugFrameValues v;
    v.hero = g_hero;
    v.play = g_playMode;
    v.frame_time_max = int(frame_longest);
    v.frame_time_sum = int(frame_sum);
    v.frame_time_samples = frame_count_zero;
    v.since_last_frame = int(timeGetTime() - frame_last_time);
    v.walk_round_trip = int(walk_round_trip);
    v.step_time_left = step_time_left;  // the attack frame stays 0: no figure keeps one
    v.view_x = view.x;
    v.view_y = view.y;
    v.view_base_x = view.map_x;
    v.view_base_y = view.map_y;
    v.debug = g_debug != 0;
    v.newchar_message = g_newcharMessage != 0;
    v.blocking_unsaved = click_walk_flag != 0;
    DebugLine lines[3];
    const int n = BuildFrameDebugLines(v, lines);
    DrawDebugLines(*canvas, HudTextFont(), view.x, view.y, lines, n);
}

void WinGame::DrawParticleSystems(WCanvas* canvas) {
    if (!canvas) return;
    for (const auto& ps : particle_systems)
        if (ps) ps->Draw(*canvas);
}
