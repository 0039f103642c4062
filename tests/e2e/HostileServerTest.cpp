// The client against servers that misbehave: the client's own start-up on a copy
// of the demo data, its real link and frame loop, and a scripted server on
// loopback that does one hostile thing per row. Every row ends one of two ways
// only: the bad bytes are skipped and play goes on, or play ends with a notice
// that names the reason and the player is back at the server list or the login
// screen. No row crashes, quits the program, loses the remembered account or
// holds a frame longer than the row allows.
//
// VD_HOSTILE_FLOOD_SECONDS sets how long the flood row lasts (a few seconds by
// default; scripts/hostile-stress.sh runs it for a minute), and the flood of
// every record type at least 12 s. The longest frame a
// row allows is 50 ms, times VD_FRAME_TIME_SCALE where the machine is loaded
// (10 by default in a sanitizer build, which runs several times slower).
// VD_HOSTILE_SOAK_SECONDS turns on the soak: the rows at random for that long.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

#include "DemoTexts.h"
#include "ScriptedClientFixture.h"
#include "ScriptedRecords.h"
#include "TestServer.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/Startup.h"
#include "core/Config.h"
#include "engine/WApplication.h"
#include "engine/WBackend.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Random.h"
#include "records/DispatchServerMsg.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/FrameStopwatch.h"
#include "support/FrameTimeScale.h"
#include "support/GlobalsFixture.h"
#include "support/ResidentSize.h"
#include "ui/EditBox.h"
#include "ui/NoticeBanner.h"

namespace {

namespace fs = std::filesystem;
using Bytes = TestServer::Bytes;
using scripted::AcceptedWithOneHero;
using scripted::Cat;
using scripted::SessionGreeting;

constexpr uint32_t kFrameMs = 1000 / WApplication::kFrameRate;
constexpr int kWaitMs = ScriptedClientFixture::kWaitMs;
// How long a row may take to settle past its own length (the flood's): past
// the login's time limit, which is what ends a server that goes silent in the
// middle of a record.
constexpr int kSettleMs = int(NetLink::kAnswerTimeLimitMs) + 25000;
// Whether the last frame showed the world: the server's side of a row reads it.
std::atomic<bool> world_shown{false};

// The longest frame a row may take: 50 ms, scaled for a slow build.
double LongestFrameMs() { return 50.0 * FrameTimeScale(); }

int FloodSeconds() {
    const char* s = std::getenv("VD_HOSTILE_FLOOD_SECONDS");
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : 3;
}

// Records of every type but the status (the link's own), each cut at every
// length from 1 up to `longest` (at least a byte past the type's minimum);
// payload bytes never 0xFF (no quit subtype).
Bytes EveryTypeCut(int longest) {
    Bytes out;
    for (int type = 1; type < 255; ++type) {
        const int top = std::max<int>(MinimumLength(uint8_t(type)) + 1, longest);
        for (int n = 1; n <= top && n < 255; ++n) {
            Bytes rec(size_t(n) + 1, 0);
            rec[0] = uint8_t(n);
            if (n >= 2) rec[1] = uint8_t(type);
            for (int i = 2; i < n; ++i) rec[size_t(i)] = uint8_t(3 + (i * 37 + type) % 200);
            out.insert(out.end(), rec.begin(), rec.end());
        }
    }
    return out;
}

// One record of every type but the status and the login's control, each
// from its type's minimum length up to 48 bytes past it, filled from `seed`'s
// sequence: what a server that sends whatever it likes sends.
Bytes EveryTypeScrambled(uint32_t& seed) {
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return uint8_t(seed >> 16);
    };
    Bytes out;
    for (int type = 1; type < 255; ++type) {
        const int least = std::max(0, int(MinimumLength(uint8_t(type))) - 2);
        Bytes payload(size_t(std::min(252, least + next() % 49)));
        for (uint8_t& b : payload) b = next();
        // Not the login's control (type 73): its quit ends the program and
        // its character list leaves the world.
        if (type == 73) continue;
        const Bytes rec = TestServer::ShortRecord(uint8_t(type), payload);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

// Once a second of the every-type flood, the client's anonymous resident size
// and the memory its allocations hold (MiB): its server's thread reads them
// beside the client's frames. The resident size also holds what the allocator
// keeps after a free and pages first touched late, which come in steps of
// megabytes at no fixed second; what is allocated is what the client holds.
std::mutex flood_readings_mutex;
std::vector<double> flood_readings;
std::vector<double> flood_heap;

void ReadFloodResidence() {
    const double mib = double(resident_size::ReadResidence().Held()) / double(1 << 20);
    const struct mallinfo2 mi = mallinfo2();
    std::lock_guard<std::mutex> lock(flood_readings_mutex);
    flood_readings.push_back(mib);
    flood_heap.push_back(double(mi.uordblks + mi.hblkhd) / double(1 << 20));
}

// Floods records of every type, ten thousand a second for `seconds`.
bool FloodEveryType(TestServer& s, int seconds) {
    {
        std::lock_guard<std::mutex> lock(flood_readings_mutex);
        flood_readings.clear();
        flood_heap.clear();
    }
    uint32_t seed = 2027;
    constexpr int kBlocksPerSecond = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < seconds * kBlocksPerSecond; ++k) {
        if (k % kBlocksPerSecond == 0) ReadFloodResidence();
        if (!s.SendRaw(EveryTypeScrambled(seed))) return false;
        s.TakeLines();  // what the client asks for is not answered
        std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 * (k + 1) / kBlocksPerSecond));
    }
    ReadFloodResidence();
    return true;
}

