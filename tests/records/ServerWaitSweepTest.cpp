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
#include "support/SweepFacts.h"
#include "support/SweepSources.h"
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
const std::regex kSends(R"((?:Send(?!WindowToBack$|Message$)\w*|send_line|send_timed|Connect\w*|AwaitAnswer))");
// A flag raised or a state set (a small constant not zero, named or not: a
// state of an enum), or a time (a deadline) taken.
bool Raised(const std::string& value) {
    return value == "t" || (value.size() == 3 && value.starts_with("c:") && value[2] >= '1' && value[2] <= '9');
}

// The waits of the client's sources (the link and the layers above it): the
// members named for a wait ("frontend/MenuSelPerson.h:busy"), of every
// integral kind, and, by what the code does, each member that a function
// sending a line to the server, or one calling such a function, raises (a
// flag, a state, a time taken), and each function that turns the wait pointer
// on beside a line sent, whatever their names.
std::vector<sweep::Place> WaitPlaces(const sweep::Facts& facts) {
    std::vector<sweep::Place> found = sweep::MembersNamed(
        facts,
        std::regex("pending|waiting|wait|asked|busy|spinning|_sent|sent_|requested|request_|await|_due",
                   std::regex::icase),
        std::regex("^$"), kBelowTheLink);
    // (the functions that send, and those sending functions themselves)
    std::set<std::string> direct = sweep::FunctionsCalling(facts, kSends);
    for (const auto& [usr, f] : facts.functions)
        if (std::regex_match(f.name.substr(f.name.rfind(':') == std::string::npos ? 0 : f.name.rfind(':') + 1), kSends))
            direct.insert(usr);
    for (sweep::Place& p : sweep::MembersSetIn(facts, direct, Raised, kBelowTheLink)) found.push_back(std::move(p));
    // (a caller of a function that sends: the members of its own class it raises)
    std::map<std::string, std::string> classOf;
    for (const sweep::Facts::Member& m : facts.members)
        if (m.field) classOf.emplace(m.Key(), m.cls);
    // (a helper of the same class that sends: `Ask(); asked = true;`)
    std::set<std::string> callers;
    for (const sweep::Facts::Call& c : facts.calls) {
        const auto from = facts.functions.find(c.caller), to = facts.functions.find(c.callee);
        if (from == facts.functions.end() || to == facts.functions.end() || !direct.count(c.callee)) continue;
        const std::string& a = from->second.name;
        const std::string& b = to->second.name;
        if (a.find("::") != std::string::npos && a.substr(0, a.rfind("::")) == b.substr(0, b.rfind("::") + 0))
            callers.insert(c.caller);
    }
    std::set<std::string> own;
    for (const sweep::Facts::Assign& a : facts.assigns) {
        const auto f = facts.functions.find(a.function);
        const auto c = classOf.find(a.key);
        if (f != facts.functions.end() && c != classOf.end() && f->second.name.starts_with(c->second + "::") &&
            callers.count(a.function) && Raised(a.value))
            own.insert(a.key);
    }
    for (sweep::Place& p : sweep::MembersSetIn(facts, callers, Raised, kBelowTheLink))
        if (own.count(p.Key())) found.push_back(std::move(p));
    std::set<std::string> pointer;
    for (const sweep::Facts::Call& c : facts.calls)
        if (c.name == "SetMode" && c.arg0.starts_with("kCursorWait") && direct.count(c.caller))
            pointer.insert(c.caller);
    // A description asked of the server is marked in its text, not in a member:
    // the functions that ask through the marker.
    for (const std::string& f : sweep::FunctionsCalling(facts, std::regex("TakeDescRequest|ShowAskedDescription")))
        pointer.insert(f);
    for (sweep::Place& p : sweep::FunctionPlaces(facts, pointer)) found.push_back(std::move(p));
    return sweep::SortedUnique(std::move(found));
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
    // A server that answers each request once and in order answers a wait
    // given up on late: what it sends then (dropped), for the waits that
    // count on that order.
    std::function<void()> late_answer = nullptr;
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
                    PrizeRingWindow::kNoResultText,
                    [box] { Deliver(box(5).U8(6).Build()); }});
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
            if (row.late_answer) {
                row.late_answer();
                Pump();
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
    {"scene/MapRenderThread.h:busy", "the render thread's own work (its handshake's flag): no server answer"},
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
    {"scene/ShortcutBar.h:kind",
     "what a key slot holds (a skill, an item, a command), bound as it is sent: nothing waits"},
    {"scene/WinGame.h:channel_list_dirty", kRepaint},
    {"scene/WinGame.h:last_mouse_move_at", "the time of the pointer's last move: nothing waits"},
    {"ui/StateButton.h:state",
     "a button's look (the `state` a login sets beside its line is its button's look): nothing waits"},
    {"windows/social/MenuFind.h:mode", "the search window's way of finding, chosen from the menu: nothing waits"},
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
    {"windows/trade/MenuExchange.h:escape_sent",
     "a flag: the Escape key sent the cancel line, so the character that follows it sends none; no wait"},
};

