// Every wait on the server's answer: a server that never answers ends the wait
// by its deadline, with a notice where the player waits at a screen, and an
// answer ends it at once. The table finds its own rows: each member of the
// client named for a wait (pending, waiting, asked, busy, spinning, a request
// or line sent, an answer due) is a row here or says why it is no wait on the
// server, so a wait added with its own flag is found whether or not the demo
// ever starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "control/Walking.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LoginLines.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/ScriptedServerFixture.h"
#include "frontend/SelectionFixtures.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "records/HandleServerMsg.h"
#include "records/RecordFeed.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/RecordBuilder.h"
#include "support/RingRecords.h"
#include "support/SweepPlaces.h"
#include "support/SweepSources.h"
#include "support/TempDir.h"
#include "ui/EditBox.h"
#include "ui/NoticeBanner.h"
#include "windows/GameWindows.h"
#include "windows/trade/MenuArk.h"

namespace {

using record_feed::Deliver;

// ---- finding the waits ----

const std::set<std::string> kBelowTheLink = {"platform", "engine", "core"};

// A line to the server, the link opened (the login), or the link told that an
// answer is due.
constexpr char kSends[] =
    R"(\b(?:Send(?!WindowToBack\b|Message\b)\w*|send_line|send_timed|Connect\w*|AwaitAnswer)\s*\()";
// A flag raised or a time (a deadline) taken.
constexpr char kRaised[] = R"((?:true|[1-9]u?|now|\w*Now\(\)|timeGetTime\(\)|SDL_GetTicks\(\))(?:\s*[-+]\s*[\w:]+)?)";

// The waits of the sources under `root` (the link and the layers above it):
// the members named for a wait ("frontend/MenuSelPerson.h:busy"), and, by what
// the code does, each member a function that sends a line to the server sets
// beside it (a flag to true, a time to now) and each function that turns the
// wait pointer on beside it, whatever their names.
std::vector<sweep::Place> WaitPlaces(const std::filesystem::path& root) {
    std::vector<sweep::Place> found = sweep::MembersNamed(
        std::regex("pending|waiting|wait|asked|busy|spinning|_sent|sent_|requested|request_|await|_due",
                   std::regex::icase),
        std::regex("^$"), kBelowTheLink, root);
    const std::vector<sweep::FunctionText> sending =
        sweep::FunctionsHolding(std::regex(kSends), {"Send", "send_", "Connect", "AwaitAnswer"}, kBelowTheLink, root);
    for (sweep::Place& p : sweep::MembersSetIn(sending, kRaised, kBelowTheLink, root)) found.push_back(std::move(p));
    for (const sweep::FunctionText& f : sending)
        if (std::regex_search(f.text, std::regex(R"(SetMode\(\s*kCursorWait)")))
            found.push_back({f.file, f.line, f.name});
    // A description asked of the server is marked in its text, not in a member:
    // the functions that ask through the marker.
    for (sweep::Place& p : sweep::FunctionsMatching(R"(\b(?:TakeDescRequest|ShowAskedDescription)\s*\()",
                                                    {"TakeDescRequest", "ShowAskedDescription"}, root))
        found.push_back(std::move(p));
    return sweep::SortedUnique(std::move(found));
}

TEST(ServerWaitSweepSources, AnUnlistedWaitIsFound) {
    TempDir tree("wait-sweep");
    tree.Write("windows/trade/MenuPlanted.h",
               "class MenuPlanted {\n    int beads = 0;\n    uint8_t spin_pending = 0;  // until the server stops it\n"
               "    bool answer_asked = false, shown = false;\n};\n");
    tree.Write("windows/trade/MenuPlanted.cpp", "void F() { bool busy = true; }\n");   // a local: no member
    tree.Write("core/Clock.h", "struct Clock { bool waiting = false; };\n");           // below the link
    tree.Write("windows/trade/RingState.h", "extern std::atomic<int> g_ringBusy;\n");  // a global, in camel case
    tree.Write(
        "windows/trade/MenuPlanted2.cpp",
        "void MenuPlanted::HoverBead(int cell) {\n    if (TakeDescRequest(beads[cell].desc, 64, Now())) Ask();\n}\n");
    EXPECT_EQ(sweep::Unaccounted(WaitPlaces(tree.path()), {}, {}),
              (std::vector<std::string>{
                  "windows/trade/MenuPlanted.h:answer_asked (line 4) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:spin_pending (line 3) is neither a row nor a reason",
                  "windows/trade/MenuPlanted2.cpp:MenuPlanted::HoverBead (line 2) is neither a row nor a reason",
                  "windows/trade/RingState.h:g_ringBusy (line 1) is neither a row nor a reason"}));
}

// A wait whose flag's name says nothing of a wait is found by what the code
// does: a function sends a line and raises the flag, takes a deadline, or
// turns the wait pointer on beside it.
TEST(ServerWaitSweepSources, AWaitSetBesideALineSentIsFoundWhateverItsName) {
    TempDir tree("wait-sweep-made");
    tree.Write("ui/MenuWindow.h", "class MenuWindow {\n    int redraw = 0;\n};\n");
    tree.Write("windows/trade/MenuPlanted.h",
               "#include \"ui/MenuWindow.h\"\nclass MenuPlanted : public MenuWindow {\n    int beads = 0;\n"
               "    uint8_t ring_holds = 0, rings = 0;\n    void OnSpin();\n};\n");
    tree.Write("windows/trade/RingClock.h", "extern uint32_t g_ringUntil;\n");
    tree.Write("core/Clock.h", "struct Clock { bool ticked = false; };\n");  // below the link
    tree.Write("windows/trade/MenuPlanted.cpp",
               "#include \"windows/trade/RingClock.h\"\n"
               "uint32_t g_ringUntil = 0;\n"
               "void MenuPlanted::OnSpin() {\n"
               "    int shown = 0;\n"
               "    SendLine(\"spin\\r\\n\");\n"
               "    ring_holds = 1;\n"                              // the wait: found
               "    redraw = true;\n"                               // the base's member: found at the base
               "    g_ringUntil = timeGetTime() + kRingLimitMs;\n"  // a deadline: found
               "    shown = 1;\n"                                   // a local
               "    beads = 0;\n"                                   // no flag raised
               "    clock.ticked = true;\n"                         // below the link
               "}\n"
               "void MenuPlanted::OnHover() {\n    rings = 1;\n}\n"  // no line sent
               "void MenuPlanted::OnEnter() {\n"
               "    SendLine(\"enter\\r\\n\");\n    if (GameCursor* c = Cursor()) c->SetMode(kCursorWaitEnter);\n}\n");
    EXPECT_EQ(sweep::Unaccounted(WaitPlaces(tree.path()), {}, {}),
              (std::vector<std::string>{
                  "ui/MenuWindow.h:redraw (line 2) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.cpp:MenuPlanted::OnEnter (line 16) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:ring_holds (line 4) is neither a row nor a reason",
                  "windows/trade/RingClock.h:g_ringUntil (line 1) is neither a row nor a reason"}));
}

// ---- the rows ----

constexpr char kNoAnswer[] = "服务器没有响应";
constexpr int kWaitPointer = 49;  // the pointer of a login under way

// A wait: what starts it (the player's action), whether it is on, how long the
// client gives the server, what the server's answer is, and the notice the
// player reads when the time is out (null: the wait only ends, as a walk line's
// does, and the player walks again).
struct WaitRow {
    const char* wait;
    std::vector<std::string> places;  // the members it is held by
    std::function<void()> start;
    std::function<bool()> waiting;
    uint32_t limit_ms;
    std::function<void()> answer;
    const char* notice;
};

class ServerWaitSweepTest : public GlobalsFixture {
protected:
    // The whole client (the hero and his role too), and a scripted server the
    // screens connect to, which takes the connection and answers nothing.
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        ASSERT_TRUE(server_.Listen());
        MakeGameObjects();
        g_net->resync_pause_ms = 0;
        InstallFakeClock(1000);
        g_frontEndHooks.launch_mode = [] { return 0; };
        g_recordHooks.launch_mode = [] { return 0; };
        const std::string address = server_.Address();
        const size_t colon = address.rfind(':');
        std::snprintf(g_serverHost, sizeof g_serverHost, "%s", address.substr(0, colon).c_str());
        g_serverPort = std::atoi(address.substr(colon + 1).c_str());
    }
    void TearDown() override {
        g_walkDriver.Reset();
        g_walkDriver.hooks = {};
        walker_.reset();
        walk_map_.reset();
        g_personScene.walk_enabled = 1;
        RemoveFakeClock();
        WipeLoginPassword();
        GlobalsFixture::TearDown();
    }
    // Takes what the link holds (the no-answer status is made as it is taken).
    static void Pump() {
        if (!g_net) return;
        std::vector<uint8_t> buf(NetLink::kMaxRecord);
        g_net->WaitIncoming(5);
        for (int n; (n = g_net->Receive(buf.data())) > 0;) HandleServerMsg(buf.data(), buf.size());
    }
    // The notice the player reads now.
    static std::string Banner() {
        const NoticeBanner* b = g_game ? g_game->notice_banner.get() : nullptr;
        return b && b->IsShown() ? b->text : "";
    }
    // The wait's link given up, the server's side closed.
    void Stop() {
        GiveUpLoginStep();
        server_.CloseClient();
    }

