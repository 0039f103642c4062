// The demo mode of the scripted server: its script notation, and the bundled
// demo script played to the client's own connection on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "TestServerDemo.h"
#include "net/NetLink.h"
#include "support/DemoAnswers.h"
#include "support/DemoServerFixture.h"
#include "support/ResidentSize.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Words = DemoScript::Words;
constexpr int kWait = 5000;

// ---- notation ----

TEST(DemoScript, PatternsMatchWordsAndCaptureTheStars) {
    struct Case {
        const char* pattern;
        const char* line;
        bool match;
        Words captures;
    } cases[] = {
        {"LOGIN * *", "LOGIN demo 0A1B", true, {"demo", "0A1B"}},
        {"LOGIN * *", "LOGIN demo 0A1B 1", false, {}},
        {"LOGIN * *", "LOGIN demo", false, {}},
        {"LOGIN * * 1", "LOGIN demo 0A1B 1", true, {"demo", "0A1B"}},
        {"LOGIN * * 1", "LOGIN demo 0A1B 12", false, {}},
        {"LOGIN * * *", "LOGIN demo 0A1B 12", true, {"demo", "0A1B", "12"}},
        {"go *,* * *", "go 25,20 1111 99", true, {"25", "20", "1111", "99"}},
        {"go *,* * *", "go 25 20 1111 99", false, {}},
        {"version *", "version 0", true, {"0"}},
        {"version *", "versions 0", false, {}},
        {"say", "say", true, {}},
        {"*", "", true, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.line);
        Words caps;
        EXPECT_EQ(DemoScript::Match(c.pattern, c.line, &caps), c.match);
        if (c.match) {
            EXPECT_EQ(caps, c.captures);
        }
    }
}

TEST(DemoScript, MoreStarsThanCapturesAreRefused) {
    std::string pattern, line;
    for (size_t i = 0; i <= DemoScript::kMaxCaptures; ++i) {
        pattern += i ? " *" : "*";
        line += i ? " x" : "x";
    }
    EXPECT_FALSE(DemoScript::Match(pattern, line, nullptr));
}

Bytes Build(const std::string& script_line, const Words& caps = {}, const DemoScript::Variables& vars = {},
            std::string* error = nullptr) {
    DemoScript s;
    std::string e;
    if (!s.Parse("on connect\n" + script_line + "\n", &e)) {
        if (error) *error = e;
        return {};
    }
    Bytes out;
    if (!DemoScript::BuildRecord(s.Blocks()[0].phases[0][0], caps, vars, &out, &e)) {
        if (error) *error = e;
        return {};
    }
    return out;
}

