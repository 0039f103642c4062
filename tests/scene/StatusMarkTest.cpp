// Effect slots, NPC head marks from task records and the task table, floating
// numbers, dodge texts, the status icon row and the stall sign.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>

#include "PaintFixtures.h"
#include "engine/WSound.h"

using namespace paint_test;

namespace {

class StatusMarkTest : public PaintFixture {
protected:
    void SetFlag(int n, bool on = true) {
        if (on)
            role_.task_flags[n / 8] |= uint8_t(1 << (n % 8));
        else
            role_.task_flags[n / 8] &= uint8_t(~(1 << (n % 8)));
    }
    Person& Npc() {
        Person& p = Make(50, 30, 30);
        p.cType = 128;
        return p;
    }
    void AddRecord(Person& p, int level, std::initializer_list<int32_t> codes) {
        NpcTaskRecord& r = p.tasks[p.task_count++];
        r.level = level;
        int k = 0;
        for (int32_t c : codes) r.codes[k++] = c;
    }
    // The head mark the actor wears (perform id), 0 for none; fails on two.
    int32_t Mark(const Person& p) {
        int32_t mark = 0;
        for (int i = 0; i < Person::kMagicSlots; ++i) {
            const int32_t id = perform_->PerformId(p.magic[i]);
            if (id != 9003 && id != 9004 && id != 9007) continue;
            EXPECT_EQ(mark, 0) << "two marks";
            EXPECT_EQ(p.mflag[i], 2);
            EXPECT_EQ(p.mcount[i], 3);
            EXPECT_EQ(p.magic_layer[i], 2);
            mark = id;
        }
        return mark;
    }
};

TEST_F(StatusMarkTest, SetMagic) {
    Person& p = Make(5, 30, 30);
    const int s = Slot(9001);
    p.SetMagic(9001, 0, 0, 2);  // removing what no slot holds
    for (int i = 0; i < Person::kMagicSlots; ++i) EXPECT_EQ(p.magic[i], 0);
    p.magic[0] = Slot(9004);
    p.SetMagic(9001, 4, 2, 2);
    EXPECT_EQ(p.magic[1], s);
    EXPECT_EQ(p.mcount[1], 4);
    p.magic_tick[1] = 7;
    p.SetMagic(9001, 5, 1, 0);  // held: restarted with the new values
    EXPECT_EQ(p.magic[2], 0);
    EXPECT_EQ(p.magic_tick[1], 0);
    EXPECT_EQ(p.mcount[1], 5);
    EXPECT_EQ(p.mflag[1], 1);
    EXPECT_EQ(p.magic_layer[1], 0);
    p.SetMagic(9001, 0, 0, 0);
    EXPECT_EQ(p.magic[1], 0);
    EXPECT_EQ(p.magic[0], Slot(9004));
    for (int i = 0; i < Person::kMagicSlots; ++i) p.magic[i] = Slot(9004);
    p.SetMagic(9001, 3, 2, 2);  // no free slot: dropped
    for (int i = 0; i < Person::kMagicSlots; ++i) EXPECT_EQ(p.magic[i], Slot(9004));
    g_personScene.perform = nullptr;
    p.SetMagic(9001, 3, 2, 2);  // no cache: nothing to place
}

TEST_F(StatusMarkTest, TickRepeatsOrEnds) {
    Person& p = Make(5, 30, 30);
    p.SetMagic(9001, 3, 2, 2);  // two frames of three ticks
    p.SetMagic(9004, 3, 1, 2);
    for (int t = 1; t < 6; ++t) p.TickMagic();
    EXPECT_EQ(p.magic_tick[0], 5);
    EXPECT_EQ(p.magic_tick[1], 5);
    p.TickMagic();
    EXPECT_EQ(p.magic[0], Slot(9001));
    EXPECT_EQ(p.magic_tick[0], 0);
    EXPECT_EQ(p.magic[1], 0);
    EXPECT_EQ(p.mflag[1], 0);
}

TEST_F(StatusMarkTest, DirectionBoundEffectsFollowTheFacing) {
    picture_test::MemoryPack::Members members;
    for (int k = 0; k < 8; ++k) {
        members["perform/3/" + std::to_string(32541 + k) + ".tca"] = SolidAnim(2, 2, 2, kRed, 0, 0);
        members["perform/4/" + std::to_string(41711 + k) + ".tca"] = SolidAnim(2, 2, 2, kRed, 0, 0);
    }
    picture_test::MemoryPack p3("perform/3.dat", {members.begin(), std::next(members.begin(), 8)});
    picture_test::MemoryPack p4("perform/4.dat", {std::next(members.begin(), 8), members.end()});
    struct Case {
        int32_t base;
        int dir;
        int32_t expect;
        int layer;
    };
    const Case cases[] = {{32541, 0, 32544, 1}, {32541, 2, 32546, 2}, {32541, 4, 32548, 2},
                          {32541, 5, 32541, 1}, {41711, 3, 41717, 2}, {41711, 7, 41713, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " facing " << c.dir);
        Person& p = Make(5, 30, 30);
        p.magic[0] = Slot(c.base + 6);
        p.mflag[0] = 2;
        p.mcount[0] = 3;
        p.cur_dir = c.dir;
        p.TickMagic();
        EXPECT_EQ(perform_->PerformId(p.magic[0]), c.expect);
        EXPECT_EQ(p.magic_layer[0], c.layer);
    }
}

TEST_F(StatusMarkTest, EffectSoundAtTheStart) {
    Person p(true);
    p.id = 5;
    bool enabled = true;
    g_personPaint.effect_sounds = [&] { return enabled; };
    WriteFile("music/pf/9001.mp3", "not really music");
    p.SetMagic(9001, 3, 2, 2);
    p.TickMagic();
    EXPECT_EQ(p.sound->EffectCount(), 1);
    EXPECT_NE(p.sound->LastEffect().find("music/pf/9001.mp3"), std::string::npos);
    p.TickMagic();
    EXPECT_EQ(p.sound->EffectCount(), 1);  // only at tick 0
    p.SetMagic(9004, 3, 2, 2);             // no sound file: silent
    p.TickMagic();
    EXPECT_EQ(p.sound->EffectCount(), 1);
    enabled = false;
    p.SetMagic(9001, 3, 2, 2);
    p.TickMagic();
    EXPECT_EQ(p.sound->EffectCount(), 1);
}

TEST_F(StatusMarkTest, NpcMarkFromRecords) {
    struct Rec {
        int level;
        std::vector<int32_t> codes;
    };
    struct Case {
        const char* name;
        std::vector<Rec> records;
        std::vector<int> flags;
        int32_t mark;
    };
    const Case cases[] = {
        {"open code", {{0, {5}}}, {}, 9003},
        {"done code passed over, then the hand-in marker", {{0, {5, 32}}}, {5}, 9004},
        {"scan stops at the first open code", {{0, {5, 32}}}, {}, 9003},
        {"marker 31", {{0, {0, 31, 5}}}, {}, 9007},
        {"all done", {{0, {5, 6}}}, {5, 6}, 0},
        {"the last counted record decides", {{0, {5}}, {0, {6}}}, {6}, 0},
        {"a record above the level counts not", {{0, {5}}, {99, {6}}}, {5}, 0},
        {"above the level neither sets nor clears", {{0, {5}}, {99, {32}}}, {}, 9003},
        {"codes outside the flag table are ignored", {{0, {8000, -3, INT_MAX, 32}}}, {}, 9004},
    };
    role_.level = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(role_.task_flags), std::end(role_.task_flags), 0);
        for (int f : c.flags) SetFlag(f);
        Person& p = Npc();
        for (const Rec& r : c.records) {
            NpcTaskRecord& t = p.tasks[p.task_count++];
            t.level = r.level;
            std::copy(r.codes.begin(), r.codes.end(), t.codes);
        }
        p.UpdateNpcMark();
        EXPECT_EQ(Mark(p), c.mark);
    }
}

