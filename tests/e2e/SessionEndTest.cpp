// Every way a session can end, in every phase of it: the client's own start-up
// on a copy of the demo data, its real link and frame loop, and a scripted
// server on loopback that, at one step of the login or of play, sends one status
// record (every code the link or a server can give) or closes, resets or
// half-closes the connection. Each row must end on a working screen: a screen
// is shown (not black, not a frozen world), the frame checks pass on it, a
// session that ended says why until the player acts and leaves no wait pointer,
// and the player logs in again from there, by keys and clicks, up to the
// character list. Every notice shown in any frame of a row breaks only between
// words. VD_SESSION_END_SHOTS=DIR keeps the screen each row ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DemoTexts.h"
#include "ScriptedClientFixture.h"
#include "ScriptedRecords.h"
#include "TestServer.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/Utf8.h"
#include "engine/WApplication.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "engine/WScreenshot.h"
#include "engine/WTypes.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/FrameChecks.h"
#include "support/GlobalsFixture.h"
#include "support/MousePoint.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "windows/GameWindows.h"

namespace {

namespace fs = std::filesystem;
using scripted::Bytes;
using scripted::Cat;

constexpr uint32_t kFrameMs = 1000 / WApplication::kFrameRate;
// Past the login's time limit: what ends a server that says nothing.
constexpr int kSettleMs = int(NetLink::kAnswerTimeLimitMs) + 20000;
// A wait left by a silent server is run on to its limit in steps of the clock.
constexpr uint32_t kClockStepMs = 500;
constexpr uint32_t kPastLimitMs = NetLink::kAnswerTimeLimitMs + 2000;
constexpr int kVkReturn = 0x0D, kVkTab = 0x09, kVkEscape = 0x1B;
// The pointer's wait modes (a login or an entry under way, and its leaving).
constexpr int kWaitModes[] = {15, 49, 50};

// Where the session stands when the server does its part.
enum class Phase { Connecting, Greeting, LoginWait, CharacterList, Creation, Entering, World, Leaving };
constexpr Phase kPhases[] = {Phase::Connecting, Phase::Greeting, Phase::LoginWait, Phase::CharacterList,
                             Phase::Creation,   Phase::Entering, Phase::World,     Phase::Leaving};
// The phases in which the client waits for the server's answer to a step: the
// greeting, the list the account and creation lines ask for, the world the
// slot line asks for.
bool Waits(Phase p) {
    return p == Phase::Connecting || p == Phase::Greeting || p == Phase::LoginWait || p == Phase::Creation ||
           p == Phase::Entering;
}
const char* PhaseName(Phase p) {
    switch (p) {
        case Phase::Connecting: return "connecting";
        case Phase::Greeting: return "greeting";
        case Phase::LoginWait: return "login wait";
        case Phase::CharacterList: return "character list";
        case Phase::Creation: return "creation";
        case Phase::Entering: return "entering";
        case Phase::World: return "in the world";
        case Phase::Leaving: return "leaving";
    }
    return "?";
}

enum class SocketEnd { None, Close, Reset, HalfClose };

// A step answered in part, then silence with the connection open.
enum class Half { None, Accepted, Part, OtherStep };

// What the server does in the row's phase.
struct Event {
    std::string what;
    Bytes record;  // a status record as the link frames it (empty for a socket end)
    SocketEnd end = SocketEnd::None;
    bool ends = false;  // the session must end (else it goes on)
    Half half = Half::None;
};

// What the server sends for a half answer in the phase.
Bytes HalfAnswer(Phase phase, Half half) {
    const auto cut = [](Bytes b, size_t keep) {
        b.resize(std::min(b.size(), keep));
        return b;
    };
    const Bytes accepted = TestServer::ShortRecord(73, {2});
    switch (half) {
        case Half::None: return {};
        case Half::Accepted: return accepted;
        case Half::Part:
            // The first bytes of the answer's record: it never becomes whole.
            switch (phase) {
                case Phase::Connecting:
                case Phase::Greeting: return cut(scripted::SessionGreeting(), 20);
                case Phase::Entering:
                    return Cat({accepted, TestServer::ShortRecord(60, scripted::TownRecord()),
                                cut(TestServer::ShortRecord(105, scripted::HeroFigureRecord()), 20)});
                default: {
                    const Bytes list = scripted::AcceptedWithOneHero();
                    return cut(list, list.size() - 20);
                }
            }
        case Half::OtherStep:
            switch (phase) {
                case Phase::Connecting:
                case Phase::Greeting:
                case Phase::Entering: return scripted::AcceptedWithOneHero();  // a list
                case Phase::World:
                case Phase::Leaving: return scripted::SessionGreeting();
                default: return scripted::TownWithHero();  // the world's records in place of the list
            }
    }
    return {};
}
// What the server sends for the event in the phase.
Bytes RecordOf(Phase phase, const Event& e) { return e.half == Half::None ? e.record : HalfAnswer(phase, e.half); }
// Whether the row's session must end: a half answer to a step the client waits
// for ends at the step's time limit; a character list in place of the world
// answers the entry (the list is shown again and takes input).
bool RowEnds(Phase phase, const Event& e) {
    if (e.half == Half::None) return e.ends;
    return Waits(phase) && !(phase == Phase::Entering && e.half == Half::OtherStep);
}

Bytes Status(uint8_t code) { return Bytes{3, 0xFF, code, 0}; }

std::vector<Event> Events() {
    std::vector<Event> out;
    // The codes that end the connection: the link's failures, the server's
    // close, a login step without an answer.
    const auto ending = [](int code) {
        return code == 1 || code == 2 || code == 3 || code == 4 || code == 5 || code == 6 || code == 8 || code == 9;
    };
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 254, 255})
        out.push_back({"status " + std::to_string(code), Status(uint8_t(code)), SocketEnd::None, ending(code)});
    // A receive failure with the system's error (connection reset).
    out.push_back({"status 8 with error 104", Bytes{7, 0xFF, 8, 104, 0, 0, 0, 0}, SocketEnd::None, true});
    // The resynchronisation's count, and its text (bytes that did not frame).
    out.push_back({"status 15 (3 bytes skipped)", Bytes{5, 0xFF, 15, 3, 0, 0}, SocketEnd::None, false});
    out.push_back({"status 20 (the skipped bytes)", Bytes{6, 0xFF, 20, 'a', 'b', 'c', 0}, SocketEnd::None, true});
    out.push_back({"close", {}, SocketEnd::Close, true});
    out.push_back({"reset", {}, SocketEnd::Reset, true});
    out.push_back({"half-close", {}, SocketEnd::HalfClose, true});
    out.push_back({"73/2 alone, then silence", {}, SocketEnd::None, false, Half::Accepted});
    out.push_back({"part of the answer, then silence", {}, SocketEnd::None, false, Half::Part});
    out.push_back({"another step's answer, then silence", {}, SocketEnd::None, false, Half::OtherStep});
    return out;
}