TEST(DemoScript, FieldsBuildLittleEndianRecords) {
    struct Case {
        const char* line;
        Bytes bytes;
    } cases[] = {
        {"send 73 u8:2", {3, 73, 2, 0}},
        {"send 60 s16:1 s16:-2 u32:0x01020304", {10, 60, 1, 0, 0xFE, 0xFF, 4, 3, 2, 1, 0}},
        {"send 67 u8:10 textz:\"Hi \\\"you\\\"\"", {12, 67, 10, 'H', 'i', ' ', '"', 'y', 'o', 'u', '"', 0, 0}},
        {"send 9 text4:\"abcdef\" text3:x", {9, 9, 'a', 'b', 'c', 'd', 'x', 0, 0, 0}},
        {"send 9 hex:A0b1 zero:2", {6, 9, 0xA0, 0xB1, 0, 0, 0}},
        {"send 9 u16:0053 u8:-1", {5, 9, 53, 0, 0xFF, 0}},
        {"long 40 u8:7", {0xFF, 0xFF, 4, 0, 40, 7, 0}},
        {"send 5 text:$1 u16:$2 textz:\"$name-$$\"", {12, 5, 'a', 'b', 7, 0, 'R', 'i', 'n', '-', '$', 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_EQ(Build(c.line, {"ab", "7"}, {{"name", "Rin"}}, &error), c.bytes) << error;
    }
}

TEST(DemoScript, TextWidthsDoNotSplitACharacter) {
    // "é" is two bytes: a width of 2 after "a" keeps "a" and pads.
    EXPECT_EQ(Build("send 9 text2:\"a\xC3\xA9\""), Bytes({4, 9, 'a', 0, 0}));
}

TEST(DemoScript, ValuesThatDoNotFitAreNotSent) {
    const char* lines[] = {"send 9 u8:256", "send 9 u16:70000", "send 9 u8:$1", "send 9 text300:x", "send 9 zero:300"};
    for (const char* l : lines) {
        SCOPED_TRACE(l);
        std::string error;
        EXPECT_TRUE(Build(l, {"x1"}, {}, &error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(DemoScript, BadScriptsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"send 73 u8:1\n", "line 1: 'send' outside a block"},
        {"on connect\n  jump 3\n", "line 2: unknown step 'jump'"},
        {"on connect\n  send 300 u8:1\n", "line 2: expected a record type 0..255"},
        {"on connect\n  send 3 q8:1\n", "unknown field kind"},
        {"on connect\n  send 3 u8:999\n", "not a number that fits"},
        {"on line \"LOGIN *\n", "line 1: unclosed quote"},
        {"on connect\n  next\n", "'next' belongs to 'every' blocks"},
        {"every 10\n", "line 1: expected"},
        {"every 100 world 0\n", "line 1: expected"},
        {"every 100 world north\n", "line 1: expected"},
        {"every 100 world 1 2\n", "line 1: expected"},
        {"on connect\n  wait -1\n", "line 2: expected 'wait MS'"},
        {"on line \"\"\n", "empty pattern"},
        {"on connect\n  call\n", "expected 'call NAME'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DemoScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(s.Blocks().empty());
    }
    DemoScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(std::string(DemoScript::kMaxLineLength + 1, 'x'), &error));
    EXPECT_FALSE(s.Parse(std::string(DemoScript::kMaxText + 1, '\n'), &error));
}

TEST(DemoScript, BlocksPhasesAndComments) {
    DemoScript s;
    std::string error;
    ASSERT_TRUE(
        s.Parse("# a comment\r\n"
                "set who \"Old Mira\"   # kept across connections\n"
                "on line \"go *,* #\"\n"
                "  send 3 u8:1\n"
                "every 500 world\n"
                "  send 4 u8:1\n"
                "  next\n"
                "  send 4 u8:2\n"
                "  state town\n",
                &error))
        << error;
    ASSERT_EQ(s.Blocks().size(), 2u);
    EXPECT_EQ(s.Blocks()[0].pattern, "go *,* #");
    EXPECT_EQ(s.Blocks()[1].period_ms, 500);
    EXPECT_EQ(s.Blocks()[1].state, "world");
    ASSERT_EQ(s.Blocks()[1].phases.size(), 2u);
    EXPECT_EQ(s.Blocks()[1].phases[1].size(), 2u);
    EXPECT_EQ(s.InitialVariables().at("who"), "Old Mira");
}

// ---- the bundled script on loopback ----

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The next record that is neither a one-byte filler nor a status record.
Bytes NextRecord(NetLink& link, int ms = kWait) {
    static uint8_t buf[NetLink::kMaxRecord];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int n = link.Receive(buf);
        if (n > 1 && buf[1] != 0xFF) return Bytes(buf, buf + n);
        if (n > 0) continue;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return {};
        link.WaitIncoming(int(left));
    }
}

using demo_test::Text;
using demo_test::U32;

// Serves a script (the bundled demo script unless a test starts another one).
class ScriptLoopback : public ::testing::Test {
protected:
    void TearDown() override {
        link.reset();
        stop.store(true);
        if (thread.joinable()) thread.join();
    }
    void Start(const std::string& text) {
        std::string error;
        ASSERT_TRUE(script.Parse(text, &error)) << error;
        server = std::make_unique<DemoServer>(script, log);
        ASSERT_TRUE(server->Listen());
        thread = std::thread([this] { server->Serve(stop); });
    }
    // A new connection through the whole key exchange, up to the first record.
    Bytes Connect() {
        link = std::make_unique<NetLink>();
        link->Connect(server->Address().c_str());
        return NextRecord(*link);
    }
    void SendLine(const std::string& line) {
        std::string l = line + "\r\n";
        ASSERT_EQ(link->Send(l.data(), int(l.size())), 1);
    }
    // Waits for the status record of the server closing the connection.
    bool WaitClosed() {
        static uint8_t buf[NetLink::kMaxRecord];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        while (std::chrono::steady_clock::now() < deadline) {
            int n = link->Receive(buf);
            if (n == 4 && buf[1] == 0xFF && buf[2] == 9) return true;
            if (n <= 0) link->WaitIncoming(50);
        }
        return false;
    }

    DemoScript script;
    std::ostringstream log;
    // A fight clock for the game rules; it outlives the server's thread.
    std::atomic<int64_t> now{0};
    std::unique_ptr<DemoServer> server;
    std::atomic<bool> stop{false};
    std::thread thread;
    std::unique_ptr<NetLink> link;
};

class DemoLoopback : public ScriptLoopback {
protected:
    void SetUp() override { Start(ReadFile(std::string(VD_SOURCE_DIR) + "/data/demo/server/demo.script")); }
};

TEST_F(DemoLoopback, KeyExchangeThenTheGreeting) {
    Bytes greeting = Connect();
    // The greeting may be taken before the receive thread has finished the key
    // exchange that follows it. The link is keyed once the session key is in;
    // it counts as running from the next arrival on, which does not come when
    // the greeting arrived in one read with the key block.
    const auto keyed = [&] { return link->State() == HandshakeKeyed || link->State() == HandshakeRunning; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
    while (!keyed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(keyed()) << "handshake state " << int(link->State());
    ASSERT_EQ(greeting.size(), 42u);
    EXPECT_EQ(greeting[0], 41);
    EXPECT_EQ(greeting[1], 73);
    EXPECT_EQ(greeting[2], 1);
    uint32_t now = uint32_t(std::time(nullptr));
    EXPECT_LE(U32(greeting, 37), now);
    EXPECT_GE(U32(greeting, 37) + 60, now);
}

TEST_F(DemoLoopback, AnyAccountGetsTheCharacterList) {
    ASSERT_FALSE(Connect().empty());
    SendLine("LOGIN anyone 00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(NextRecord(*link), Bytes({3, 73, 2, 0}));
    for (int slot = 1; slot <= 2; ++slot) {
        SCOPED_TRACE(slot);
        Bytes r = NextRecord(*link);
        ASSERT_EQ(r.size(), 66u);
        EXPECT_EQ(r[1], 73);
        EXPECT_EQ(r[2], 11);
        EXPECT_EQ(r[3], slot);
        EXPECT_EQ(U32(r, 4), uint32_t(1000 + slot));
        EXPECT_EQ(Text(r, 33, 12), slot == 1 ? "Ayla" : "Bram");
    }
    // The password field never reaches the server's log.
    EXPECT_NE(log.str().find("<- LOGIN anyone ****"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("00112233"), std::string::npos);
}

TEST_F(DemoLoopback, CreatedCharacterJoinsTheListAndEntersTheWorld) {
    ASSERT_FALSE(Connect().empty());
    SendLine("version 0");
    SendLine("LOGIN anyone 00112233445566778899AABBCCDDEEFF Quill 2 1001 1003 -1");
    EXPECT_EQ(NextRecord(*link), Bytes({3, 73, 2, 0}));
    NextRecord(*link);
    NextRecord(*link);
    Bytes third = NextRecord(*link);
    ASSERT_EQ(third.size(), 66u);
    EXPECT_EQ(third[3], 3);
    EXPECT_EQ(Text(third, 33, 12), "Quill");

    // Entering the game is a new connection with the slot number.
    ASSERT_FALSE(Connect().empty());
    SendLine("LOGIN anyone 00112233445566778899AABBCCDDEEFF 3");
    EXPECT_EQ(NextRecord(*link), Bytes({3, 73, 2, 0}));
    Bytes hero = NextRecord(*link);
    ASSERT_GE(hero.size(), 64u);
    EXPECT_EQ(hero[1], 105);
    EXPECT_EQ(hero[2], 10);  // full form: it carries the hair
    EXPECT_EQ(U32(hero, 3), 1003u);
    EXPECT_EQ(U32(hero, 16), 11001u);           // the figure of sex 2
    EXPECT_EQ(hero[22] | hero[23] << 8, 1003);  // the hair chosen
    EXPECT_EQ(Text(hero, 48, 16), "Quill");     // name after the 29-byte body, anim, real id
    Bytes face = NextRecord(*link);
    ASSERT_GE(face.size(), 7u);
    EXPECT_EQ(face[1], 162);
    EXPECT_EQ(face[2], 12);
    EXPECT_EQ(U32(face, 3), 1001u);  // the face chosen
    Bytes map = NextRecord(*link);
    ASSERT_GE(map.size(), 9u);
    EXPECT_EQ(map[1], 60);
    EXPECT_EQ(map[2] | map[3] << 8, 1);
    EXPECT_EQ(Text(map, 8, map.size() - 8), "Greenvale");
    Bytes portals = NextRecord(*link);  // the client loads the town's named portals (map/001)
    ASSERT_GE(portals.size(), 4u);
    EXPECT_EQ(portals[1], 31);
    EXPECT_EQ(portals[2] | portals[3] << 8, 10);

    // The town's people, role attributes, bag items, monsters and a chat line follow.
    std::vector<int> types;
    Bytes level, hit_rate;
    for (Bytes r = NextRecord(*link); !r.empty() && types.size() < 60; r = NextRecord(*link, 500)) {
        types.push_back(r[1] == 61 ? 1000 + r[2] : r[1]);
        if (r[1] == 61 && r[2] == 164) level = r;
        if (r[1] == 61 && r[2] == 29) hit_rate = r;
    }
    // The hit rate the character sheet shows, in hundredths of a percent.
    ASSERT_GE(hit_rate.size(), 5u);
    const int hundredths = hit_rate[3] | hit_rate[4] << 8;
    EXPECT_GE(hundredths, 5000);
    EXPECT_LE(hundredths, 10000);
    ASSERT_GE(level.size(), 37u);
    EXPECT_EQ(level[19] | level[20] << 8, 1);  // level
    EXPECT_EQ(U32(level, 29), 50u);            // cash
    // The town's people with the map: the townsfolk, the three NPCs and the
    // sign over Lina's stall. Then a new character: its guild rank, level 1 and 50 gold, three
    // herbs and two loaves, its talents and figures, its life (the monsters
    // outside the houses are out of sight of the plaza), the eight chat channel
    // switches, the crafts (two crafts, each with a group, and three recipes
    // with their contents) and the follow and stall actions.
    std::vector<int> expected = {105,  105, 105, 105,  105,  1081, 1160, 1161, 1049, 1029, 1165, 1240, 1164, 1070, 1071,
                                 1072, 43,  43,  1162, 1163, 1021, 1020, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137,
                                 96,   96,  96,  96,   96,   96,   96,   96,   96,   96,   80,   80,   67,   34};
    ASSERT_GE(types.size(), expected.size());
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + long(expected.size())), expected);

    // A walk line is answered with the hero's walk record.
    SendLine("go 22,20 11 12345");
    Bytes walk;
    for (int i = 0; i < 10 && (walk.empty() || U32(walk, 2) != 1003u); ++i) walk = NextRecord(*link);
    ASSERT_GE(walk.size(), 18u);
    EXPECT_EQ(walk[1], 71);
    EXPECT_EQ(walk[10], 22);
    EXPECT_EQ(walk[12], 20);
}

TEST_F(DemoLoopback, TownsfolkWalkInTheWorld) {
    ASSERT_FALSE(Connect().empty());
    SendLine("LOGIN anyone 00112233445566778899AABBCCDDEEFF 1");
    bool walked = false;
    for (int i = 0; i < 80 && !walked; ++i) {
        Bytes r = NextRecord(*link);
        ASSERT_FALSE(r.empty());
        walked = r[1] == 71 && U32(r, 2) == 2001u;
    }
    EXPECT_TRUE(walked);
}

// The lines the NPCs' windows, the friend window and the trade menu send, and
// the records (type and first byte) the demo answers each with. The townsfolk's
// timed walks and talk are left out.
TEST_F(DemoLoopback, WindowLinesGetTheirRecords) {
    using Answer = std::vector<std::pair<int, int>>;
    struct Case {
        const char* line;
        Answer answer;
    };
    const Case cases[] = {
        {"look bba#", {{58, 3}}},
        {"talk bba# wares", {{40, 0}, {40, 1}, {40, 2}, {40, 3}, {40, 4}}},
        {"desc bba# 3", {{51, 3}}},
        // The tabs of bag pages 2 to 4 ask for their packs' descriptions.
        {"desc 25", {{49, 25}}},
        {"desc 49", {{49, 49}}},
        {"desc 73", {{49, 73}}},
        {"talk bba# mend", {{82, 1}}},
        {"look bb9#", {{58, 3}}},
        {"talk bb9# store", {{91, 1}, {91, 1}, {91, 1}, {91, 1}, {91, 1}, {91, 1}}},
        {"pawn bb9# 2", {{91, 2}}},
        {"talk bb9# guild", {{149, 10}, {149, 11}, {149, 11}, {149, 11}, {149, 52}}},
        {"talk bb9# savings", {{149, 60}, {149, 62}}},
        {"talk bb9# note", {{149, 40}}},
        {"friend refresh", {{70, 1}, {70, 1}, {70, 9}, {70, 9}, {32, 0}, {32, 1}}},
        {"exchange 2002", {{38, 1}}},
        {"exchange - 1", {{38, 0}}},
    };
    ASSERT_FALSE(Connect().empty());
    SendLine("LOGIN anyone 00112233445566778899AABBCCDDEEFF 1");
    // The world's last record of the entry is the welcome's copy for the
    // message log, after the welcome on the system channel.
    for (Bytes r = NextRecord(*link);; r = NextRecord(*link)) {
        ASSERT_GE(r.size(), 3u) << "no welcome line";
        if (r[1] == 34) break;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        Answer got;
        // The townsfolk's timed records keep coming: the answer has its own deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        while (got.size() < c.answer.size()) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "the answer stopped after " << got.size() << " records";
            const bool timed = r[1] == 71 || (r[1] == 67 && r[2] != 10);
            if (!timed) got.push_back({r[1], r[2]});
        }
        EXPECT_EQ(got, c.answer);
    }
    // A friend's name sits at its places in the layouts of a new and a known friend.
    SendLine("friend refresh");
    Bytes r;
    for (int i = 0; i < 20 && (r.size() < 3 || r[1] != 70 || r[2] != 1); ++i) r = NextRecord(*link);
    ASSERT_GE(r.size(), 7u + 42u + 19u);
    ASSERT_EQ(r[1], 70);
    EXPECT_EQ(U32(r, 3), 2001u);
    EXPECT_EQ(Text(r, 7 + 22, 19), "Tobin");
    EXPECT_EQ(Text(r, 7 + 42, 19), "Tobin");
}

// The bundled script without the townsfolk's timed walks and talk, so that
// every record read is an answer.
class GameLoopback : public ScriptLoopback {
protected:
    void SetUp() override { Start(demo_test::WithoutTimedBlocks(demo_test::DemoScriptText())); }
    // Logs in with an account and a slot and reads the entry up to its last
    // record, the welcome's copy for the message log.
    void Enter(const std::string& account, int slot) {
        ASSERT_FALSE(Connect().empty());
        SendLine("LOGIN " + account + " 00112233445566778899AABBCCDDEEFF " + std::to_string(slot));
        for (Bytes r = NextRecord(*link);; r = NextRecord(*link)) {
            ASSERT_GE(r.size(), 3u) << "no welcome line";
            entry.push_back(r);
            if (r[1] == 34) break;
        }
    }
    // "T" for a record, "T/S" for the records told apart by their first byte.
    static std::string Key(const Bytes& r) {
        const bool sub = r[1] == 61 || r[1] == 67 || r[1] == 40 || r[1] == 82 || r[1] == 91;
        return std::to_string(r[1]) + (sub ? "/" + std::to_string(r[2]) : "");
    }
    // Sends the line and "say -" and reads the answer up to the echo of the
    // latter: each record that `name` names (a record it leaves unnamed, "",
    // is skipped).
    std::vector<std::string> AnswerTo(const std::string& line, const std::function<std::string(const Bytes&)>& name) {
        SendLine(line);
        SendLine("say -");
        std::vector<std::string> got;
        for (Bytes r = NextRecord(*link); !(r.size() > 2 && r[1] == 67 && r[2] == 6); r = NextRecord(*link)) {
            if (r.size() < 3) {
                ADD_FAILURE() << "the answer stopped";
                break;
            }
            if (std::string n = name(r); !n.empty()) got.push_back(n);
        }
        return got;
    }
    // A system line's text.
    static std::string SystemText(const Bytes& r) { return r[1] == 67 && r[2] == 10 ? Text(r, 7) : std::string(); }
    std::vector<Bytes> entry;
};

// Ayla (slot 1) starts with 1,250 gold, 300 saved, five herbs (item 1, id
// 1f5), the short sword (2, id 1f6), three loaves (3, id 1f7) and the leather
// cap (4, id 1f8); her chest holds six loaves, twelve herbs and a sword. Each line is
// answered with its records, and the state of the character changes so.
TEST_F(GameLoopback, LinesChangeTheBagAndTheMoney) {
    struct Case {
        const char* line;
        std::vector<std::string> records;
        int cash, savings, herbs, swords, bread, worn_cap, stored_herbs;
    } cases[] = {
        {"talk bba# wares", {"40/0", "40/1", "40/2", "40/3", "40/4"}, 1250, 300, 5, 1, 3, 0, 12},
        // Two herbs at 15: onto the stack.
        {"buy bba# 3 2 15", {"78", "61/70", "61/71", "67/10", "34"}, 1220, 300, 7, 1, 3, 0, 12},
        // The shop's price, not the one the line names.
        {"buy bba# 1 1 1", {"43", "61/70", "61/71", "67/10", "34"}, 1100, 300, 7, 2, 3, 0, 12},
        {"buy bba# 1 20 120", {"67/10", "34"}, 1100, 300, 7, 2, 3, 0, 12},  // too dear
        {"buy bba# 9 1 5", {}, 1100, 300, 7, 2, 3, 0, 12},                  // no such row
        // Selling two herbs at half price; the shop shows them to buy back.
        {"sell bba# 1f5# 2",
         {"78", "61/70", "61/71", "40/0", "40/1", "40/2", "40/3", "40/4", "40/21", "67/10", "34"},
         1114,
         300,
         5,
         2,
         3,
         0,
         12},
        {"sell bba# 1f5# 99", {"67/10", "34"}, 1114, 300, 5, 2, 3, 0, 12},  // more than the bag holds
        {"buy bba# 21 2 7",
         {"78", "61/70", "61/71", "40/0", "40/1", "40/2", "40/3", "40/4", "67/10", "34"},
         1100,
         300,
         7,
         2,
         3,
         0,
         12},
        // A good dropped on the bag names no price.
        {"buy bba# 4 2", {"78", "61/70", "61/71", "67/10", "34"}, 1090, 300, 7, 2, 5, 0, 12},
        {"use 1f7#", {"78", "67/10", "34"}, 1090, 300, 7, 2, 4, 0, 12},
        {"use 1f7#", {"78", "67/10", "34"}, 1090, 300, 7, 2, 3, 0, 12},
        // Repair of the worn sword (38 of its 100 durability lost): the price
        // first, the money (and the tip's durability) when the player agrees
        // with the same line; a whole sword needs none.
        {"repair > bba# 1f6#", {"82/0"}, 1090, 300, 7, 2, 3, 0, 12},
        {"repair > bba# 1f6#", {"61/70", "61/71", "49", "67/10", "34"}, 1068, 300, 7, 2, 3, 0, 12},
        {"repair > bba# 1f6#", {"67/10", "34"}, 1068, 300, 7, 2, 3, 0, 12},
        // Wearing the cap and taking it off again.
        {"use 1f8#", {"45", "43", "67/10", "34", "61/162", "61/163"}, 1068, 300, 7, 2, 3, 4, 12},
        {"remove 1", {"45", "43", "61/162", "61/163"}, 1068, 300, 7, 2, 3, 0, 12},
        // Eating a loaf, dropping the rest: the loaves lie at the player's
        // feet (55, 39), and are picked up again.
        {"use 1f7#", {"78", "67/10", "34"}, 1068, 300, 7, 2, 2, 0, 12},
        {"drop 1f7#2", {"45", "46", "67/10", "34"}, 1068, 300, 7, 2, 0, 0, 12},
        {"drop 1f7#1", {}, 1068, 300, 7, 2, 0, 0, 12},  // gone already
        {"get 55 39", {"43", "47", "67/10", "34"}, 1068, 300, 7, 2, 2, 0, 12},
        {"get 55 39", {}, 1068, 300, 7, 2, 2, 0, 12},  // picked up already
        // Money into and out of the chest.
        {"savings + bb9# 100", {"61/70", "61/71", "67/10", "34"}, 968, 400, 7, 2, 2, 0, 12},
        {"savings - bb9# 1000", {"67/10", "34"}, 968, 400, 7, 2, 2, 0, 12},
        {"savings - bb9# 50", {"61/70", "61/71", "67/10", "34"}, 1018, 350, 7, 2, 2, 0, 12},
        // Items into and out of the chest.
        {"talk bb9# store", {"91/1", "91/1", "91/1", "91/1", "91/1", "91/1"}, 1018, 350, 7, 2, 2, 0, 12},
        {"pawn + bb9# 1f5#3 5",
         {"78", "91/1", "91/1", "91/1", "91/1", "91/1", "91/1", "91/1"},
         1018,
         350,
         4,
         2,
         2,
         0,
         15},
        {"pawn - bb9# 1#2 10",
         {"43", "91/1", "91/1", "91/1", "91/1", "91/1", "91/1", "91/1"},
         1018,
         350,
         4,
         2,
         4,
         0,
         15},
        {"move 1f5# 30", {"92"}, 1018, 350, 4, 2, 4, 0, 15},
        // The player's own chat lines come back on their channels.
        {"say hello", {"67/6"}, 1018, 350, 4, 2, 4, 0, 15},
        {"chat hi all", {"67/1"}, 1018, 350, 4, 2, 4, 0, 15},
        {"tt to the team", {"67/7"}, 1018, 350, 4, 2, 4, 0, 15},
    };
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    // The bag's pages come once at entry, four pages of 24 cells (two digits
    // each from the right); the money lines below do not send them again, so
    // the bag window's tabs never follow the purse.
    int kinds = 0;
    for (const Bytes& r : entry)
        if (Key(r) == "61/72") {
            ASSERT_GE(r.size(), 7u);
            EXPECT_EQ(U32(r, 3), 24242424u);
            ++kinds;
        }
    EXPECT_EQ(kinds, 1);
    const std::string who = "ayla/1001";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        // A line with no answer is followed by one that has one, so that a
        // stray record shows.
        if (c.records.empty()) SendLine("say -");
        std::vector<std::string> got;
        const size_t want = c.records.empty() ? 1 : c.records.size();
        std::string said;  // the last system line, which the message log gets again
        for (size_t i = 0; i < want; ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            if (got.back() == "67/10") said = Text(r, 7);
            if (got.back() == "34") {
                EXPECT_EQ(Text(r, 2), said);
            }
        }
        EXPECT_EQ(got, c.records.empty() ? std::vector<std::string>{"67/6"} : c.records);
        const DemoGame& game = server->Game();
        EXPECT_EQ(game.Cash(who), c.cash);
        EXPECT_EQ(game.Savings(who), c.savings);
        EXPECT_EQ(game.BagCount(who, 1), c.herbs);
        EXPECT_EQ(game.BagCount(who, 2), c.swords);
        EXPECT_EQ(game.BagCount(who, 3), c.bread);
        EXPECT_EQ(game.WornNumber(who, 1), c.worn_cap);
        EXPECT_EQ(game.StoredCount(who, 1), c.stored_herbs);
    }
}

// What comes out of the chest goes into the bag cell the player let it go on
// while that cell is free (a herb beside the herb stack, not onto it); onto a
// taken cell it goes where it fits.
TEST_F(GameLoopback, AnItemTakenFromTheChestLandsInTheCellChosen) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    SendLine("talk bb9# store");
    for (int i = 0; i < 6; ++i) ASSERT_GE(NextRecord(*link).size(), 3u);
    const struct {
        const char* line;
        std::string first;  // the first record of the answer
        int position;       // the bag position of a new item (record 43)
        int records;        // with the chest's page after it
    } cases[] = {
        {"pawn - bb9# 3#1 20", "43", 20, 7},   // the sword (its chest cell emptied)
        {"pawn - bb9# 2#1 21", "43", 21, 6},   // a herb, beside the stack at 1
        {"pawn - bb9# 2#1 1", "78", 0, 6},     // a herb onto the stack
        {"pawn - bb9# 60#3 22", "43", 22, 6},  // three of the four loaves past the seventh row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        const Bytes r = NextRecord(*link);
        ASSERT_GE(r.size(), 7u);
        EXPECT_EQ(Key(r), c.first);
        if (c.position) {
            EXPECT_EQ(r[6], c.position);
        }
        for (int i = 1; i < c.records; ++i) ASSERT_GE(NextRecord(*link).size(), 3u);
    }
    EXPECT_EQ(server->Game().BagCount("ayla/1001", 1), 7);
    EXPECT_EQ(server->Game().BagCount("ayla/1001", 2), 2);
    EXPECT_EQ(server->Game().BagCount("ayla/1001", 6), 3);
    EXPECT_EQ(server->Game().StoredCount("ayla/1001", 6), 1);
}

// An entry of the chest dragged onto another cell moves there, swaps places
// with what lies there or joins its stack; dragged onto another page's tab it
// goes to that page's first cell that takes it. Each move shows the page
// again; a cell or page out of range gets no answer.
TEST_F(GameLoopback, TheChestMovesItsEntriesOnAPageAndBetweenPages) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    // The chest's records up to the answer to "say -": "page/0" for a page's
    // start, "page/cell xcount" for an entry.
    auto answer = [this](const std::string& line) {
        return AnswerTo(line, [](const Bytes& r) {
            if (r[1] != 91 || r.size() < 4) return std::string();
            std::string e = std::to_string(r[2]) + "/" + std::to_string(r[3]);
            if (r[3] != 0 && r.size() >= 8) e += "x" + std::to_string(r[6] | r[7] << 8);
            return e;
        });
    };
    using Page = std::vector<std::string>;
    // (cells 60 and 96 keep loaves and a cap past the seventh row throughout)
    ASSERT_EQ(answer("talk bb9# store"), (Page{"1/0", "1/1x6", "1/2x12", "1/3x1", "1/60x4", "1/96x1"}));
    const struct {
        const char* line;
        Page page;
    } cases[] = {
        {"pawn > bb9# 3 5", {"1/0", "1/1x6", "1/2x12", "1/5x1", "1/60x4", "1/96x1"}},  // the sword to a free cell
        {"pawn > bb9# 1 2", {"1/0", "1/1x12", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},  // loaves and herbs swap
        {"pawn + bb9# 1f5#2 9", {"1/0", "1/1x12", "1/2x6", "1/5x1", "1/9x2", "1/60x4", "1/96x1"}},
        {"pawn > bb9# 9 1", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},    // herbs onto herbs
        {"pawn > bb9# 5 5", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},    // onto itself
        {"pawn > bb9# 7 1", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},    // an empty cell moves nothing
        {"pawn > bb9# 60 95", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/95x4", "1/96x1"}},  // far cells move too
        {"pawn > bb9# 95 60", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},
        {"pawn > bb9# 1 97", {}},
        {"pawn > bb9# 0 1", {}},
        {"pawn & bb9# 1 3", {}},
        {"pawn & bb9# 1 2", {"1/0", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},  // the herbs to page 2
        {"pawn & bb9# 2 1", {"1/0", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},  // the page shown already
        {"pawn bb9# 2", {"2/0", "2/1x14"}},
        {"pawn & bb9# 1 1", {"2/0"}},
        {"pawn bb9# 1", {"1/0", "1/1x14", "1/2x6", "1/5x1", "1/60x4", "1/96x1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(answer(c.line), c.page);
    }
    EXPECT_EQ(server->Game().StoredCount("ayla/1001", 1), 14);
    EXPECT_EQ(server->Game().StoredCount("ayla/1001", 2), 1);
}

// Every cell of a chest page (the storage window's grid scrolls to all 96)
// takes what is dropped on it; a store the chest refuses answers with a line
// that says why, not with silence.
TEST_F(GameLoopback, EveryCellOfTheChestTakesAStoreAndARefusalIsSaid) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    SendLine("talk bb9# store");
    for (int i = 0; i < 6; ++i) ASSERT_GE(NextRecord(*link).size(), 3u);
    // The answer up to the one to "say -": "page/cell xcount" for a stored
    // entry (not the chest's own first cells and its two far ones), the text
    // of a system line.
    auto answer = [this](const std::string& line) {
        return AnswerTo(line, [](const Bytes& r) {
            if (r[1] != 91 || r.size() < 8 || r[3] <= 3 || r[3] == 60 || r[3] == 96) return SystemText(r);
            return std::to_string(r[2]) + "/" + std::to_string(r[3]) + "x" + std::to_string(r[6] | r[7] << 8);
        });
    };
    using Answer = std::vector<std::string>;
    const struct {
        const char* line;
        Answer answer;
    } cases[] = {
        {"pawn + bb9# 1f5#1 25", {"1/25x1"}},
        {"pawn + bb9# 1f5#1 49", {"1/25x1", "1/49x1"}},            // the last cell of the seventh row
        {"pawn + bb9# 1f5#1 50", {"1/25x1", "1/49x1", "1/50x1"}},  // and the first past it
        {"pawn + bb9# 1f5#1 95", {"1/25x1", "1/49x1", "1/50x1", "1/95x1"}},
        {"pawn + bb9# 1f5#1 97", {"The chest has no such place."}},
        {"pawn + bb9# 2f5#1 30", {"That item is not in your bag."}},
        {"pawn + bb9# 1f5#9 30", {"You do not hold that many."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(answer(c.line), c.answer);
    }
    EXPECT_EQ(server->Game().StoredCount("ayla/1001", 1), 16);
    EXPECT_EQ(server->Game().BagCount("ayla/1001", 1), 1);
}

// The spirit gourd answers every button of its windows: the character
// sheet's G button asks for its state (record 164/1: spirits held, mode),
// Refill, Seal and Release change it, the quest window's Accept and Decline
// are answered in the chat (Accept answered nothing), Channels lists the gourd
// channels (164/2) and Join joins one.
TEST_F(GameLoopback, TheGourdAnswersEveryButtonOfItsWindows) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    auto answer = [this](const std::string& line) {
        return AnswerTo(line, [](const Bytes& r) {
            if (r[1] != 164) return SystemText(r);
            if (r[2] == 1 && r.size() >= 15)
                return "state " + std::to_string(int32_t(U32(r, 3))) + " mode " + std::to_string(int32_t(U32(r, 11)));
            if (r[2] == 2 && r.size() >= 16) return "channel " + Text(r, 15);
            return std::string("164/") + std::to_string(r[2]);
        });
    };
    using Answer = std::vector<std::string>;
    const struct {
        const char* line;
        Answer answer;
    } cases[] = {
        {"hulu 0", {"state 2 mode 0"}},
        {"hulu 2", {"The gourd's quest is yours: bring it three goblin sparks from the north meadow."}},
        {"hulu 1", {"You turn the gourd's quest down; it asks again another day."}},
        {"hulu 5", {"The gourd drinks from the well: it holds five spirits now.", "state 5 mode 0"}},
        {"hulu 6", {"You seal the gourd; its spirits keep until you release them.", "state 5 mode 1"}},
        {"hulu 3", {"You unseal the gourd and its spirits drift off over the roofs.", "state 0 mode 0"}},
        {"hulu 8", {"channel Greenvale Well", "channel Meadow Stones"}},
        {"hulu 4 2", {"You join gourd channel 2; its spirits greet yours."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(answer(c.line), c.answer);
    }
}

// Who talks shows his own face: the dialogue's portrait is the number of the
// speaker's figure (the art holds a dialogue portrait for each NPC figure).
TEST_F(GameLoopback, EachNpcTalksWithTheFaceOfHisFigure) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    const struct {
        uint32_t id;
        const char* look;
    } npcs[] = {{3001, "look bb9#"}, {3002, "look bba#"}, {3003, "look bbb#"}};
    for (const auto& npc : npcs) {
        SCOPED_TRACE(npc.look);
        int figure = -1;
        for (const Bytes& r : entry)
            if (r.size() >= 16 && r[1] == 105 && r[2] == 128 && U32(r, 3) == npc.id) figure = r[14] | r[15] << 8;
        ASSERT_GT(figure, 0) << "the NPC is not in the world";
        SendLine(npc.look);
        const Bytes r = NextRecord(*link);
        ASSERT_GE(r.size(), 5u);
        ASSERT_EQ(r[1], 58);
        ASSERT_EQ(r[2], 3);
        EXPECT_EQ(r[3] | r[4] << 8, figure);
    }
}

// Edda's boards: each record carries its fields at the bytes where the
// client's windows read them, in a record of the length they are read from
// (the length counts the closing NUL): the guild list's start and rows, the
// guild standings' rows, the hall of fame's rows, the election's entries and
// statements, the level book's pages, the two ledgers of guilds to join and
// the guild's state, the guild halls to visit, the battle's result and
// ranking, the map of the land's command and the spoils chest's ring. Ayla
// leads the Lantern Guild and is
// at level 12.
TEST_F(GameLoopback, TheClerksBoardsSendTheirFieldsWhereTheWindowsReadThem) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    struct TextAt {
        size_t at, width;
        const char* text;
    };
    struct NumberAt {
        size_t at, width;
        uint32_t value;
    };
    const struct Case {
        const char* line;
        size_t records, index;  // the answer's records, the one checked
        size_t size;            // 0: longer than its last field
        std::vector<NumberAt> numbers;
        std::vector<TextAt> texts;
    } cases[] = {
        {"talk bbb# guilds", 4, 0, 5, {{1, 1, 149}, {2, 1, 98}, {3, 1, 255}}, {}},
        {"talk bbb# guilds",
         4,
         1,
         94,
         {{2, 1, 98}, {3, 1, 2}, {4, 1, 0}},
         {{5, 16, "Ayla"}, {21, 24, "Lantern Guild"}, {45, 24, "Road Wardens"}, {69, 24, "We light the roads"}}},
        {"talk bbb# guilds", 4, 2, 94, {{3, 1, 4}, {4, 1, 1}}, {{5, 16, "Hadric"}}},
        {"talk bbb# standings", 4, 0, 5, {{2, 1, 99}, {3, 1, 255}}, {}},
        {"talk bbb# standings",
         4,
         2,
         44,
         {{2, 1, 99}, {3, 4, 14}, {7, 4, 4}, {11, 4, 30}, {15, 4, 18}},
         {{19, 24, "Road Wardens"}}},
        {"talk bbb# ranks", 7, 0, 4, {{1, 1, 169}, {2, 1, 0}}, {}},
        {"talk bbb# ranks", 7, 1, 18, {{2, 1, 1}, {3, 1, 1}, {4, 1, 5}}, {{5, 12, "Garrick"}}},
        {"talk bbb# ranks", 7, 6, 18, {{3, 1, 6}, {4, 1, 2}}, {{5, 12, "Bram"}}},
        {"talk bbb# vote",
         4,
         1,
         21,
         {{1, 1, 160}, {2, 1, 1}, {3, 4, 2002}, {7, 4, 3003}, {11, 2, 7}, {13, 2, 21}},
         {{15, 5, "Lina"}}},
        // The player stands too, at his level and without votes.
        {"talk bbb# vote", 4, 3, 21, {{3, 4, 1001}, {7, 4, 3003}, {11, 2, 12}, {13, 2, 0}}, {{15, 5, "Ayla"}}},
        {"talk bbb# info.1.2002", 1, 0, 0, {{2, 1, 2}, {3, 4, 2002}}, {{11, 6, "Herbs "}}},
        {"talk bbb# info.1.1001", 1, 0, 0, {{2, 1, 2}, {3, 4, 1001}}, {{11, 10, "Safe roads"}}},
        {"talk bbb# vote.2002", 2, 0, 21, {{3, 4, 2002}, {13, 2, 22}}, {}},
        // The vote is kept: the board opened again counts it, and a second
        // vote is refused.
        {"talk bbb# vote", 4, 1, 0, {{3, 4, 2002}, {13, 2, 22}}, {}},
        {"talk bbb# vote.2001", 1, 0, 0, {{1, 1, 67}, {2, 1, 10}}, {}},
        {"talk bbb# vote", 4, 0, 0, {{3, 4, 2001}, {13, 2, 14}}, {}},
        {"talk bbb# book", 1, 0, 0, {{1, 1, 166}, {2, 1, 1}, {3, 1, 1}, {5, 1, 12}}, {{6, 15, "The level book "}}},
        {"krdict lv 20", 1, 0, 0, {{2, 1, 1}, {5, 1, 20}}, {{6, 9, "Level 20."}}},
        {"talk bbb# join",
         3,
         1,
         69,
         {{1, 1, 149}, {2, 1, 97}, {3, 4, 0xa02}, {7, 4, 4200}, {11, 2, 14}, {13, 4, 7257600}},
         {{17, 15, "North Meadow"}, {32, 24, "Wardens"}, {56, 12, "Hadric"}}},
        {"talk bbb# join", 3, 0, 69, {{3, 4, 0xa01}}, {{56, 12, "Ayla"}}},
        {"talk bbb# apply", 3, 0, 9, {{1, 1, 149}, {2, 1, 53}, {3, 1, 1}, {4, 4, 3003}}, {}},
        {"talk bbb# apply",
         3,
         1,
         65,
         {{2, 1, 53}, {3, 1, 2}, {4, 4, 4200}, {9, 2, 14}, {11, 2, 30}},
         {{13, 15, "North Meadow"}, {28, 24, "Wardens"}, {52, 12, "Hadric"}}},
        {"talk bbb# state",
         3,
         0,
         67,
         {{1, 1, 149}, {2, 1, 70}, {3, 4, 3003}, {7, 4, 3}, {11, 4, 50}},
         {{15, 12, "Lantern"}, {27, 39, "Leader"}}},
        {"talk bbb# state", 3, 1, 27, {{2, 1, 71}, {3, 1, 3}, {4, 1, 2}, {5, 1, 1}, {6, 4, 40}, {22, 4, 2}}, {}},
        {"talk bbb# state", 3, 2, 8, {{2, 1, 14}, {3, 2, 3}}, {}},
        {"talk bbb# visit", 4, 0, 0, {{1, 1, 149}, {2, 1, 54}, {3, 1, 1}, {4, 4, 3003}}, {}},
        {"talk bbb# visit",
         4,
         2,
         65,
         {{2, 1, 54}, {3, 1, 2}, {4, 4, 4200}, {8, 1, 4}, {9, 2, 14}, {11, 2, 30}},
         {{13, 15, "North Meadow"}, {28, 24, "Wardens"}, {52, 12, "Hadric"}}},
        {"talk bbb# battle",
         6,
         0,
         0,
         {{1, 1, 165}, {2, 1, 6}, {3, 4, 42}, {7, 4, 6500}, {11, 4, 3500}, {15, 4, 7}},
         {{19, 6, "1 The "}}},
        {"talk bbb# battle",
         6,
         3,
         0,
         {{1, 1, 165}, {2, 1, 7}, {3, 4, 3}, {7, 4, 7}, {11, 4, 0}},
         {{15, 20, "Ayla|Lanterns|Ranger"}}},
        {"talk bbb# land", 1, 0, 0, {{1, 1, 165}, {2, 1, 4}}, {{3, 15, "talk bbb# land."}}},
        {"openbox 7# b01#",
         8,
         2,
         0,
         {{1, 1, 145}, {2, 1, 2}, {3, 1, 3}, {4, 4, 0x7103}, {8, 2, 6}},
         {{16, 10, "Herb Bread"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " #" + std::to_string(c.index));
        SendLine(c.line);
        std::vector<Bytes> answer;
        for (size_t i = 0; i < c.records; ++i) {
            answer.push_back(NextRecord(*link));
            ASSERT_GE(answer.back().size(), 3u) << "the answer stopped after " << i << " records";
        }
        const Bytes& r = answer[c.index];
        if (c.size) {
            EXPECT_EQ(r.size(), c.size);
        }
        for (const NumberAt& n : c.numbers) {
            ASSERT_LT(n.at + n.width, r.size());
            uint32_t v = 0;
            for (size_t k = 0; k < n.width; ++k) v |= uint32_t(r[n.at + k]) << (8 * k);
            EXPECT_EQ(v, n.value) << "at byte " << n.at;
        }
        for (const TextAt& t : c.texts) {
            ASSERT_LT(t.at + t.width, r.size());
            EXPECT_EQ(Text(r, t.at, t.width), t.text) << "at byte " << t.at;
        }
    }
}

// Pointing at a good in Garrick's shop shows that good's own description
// (the shop's rows: the sword, the cap, the herb, the bread).
TEST_F(GameLoopback, AShopGoodIsDescribedByItsOwnText) {
    ASSERT_NO_FATAL_FAILURE(Enter("ayla", 1));
    SendLine("talk bba# wares");
    for (int i = 0; i < 5; ++i) ASSERT_FALSE(NextRecord(*link).empty());
    const struct {
        int row;
        const char* text;
    } cases[] = {{1, "A light blade for the roads. Attack +12."}, {4, "Fresh from the Greenvale oven."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        SendLine("desc bba# " + std::to_string(c.row));
        const Bytes r = NextRecord(*link);
        ASSERT_GE(r.size(), 4u);
        EXPECT_EQ(r[1], 51);
        EXPECT_EQ(r[2], c.row);
        EXPECT_EQ(Text(r, 3, r.size() - 3), c.text);
    }
}

// The records a game answer holds, in the layouts the client reads.
TEST_F(GameLoopback, AnswersCarryTheirValues) {
    ASSERT_NO_FATAL_FAILURE(Enter("bram", 2));
    // Bram: level 7, 400 gold.
    bool levelSeen = false;
    for (const Bytes& r : entry) {
        if (r[1] != 61 || r[2] != 164) continue;
        levelSeen = true;
        EXPECT_EQ(r[19] | r[20] << 8, 7);
        EXPECT_EQ(U32(r, 29), 400u);
    }
    EXPECT_TRUE(levelSeen);
    SendLine("talk bba# wares");
    for (int i = 0; i < 5; ++i) NextRecord(*link);
    SendLine("buy bba# 2 1 90");  // the leather cap: a new item in the first free cell
    Bytes item = NextRecord(*link);
    ASSERT_GE(item.size(), 20u);
    EXPECT_EQ(item[1], 43);
    EXPECT_EQ(item[6], 3);                  // after the herbs and the bread
    EXPECT_EQ(item[7] | item[8] << 8, 4);   // icon
    EXPECT_EQ(item[9] | item[10] << 8, 1);  // count
    EXPECT_EQ(item[14], 1);                 // worn place
    EXPECT_EQ(Text(item, 15, item.size() - 16), "Leather Cap");
    Bytes cash = NextRecord(*link);
    ASSERT_EQ(cash.size(), 8u);
    EXPECT_EQ(cash[2], 70);
    EXPECT_EQ(U32(cash, 3), 310u);
    SendLine("say good day");
    Bytes said = NextRecord(*link);
    while (said.size() >= 3 && !(said[1] == 67 && said[2] == 6)) said = NextRecord(*link);  // the rest of the buy
    ASSERT_GE(said.size(), 8u);
    EXPECT_EQ(said[2], 6);
    EXPECT_EQ(U32(said, 3), 1002u);
    EXPECT_EQ(Text(said, 7, said.size() - 8), "\t+16767072,Bram=1002\t- : good day");  // his name as a player link
}

// An item's description is asked for by its id (the bag) or by its worn place
// (the character sheet); what names no item of the character gets no answer,
// and the shop's own "desc" lines stay the script's.
TEST_F(GameLoopback, ItemsAreDescribedByIdOrWornPlace) {
    ASSERT_NO_FATAL_FAILURE(Enter("reader", 1));
    SendLine("use 1f8#");  // the leather cap goes on: worn place 1
    SendLine("say worn");
    for (Bytes r = NextRecord(*link); r.size() >= 3 && !(r[1] == 67 && r[2] == 6); r = NextRecord(*link)) {}
    const struct {
        const char* line;
        int type;  // the answer's record, or the chat line that follows (none)
        uint32_t id;
        const char* text;
    } cases[] = {
        // Gear tells its durability: the sword has seen the road, the cap is new.
        {"desc 1f6#", 49, 0x1f6, "A light blade for the roads. Attack +12.\nDurability 62/100"},
        {"desc 1f8#", 49, 0x1f8, "Boiled leather, stitched by Garrick. Defence +4.\nDurability 100/100"},
        {"desc 1", 49, 0x1f8, "Boiled leather, stitched by Garrick. Defence +4.\nDurability 100/100"},
        {"desc 1f5#", 49, 0x1f5, "A bitter meadow herb. Restores 200 health."},
        {"desc 2", 67, 0, nullptr},     // nothing worn there
        {"desc 999#", 67, 0, nullptr},  // no such item
        {"desc 11", 67, 0, nullptr},    // no such place
        {"desc bba# 2", 51, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("say next");
        Bytes r = NextRecord(*link);
        ASSERT_GE(r.size(), 3u);
        EXPECT_EQ(r[1], c.type);
        if (c.text) {
            ASSERT_GE(r.size(), 7u + std::strlen(c.text));
            EXPECT_EQ(U32(r, 2), c.id);
            EXPECT_EQ(Text(r, 6, r.size() - 7), c.text);
        }
        while (r.size() >= 3 && !(r[1] == 67 && r[2] == 6)) r = NextRecord(*link);
    }
}

// Garrick's repair window asks the price of what it names first; its
// confirmation is the line of the window's last request again (item 0 while
// it asked about none), which mends what was priced: one item, or everything
// after Repair all. The tip of mended gear comes with the answer.
TEST_F(GameLoopback, TheSmithNamesHisPriceBeforeHeMends) {
    const struct {
        const char* line;
        std::vector<std::string> records;
        int cash;
        int price;  // of the question (82/0); -1 for none
    } cases[] = {
        {"repair > bba# all", {"82/0"}, 1250, 22},  // 38 of the sword's 100 lost: 120 x 38 / 200
        {"repair > bba# 0#", {"61/70", "61/71", "49", "67/10", "34"}, 1228, -1},
        {"repair > bba# all", {"67/10", "34"}, 1228, -1},   // nothing worn any more
        {"repair > bba# 1f6#", {"67/10", "34"}, 1228, -1},  // a whole sword
        {"repair > bba# 1f8#", {"67/10", "34"}, 1228, -1},  // and a new cap
        {"repair < bba# 1f6#", {}, 1228, -1},               // not the smith's: no answer
        {"repair > bba# 1f6", {}, 1228, -1},
    };
    ASSERT_NO_FATAL_FAILURE(Enter("mender", 1));
    SendLine("desc 1f6#");
    Bytes tip = NextRecord(*link);
    ASSERT_GE(tip.size(), 7u);
    EXPECT_EQ(Text(tip, 6, tip.size() - 7), "A light blade for the roads. Attack +12.\nDurability 62/100");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("say -");
        std::vector<std::string> got;
        for (Bytes r = NextRecord(*link);; r = NextRecord(*link)) {
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            if (Key(r) == "82/0") {
                ASSERT_GE(r.size(), 11u);
                EXPECT_EQ(int(U32(r, 3)), c.price);
            }
            if (r[1] == 49) {
                ASSERT_GE(r.size(), 7u);
                EXPECT_EQ(U32(r, 2), 0x1f6u);
                EXPECT_EQ(Text(r, 6, r.size() - 7), "A light blade for the roads. Attack +12.\nDurability 100/100");
            }
            if (Key(r) == "67/6") break;
        }
        got.pop_back();  // the echo of "say -"
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(server->Game().Cash("mender/1001"), c.cash);
    }
}

// A question the player let go is not answered by another item's request:
// that one is priced on its own, and the sword sold and bought back comes
// back as worn as it went (no mending for free).
TEST_F(GameLoopback, OnlyTheItemPricedIsMended) {
    ASSERT_NO_FATAL_FAILURE(Enter("haggler", 1));
    const std::string who = "haggler/1001";
    const struct {
        const char* line;
        const char* last;  // the key of the answer's last record (34: a system line)
        int cash;
    } cases[] = {
        {"repair > bba# 1f6#", "82/0", 1250},  // the sword priced, not confirmed
        {"talk bba# wares", "40/4", 1250},
        {"sell bba# 1f6# 1", "34", 1310},
        {"repair > bba# 1f6#", "34", 1310},  // no longer there: nothing to mend
        {"buy bba# 21 1 60", "34", 1250},
        {"repair > bba# 1f9#", "82/0", 1250},  // the sword again, under its new id, as worn
        {"repair > bba# 1f8#", "34", 1250},    // another item: no confirmation of the sword's price
        {"repair > bba# 1f9#", "82/0", 1250},
        {"repair > bba# 1f9#", "34", 1228},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("say -");
        std::string last;
        for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/6"; r = NextRecord(*link)) last = Key(r);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(server->Game().Cash(who), c.cash);
    }
}

// A buy-back row gives back as many as the player asks for, each at the price
// paid for it; the rest stays on the row until bought too.
TEST_F(GameLoopback, BuyingBackTakesTheCountAsked) {
    ASSERT_NO_FATAL_FAILURE(Enter("thrifty", 1));
    const std::string who = "thrifty/1001";
    struct Case {
        const char* line;
        int bread, cash;
        bool row;  // the buy-back row is still offered
    } cases[] = {
        {"talk bba# wares", 3, 1250, false},
        {"sell bba# 1f7# 2", 1, 1254, true},  // two loaves at 2 gold each
        {"buy bba# 21 1 2", 2, 1252, true},   // one of them back
        {"buy bba# 21 5 2", 3, 1250, false},  // the last one: no more than there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("chat -");
        bool row = false;
        for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link))
            if (Key(r) == "40/0")
                row = false;
            else if (Key(r) == "40/21")
                row = true;
        if (std::string(c.line).rfind("talk", 0) != 0) {
            EXPECT_EQ(row, c.row);
        }
        EXPECT_EQ(server->Game().BagCount(who, 3), c.bread);
        EXPECT_EQ(server->Game().Cash(who), c.cash);
    }
}

// A second login finds what the first left; another account starts afresh.
TEST_F(GameLoopback, StateOutlivesTheConnectionPerAccount) {
    ASSERT_NO_FATAL_FAILURE(Enter("keeper", 1));
    SendLine("talk bba# wares");
    SendLine("buy bba# 1 2 120");
    SendLine("say done");
    for (Bytes r = NextRecord(*link); r.size() >= 3 && !(r[1] == 67 && r[2] == 6); r = NextRecord(*link)) {}
    link.reset();
    auto items = [](const std::vector<Bytes>& records) {
        int n = 0;
        for (const Bytes& r : records) n += r[1] == 43;
        return n;
    };
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("keeper", 1));
    EXPECT_EQ(items(entry), 6);  // four cells and the two swords bought
    EXPECT_EQ(server->Game().Cash("keeper/1001"), 1250 - 240);
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("other", 1));
    EXPECT_EQ(items(entry), 4);
    EXPECT_EQ(server->Game().Cash("other/1001"), 1250);
}

// The chat channel switches: all on for a new character, a "set" line turns
// one and is answered with its row's state, and a later login finds them as
// they were left; the settings window's "set" lines get their answers too.
TEST_F(GameLoopback, ChatChannelSwitchesAnswerAndOutliveTheConnection) {
    const auto states = [](const std::vector<Bytes>& records) {
        std::string s(8, '?');
        for (const Bytes& r : records)
            if (r.size() >= 5 && r[1] == 61 && r[2] >= 130 && r[2] < 138) s[r[2] - 130] = char('0' + r[3]);
        return s;
    };
    ASSERT_NO_FATAL_FAILURE(Enter("listener", 1));
    EXPECT_EQ(states(entry), "11111111");
    struct Case {
        const char* line;
        const char* answer;  // the key of the first record, "" for none before the echo
        int value = -1;      // the value it carries, where it matters
    } cases[] = {
        {"set say 0", "61/130"},
        {"set rumor 0", "61/137"},
        {"set rumor 1", "61/137"},
        {"set nowhere 1", ""},
        {"set say 2", ""},
        // The settings window's options are answered alike; the client reads
        // a refusal's value inverted (0 ticks it), the mouse and the mode as sent.
        {"set give 1", "61/121", 0},
        {"set give 0", "61/121", 1},
        {"set trade 0", "61/127", 1},
        {"set mouse 1", "61/143", 1},
        {"set mode 1", "61/144", 1},
    };
    std::vector<Bytes> answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("chat -");
        std::string first;
        int value = -1;
        for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link)) {
            if (first.empty()) {
                first = Key(r);
                if (r.size() >= 4) value = r[3];
            }
            answers.push_back(r);
        }
        EXPECT_EQ(first, c.answer);
        if (c.value >= 0) EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(states(answers), "0??????1");
    link.reset();
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("listener", 1));
    EXPECT_EQ(states(entry), "01111111");
}

// A team outlives the connection: the next login is told the leader (the
// player), Tobin as a member with his life and mana, and the loot rules; a
// character without a team is told none.
TEST_F(GameLoopback, TheTeamIsToldAgainAtTheNextLogin) {
    const auto team = [](const std::vector<Bytes>& records) {
        std::vector<std::pair<int, int32_t>> entries;  // subtype, id
        for (const Bytes& r : records)
            if (r.size() >= 8 && r[1] == 84)
                entries.emplace_back(r[2], int32_t(r[3] | r[4] << 8 | r[5] << 16 | uint32_t(r[6]) << 24));
        return entries;
    };
    ASSERT_NO_FATAL_FAILURE(Enter("leader", 1));
    EXPECT_TRUE(team(entry).empty());
    SendLine("team + 2001");
    SendLine("chat -");
    for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link)) {}
    link.reset();
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("leader", 1));
    const std::vector<std::pair<int, int32_t>> want = {{1, 1001}, {2, 2001}, {3, 2001}, {4, 2001}, {23, 0}, {24, 1}};
    EXPECT_EQ(team(entry), want);
    EXPECT_EQ(server->Game().Team("leader/1001"), std::vector<int32_t>{2001});
}

