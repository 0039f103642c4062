#include "app/ClientObjects.h"
#include "records/DispatchServerMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/MissingData.h"
#include "engine/WEngine.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "net/TrafficReplay.h"
#include "platform/Clock.h"
#include "records/HandleServerMsg.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/ChatBox.h"
#include "ui/MenuWindow.h"

namespace {

struct Seen {
    uint8_t type;          // view byte 1
    const uint8_t* start;  // where the view starts
    uint8_t first;         // view byte 2: the first payload byte
    std::string text;      // the text at view byte 3
};
std::vector<Seen> g_seen;
void Spy(RecordView r) { g_seen.push_back({r.U8(1), r.Data(), r.U8(2), std::string(r.Text(3))}); }

class DispatchTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        MakeGameObjects();
        g_echoTraffic = 0;
        g_loginSession = {};
        savedShort_ = g_shortRoutes;
        savedLong_ = g_longRoutes;
        g_seen.clear();
    }
    void TearDown() override {
        g_shortRoutes = savedShort_;
        g_longRoutes = savedLong_;
        g_echoTraffic = 0;
        GlobalsFixture::TearDown();
    }
    static void Dispatch(std::vector<uint8_t>& buf) { DispatchServerMsg(buf.data(), buf.size()); }
    static std::vector<std::string> ChatLines() {
        std::vector<std::string> out;
        for (const auto& l : g_game->chat_box->lines) out.push_back(l.text);
        return out;
    }

    std::array<RecordHandler, 256> savedShort_{};
    std::array<RecordHandler, 256> savedLong_{};
};

// Long records of the types that share the short form reach the short form's
// handler with the address moved by 3: byte 1 is the type, byte 2 the first
// payload byte.
TEST_F(DispatchTest, LongRecordsReachShortHandlersMovedByThree) {
    const uint8_t asShort[] = {34, 38, 39, 49, 51, 52, 53, 54, 55, 57, 59, 67, 81, 86, 87, 96, 145, 163, 166, 178};
    for (uint8_t t : asShort) {
        g_shortRoutes[t] = &Spy;
        g_seen.clear();
        auto buf = RecordBuilder::Long(t).U8(0x5A).Text("payload text").Buffer();
        Dispatch(buf);
        ASSERT_EQ(g_seen.size(), 1u) << int(t);
        EXPECT_EQ(g_seen[0].type, t);
        EXPECT_EQ(g_seen[0].start, buf.data() + 3);
        EXPECT_EQ(g_seen[0].first, 0x5A);
        EXPECT_EQ(g_seen[0].text, "payload text");
    }
}

// The long types of a handling of their own, and the long types without one.
TEST_F(DispatchTest, LongTypesOfTheirOwnAndDroppedOnes) {
    for (auto& h : g_shortRoutes) h = &Spy;
    // Types 40 (shop opening) and the world records have no long form; 58, 69,
    // 77, 93, 149 and 165 do not go through the short form's handler.
    for (uint8_t t : {40, 71, 120, 200, 255, 73, 58, 69, 77, 93, 149, 165}) {
        auto buf = RecordBuilder::Long(t).U8(1).Text("x").Buffer();
        Dispatch(buf);
    }
    EXPECT_TRUE(g_seen.empty());

    // A replaced long route gets the whole long record.
    g_longRoutes[200] = [](RecordView r) { g_seen.push_back({r.U8(4), r.Data(), r.U8(5), {}}); };
    auto buf = RecordBuilder::Long(200).U8(9).Buffer();
    Dispatch(buf);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].start, buf.data());
    EXPECT_EQ(g_seen[0].first, 9);
}