// How many short records `bytes` holds, framed back to back.
uint64_t RecordCount(const Bytes& bytes) {
    uint64_t n = 0;
    for (size_t at = 0; at < bytes.size(); at += size_t(bytes[at]) + 1) ++n;
    return n;
}

// The records the flood row's server sent on the flood's connection, the
// link's own record of the connection counted in.
std::atomic<uint64_t> flood_sent{0};

// Sends bytes in pieces of at most 60,000 (records whole).
bool SendInPieces(TestServer& s, const Bytes& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = at;
        while (end < bytes.size() && end - at < 60000) end += size_t(bytes[end]) + 1;
        if (!s.SendRecords(Bytes(bytes.begin() + long(at), bytes.begin() + long(std::min(end, bytes.size())))))
            return false;
        at = end;
    }
    return true;
}

// Login lines the server received within a short while (none expected).
int LateLoginLines(TestServer& s) {
    s.WaitLines(1, 300);
    int n = 0;
    for (const std::string& l : s.TakeLines()) n += l.rfind("LOGIN ", 0) == 0;
    return n;
}

// How a row must end.
enum class Outcome {
    PlayGoesOn,  // the bad bytes are skipped: the server's next answer is shown
    PlayEnds,    // the link ends with a notice; the server list or login screen is shown
    Either,      // bytes that may frame by chance: one of the two, never anything else
};

struct Row {
    const char* what;
    Outcome outcome;
    // The server's side, on its own thread, after the client connected. It
    // returns false when the client did not do what the row needs of it.
    std::function<bool(TestServer&)> serve;
    bool enter_world = false;    // the player enters the world (a second connection) first
    bool run_out_clock = false;  // once served, the client's clock runs past the login's time limit
    // What else the player must (not) see once the row settled; empty when all is well.
    std::function<std::string(TestServer&)> check;
    // The server shows the world first: the frames that load its map (a map's
    // load, not what the row checks) are not held to the limit.
    bool shows_world = false;
    // For a row that knows what its last connection carries: whether the
    // client took every record of it. Play went on only once it did: a frame
    // that found nothing new does not show that nothing more is on its way.
    std::function<bool()> all_taken;
};

class HostileServerTest : public ScriptedClientFixture {
protected:
    void SetUp() override {
        // The player's consent to a plain login goes into the one [LOGIN]
        // section the demo's settings have (a second section of that name
        // would never be read).
        StartClientWith("Hostile", [](std::string& ini) {
            const size_t login = ini.find("[LOGIN]");
            ASSERT_NE(login, std::string::npos) << "the demo's settings have no [LOGIN] section";
            const size_t eol = ini.find('\n', login);
            ini.insert(eol == std::string::npos ? ini.size() : eol + 1, "AllowPlainPassword=1\r\n");
        });
    }