// Bound keys outlive the connection: each binding kept is sent at the next
// login as one record 75 (key number, the text bound) after the skills and
// actions; a key emptied ("0"), the automatic-use line and keys out of range
// are not.
TEST_F(GameLoopback, BoundKeysAreSentAgainAtTheNextLogin) {
    const auto bindings = [](const std::vector<Bytes>& records) {
        std::vector<std::pair<int, std::string>> keys;
        for (const Bytes& r : records)
            if (r.size() >= 4 && r[1] == 75) keys.emplace_back(r[2], Text(r, 3));
        return keys;
    };
    ASSERT_NO_FATAL_FAILURE(Enter("binder", 1));
    EXPECT_TRUE(bindings(entry).empty());
    for (const char* line : {"key 60 12", "key 3 Herb Tea", "key 5 7", "key 5 0", "key 100 2", "key 61 9", "key 0 9"})
        SendLine(line);
    SendLine("chat -");
    for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link))
        EXPECT_NE(r[1], 75) << "a binding is answered";
    link.reset();
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("binder", 1));
    const std::vector<std::pair<int, std::string>> want = {{3, "Herb Tea"}, {60, "12"}};
    EXPECT_EQ(bindings(entry), want);
    // After the skill and action records: the ids they name are known then.
    size_t last_skill = 0, first_key = entry.size();
    for (size_t i = 0; i < entry.size(); ++i) {
        if (entry[i][1] == 80 || entry[i][1] == 83) last_skill = i;
        if (entry[i][1] == 75) first_key = std::min(first_key, i);
    }
    EXPECT_LT(last_skill, first_key);
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("other", 1));
    EXPECT_TRUE(bindings(entry).empty());
}