// A data file a handler fails to open is reported under the record that asked
// for it, short or long, by its type.
TEST_F(DispatchTest, MissingDataIsReportedUnderTheRecordThatAsked) {
    ClearMissingDataReport();
    RecordHandler report = [](RecordView r) {
        ReportMissingData(("file" + std::to_string(r.U8(1)) + "-" + std::to_string(r.U8(4))).c_str());
    };
    for (uint8_t t : {0, 7, 12, 99, 105, 200}) g_shortRoutes[t] = report;
    g_longRoutes[255] = g_longRoutes[62] = report;
    const struct {
        std::vector<uint8_t> record;
        const char* asker;
    } cases[] = {
        {RecordBuilder::Short(0).U8(1).Buffer(), "server record 0"},
        {RecordBuilder::Short(7).U8(1).Buffer(), "server record 7"},
        {RecordBuilder::Short(12).U8(1).Buffer(), "server record 12"},
        {RecordBuilder::Short(99).U8(1).Buffer(), "server record 99"},
        {RecordBuilder::Short(105).U8(1).Buffer(), "server record 105"},
        {RecordBuilder::Short(200).U8(1).Buffer(), "server record 200"},
        {RecordBuilder::Long(62).U8(1).Buffer(), "server record L62"},
        {RecordBuilder::Long(255).U8(2).Buffer(), "server record L255"},
    };
    for (const auto& c : cases) {
        auto buf = c.record;
        Dispatch(buf);
    }
    std::vector<MissingDataEntry> entries = MissingDataReport();
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(entries[i].asker, cases[i].asker) << i;
    ClearMissingDataReport();
}

TEST_F(DispatchTest, ShortRecordsGoToTheMainDispatcher) {
    for (auto& h : g_shortRoutes) h = &Spy;
    auto buf = RecordBuilder::Short(71).U8(4).Text("abc").Buffer();
    Dispatch(buf);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].start, buf.data());
    EXPECT_EQ(g_seen[0].first, 4);
    EXPECT_EQ(g_seen[0].text, "abc");

    // Byte 0 0xFF with byte 1 not 0xFF: a short record with N = 255.
    g_seen.clear();
    std::vector<uint8_t> big(1024, 0x41);
    big[0] = 0xFF;
    big[1] = 0x05;
    big[255] = 0;
    Dispatch(big);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].type, 5);
}

// A single 00 byte between records is a record of its own that does nothing; an
// unknown type goes to the world dispatcher, which ignores it.
TEST_F(DispatchTest, ZeroByteRecordIsSkippedAndUnknownTypesIgnored) {
    for (auto& h : g_shortRoutes) h = &Spy;
    g_echoTraffic = 1;
    std::vector<uint8_t> zero(16, 0);
    zero[1] = 71;  // whatever follows the 00 byte is not a record of its own
    Dispatch(zero);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(ChatLines().empty());

    g_shortRoutes = savedShort_;
    auto unknown = RecordBuilder::Short(200).Text("??").Buffer(64);
    Dispatch(unknown);
    EXPECT_EQ(g_net->stop.load(), 0);
    EXPECT_TRUE(g_game->chat_box->LineCount() == 1);  // only the echo
}

TEST_F(DispatchTest, EchoPrintsBytesAndTheTextTheHandlerLeft) {
    std::vector<uint8_t> buf(64, 0);
    uint8_t rec[] = {3, 0xFF, 0xFE, 0};
    std::memcpy(buf.data(), rec, sizeof rec);

    Dispatch(buf);  // echo off
    EXPECT_TRUE(ChatLines().empty());

    std::memcpy(buf.data(), rec, sizeof rec);
    g_echoTraffic = 1;
    Dispatch(buf);
    ASSERT_EQ(ChatLines().size(), 1u);
    EXPECT_EQ(ChatLines()[0], "3 ff fe 0 无此命令");

    // A record the handler leaves as it is: its bytes, then its own bytes as text.
    auto plain = RecordBuilder::Short(200).Raw("Hi").Buffer(32);
    Dispatch(plain);
    ASSERT_EQ(ChatLines().size(), 2u);
    EXPECT_EQ(ChatLines()[1], "4 c8 48 69 0 \x04\xc8Hi");

    // Long records are never echoed.
    auto lng = RecordBuilder::Long(34).Text("long").Buffer();
    Dispatch(lng);
    EXPECT_EQ(ChatLines().size(), 2u);
}

