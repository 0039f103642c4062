// The demo server's heroes: each account's character list, the heroes made on
// the creation screen (names checked, six places) and kept through later
// logins for the server's run, and the slot login that enters with one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DemoHeroes.h"
#include "TestServerDemo.h"
#include "net/NetLink.h"
#include "support/DemoServerFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Refusal = DemoHeroes::Refusal;
constexpr int kHeroWait = 5000;

DemoHeroKinds TwoHeroes() {
    DemoHeroKinds kinds;
    kinds.heroes = {DemoHero{1, 1001, "Ayla", 11001, 1, 60, 1, 12, "Ranger", "ayla"},
                    DemoHero{2, 1002, "Bram", 10001, 2, 70, 1, 7, "Guard", "bram"}};
    kinds.fresh = DemoNewHeroKind{1, "Newcomer", "newcomer", {10001, 11001}, {60, 60}};
    return kinds;
}

std::vector<std::string> Names(const std::vector<DemoHero>& heroes) {
    std::vector<std::string> names;
    for (const DemoHero& h : heroes) names.push_back(std::to_string(h.slot) + ":" + h.name);
    return names;
}

// One account's creations in turn: each is refused for its reason or takes
// its slot (the one asked for, else the first free one) and the next id.
TEST(DemoHeroes, NamesLooksAndSlotsAreCheckedUntilTheListIsFull) {
    DemoHeroes heroes(TwoHeroes(), {"Tobin"});
    struct Case {
        const char* name;
        int figure, face, hair, slot;
        Refusal refusal;
        int made_slot;
    };
    const Case cases[] = {
        {"Quill", 1, 1, 2, -1, Refusal::None, 3},
        {"quill", 1, 1, 1, 4, Refusal::Taken, 0},
        {"AYLA", 1, 1, 1, 4, Refusal::Taken, 0},
        {"tobin", 1, 1, 1, 4, Refusal::Taken, 0},
        {"", 1, 1, 1, 4, Refusal::Length, 0},
        {"ThirteenBytes", 1, 1, 1, 4, Refusal::Length, 0},
        {"Bad-Name", 1, 1, 1, 4, Refusal::Characters, 0},
        {"Tab\tName", 1, 1, 1, 4, Refusal::Characters, 0},
        {"Pipe|", 1, 1, 1, 4, Refusal::Characters, 0},
        {"Vera", 2, 1, 1, 4, Refusal::Looks, 0},  // the second figure's numbers start at 1001
        {"Vera", 1, 6, 1, 4, Refusal::Looks, 0},
        {"Vera", 3, 1, 1, 4, Refusal::Looks, 0},
        {"Twelve_Bytes", 1, 5, 8, 4, Refusal::None, 4},
        {"Vera", 2, 1001, 1008, 1, Refusal::None, 5},  // slot 1 is Ayla's
        {"Wren", 1, 1, 1, 7, Refusal::None, 6},
        {"Zed", 1, 1, 1, -1, Refusal::Full, 0},
    };
    int32_t next_id = 1003;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoHero made;
        ASSERT_EQ(heroes.Create("a", c.name, c.figure, c.face, c.hair, c.slot, &made), c.refusal);
        if (c.refusal != Refusal::None) continue;
        EXPECT_EQ(made.slot, c.made_slot);
        EXPECT_EQ(made.id, next_id++);
        EXPECT_EQ(made.name, c.name);
        EXPECT_EQ(made.level, 1);
        EXPECT_EQ(made.cloth, c.figure == 1 ? 10001 : 11001);
        EXPECT_EQ(made.hair, c.hair);
        EXPECT_EQ(made.face, c.face);
    }
    EXPECT_EQ(Names(heroes.List("a")),
              (std::vector<std::string>{"1:Ayla", "2:Bram", "3:Quill", "4:Twelve_Bytes", "5:Vera", "6:Wren"}));
    // Another account starts with the first two; the names are the whole server's.
    EXPECT_EQ(Names(heroes.List("b")), (std::vector<std::string>{"1:Ayla", "2:Bram"}));
    EXPECT_EQ(heroes.Create("b", "Wren", 1, 1, 1, 3), Refusal::Taken);
    EXPECT_FALSE(heroes.Find("b", 3));
    ASSERT_TRUE(heroes.Find("a", 5));
    EXPECT_EQ(heroes.Find("a", 5)->id, 1005);
    // Every refusal tells the player why.
    for (Refusal r :
         {Refusal::Length, Refusal::Characters, Refusal::Taken, Refusal::Full, Refusal::Looks, Refusal::NoHero})
        EXPECT_GT(std::string(DemoHeroes::Notice(r)).size(), 10u);
}