// Worn gear and spent talent points show in the role's figures: the sword
// adds its 12 to the attack while worn, two points of strength 4 more; points
// are spent only while there are any; "gift upgrade" tells what the next
// level needs.
TEST_F(GameLoopback, GearAndTalentPointsChangeTheFigures) {
    const auto u16 = [](const Bytes& r, size_t at) { return int(r[at] | r[at + 1] << 8); };
    // The last figures record (attack low, defence low) and talents record (strength) of some records.
    struct Figures {
        int attack = -1, defence = -1, strength = -1;
    };
    const auto figures = [&](const std::vector<Bytes>& records) {
        Figures f;
        for (const Bytes& r : records) {
            if (r.size() >= 17 && r[1] == 61 && r[2] == 163) f.attack = u16(r, 11), f.defence = u16(r, 15);
            if (r.size() >= 13 && r[1] == 61 && r[2] == 162) f.strength = u16(r, 7);
        }
        return f;
    };
    ASSERT_NO_FATAL_FAILURE(Enter("figures", 1));
    Figures f = figures(entry);
    EXPECT_EQ(f.attack, 55);
    EXPECT_EQ(f.defence, 38);
    EXPECT_EQ(f.strength, 14);
    struct Case {
        const char* line;
        int attack, defence, strength;
    } cases[] = {
        {"use 1f6#", 67, 38, 14},            // the short sword put on
        {"use 1f8#", 67, 42, 14},            // the leather cap too
        {"gift 12 9 16 11 13", 71, 42, 16},  // two points of strength
        {"gift 12 9 20 11 13", -1, -1, -1},  // more than the three points left: refused
        {"gift 12 9 15 11 13", -1, -1, -1},  // a talent cannot go down
        {"remove 2", 59, 42, 16},            // the sword taken off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        SendLine("chat -");
        std::vector<Bytes> got;
        for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link)) got.push_back(r);
        f = figures(got);
        EXPECT_EQ(f.attack, c.attack);
        EXPECT_EQ(f.defence, c.defence);
        if (c.strength >= 0 && c.line[0] == 'g') {
            EXPECT_EQ(f.strength, c.strength);
        }
    }
    SendLine("gift upgrade");
    SendLine("chat -");
    std::string said;
    for (Bytes r = NextRecord(*link); r.size() >= 3 && Key(r) != "67/1"; r = NextRecord(*link))
        if (Key(r) == "67/10") said.assign(r.begin() + 7, r.end() - 2);
    EXPECT_NE(said.find("Level 13 needs 3800 more experience"), std::string::npos) << said;
}