// A record dispatched where it lies among others (the buffer ends with it): it is
// handled in place, except where a handler writes a text past it or the echo reads
// one back; nothing after the record is touched either way.
TEST_F(DispatchTest, RecordsAmongOthersAreHandledInPlaceAndTextsGetRoom) {
    const std::vector<uint8_t> next{5, 200, 'a', 'b', 'c', 0};
    auto batchOf = [&](std::vector<uint8_t> rec) {
        rec.insert(rec.end(), next.begin(), next.end());
        return rec;
    };
    g_shortRoutes[200] = &Spy;
    // Spy reads the text at view byte 3: after the one-byte number
    auto plain = batchOf(RecordBuilder::Short(200).U8(9).Text("hi").Build());
    const size_t plainSize = plain.size() - next.size();
    DispatchServerMsg(plain.data(), plainSize);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].start, plain.data());
    EXPECT_EQ(g_seen[0].text, "hi");

    struct Case {
        int echo;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {"3 ff fe 0 无此命令"}}}) {
        SCOPED_TRACE(c.echo);
        g_game->chat_box->Clear();
        g_echoTraffic = c.echo;
        auto status = batchOf({3, 0xFF, 0xFE, 0});
        DispatchServerMsg(status.data(), 4);
        EXPECT_EQ(ChatLines(), c.lines);
        EXPECT_EQ(std::vector<uint8_t>(status.begin() + 4, status.end()), next);
    }
}

// The greeting's login key never reaches the echo: not as bytes, not as text.
TEST_F(DispatchTest, EchoNeverShowsTheLoginKey) {
    g_echoTraffic = 1;
    std::vector<uint8_t> key(32, 0xAB);
    auto buf = RecordBuilder::Short(73).U8(1).U8(0x11).U8(0x22).Bytes(key).U32(7).Buffer(128);
    std::string hex = EchoHexPart(RecordView::Of(buf.data(), buf.size()));
    EXPECT_EQ(hex.find("ab"), std::string::npos);
    Dispatch(buf);
    // The long echo wraps over several lines of the chat box.
    ASSERT_FALSE(ChatLines().empty());
    std::string line;
    for (const std::string& part : ChatLines()) line += part;
    EXPECT_EQ(line.find("ab"), std::string::npos);
    EXPECT_EQ(line.find('\xAB'), std::string::npos);
    EXPECT_EQ(line.rfind("29 49 1 11 22 * * ", 0), 0u);
    // The key served the login line the greeting sent and is gone with it.
    EXPECT_EQ(g_loginSession.login_key[0], 0);
}

TEST_F(DispatchTest, LongChatTextAlwaysGoesToTheChatBox) {
    auto buf = RecordBuilder::Long(62).Text("I\n0 said").Buffer();
    Dispatch(buf);
    // The line feed starts a second line of the chat box.
    ASSERT_EQ(ChatLines().size(), 2u);
    EXPECT_EQ(ChatLines()[0], "I");
    EXPECT_EQ(ChatLines()[1], "0 said");
    // A text without its 0 inside the record is not taken.
    auto open = RecordBuilder::Long(62).Raw("abc").Build();
    open.back() = 'x';
    Dispatch(open);
    EXPECT_EQ(ChatLines().size(), 2u);
}

TEST_F(DispatchTest, TaskFlagBlock) {
    struct Case {
        uint8_t code;
        int l;  // L of the record; -1: as built
        size_t payload;
        size_t want;
    } cases[] = {
        {32, 10, 40, 4},       // bytes 6..9
        {20, 10, 40, 0},       // another code stores nothing
        {32, 6, 40, 0},        // L of 6 or less
        {32, 0x8000, 40, 0},   // L read as signed: negative
        {32, -1, 1500, 1000},  // at most 1,000 flags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.l));
        RecordBuilder b = RecordBuilder::Long(61).U8(c.code);
        for (size_t i = 0; i < c.payload; ++i) b.U8(uint8_t(i + 1));
        if (c.l >= 0) b.SetL(uint16_t(c.l));
        auto buf = b.Buffer();
        uint8_t flags[1000];
        std::memset(flags, 0xEE, sizeof flags);
        size_t n = CopyTaskFlags(RecordView::Of(buf.data(), buf.size()), flags, sizeof flags);
        EXPECT_EQ(n, c.want);
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(flags[i], buf[6 + i]);
        if (n < sizeof flags) {
            EXPECT_EQ(flags[n], 0xEE);
        }
    }
}

// Records one after another as the frame loop hands them over, including a
// record cut short by its buffer: nothing is read outside.
TEST_F(DispatchTest, BrokenRecordsAreReadWithinTheirBuffer) {
    g_echoTraffic = 1;
    for (uint8_t t : {73, 255, 62, 61, 38, 34, 200}) {
        auto full = RecordBuilder::Short(t).U8(1).Text("abcdef").Build();
        for (size_t cut = 1; cut <= full.size(); ++cut) {
            std::vector<uint8_t> part(full.begin(), full.begin() + long(cut));
            DispatchServerMsg(part.data(), part.size());
        }
        auto lng = RecordBuilder::Long(t).U8(32).Text("abcdef").SetL(60000).Build();
        DispatchServerMsg(lng.data(), lng.size());
    }
    SUCCEED();
}

