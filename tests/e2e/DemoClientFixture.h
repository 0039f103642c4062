// The demo client under test: the client's own start-up on a copy of the built
// demo data, the demo server on loopback, and window messages only (clicks at
// screen coordinates, keys, typed text) through the main window's input
// routing. Frames are stepped one by one on the fake clock; the only waits are
// for the server's answers. The road and the tour tests share it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "control/MainBar.h"
#include "control/MapActions.h"
#include "control/Walking.h"
#include "core/MissingData.h"
#include "engine/WApplication.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "engine/WPixel.h"
#include "engine/WScreenshot.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "records/DispatchServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/MapRenderThread.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "support/DemoServerFixture.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/FrameChecks.h"
#include "support/FrameStopwatch.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "support/WindowFootprint.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "ui/TextButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTips.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOrg.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuRepair.h"

namespace demo_client {

namespace fs = std::filesystem;

inline const char* const kScreens = "docs/screens";
// The tours' own pictures (their goldens), under the source folder.
inline const char* const kTour = "tests/e2e/tour";
// The ids of Garrick the smith and of the meadow's goblins, whom several tours meet.
constexpr int32_t kGarrick = 3002, kGoblin = 0xFA1;
// The road draws the same pixels on every run; the tolerance leaves room for
// another FreeType's anti-aliasing, while a missing control or text (a few
// thousand pixels) fails.
constexpr golden::Tolerance kScreenTolerance{24, 0.002};
constexpr uint32_t kFrameMs = 1000 / WApplication::kFrameRate;
constexpr int kAnswerTimeoutMs = 20000;                          // generous: the sanitizer builds are slow
constexpr int kAnswerFrames = kAnswerTimeoutMs / int(kFrameMs);  // the same span of the game's time

constexpr int kVkReturn = 0x0D;
constexpr int kVkBack = 0x08;
constexpr int kVkEnd = 0x23;
constexpr int kVkTab = 0x09;
constexpr int kVkEscape = 0x1B;
constexpr int kCarryMode = 16;  // the cursor holds a bag item

using input_test::Point;
using window_test::Apart;

using demo_text::WithoutRecentServers;

// `from` in `text` replaced by `to` (a fixture's change to the demo's script);
// the test fails when the demo no longer has it.
inline std::string Changed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the demo's script has no\n" << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class DemoClientFixture : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        ASSERT_TRUE(fs::exists(kDemoDir + "/menu/share.dat") && fs::exists(kDemoDir + "/map/001.dat"))
            << "the demo data is missing: build the 'demo' target first";
        // The client writes into its program folder (settings, logs): it runs on a copy.
        fs::copy(kDemoDir, dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Nothing a player saved: the settings are the demo's own (a client run
        // with --data on the pristine set saves its settings there).
        ASSERT_TRUE(ReadFile("vd.ini") == demo_test::SourceFile("data/demo/vd.ini"))
            << kDemoDir << "/vd.ini is not data/demo/vd.ini (a client saved its settings there): remake the set with "
            << "rm -rf " << kDemoDir << " && cmake --build --preset " << fs::path(VD_BINARY_DIR).filename().string()
            << " --target demo";

        std::string error;
        ASSERT_TRUE(server.Start(ServerScript(), &error)) << error;
        // The demo's server list names this server only, as scripts/run.sh writes it.
        WriteFile("server.lst",
                  "[Demo]\r\n127.0.0.1\r\nDemo_Town 127.0.0.1 " + std::to_string(server.Port()) + " 0 1\r\n[END]\r\n");
        WriteFile("vd.ini", WithoutRecentServers(ReadFile("vd.ini")));
        BeforeStart();

        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
        WResetBackend();
        InstallFakeClock(100000);
        SRand(7);
        // Every data file the client misses on the way is noted from here on.
        ClearMissingDataReport();
        int exitCode = 0;
        ASSERT_TRUE(StartClient(nullptr, "", &exitCode)) << "the start-up ended with " << exitCode;
        started = true;
        // The start-up seeds the randomness from the time of day: the test's own seed again.
        SRand(7);
        // What the engine's loop does before its first frame.
        ASSERT_TRUE(g_app->AfterCreate());
    }
    // What a fixture changes in the program folder before the client starts.
    virtual void BeforeStart() {}
    // The script the server runs: the demo's (a fixture may change a block).
    virtual std::string ServerScript() { return demo_test::WithoutTimedBlocks(demo_test::DemoScriptText()); }
    void TearDown() override {
        // The demo supplies every picture, animation, table and text the client asks for.
        EXPECT_EQ(MissingDataReportText(), "") << "data files the demo lacks (file (who asked): why) are listed above";
        if (g_net) g_net->Close();
        server.Stop();
        if (started) EndClient();
        RemoveFakeClock();
        GlobalsFixture::TearDown();
        WResetBackend();
    }