TEST(DemoHeroes, BrokenStatementsNameTheirFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"hero 7 1001 \"Ayla\" 11001 0 1 60 1 12 \"Ranger\" other\n", "line 1: expected 'hero SLOT"},
        {"hero 1 1001 \"ThirteenBytes\" 11001 0 1 60 1 12 \"Ranger\" other\n", "line 1: expected 'hero SLOT"},
        {"hero 1 1001 \"Ayla\" 11001 6 1 60 1 12 \"Ranger\" other\n", "line 1: expected 'hero SLOT"},
        {"hero 1 1001 \"Ayla\" 11001 1006 1 60 1 12 \"Ranger\" other\n", "line 1: expected 'hero SLOT"},
        {"hero 1 1001 \"Ayla\" 11001 1 60 1 12 \"Ranger\" other\n", "line 1: expected 'hero SLOT"},
        {"hero 1 1001 \"Ayla\" 11001 0 1 60 1 12 \"Ranger\" other\nhero 1 1002 \"Bram\" 10001 0 2 70 1 7 \"Guard\" "
         "other\n",
         "line 2: a second hero in slot 1"},
        {"newhero 1 \"Newcomer\" other 10001 60 11001\n", "line 1: expected 'newhero LEVEL"},
        {"hero 1 1001 \"Ayla\" 11001 0 1 60 1 12 \"Ranger\" ayla\n", "no block 'on call ayla'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DemoScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string(c.text) + "on call other\n  wait 0\n", &error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The bundled script on loopback, the client's own link.
class DemoHeroesLoopback : public ::testing::Test {
protected:
    void Start(const std::string& script = demo_test::WithoutTimedBlocks(demo_test::DemoScriptText())) {
        std::string error;
        ASSERT_TRUE(server.Start(script, &error)) << error;
    }
    void TearDown() override {
        link.reset();
        server.Stop();
    }
    // A new connection through the key exchange and its greeting.
    void Connect() {
        link = std::make_unique<NetLink>();
        link->Connect(server.Address().c_str());
        ASSERT_FALSE(Next().empty()) << "no greeting";
    }
    void SendLine(const std::string& line) {
        const std::string l = line + "\r\n";
        ASSERT_EQ(link->Send(l.data(), int(l.size())), 1);
    }
    // The next record from the server: the link's own status records are
    // passed over, the server's status 17 is not. Empty on time-out.
    Bytes Next(int ms = kHeroWait) {
        static uint8_t buf[NetLink::kMaxRecord];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            const int n = link->Receive(buf);
            if (n > 2 && (buf[1] != 0xFF || buf[2] == 17)) return Bytes(buf, buf + n);
            if (n > 0) continue;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            if (left <= 0) return {};
            link->WaitIncoming(int(left));
        }
    }
    // The character list after the acceptance: "slot:name:level" of each record.
    std::vector<std::string> List(size_t count) {
        std::vector<std::string> list;
        EXPECT_EQ(Next(), Bytes({3, 73, 2, 0}));
        for (size_t i = 0; i < count; ++i) {
            const Bytes r = Next();
            if (r.size() != 66u || r[1] != 73 || r[2] != 11) {
                ADD_FAILURE() << "record " << i << " is no list record";
                break;
            }
            std::string name(r.begin() + 33, r.begin() + 45);
            list.push_back(std::to_string(r[3]) + ":" + name.substr(0, name.find('\0')) + ":" + std::to_string(r[8]));
        }
        return list;
    }
    // The notice and the status of a refusal.
    std::string Refused() {
        const Bytes notice = Next();
        if (notice.size() < 4 || notice[1] != 33) return "no notice";
        if (Next() != Bytes({3, 255, 17, 0})) return "no status 17";
        return std::string(notice.begin() + 2, notice.end() - 2);
    }

    demo_test::DemoServerRun server;
    std::unique_ptr<NetLink> link;
    const std::string password = "00112233445566778899AABBCCDDEEFF";
};