TEST_F(StatusMarkTest, MarksFollowTheLevelAndOnlyNpcs) {
    role_.level = 5;
    Person& p = Npc();
    AddRecord(p, 8, {5});
    p.UpdateNpcMark();
    EXPECT_EQ(Mark(p), 0);
    role_.level = 8;
    p.UpdateNpcMark();
    EXPECT_EQ(Mark(p), 9003);
    p.cType = 0;
    SetFlag(5);
    p.UpdateNpcMark();
    EXPECT_EQ(Mark(p), 9003);  // not an NPC: left alone
}

TEST_F(StatusMarkTest, TaskTableOffer) {
    struct Case {
        int32_t code;
        std::vector<int> flags;
        bool offers;
    };
    const Case cases[] = {
        {7, {6}, true}, {7, {}, false}, {7, {6, 7}, false},    {8, {7}, true},
        {1, {0}, true}, {0, {}, false}, {8000, {7999}, false}, {-5, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::fill(std::begin(role_.task_flags), std::end(role_.task_flags), 0);
        for (int f : c.flags) SetFlag(f);
        NpcTaskEntry e;
        e.npc_id = 50;
        e.count = 1;
        e.records[0].codes[2] = c.code;
        EXPECT_EQ(OffersTask(e), c.offers);
        e.count = 0;
        EXPECT_FALSE(OffersTask(e));
    }
}

TEST_F(StatusMarkTest, MarkFromTable) {
    SetFlag(6);
    Person& p = Npc();
    g_npcTaskTable.Take(48);
    g_npcTaskTable.Take(49);
    NpcTaskEntry* e = g_npcTaskTable.Take(50);
    ASSERT_NE(e, nullptr);
    e->count = 1;
    e->records[0].codes[0] = 7;
    p.UpdateNpcMarkFromTable(51);  // absent: no change
    EXPECT_EQ(Mark(p), 0);
    p.UpdateNpcMarkFromTable(50);
    EXPECT_EQ(Mark(p), 9004);
    SetFlag(7);
    p.UpdateNpcMarkFromTable(50);
    EXPECT_EQ(Mark(p), 0);
    e->count = 0;
    SetFlag(7, false);
    p.UpdateNpcMarkFromTable(50);  // no records: no change
    EXPECT_EQ(Mark(p), 0);
}

// Clearing the table forgets every entry and gives its memory back; an id taken
// again starts empty.
TEST_F(StatusMarkTest, ClearingTheTableFreesEveryEntryInUse) {
    for (int32_t id : {50, 51, 52}) {
        NpcTaskEntry* e = g_npcTaskTable.Take(id);
        ASSERT_NE(e, nullptr);
        e->count = Person::kTaskRecords;
        e->records[0].level = 3;
        e->records[Person::kTaskRecords - 1].codes[29] = 7;
    }
    g_npcTaskTable.Clear();
    EXPECT_EQ(g_npcTaskTable.Find(50), nullptr);
    EXPECT_EQ(g_npcTaskTable.entries.capacity(), 0u);
    const NpcTaskEntry* again = g_npcTaskTable.Take(51);
    ASSERT_NE(again, nullptr);
    NpcTaskEntry free{};
    free.npc_id = 51;
    EXPECT_EQ(std::memcmp(again, &free, sizeof free), 0);
}

// An id has one entry; id 0 (no NPC's) and a 401st id take none.
TEST_F(StatusMarkTest, AnIdTakesOneEntryAndTheTableHoldsFourHundred) {
    EXPECT_EQ(g_npcTaskTable.Take(0), nullptr);
    for (int32_t id = 1; id <= NpcTaskTable::kEntries; ++id) ASSERT_NE(g_npcTaskTable.Take(id), nullptr) << id;
    EXPECT_EQ(g_npcTaskTable.Take(NpcTaskTable::kEntries + 1), nullptr);
    EXPECT_EQ(g_npcTaskTable.Find(NpcTaskTable::kEntries + 1), nullptr);
    NpcTaskEntry* e = g_npcTaskTable.Take(7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, g_npcTaskTable.Find(7));
    EXPECT_EQ(e->npc_id, 7);
    EXPECT_EQ(g_npcTaskTable.entries.size(), size_t(NpcTaskTable::kEntries));
}

TEST_F(StatusMarkTest, RaiseNpcTask) {
    Person& p = Npc();
    for (int r = 0; r < 4; ++r) AddRecord(p, r, {r * 10 + 1, r * 10 + 2, r * 10 + 3, r * 10 + 4, r * 10 + 5});
    p.tasks[3].codes[0] = 24;  // the last record holding a code is the one found
    p.RaiseNpcTask(24);
    const std::vector<int32_t> first(p.tasks[0].codes, p.tasks[0].codes + 6);
    EXPECT_EQ(first, (std::vector<int32_t>{24, 32, 33, 34, 35, 0}));
    EXPECT_EQ(p.tasks[0].level, 3);
    EXPECT_EQ(p.tasks[1].level, 0);
    EXPECT_EQ(p.tasks[2].level, 1);
    EXPECT_EQ(p.tasks[3].level, 2);
    p.RaiseNpcTask(999);  // no record holds it
    EXPECT_EQ(p.tasks[0].level, 3);
    p.RaiseNpcTask(14);  // position 3 of record 2
    const std::vector<int32_t> raised(p.tasks[0].codes, p.tasks[0].codes + 6);
    EXPECT_EQ(raised, (std::vector<int32_t>{14, 11, 12, 13, 15, 0}));
    EXPECT_EQ(p.tasks[0].level, 1);
    EXPECT_EQ(p.tasks[1].level, 3);
    EXPECT_EQ(p.tasks[2].level, 0);
    EXPECT_EQ(p.tasks[3].level, 2);
    p.task_count = 500;  // out of range from a record: only the 30 records
    p.RaiseNpcTask(0);
}

TEST_F(StatusMarkTest, FloatingNumbersStack) {
    Person& p = Make(5, 30, 30);
    p.AddFloatingNumber(10, 0, 0);
    p.AddFloatingNumber(20, 0, 0);
    p.AddFloatingNumber(30, 1, 1);
    EXPECT_EQ(p.float_age[0], 16);
    EXPECT_EQ(p.float_age[1], 8);
    EXPECT_EQ(p.float_age[2], 0);
    EXPECT_EQ(p.float_kind[2], 1);
    EXPECT_EQ(p.float_flag[2], 1);
    for (int i = 0; i < 3; ++i) ++p.float_age[i];  // the next frame
    p.AddFloatingNumber(40, 0, 0);
    EXPECT_EQ(p.float_age[0], 25);
    EXPECT_EQ(p.float_age[1], 17);
    EXPECT_EQ(p.float_age[2], 9);
    EXPECT_EQ(p.float_age[3], 0);
    for (int i = 4; i < Person::kFloatSlots; ++i) p.AddFloatingNumber(1, 0, 0);
    p.AddFloatingNumber(99, 0, 0);  // all busy: dropped
    for (int v : p.float_value) EXPECT_NE(v, 99);
}

TEST_F(StatusMarkTest, Dodge) {
    Person& p = Make(5, 30, 30);
    p.dodge_age[0] = 30;
    p.ShowDodge();
    EXPECT_EQ(p.dodge_age[1], 1);
    for (int i = 0; i < 20; ++i) p.ShowDodge();
    for (int a : p.dodge_age) EXPECT_NE(a, 0);
    EXPECT_EQ(p.dodge_age[0], 30);
}

TEST_F(StatusMarkTest, StatusIconRows) {
    g_statusIconsSmall[2] = LoadPicture<TcbImage>("fx/sell2.tcb");
    g_statusIconsSmall[4] = LoadPicture<TcbImage>("fx/sell1.tcb");
    Person& p = Make(5, 30, 30);
    const int32_t slots[] = {2, 4, 7, -1, 50, 2};
    const uint8_t top[] = {1, 0, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        p.statuses[i].status_slot = slots[i];
        p.statuses[i].top_row = top[i];
    }
    p.status_count = 6;
    p.DrawStatusIcons(&canvas_, 2, 3, 10, 20);
    EXPECT_EQ(Rgb(2, 3), kGreen);   // first row
    EXPECT_EQ(Rgb(12, 3), kGreen);  // slots 7, -1 and 50 have no picture and take no place
    EXPECT_EQ(Covered(22, 3), 0);
    EXPECT_EQ(Rgb(2, 23), kRed);  // second row
    p.status_count = 99;          // out of range: the twenty entries
    p.DrawStatusIcons(&canvas_, 2, 3, 10, 20);
    g_statusIconsSmall[2].reset();
    g_statusIconsSmall[4].reset();
}

TEST_F(StatusMarkTest, StallSign) {
    PersonPaint& pp = g_personPaint;
    pp.stall[0][0] = LoadPicture<TcbImage>("fx/sell1.tcb");
    pp.stall[0][1] = LoadPicture<TcbImage>("fx/sell2.tcb");
    pp.stall[0][2] = LoadPicture<TcbImage>("fx/sell3.tcb");
    pp.stall[1][0] = LoadPicture<TcbImage>("fx/sell3.tcb");
    pp.stall[1][1] = std::make_unique<TcbImage>();  // failed to load: width 0
    EXPECT_NE(pp.stall[1][1]->Load("fx/bad.tcb"), 0);
    pp.stall[1][2] = LoadPicture<TcbImage>("fx/sell1.tcb");
    g_personScene.view_base_y = kSy - 182;  // the sign's base at kSy
    struct Case {
        const char* name;
        int bytes;
        uint8_t style;
        int middles;
    };
    const Case cases[] = {
        {"3 bytes", 3, 0, 6}, {"empty", 0, 0, 0}, {"full 20 bytes", 20, 0, 40}, {"middle missing", 3, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas_.Create(200, kH);
        Person& p = Make(5, 30, 30);
        g_personScene.view_base_x = 100 - 430;
        p.shopflag = 1;
        p.shoptrans = c.style;
        std::memset(p.shopname, 'a', size_t(c.bytes));  // 20 bytes without a terminator
        p.charname[0] = 'z';
        p.DrawStallSign(&canvas_);
        const int x0 = 100 - 4 * c.bytes, y = kSy - 5;
        const uint32_t left = c.style ? kBlue : kRed, right = c.style ? kRed : kBlue;
        EXPECT_EQ(Rgb(x0 - 3, y), left);
        EXPECT_EQ(Covered(x0 - 4, y), 0);
        for (int k = 0; k < c.middles; ++k) EXPECT_EQ(Rgb(x0 + 4 * k, y), kGreen);
        EXPECT_EQ(Rgb(x0 + 4 * c.middles, y), right);
        EXPECT_EQ(Covered(x0 + 4 * c.middles + 3, y), 0);
    }
    Person& closed = Make(6, 30, 30);
    canvas_.Reset();
    closed.DrawStallSign(&canvas_);
    EXPECT_TRUE(Blank());
}

}  // namespace