// The frame loop's share of the link: each record taken where it lies goes where
// DispatchServerMsg sends it (short, long, the room a status text needs, the
// record named in the missing-data report), in order, until the bounds are
// reached or a handler ends the link; the rest waits for the next frame.
TEST_F(DispatchTest, TheFrameLoopsShareOfTheLinkIsDispatchedInOrderWithinItsBounds) {
    NetLink& link = *g_net;
    link.handshake_state.store(HandshakePlain);
    link.stop.store(0);
    link.phase = NetLink::Phase::World;  // the player is in the world: every record is his
    // Records fed one by one, or together as one arrival (taken as one run).
    bool together = false;
    auto feed = [&](std::initializer_list<std::vector<uint8_t>> records) {
        std::vector<uint8_t> all;
        for (const auto& r : records) {
            if (together) {
                all.insert(all.end(), r.begin(), r.end());
                continue;
            }
            ASSERT_EQ(link.Feed(r.data(), int(r.size())), int(r.size()));
        }
        if (together) {
            ASSERT_EQ(link.Feed(all.data(), int(all.size())), int(all.size()));
        }
    };
    for (auto& h : g_shortRoutes) h = &Spy;
    g_shortRoutes[201] = [](RecordView r) { ReportMissingData(("file" + std::to_string(r.U8(2))).c_str()); };
    g_shortRoutes[202] = [](RecordView r) {
        Spy(r);
        g_net = nullptr;  // the handler ended the link
    };
    g_shortRoutes[255] = savedShort_[255];
    ClearMissingDataReport();
    for (int pass : {0, 1, 2, 3}) {
        const int echo = pass % 2;
        together = pass >= 2;
        SCOPED_TRACE(testing::Message() << "echo " << echo << (together ? ", one arrival" : ", one by one"));
        g_echoTraffic = echo;
        g_game->chat_box->Clear();
        g_seen.clear();
        feed({RecordBuilder::Short(200).U8(1).Text("one").Build(),
              RecordBuilder::Long(34).U8(2).Text("two").Build(),
              RecordBuilder::Short(201).U8(3).Build(),
              {3, 0xFF, 0xFE, 0}});
        EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 4);
        ASSERT_EQ(g_seen.size(), 2u);
        EXPECT_EQ(g_seen[0].type, 200);
        EXPECT_EQ(g_seen[0].text, "one");
        EXPECT_EQ(g_seen[1].type, 34);
        EXPECT_EQ(g_seen[1].text, "two");
        std::vector<MissingDataEntry> missing = MissingDataReport();
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].asker, std::string("server record 201"));
        EXPECT_STREQ(CurrentMissingDataAsker(), "start-up");  // the frame's own again
        ClearMissingDataReport();
        // With the echo, a line for each short record; the status record's text
        // had room past it.
        std::vector<std::string> lines = ChatLines();
        ASSERT_EQ(lines.size(), echo ? 3u : 0u);
        if (echo) {
            EXPECT_EQ(lines[2], "3 ff fe 0 无此命令");
        }
    }
    g_echoTraffic = 0;
    together = false;
    g_seen.clear();

    // Bounds: records taken per call, the rest left for the next.
    struct Case {
        int max_records;
        size_t max_bytes;
        int taken;
    };
    const Case cases[] = {{2, 100000, 2}, {100, 7, 2}, {100, 6, 1}, {1, 100000, 1}, {100, 100000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max_records << " records, " << c.max_bytes << " bytes");
        g_seen.clear();
        for (uint8_t i = 1; i <= 5; ++i) feed({RecordBuilder::Short(200).U8(i).Text("r").Build()});  // 6 bytes each
        EXPECT_EQ(DispatchQueuedRecords(link, c.max_records, c.max_bytes, false), c.taken);
        ASSERT_EQ(g_seen.size(), size_t(c.taken));
        EXPECT_EQ(g_seen.back().first, c.taken);
        EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 5 - c.taken);
        ASSERT_EQ(g_seen.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(g_seen[size_t(i)].first, i + 1);
    }

    // A share ends with the record whose handler made the frame's last window
    // allowed (a window made loads its pictures): a burst of records that each
    // open one is spread over frames, in order, none lost.
    g_shortRoutes[203] = [](RecordView r) {
        Spy(r);
        MenuWindow made(0, 0, 10, 10);
    };
    g_seen.clear();
    const int burst = 2 * kWindowsMadePerFrame + 2;  // every other record makes a window
    for (int i = 1; i <= burst; ++i) feed({RecordBuilder::Short(i % 2 ? 203 : 200).U8(uint8_t(i)).Build()});
    EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 2 * kWindowsMadePerFrame - 1);
    EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 3);
    ASSERT_EQ(g_seen.size(), size_t(burst));
    for (int i = 0; i < burst; ++i) EXPECT_EQ(g_seen[size_t(i)].first, i + 1);

    // A handler that ends the link ends the share: what follows is not touched.
    g_seen.clear();
    feed({RecordBuilder::Short(200).U8(1).Build(), RecordBuilder::Short(202).U8(2).Build(),
          RecordBuilder::Short(200).U8(3).Build()});
    EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 1);
    g_net = &link;
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].type, 202);
    // A stopped link's records are taken and dropped.
    link.stop.store(1);
    EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), 1);
    EXPECT_EQ(g_seen.size(), 2u);
    link.stop.store(0);
}