TEST_F(DemoHeroesLoopback, AMadeHeroStaysOnTheListThroughLaterLoginsAndEnters) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("version 0");
    SendLine("LOGIN wanderer " + password + " Quill 2 1004 1003 3");
    EXPECT_EQ(List(3), (std::vector<std::string>{"1:Ayla:12", "2:Bram:7", "3:Quill:1"}));

    // A later login of the account, and of another account.
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN wanderer " + password);
    EXPECT_EQ(List(3), (std::vector<std::string>{"1:Ayla:12", "2:Bram:7", "3:Quill:1"}));
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN stranger " + password);
    EXPECT_EQ(List(2), (std::vector<std::string>{"1:Ayla:12", "2:Bram:7"}));

    // The name is taken now, for every account; a name with a mark is refused.
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("version 0");
    SendLine("LOGIN stranger " + password + " QUILL 1 1 1 3");
    EXPECT_EQ(Refused(), "That name is taken. Choose another.");
    SendLine("LOGIN stranger " + password + " Q=1 1 1 1 3");
    EXPECT_EQ(Refused(), "A name takes letters, digits and _ only.");

    // A slot with no hero enters nothing.
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN stranger " + password + " 3");
    EXPECT_EQ(Refused(), "No character stands in that place.");
    // Nothing of the world follows: the next answer on the link is the list.
    SendLine("LOGIN stranger " + password);
    EXPECT_EQ(List(2), (std::vector<std::string>{"1:Ayla:12", "2:Bram:7"}));
    EXPECT_EQ(server.Log().find("state world"), std::string::npos) << server.Log();

    // The made hero enters the world with his figure and name.
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN wanderer " + password + " 3");
    EXPECT_EQ(Next(), Bytes({3, 73, 2, 0}));
    const Bytes hero = Next();
    ASSERT_GE(hero.size(), 64u);
    EXPECT_EQ(hero[1], 105);
    EXPECT_EQ(hero[3] | hero[4] << 8, 1003);
    EXPECT_EQ(hero[16] | hero[17] << 8 | hero[18] << 16, 11001);
    EXPECT_EQ(hero[22] | hero[23] << 8, 1003);
    EXPECT_EQ(std::string(hero.begin() + 48, hero.begin() + 53), "Quill");
    EXPECT_EQ(hero[7] | hero[8] << 8, 55);  // on the plaza
    EXPECT_EQ(hero[9] | hero[10] << 8, 39);
    // The face chosen on the creation screen, for his portraits.
    const Bytes face = Next();
    ASSERT_GE(face.size(), 8u);
    EXPECT_EQ(face[1], 162);
    EXPECT_EQ(face[2], 12);
    EXPECT_EQ(face[3] | face[4] << 8 | face[5] << 16 | face[6] << 24, 1004);
    ASSERT_TRUE(server.WaitForLog("state world\n", kHeroWait)) << server.Log();

    // He walks three cells east and leaves; the next login finds him there.
    size_t mark = server.Log().size();
    SendLine("go 55,39 111 1");
    ASSERT_TRUE(server.WaitForLog("<- go 55,39 111", kHeroWait, 1, mark)) << server.Log();
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN wanderer " + password + " 3");
    EXPECT_EQ(Next(), Bytes({3, 73, 2, 0}));
    const Bytes again = Next();
    ASSERT_GE(again.size(), 64u);
    EXPECT_EQ(again[7] | again[8] << 8, 58);
    EXPECT_EQ(again[9] | again[10] << 8, 39);
    const Bytes faceAgain = Next();
    ASSERT_GE(faceAgain.size(), 8u);
    EXPECT_EQ(faceAgain[1], 162);
    EXPECT_EQ(faceAgain[3] | faceAgain[4] << 8, 1004);
    const Bytes map = Next();
    ASSERT_GE(map.size(), 8u);
    EXPECT_EQ(map[1], 60);
    EXPECT_EQ(map[4] | map[5] << 8, 58);
}

// The list shows the level a hero has reached in the game, not the one it
// started with: a made hero fells a rat worth a level beside him.
TEST_F(DemoHeroesLoopback, TheListShowsTheLevelAHeroReached) {
    const std::string script = R"(
monster 4001 "Rat" 60 56 39 1 0 100 0
hero 1 1001 "Ayla" 11001 0 1 60 1 12 "Ranger" first
newhero 1 "Newcomer" first 10001 60 11001 60
set herox 55
set heroy 39
on connect
  send 73 u8:1 u16:0 rand:32 time
on line "LOGIN * *"
  send 73 u8:2
  game heroes
on line "LOGIN * * * * * * *"
  game create $3 $4 $5 $6 $7
on line "LOGIN * * *"
  game hero $3
  call $herostart
  game enter
  state world
on call first
  set heroneed 100
)";
    ASSERT_NO_FATAL_FAILURE(Start(script));
    std::atomic<int64_t> now{0};
    server.Game().SetClock([&now] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN wanderer " + password + " Quill 1 1 1 -1");
    EXPECT_EQ(List(2), (std::vector<std::string>{"1:Ayla:12", "2:Quill:1"}));
    ASSERT_NO_FATAL_FAILURE(Connect());
    const size_t mark = server.Log().size();
    SendLine("LOGIN wanderer " + password + " 2");
    ASSERT_TRUE(server.WaitForLog("state world", kHeroWait, 0, mark)) << server.Log();
    now += DemoGame::kSwingMs;
    SendLine("kill fa1#");
    ASSERT_TRUE(server.WaitForLog("<- kill fa1#", kHeroWait, 4, mark)) << server.Log();
    ASSERT_EQ(server.Game().Level("wanderer/1002"), 2);
    ASSERT_NO_FATAL_FAILURE(Connect());
    SendLine("LOGIN wanderer " + password);
    EXPECT_EQ(List(2), (std::vector<std::string>{"1:Ayla:12", "2:Quill:2"}));
}

}  // namespace