// A fight outside the houses, on the game's own clock: Ayla (level 12, a blow
// of 32) walks to the goblin at (48,52) in the meadow (life 60, blows of 12, 40 experience, a
// herb), steps aside, is hit back, fells it, picks up its herb, eats a herb,
// and it comes back later.
TEST_F(GameLoopback, MonstersFightBackFallDropAndComeBack) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("hunter", 1));
    int monsters = 0;
    for (const Bytes& r : entry) monsters += r[1] == 105 && r[2] == 128 && r[12] == 130;
    EXPECT_EQ(monsters, 0);  // out of sight of the plaza: the walk to them shows them
    struct Case {
        const char* line;  // or empty: only the clock moves on by `wait`
        int wait;
        std::vector<std::string> records;
        int goblin_life, life, exp, herbs;
    } cases[] = {
        {"kill fa1#", 0, {"67/10", "34"}, 60, 420, 5200, 5},  // too far from (55,39)
        // Four steps to (49,52): the goblins come into sight.
        {"go 53,52 5555 1", 0, {"105", "105", "105", "71"}, 60, 420, 5200, 5},
        {"kill fa1#", 0, {"65", "72", "42"}, 28, 420, 5200, 5},
        {"kill fa1#", 0, {}, 28, 420, 5200, 5},  // the next blow is not ready yet
        // A step to (49,53), still beside it, ends the blows that went on by
        // themselves; the goblin hits back.
        {"go 49,52 7 1", 0, {"71"}, 28, 420, 5200, 5},
        {"", 1500, {"65", "72", "61/20"}, 28, 408, 5200, 5},
        {"kill fa1#", 0, {"65", "72", "42", "95", "67/10", "34", "61/40", "46"}, -1, 408, 5240, 5},
        {"kill fa1#", 700, {}, -1, 408, 5240, 5},  // fallen: nothing to hit
        {"get 48 52", 0, {"78", "47", "67/10", "34"}, -1, 408, 5240, 6},
        {"get 48 52", 0, {}, -1, 408, 5240, 6},  // picked up already
        // A herb gives 200 life back, up to the most (500).
        {"use 1f5#", 0, {"78", "61/20", "67/10", "34"}, -1, 500, 5240, 5},
        {"", 2000, {"47"}, -1, 500, 5240, 5},    // the body leaves
        {"", 12000, {"105"}, 60, 500, 5240, 5},  // and the goblin is back
    };
    const std::string who = "hunter/1001";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.wait) + " ms");
        now += c.wait;
        if (c.line[0]) SendLine(c.line);
        if (c.records.empty()) SendLine("say -");
        std::vector<std::string> got;
        Bytes hit;
        for (size_t i = 0; i < std::max<size_t>(1, c.records.size()); ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            if (r[1] == 72) hit = r;
        }
        EXPECT_EQ(got, c.records.empty() ? std::vector<std::string>{"67/6"} : c.records);
        if (!hit.empty()) {
            // The number over the one hit, and who struck.
            const bool onHero = U32(hit, 2) == 1001u;
            EXPECT_EQ(hit[6] | hit[7] << 8, onHero ? 12 : 32);
            EXPECT_EQ(U32(hit, 9), onHero ? 0xFA1u : 1001u);
        }
        const DemoGame& game = server->Game();
        EXPECT_EQ(game.MonsterLife(who, 0xFA1), c.goblin_life);
        EXPECT_EQ(game.Life(who), c.life);
        EXPECT_EQ(game.Experience(who), c.exp);
        EXPECT_EQ(game.BagCount(who, 1), c.herbs);
    }
}