    // The server takes the connection a screen opened and says nothing.
    void Silent() { ASSERT_TRUE(server_.Accept(5000)); }

    std::vector<WaitRow> Rows();

    TestServer server_;
    std::unique_ptr<GameMap> walk_map_;
    std::unique_ptr<Walker> walker_;
};

bool Awaiting() { return g_net && g_net->AwaitingAnswer(); }

// A notice of the server's on the step (record 33): its word, an answer.
void ServerWord() { Deliver(RecordBuilder::Short(33).Raw("The realm is full.").Build()); }

std::vector<WaitRow> ServerWaitSweepTest::Rows() {
    std::vector<WaitRow> rows;
    rows.push_back(
        {"the login screen's Login",
         {"net/NetLink.h:answer_due_", "net/NetLink.h:answer_deadline_",
          "frontend/MenuLogin.cpp:MenuLogin::OnLoginButton"},
         [this] {
             EnsureLoginScreen();
             EnsureServerScreen();
             g_menuServer->Show(false);
             g_menuLogin->Show(true);
             g_menuLogin->account_box->SetText("wanderer");
             g_menuLogin->password_box->SetText("pa55word");
             g_menuLogin->OnLoginButton();
             Silent();
         },
         [] { return Awaiting() && g_game && g_game->cursor && g_game->cursor->CursorMode() == kWaitPointer; },
         NetLink::kAnswerTimeLimitMs,
         ServerWord,
         kNoAnswer});
    rows.push_back({"the character screen's Enter",
                    {"frontend/MenuSelPerson.h:busy", "frontend/MenuSelPerson.cpp:MenuSelPerson::OnEnterGame"},
                    [this] {
                        frontend_test::SlotRecord r;
                        r.slot = 1;
                        r.id = 100;
                        r.name = "Alder";
                        Deliver(frontend_test::FullRecord(r));
                        g_menuSelPerson->Show(true);
                        g_menuSelPerson->Select(0);
                        g_menuSelPerson->OnEnterGame();
                        Silent();
                    },
                    [] { return Awaiting() && g_menuSelPerson && g_menuSelPerson->busy == 1; },
                    NetLink::kAnswerTimeLimitMs,
                    ServerWord,
                    kNoAnswer});
    rows.push_back({"the creation screen's Create",
                    {"frontend/MenuNewLogin.h:request_sent", "frontend/MenuNewLogin.h:busy"},
                    [this] {
                        EnsureNewLoginScreen();
                        g_menuNewLogin->Show(true);
                        g_menuNewLogin->name_box->SetText("Rowan");
                        g_menuNewLogin->OnCreateButton();
                        Silent();
                    },
                    [] { return Awaiting() && g_menuNewLogin && g_menuNewLogin->busy == 1; },
                    NetLink::kAnswerTimeLimitMs,
                    ServerWord,
                    kNoAnswer});
    // The launcher's login from the server list: the screen connects by
    // itself, its pointer waiting until the server answers.
    rows.push_back({"the server list's Login in a launcher's start",
                    {"frontend/MenuServer.cpp:MenuServer::ConnectWithLauncher"},
                    [this] {
                        g_frontEndHooks.launch_mode = [] { return 1; };
                        g_recordHooks.launch_mode = [] { return 1; };
                        EnsureServerScreen();
                        g_menuServer->Show(true);
                        g_menuServer->ConnectWithLauncher();
                        Silent();
                    },
                    [] {
                        return Awaiting() && g_game && g_game->cursor &&
                               g_game->cursor->CursorMode() == MenuServer::kCursorWaitConnect;
                    },
                    NetLink::kAnswerTimeLimitMs,
                    ServerWord,
                    kNoAnswer});
    // The hero's walk lines: the figure is the player's (id 1001) and walks
    // only by the server's record here (no map).
    const auto hero = [] {
        g_hero->id = 1001;
        g_personScene.walk_enabled = 0;
    };
    const auto walkAnswer = [] {
        Deliver(RecordBuilder::Short(71).I32(1001).U32(0).I16(20).I16(20).I8(1).I8(0).U8(1).Text("1").Buffer(64));
    };
    rows.push_back({"a walk line of the walking driver (auto-walk, following, walking to an item)",
                    {"scene/WalkDriver.h:walk_pending", "scene/WalkDriver.h:walk_sent_at"},
                    [hero] {
                        hero();
                        g_walkDriver.hooks.send_timed = [](const char*) { return 1; };
                        g_walkDriver.SendChunk(*g_hero, "1", 1);
                    },
                    [] {
                        g_walkDriver.Drive(*g_hero, nullptr);
                        return g_walkDriver.walk_pending == 1;
                    },
                    WalkDriver::kPendingMs + 500,  // counted from the line's gap
                    walkAnswer,
                    nullptr});
    rows.push_back({"a walk line of the player's press",
                    {"scene/RoleAttr.h:walk_pending", "scene/WinGame.h:walk_sent_at"},
                    [this, hero] {
                        hero();
                        walk_map_ = std::make_unique<GameMap>();
                        walk_map_->SetWalkSize(60, 60);
                        walker_ = std::make_unique<Walker>();
                        walker_->hero = g_hero;
                        walker_->role = g_roleAttr;
                        walker_->map = walk_map_.get();
                        walker_->hooks.send_timed = [](const char*) { return 1; };
                        walker_->hooks.send_line = [](char*, int) { return 1; };
                        walker_->hooks.echo = [](const char*) {};
                        g_hero->x = g_hero->end_x = 20;
                        g_hero->y = g_hero->end_y = 20;
                        walker_->WalkToCell(21, 21);
                        g_hero->begin = g_hero->end;  // the step is walked
                    },
                    [this] {
                        walker_->Drive(0, 0);
                        return g_roleAttr->walk_pending == 1;
                    },
                    Walker::kWalkInterval + Walker::kPendingTimeout + 1,
                    walkAnswer,
                    nullptr});
    // The box ring: the server shows it with its eight prizes and starts the
    // spin (145, 4); its result (145, 5) names the prize the ring stops on.
    const auto box = [](uint8_t sub) { return RecordBuilder::Short(145).U8(sub); };
    rows.push_back({"the box ring's spin, until the server names the prize",
                    {"windows/trade/MenuArkRing.h:spinning"},
                    [box] {
                        Deliver(box(1).U8(4).U8(0).U8(0).U8(0).U8(1).Build());
                        for (int i = 0; i < 8; ++i)
                            Deliver(RingPrize(RecordBuilder::Short(145), uint8_t(i + 1), 300 + i).Build());
                        Deliver(box(4).Build());
                    },
                    [] {
                        MenuArk* ring = g_game->windows->ark.get();
                        if (!ring) return false;
                        ring->StepSpin(timeGetTime());
                        return ring->IsShown() && ring->spinning == 1 && !ring->result;
                    },
                    PrizeRingWindow::kResultLimitMs,
                    [box] { Deliver(box(5).U8(3).Build()); },
                    PrizeRingWindow::kNoResultText});
    return rows;
}