// What each reason above claims of the code, checked against its syntax tree
// by the table's test: a flag, a throttle's or a log's time, what the input
// handlers set, what no line to the server reads.
const char* const kInputHandlers =
    R"((?:^|::)(?:On\w*|\w*Click\w*|\w*Key\w*|\w*(?:Down|Up)|Select\w*|Press\w*|\w*Move\w*|\w*Drag\w*|Input\w*))";
// (the member asked about, set by the press that asks and cleared with the window)
const char* const kAskedBy = "OnRButtonDown|ForgetAsked|::Open$|::Show$";
const char* const kAskedThroughTheMarker = "TakeDescRequest|ShowAskedDescription";
const std::map<std::string, sweep::Claim> kWaitClaims = {
    {"net/NetLink.h:close_requested_", sweep::TakesOnly("c")},
    {"net/NetLink.h:pending", sweep::NeverSent()},
    {"net/NetLink.h:g_netBusy", sweep::NeverSent()},
    {"app/MainApp.h:present_start", sweep::NeverSent()},
    {"app/MainApp.h:present_longest", sweep::NeverSent()},
    {"app/MainApp.h:present_last", sweep::NeverSent()},
    {"scene/GameMap.h:tip_pending", sweep::TakesOnly("c")},
    {"scene/GroundTiles.h:base_requested_", sweep::NeverSent()},
    {"scene/GroundTiles.h:transition_requested_", sweep::NeverSent()},
    {"scene/GroundTiles.h:variant_requested_", sweep::NeverSent()},
    {"scene/MapRenderThread.h:busy", sweep::NeverSent()},
    {"scene/MapRenderThread.h:busy_", sweep::NeverSent()},
    {"scene/MapRenderThread.h:request_tx_", sweep::NeverSent()},
    {"scene/MapRenderThread.h:request_ty_", sweep::NeverSent()},
    {"scene/PersonScene.h:pending_hits", sweep::NeverSent()},
    {"scene/RoleAttr.h:action_pending", sweep::TakesOnly("c")},
    {"scene/RoleAttr.h:pending_id", sweep::NeverSent()},
    {"scene/RoleAttr.h:pending_x", sweep::NeverSent()},
    {"scene/RoleAttr.h:pending_y", sweep::NeverSent()},
    {"scene/WinGame.h:pending", sweep::NeverSent()},
    {"scene/WinGame.h:act_sent", sweep::TakesOnly("ct")},
    {"scene/WinGame.h:attack_mode_sent", sweep::TakesOnly("c")},
    {"scene/WinGame.h:mail_fetch_pending", sweep::TakesOnly("c")},
    {"scene/WinGame.h:status_desc_asked", sweep::TakesOnly("c")},
    {"scene/GameWindowSet.h:mail_waiting", sweep::TakesOnly("c")},
    {"windows/character/CraftCommon.h:asked", sweep::TakesOnly("ct")},
    {"windows/character/MenuPerson.h:equip_sent", sweep::TakesOnly("ct")},
    {"windows/character/OrgPages.h:member_asked", sweep::ComputedOnlyIn(kAskedBy)},
    {"windows/character/OrgPages.h:join_asked", sweep::ComputedOnlyIn(kAskedBy)},
    {"windows/social/MenuOrg.h:asked_member", sweep::ComputedOnlyIn(kAskedBy)},
    {"windows/social/MenuOrg.h:asked_applicant", sweep::ComputedOnlyIn(kAskedBy)},
    {"windows/trade/MenuRepair.h:repair_asked", sweep::TakesOnly("ct")},
    {"windows/trade/MenuRepair.h:appraisal_asked", sweep::TakesOnly("ct")},
    {"windows/trade/MenuPawn.h:pending_entry", sweep::NeverSent()},
    {"control/Walking.h:g_rightDown", sweep::ComputedOnlyIn(kInputHandlers)},
    {"control/Walking.h:hold_walk", sweep::TakesOnly("ct")},
    {"control/Walking.h:last_move_time", sweep::TakesOnly("ct")},
    {"control/Walking.h:last_walk_time", sweep::TakesOnly("ct")},
    {"control/Walking.h:next_walk_time", sweep::TakesOnly("ct")},
    {"control/Walking.h:walked", sweep::TakesOnly("ct")},
    {"control/Walking.h:walk_search_failed", sweep::NeverSent()},
    {"frontend/MenuServer.h:list_dirty", sweep::TakesOnly("c")},
    {"scene/WinGame.h:channel_list_dirty", sweep::TakesOnly("c")},
    {"scene/WinGame.h:last_mouse_move_at", sweep::TakesOnly("ct")},
    {"net/NetLink.h:last_line_at", sweep::TakesOnly("ct")},
    {"records/HandleServerMsg.h:action_tick", sweep::TakesOnly("ct")},
    {"scene/GameWindowSet.h:friend_notice", sweep::TakesOnly("c")},
    {"scene/GameWindowSet.h:key_bar_dirty", sweep::TakesOnly("c")},
    {"scene/GameWindowSet.h:sysmsg_flag", sweep::TakesOnly("c")},
    {"scene/Person.h:if_die", sweep::TakesOnly("c")},
    {"scene/Person.h:moved", sweep::TakesOnly("c")},
    {"scene/ScreenShell.h:login_flag", sweep::TakesOnly("c")},
    {"scene/ShortcutBar.h:dirty", sweep::TakesOnly("c")},
    {"scene/WalkDriver.h:walk_cmd_at", sweep::NeverSent()},
    {"scene/WalkDriver.h:walk_line_at", sweep::ReadOnlyIn("^WinGame::Draw$")},
    {"scene/WinGame.h:auto_slot_mark", sweep::ComputedOnlyIn(kInputHandlers)},
    {"scene/WinGame.h:auto_slot_on", sweep::TakesOnly("c")},
    {"scene/WinGame.h:force_redraw", sweep::TakesOnly("c")},
    {"scene/WinGame.h:idle_send_time", sweep::ReadOnlyIn("^WinGame::(Draw|KeepForNextPlay|WinGame)$")},
    {"scene/WinGame.h:key_drag_done", sweep::ComputedOnlyIn(kInputHandlers)},
    {"scene/WinGame.h:last_act_time", sweep::TakesOnly("ct")},
    {"scene/WinGame.h:pointer_on_map", sweep::ComputedOnlyIn(kInputHandlers)},
    {"scene/WinGame.h:popup_flag", sweep::ComputedOnlyIn(kInputHandlers)},
    {"scene/WinGame.h:shown", sweep::ComputedOnlyIn(kInputHandlers)},
    {"scene/WinGame.h:status_desc_time", sweep::TakesOnly("ct")},
    {"scene/WinGame.h:target_locked", sweep::ComputedOnlyIn(kInputHandlers)},
    {"ui/ChatInput.h:focused", sweep::NeverSent()},
    {"ui/ControlGeom.h:dirty", sweep::ReadOnlyIn("Draw|Render")},
    {"ui/EditBox.h:select_all", sweep::ComputedOnlyIn(kInputHandlers)},
    {"ui/MemoEdit.h:focused", sweep::ComputedOnlyIn(kInputHandlers)},
    {"ui/MenuWindow.h:dirty", sweep::ReadOnlyIn("Draw|Render")},
    {"ui/MenuWindow.h:redraw", sweep::ReadOnlyIn("Draw|Render")},
    {"windows/character/MenuPerson.h:last_equip_time", sweep::TakesOnly("ct")},
    {"windows/info/MenuQuest.h:current_page", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/info/MenuQuest.h:last_refresh", sweep::TakesOnly("ct")},
    {"windows/info/MenuQuest.h:refresh_started", sweep::TakesOnly("c")},
    {"windows/social/MenuChatWnd.h:partner_is_friend", sweep::TakesOnly("c")},
    {"windows/social/MenuFriend.h:last_refresh", sweep::TakesOnly("ct")},
    {"windows/social/MenuFriend.h:refreshed", sweep::TakesOnly("c")},
    {"windows/social/MenuOrg.h:members_mode", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/trade/MenuBuy.h:chosen", sweep::NeverAnIndex()},
    {"windows/trade/MenuBuy.h:page", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/trade/MenuExchange.h:accepted", sweep::TakesOnly("c")},
    {"windows/trade/MenuItemWnd.h:last_right_click", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/trade/MenuItemWnd.h:right_clicked", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/trade/MenuPawn.h:held", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/trade/MenuSell.h:on_sale", sweep::TakesOnly("c")},
    {"windows/trade/MenuShop.h:quantity", sweep::ComputedOnlyIn(kInputHandlers)},
    {"windows/social/MenuAuto.h:load_pending", sweep::NeverSent()},
    {"windows/social/MenuChatWnd.h:bot_busy", sweep::NeverSent()},
    {"windows/social/MenuChatWnd.h:bot_sent", sweep::NeverSent()},
    {"windows/social/MenuFriend.h:pending_kind", sweep::NeverSent()},
    {"windows/social/MenuFriend.h:pending_id", sweep::NeverSent()},
    {"windows/info/WorldMap.h:search_pending", sweep::TakesOnly("c")},
    {"windows/info/WorldMap.h:waiting_notice", sweep::TakesOnly("c")},
    {"windows/trade/MenuBuy.cpp:MenuBuy::OnMouseMove", sweep::Calls(kAskedThroughTheMarker)},
    {"windows/trade/MenuSell.cpp:MenuSell::OnMouseMove", sweep::Calls(kAskedThroughTheMarker)},
    {"windows/trade/MenuExchange.cpp:MenuExchange::CellHover", sweep::Calls(kAskedThroughTheMarker)},
    {"control/Hover.cpp:WinGame::HoverGameScreen", sweep::Calls(kAskedThroughTheMarker)},
    {"control/ShortcutBar.cpp:ShowDescription", sweep::Calls(kAskedThroughTheMarker)},
    {"scene/Person.h:iBusy", sweep::ComputedOnlyIn("^(HandlePersonMagicMsg|FlyingEffects::LaunchRush)$")},
    {"control/Walking.h:lines_sent_", sweep::ReadOnlyIn("^Walker::")},
    {"scene/PersonScene.h:auto_walk_pending",
     sweep::ComputedOnlyIn("^(PersonScene::operator=|WalkDriver::SyncSceneFlags)$")},
    {"control/Walking.h:g_pendingPathIndex", sweep::ComputedOnlyIn("^Walker::(Drive|SendPathWalk|SetPending)$")},
    {"scene/ShortcutBar.h:kind", sweep::ComputedOnlyIn("^ShortcutBar::AssignSlot$")},
    // (a look: set by the button's own pointer handling, and by what enables,
    // lights or draws it)
    {"ui/StateButton.h:state",
     sweep::ComputedOnlyIn(
         "^StateButton::|Enable|Button|Draw|Show|Select|RequestInfo|StepSpin|LayoutRows|ApplyRecord")},
    {"windows/social/MenuFind.h:mode", sweep::ComputedOnlyIn("^MenuFind::")},
    {"scene/Person.h:status", sweep::ComputedOnlyIn("^(HandlePersonActionCodeMsg|HandlePersonAppearMsg)$")},
    {"scene/PersonScene.h:redraw",
     sweep::ReadOnlyIn("Draw|Render|^FrameRule$|^Person::Process$|^PersonScene::operator=$")},
    {"scene/WalkDriver.h:attack_stage", sweep::ComputedOnlyIn("^(SetAttackFollowUp|WalkDriver::Reset)$")},
    {"scene/WinGame.h:chat_typing", sweep::ComputedOnlyIn("^InstallClientHooks$")},
    {"ui/EditBox.h:focused", sweep::ComputedOnlyIn("^(MenuExchange::OnLButtonDown|UiTextField::SetFocus)$")},
    {"windows/trade/MenuExchange.h:own_locked", sweep::ComputedOnlyIn("^MenuExchange::(Open|ResetOffers)$")},
    {"windows/trade/MenuExchange.h:escape_sent", sweep::ComputedOnlyIn(kInputHandlers)},
};

std::set<std::string> RowKeys(const std::vector<WaitRow>& rows) {
    std::set<std::string> keys;
    for (const WaitRow& row : rows) keys.insert(row.places.begin(), row.places.end());
    return keys;
}

TEST_F(ServerWaitSweepTest, EveryWaitTheClientMakesIsARowOrAReason) {
    for (const std::string& problem : sweep::Unaccounted(WaitPlaces(sweep::RealFacts()), RowKeys(Rows()), kNoWait))
        ADD_FAILURE() << problem;
    for (const std::string& problem : sweep::Contradicted(sweep::RealFacts(), kNoWait, kWaitClaims))
        ADD_FAILURE() << problem;
    for (const std::string& problem : sweep::WithoutClaim(kNoWait, kWaitClaims)) ADD_FAILURE() << problem;
}

// Waits a reviewer would plant in the client's own tree: members named for a
// wait (of every integral kind: unsigned, atomic, a global, one of several
// declared together), a state held as
// an `enum class` set beside a line sent, a flag set in the caller of the
// function that sends, a state set to a named constant, a deadline taken, the
// wait pointer turned on, a description asked through the marker. Each is
// named; a local, a member only cleared, one set where nothing is sent and a
// flag below the link are not.
TEST_F(ServerWaitSweepTest, AWaitPlantedInTheTreeIsFoundWhateverItsShape) {
    const std::map<std::string, std::string> files = {
        {"windows/trade/MenuPlanted.h",
         "#pragma once\n#include <atomic>\n#include <cstdint>\n#include \"ui/MenuWindow.h\"\n"
         "enum class Spin { kIdle, kAsked };\n"
         "constexpr int kRingAsked = 2;\n"
         "extern std::atomic<int> g_ringBusy;\n"
         "extern uint32_t g_ringUntil;\n"
         "class MenuPlanted : public MenuWindow {\npublic:\n"
         "    using MenuWindow::MenuWindow;\n"
         "    void OnSpin();\n    void OnRing();\n    void OnHover();\n    void OnEnter();\n    void Ask();\n"
         "    void HoverBead(char* desc);\n"
         "    int beads = 0;\n"
         "    unsigned int spin_pending = 0;\n"
         "    Spin spin = Spin::kIdle;\n"
         "    uint8_t ring_holds = 0, rings = 0;\n"
         "    int ring_state = 0;\n"
         "    bool answer_asked = false, shown = false;\n"
         "};\n"},
        {"core/PlantedClock.h", "#pragma once\nstruct PlantedClock {\n    bool waiting = false;\n};\n"},
        {"windows/trade/MenuPlanted.cpp",
         "#include \"windows/trade/MenuPlanted.h\"\n#include \"platform/Clock.h\"\n"
         "#include \"scene/GameCursor.h\"\n#include \"windows/character/WindowParts.h\"\n"
         "#include \"windows/trade/TradeParts.h\"\n"
         "using winparts::SendFormatted;\n"
         "std::atomic<int> g_ringBusy{0};\nuint32_t g_ringUntil = 0;\nconstexpr int kCursorWaitEnter = 49;\n"
         "void MenuPlanted::OnSpin() {\n"
         "    bool busy = true;\n"  // a local
         "    SendFormatted(\"spin %d\\r\\n\", int(busy));\n"
         "    spin = Spin::kAsked;\n"                 // an enum class beside the line
         "    g_ringUntil = timeGetTime() + 3000;\n"  // a deadline
         "    beads = 0;\n"                           // cleared, no wait
         "}\n"
         "void MenuPlanted::HoverBead(char* desc) {\n"
         "    if (tradeparts::TakeDescRequest(desc, 64, 0)) Ask();\n"  // asked through the marker
         "}\n"
         "void MenuPlanted::Ask() { SendFormatted(\"ring\\r\\n\"); }\n"
         "void MenuPlanted::OnRing() {\n"
         "    Ask();\n"
         "    ring_holds = 1;\n"           // in the caller of the function that sends
         "    ring_state = kRingAsked;\n"  // a named constant
         "}\n"
         "void MenuPlanted::OnHover() { rings = 1; }\n"  // nothing sent
         "void MenuPlanted::OnEnter() {\n"
         "    SendFormatted(\"enter\\r\\n\");\n"
         "    static GameCursor* cursor = nullptr;\n"
         "    if (cursor) cursor->SetMode(kCursorWaitEnter);\n"
         "}\n"},
    };
    const sweep::PlantedTree tree(files);
    EXPECT_EQ(sweep::Unaccounted(WaitPlaces(sweep::Planted(tree, files)), RowKeys(Rows()), kNoWait),
              (std::vector<std::string>{
                  "windows/trade/MenuPlanted.cpp:MenuPlanted::HoverBead (line 17) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.cpp:MenuPlanted::OnEnter (line 27) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:answer_asked (line 23) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:g_ringBusy (line 7) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:g_ringUntil (line 8) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:ring_holds (line 21) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:ring_state (line 22) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:spin (line 20) is neither a row nor a reason",
                  "windows/trade/MenuPlanted.h:spin_pending (line 19) is neither a row nor a reason",
              }));
}

}  // namespace