    // One frame of the loop, timed twice: the processor time the client's
    // thread spent on it, and the wall time less the time spent waiting for a
    // processor (which counts what the frame blocked on as well). `input` is
    // what the player did in the frame, handled before its drawing as the
    // loop handles input.
    template <class F>
    void Frame(F&& input) {
        const bool live = g_net && g_net->stop.load() == 0;
        const FrameStopwatch watch;
        input();
        g_app->Idle();
        const double cpu = watch.CpuMs(), ms = watch.Ms();
        // The frame that ends play gives the world's memory back: held to the
        // same limit, and told apart in the row's line.
        if (live && (!g_net || g_net->stop.load() != 0)) end_frame_ms_ = std::max(end_frame_ms_, std::max(cpu, ms));
        worst_cpu_ms_ = std::max(worst_cpu_ms_, cpu);
        worst_ms_ = std::max(worst_ms_, ms);
        world_shown.store(g_game && g_game->IsShown());
        g_fakeNow += kFrameMs;
    }
    void Frame() override {
        Frame([] {});
    }
    // How long a row may take to settle: its flood and the settling past it.
    static int RowDeadlineMs() { return kSettleMs + 1000 * FloodSeconds(); }
    // Runs frames until `done` holds. While nothing has come, a frame waits up
    // to its own length for the server, so the client's clock (which moves a
    // frame's length each frame) never runs ahead of the server's real time:
    // the login's time limit ends only a server that really said nothing.
    template <class F>
    bool FramesUntil(F&& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RowDeadlineMs());
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            if (g_net && !g_net->HasIncoming()) g_net->WaitIncoming(int(kFrameMs));
            Frame();
        }
        return true;
    }

    // The login button pressed on the login screen, with the account remembered.
    void PressLogin() {
        // A player in the world logs out first (the quit dialog's way back).
        if (g_game && g_game->IsShown()) Frame([] { EndPlayAsAsked(); });
        if (g_net) {
            g_net->stop.store(1);
            g_net->Close();
        }
        if (g_menuSelPerson) g_menuSelPerson->Show(false);
        if (g_menuServer) g_menuServer->Show(false);
        EnsureLoginScreen();
        g_menuLogin->Show(true);
        g_menuLogin->account_box->SetText("wanderer");
        g_menuLogin->password_box->SetText("secret1");
        g_menuLogin->remember_name = 1;
        std::snprintf(g_serverHost, sizeof g_serverHost, "127.0.0.1");
        g_serverPort = server_.Port();
        if (g_screenShell && g_screenShell->cursor) g_screenShell->cursor->SetMode(0);
        if (g_screenShell && g_screenShell->notice_banner) g_screenShell->notice_banner->Hide();
        g_menuLogin->OnLoginButton();
    }

    static bool HeroListShown() {
        return g_menuSelPerson && g_menuSelPerson->IsShown() && g_menuSelPerson->FilledCount() == 1;
    }
    static bool PlayEnded() {
        const bool back = (g_menuServer && g_menuServer->IsShown()) || (g_menuLogin && g_menuLogin->IsShown());
        const NoticeBanner* banner = Banner();
        const bool told = banner && banner->IsShown() && banner->text[0] != 0;
        return g_net && g_net->stop.load() == 1 && back && told;
    }

    // Runs one row: connects, lets the server do its part and runs frames until
    // the row's outcome shows.
    // `timed`: the row's longest frame is held to the limit (the warm-up's is
    // not: the screens load their pictures when first shown).
    void Run(const Row& row, bool timed = true) {
        SCOPED_TRACE(row.what);
        // The heap's trim after the last play (started by the frame after the
        // first one past play) runs beside the frames and holds the allocator
        // while it does: a login pressed in its first few hundred milliseconds
        // waits for it. No player gets from the end of play to the next login
        // that fast; the row starts once it ended.
        const auto trim_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (HeapTrimRunning() && std::chrono::steady_clock::now() < trim_deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(HeapTrimRunning()) << "the heap's trim after play did not end";
        worst_ms_ = worst_cpu_ms_ = end_frame_ms_ = 0;
        PressLogin();
        ASSERT_TRUE(server_.Accept(kWaitMs)) << "the client did not connect";
        std::atomic<bool> served{false}, ok{true};
        std::thread serve([&] {
            ok.store(row.serve(server_));
            served.store(true);
        });
        bool ended = false, went_on = false, entered = false, ran_out = false, seen_world = false;
        // Play went on only once the client took all the server sent: nothing
        // waits in the link, and the last frame (which waited for more) took none.
        uint64_t taken = QueuedRecordsTaken();
        const bool settled = FramesUntil([&] {
            if (row.enter_world && !entered && HeroListShown()) {
                // Enter on the character list: a new connection, the slot login on it.
                entered = true;
                g_menuSelPerson->Select(0);
                g_menuSelPerson->OnEnterGame();
            }
            if (row.shows_world && !seen_world && world_shown.load()) {
                seen_world = true;
                worst_ms_ = worst_cpu_ms_ = 0;
            }
            if (row.run_out_clock && !ran_out && served.load()) {
                ran_out = true;
                g_fakeNow += NetLink::kAnswerTimeLimitMs;
            }
            ended = PlayEnded();
            const bool drained = QueuedRecordsTaken() == taken && g_net && !g_net->HasIncoming();
            taken = QueuedRecordsTaken();
            went_on = served.load() && drained && HeroListShown() && g_net->stop.load() == 0 &&
                      (!row.all_taken || row.all_taken());
            return ended || went_on;
        });
        serve.join();
        EXPECT_TRUE(ok.load()) << "the client did not answer the server as the row needs";
        ASSERT_TRUE(settled) << "neither outcome came within the row's " << RowDeadlineMs() / 1000 << " s"
                             << (row.all_taken && !row.all_taken() ? "; not every record was taken" : "")
                             << (g_app->IsQuitting() ? "; the program is quitting" : "") << "; notice: \""
                             << (Banner() ? Banner()->text : "") << "\"";
        switch (row.outcome) {
            case Outcome::PlayGoesOn: EXPECT_TRUE(went_on) << (Banner() ? Banner()->text : ""); break;
            case Outcome::PlayEnds: EXPECT_TRUE(ended); break;
            case Outcome::Either: break;
        }
        EXPECT_FALSE(g_app->IsQuitting());
        if (ended) {
            // The frames after play ended give the world's memory back: the
            // game object goes, then the heap is trimmed.
            EXPECT_TRUE(FramesUntil([] { return !g_game; })) << "the game object outlived the play";
            // The ended link gives back the room of its records, whether or not
            // the session reached the world.
            EXPECT_TRUE(FramesUntil([] { return g_net && !g_net->HoldsRecordRoom(); }))
                << "the ended link keeps its record buffers";
            Frame();
        }
        // The frame's own work within the limit, in the processor time of the
        // client's thread: its time on the clock counts what other programs
        // on the machine took (a run at a load of 20 spent 365 ms on the clock
        // for 25 ms of its own) and is only reported.
        if (timed) {
            EXPECT_LE(worst_cpu_ms_, LongestFrameMs()) << "the longest frame of the row, in processor time";
        }
        if (row.check) {
            const std::string problem = row.check(server_);
            EXPECT_EQ(problem, "");
        }
        std::printf(
            "[ row ] %-52s %s, longest frame %.1f ms (%.1f ms of processor time; the frame that ended play %.1f ms; "
            "limit %.0f ms)\n",
            row.what, ended ? "play ended" : "play went on", worst_ms_, worst_cpu_ms_, end_frame_ms_, LongestFrameMs());
        // What the player had on disk is still there.
        FlushProfiles();
        EXPECT_NE(ReadFile("vd.ini").find("name=wanderer"), std::string::npos);
        server_.CloseClient();
    }

public:
    static bool KeyedLogin(TestServer& s) {
        if (!s.Handshake(1)) return false;
        s.StartReader();
        return s.SendRecords(SessionGreeting()) && s.WaitLines(1, kWaitMs) && s.TakeLines()[0].rfind("LOGIN ", 0) == 0;
    }
    static bool Answer(TestServer& s) { return s.SendRecords(AcceptedWithOneHero()); }
    // After the list: the player enters the world on a new connection; its
    // greeting brings the slot login line.
    static bool AnswerAndAwaitEntry(TestServer& s) { return Answer(s) && s.Accept(kWaitMs) && PlainLogin(s); }
    // Logged in and entered: the demo town with the hero in it, once the client shows it.
    static bool ShowTown(TestServer& s) {
        if (!PlainLogin(s) || !AnswerAndAwaitEntry(s) || !s.SendRecords(scripted::TownWithHero())) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!world_shown.load()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

protected:
    double worst_ms_ = 0, worst_cpu_ms_ = 0, end_frame_ms_ = 0;
};

// Play goes on in the world through a flood of records of every type; the
// server closes after it. (Not a row of the table: records that make
// windows and figures by the thousand hold some frames past the table's limit.)
Row EveryTypeFloodRow(int seconds) {
    return {"records of every type flooded in the world",
            Outcome::PlayEnds,
            [seconds](TestServer& s) {
                if (!HostileServerTest::ShowTown(s) || !FloodEveryType(s, seconds)) return false;
                const bool still_shown = world_shown.load();
                s.CloseClient();
                return still_shown;
            },
            true,
            false,
            nullptr,
            true};
}

std::vector<Row> HostileRows(int flood_seconds) {
    return {
        {"a good server (the remembered account is written)", Outcome::PlayGoesOn,
         [](TestServer& s) { return HostileServerTest::PlainLogin(s) && HostileServerTest::Answer(s); }},
        {"a framing error: a record without its closing 0", Outcome::PlayEnds,
         [](TestServer& s) {
             return HostileServerTest::PlainLogin(s) &&
                    s.SendRaw(Cat({Bytes{5, 34, 'a', 'b', 'c', 'd', 'e', 'f'}, AcceptedWithOneHero()}));
         }},
        // The long form with a length the short form holds does not frame: the
        // stream past it cannot be trusted, as with any framing error.
        {"records breaking their own length rules (long forms of L 0..2)", Outcome::PlayEnds,
         [](TestServer& s) {
             return HostileServerTest::PlainLogin(s) &&
                    s.SendRaw(Cat({Bytes{0xFF, 0xFF, 0, 0}, Bytes{0xFF, 0xFF, 1, 0, 0}, Bytes{0xFF, 0xFF, 2, 0, 7, 0},
                                   AcceptedWithOneHero()}));
         }},
        {"a plain greeting and the first records in one arrival", Outcome::PlayGoesOn,
         [](TestServer& s) {
             s.StartReader();
             if (!s.SendRaw(Cat({Bytes{1, 2, 3, 4, 0, 0, 0}, SessionGreeting()}))) return false;
             return s.WaitLines(1, kWaitMs) && s.TakeLines()[0].rfind("LOGIN ", 0) == 0 && HostileServerTest::Answer(s);
         }},
        {"a close in the middle of a record", Outcome::PlayEnds,
         [](TestServer& s) {
             if (!HostileServerTest::PlainLogin(s) || !s.SendRaw(Bytes{40, 34, 'h', 'a', 'l', 'f'})) return false;
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             s.CloseClient();
             return true;
         }},
        {"a greeting that never ends", Outcome::PlayEnds,
         [](TestServer& s) {
             // Four bytes of seven, then silence: the login's time limit ends it.
             if (!s.SendRaw(Bytes{1, 2, 3, 4})) return false;
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             return true;
         },
         false, true},
        {"a key block that decrypts to a key of the wrong size", Outcome::PlayEnds,
         [](TestServer& s) {
             if (!s.SendGreeting(1) || !s.ReadKeyReply(kWaitMs)) return false;
             return s.SendRaw(TestServer::KeyBlockFor(s.KeyReply().data() + 16, Bytes(16, 7), 1));
         }},
        {"a cipher switch mid-stream (plain records on a keyed link)", Outcome::Either,
         [](TestServer& s) {
             Bytes plain;
             for (int i = 0; i < 50; ++i) plain = Cat({plain, TestServer::ShortRecord(34, Bytes(20, 'x'))});
             return HostileServerTest::KeyedLogin(s) && s.SendRaw(plain) && HostileServerTest::Answer(s);
         }},
        {"records of every type before any login", Outcome::PlayGoesOn,
         [](TestServer& s) {
             if (!s.SendGreeting(0)) return false;
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             s.StartReader();
             return SendInPieces(s, EveryTypeCut(64)) && s.SendRecords(SessionGreeting()) && s.WaitLines(1, kWaitMs) &&
                    s.TakeLines()[0].rfind("LOGIN ", 0) == 0 && HostileServerTest::Answer(s);
         },
         false, false,
         [](TestServer&) -> std::string {
             return g_game && g_game->IsShown() ? "world records before the login put the client into the game" : "";
         }},
        {"2,000 greetings on one connection", Outcome::PlayGoesOn,
         [](TestServer& s) {
             Bytes many;
             for (int i = 0; i < 2000; ++i) many = Cat({many, SessionGreeting()});
             return HostileServerTest::PlainLogin(s) && SendInPieces(s, many) && HostileServerTest::Answer(s);
         },
         false, false,
         [](TestServer& s) -> std::string {
             const int again = LateLoginLines(s);
             return again ? std::to_string(again) + " more login lines for the later greetings" : "";
         }},
        {"10,000 valid records a second", Outcome::PlayGoesOn,
         [flood_seconds](TestServer& s) {
             if (!HostileServerTest::PlainLogin(s) || !HostileServerTest::AnswerAndAwaitEntry(s)) return false;
             // The entry's login answered first: a flood that outlasts the
             // login's time limit must not be taken for a server that never
             // answered it.
             if (!HostileServerTest::Answer(s)) return false;
             Bytes tick;  // a hundredth of a second's worth
             for (int i = 0; i < 100; ++i)
                 tick = Cat({tick, i % 2 ? TestServer::ShortRecord(34, Bytes(30, 'z'))
                                         : TestServer::ShortRecord(200, Bytes{1, 2, 3})});
             // What the flood's connection carries: the link's own record of
             // the connection, the session greeting, the entry's answer, the
             // flood and the last answer.
             flood_sent.store(1 + RecordCount(SessionGreeting()) + 2 * RecordCount(AcceptedWithOneHero()) +
                              uint64_t(flood_seconds) * 100 * RecordCount(tick));
             const auto start = std::chrono::steady_clock::now();
             for (int k = 0; k < flood_seconds * 100; ++k) {
                 if (!s.SendRaw(tick)) return false;
                 std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * (k + 1)));
             }
             return HostileServerTest::Answer(s);
         },
         true, false,
         // Every record the server sent on the flood's connection was taken:
         // the link lost none on the way and none was left behind.
         [](TestServer&) -> std::string {
             const uint64_t lost = g_net ? g_net->DroppedRecords() : 0, taken = g_net ? g_net->RecordsQueued() : 0;
             if (lost) return std::to_string(lost) + " records lost";
             if (g_net && g_net->HasIncoming()) return "records of the flood still wait in the link";
             if (taken != flood_sent.load())
                 return std::to_string(taken) + " records taken of the " + std::to_string(flood_sent.load()) +
                        " the server sent";
             return "";
         },
         false, [] { return g_net && g_net->RecordsQueued() >= flood_sent.load() && !g_net->HasIncoming(); }},
        // The world's memory is given back in the frames after play ends.
        {"a close on a player in the world", Outcome::PlayEnds,
         [](TestServer& s) {
             // The demo town and the hero's own figure in it, then the close
             // once the client shows them.
             if (!HostileServerTest::ShowTown(s)) return false;
             s.CloseClient();
             return true;
         },
         true, false, nullptr, true},
        {"records of every type cut at every length up to their minimum", Outcome::PlayGoesOn,
         [](TestServer& s) {
             return HostileServerTest::PlainLogin(s) && HostileServerTest::AnswerAndAwaitEntry(s) &&
                    SendInPieces(s, EveryTypeCut(12)) && HostileServerTest::Answer(s);
         },
         true},
    };
}