// What a handler changes in the middle of a burst holds for the records after
// it in the same arrival (one run of the link's batch, taken by the frame loop's
// step without looking at the link's state again until something changed it):
// a stopped link drops them, the echo shows them, the login's phase drops the
// world's records, an awaited login answer is noticed, and records the handler
// took itself are not dispatched again. A long record's missing data is named
// after its type.
TEST_F(DispatchTest, WhatAHandlerChangesInTheMiddleOfABurstHoldsForTheRestOfIt) {
    NetLink& link = *g_net;
    link.handshake_state.store(HandshakePlain);
    static NetLink* s_link;
    static void (*s_change)();
    s_link = &link;
    for (auto& h : g_shortRoutes) h = &Spy;
    g_shortRoutes[210] = [](RecordView r) {
        Spy(r);
        s_change();
    };
    g_longRoutes[62] = [](RecordView r) { ReportMissingData(("long" + std::to_string(r.U8(5))).c_str()); };
    struct Case {
        const char* name;
        void (*change)();
        std::vector<uint8_t> seen;  // the types handled, in order
        size_t echoed;              // chat lines
        uint64_t out_of_phase;
        bool awaiting;  // the link still awaits a login answer afterwards
    };
    const Case cases[] = {
        {"nothing", [] {}, {200, 210, 200, 33, 200}, 0, 0, false},
        {"stops the link", [] { s_link->stop.store(1); }, {200, 210}, 0, 0, false},
        {"turns the echo on", [] { g_echoTraffic = 1; }, {200, 210, 200, 33, 200}, 3, 0, false},
        {"goes back to the login", [] { s_link->phase = NetLink::Phase::Login; }, {200, 210, 33}, 0, 3, false},
        {"awaits a login answer", [] { s_link->AwaitAnswer(); }, {200, 210, 200, 33, 200}, 0, 0, false},
        {"takes the next record itself",
         [] {
             unsigned char* rec = nullptr;
             s_link->Take(rec);
         },
         {200, 210, 33, 200},
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.stop.store(0);
        link.phase = NetLink::Phase::World;
        link.out_of_phase = 0;
        g_echoTraffic = 0;
        g_game->chat_box->Clear();
        g_seen.clear();
        ClearMissingDataReport();
        s_change = c.change;
        std::vector<uint8_t> all;
        for (const auto& r : {RecordBuilder::Short(200).U8(1).Build(), RecordBuilder::Short(210).U8(2).Build(),
                              RecordBuilder::Short(200).U8(3).Build(), RecordBuilder::Short(33).U8(4).Build(),
                              RecordBuilder::Long(62).U8(0).U8(5).Build(), RecordBuilder::Short(200).U8(6).Build()})
            all.insert(all.end(), r.begin(), r.end());
        ASSERT_EQ(link.Feed(all.data(), int(all.size())), int(all.size()));
        EXPECT_EQ(DispatchQueuedRecords(link, 100, 100000, false), c.change == cases[5].change ? 5 : 6);
        std::vector<uint8_t> seen;
        for (const Seen& r : g_seen) seen.push_back(r.type);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(ChatLines().size(), c.echoed);
        EXPECT_EQ(link.out_of_phase, c.out_of_phase);
        EXPECT_EQ(link.AwaitingAnswer(), c.awaiting);
        const std::vector<MissingDataEntry> missing = MissingDataReport();
        const bool long_dispatched = c.seen.size() > 2 && c.out_of_phase == 0;
        EXPECT_EQ(missing.size(), long_dispatched ? 1u : 0u);
        if (long_dispatched && !missing.empty()) {
            EXPECT_EQ(missing[0].asker, "server record L62");
        }
    }
    link.stop.store(0);
    link.phase = NetLink::Phase::World;
    g_echoTraffic = 0;
    ClearMissingDataReport();
}

// The demo's bundled record file replays through the dispatcher: the character
// list brings up the selection screen, the player's figure ends it and shows the
// game, the server's welcome reaches the chat box, and the replay ends after its
// last record.
TEST_F(DispatchTest, BundledDemoRecordReplays) {
    SetClockSource(&FakeClock);
    g_fakeNow = 100000;
    g_echoTraffic = 1;
    TrafficReplay::Hooks hooks;
    hooks.dispatch = [](uint8_t* record, size_t capacity) { DispatchServerMsg(record, capacity); };
    hooks.message = [](const char* text) { g_game->chat_box->AddMessage(text, 0); };
    TrafficReplay replay(hooks, std::string(VD_SOURCE_DIR) + "/data/demo/replay/record.txt");
    int playMode = 1;
    for (int frame = 0; frame < 20 && playMode >= 1; ++frame) {
        replay.Step(playMode);
        g_fakeNow += 1000;
    }
    SetClockSource(nullptr);
    EXPECT_EQ(playMode, -10);
    EXPECT_EQ(g_menuSelPerson, nullptr);
    EXPECT_EQ(g_hero->id, 1001);
    EXPECT_TRUE(g_game->IsShown());
    std::vector<std::string> lines = ChatLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Welcome to Greenvale, the demo town.") != std::string::npos;
    })) << "the demo server's welcome is not in the chat box";
    EXPECT_EQ(lines.back(), "Play End");
}

