// A long stretch of play in fast time, watching the client's resident size:
// round after round the hero walks across the town's meadow, through the
// Northgate to the north meadow and back by its south path, opens and closes
// the character sheet and the bag and says a line in the chat; then he logs
// out to the server list. The resident size must level off over the rounds,
// and back on the server list the client must have given back most of what
// play added (the game object with its windows and pictures, the figures'
// sprite sets, the ground's canvases, the map's Person lists): at least half of
// the growth between the server list before the world and the last round, and
// what it holds there beyond its size before the world is a tenth of that size
// at most. The pages of mapped files are not counted in that tenth: play runs
// code that the server list does not (the world's, the libraries' picture
// conversions and ciphers, the demo server's in this process) and draws glyphs
// from other parts of the font files; those pages are the system's file cache,
// shared with every process that maps the same files and taken back by the
// kernel when it needs them, and the client cannot give them back. What it
// holds is its anonymous pages (heap, stacks, blocks mapped on their own).
// Both are printed.
//
// The stretch is VD_SOAK_MINUTES minutes of the game's clock (the frames run
// as fast as they are made): 1 by default (four rounds), the short form the
// test suite runs; the long form is, for example, VD_SOAK_MINUTES=60.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "scene/RoleAttr.h"
#include "support/ResidentSize.h"
#include "ui/FontCache.h"

namespace {

using namespace demo_client;

// The process's resident size in bytes (0 when the system does not tell).
size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return got == 2 ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

double Mib(size_t bytes) { return double(bytes) / double(1 << 20); }

using resident_size::ReadResidence;
using resident_size::Residence;

int SoakMinutes() {
    const char* v = std::getenv("VD_SOAK_MINUTES");
    const int m = v ? std::atoi(v) : 0;
    return m > 0 ? m : 1;
}

class DemoSoakTest : public DemoClientFixture {
protected:
    static bool OnMap(int number, int x, int y) {
        return g_roleAttr->map_id == number && g_hero->x == x && g_hero->y == y && g_hero->CountDir == -1;
    }
    // The click on the gate's cell (x, y); waits for the map `number` with the
    // hero at his arrival (ax, ay), its records taken and its ground drawn.
    void ThroughGate(int x, int y, int number, int ax, int ay) {
        const size_t mark = server.Log().size();
        Click(430 + (x - g_hero->x) * 48, 302 - (y - g_hero->y) * 32);
        const std::string through = "through a gate to map " + std::to_string(number);
        ASSERT_TRUE(FramesUntil([&] { return server.Log().find(through, mark) != std::string::npos; })) << server.Log();
        ASSERT_TRUE(FramesUntil([&] { return OnMap(number, ax, ay) && !g_net->HasIncoming() && GroundSettled(); }))
            << "map " << g_roleAttr->map_id << ", the hero at (" << g_hero->x << ", " << g_hero->y << ")";
    }
    // One round: the meadow and back, the two windows, a line of chat; the
    // hero ends where he began. Walking north he goes a few cells a click, as
    // the lower part of the screen holds the bars.
    void Round(int round) {
        const int x = g_hero->x, y = g_hero->y;
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "to the meadow's fence gate"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 54, "across the town's meadow"));
        ASSERT_NO_FATAL_FAILURE(ThroughGate(54, 60, 2, 47, 22));
        Frames(30);
        ASSERT_NO_FATAL_FAILURE(ThroughGate(47, 20, 1, 55, 57));
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 54, "back from the gate"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 50, "back over the meadow"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "back to the fence gate"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(x, y + 4, "up the dirt path"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(x, y, "back to the plaza"));
        GameWindows& w = *g_game->windows;
        AltKey('W');
        AltKey('E');
        ASSERT_TRUE(
            FramesUntil([&] { return w.person && w.person->IsShown() && w.item_wnd && w.item_wnd->IsShown(); }));
        Frames(30);
        AltKey('W');
        AltKey('E');
        ASSERT_TRUE(FramesUntil([&] { return !w.person->IsShown() && !w.item_wnd->IsShown(); }));
        Key(kVkReturn, '\r');
        Type("round " + std::to_string(round));
        Key(kVkReturn, '\r');
        Frames(30);
    }
    // Logged out, and the server list's frames drawn.
    void LogOutAndSettle() {
        ASSERT_NO_FATAL_FAILURE(LogOut());
        Frames(30);
        // The heap's trim after play runs beside the frames.
        ASSERT_TRUE(FramesUntil([] { return !HeapTrimRunning(); })) << "the heap's trim after play did not end";
    }
};