TEST_F(ServerWaitSweepTest, AWaitEndsWithItsAnswerOrByItsDeadline) {
    for (const WaitRow& row : Rows()) {
        SCOPED_TRACE(row.wait);
        // The server never answers: the wait ends by its deadline, with a notice.
        if (row.limit_ms) {
            row.start();
            ASSERT_TRUE(row.waiting()) << "the wait did not start";
            g_fakeNow += row.limit_ms - 1;
            Pump();
            EXPECT_TRUE(row.waiting()) << "the wait ended before its deadline";
            g_fakeNow += 1;
            Pump();
            EXPECT_FALSE(row.waiting()) << "the wait outlived its deadline";
            if (row.notice) {
                EXPECT_NE(Banner().find(row.notice), std::string::npos) << Banner();
            }
            Stop();
        }
        // The answer ends it at once, and no notice follows however long play lasts.
        if (g_game && g_game->notice_banner) g_game->notice_banner->Hide();
        row.start();
        ASSERT_TRUE(row.waiting()) << "the wait did not start";
        row.answer();
        Pump();
        EXPECT_FALSE(row.waiting()) << "the answer did not end the wait";
        g_fakeNow += 10 * NetLink::kAnswerTimeLimitMs;
        Pump();
        EXPECT_EQ(Banner().find(kNoAnswer), std::string::npos) << Banner();
        Stop();
    }
}