TEST_F(HostileServerTest, EveryHostileRowEndsInOneOfTheTwoWays) {
    const std::vector<Row> rows = HostileRows(FloodSeconds());
    // A warm-up login: the screens' pictures are loaded on their first showing.
    ASSERT_NO_FATAL_FAILURE(Run(rows[0], false));
    // VD_HOSTILE_ROW: only the rows whose description holds that text.
    const char* only = std::getenv("VD_HOSTILE_ROW");
    for (const Row& row : rows) {
        if (only && !std::strstr(row.what, only)) continue;
        ASSERT_NO_FATAL_FAILURE(Run(row));
    }
    // A login after the rows (the last one leaves the player in the world, so
    // its first frame logs out): nothing the hostile rows sent keeps the next
    // player from playing.
    ASSERT_NO_FATAL_FAILURE(Run(rows[0]));
}

const Row& RowNamed(const std::vector<Row>& rows, const char* what) {
    for (const Row& row : rows)
        if (std::strstr(row.what, what)) return row;
    ADD_FAILURE() << "no row \"" << what << "\"";
    return rows[0];
}

// A flood of records of every type in the world leaves the client's held
// memory level: what records fill (lists, texts, the world's figures) is
// bounded, so past the flood's first seconds it adds nothing lasting.
TEST_F(HostileServerTest, AFloodOfEveryRecordTypeLeavesTheHeldMemoryLevel) {
    const int seconds = std::max(FloodSeconds(), 12);
    const std::vector<Row> rows = HostileRows(1);
    ASSERT_NO_FATAL_FAILURE(Run(rows[0], false));
    ASSERT_NO_FATAL_FAILURE(Run(EveryTypeFloodRow(seconds), false));
    std::vector<double> mib, heap;
    {
        std::lock_guard<std::mutex> lock(flood_readings_mutex);
        mib = flood_readings;
        heap = flood_heap;
    }
    std::string trace;
    for (double m : mib) trace += " " + std::to_string(int(m + 0.5));
    std::printf("every-type flood: anonymous resident size once a second (MiB):%s\n", trace.c_str());
    trace.clear();
    for (double m : heap) trace += " " + std::to_string(int(m + 0.5));
    std::printf("every-type flood: memory allocated once a second (MiB):%s\n", trace.c_str());
    ASSERT_GE(heap.size(), size_t(seconds)) << "the flood's readings are missing";
    if (!resident_size::kMeaningful) return;
    // The first half fills what the records fill once (pictures, windows,
    // the figures' pools) and most of the capped caches (glyphs, kept texts:
    // the flood's texts are new every block, and how many get drawn depends on
    // the frame rate); the second adds about 2 MiB here. A store that grows
    // with the records (the flood brings 10,000 a second) adds megabytes a
    // second.
    const double half = heap[heap.size() / 2], last = heap.back();
    EXPECT_LE(last, half * 1.05 + 6.0) << "the held memory still grows: " << half << " MiB half-way, " << last
                                       << " MiB at the flood's end";
}