// Shared between the frame loop and the server's thread.
std::atomic<bool> g_listShown{false}, g_worldShown{false};

class SessionEndTest : public ScriptedClientFixture, public ::testing::WithParamInterface<Phase> {
protected:
    void SetUp() override {
        StartReturningPlayer("Scripted");
        checks_.on_glyphs = [this](const std::vector<frame_checks::FrameChecks::Glyph>& g) { CheckNoticeBreaks(g); };
    }

    // ---- the notice's line break ----

    // A mark that closes what comes before it: no line may start with one.
    static bool ClosingMark(uint32_t c) {
        return std::strchr(".,;:!?)]}", int(c < 0x80 ? c : 1)) != nullptr || c == 0x3001 || c == 0x3002 ||
               c == 0xFF0C || c == 0xFF1F || c == 0xFF01 || c == 0xFF1A || c == 0xFF1B || c == 0x300D;
    }
    // The notice shown, as the frame drew it: its letters (the blanks left
    // out) are found as one run among the frame's glyphs; where the pen goes back
    // to the left, a line breaks. Each break must lie at a space of the text,
    // or beside a CJK character, and no line may start with a closing mark.
    void CheckNoticeBreaks(const std::vector<frame_checks::FrameChecks::Glyph>& glyphs) {
        const NoticeBanner* b = Banner();
        if (!b || !b->IsShown() || b->text.empty()) return;
        std::vector<uint32_t> letters;
        std::vector<bool> space_before;
        bool space = false;
        const char* t = b->text.c_str();
        for (int i = 0; t[i];) {
            if (t[i] == 0x1b) {
                uint32_t colour = 0;
                i += std::max(1, NoticeBanner::ReadEscape(t + i, b->text.size() - size_t(i), colour));
                continue;
            }
            const uint32_t c = DecodeUtf8Char(t, &i);
            if (c == 0) break;
            if (c == ' ') {
                space = true;
                continue;
            }
            letters.push_back(c);
            space_before.push_back(space);
            space = false;
        }
        if (letters.empty()) return;
        std::vector<const frame_checks::FrameChecks::Glyph*> inked;  // a blank's cell may be observed too
        for (const auto& g : glyphs)
            if (g.code != ' ') inked.push_back(&g);
        for (size_t from = 0; from + letters.size() <= inked.size(); ++from) {
            size_t k = 0;
            while (k < letters.size() && inked[from + k]->code == letters[k]) ++k;
            if (k < letters.size()) continue;
            for (k = 1; k < letters.size(); ++k) {
                if (inked[from + k]->x >= inked[from + k - 1]->x) continue;
                const uint32_t before = letters[k - 1], after = letters[k];
                const bool between = space_before[k] || frame_checks::IsCjk(before) || frame_checks::IsCjk(after);
                if ((!between || ClosingMark(after)) && notice_faults_.insert(b->text).second)
                    ADD_FAILURE() << "the notice \"" << b->text << "\" breaks inside a word, before letter " << k
                                  << " (" << char(after < 0x80 ? after : '?') << ")";
            }
            notices_checked_.insert(b->text);
            return;
        }
    }