// The link takes each record only in the login step it belongs to: before the
// greeting only the greeting (once) and the status records; after it the
// login's answers and refusals; the world's records once the player asked to
// enter it. Greetings after the first are dropped, so no login line is sent again.
TEST_F(DispatchTest, EachRecordIsTakenOnlyInItsLoginStep) {
    NetLink& link = *g_net;
    link.handshake_state.store(HandshakePlain);
    link.stop.store(0);
    for (auto& h : g_shortRoutes) h = &Spy;
    for (auto& h : g_longRoutes) h = &Spy;
    const std::vector<uint8_t> greeting = RecordBuilder::Short(73).U8(1).Build(),
                               accepted = RecordBuilder::Short(73).U8(2).Build(),
                               notice = RecordBuilder::Short(33).Text("no").Build(),
                               world = RecordBuilder::Short(60).U8(1).U8(2).U8(3).Build(),
                               longWorld = RecordBuilder::Long(34).U8(2).Text("two").Build(),
                               status = {3, 0xFF, 0xFE, 0};
    struct Case {
        NetLink::Phase phase;
        std::vector<int> seen;  // types that reach their handler, in order
    } cases[] = {
        {NetLink::Phase::Greeting, {73, 255}},
        {NetLink::Phase::Login, {73, 33, 255}},
        {NetLink::Phase::World, {73, 73, 33, 60, 0xFF /* the long record, FF FF first */, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.phase));
        link.phase = c.phase;
        g_seen.clear();
        for (const auto* r : {&greeting, &accepted, &notice, &world, &longWorld, &status})
            ASSERT_EQ(link.Feed(r->data(), int(r->size())), int(r->size()));
        DispatchQueuedRecords(link, 100, 100000, false);
        std::vector<int> types;
        for (const auto& seen : g_seen) types.push_back(seen.type);
        EXPECT_EQ(types, c.seen);
    }
}

}  // namespace
