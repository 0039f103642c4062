// The whole game frame a player sees: the client started on a copy of the
// built demo data, logged in to the demo server (on loopback, in this
// process) by clicks and keys as a player does, standing on Greenvale's plaza
// with the HUD, a chat box full of text and two windows open (the character
// sheet and the bag), and 0, 100, 200 or as many walking actors as the person
// pool holds (400 persons in all) around the player, each walking four cells
// to and fro on the walk records the server would send. One iteration is one
// frame of the client's loop (MainApp::Idle: records, actors, drawing, the
// present) on a clock that moves 1/30 s a frame.
//
// Peer baselines in the same run: every picture the frame draws (the ground,
// scenery, figures, names, HUD, chat text, windows: each as the frame hands it
// to the canvas, caught by a canvas watcher) composed by plain SDL2 back to
// front into the area the player sees; the same actors' sprites alone (each
// layer's frame at its place, decoded with the actor's palette) composed by
// SDL2 over a ground fill, as in bench_frame; a memcpy of the frame; and the
// same frames composed whole (the canvas's changed-only composition off), with
// the actors and with the player walking (the view scrolling).
// Each case is held on the composition it names (see Composition): the
// client's compose choice would switch a busy view to whole frames for a while
// and back, and a case would time a mix of the two. An actor's cost is read on
// one composition: the frame with N actors less the empty frame, both
// composed the same way.
// Run: bench_game_frame (needs the 'demo' target built; ratios at the end, of
// the processor time of the thread that runs the frames: the demo server's
// thread is not the client's).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatios.h"
#include "DemoTexts.h"
#include "TestServerDemo.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "control/MapActions.h"
#include "control/Walking.h"
#include "engine/WBackend.h"
#include "engine/WCanvas.h"
#include "engine/WComposeChoice.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "engine/WObject.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramDir.h"
#include "platform/Random.h"
#include "records/DispatchServerMsg.h"
#include "scene/MapRenderThread.h"
#include "scene/Person.h"
#include "scene/WinGame.h"
#include "ui/TcpSpriteSet.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFrameMs = 1000 / 30;
constexpr int kFirstActor = 50000;
constexpr int kWalk = 4;  // cells each actor walks to and fro