// A monster struck turns on the player and, once the player has walked off,
// follows a step at a time until it stands beside the player: whichever way
// the player went (the table), it never ends a step on the player's own
// cell, where the player's figure would hide it and a click would find the
// player. When the player walks onto its cell it steps off beside the player
// and strikes from there.
TEST(DemoMonsters, AFollowingMonsterStopsBesideThePlayerNeverOnTheirCell) {
    constexpr int kX = 30, kY = 30;  // the ogre's place
    constexpr int32_t kOgre = 0xFA1;
    struct Case {
        int dx, dy;  // where the player walks, from the ogre's place
    } cases[] = {{4, 0},  {-4, 0}, {0, 4},  {0, -4}, {3, 3}, {-3, 3}, {3, -3}, {-3, -3}, {3, 1}, {1, 3},
                 {-2, 1}, {2, -2}, {-1, 3}, {5, -2}, {2, 0}, {0, 2},  {1, 0},  {-1, -1}, {0, 0}};
    // The digits of a walk from (x, y) to (tx, ty): slanting first, then straight.
    const auto digits = [](int x, int y, int tx, int ty) {
        static constexpr char kWay[3][3] = {{'4', '5', '6'}, {'3', '0', '7'}, {'2', '1', '8'}};
        std::string d;
        while (x != tx || y != ty) {
            const int sx = (tx > x) - (tx < x), sy = (ty > y) - (ty < y);
            d += kWay[sx + 1][sy + 1];
            x += sx;
            y += sy;
        }
        return d;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("the player walks to (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
        DemoGame game({}, {}, {{kOgre, {"Ogre", 60, kX, kY, 1000, 12, 0, 0}}});
        int64_t now = 100000;
        game.SetClock([&] { return now; });
        const DemoGame::Variables vars = {
            {"heroid", "1001"}, {"herox", std::to_string(kX + 1)}, {"heroy", std::to_string(kY)}};
        const std::string who = "w/1001";
        Bytes out;
        game.Enter(who, vars, &out);
        ASSERT_TRUE(game.OnLine(who, vars, "kill fa1#", &out));
        ASSERT_EQ(game.MonsterLife(who, kOgre), 1000 - 10);
        const int hx = kX + c.dx, hy = kY + c.dy;
        const std::string walk = digits(kX + 1, kY, hx, hy);
        // The walk's line is the script's to answer; the game only moves the player.
        if (!walk.empty())
            game.OnLine(who, vars, "go " + std::to_string(kX + 1) + "," + std::to_string(kY) + " " + walk, &out);
        int x = 0, y = 0, px = 0, py = 0;
        ASSERT_TRUE(game.Place(who, &px, &py));
        ASSERT_TRUE(px == hx && py == hy);
        const int life = game.Life(who);
        for (int tick = 0; tick < 10 && game.Life(who) == life; ++tick) {
            now += DemoGame::kHitBackMs;
            game.Tick(who, vars, &out);
            ASSERT_TRUE(game.MonsterPlace(who, kOgre, &x, &y));
            EXPECT_FALSE(x == hx && y == hy) << "the ogre stands on the player's cell after tick " << tick;
        }
        EXPECT_LT(game.Life(who), life) << "the ogre never struck";
        EXPECT_TRUE(std::abs(x - hx) <= 1 && std::abs(y - hy) <= 1) << "the ogre at " << x << "," << y;
    }
}

// A goblin that paces to and fro waits while the player stands where its
// pace would end, and paces on once the player has gone.
TEST(DemoMonsters, APacingMonsterDoesNotEndItsPaceOnThePlayer) {
    constexpr int32_t kGoblin = 0xFA1;
    DemoGame game({}, {}, {{kGoblin, {"Goblin", 60, 48, 52, 60, 12, 0, 0}}});
    const DemoGame::Variables vars = {{"heroid", "1001"}, {"herox", "50"}, {"heroy", "52"}};
    const std::string who = "w/1001";
    Bytes out;
    game.Enter(who, vars, &out);
    int x = 0, y = 0;
    game.Wander(who, &out);
    ASSERT_TRUE(game.MonsterPlace(who, kGoblin, &x, &y));
    EXPECT_TRUE(x == 48 && y == 52) << "the goblin paced onto the player at " << x << "," << y;
    game.OnLine(who, vars, "go 50,52 7", &out);
    game.Wander(who, &out);
    ASSERT_TRUE(game.MonsterPlace(who, kGoblin, &x, &y));
    EXPECT_TRUE(x == 50 && y == 52) << "the goblin did not pace on: " << x << "," << y;
}

// Old Mira's task: taken from her offer, counted by the goblins felled (the
// quest log's goal shows the count), paid when she is asked again once done.
TEST_F(GameLoopback, AQuestIsTakenCountedAndPaid) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("quester", 1));
    const std::string who = "quester/1001";
    // The records of a line's answer, up to the echo of a marker line after it.
    auto answer = [&](const std::string& line) {
        now += DemoGame::kSwingMs;
        SendLine(line);
        SendLine("say -");
        std::vector<Bytes> got;
        for (Bytes r = NextRecord(*link); r.size() >= 3 && !(r[1] == 67 && r[2] == 6); r = NextRecord(*link))
            got.push_back(r);
        return got;
    };
    auto goal = [](const std::vector<Bytes>& records) {
        for (const Bytes& r : records)
            if (r[1] == 81 && r[2] == 1 && r[3] == 2) return Text(r, 8, r.size() - 9);
        return std::string();
    };
    EXPECT_EQ(answer("talk bb9# work")[0][1], 87);  // not taken: the script's offer
    EXPECT_EQ(server->Game().QuestProgress(who, 1), -1);
    std::vector<Bytes> taken = answer("task take 1");
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(Text(taken[0], 6, taken[0].size() - 7), "Goblins in the meadow");
    EXPECT_EQ(goal(taken), "Fell three goblins (0/3)");
    EXPECT_EQ(taken[3][1], 59);
    EXPECT_EQ(Key(answer("task take 1")[0]), "67/10");  // taken already
    // Asked too early: the count so far, no money.
    EXPECT_EQ(Key(answer("talk bb9# work")[0]), "67/10");
    struct Goblin {
        const char* walk;
        const char* kill;
        int blows;
        const char* goal;
    } goblins[] = {
        {"go 49,52 1 1", "kill fa1#", 2, "Fell three goblins (1/3)"},
        {"go 57,54 1 1", "kill fa2#", 2, "Fell three goblins (2/3)"},
        {"go 53,58 1 1", "kill fa3#", 3, "Fell three goblins (3/3)"},
    };
    for (const Goblin& g : goblins) {
        SCOPED_TRACE(g.kill);
        answer(g.walk);
        std::vector<Bytes> last;
        for (int b = 0; b < g.blows; ++b) last = answer(g.kill);
        EXPECT_EQ(goal(last), g.goal);
    }
    EXPECT_EQ(server->Game().QuestProgress(who, 1), 3);
    const int cash = server->Game().Cash(who), exp = server->Game().Experience(who);
    std::vector<Bytes> paid = answer("talk bb9# work");
    std::vector<std::string> keys;
    for (const Bytes& r : paid) keys.push_back(Key(r));
    EXPECT_EQ(keys, (std::vector<std::string>{"61/70", "61/71", "81", "67/10", "34", "61/40"}));
    // Out of the quest log: its step (and with it the title) taken away.
    EXPECT_EQ(paid[2][2], 1);
    EXPECT_EQ(paid[2][3], 2);
    EXPECT_EQ(Text(paid[2], 8, paid[2].size() - 9), "");
    EXPECT_EQ(server->Game().Cash(who), cash + 50);
    EXPECT_EQ(server->Game().Experience(who), exp + 100);
    EXPECT_EQ(server->Game().QuestProgress(who, 1), -2);
    // Done: her offer is the script's again, and the task is not taken twice.
    EXPECT_EQ(answer("talk bb9# work")[0][1], 87);
    EXPECT_EQ(Key(answer("task take 1")[0]), "67/10");
}

// Garrick teaches Blade Arts: his offer in the learning window, its text, a
// level learned for experience (the skill window's group and skill follow),
// then Swift Strike on a goblin: 45 harm, its cooldown, and the goblin falls.
// A later entry lists the skill again.
TEST_F(GameLoopback, ASkillIsLearnedListedAndFellsAGoblin) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("learner", 1));
    const std::string who = "learner/1001";
    struct Case {
        const char* line;  // or empty: only the clock moves on by `wait`
        int wait;
        std::vector<std::string> records;
        int level, goblin_life, exp;
    } cases[] = {
        {"pf 7101 fa1#", 0, {"67/10", "34"}, 0, 60, 5200},  // not learned
        {"talk bba# learn", 0, {"115", "115", "80"}, 0, 60, 5200},
        {"desc skill 710", 0, {"54"}, 0, 60, 5200},
        {"desc pf 7101", 0, {"55"}, 0, 60, 5200},
        {"learn bba# ! 710", 0, {"67/10", "34"}, 0, 60, 5200},  // not paid in potential
        {"learn bba# !! 999", 0, {"67/6"}, 0, 60, 5200},        // no such group: the script's (nothing)
        {"learn bbb# !! 710", 0, {"67/6"}, 0, 60, 5200},        // another teacher's
        {"learn bba# !! 710", 0, {"61/70", "61/71", "61/40", "83", "80", "67/10", "34"}, 1, 60, 5180},
        {"pf 7101 fa1#", 0, {"67/10", "34"}, 1, 60, 5180},  // too far from (55,39)
        {"pf 7101 bba#", 0, {"67/10", "34"}, 1, 60, 5180},  // not on a townsperson
        {"pf 7101 2001", 0, {"67/10", "34"}, 1, 60, 5180},  // nor on a player
        {"pf 9991 fa1#", 0, {"67/6"}, 1, 60, 5180},         // no such skill: the script's (nothing)
        // To (50,53), two cells off: within reach; the goblins come into sight.
        {"go 54,53 5555 1", 0, {"105", "105", "105", "71"}, 1, 60, 5180},
        {"pf 7101 fa1#", 0, {"65", "72", "42", "80"}, 1, 15, 5180},
        {"pf 7101 fa1#", 0, {"67/10", "34"}, 1, 15, 5180},  // cooling down
        {"", 1500, {"71"}, 1, 15, 5180},                    // the goblin steps up
        {"", 1500, {"65", "72", "61/20"}, 1, 15, 5180},
        {"pf 7101 fa1#", 1000, {"65", "72", "42", "95", "67/10", "34", "61/40", "46", "80"}, 1, -1, 5220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.wait) + " ms");
        now += c.wait;
        if (c.line[0]) SendLine(c.line);
        if (c.records.empty() || c.records[0] == "67/6") SendLine("say -");
        std::vector<std::string> got;
        std::vector<Bytes> records;
        for (size_t i = 0; i < c.records.size(); ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            records.push_back(r);
        }
        EXPECT_EQ(got, c.records);
        for (const Bytes& r : records) {
            if (r[1] == 115 && (r[2] | r[3]) == 0) {
                EXPECT_EQ(U32(r, 4), 0xBBAu);
            }  // the teacher
            if (r[1] == 115 && (r[2] | r[3]) != 0) {
                // The offer: group, the player's level, the teacher's highest, the name.
                EXPECT_EQ(r[2] | r[3] << 8, 710);
                EXPECT_EQ(r[4] | r[5] << 8, c.level);
                EXPECT_EQ(r[6] | r[7] << 8, 10);
                EXPECT_EQ(Text(r, 8, r.size() - 9), "Blade Arts");
            }
            if (r[1] == 83) {
                EXPECT_EQ(r[2] | r[3] << 8, 710);
                EXPECT_EQ(r[4] | r[5] << 8, 1);
                EXPECT_EQ(Text(r, 10, r.size() - 11), "Blade Arts");
            }
            if (r[1] == 80 && r[4] != 0xFF) {
                // The skill: usable on a picked character once learned, pale before.
                EXPECT_EQ(r[2] | r[3] << 8, 7101);
                EXPECT_EQ(r[4], c.level > 0 ? 3 : 0);
                EXPECT_EQ(Text(r, 9, r.size() - 10), "Swift Strike");
            }
            if (r[1] == 80 && r[4] == 0xFF) {
                EXPECT_EQ(r[5] | r[6] << 8, 4);
            }  // four seconds' cooldown
            if (r[1] == 72 && U32(r, 2) == 0xFA1u) {
                EXPECT_EQ(r[6] | r[7] << 8, 45);
            }
            if (r[1] == 54 || r[1] == 55) {
                EXPECT_NE(Text(r, 4, r.size() - 5).find("Swift Strike"), std::string::npos);
            }
        }
        EXPECT_EQ(server->Game().SkillLevel(who, 710), c.level);
        EXPECT_EQ(server->Game().MonsterLife(who, 0xFA1), c.goblin_life);
        EXPECT_EQ(server->Game().Experience(who), c.exp);
    }
    // The next entry lists the learned group and its skill for the skill window.
    link.reset();
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("learner", 1));
    std::vector<std::string> skills;
    for (const Bytes& r : entry)
        if (r[1] == 83 || (r[1] == 80 && (r[2] | r[3] << 8) >= 1000)) skills.push_back(Key(r));  // not the actions
    EXPECT_EQ(skills, (std::vector<std::string>{"83", "80"}));
}