    // ---- frames and input ----
    void Frame() override {
        checks_.BeginFrame();
        g_app->Idle();
        if (WCanvas* c = g_app->CurrentCanvas()) {
            checks_.EndFrame(*c);
            checks_.CheckPresented(*c);
        }
        g_listShown.store(g_menuSelPerson && g_menuSelPerson->IsShown() && g_menuSelPerson->FilledCount() == 1);
        g_worldShown.store(g_game && g_game->IsShown());
        g_fakeNow += kFrameMs;
    }
    template <class F>
    bool FramesUntil(F&& done, int ms = kSettleMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            if (!clock_runs_on_ && g_net && !g_net->HasIncoming()) g_net->WaitIncoming(int(kFrameMs));
            Frame();
        }
        return true;
    }
    void Click(int x, int y) {
        g_app->SendMessage(WM_MOUSEMOVE, 0, input_test::Point(x, y));
        g_app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, input_test::Point(x, y));
        Frame();
        g_app->SendMessage(WM_LBUTTONUP, 0, input_test::Point(x, y));
        for (int i = 0; i < 12; ++i) Frame();  // no double click with the next
    }
    template <class Window>
    void ClickButton(const Window& w, const MenuButton& b) {
        Click(w.x + b.geom.x + b.geom.w / 2, w.y + b.geom.y + b.geom.h / 2);
    }

    static bool Shown(MenuWindow* w) { return w && w->IsShown(); }
    static bool Waiting() {
        const GameCursor* c = ShellCursor();
        return c && std::find(std::begin(kWaitModes), std::end(kWaitModes), c->CursorMode()) != std::end(kWaitModes);
    }
    static bool LinkStopped() { return !g_net || g_net->stop.load() != 0; }
    // Whether the client waits for the server: the wait pointer, the selection
    // or creation screen busy, or a login step's time limit running.
    static bool StillWaiting() {
        return Waiting() || (g_menuSelPerson && g_menuSelPerson->busy) || (g_menuNewLogin && g_menuNewLogin->busy) ||
               (!LinkStopped() && g_net->AwaitingAnswer());
    }

    // ---- the row's way to its phase ----

    // The same for the creation's lines (the version line leads them).
    static bool PlainCreation(TestServer& s) {
        return PlainGreeting(s) && s.SendRecords(scripted::SessionGreeting()) && s.WaitLines(2, kWaitMs);
    }
    static bool Await(const std::atomic<bool>& flag) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!flag.load()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The server's part: up to the phase, then the event. The main thread's
    // part of the phase (the player's clicks) is done in `Run` when the
    // server's `step` says so.
    bool Serve(Phase phase, const Event& e) {
        TestServer& s = server_;
        if (!s.Accept(kWaitMs)) return false;
        switch (phase) {
            case Phase::Connecting:
                // The status record comes with the server's greeting.
                if (e.end == SocketEnd::None) return s.SendRaw(Cat({Bytes{1, 2, 3, 4, 0, 0, 0}, RecordOf(phase, e)}));
                break;
            case Phase::Greeting:
                if (!PlainGreeting(s)) return false;
                break;
            case Phase::LoginWait:
                if (!PlainLogin(s)) return false;
                break;
            case Phase::CharacterList:
                if (!PlainLogin(s) || !s.SendRecords(scripted::AcceptedWithOneHero()) || !Await(g_listShown))
                    return false;
                break;
            case Phase::Creation:
            case Phase::Entering:
            case Phase::World:
            case Phase::Leaving:
                if (!PlainLogin(s) || !s.SendRecords(scripted::AcceptedWithOneHero()) || !Await(g_listShown))
                    return false;
                step_.store(1);  // the player creates, or enters with the hero
                // The login's connection stays until the new one comes (the
                // client gives it up itself), so that its end plays no part.
                if (const int fd = s.AcceptConnection(kWaitMs); fd >= 0)
                    s.Adopt(fd);
                else
                    return false;
                if (phase == Phase::Creation) {
                    if (!PlainCreation(s)) return false;
                    break;
                }
                if (!PlainLogin(s)) return false;  // the slot line came
                if (phase == Phase::Entering) break;
                if (!s.SendRecords(scripted::TownWithHero()) || !Await(g_worldShown)) return false;
                if (phase == Phase::World) break;
                step_.store(2);  // the player leaves: his quit line comes
                if (!QuitLineCame(s)) return false;
                break;
        }
        return Do(s, phase, e);
    }
    static bool QuitLineCame(TestServer& s) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            s.WaitLines(1, 20);
            for (const std::string& line : s.TakeLines())
                if (line.rfind("quit", 0) == 0) return true;
        }
        return false;
    }
    static bool Do(TestServer& s, Phase phase, const Event& e) {
        switch (e.end) {
            case SocketEnd::None: return s.SendRecords(RecordOf(phase, e));
            case SocketEnd::Close: s.CloseClient(); return true;
            case SocketEnd::Reset: s.ResetClient(); return true;
            case SocketEnd::HalfClose: s.HalfCloseClient(); return true;
        }
        return false;
    }

    // The login screen with the account typed, as a fresh row starts; the
    // previous row's link is given up first.
    void StartAtLogin() {
        if (g_game) {
            Frame();
            // (A world left on screen by a row that failed goes too, and so
            // does the game made for an entry the server answered otherwise.)
            if (g_net) g_net->stop.store(0);
            EndPlayAsAsked();
        }
        if (g_net) {
            g_net->stop.store(1);
            g_net->Close();
        }
        server_.CloseClient();
        for (MenuWindow* w : std::initializer_list<MenuWindow*>{g_menuSelPerson, g_menuServer, g_menuNewLogin})
            if (w) w->Show(false);
        EnsureLoginScreen();
        g_menuLogin->Show(true);
        g_menuLogin->ClearBoxes();
        // The server as the server list chose it.
        std::snprintf(g_serverHost, sizeof g_serverHost, "127.0.0.1");
        g_serverPort = server_.Port();
        g_listShown.store(false);
        g_worldShown.store(false);
        if (ShellCursor()) ShellCursor()->SetMode(0);
        if (Banner()) Banner()->Hide();
        FramesUntil([] { return !g_game; }, kWaitMs);
    }
    // Enter on the login screen with the account and password typed into
    // its boxes, as the player types them.
    void TypeLoginAndEnter() {
        const MenuLogin& l = *g_menuLogin;
        Click(400, 160);  // the account box
        if (l.account_box->Length() == 0) Type("wanderer");
        Key(kVkTab, 0);
        if (l.password_box->Length() == 0) Type("secret1");
        Key(kVkReturn, '\r');
    }

    // One row: the player logs in, the server leads the session to the phase
    // and does the event; then the end is judged and the player logs in again.
    // Returns what the row ended on, for the table's line.
    std::string Run(Phase phase, const Event& e) {
        StartAtLogin();
        step_.store(0);
        std::atomic<bool> ok{true}, served{false};
        TypeLoginAndEnter();
        std::thread serve([&] {
            ok.store(Serve(phase, e));
            served.store(true);
        });
        int done_step = 0, after = 0, stopped = 0;
        uint32_t waited = 0;
        clock_runs_on_ = false;
        const bool settled = FramesUntil([&] {
            if (step_.load() == 1 && done_step == 0 && g_listShown.load()) {
                done_step = 1;
                if (phase == Phase::Creation) {
                    ClickButton(*g_menuSelPerson, *g_menuSelPerson->create_button);
                    if (!Shown(g_menuNewLogin)) return true;  // judged below
                    if (g_menuNewLogin->name_box->Length() == 0) Type("Bryn");
                    ClickButton(*g_menuNewLogin, *g_menuNewLogin->create_button);
                } else {
                    g_menuSelPerson->Select(0);
                    Key(kVkReturn, '\r');
                }
            }
            if (step_.load() == 2 && done_step == 1 && g_game && g_game->IsShown()) {
                done_step = 2;
                Key(kVkEscape, kVkEscape);
                if (auto* quit = static_cast<MenuQuit*>(g_game->windows->quit.get()); quit && quit->IsShown())
                    ClickButton(*quit, *quit->back_button);
            }
            if (!served.load()) return false;
            // The event is taken: the session ended, or it goes on with
            // nothing of the server's waiting.
            // (A stopped link that leaves the world on screen is judged below.)
            if (LinkStopped() && (!Shown(g_game) || ++stopped > 30)) return true;
            if (++after <= 10 || g_net->HasIncoming()) return false;
            // The server is silent: a wait left runs on to its time limit, on
            // the client's clock, which then runs fast (no real waiting).
            if (StillWaiting() && waited < kPastLimitMs) {
                clock_runs_on_ = true;
                waited += kClockStepMs;
                g_fakeNow += kClockStepMs;
                return false;
            }
            return !RowEnds(phase, e) || waited >= kPastLimitMs;
        });
        clock_runs_on_ = false;
        // A few frames more: what the end starts (the pointer's animation,
        // the game object going) plays out.
        for (int i = 0; i < 15; ++i) Frame();
        serve.join();
        std::string ended = Describe();
        // VD_SESSION_END_SHOTS=DIR keeps each row's end as a picture to look at.
        if (const char* shots = std::getenv("VD_SESSION_END_SHOTS")) {
            std::string name = std::string(shots) + "/" + PhaseName(phase) + " - " + e.what + ".bmp";
            WSaveScreenshot(name.c_str());
        }
        EXPECT_TRUE(ok.load()) << "the client did not do its part of the phase";
        EXPECT_TRUE(settled) << "the row did not settle: " << ended;
        const int failures = Failures();
        // A notice the row ends on was found in the frames and its break judged.
        if (NoticeBanner* b = Banner(); b && b->IsShown() && !b->text.empty()) {
            EXPECT_TRUE(notices_checked_.count(b->text)) << "the notice's break was not judged: " << ended;
        }
        JudgeScreen(phase, e, ended);
        if (Failures() == failures) ended += CheckInputInFront();
        if (Failures() == failures) LogInAgain();
        return ended;
    }

    static int Failures() {
        const ::testing::TestResult* r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < r->total_part_count(); ++i) n += r->GetTestPartResult(i).failed();
        return n;
    }

    // What the player has before him.
    static std::string Describe() {
        std::string s;
        if (Shown(g_game)) s += LinkStopped() ? "the world, frozen" : "the world";
        for (const auto& [w, name] :
             std::initializer_list<std::pair<MenuWindow*, const char*>>{{g_menuNewLogin, "creation"},
                                                                        {g_menuLogin, "login screen"},
                                                                        {g_menuServer, "server list"},
                                                                        {g_menuSelPerson, "character list"}})
            if (Shown(w)) s += std::string(s.empty() ? "" : " over ") + name;
        if (s.empty()) s = "nothing shown";
        if (NoticeBanner* b = Banner(); b && b->IsShown() && b->text[0])
            s += std::string(", notice \"") + b->text + "\"" + (b->lasting ? "" : " (fading)");
        if (Waiting()) s += ", wait pointer";
        return s;
    }

    // The presented frame is no black screen: most of it is drawn.
    static double DrawnShare() {
        std::vector<uint16_t> pixels;
        int w = 0, h = 0;
        if (!WGetLastFrame(pixels, w, h) || pixels.empty()) return 0;
        return double(std::count_if(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0; })) /
               double(pixels.size());
    }

    void JudgeScreen(Phase phase, const Event& e, const std::string& ended) {
        const bool front = Shown(g_menuLogin) || Shown(g_menuServer) || Shown(g_menuSelPerson) || Shown(g_menuNewLogin);
        EXPECT_TRUE(front || Shown(g_game)) << "no screen is shown: " << ended;
        EXPECT_GT(DrawnShare(), 0.5) << "the screen is black: " << ended;
        EXPECT_FALSE(Shown(g_game) && LinkStopped()) << "the world stays on screen without its link: " << ended;
        EXPECT_FALSE(g_app->IsQuitting());
        // Every wait ends: on its answer, on the session's end, or at its limit.
        EXPECT_FALSE(StillWaiting()) << "a wait outlived its time limit: " << ended;
        if (RowEnds(phase, e)) {
            EXPECT_TRUE(LinkStopped()) << "the session did not end: " << ended;
        }
        if (!LinkStopped()) return;  // the session goes on
        EXPECT_TRUE(front && !Shown(g_game)) << ended;
        // The player who left knows why; a session the link ended says it.
        if (phase != Phase::Leaving) {
            const NoticeBanner* b = Banner();
            EXPECT_TRUE(b && b->IsShown() && b->lasting && b->text[0]) << "no lasting notice: " << ended;
        }
    }

    // What a press or typing could change on a screen before the world.
    static std::string StateOf(MenuWindow* w) {
        std::string s = Shown(w) ? "shown" : "hidden";
        if (w == g_menuLogin)
            s += std::string(", account \"") + g_menuLogin->account_box->text + "\", password \"" +
                 g_menuLogin->password_box->text + "\"";
        else if (w == g_menuNewLogin)
            s += std::string(", name \"") + g_menuNewLogin->name_box->text + "\"";
        else if (w == g_menuServer)
            s += ", group " + std::to_string(g_menuServer->selected_group) + ", server " +
                 std::to_string(g_menuServer->selected_server);
        else if (w == g_menuSelPerson)
            s += ", slot " + std::to_string(g_menuSelPerson->selected);
        return s;
    }

    // Only the screen in front takes input: a double click where it has
    // nothing (where the server list, lying behind, has its first server,
    // whose double click opens the login screen; the server list and the
    // selection screen themselves are pressed in a corner, where they have
    // nothing), Tab and two typed letters change no other screen, and typing
    // goes to no box but the front screen's. The front screen's boxes get
    // their texts back afterwards. Returns the row's note on it.
    std::string CheckInputInFront() {
        MenuWindow* const front = FrontScreen();
        if (!front) return ", input: the world (no screen before it)";
        MenuWindow* const screens[] = {g_menuNewLogin, g_menuLogin, g_menuServer, g_menuSelPerson};
        std::vector<std::pair<MenuWindow*, std::string>> others;
        for (MenuWindow* w : screens)
            if (w && w != front) others.emplace_back(w, StateOf(w));
        std::vector<std::pair<EditBox*, std::string>> boxes;
        if (front == g_menuLogin)
            boxes = {{g_menuLogin->account_box.get(), g_menuLogin->account_box->text},
                     {g_menuLogin->password_box.get(), g_menuLogin->password_box->text}};
        if (front == g_menuNewLogin) boxes = {{g_menuNewLogin->name_box.get(), g_menuNewLogin->name_box->text}};
        const bool corner = front == g_menuSelPerson || front == g_menuServer;
        const int x = corner ? 20 : 450, y = corner ? 20 : 185;
        for (int press = 0; press < 2; ++press) {
            g_app->SendMessage(WM_MOUSEMOVE, 0, input_test::Point(x, y));
            g_app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, input_test::Point(x, y));
            g_app->SendMessage(WM_LBUTTONUP, 0, input_test::Point(x, y));
            Frame();
        }
        Key(kVkTab, 0);
        Type("ok");
        for (const auto& [w, before] : others)
            EXPECT_EQ(StateOf(w), before) << "a press or a key reached a screen not in front: " << Describe();
        const auto* box = dynamic_cast<const EditBox*>(g_focusEdit);
        EXPECT_TRUE(!g_focusEdit || (box && box->geometry.owner == FrontScreen()))
            << "the keyboard is with a box of a screen not in front: " << Describe();
        for (const auto& [b, text] : boxes) b->SetText(text.c_str());
        for (int i = 0; i < 12; ++i) Frame();  // no double click with the next press
        return "";
    }

    // From the screen the row ended on, the player's way to the character
    // list: Back where a screen offers it, the server and its login button on
    // the server list, the account typed and Enter on the login screen.
    void LogInAgain() {
        if (Shown(g_game)) {
            Key(kVkEscape, kVkEscape);
            auto* quit = static_cast<MenuQuit*>(g_game->windows->quit.get());
            ASSERT_TRUE(quit && quit->IsShown()) << "Escape opens no quit dialog in the world";
            ClickButton(*quit, *quit->back_button);
        }
        // (The server keeps the row's connection: a new login replaces it.)
        std::atomic<bool> ok{false}, served{false};
        std::thread serve;
        // The player acts on the screen he sees: the one in front.
        for (int step = 0; step < 6 && !served.load(); ++step) {
            MenuWindow* const front = FrontScreen();
            if (front && front == g_menuNewLogin) {
                ClickButton(*g_menuNewLogin, *g_menuNewLogin->back_button);
            } else if (front && front == g_menuSelPerson) {
                ClickButton(*g_menuSelPerson, *g_menuSelPerson->back_button);
            } else if (front && front == g_menuLogin) {
                if (Waiting()) {  // a login under way (the row went on): Back gives it up
                    ClickButton(*g_menuLogin, *g_menuLogin->return_button);
                    continue;
                }
                TypeLoginAndEnter();
                serve = std::thread([&] {
                    ok.store(server_.Accept(kWaitMs) && PlainLogin(server_) &&
                             server_.SendRecords(scripted::AcceptedWithOneHero()));
                    served.store(true);
                });
                break;
            } else if (front && front == g_menuServer) {
                // The group, the server, and its login button.
                Click(173, 190);
                Click(400, 184);
                Click(731, 453);
            } else {
                break;
            }
        }
        ASSERT_TRUE(serve.joinable()) << "the player found no way to the login: " << Describe();
        const bool reached = FramesUntil([&] { return served.load() && g_listShown.load(); }, kWaitMs);
        serve.join();
        EXPECT_TRUE(ok.load() && reached) << "the second login did not reach the character list: " << Describe();
    }

    std::atomic<int> step_{0};
    bool clock_runs_on_ = false;
    std::set<std::string> notices_checked_, notice_faults_;
    frame_checks::FrameChecks checks_;
};

// One test per phase: every event in it, each row's end printed as a line of
// the table.
TEST_P(SessionEndTest, EveryEventEndsOnAWorkingScreen) {
    const Phase phase = GetParam();
    for (const Event& e : Events()) {
        SCOPED_TRACE(std::string(PhaseName(phase)) + ", " + e.what);
        const int failures = Failures();
        const std::string ended = Run(phase, e);
        std::printf("[ row ] %-15s %-36s %s%s\n", PhaseName(phase), e.what.c_str(), ended.c_str(),
                    Failures() > failures ? "  FAILED" : "");
        std::fflush(stdout);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, SessionEndTest, ::testing::ValuesIn(kPhases),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             std::string name = PhaseName(info.param);
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