uint32_t g_now = 100000;
uint32_t FrameClock() { return g_now; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using demo_text::WithoutRecentServers;
using demo_text::WithoutTimedBlocks;

// A record as the demo server builds it from a script line ("send TYPE FIELDS").
std::vector<uint8_t> Record(const std::string& line) {
    DemoScript s;
    std::string error;
    std::vector<uint8_t> out;
    if (!s.Parse("on connect\n  " + line + "\n", &error) ||
        !DemoScript::BuildRecord(s.Blocks()[0].phases[0][0], {}, {}, &out, &error))
        std::fprintf(stderr, "bench_game_frame: %s: %s\n", line.c_str(), error.c_str());
    return out;
}

LPARAM Point(int x, int y) { return LPARAM(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }

// One actor: its walk records out and back, and where it stands between walks.
struct Actor {
    int32_t id;
    int x, y;
    std::vector<uint8_t> out, back;
    bool away = false;
};

// The client in the world, made once for the whole run.
class Session {
public:
    bool ok = false;

    Session() { Start(); }
    void Start() {
        const std::string pristine = std::string(VD_BINARY_DIR) + "/demo-pristine";
        if (!fs::exists(pristine + "/map/001.dat")) return Fail("the demo data is missing: build the 'demo' target");
        char tmpl[] = "/tmp/vd_bench_game_XXXXXX";
        if (!mkdtemp(tmpl)) return Fail("no temporary folder");
        dir_ = tmpl;
        fs::copy(pristine, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string error;
        if (!script_.Parse(WithoutTimedBlocks(ReadText(std::string(VD_SOURCE_DIR) + "/data/demo/server/demo.script")),
                           &error))
            return Fail(error.c_str());
        server_ = std::make_unique<DemoServer>(script_, log_);
        if (!server_->Listen()) return Fail("the demo server could not listen");
        serve_ = std::thread([this] { server_->Serve(stop_); });
        std::ofstream(dir_ + "/server.lst", std::ios::binary)
            << "[Demo]\r\n127.0.0.1\r\nDemo_Town 127.0.0.1 " << server_->Port() << " 0 1\r\n[END]\r\n";
        // The user agreement was read on an earlier start: the road goes from
        // the server list straight to the login screen.
        std::string ini = WithoutRecentServers(ReadText(dir_ + "/vd.ini"));
        if (const size_t at = ini.find("FirstLogin=1"); at != std::string::npos) ini[at + 11] = '0';
        std::ofstream(dir_ + "/vd.ini", std::ios::binary) << ini;

        SetProgramDir(dir_);
        WFile::SetBaseDir(dir_);
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        SetClockSource(FrameClock);
        SRand(7);
        int exitCode = 0;
        if (!StartClient(nullptr, "", &exitCode)) return Fail("the client did not start");
        started_ = true;
        SRand(7);
        if (!g_app->AfterCreate()) return Fail("the client's first frame failed");
        if (!EnterWorld()) return;
        // A chat box full of text.
        for (int i = 0; i < 40; ++i) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "send 67 u8:%d u32:2001 textz:\"Tobin - : Line %d of the plaza's talk, long enough to "
                          "wrap across the chat box.\"",
                          i % 3 == 0 ? 1 : 6, i);
            std::vector<uint8_t> r = Record(line);
            DispatchServerMsg(r.data(), r.size());
        }
        // Two windows: the character sheet and the bag, by their keys.
        AltKey('W');
        AltKey('E');
        if (!Until([] { return Shown(g_game->windows->person) && Shown(g_game->windows->item_wnd); }))
            return Fail("the sheet and the bag did not open");
        Frames(30);
        // The player's first cell for every case: where a walk down the
        // screen and one back up it leave him (the walking case goes to and
        // fro between the two cells, so it ends on this one or one walk
        // from it).
        walk_north_ = false;
        for (int k = 0, clicks = 0; k < 600 && g_hero; ++k) {
            if (clicks == 2 && g_hero->QueuedCount() == 0 && g_hero->CountDir == -1) break;
            if (clicks < 2)
                clicks += WalkStep() ? 1 : 0;
            else
                Frame();
        }
        if (g_hero) home_ = {g_hero->x, g_hero->y};
        ok = true;
    }
    ~Session() {
        SetActors(0);
        if (g_net) g_net->Close();
        stop_.store(true);
        if (serve_.joinable()) serve_.join();
        if (started_) EndClient();
        SetClockSource(nullptr);
        WResetBackend();
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One frame of the loop, with the actors' walks (on the held composition).
    void Frame();

    // Brings the number of added actors to n (appear and leave records).
    void SetActors(int n) {
        if (!ok && n > 0) return;
        while (int(actors_.size()) > n) {
            if (Person* p = Person::Find(actors_.back().id)) p->Leave();
            actors_.pop_back();
            people_.pop_back();
        }
        const int hx = g_hero ? g_hero->x : 55, hy = g_hero ? g_hero->y : 39;
        while (int(actors_.size()) < n) {
            const int i = int(actors_.size());
            Actor a;
            a.id = kFirstActor + i;
            // a block of cells around the player, the walks going east and back
            a.x = hx - 8 + (i % 13);
            a.y = hy - 8 + (i / 13) % 17;
            const char* cloth = i % 2 ? "11001" : "10001";
            char line[300];
            std::snprintf(line, sizeof line,
                          "send 105 u8:0 u32:%d s16:%d s16:%d u8:%d u8:1 u8:1 u32:%s u16:0 u8:60 u8:1 u8:100 u8:0 "
                          "u8:50 u8:0 u32:%d text16:\"Walker%d\" textz:\"\"",
                          a.id, a.x, a.y, 1 + i % 7, cloth, a.id, i);
            std::vector<uint8_t> appear = Record(line);
            DispatchServerMsg(appear.data(), appear.size());
            Person* p = Person::Find(a.id);
            if (!p) break;  // the pool is full
            a.out = Record("send 71 u32:" + std::to_string(a.id) + " u32:0 s16:" + std::to_string(a.x) +
                           " s16:" + std::to_string(a.y) + " s8:4 s8:0 u8:1 textz:\"1111\"");
            a.back = Record("send 71 u32:" + std::to_string(a.id) + " u32:0 s16:" + std::to_string(a.x + kWalk) +
                            " s16:" + std::to_string(a.y) + " s8:-4 s8:0 u8:5 textz:\"5555\"");
            actors_.push_back(std::move(a));
            people_.push_back(p);
        }
    }
    int Actors() const { return int(actors_.size()); }
    // The scene a case starts from, the same in every repetition whatever ran
    // before it: the player standing on his first cell, the actors placed anew
    // on their cells (none midway through a walk of an earlier case), the same
    // random numbers, then a fixed count of frames until every actor is under
    // way. False when the player could not be brought home: the case fails, and
    // the next one tries its own scene afresh.
    [[nodiscard]] bool HoldScene(int actors) {
        if (!ok || !GoHome()) return false;
        // His walks go south first, then back north onto his first cell (a
        // walk north of it first would click on the well and go nowhere).
        walk_north_ = false;
        rest_ = 0;
        g_app->compose_choice = WComposeChoice{};
        g_app->CurrentCanvas()->SetDeferred(true);
        SetActors(0);
        SRand(7);
        SetActors(actors);
        Frames(60);
        return true;
    }
    // The player walks back to his first cell (a walking case left him
    // elsewhere, maybe a cell aside where a walk bent round the well) and
    // stands; false when he could not. The walk is the client's own to a cell
    // (its path finder), asked again whenever he stands elsewhere.
    bool GoHome() {
        for (int k = 0; k < 600 && g_hero && !AtHome(); ++k) {
            if (g_hero->QueuedCount() == 0 && g_hero->CountDir == -1 && g_pendingPathIndex == 0)
                g_walker.WalkToCell(home_.first, home_.second);
            Frame();
        }
        return AtHome();
    }
    bool AtHome() const {
        return g_hero && g_hero->x == home_.first && g_hero->y == home_.second && g_hero->QueuedCount() == 0 &&
               g_hero->CountDir == -1;
    }
    // The player walks to and fro across the plaza (the view scrolls with
    // him): a click on the ground four cells south or north of him whenever he
    // stands (a click four cells east of him, where the open windows lie, never
    // moved him: a walk east and west only ever went west, until a wall stopped
    // him, and the case timed a still view).
    // True when it clicked.
    bool WalkStep() {
        if (!g_hero) return false;
        bool clicked = false;
        if (g_hero->QueuedCount() == 0 && g_hero->CountDir == -1 && ++rest_ > 2) {
            clicked = true;
            rest_ = 0;
            const int x = 430, y = walk_north_ ? 302 - 4 * 32 : 302 + 4 * 32;
            walk_north_ = !walk_north_;
            Move(x, y);
            g_app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
            Frame();
            g_app->SendMessage(WM_LBUTTONUP, 0, Point(x, y));
        }
        Frame();
        return clicked;
    }
    const std::vector<Person*>& People() const { return people_; }
    static int PersonsInWorld() {
        int n = 0;
        for (Person* p : g_persons) n += p && p->id != -1;
        return n;
    }

private:
    void Fail(const char* why) { std::fprintf(stderr, "bench_game_frame: %s\n", why); }
    template <class T>
    static bool Shown(const std::unique_ptr<T>& w) {
        return w && w->IsShown();
    }
    template <class F>
    bool Until(F&& done) {
        for (int k = 0; k < 3000 && !done(); ++k) {
            if (g_net && !g_net->HasIncoming()) g_net->WaitIncoming(10);
            Frame();
        }
        return done();
    }
    void Move(int x, int y) {
        WSetCursorPos(x, y);
        g_app->SendMessage(WM_MOUSEMOVE, 0, Point(x, y));
    }
    void Click(int x, int y) {
        Move(x, y);
        g_app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
        Frames(1);
        g_app->SendMessage(WM_LBUTTONUP, 0, Point(x, y));
        Frames(12);
    }
    void Key(int vkey, int ch) {
        g_app->SendMessage(WM_KEYDOWN, WPARAM(vkey), 1);
        if (ch) g_app->SendMessage(WM_CHAR, WPARAM(ch), 1);
        g_app->SendMessage(WM_KEYUP, WPARAM(vkey), LPARAM(0xC0000001u));
        Frames(1);
    }
    void Type(const std::string& text) {
        for (char c : text) Key((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : uint8_t(c), uint8_t(c));
    }
    void AltKey(char upper) {
        g_app->SendMessage(WM_SYSKEYDOWN, WPARAM(upper), LPARAM(0x20000001u));
        g_app->SendMessage(WM_SYSCHAR, WPARAM(upper - 'A' + 'a'), LPARAM(0x20000001u));
        g_app->SendMessage(WM_SYSKEYUP, WPARAM(upper), LPARAM(0xE0000001u));
        Frames(1);
    }
    // The road of the end-to-end tests in short: the server, the login, the
    // first character, the world.
    bool EnterWorld() {
        Frames(3);
        Click(173, 190);
        Click(400, 184);
        Click(731, 453);
        Click(400, 160);
        Type("wanderer");
        Key(0x09, 0);
        Type("secret1");
        Key(0x0D, '\r');
        if (!Until([] { return g_menuSelPerson && g_menuSelPerson->FilledCount() == 2; })) {
            Fail("no character list");
            return false;
        }
        Click(195, 150);
        Key(0x0D, '\r');
        if (!Until([] { return g_game && g_game->IsShown() && g_hero && g_hero->id == 1001; })) {
            Fail("the world did not open");
            return false;
        }
        if (!Until([] { return !g_net->HasIncoming() && (!g_game->ground || g_game->ground->State() == 0); })) {
            Fail("the world's records did not settle");
            return false;
        }
        Frames(15);
        return true;
    }

    std::string dir_;
    DemoScript script_;
    std::ostringstream log_;
    std::unique_ptr<DemoServer> server_;
    std::atomic<bool> stop_{false};
    std::thread serve_;
    bool started_ = false;
    std::vector<Actor> actors_;
    std::vector<Person*> people_;
    uint8_t record_[256] = {};
    bool walk_north_ = false;
    int rest_ = 0;
    std::pair<int, int> home_{-1, -1};
};

Session* g_session = nullptr;

// The composition a case is held on: changed tiles only (the canvas deferring
// its draws, as the client starts) or every frame whole. Before each frame the
// hold sets it and forgets the client's count of busy frames (WComposeChoice),
// so the choice never switches during the case; a frame that still ran on the
// other composition, or on another canvas, counts as switched, and a case with
// such a frame fails (its figure would mix two paths).
class Composition {
public:
    enum Kind { kChangedTiles, kWhole };
    explicit Composition(Kind kind) : canvas_(g_app->CurrentCanvas()), deferred_(kind == kChangedTiles) { held = this; }
    ~Composition() {
        held = nullptr;
        canvas_->SetDeferred(true);
        g_app->compose_choice = WComposeChoice{};
    }
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    void BeforeFrame() {
        g_app->compose_choice = WComposeChoice{};
        canvas_->SetDeferred(deferred_);
    }
    void AfterFrame() { switched_ += g_app->CurrentCanvas() != canvas_ || canvas_->Deferred() != deferred_; }
    // Fails the case when a frame switched (the warm-up frames included).
    void Check(benchmark::State& state) const {
        if (switched_ > 0)
            state.SkipWithError((std::to_string(switched_) + " frames left the case's composition").c_str());
    }

    static inline Composition* held = nullptr;

private:
    WCanvas* canvas_;
    bool deferred_;
    int switched_ = 0;
};

void Session::Frame() {
    for (Actor& a : actors_) {
        Person* p = people_[size_t(&a - actors_.data())];
        if (!p || p->QueuedCount() != 0 || p->CountDir >= 0) continue;
        std::vector<uint8_t>& r = a.away ? a.back : a.out;
        std::memcpy(record_, r.data(), r.size());
        DispatchServerMsg(record_, r.size());
        a.away = !a.away;
    }
    if (Composition::held) Composition::held->BeforeFrame();
    g_app->Idle();
    if (Composition::held) Composition::held->AfterFrame();
    g_now += kFrameMs;
}

// The actor counts measured: the last fills the person pool (the town's own
// persons included, 400 persons in all).
constexpr int kAllThePoolHolds = kPersonPoolSize;

// What a case's frames drew: the share of the tiles a frame recomposed (a
// frame composed whole counts them all), the share of frames composed whole,
// and the share of the added actors midway through a step.
class FrameCount {
public:
    void After(const WCanvas* canvas) {
        const WCanvas::ChangedTiles t = canvas->LastChanged();
        const int n = t.tiles_x * t.tiles_y;
        ++frames_;
        tiles_ += n;
        if (!t.known || !t.dirty) {
            redrawn_ += n;
            ++whole_;
        } else {
            redrawn_ += double(std::count_if(t.dirty, t.dirty + n, [](uint8_t d) { return d != 0; }));
        }
        for (const Person* p : g_session->People()) walking_ += p && p->CountDir >= 0;
        actors_ += double(g_session->People().size());
    }
    double Redrawn() const { return tiles_ > 0 ? 100.0 * redrawn_ / tiles_ : 0.0; }
    double Walking() const { return actors_ > 0 ? 100.0 * walking_ / actors_ : 0.0; }
    // Fails a case whose actors stood: on any path, a crowd that walks is
    // midway through a step in nine frames of ten and more.
    void CheckWalking(benchmark::State& state) const {
        if (actors_ > 0 && Walking() < 90.0) {
            char why[100];
            std::snprintf(why, sizeof why, "the actors walked in %.1f%% of their frames, not 90%% or more", Walking());
            state.SkipWithError(why);
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["redrawn_%"] = Redrawn();
        state.counters["whole_%"] = frames_ > 0 ? 100.0 * whole_ / frames_ : 0.0;
        state.counters["walking_%"] = Walking();
        state.counters["actors"] = g_session->Actors();
        state.counters["persons"] = Session::PersonsInWorld();
    }

private:
    double redrawn_ = 0, tiles_ = 0, walking_ = 0, actors_ = 0;
    int frames_ = 0, whole_ = 0;
};

// The band each actor count's changed share (`redrawn_%` of the frames
// composed from the changed tiles) keeps when the case holds its scene: a
// repetition outside it timed another scene (actors standing, a view
// scrolled), and fails. (The actors walking wholly under the sheet's and the
// bag's opaque backgrounds change no tile: 100 actors recompose about 28% of
// the tiles, 200 about 49%, the full pool about 53%.)
struct Band {
    int actors;
    double low, high;
};
constexpr Band kBands[] = {{0, 0.0, 1.0}, {100, 23.0, 35.0}, {200, 44.0, 60.0}, {kPersonPoolSize, 48.0, 66.0}};

void CheckBand(benchmark::State& state, const FrameCount& count) {
    for (const Band& b : kBands) {
        if (b.actors != state.range(0)) continue;
        const double share = count.Redrawn();
        if (share < b.low || share > b.high) {
            char why[160];
            std::snprintf(why, sizeof why, "the frames recomposed %.1f%% of the tiles, outside the case's %.0f-%.0f%%",
                          share, b.low, b.high);
            state.SkipWithError(why);
        }
    }
}

// The frames of a case with its scene held (its actors, as the case's
// argument says), each counted; with `held`, a frame that left the held
// composition fails the case.
FrameCount TimeHeldScene(benchmark::State& state, const Composition* held) {
    FrameCount count;
    if (!g_session->HoldScene(int(state.range(0)))) {
        state.SkipWithError("the player did not walk back to his first cell");
        return count;
    }
    const WCanvas* canvas = g_app->CurrentCanvas();
    for (auto _ : state) {
        g_session->Frame();
        count.After(canvas);
    }
    count.Report(state);
    if (held) held->Check(state);
    count.CheckWalking(state);
    return count;
}

// The client's frame as the player gets it: its own compose choice
// (WComposeChoice) decides each frame's composition, a crowd composed whole
// once a quarter of the tiles changed three frames in a row; `whole_%` says
// how many of the case's frames took that path.
void BM_GameFrame(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    TimeHeldScene(state, nullptr);
    state.counters["lines_MB"] = double(WSprite::LineBytes()) / double(1 << 20);  // decoded sprite lines held
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(100)->Arg(200)->Arg(kAllThePoolHolds)->Unit(benchmark::kMillisecond);

// The same frames held on the composition of the changed tiles: the scene's
// own share of change, checked against its band.
void BM_GameFrameChanged(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    const Composition held(Composition::kChangedTiles);
    CheckBand(state, TimeHeldScene(state, &held));
}
BENCHMARK(BM_GameFrameChanged)->Arg(0)->Arg(100)->Arg(200)->Arg(kAllThePoolHolds)->Unit(benchmark::kMillisecond);

// The frame the canvas composes whole, every draw as it comes (its changed-
// only composition turned off): what the frame cost before it.
void BM_GameFrameWhole(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    const Composition held(Composition::kWhole);
    TimeHeldScene(state, &held);
}
BENCHMARK(BM_GameFrameWhole)->Arg(0)->Arg(100)->Arg(kAllThePoolHolds)->Unit(benchmark::kMillisecond);

// The player walking to and fro with 100 actors about, composed from the
// changed tiles (the view scrolls, so most frames change every tile) and
// composed whole.
void BM_GameFrameWalking(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    const Composition held(state.range(0) ? Composition::kWhole : Composition::kChangedTiles);
    if (!g_session->HoldScene(100)) return state.SkipWithError("the player did not walk back to his first cell");
    // The cells the player stepped onto: a case where he stood still for a
    // hundred frames and more timed a still view, not a walking one, and fails
    // (a step takes a few frames: a short trial run may have none).
    int steps = 0;
    for (auto _ : state) {
        const int x = g_hero ? g_hero->x : 0, y = g_hero ? g_hero->y : 0;
        g_session->WalkStep();
        steps += g_hero && (g_hero->x != x || g_hero->y != y);
    }
    state.counters["steps"] = steps;
    held.Check(state);
    if (steps == 0 && state.iterations() >= 100) state.SkipWithError("the player did not walk");
}
BENCHMARK(BM_GameFrameWalking)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame's draws onto the game's canvas as SDL2 surfaces, front first: each
// picture the canvas was handed (an object, a canvas, a glyph, a picture of
// lines; loose rows one under another as one) becomes a surface of its
// bounding box, as an SDL2 program would hold it: opaque RGB565 when every
// pixel is solid, RGB565 with a colour key when its pixels are solid or
// empty, ARGB8888 blended otherwise, each run-length encoded.
class FrameDraws : public WCanvas::Watcher {
public:
    struct Picture {
        SDL_Surface* surface;
        SDL_Rect at;
    };
    ~FrameDraws() override {
        for (Picture& p : pictures_) SDL_FreeSurface(p.surface);
    }
    void Row(int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas, unsigned a,
             bool key) override {
        if (n <= 0 || a == 0) return;
        const Kind kind{colours == nullptr, c, alphas == nullptr, a, key};
        if (!open_ && !(loose_ && x == last_.x && n == last_.n && y == last_.y + 1 && kind == kind_)) {
            Close();
            loose_ = true;
            kind_ = kind;
        }
        last_ = {x, y, n, argb_.size()};
        rows_.push_back(last_);
        for (int i = 0; i < n; ++i) {
            const uint16_t p = colours ? colours[i] : c;
            unsigned al = alphas ? alphas[i] : 255u;
            al = (al * std::min(a, 255u) + 127) / 255;
            if (key && p == 0xF81F) al = 0;
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            argb_.push_back(al << 24 | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2));
        }
    }
    void BeginPicture() override {
        Close();
        open_ = true;
    }
    void EndPicture() override {
        Close();
        open_ = false;
    }
    void Cleared(uint16_t pixel) override { clear = pixel; }

    uint16_t clear = 0;
    const std::vector<Picture>& Pictures() const { return pictures_; }
    int Solid() const { return solid_; }
    int Keyed() const { return keyed_; }
    int Blended() const { return blended_; }

private:
    struct Kind {
        bool one_colour;
        uint16_t c;
        bool solid;
        unsigned a;
        bool key;
        bool operator==(const Kind&) const = default;
    };
    struct Span {
        int x, y, n;
        size_t at;
    };
    void Close() {
        loose_ = false;
        if (rows_.empty()) return;
        int x0 = rows_[0].x, y0 = rows_[0].y, x1 = x0, y1 = y0;
        for (const Span& r : rows_) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.n);
            y1 = std::max(y1, r.y + 1);
        }
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint32_t> box(size_t(w) * size_t(h), 0);
        for (const Span& r : rows_)
            for (int i = 0; i < r.n; ++i) {
                uint32_t& d = box[size_t(r.y - y0) * size_t(w) + size_t(r.x - x0 + i)];
                if (d >> 24 == 0) d = argb_[r.at + size_t(i)];  // the first drawn stays in front
            }
        rows_.clear();
        argb_.clear();
        bool solid = true, two_levels = true, drawn = false;
        for (uint32_t v : box) {
            const uint32_t al = v >> 24;
            solid = solid && al == 255;
            two_levels = two_levels && (al == 0 || al == 255);
            drawn = drawn || al != 0;
        }
        if (!drawn) return;
        SDL_Surface* s = nullptr;
        if (two_levels) {
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
            std::vector<bool> used(65536, false);
            for (uint32_t v : box) used[To565(v)] = true;
            uint16_t key = 0xF81F;
            while (!solid && used[key]) ++key;
            for (int y = 0; y < h; ++y) {
                auto* row =
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
                for (int x = 0; x < w; ++x) {
                    const uint32_t v = box[size_t(y) * size_t(w) + size_t(x)];
                    row[x] = v >> 24 ? To565(v) : key;
                }
            }
            if (!solid) SDL_SetColorKey(s, SDL_TRUE, key);
            ++(solid ? solid_ : keyed_);
        } else {
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                            &box[size_t(y) * size_t(w)], size_t(w) * sizeof(uint32_t));
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            ++blended_;
        }
        SDL_SetSurfaceRLE(s, 1);
        pictures_.push_back({s, SDL_Rect{x0, y0, w, h}});
    }
    static uint16_t To565(uint32_t v) {
        return uint16_t(((v >> 19) & 31) << 11 | ((v >> 10) & 63) << 5 | ((v >> 3) & 31));
    }

    std::vector<Picture> pictures_;
    std::vector<Span> rows_;
    std::vector<uint32_t> argb_;
    bool open_ = false, loose_ = false;
    Span last_{};
    Kind kind_{};
    int solid_ = 0, keyed_ = 0, blended_ = 0;
};

// Peer baseline: every picture of one frame with its actors, as the frame drew
// it, blitted by SDL2 back to front into the area the player sees (the rest of
// the canvas is never shown), over the colour the frame ends with. `same_%`
// is the share of the area's pixels equal to the frame's own.
void BM_SdlWholeFrame(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    if (!g_session->HoldScene(int(state.range(0))))
        return state.SkipWithError("the player did not walk back to his first cell");
    WCanvas* back = g_app->CurrentCanvas();
    FrameDraws draws;
    back->SetWatcher(&draws);
    g_session->Frame();
    back->SetWatcher(nullptr);
    SDL_Rect view{back->OriginX(), back->OriginY(), 800, 600};
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, back->GetW(), back->GetH(), 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetClipRect(screen, &view);
    const std::vector<FrameDraws::Picture>& pictures = draws.Pictures();
    const auto compose = [&] {
        SDL_FillRect(screen, &view, draws.clear);
        for (size_t k = pictures.size(); k-- > 0;) {
            SDL_Rect r = pictures[k].at;
            SDL_BlitSurface(pictures[k].surface, nullptr, screen, &r);
        }
    };
    compose();  // the run-length encodings made before timing
    // SDL2 blends by its own rounding: `near_%` counts the pixels whose channels
    // all lie within a sixteenth of their range of the frame's.
    size_t same = 0, near = 0;
    for (int y = view.y; y < view.y + view.h; ++y)
        for (int x = view.x; x < view.x + view.w; ++x) {
            const uint16_t a =
                static_cast<const uint16_t*>(screen->pixels)[size_t(y) * size_t(screen->pitch / 2) + size_t(x)];
            const uint16_t b = back->PixelAt(x, y);
            same += a == b;
            near += std::abs((a >> 11) - (b >> 11)) <= 2 && std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) <= 4 &&
                    std::abs((a & 31) - (b & 31)) <= 2;
        }
    for (auto _ : state) {
        compose();
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["pictures"] = double(pictures.size());
    state.counters["solid"] = draws.Solid();
    state.counters["keyed"] = draws.Keyed();
    state.counters["blended"] = draws.Blended();
    state.counters["same_%"] = 100.0 * double(same) / double(view.w * view.h);
    state.counters["near_%"] = 100.0 * double(near) / double(view.w * view.h);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_SdlWholeFrame)->Arg(0)->Arg(100)->Arg(kAllThePoolHolds)->Unit(benchmark::kMillisecond);

// Peer baseline: the actors' sprites of one frame, each layer's frame at its
// place with the actor's palette, as RLE colour-keyed RGB565 surfaces blitted
// back to front by SDL2 over a ground fill.
void BM_SdlActorSprites(benchmark::State& state) {
    if (!g_session || !g_session->ok) return state.SkipWithError("no game session");
    if (!g_session->HoldScene(int(state.range(0))))
        return state.SkipWithError("the player did not walk back to his first cell");
    const WCanvas* back = g_app->CurrentCanvas();
    const int ox = back->OriginX(), oy = back->OriginY();
    struct Blit {
        SDL_Surface* surface;
        SDL_Rect at;
    };
    std::vector<Blit> blits;  // front first
    for (Person* p : g_session->People()) {
        int u = 0, t = 0;
        mapact::ScreenAnchor(*p, &u, &t);
        for (int k = 0; k < Person::kLayers; ++k) {
            const int layer = p->order[k];
            if (layer < 0 || layer >= Person::kLayers) continue;
            const TcpSpriteSet* set = p->LayerSet(layer);
            const WSprite* frame = set ? set->Frame(p->cur_dir, p->cur_frame) : nullptr;
            if (!frame || !frame->IsValid()) continue;
            WSprite over;
            over.Create(p->palette[layer], frame->Data(), frame->Size());
            std::vector<uint16_t> pix;
            std::vector<uint8_t> alpha;
            over.Decode(pix, alpha);
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, over.GetW(), over.GetH(), 16, SDL_PIXELFORMAT_RGB565);
            if (!s) continue;
            const uint16_t key = 0xF81F;
            for (int y = 0; y < over.GetH(); ++y) {
                auto* row =
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
                for (int x = 0; x < over.GetW(); ++x) {
                    const size_t i = size_t(y) * size_t(over.GetW()) + size_t(x);
                    row[x] = alpha[i] >= 128 ? pix[i] : key;
                }
            }
            SDL_SetColorKey(s, SDL_TRUE, key);
            SDL_SetSurfaceRLE(s, 1);
            blits.push_back({s, SDL_Rect{ox + u - over.AnchorX(), oy + t - over.AnchorY(), 0, 0}});
        }
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, back->GetW(), back->GetH(), 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, back->GetW(), back->GetH(), 16, SDL_PIXELFORMAT_RGB565);
    SDL_FillRect(ground, nullptr, 0x4208);
    for (Blit& b : blits) {  // the RLE encodings made before timing
        SDL_Rect r = b.at;
        SDL_BlitSurface(b.surface, nullptr, screen, &r);
    }
    for (auto _ : state) {
        SDL_BlitSurface(ground, nullptr, screen, nullptr);
        for (size_t k = blits.size(); k-- > 0;) {
            SDL_Rect r = blits[k].at;
            SDL_BlitSurface(blits[k].surface, nullptr, screen, &r);
        }
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = double(blits.size());
    for (Blit& b : blits) SDL_FreeSurface(b.surface);
    SDL_FreeSurface(ground);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_SdlActorSprites)->Arg(100)->Arg(kAllThePoolHolds)->Unit(benchmark::kMillisecond);

// Peer baseline: one frame's pixels copied.
void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint16_t> src(size_t(992) * 728, 0x4208), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Session session;
    g_session = &session;
    const std::string pool = std::to_string(kAllThePoolHolds);
    const int rc = bench::RunWithRatios(
        argc, argv,
        {
            // the frame as the player gets it: the client's own choice of composition
            {"frame with 100 actors vs SDL2 composing the same frame", "BM_GameFrame/100", "BM_SdlWholeFrame/100", 1.5,
             false, "", "whole_%"},
            {"frame with no actors vs SDL2 composing the same frame", "BM_GameFrame/0", "BM_SdlWholeFrame/0", 0, false,
             "", "whole_%"},
            {"frame with a full pool vs SDL2 composing the same frame", "BM_GameFrame/" + pool,
             "BM_SdlWholeFrame/" + pool, 1.5, false, "", "whole_%"},
            {"frame with 100 actors vs SDL2 of their sprites alone", "BM_GameFrame/100", "BM_SdlActorSprites/100", 1.5,
             false, "", "whole_%"},
            {"frame with a full pool vs SDL2 of their sprites alone", "BM_GameFrame/" + pool,
             "BM_SdlActorSprites/" + pool, 0, false, "", "whole_%"},
            {"frame with no actors vs memcpy of a frame", "BM_GameFrame/0", "BM_MemcpyFrame", 2.0, true, "",
             "redrawn_%"},
            // cost growing at most linearly: twice the actors, at most twice the time
            {"100 actors vs none", "BM_GameFrame/100", "BM_GameFrame/0", 0, true},
            {"200 actors vs 100", "BM_GameFrame/200", "BM_GameFrame/100", 2.0, true},
            {"a full pool vs 100 actors", "BM_GameFrame/" + pool, "BM_GameFrame/100", 4.0, true},
            // what an actor adds to the frame the player gets
            {"an actor's cost in the frame with 100 actors", "BM_GameFrame/100", "BM_GameFrame/0", 8.0, false,
             "actors"},
            {"an actor's cost in the frame with a full pool", "BM_GameFrame/" + pool, "BM_GameFrame/0", 8.0, false,
             "actors"},
            // the two compositions, each held on the same scenes
            {"changed tiles alone vs composed whole, no actors", "BM_GameFrameChanged/0", "BM_GameFrameWhole/0", 0,
             false, "", "redrawn_%"},
            {"changed tiles alone vs composed whole, 100 actors", "BM_GameFrameChanged/100", "BM_GameFrameWhole/100", 0,
             false, "", "redrawn_%"},
            {"changed tiles alone vs composed whole, a full pool", "BM_GameFrameChanged/" + pool,
             "BM_GameFrameWhole/" + pool, 0, false, "", "redrawn_%"},
            {"the client's path vs composed whole, 100 actors", "BM_GameFrame/100", "BM_GameFrameWhole/100", 0, false,
             "", "whole_%"},
            {"walking view vs composed whole", "BM_GameFrameWalking/whole:0", "BM_GameFrameWalking/whole:1", 1.0},
            {"an actor's cost with 100 actors, changed tiles alone", "BM_GameFrameChanged/100", "BM_GameFrameChanged/0",
             0, false, "actors"},
            {"an actor's cost with 100 actors, composed whole", "BM_GameFrameWhole/100", "BM_GameFrameWhole/0", 0,
             false, "actors"},
            {"an actor's cost with a full pool, composed whole", "BM_GameFrameWhole/" + pool, "BM_GameFrameWhole/0", 0,
             false, "actors"},
        },
        bench::Time::Processor);
    g_session = nullptr;
    return rc;
}