// The item mall: its goods listed by the game rules, bought for mall points
// (tenths of a point) into the bag, each named by its category and its index
// there; too little money or no such good buys
// nothing.
TEST_F(GameLoopback, TheMallSellsForItsPointsIntoTheBag) {
    ASSERT_NO_FATAL_FAILURE(Enter("shopper", 1));
    const std::string who = "shopper/1001";
    struct Case {
        const char* line;
        std::vector<std::string> records;
        int money, herbs, swords;
    } cases[] = {
        {"buyitem", {"69", "69", "69", "69", "69", "69", "69", "69"}, 12345, 5, 1},
        {"buyitem 1 0 3", {"78", "69", "67/10", "34"}, 12345 - 375, 8, 1},  // three herbs onto the stack
        {"buyitem 2 0 1", {"43", "69", "67/10", "34"}, 12345 - 375 - 480, 8, 2},
        {"buyitem 1 9 1", {"67/10", "34"}, 12345 - 855, 8, 2},    // no such good
        {"buyitem 2 0 999", {"67/10", "34"}, 12345 - 855, 8, 2},  // too dear
        {"buyitem 1 0 0", {"67/6"}, 12345 - 855, 8, 2},           // not a count: the script's (nothing)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SendLine(c.line);
        if (c.records[0] == "67/6") SendLine("say -");
        std::vector<std::string> got;
        for (size_t i = 0; i < c.records.size(); ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            // The money: points in tenths, and the good: its price and its name.
            if (r[1] == 69 && r[2] == 2) {
                EXPECT_EQ(U32(r, 3), uint32_t(c.money));
            }
            if (r[1] == 69 && r[2] == 3 && r[3] == 2) {
                EXPECT_EQ(U32(r, 5), 480u);
                EXPECT_EQ(Text(r, 23, 40), "Short Sword");
            }
        }
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(server->Game().MallMoney(who), c.money);
        EXPECT_EQ(server->Game().BagCount(who, 1), c.herbs);
        EXPECT_EQ(server->Game().BagCount(who, 2), c.swords);
    }
}

// Old Mira's pets through the server: adopted from her dialogue line, the
// first summoned beside the hero and sent at a goblin; the server's own loop
// lets the pet walk up and strike as its clock moves on.
TEST_F(GameLoopback, APetIsAdoptedSummonedAndStrikesAGoblin) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("tamer", 1));
    const struct Case {
        const char* line;  // or empty: only the clock moves on by `wait`
        int wait;
        std::vector<std::string> records;
    } cases[] = {
        {"talk bb9# pet", 0, {"161", "161", "43", "67/10", "34"}},  // the sprite, its qualities and its manual
        {"go 53,52 5555 1", 0, {"105", "105", "105", "71"}},        // the goblins come into sight
        {"pet 6001# show", 0, {"161", "44", "44", "44", "44", "44", "105", "67/10", "34"}},
        {"pet 6001# 1 fa1#", 0, {"44", "67/10", "34"}},
        {"", 1000, {"71"}},              // it walks up to the goblin
        {"", 1000, {"65", "72", "42"}},  // and strikes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.wait) + " ms");
        now += c.wait;
        if (c.line[0]) SendLine(c.line);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.records.size(); ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(Key(r));
            if (r[1] == 65) {
                EXPECT_EQ(U32(r, 2), 0x6001u) << "the pet strikes";
            }
        }
        EXPECT_EQ(got, c.records);
    }
    EXPECT_EQ(server->Game().MonsterLife("tamer/1001", 0xFA1), 48);
}

// The Northgate (54,60) at the far end of the town's meadow leads to the north
// meadow, map 2, and its south path (47,20) back: a walk that steps onto a gate
// ends there (the rest of its steps left behind), the hero stands at the other
// map's arrival with the pet out beside him, and meets that map's people and
// monsters only; right after each map record comes the record that has the
// client load the map's named portals. A later login finds him where he stood,
// on the map he was on.
TEST_F(GameLoopback, TheNorthgateLeadsToTheMeadowAndItsPathBackToTown) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("roamer", 1));
    const std::string who = "roamer/1001";
    struct Arrival {
        int map = 0, x = 0, y = 0;
        std::string name;
        std::vector<uint32_t> figures;  // the ids of the figures shown after the map, in order
        uint32_t hero = 0;              // the own figure's id, sent before the map
        int pet_x = -1, pet_y = -1;
        // The number of the map-preload record that came right after the map
        // record (the client loads the named portals of number / 10), else -1.
        int portals = -1;
    };
    // The records of a walk up to the pet's figure (the last of a map change),
    // or up to the echo of a marker line when no map comes.
    auto walk = [&](const std::string& line) {
        SendLine(line);
        SendLine("say -");
        Arrival a;
        int last = 0;  // the type of the record before
        for (Bytes r = NextRecord(*link); r.size() >= 3 && !(r[1] == 67 && r[2] == 6); r = NextRecord(*link)) {
            const int before = std::exchange(last, r[1]);
            if (r[1] == 31 && before == 60 && r.size() >= 5) a.portals = int16_t(r[2] | r[3] << 8);
            if (r[1] == 105 && r.size() > 10 && a.map == 0) a.hero = U32(r, 3);
            if (r[1] == 105 && r.size() > 10 && a.map != 0) a.figures.push_back(U32(r, 3));
            if (r[1] == 105 && r.size() > 10 && U32(r, 3) == 0x6001) {
                a.pet_x = r[7] | r[8] << 8;
                a.pet_y = r[9] | r[10] << 8;
            }
            if (r[1] != 60 || r.size() < 9) continue;
            a.map = r[2] | r[3] << 8;
            a.x = r[4] | r[5] << 8;
            a.y = r[6] | r[7] << 8;
            a.name = Text(r, 8, r.size() - 9);
        }
        return a;
    };
    auto place = [&] {
        int x = 0, y = 0, map = 0;
        EXPECT_TRUE(server->Game().Place(who, &x, &y, &map));
        return std::vector<int>{map, x, y};
    };
    // The sprite out beside the hero goes along.
    for (const char* line : {"talk bb9# pet", "pet 6001# show"}) walk(line);
    // Up the town's meadow to a cell short of the gate: nothing happens.
    EXPECT_EQ(walk("go 55,39 7777777777777777777").map, 0);
    EXPECT_EQ(place(), (std::vector<int>{1, 55, 58}));
    // Three steps north and on: the gate is the third.
    Arrival meadow = walk("go 54,57 77777");
    EXPECT_EQ(meadow.hero, 1001u);
    EXPECT_EQ(meadow.map, 2);
    EXPECT_EQ(meadow.name, "North Meadow");
    EXPECT_EQ(meadow.portals, 20) << "the meadow's named portals (map/002)";
    EXPECT_EQ(meadow.x, 47);
    EXPECT_EQ(meadow.y, 22);
    EXPECT_EQ(meadow.figures, (std::vector<uint32_t>{0xFA4, 0xFA5, 0x6001})) << "the meadow's goblins, the pet";
    EXPECT_EQ(meadow.pet_x, 48);
    EXPECT_EQ(meadow.pet_y, 22);
    EXPECT_EQ(place(), (std::vector<int>{2, 47, 22}));
    EXPECT_EQ(server->Game().MonsterLife(who, 0xFA4), 60);
    EXPECT_EQ(server->Game().MonsterLife(who, 0xFA1), -1) << "the town's goblins stay in the town";
    // On the meadow the townsfolk do not stroll.
    server->Game().StrollNow(who);
    EXPECT_EQ(walk("go 47,22 1").map, 0);
    EXPECT_EQ(place(), (std::vector<int>{2, 48, 22}));
    // A later login finds him on the meadow.
    entry.clear();
    ASSERT_NO_FATAL_FAILURE(Enter("roamer", 1));
    int map = 0, portals = -1;
    for (const Bytes& r : entry) {
        if (r[1] == 60) map = r[2] | r[3] << 8;
        if (r[1] == 31 && r.size() >= 5) portals = r[2] | r[3] << 8;
    }
    EXPECT_EQ(map, 2);
    EXPECT_EQ(portals, 20);
    int goblins = 0;
    for (const Bytes& r : entry) goblins += r[1] == 105 && (U32(r, 3) == 0xFA4 || U32(r, 3) == 0xFA1) ? 1 : 0;
    EXPECT_EQ(goblins, 1) << "the meadow's first goblin and not the town's";
    // The south path back: the town's people, signs and goblins again.
    Arrival town = walk("go 48,22 433");
    EXPECT_EQ(town.map, 1);
    EXPECT_EQ(town.name, "Greenvale");
    EXPECT_EQ(town.portals, 10) << "the town's named portals (map/001)";
    EXPECT_EQ(town.x, 55);
    EXPECT_EQ(town.y, 57);
    for (uint32_t id : {2001u, 2002u, 3001u, 3002u, 0xFA1u, 0xFA2u, 0xFA3u, 0x6001u})
        EXPECT_NE(std::find(town.figures.begin(), town.figures.end(), id), town.figures.end()) << std::hex << id;
    EXPECT_EQ(place(), (std::vector<int>{1, 55, 57}));
}

// Making and selling through the server: a tonic made by recipe, a herb bread
// from Old Mira's kitchen, a sword honed at Garrick's wheel, and the stall:
// Lina's purchase comes between the player's lines once the cap has been on
// sale for three seconds.
TEST_F(GameLoopback, MakingMixingAndTheStallAnswerThroughTheServer) {
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_NO_FATAL_FAILURE(Enter("maker", 1));
    const std::string who = "maker/1001";
    struct Case {
        const char* line;  // or empty: only the clock moves on by `wait`
        int wait;
        std::vector<std::string> records;
        int herbs, caps, cash;
    } cases[] = {
        {"pf4 801 1", 0, {"78", "78", "43", "67/10", "34"}, 3, 1, 1250},
        {"talk bb9# kitchen", 0, {"37", "67/10"}, 3, 1, 1250},
        {"mix2 XX# 1f5# 1f7#", 0, {"78", "78", "43", "67/10", "34"}, 2, 1, 1250},
        {"talk bba# hone", 0, {"37", "67/10"}, 2, 1, 1250},
        {"mix3 ? XX# 1f6# 1f5#", 0, {"37"}, 2, 1, 1250},
        {"mix3 XX# 1f6# 1f5#", 0, {"45", "78", "43", "67/10", "34"}, 1, 1, 1250},
        {"pf2 12", 0, {"123", "67/10", "34"}, 1, 1, 1250},
        {"store + 1f8# 100 ", 0, {"123"}, 1, 1, 1250},
        {"", 3000, {"45", "61/70", "61/71", "123", "123", "67/10", "34"}, 1, 0, 1350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " after " + std::to_string(c.wait) + " ms");
        now += c.wait;
        if (c.line[0]) SendLine(c.line);
        std::vector<std::string> got;
        for (size_t i = 0; i < c.records.size(); ++i) {
            Bytes r = NextRecord(*link);
            ASSERT_GE(r.size(), 3u) << "the answer stopped after " << got.size() << " records";
            got.push_back(r[1] == 61 || r[1] == 67 ? Key(r) : std::to_string(r[1]));
        }
        EXPECT_EQ(got, c.records);
        EXPECT_EQ(server->Game().BagCount(who, 1), c.herbs);
        EXPECT_EQ(server->Game().BagCount(who, 4), c.caps);
        EXPECT_EQ(server->Game().Cash(who), c.cash);
    }
    EXPECT_EQ(server->Game().BagCount(who, 5), 1);  // the tonic
    EXPECT_EQ(server->Game().BagCount(who, 6), 1);  // the herb bread
    EXPECT_EQ(server->Game().BagCount(who, 8), 1);  // the honed sword
}