// ---- the table finds its own rows ----

// What a function that sends a line also sets, which holds no wait.
constexpr char kRepaint[] = "a repaint flag: nothing waits";
constexpr char kInput[] = "the state of the player's press, drag or typing: nothing waits for the server";
constexpr char kShows[] = "what a window shows (a page, a mode, a mark): nothing waits for the server";
constexpr char kGap[] = "a throttle's time: the next press or line goes after its gap, nothing waits";
constexpr char kWalkGap[] =
    "the press walk's own pacing: the wait on the server is the role's walk_pending (the press walk's row)";

constexpr char kAskedDescription[] =
    "a description asked: nothing waits for it, the next hover after ten seconds asks again";

// Members that hold no wait on the server's answer.
const std::map<std::string, std::string> kNoWait = {
    {"net/NetLink.h:close_requested_", "the link's own closing, asked by the main thread"},
    {"net/NetLink.h:pending", "a count of bytes the ring holds"},
    {"net/NetLink.h:g_netBusy", "a count of the link's calls under way, awaited as the link is torn down"},
    {"scene/Person.h:iBusy",
     "a figure's busy status, which the server's status records set and clear: nothing is asked"},
    {"control/Walking.h:lines_sent_", "a count of walk lines, for the tests"},
    {"app/MainApp.h:present_start", "the time a frame's present began"},
    {"app/MainApp.h:present_longest", "the longest present, for the log"},
    {"app/MainApp.h:present_last", "the last present's length, for the log"},
    {"scene/GameMap.h:tip_pending", "an area's name tip waits for the hero to stand in the area: no server answer"},
    {"scene/GroundTiles.h:base_requested_", "ground tiles the render thread is asked for: no server answer"},
    {"scene/GroundTiles.h:transition_requested_", "ground tiles the render thread is asked for: no server answer"},
    {"scene/GroundTiles.h:variant_requested_", "ground tiles the render thread is asked for: no server answer"},
    {"scene/MapRenderThread.h:busy_", "the render thread's own work: no server answer"},
    {"scene/MapRenderThread.h:request_tx_", "the tile asked of the render thread: no server answer"},
    {"scene/MapRenderThread.h:request_ty_", "the tile asked of the render thread: no server answer"},
    {"scene/PersonScene.h:auto_walk_pending", "the automatic walk has steps left: the client's own route"},
    {"scene/PersonScene.h:pending_hits", "hits queued on figures, shown as their actions end"},
    {"scene/RoleAttr.h:action_pending", "never set: no wait"},
    {"scene/RoleAttr.h:pending_id", "the target of a press the walk toward it will act on: no server answer"},
    {"scene/RoleAttr.h:pending_x", "the cell of a press the walk toward it will act on: no server answer"},
    {"scene/RoleAttr.h:pending_y", "the cell of a press the walk toward it will act on: no server answer"},
    {"scene/WinGame.h:pending", "the melee press the walk toward the target will strike: no server answer"},
    {"scene/WinGame.h:act_sent", "the time of the last action is real: a throttle, nothing waits"},
    {"scene/WinGame.h:attack_mode_sent", "the attack mode line went once: nothing waits for its answer"},
    {"scene/WinGame.h:mail_fetch_pending", "the mail button's first press fetches the mail: nothing waits"},
    {"scene/WinGame.h:status_desc_asked", "a throttle of status descriptions: a hover asks again after its gap"},
    {"scene/GameWindowSet.h:mail_waiting", "unread mail is marked: nothing waits for the server"},
    {"windows/character/CraftCommon.h:asked", "a throttle of description requests: a hover asks again after its gap"},
    {"windows/character/MenuPerson.h:equip_sent", "a throttle of equip lines: a press goes again after its gap"},
    {"windows/character/OrgPages.h:member_asked", "the member last asked about, to match its answer: nothing waits"},
    {"windows/character/OrgPages.h:join_asked", "the applicant last asked about, to match its answer: nothing waits"},
    {"windows/social/MenuOrg.h:asked_member", "the member last asked about, to match its answer: nothing waits"},
    {"windows/social/MenuOrg.h:asked_applicant", "the applicant last asked about, to match its answer: nothing waits"},
    {"windows/trade/MenuRepair.h:repair_asked", "a throttle of repair lines: a press goes again after its gap"},
    {"windows/trade/MenuRepair.h:appraisal_asked", "a throttle of appraisal lines: a press goes again after its gap"},
    {"windows/trade/MenuPawn.h:pending_entry", "the pawn entry a press chose: nothing waits"},
    {"control/Walking.h:g_pendingPathIndex", "the next step of the automatic route: the client's own route"},
    {"control/Walking.h:g_rightDown", kInput},
    {"control/Walking.h:hold_walk", kWalkGap},
    {"control/Walking.h:last_move_time", kWalkGap},
    {"control/Walking.h:last_walk_time", kWalkGap},
    {"control/Walking.h:next_walk_time", kWalkGap},
    {"control/Walking.h:walked", kWalkGap},
    {"control/Walking.h:walk_search_failed", "the client's own route search found no way: no server answer"},
    {"frontend/MenuServer.h:list_dirty", kRepaint},
    {"frontend/ServerStatus.h:state",
     "a server's health from the operator's file (the `state` a login sets beside its line is its button's look)"},
    {"net/NetLink.h:last_line_at", "the time of the last line, for the keep-alive: nothing waits"},
    {"records/HandleServerMsg.h:action_tick", "the session's clock, taken with the server's greeting: nothing waits"},
    {"scene/GameWindowSet.h:friend_notice", "a mark that a message came: nothing waits"},
    {"scene/GameWindowSet.h:key_bar_dirty", kRepaint},
    {"scene/GameWindowSet.h:sysmsg_flag", "a mark that a message came: nothing waits"},
    {"scene/Person.h:if_die", "a figure's state, as a record tells it: nothing waits"},
    {"scene/Person.h:moved", "a figure's step was walked: nothing waits"},
    {"scene/Person.h:status", "a figure's state, as a record tells it: nothing waits"},
    {"scene/PersonScene.h:redraw", kRepaint},
    {"scene/ScreenShell.h:login_flag",
     "a new character's first entry: its first keys are filled when the world comes, nothing waits for it"},
    {"scene/ShortcutBar.h:dirty", kRepaint},
    {"scene/WalkDriver.h:attack_stage",
     "the walking driver's strike in a repeated attack: the next strike follows the hero's steps"},
    {"scene/WalkDriver.h:walk_cmd_at", "the time the walk line was made: nothing reads it to wait"},
    {"scene/WalkDriver.h:walk_line_at", "the time of the last walk line, for the keep-alive: nothing waits"},
    {"scene/WinGame.h:auto_slot_mark", kShows},
    {"scene/WinGame.h:auto_slot_on", "the key slot that casts by itself is on: the client's own repeat"},
    {"scene/WinGame.h:chat_typing", kInput},
    {"scene/WinGame.h:force_redraw", kRepaint},
    {"scene/WinGame.h:idle_send_time", "the keep-alive's clock: a line goes after a quiet spell, nothing waits"},
    {"scene/WinGame.h:key_drag_done", kInput},
    {"scene/WinGame.h:last_act_time", kGap},
    {"scene/WinGame.h:pointer_on_map", kInput},
    {"scene/WinGame.h:popup_flag", kShows},
    {"scene/WinGame.h:shown", kShows},
    {"scene/WinGame.h:status_desc_time", kGap},
    {"scene/WinGame.h:target_locked", kInput},
    {"ui/ChatInput.h:focused", kInput},
    {"ui/ControlGeom.h:dirty", kRepaint},
    {"ui/EditBox.h:focused", kInput},
    {"ui/EditBox.h:select_all", kInput},
    {"ui/MemoEdit.h:focused", kInput},
    {"ui/MenuWindow.h:dirty", kRepaint},
    {"ui/MenuWindow.h:redraw", kRepaint},
    {"windows/character/MenuPerson.h:last_equip_time", kGap},
    {"windows/info/MenuQuest.h:current_page", kShows},
    {"windows/info/MenuQuest.h:last_refresh", "the quest log asks again after its gap while shown: nothing waits"},
    {"windows/info/MenuQuest.h:refresh_started", "the quest log asks again after its gap while shown: nothing waits"},
    {"windows/social/MenuChatWnd.h:partner_is_friend", "whether the chat's partner is a friend: nothing waits"},
    {"windows/social/MenuFriend.h:last_refresh", "the friend list asks again after its gap when shown: nothing waits"},
    {"windows/social/MenuFriend.h:refreshed", "the friend list asks again after its gap when shown: nothing waits"},
    {"windows/social/MenuOrg.h:members_mode", kShows},
    {"windows/trade/MenuBuy.h:chosen", "the number of a good the buyer asks for: nothing waits"},
    {"windows/trade/MenuBuy.h:page", kShows},
    {"windows/trade/MenuExchange.h:accepted",
     "the player's own acceptance: it waits on the partner, whom no deadline hurries; Cancel ends the trade at any "
     "time"},
    {"windows/trade/MenuExchange.h:own_locked",
     "the player's own offer locked: it waits on the partner, whom no deadline hurries; Cancel ends the trade at any "
     "time"},
    {"windows/trade/MenuItemWnd.h:last_right_click", kInput},
    {"windows/trade/MenuItemWnd.h:right_clicked", kInput},
    {"windows/trade/MenuPawn.h:held", kInput},
    {"windows/trade/MenuSell.h:on_sale", "an entry of the own stall is marked for sale: nothing waits"},
    {"windows/trade/MenuShop.h:quantity", kShows},
    {"windows/social/MenuAuto.h:load_pending", "the answers file is read when the window is first shown"},
    {"windows/social/MenuChatWnd.h:bot_busy", "the helper's answers are made by the client itself"},
    {"windows/social/MenuChatWnd.h:bot_sent", "the helper's answers are made by the client itself"},
    {"windows/social/MenuFriend.h:pending_kind", "the chat to open again when the friend window comes back"},
    {"windows/social/MenuFriend.h:pending_id", "the chat to open again when the friend window comes back"},
    {"windows/info/WorldMap.h:search_pending", "a route search of the client's own path finder"},
    {"windows/info/WorldMap.h:waiting_notice", "the route's notice waits for the client's own search"},
    // The descriptions asked through the marker: nothing holds the player, the
    // cell shows without its text and the next hover more than ten seconds on
    // asks again (tradeparts::TakeDescRequest, its own test), the answer fills it.
    {"windows/trade/MenuBuy.cpp:MenuBuy::OnMouseMove", kAskedDescription},
    {"windows/trade/MenuSell.cpp:MenuSell::OnMouseMove", kAskedDescription},
    {"windows/trade/MenuExchange.cpp:MenuExchange::CellHover", kAskedDescription},
    {"control/Hover.cpp:WinGame::HoverGameScreen", kAskedDescription},
    {"control/ShortcutBar.cpp:ShowDescription", kAskedDescription},
    {"windows/trade/TradeParts.cpp:TakeDescRequest", "the marker itself"},
    {"scene/ShortcutBar.cpp:ShowAskedDescription",
     "the marker's use by the bars' tooltips, which ShowDescription calls"},
};

TEST_F(ServerWaitSweepTest, EveryWaitTheClientMakesIsARowOrAReason) {
    std::set<std::string> rows;
    for (const WaitRow& row : Rows()) rows.insert(row.places.begin(), row.places.end());
    std::map<std::string, std::string> reasons = kNoWait;
    for (const std::string& problem : sweep::Unaccounted(WaitPlaces(sweep::SourceRoot()), rows, reasons))
        ADD_FAILURE() << problem;
}

}  // namespace