TEST_F(DemoSoakTest, ResidentSizeLevelsOffInPlayAndComesBackOnTheServerList) {
    Frames(30);
    ASSERT_TRUE(g_menuServer && g_menuServer->IsShown());
    const size_t before = ResidentBytes();
    const Residence before_kinds = ReadResidence();
    if (before == 0) GTEST_SKIP() << "the system does not tell the resident size";
    if (!resident_size::kMeaningful) GTEST_SKIP() << "the resident size says nothing under the address sanitizer";

    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const uint32_t start = g_fakeNow;
    const uint32_t stretch = uint32_t(SoakMinutes()) * 60u * 1000u;
    std::vector<size_t> sizes;  // after each round
    for (int round = 0; round < 2 || g_fakeNow - start < stretch; ++round) {
        ASSERT_NO_FATAL_FAILURE(Round(round));
        sizes.push_back(ResidentBytes());
    }
    std::string trace;
    for (size_t s : sizes) trace += " " + std::to_string(int(Mib(s) + 0.5));
    std::printf(
        "soak: %.0f game minutes, %zu rounds; resident on the server list %.1f MiB, after each round (MiB):%s\n",
        double(g_fakeNow - start) / 60000.0, sizes.size(), Mib(before), trace.c_str());

    // Levelled off: the second half of the stretch adds little to the first's
    // (a map's pictures, figures and ground are made once, in the first round).
    const size_t half = sizes[sizes.size() / 2 - (sizes.size() > 2 ? 1 : 0)];
    EXPECT_LE(Mib(sizes.back()), Mib(half) * 1.05 + 2.0) << "the resident size still grows: " << Mib(half)
                                                         << " MiB half-way, " << Mib(sizes.back()) << " MiB at the end";

    ASSERT_NO_FATAL_FAILURE(LogOutAndSettle());
    const size_t after = ResidentBytes();
    const Residence after_kinds = ReadResidence();
    // The shared fonts, their records filled in play given back, still draw
    // as fonts made afresh (the outline font keeps wider records: not here).
    const char* sample = "Demo Town - Good 123, Wg";
    auto drawsAsNew = [&](WFont& font) {
        GdiFont desc = font.Desc();
        WFont fresh;
        if (!fresh.Create(&desc, 0, font.CacheSize())) return false;
        WCanvas a(320, 64), b(320, 64);
        a.SetPos(2, 2);
        b.SetPos(2, 2);
        font.Draw(a, sample, 0xFFFFFF);
        fresh.Draw(b, sample, 0xFFFFFF);
        const size_t n = size_t(a.GetW()) * size_t(a.GetH());
        return std::equal(a.Pixels(), a.Pixels() + n, b.Pixels()) &&
               std::equal(a.Remaining(), a.Remaining() + n, b.Remaining());
    };
    for (const std::unique_ptr<WFont>& f : g_app->font_store)
        if (f && f.get() != g_app->font_13_d) {
            EXPECT_TRUE(drawsAsNew(*f)) << f->Desc().face << " " << f->Desc().height;
        }
    for (const std::unique_ptr<WFont>& f : g_fontCache.fonts)
        if (f) {
            EXPECT_TRUE(drawsAsNew(*f)) << f->Desc().face << " " << f->Desc().height;
        }
    std::printf("soak: resident on the server list %.1f MiB before the world, %.1f MiB after it\n", Mib(before),
                Mib(after));
    const double in_play = double(*std::max_element(sizes.begin(), sizes.end()));
    const double held_growth = double(after_kinds.Held()) - double(before_kinds.Held());
    const double file_growth = double(after_kinds.file) - double(before_kinds.file);
    std::printf(
        "soak: back on the server list %.1f%% above its size before the world: %+.2f MiB anonymous (%.1f%% of that "
        "size, bound 10%%), %+.2f MiB of mapped files\n",
        100.0 * (double(after) / double(before) - 1.0), held_growth / double(1 << 20),
        100.0 * held_growth / double(before), file_growth / double(1 << 20));
    EXPECT_FALSE(g_game) << "the game object outlived the play";
    EXPECT_LE(double(after), double(before) + (in_play - double(before)) / 2.0)
        << "back on the server list the client holds " << Mib(after) << " MiB: " << Mib(before)
        << " MiB before the world, " << Mib(size_t(in_play)) << " MiB in play";
    if (before_kinds.anon == 0) {
        std::printf("soak: the system does not tell the resident size by kind: the tenth is not checked\n");
        return;
    }
    EXPECT_LE(held_growth, 0.10 * double(before))
        << "back on the server list the client holds " << held_growth / double(1 << 20)
        << " MiB of anonymous pages more than before the world: more than a tenth of its resident size then ("
        << Mib(before) << " MiB)";
}

}  // namespace