// A player who was in the world and is back at the character list keeps the
// game object for the next entry. When the next login ends the session without
// entering (its answer never comes, the link breaks), that game object is of no
// more use: it goes as after any play, whatever ended the session.
TEST_F(HostileServerTest, AnEarlierWorldGoesWhenTheNextLoginEndsTheSession) {
    const std::vector<Row> rows = HostileRows(1);
    ASSERT_NO_FATAL_FAILURE(Run(rows[0], false));
    const struct {
        const char* before;  // leaves the player at the character list after the world
        const char* then;    // ends the session during the login
    } cases[] = {
        {"records of every type cut", "a greeting that never ends"},
        {"records of every type cut", "a cipher switch mid-stream"},
        {"10,000 valid records", "a key block that decrypts"},
        {"10,000 valid records", "a framing error"},
        {"records of every type cut", "a close in the middle of a record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + ", then " + c.then);
        ASSERT_NO_FATAL_FAILURE(Run(RowNamed(rows, c.before)));
        ASSERT_TRUE(g_game) << "the row before left no game object: the case shows nothing";
        ASSERT_NO_FATAL_FAILURE(Run(RowNamed(rows, c.then)));
    }
}

// Back on the login screen while the login waits for its answer (the server
// took the connection and says nothing): the link stops at once, and the
// frames after give back the room of its records, none of them waiting for
// the link's thread.
TEST_F(HostileServerTest, BackDuringALoginGivesTheLinksRoomBack) {
    PressLogin();
    ASSERT_TRUE(server_.Accept(kWaitMs)) << "the client did not connect";
    ASSERT_TRUE(FramesUntil([] { return g_net && g_net->HoldsRecordRoom() && g_net->ThreadRunning(); }));
    worst_ms_ = worst_cpu_ms_ = 0;
    Frame([] { g_menuLogin->OnReturnButton(); });
    EXPECT_EQ(g_net->stop.load(), 1);
    EXPECT_TRUE(g_menuServer && g_menuServer->IsShown());
    EXPECT_TRUE(FramesUntil([] { return !g_net->HoldsRecordRoom(); })) << "the given-up link keeps its record buffers";
    EXPECT_LE(worst_cpu_ms_, LongestFrameMs()) << "the longest frame from Back on, in processor time";
}

long ResidentKiB() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// The soak: the rows (the good server among them) in random order for
// VD_HOSTILE_SOAK_SECONDS of wall time, frames unpaced. Skipped unless the
// variable is set (scripts/hostile-stress.sh sets it). The warm-up runs every
// row once (the screens', the world's and the town's pictures are loaded on
// their first showing); after it the resident size must level off: out of the
// world no reading well above the warm-up's highest, and the town, visited
// again and again, costs no more at the end than on its first visits.
TEST_F(HostileServerTest, SoakUnderHostility) {
    const char* env = std::getenv("VD_HOSTILE_SOAK_SECONDS");
    const int seconds = env ? std::atoi(env) : 0;
    if (seconds <= 0) GTEST_SKIP() << "VD_HOSTILE_SOAK_SECONDS is not set";
    const std::vector<Row> rows = HostileRows(1);
    const size_t town = size_t(&RowNamed(rows, "a close on a player in the world") - rows.data());
    ASSERT_NO_FATAL_FAILURE(Run(rows[0], false));
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    // Read once the heap's trim after play (on a thread of its own) ended.
    const auto settled_kib = [this] {
        EXPECT_TRUE(FramesUntil([] { return !HeapTrimRunning(); })) << "the heap's trim after play did not end";
        return ResidentKiB();
    };
    std::vector<size_t> warm_up(rows.size());
    for (size_t i = 0; i < warm_up.size(); ++i) warm_up[i] = i;
    for (size_t i = warm_up.size(); i > 1; --i) std::swap(warm_up[i - 1], warm_up[next() % i]);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    int runs = 0;
    // Readings back at the server list or login screen (no game object) and
    // at the character list after the world (the game object kept for the
    // next entry, with whatever windows the row's records opened): the first
    // are held to the warm-up's highest, the second vary with the row.
    long warm = 0, peak = 0, warm_kept = 0, peak_kept = 0, last = 0;
    std::vector<long> town_kib;  // after each visit to the town past the warm-up
    double worst = 0, worst_cpu = 0;
    for (size_t k = 0; k < warm_up.size() || std::chrono::steady_clock::now() < end; ++k) {
        const bool warming = k < warm_up.size();
        const size_t i = warming ? warm_up[k] : next() % rows.size();
        Run(rows[i]);
        if (HasFatalFailure()) break;  // the figures so far are still printed
        worst = std::max(worst, worst_ms_);
        worst_cpu = std::max(worst_cpu, worst_cpu_ms_);
        ++runs;
        const long rss = last = settled_kib();
        long& highest = g_game ? (warming ? warm_kept : peak_kept) : (warming ? warm : peak);
        highest = std::max(highest, rss);
        if (warming) continue;
        if (i == town) town_kib.push_back(rss);
    }
    const int took =
        int(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    std::string trace;
    for (long kib : town_kib) trace += " " + std::to_string(kib / 1024);
    std::printf(
        "[ soak ] %d rows in %d s; resident out of the world %ld KiB at most in the warm-up (every row once), %ld KiB "
        "at most later; with the game object kept %ld KiB at most in the warm-up, %ld KiB at most later; %ld KiB at "
        "the end; longest frame %.1f ms (%.1f ms of processor time); after each visit to the town (MiB):%s\n",
        runs, took, warm, peak, warm_kept, peak_kept, last, worst, worst_cpu, trace.c_str());
    // Under the address sanitizer the resident size holds its quarantine of
    // freed memory, so there only the sanitizer's own reports count.
    if (!resident_size::kMeaningful) return;
    EXPECT_LE(peak, warm + warm / 10) << "out of the world, the resident size grew past the warm-up's highest";
    // The town's visits: the last few cost no more than the first few (single
    // readings vary with what the rows before left).
    if (town_kib.size() >= 6) {
        const size_t n = town_kib.size();
        const long first = std::max({town_kib[0], town_kib[1], town_kib[2]});
        const long latest = std::min({town_kib[n - 1], town_kib[n - 2], town_kib[n - 3]});
        EXPECT_LE(latest, first + first / 20) << "each visit to the town left memory behind";
    }
}

}  // namespace