    // ---- the loop's work, one frame at a time ----
    // Every frame is watched by the frame checks (texts in English and
    // readable, the view on its canvas, the ground after a map change as a
    // fresh login draws it).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            checks.BeginFrame();
            if (frame_ms) {
                const FrameStopwatch watch;
                g_app->Idle();
                frame_ms(watch.Ms());
            } else {
                g_app->Idle();
            }
            CheckArrow();
            if (WCanvas* c = g_app->CurrentCanvas()) {
                checks.EndFrame(*c);
                checks.CheckPresented(*c);
            }
            CheckGround();
            g_fakeNow += kFrameMs;
        }
    }
    // The ground check: after each map change (a gate, waking up in town, a
    // new login, a jump) and after each new pre-rendered ground that follows,
    // once the ground has settled, the view's ground equals a fresh login's.
    void CheckGround() {
        if (!g_game || !g_game->IsShown() || !g_roleAttr || !g_game->ground) {
            ground_map = -1;  // back at the login: the next entry is checked
            return;
        }
        // A jump of the hero (waking up on the plaza, a gate within a map) is
        // checked like a new map.
        if (g_hero && std::abs(g_hero->x - ground_hero_x) + std::abs(g_hero->y - ground_hero_y) > 3) ground_map = -1;
        if (g_hero) ground_hero_x = g_hero->x, ground_hero_y = g_hero->y;
        if (!GroundSettled()) return;
        const int flips = g_game->ground->Flips();
        if (g_roleAttr->map_id == ground_map && flips == ground_flips) return;
        const bool changed = g_roleAttr->map_id != ground_map;
        ground_map = g_roleAttr->map_id;
        ground_flips = flips;
        const std::string differs = frame_checks::GroundAgainstFresh(*g_game);
        if (!differs.empty() && ground_failures++ == 0)
            ADD_FAILURE() << "map " << ground_map << (changed ? ", on arrival" : ", after the view moved on") << ": "
                          << differs;
    }
    // The arrow check: where the hand put the pointer over the game area, the
    // frame drew the game's arrow (not the system's pointer), at that place.
    void CheckArrow() {
        const GameCursor* arrow = ShellCursor();
        if (!arrow || !g_app || hand.app != g_app) return;
        if (!(hand.x > 0 && hand.x < 800 && hand.y > 0 && hand.y < 600)) return;  // the system's pointer shows
        std::string fault;
        if (g_app->windowed && g_app->cursor_shown)
            fault = "the system's pointer shows over the game";
        else if (arrow->mouse_x != hand.x || arrow->mouse_y != hand.y)
            fault = "the arrow was drawn at (" + std::to_string(arrow->mouse_x) + ", " +
                    std::to_string(arrow->mouse_y) + ")";
        if (!fault.empty() && hand.failures++ == 0)
            ADD_FAILURE() << "the pointer is at (" << hand.x << ", " << hand.y << "): " << fault;
    }
    // Runs frames until `done` holds, waiting (a little) for the server's
    // records before each; false when it did not come to hold in time. In
    // time means both on the real clock (for what the server does) and in the
    // game's own time, counted in frames (for what the client plays out frame
    // by frame: a walk, an animation), whichever lasts longer: a loaded
    // machine draws its frames slowly, and a walk of a dozen cells then takes
    // longer than the real clock's deadline.
    template <class F>
    bool FramesUntil(F&& done, int wait_ms = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        int frames = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline && frames >= kAnswerFrames) return false;
            if (g_net && !g_net->HasIncoming()) g_net->WaitIncoming(wait_ms);
            Frames(1);
            ++frames;
        }
        return true;
    }

    // ---- window messages, as the window delivers them ----
    // The hand: the pointer travels to a point as a mouse reports it, several
    // motion messages a frame through the points between (the window takes a
    // frame's messages in at once, its cursor where the last one left it),
    // and the buttons it holds come with each message.
    static constexpr int kHandStep = 40;          // pixels between two motion messages, at most
    static constexpr int kHandMovesPerFrame = 3;  // motion messages a frame while travelling
    struct Hand {
        int x = 0, y = 0;              // where the last mouse message put the pointer
        WPARAM held = 0;               // MK_ bits of the buttons held
        const MainApp* app = nullptr;  // the client the messages went to (a new start knows nothing of them)
        int failures = 0;
    } hand;
    // One frame's mouse messages, as the window delivers them.
    void HandMessages(const std::vector<WMsg>& msgs) {
        if (msgs.empty()) return;
        WSetCursorPos(LParamX(msgs.back().lParam), LParamY(msgs.back().lParam));
        for (const WMsg& m : msgs) {
            hand.x = LParamX(m.lParam);
            hand.y = LParamY(m.lParam);
            hand.app = g_app;
            g_app->SendMessage(m.msg, m.wParam, m.lParam);
        }
    }
    // Carries the pointer to `target()` (asked again each frame: a figure
    // walks on while the hand travels). The frame of the last moves is left
    // to the caller, so that a press sent next comes in the same frame.
    template <class Target>
    void Reach(Target&& target) {
        for (int frame = 0;; ++frame) {
            const auto [tx, ty] = target();
            std::vector<WMsg> msgs;
            int x = hand.x, y = hand.y;
            // A pointer already there still reports a move.
            while (int(msgs.size()) < kHandMovesPerFrame && (x != tx || y != ty || (frame == 0 && msgs.empty()))) {
                const int d = std::max(std::abs(tx - x), std::abs(ty - y));
                if (d <= kHandStep) {
                    x = tx, y = ty;
                } else {
                    x += (tx - x) * kHandStep / d;
                    y += (ty - y) * kHandStep / d;
                }
                msgs.push_back(WMsg{WM_MOUSEMOVE, hand.held, Point(x, y)});
            }
            HandMessages(msgs);
            if (x == tx && y == ty) return;
            if (frame >= 100) {
                ADD_FAILURE() << "the hand did not reach (" << tx << ", " << ty << ")";
                return;
            }
            Frames(1);
        }
    }
    // A point that stays where it is.
    static auto At(int x, int y) {
        return [x, y] { return std::pair{x, y}; };
    }
    void Move(int x, int y) { Reach(At(x, y)); }
    // A click on a row of a menu, as a hand goes into a menu that opened beside
    // the row it rests on: along that row first (a slant would cross the rows
    // below or above it, each opening its own menu), then to the row.
    void Across(int x, int y, int settle = 12) {
        Move(x, hand.y);
        Click(x, y, settle);
    }
    // A button pressed or released where the pointer is.
    void Button(uint32_t msg, WPARAM bit, bool down) {
        hand.held = down ? (hand.held | bit) : (hand.held & ~bit);
        HandMessages({WMsg{msg, hand.held, Point(hand.x, hand.y)}});
    }
    // A left click: move, press, a frame, release; then `settle` frames (by
    // default enough that the next click at the same point is no double click).
    void Click(int x, int y, int settle = 12) { Press(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, x, y, settle); }
    void RightClick(int x, int y, int settle = 12) { Press(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, x, y, settle); }
    void Press(uint32_t down, uint32_t up, WPARAM held, int x, int y, int settle) {
        PressAt(down, up, held, At(x, y), settle);
    }
    // A click on a target that may move while the hand travels to it.
    template <class Target>
    void PressAt(uint32_t down, uint32_t up, WPARAM held, Target&& target, int settle = 12) {
        Reach(target);
        Button(down, held, true);
        Frames(1);
        Button(up, held, false);
        Frames(settle);
    }
    void Key(int vkey, int ch) {
        g_app->SendMessage(WM_KEYDOWN, WPARAM(vkey), 1);
        if (ch) g_app->SendMessage(WM_CHAR, WPARAM(ch), 1);
        g_app->SendMessage(WM_KEYUP, WPARAM(vkey), LPARAM(0xC0000001u));
        Frames(1);
    }
    // Typed text: each character as its key (letters by their upper-case code).
    void Type(const std::string& text) {
        for (char c : text) {
            const int vkey = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : uint8_t(c);
            Key(vkey, uint8_t(c));
        }
    }

    // The presented frame against <folder>/<name>.png (by default the README's
    // pictures in docs/screens/).
    void Screen(const std::string& name, const std::string& folder = kScreens) {
        std::vector<uint16_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(WGetLastFrame(pixels, w, h)) << "no frame presented before " << name;
        RgbaImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.Set(x, y, PixelToRgb(pixels[size_t(y) * size_t(w) + size_t(x)]));
        golden::Check(image, name, folder, kScreenTolerance);
    }
    // The presented frame's pixels inside a rectangle, row by row.
    std::vector<uint16_t> Area(int left, int top, int width, int height) {
        std::vector<uint16_t> pixels, area;
        int w = 0, h = 0;
        if (!WGetLastFrame(pixels, w, h)) return area;
        for (int y = std::max(0, top); y < std::min(h, top + height); ++y)
            for (int x = std::max(0, left); x < std::min(w, left + width); ++x)
                area.push_back(pixels[size_t(y) * size_t(w) + size_t(x)]);
        return area;
    }
    // A key held with Alt, as the window delivers it.
    void AltKey(char letter) {
        const int upper = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
        g_app->SendMessage(WM_SYSKEYDOWN, WPARAM(upper), LPARAM(0x20000001u));
        g_app->SendMessage(WM_SYSCHAR, WPARAM(upper - 'A' + 'a'), LPARAM(0x20000001u));
        g_app->SendMessage(WM_SYSKEYUP, WPARAM(upper), LPARAM(0xE0000001u));
        Frames(1);
    }

    // The server log's length now: the mark an action's answer is counted
    // from. The count of records the client has taken is noted with it, so
    // that Answered can tell when the client has taken the answer.
    size_t Mark() {
        const size_t at = server.Log().size();
        marks_.emplace_back(at, QueuedRecordsTaken());
        return at;
    }
    // Waits until the server log after `mark` holds `text` and at least
    // `records` sent records after it, then runs frames until the client has
    // taken every record the server sent after the mark (when the mark came
    // from Mark), or at least has none waiting. False, with the failure
    // naming what was awaited, when either did not come in time.
    bool Answered(size_t mark, const std::string& text, int records) {
        if (!server.WaitForLog(text, kAnswerTimeoutMs, records, mark)) {
            ADD_FAILURE() << "the server did not receive " << text << "or did not answer it with " << records
                          << " records; server log after the action:\n"
                          << server.Log().substr(std::min(mark, server.Log().size()));
            return false;
        }
        return Taken(mark, text);
    }
    // Runs frames until the client has taken every record the server logged
    // after `mark` (a mark from Mark; for another, until none is waiting).
    // `what` names the action in the failure.
    bool Taken(size_t mark, const std::string& what) {
        uint64_t taken_at_mark = 0;
        bool known = false;
        for (auto it = marks_.rbegin(); it != marks_.rend() && !known; ++it)
            if (it->first == mark) taken_at_mark = it->second, known = true;
        if (!known) {
            if (FramesUntil([] { return !g_net || !g_net->HasIncoming(); })) return true;
            ADD_FAILURE() << "the client did not take the answer to " << what;
            return false;
        }
        const std::string log = server.Log();
        uint64_t sent = 0;
        for (size_t at = log.find("-> record ", mark); at != std::string::npos; at = log.find("-> record ", at + 1))
            ++sent;
        if (FramesUntil([&] { return QueuedRecordsTaken() - taken_at_mark >= sent; })) return true;
        ADD_FAILURE() << "the client took " << QueuedRecordsTaken() - taken_at_mark << " of the " << sent
                      << " records the server sent after " << what << "; server log after it:\n"
                      << log.substr(mark);
        return false;
    }

    // The server's answer to the line the client sends when a new connection
    // greets it, taken in the same frames on every run: waits (on the real
    // clock) for the greeting, runs a frame (more only while the greeting is
    // still on its way) until the line has reached the server, then waits for
    // the `records` of the answer. `mark` is the log's length before the
    // action that connected.
    bool AnswerOnNewConnection(size_t mark, const std::string& line, int records) {
        if (!server.WaitForLog("client connected\n", kAnswerTimeoutMs, 1, mark)) {
            ADD_FAILURE() << "no connection greeted; server log:\n" << server.Log();
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
        while (!server.WaitForLog(line, 50, 0, mark)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the server did not receive " << line << "server log:\n" << server.Log();
                return false;
            }
            Frames(1);
        }
        // (Its answer comes on the new connection: what it takes is waited
        // for by the caller, on what it shows.)
        if (!server.WaitForLog(line, kAnswerTimeoutMs, records, mark)) {
            ADD_FAILURE() << "the server did not answer " << line << "server log:\n" << server.Log();
            return false;
        }
        return true;
    }

    // A click on the middle of a window's button.
    template <class Window, class Button>
    void ClickButton(const Window& window, const Button& button, int settle = 12) {
        Click(window.x + button.geom.x + button.geom.w / 2, window.y + button.geom.y + button.geom.h / 2, settle);
    }

    // A point of the person's body box, searched upward from the feet, where
    // the frame drew the person last.
    static std::optional<std::pair<int, int>> BodyPoint(const Person& person) {
        int u = 0, t = 0;
        mapact::ScreenAnchor(person, &u, &t);
        int body = t;
        while (body > t - 150 && !mapact::InBody(person, u, body)) --body;
        if (!mapact::InBody(person, u, body)) return std::nullopt;
        return std::pair{u, body - 4};
    }
    // The hand follows the person (who may walk on) to that point.
    auto Following(const Person& person) {
        return [this, &person] { return BodyPoint(person).value_or(std::pair{hand.x, hand.y}); };
    }
    // A click on a point of the person's body box.
    void ClickPerson(const Person& person) {
        ASSERT_TRUE(BodyPoint(person)) << "no body box above the feet of " << person.id;
        PressAt(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, Following(person));
    }

    // A click on the middle of the stall sign over `keeper`, where the frame
    // drew it, once the pointer resting there has lit it.
    void ClickStallSign(Person& keeper) {
        ASSERT_TRUE(FramesUntil([&] { return keeper.shopflag == 1 && g_personPaint.PlacedOf(keeper.shopname, false); }))
            << "no sign over " << keeper.id;
        const LabelBox& sign = *g_personPaint.PlacedOf(keeper.shopname, false);
        const int u = (sign.left + sign.right) / 2 - g_personScene.view_x;
        const int y = (sign.top + sign.bottom) / 2 - g_personScene.view_y;
        ASSERT_EQ(g_game->PersonAtPoint(u, y), &keeper)
            << "the middle of the sign at (" << u << ", " << y << ") is not the keeper's";
        Move(u, y);
        ASSERT_TRUE(FramesUntil([&] { return keeper.shoptrans != 0; })) << "the sign is not lit under the pointer";
        Click(u, y);
    }

    // Marks a person with a right click on its body, the pointer resting on
    // it first (the press marks the person under it): the selection that
    // skills and pets aim at.
    void MarkPerson(Person& person) {
        Reach(Following(person));
        ASSERT_TRUE(FramesUntil([&] { return g_personScene.hover_person == &person; }));
        PressAt(WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, Following(person));
        ASSERT_EQ(ValidSelection(), &person) << "the right click did not mark " << person.id;
    }
    // Walks the hero with a click on the cell (x, y) of the screen's centre
    // row and column offsets, and waits until it stands there.
    void WalkTo(int x, int y, const char* what) {
        const auto cell = [x, y] { return std::pair{430 + (x - g_hero->x) * 48, 302 - (y - g_hero->y) * 32}; };
        // A press on a townsperson passing over the cell is a look, and a
        // press soon after the last walk line, or before the server answered
        // it, is ignored (a player's hand is slower than the frames here):
        // the hand rests on the cell until nobody but the hero stands under
        // it and a walk is due.
        Reach(cell);
        ASSERT_TRUE(FramesUntil([&] {
            const auto [u, v] = cell();
            const Person* under = g_game->PersonAtPoint(u, v);
            return (!under || under == g_hero) && g_walker.WalkDue(timeGetTime()) && !g_roleAttr->walk_pending;
        })) << "somebody stands on the cell the hero is to walk "
            << what << ", or no walk is due";
        PressAt(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, cell);
        ASSERT_TRUE(FramesUntil([&] { return g_hero->x == x && g_hero->y == y && g_hero->CountDir == -1; }))
            << "the hero did not walk " << what << "; server log:\n"
            << server.Log();
    }

    // From the plaza up the dirt path to the meadow's fence gate, then next to
    // the goblin that stands at (48, 52).
    void WalkUpToTheGoblin() {
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "to the gate"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(49, 52, "up to the goblin"));
    }
    // The demo server's fight clock held by the test (still until a step moves
    // it), the first character in the world, and out beside the goblin.
    void EnterBesideTheGoblin(std::atomic<int64_t>& fight) {
        server.Game().SetClock([&fight] { return fight.load(); });
        ASSERT_NO_FATAL_FAILURE(EnterWorld());
        ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    }
    // Frames until `done`, the fight clock moving on by a frame's time with
    // each, so that the server's fights keep pace with the frames.
    template <class F>
    bool PacedUntil(std::atomic<int64_t>& fight, F&& done) {
        return FramesUntil(
            [&] {
                fight += kFrameMs;
                return done();
            },
            2);
    }

    // Talks to an NPC (its dialogue opens on "look <id in hex>#") and picks
    // option `option` of its dialogue, which sends `line`; then waits for the
    // `records` of the server's answer.
    void Talk(int32_t npc, const std::string& look, int option, const std::string& line, int records) {
        Person* person = Person::Find(npc);
        ASSERT_NE(person, nullptr);
        GameWindows& w = *g_game->windows;
        size_t mark = Mark();
        ClickPerson(*person);
        ASSERT_TRUE(server.WaitForLog("<- " + look + "\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([&] { return w.talk && w.talk->IsShown(); })) << server.Log();
        ASSERT_LT(option, w.talk->option_count);
        // Every option lies above the main bar, where a click reaches the dialogue.
        EXPECT_LE(w.talk->y + w.talk->h, kMainBarButtonDefs[0].y) << look << ": the dialogue runs under the main bar";
        mark = Mark();
        const TextButton& choice = *w.talk->options[size_t(option)];
        Click(w.talk->x + choice.geom.x + 8, w.talk->y + choice.geom.y + choice.geom.h / 2);
        ASSERT_TRUE(Answered(mark, "<- " + line + "\n", records));
        Frames(2);
    }

    // The user agreement read to its end (a press at the foot of its track),
    // then Agree: the login screen follows and vd.ini remembers the answer.
    void Agree() {
        ASSERT_TRUE(g_menuAgreement && g_menuAgreement->IsShown());
        EXPECT_FALSE(g_menuServer && g_menuServer->IsShown()) << "the server list shows under the agreement";
        const MenuAgreement& a = *g_menuAgreement;
        EXPECT_EQ(a.agree_button->state, 0) << "Agree is usable before the text was read";
        Click(MenuAgreement::kTrackX + MenuAgreement::kTrackW / 2, MenuAgreement::kTrackY + MenuAgreement::kTrackH - 2);
        ASSERT_NE(a.agree_button->state, 0) << "reading to the end left Agree unusable";
        Click(MenuAgreement::kAgreeX + a.agree_button->geom.w / 2, MenuAgreement::kAgreeY + a.agree_button->geom.h / 2);
        EXPECT_FALSE(g_menuAgreement && g_menuAgreement->IsShown());
        // The settings are written behind: written out now before the file is read.
        EXPECT_TRUE(FlushProfiles());
        EXPECT_NE(ReadFile("vd.ini").find("FirstLogin=0"), std::string::npos);
    }

    // The road in short: the server, the login, the character of the first
    // slot (hero 1001) in the world, its records taken and the ground drawn.
    void EnterWorld() {
        ASSERT_NO_FATAL_FAILURE(LogIn(2));
        Click(195, 150);
        ASSERT_EQ(g_menuSelPerson->selected, 0);
        ASSERT_NO_FATAL_FAILURE(EnterWithSelected(1001));
    }

    // A main bar button by its picture folder, pressed in its middle.
    void MainBarButton(const char* name) {
        for (int i = 0; i < kMainBarButtonCount; ++i)
            if (std::string(kMainBarButtonDefs[i].name) == name)
                return Click(kMainBarButtonDefs[i].x + 20, kMainBarButtonDefs[i].y + 19);
        ADD_FAILURE() << "no main bar button " << name;
    }
    // A main-bar command (TRADE, GIVE) aimed at Tobin.
    void CommandOnTobin(const char* button) {
        Person* tobin = Person::Find(2001);
        ASSERT_NE(tobin, nullptr);
        // GIVE lies in the column that MORE slides in.
        if (std::string(button) == "give" && !g_game->popup_open) {
            MainBarButton("other");
            ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        }
        MainBarButton(button);
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
        ClickPerson(*tobin);
    }
    // Option `option` of the dialogue shown, once it offers `options`; it
    // sends `line` and the answer brings `records` records.
    void Choose(int options, int option, const std::string& line, int records) {
        MenuTalk& talk = *g_game->windows->talk;
        ASSERT_TRUE(FramesUntil([&] { return talk.IsShown() && talk.option_count == options; }))
            << "the dialogue offers " << talk.option_count << " options";
        const size_t mark = Mark();
        const TextButton& choice = *talk.options[size_t(option)];
        Click(talk.x + choice.geom.x + 8, talk.y + choice.geom.y + choice.geom.h / 2);
        ASSERT_TRUE(Answered(mark, "<- " + line + "\n", records));
    }
    // The skill window (Alt+V) on one of its pages, by a click on its tab.
    void SkillPage(int tabX, MenuSkill::Page page) {
        GameWindows& w = *g_game->windows;
        if (!w.skill || !w.skill->IsShown()) AltKey('V');
        ASSERT_TRUE(FramesUntil([&] { return w.skill && w.skill->IsShown(); }));
        MenuSkill& skill = *w.skill;
        Click(skill.x + tabX, skill.y + 40);
        ASSERT_EQ(skill.page, page);
    }
    // The Stall action, a right click on it on the skill window's third page:
    // the player's own stall opens.
    void SetUpTheStall() {
        constexpr int kStallAction = 12;
        ASSERT_NO_FATAL_FAILURE(SkillPage(140, MenuSkill::kBasicPage));
        MenuSkill& skill = *g_game->windows->skill;
        ASSERT_EQ(skill.actions[1].id, kStallAction);
        const size_t mark = Mark();
        RightClick(skill.x + 16 + 34 + 17, skill.y + 346);
        ASSERT_TRUE(Answered(mark, "<- pf2 12\n", 3));
        AltKey('V');
        ASSERT_TRUE(FramesUntil([&] { return !skill.IsShown(); }));
    }
    // Esc, then "Log out" in the quit dialog: back on the server list.
    void LogOut() {
        Key(0x1B, 0x1B);
        auto* quit = static_cast<MenuQuit*>(g_game->windows->quit.get());
        ASSERT_TRUE(quit && quit->IsShown());
        const size_t mark = Mark();
        ClickButton(*quit, *quit->back_button);
        ASSERT_TRUE(server.WaitForLog("<- quit\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([] { return g_menuServer && g_menuServer->IsShown(); }));
    }
    // The server list, its one server, and the login screen (the demo's
    // first login meets the user agreement once).
    void OpenLoginScreen() {
        Frames(3);
        Click(173, 190);
        Click(400, 184);
        Click(731, 453);
        if (g_menuAgreement && g_menuAgreement->IsShown()) {
            ASSERT_NO_FATAL_FAILURE(Agree());
        }
        ASSERT_TRUE(g_menuLogin && g_menuLogin->IsShown());
    }
    // The server list, its one server and the login as "wanderer", up to the
    // character list with its `heroes`.
    void LogIn(int heroes) {
        const std::string hidden(32, '*');
        ASSERT_NO_FATAL_FAILURE(OpenLoginScreen());
        Click(400, 160);
        // On a second visit the login screen remembers the account.
        if (std::string(g_menuLogin->account_box->text) != "wanderer") Type("wanderer");
        Key(kVkTab, 0);
        Type("secret1");
        size_t mark = Mark();
        Key(kVkReturn, '\r');
        ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + hidden + "\n", 1 + heroes));
        ASSERT_TRUE(FramesUntil([&] { return g_menuSelPerson && g_menuSelPerson->FilledCount() == heroes; }))
            << server.Log();
    }
    // A new character named `name` made in the list's empty third slot (the
    // first figure, face and hair), up to the list that shows it.
    void CreateInThirdSlot(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(LogIn(2));
        MenuSelPerson& sel = *g_menuSelPerson;
        Click(575, 150);  // the third slot, empty
        Click(730, 432);  // "Create"
        ASSERT_TRUE(g_menuNewLogin && g_menuNewLogin->IsShown())
            << "the create button did not open the creation screen";
        Click(370, 483);
        Type(name);
        const size_t mark = Mark();
        Click(730, 449, 0);  // "Create"
        ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + std::string(32, '*') + " " + name + " ", 0));
        ASSERT_TRUE(FramesUntil([&] { return sel.IsShown() && sel.FilledCount() == 3; }))
            << "the new character did not reach the list; server log:\n"
            << server.Log();
    }
    // Enter on the character list: the selected hero (his id) in the world,
    // his records taken and the ground drawn.
    void EnterWithSelected(int32_t id) {
        const std::string slot = std::to_string(g_menuSelPerson->selected + 1);
        const size_t mark = Mark();
        Key(kVkReturn, '\r');
        ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + std::string(32, '*') + " " + slot + "\n", 0));
        ASSERT_TRUE(server.WaitForLog("state world\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([id] { return g_game && g_game->IsShown() && g_hero && g_hero->id == id; }))
            << server.Log();
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && GroundSettled(); }));
        Frames(15);
    }

    // Strikes the monster with a click on it (the fight clock moved on by a
    // swing first), then moves the fight clock on a swing at a time while the
    // server strikes on by itself, until it falls or four blows are struck;
    // each blow waits for the server to strike it and the hero standing, then
    // `settle` frames.
    void StrikeUntilFallen(int32_t monster, const char* who, std::atomic<int64_t>& fight, int settle = 0) {
        Person* target = Person::Find(monster);
        ASSERT_NE(target, nullptr);
        char line[32];
        std::snprintf(line, sizeof line, "<- kill %x#\n", unsigned(monster));
        fight += DemoGame::kSwingMs;
        const size_t mark = Mark();
        ClickPerson(*target);
        ASSERT_TRUE(FramesUntil([&] { return demo_test::DemoServerRun::Holds(server.Log(), line, 3, mark); }))
            << server.Log();
        for (int blow = 1;; ++blow) {
            ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && g_hero->CountDir == -1; }));
            Frames(settle);
            const int life = server.Game().MonsterLife(who, monster);
            if (blow == 4 || life <= 0) break;
            fight += DemoGame::kSwingMs;
            ASSERT_TRUE(FramesUntil([&] { return server.Game().MonsterLife(who, monster) < life; }))
                << "no blow a swing after the last; server log:\n"
                << server.Log();
        }
    }

    // A click on the item lying on the map cell (x, y), once the client shows
    // it there; waits for the server's answer to the pick-up.
    void PickUpFromGround(int x, int y) {
        Person* item = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            for (Person* p : g_persons)
                if (p && p->iFlag == 3 && p->x == x && p->y == y) item = p;
            return item != nullptr;
        })) << "nothing lies on "
            << x << "," << y;
        const auto anchor = [item] {
            int u = 0, t = 0;
            mapact::ScreenAnchor(*item, &u, &t);
            return std::pair{u, t};
        };
        // A monster felled on the cell takes the press until it lies down (a
        // press on it before that is a blow): the hand rests on the item
        // until no figure but an item is under it (with none, the press
        // takes the item on the cell).
        Reach(anchor);
        ASSERT_TRUE(FramesUntil([&] {
            const auto [u, t] = anchor();
            const Person* under = g_game->PersonAtPoint(u, t);
            return !under || under->iFlag == 3;
        })) << "a figure stays over the item on "
            << x << "," << y;
        const size_t mark = Mark();
        PressAt(WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, anchor);
        ASSERT_TRUE(Answered(mark, "<- get " + std::to_string(x) + " " + std::to_string(y) + "\n", 2));
    }

    // Picks up a bag item in the bag window (first page) with a click on its cell.
    void PickUp(const std::string& name) {
        MenuItemWnd& bagWnd = *g_game->windows->item_wnd;
        ASSERT_TRUE(bagWnd.IsShown());
        const ItemBag& bag = *g_game->item_bag;
        int slot = -1;
        for (int s = 0; s < MenuItemWnd::kCells && slot < 0; ++s)
            if (bag.HasItem(s) && bag.GetName(s) == name) slot = s;
        ASSERT_GE(slot, 0) << name << " is not on the bag's first page";
        Click(bagWnd.x + 19 + 36 * (slot % MenuItemWnd::kColumns) + 18,
              bagWnd.y + 53 + 38 * (slot / MenuItemWnd::kColumns) + 19);
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode == kCarryMode; })) << name << " was not picked up";
    }

    // How many of an item the bag holds, as its cells show it.
    static int InBag(const std::string& name) {
        const ItemBag& bag = *g_game->item_bag;
        int n = 0;
        for (int s = 0; s < ItemBag::kBagSlots; ++s)
            if (bag.HasItem(s) && bag.GetName(s) == name) n += bag.GetCount(s);
        return n;
    }

    // Given the time of each frame's loop work while set, as the player feels
    // it: a wait on a lock or a join counts, other processes' load does not
    // (FrameStopwatch).
    std::function<void(double)> frame_ms;

    // The ground render thread has no render pending or running.
    static bool GroundSettled() { return !g_game || !g_game->ground || g_game->ground->State() == 0; }

    demo_test::DemoServerRun server;
    bool started = false;
    // Each Mark: the log's length and the client's count of taken records then.
    std::vector<std::pair<size_t, uint64_t>> marks_;
    frame_checks::FrameChecks checks;
    int ground_map = -1, ground_flips = -1, ground_failures = 0, ground_hero_x = 0, ground_hero_y = 0;
};

}  // namespace demo_client