// A player felled by a monster (after a blow, the player steps aside and
// strikes no more) falls, and gets up healed in the scene the script's
// "revive" block shows again.
TEST_F(ScriptLoopback, AFallenPlayerGetsUpHealed) {
    Start(R"(item 1 "Herb" 1 1 0 1 0 15
monster 4001 "Brute" 60 21 20 500 30 10 0
set heroid 7
set heromaxlife 100
set herolife 50
on connect
  send 59 text:"hello"
on line "LOGIN * * *"
  game enter
  state world
on line "ping"
  send 59 text:"pong"
on call revive
  send 60 s16:1 s16:20 s16:20 textz:"Town"
  game enter
)");
    server->Game().SetClock([this] { return now.load(); });
    ASSERT_FALSE(Connect().empty());
    SendLine("LOGIN a b 1");
    for (Bytes r = NextRecord(*link); !(r.size() > 2 && r[1] == 105); r = NextRecord(*link))
        ASSERT_FALSE(r.empty()) << "no monster";
    SendLine("kill fa1#");
    for (int i = 0; i < 3; ++i) NextRecord(*link);
    // A step to (20,21), still beside the brute, ends the player's blows; the
    // answer to the ping tells the step was taken before the clock moves on.
    SendLine("go 20,20 7");
    SendLine("ping");
    for (Bytes r = NextRecord(*link); !(r.size() > 2 && r[1] == 59); r = NextRecord(*link))
        ASSERT_FALSE(r.empty()) << "no answer to the ping";
    const std::string who = "a/7";
    for (int blow = 1; blow <= 2; ++blow) {
        now += DemoGame::kHitBackMs;
        Bytes r;
        for (int i = 0; i < 5 && !(r.size() > 2 && r[1] == 61 && r[2] == 20); ++i) r = NextRecord(*link);
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[3], blow == 1 ? 20 : 0);
    }
    EXPECT_EQ(NextRecord(*link)[1], 95);  // the player falls
    EXPECT_EQ(NextRecord(*link)[1], 67);
    now += DemoGame::kHitBackMs;
    SendLine("kill fa1#");  // a fallen player strikes nobody, and nobody strikes it
    // The server answers the next line once it has handled this one: only then
    // does the clock reach the revival (a kill read after it would strike).
    SendLine("ping");
    for (Bytes r = NextRecord(*link); !(r.size() > 2 && r[1] == 59); r = NextRecord(*link))
        ASSERT_FALSE(r.empty()) << "no answer to the ping";
    now += DemoGame::kReviveMs;
    Bytes map = NextRecord(*link);
    ASSERT_GE(map.size(), 2u);
    EXPECT_EQ(map[1], 60);
    EXPECT_EQ(server->Game().Life(who), 100);
    EXPECT_EQ(server->Game().MonsterLife(who, 0xFA1), 500 - 8 - 2);
}

// Many players at once: fifty clients connect together, all get in, enter
// the world and walk; a later wave of the same players leaves the memory
// where the earlier ones left it.
long ResidentKiB(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

constexpr bool kResidentSizeMeans = resident_size::kMeaningful;

constexpr int kPlayers = 50;
using Links = std::vector<std::unique_ptr<NetLink>>;

// Connects `kPlayers` clients together, logs each in (accounts player0..) and
// reads its entry; returns how many saw their hero enter the world.
int ConnectAndEnterAll(Links& links, const std::string& address) {
    for (int i = 0; i < kPlayers; ++i) {
        links.push_back(std::make_unique<NetLink>());
        links.back()->Connect(address.c_str());
    }
    for (int i = 0; i < kPlayers; ++i) {
        NetLink& l = *links[size_t(i)];
        if (NextRecord(l, 20000).empty()) continue;  // the greeting
        // The key exchange ends on the link's own thread after the greeting:
        // keyed, or running once a later record came (none comes before the
        // login when the greeting arrived in one read with the key block).
        const auto keyed = [&] { return l.State() == HandshakeKeyed || l.State() == HandshakeRunning; };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWait);
        while (!keyed() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string login = "LOGIN player" + std::to_string(i) + " 00112233445566778899AABBCCDDEEFF 1\r\n";
        l.Send(login.data(), int(login.size()));
    }
    int entered = 0;
    for (auto& l : links) {
        bool hero = false;
        for (Bytes r = NextRecord(*l, 10000); r.size() >= 3; r = NextRecord(*l, 10000)) {
            hero = hero || (r[1] == 105 && U32(r, 3) == 1001u);
            if (r[1] == 67 && r[2] == 10) break;
        }
        entered += hero;
    }
    return entered;
}

// One step for every player, each answer awaited (the hero's walk record at the
// place asked for; the townsfolk's walks in between are passed over). Returns
// how many answers came.
int StepAll(Links& links, int step) {
    const int x = 30 + step % 2;  // to and fro, away from the townsfolk's places
    const std::string go = "go " + std::to_string(x) + ",20 1 " + std::to_string(step) + "\r\n";
    for (auto& l : links) l->Send(go.data(), int(go.size()));
    int answered = 0;
    for (auto& l : links) {
        Bytes r = NextRecord(*l);
        while (r.size() >= 14 && !(r[1] == 71 && r[10] == x)) r = NextRecord(*l);
        answered += r.size() >= 14;
    }
    return answered;
}

TEST_F(GameLoopback, FiftyPlayersAtOnce) {
    auto wave = [&]() {
        Links links;
        const int entered = ConnectAndEnterAll(links, server->Address());
        for (int step = 0; step < 3; ++step) EXPECT_EQ(StepAll(links, step), kPlayers);
        return entered;
    };
    // The first wave makes the players' state and warms the allocator; the
    // next one (the same players again, the client links in this process
    // too) must not add to it.
    EXPECT_EQ(wave(), kPlayers);
    const long before = ResidentKiB();
    EXPECT_EQ(wave(), kPlayers);
    const long after = ResidentKiB();
    if (kResidentSizeMeans) {
        EXPECT_LT(after - before, 64 * 1024) << before << " KiB before, " << after << " KiB after";
    }
    EXPECT_EQ(server->Game().Characters(), size_t(kPlayers));
}

TEST_F(ScriptLoopback, TimedBlocksRunInTheirStateAndTakeTurns) {
    Start(
        "on connect\n"
        "  send 9 u8:0\n"
        "on line \"enter\"\n"
        "  state world\n"
        "every 60 world\n"
        "  send 9 u8:1\n"
        "  next\n"
        "  send 9 u8:2\n");
    ASSERT_EQ(Connect(), Bytes({3, 9, 0, 0}));
    EXPECT_TRUE(NextRecord(*link, 300).empty());  // not in the world yet
    SendLine("enter");
    std::vector<int> phases;
    for (int i = 0; i < 3; ++i) {
        Bytes r = NextRecord(*link);
        ASSERT_EQ(r.size(), 4u);
        phases.push_back(r[2]);
    }
    EXPECT_EQ(phases, std::vector<int>({1, 2, 1}));
}

// A timed block bound to a map runs only while the hero is on it: the people of
// the town do not talk to a hero out on the meadow.
TEST_F(ScriptLoopback, TimedBlocksOfAMapRunOnlyWhileTheHeroIsThere) {
    Start(
        "set heromap 1\n"
        "on connect\n"
        "  send 9 u8:0\n"
        "on line \"enter\"\n"
        "  state world\n"
        "on line \"away\"\n"
        "  set heromap 2\n"
        "  send 9 u8:7\n"
        "on line \"home\"\n"
        "  set heromap 1\n"
        "every 60 world 1\n"
        "  send 9 u8:1\n");
    const Bytes spoken{3, 9, 1, 0};
    ASSERT_EQ(Connect(), Bytes({3, 9, 0, 0}));
    SendLine("enter");
    EXPECT_EQ(NextRecord(*link), spoken);
    SendLine("away");
    Bytes r = NextRecord(*link);
    while (r == spoken) r = NextRecord(*link);  // said before the hero left
    EXPECT_EQ(r, Bytes({3, 9, 7, 0}));
    EXPECT_TRUE(NextRecord(*link, 300).empty());  // five periods away: silence
    SendLine("home");
    EXPECT_EQ(NextRecord(*link), spoken);
}

TEST_F(ScriptLoopback, CloseEndsTheConnectionAndTheNextClientIsServed) {
    Start(
        "set greeting 5\n"
        "on connect\n"
        "  send 9 u8:$greeting\n"
        "on line \"bye\"\n"
        "  set greeting 6\n"
        "  close\n"
        "on line \"bad\"\n"
        "  send 9 u8:$nothing\n"
        "  send 9 u8:7\n");
    ASSERT_EQ(Connect(), Bytes({3, 9, 5, 0}));
    SendLine("bad");  // the malformed record is skipped, the next one sent
    EXPECT_EQ(NextRecord(*link), Bytes({3, 9, 7, 0}));
    SendLine("bye");
    ASSERT_TRUE(WaitClosed());
    // Variables outlive the connection.
    ASSERT_EQ(Connect(), Bytes({3, 9, 6, 0}));
    EXPECT_NE(log.str().find("not a number"), std::string::npos) << log.str();
}

// The demo server as its own process, as scripts/run.sh starts it: the first
// line it prints names its address; the rest of its output (the log of lines
// and records) is read and dropped while it runs, so that it never blocks.
class ServerProcess {
public:
    ~ServerProcess() {
        if (pid_ > 0) Stop();
    }
    static std::string Program() { return std::string(VD_BINARY_DIR) + "/vdtestserver"; }
    // Starts the server on the bundled script; false when it named no address.
    bool Start() {
        const std::string program = Program();
        const std::string script = std::string(VD_SOURCE_DIR) + "/data/demo/server/demo.script";
        int out[2];
        if (::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execl(program.c_str(), program.c_str(), "--demo", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            return false;
        }
        out_ = ::fdopen(out[0], "r");
        char first[128] = {};
        if (!out_ || !std::fgets(first, sizeof first, out_)) return false;
        const std::string line = first;
        if (line.rfind("listening on 127.0.0.1:", 0) != 0) return false;
        address_ = line.substr(13, line.find('\n') - 13);
        drain_ = std::thread([f = out_] {
            char buf[4096];
            while (std::fread(buf, 1, sizeof buf, f) > 0) {}
        });
        return true;
    }
    // Ends the server with SIGTERM; its wait status.
    int Stop() {
        int status = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (drain_.joinable()) drain_.join();
        if (out_) std::fclose(out_);
        out_ = nullptr;
        return status;
    }
    const std::string& Address() const { return address_; }
    long ResidentKiB() const { return ::ResidentKiB(std::to_string(pid_)); }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    std::thread drain_;
    std::string address_;
};

// The command as scripts/run.sh uses it: the first line names the address, the
// script is served, SIGTERM ends it cleanly.
TEST(DemoServerCommand, PrintsItsAddressServesAndStopsOnSigterm) {
    if (!std::filesystem::exists(ServerProcess::Program())) GTEST_SKIP() << "vdtestserver not built";
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    ASSERT_EQ(server.Address().rfind("127.0.0.1:", 0), 0u) << server.Address();

    NetLink link;
    link.Connect(server.Address().c_str());
    Bytes greeting = NextRecord(link);
    ASSERT_GE(greeting.size(), 3u);
    EXPECT_EQ(greeting[1], 73);
    EXPECT_EQ(greeting[2], 1);

    const int status = server.Stop();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// How long the load test walks, in seconds: VD_LOAD_WALK_SECONDS (1 to 600),
// 3 when unset, so that the default suite stays short; 30 for the full walk.
int LoadWalkSeconds() {
    const char* v = std::getenv("VD_LOAD_WALK_SECONDS");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n >= 1 && n <= 600 ? int(n) : 3;
}

// Fifty players log in to the demo server process together and walk, every step
// answered, for the walk's length; the server's resident size, read from /proc
// while they walk, stays where it stood once they were all in and walking. The
// walk goes on until enough lines were served that a leak of more than 64 bytes
// per line would pass the bound (so the bound means something on a slow machine too).
// Where the resident size means nothing (the address sanitizer's build, whose
// leak check reads the server's memory when it ends instead) there is no bound
// to give meaning to: the walk lasts its length, every step still answered.
TEST(DemoServerCommand, FiftyPlayersWalkingLeaveTheServersMemoryFlat) {
    if (!std::filesystem::exists(ServerProcess::Program())) GTEST_SKIP() << "vdtestserver not built";
    constexpr long kBoundKiB = 1024;
    constexpr long kLinesForTheBound = kResidentSizeMeans ? kBoundKiB * 1024 / 64 : 0;
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    Links links;
    ASSERT_EQ(ConnectAndEnterAll(links, server.Address()), kPlayers);
    int step = 0;
    auto walk = [&](std::chrono::steady_clock::duration length, long lines, long* peakKiB) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + length, hardEnd = start + length + std::chrono::seconds(60);
        long served = 0;
        for (auto now = start; now < end || (served < lines && now < hardEnd); now = std::chrono::steady_clock::now()) {
            const int answered = StepAll(links, step++);
            EXPECT_EQ(answered, kPlayers) << "step " << step;
            if (answered != kPlayers) break;
            served += answered;
            if (peakKiB) *peakKiB = std::max(*peakKiB, server.ResidentKiB());
        }
        return served;
    };
    // A first second of walking: every session thread has run, the allocator's
    // arenas are made.
    walk(std::chrono::seconds(1), 0, nullptr);
    const long before = server.ResidentKiB();
    ASSERT_GT(before, 0);
    long peak = before;
    const long served = walk(std::chrono::seconds(LoadWalkSeconds()), kLinesForTheBound, &peak);
    EXPECT_GE(served, kLinesForTheBound);
    if (kResidentSizeMeans) {
        EXPECT_LE(peak - before, kBoundKiB)
            << before << " KiB once all were in, " << peak << " KiB at most while " << served << " steps were served";
    }
    std::printf("[ load ] %ld steps in %d s walk: server %ld KiB before, %ld KiB at most\n", served, LoadWalkSeconds(),
                before, peak);
    links.clear();
    const int status = server.Stop();
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DemoServerCommand, RefusesABrokenScript) {
    std::string program = std::string(VD_BINARY_DIR) + "/vdtestserver";
    if (!std::filesystem::exists(program)) GTEST_SKIP() << "vdtestserver not built";
    std::string path = std::filesystem::temp_directory_path() / ("vd-demo-" + std::to_string(::getpid()) + ".script");
    { std::ofstream(path) << "on connect\n  send 73 u8:1 q:2\n"; }
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr);
        ::execl(program.c_str(), program.c_str(), "--demo", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::filesystem::remove(path);
}

}  // namespace
