// The actor record: reset values, the pool entry points, walk records applied
// cell by cell into the action ring, and the debug dump.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "scene/PersonFixtures.h"

using namespace person_test;

namespace {

class PersonTest : public PersonFixture {};

int ListCount(const CellList* cell, const Person* p) {
    int n = 0;
    for (const CellNode* node = cell ? cell->first.get() : nullptr; node; node = node->next.get())
        n += node->person == p;
    return n;
}

std::string Codes(const Person& p) {
    std::string s;
    for (int i = 0; i < p.QueuedCount(); ++i) s += char('1' + p.Entry(p.begin + i).code);
    return s;
}

TEST_F(PersonTest, ResetFreesTheEntryButKeepsTheGoal) {
    Person& p = Make(5, 10, 12);
    p.end_x = 14;
    p.action = 6;
    p.iFlag = 3;
    p.QueueSteps("11", 0);
    p.Reset();
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(p.end_x, 16);
    EXPECT_EQ(p.end_y, 12);
    EXPECT_EQ(p.action, 1);
    EXPECT_EQ(p.iFlag, 0);
    EXPECT_TRUE(p.RingEmpty());
    EXPECT_STREQ(p.charname, Person::kDefaultName);
    EXPECT_EQ(p.framecount, 2 * p.frame_base);
    EXPECT_EQ(p.CountDir, -1);
    EXPECT_EQ(p.alpha, -1);
}

TEST_F(PersonTest, TheHeroIsFoundFirstThenThePoolInIndexOrder) {
    Person& hero = Make(7, 1, 1);
    Person& a = Make(7, 2, 2, 3);
    Person& b = Make(9, 2, 2, 1);
    Person& c = Make(9, 2, 2, 2);
    EXPECT_EQ(Person::Find(7), &a);
    g_hero = &hero;
    EXPECT_EQ(Person::Find(7), &hero);
    EXPECT_EQ(Person::Find(9), &b);
    EXPECT_EQ(Person::Find(8), nullptr);
    (void)c;
}

TEST_F(PersonTest, AFreeSlotIsResetOrMadeOnFirstUse) {
    Person& used = Make(4, 3, 3, 0);
    Person& freed = Make(-1, 3, 3, 1);
    freed.action = 9;
    EXPECT_EQ(Person::TakeFreeSlot(), &freed);
    EXPECT_EQ(freed.action, 1);
    freed.id = 8;
    Person* made = Person::TakeFreeSlot();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g_persons[2], made);
    EXPECT_NE(made->sound, nullptr);
    std::unique_ptr<Person> owner(made);
    g_persons[2] = nullptr;
    (void)used;
}

TEST_F(PersonTest, LeaveTakesThePersonOutOfItsCells) {
    Person& p = Make(3, 20, 21);
    ASSERT_EQ(ListCount(SharedMap().Cell(20, 21), &p), 1);
    const int dx = p.cur_x2, dy = p.cur_y2;
    ASSERT_EQ(ListCount(SharedMap().DrawCell(dx, dy), &p), 1);
    p.Leave();
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(ListCount(SharedMap().Cell(20, 21), &p), 0);
    EXPECT_EQ(ListCount(SharedMap().DrawCell(dx, dy), &p), 0);
}

TEST_F(PersonTest, ClearMagicKeepsShownFramesAndLayers) {
    Person p;
    p.magic[2] = 5;
    p.mflag[2] = 1;
    p.magic_shown[2] = 7;
    p.magic_layer[2] = 2;
    p.iBusy = 1;
    p.if_die = 1;
    std::strcpy(p.shopname, "stall");
    p.ClearMagic();
    EXPECT_EQ(p.magic[2], 0);
    EXPECT_EQ(p.mflag[2], 0);
    EXPECT_EQ(p.magic_shown[2], 7);
    EXPECT_EQ(p.magic_layer[2], 2);
    EXPECT_EQ(p.iBusy, 0);
    EXPECT_EQ(p.if_die, 0);
    EXPECT_STREQ(p.shopname, "");
    p.SetHidden(1);
    EXPECT_EQ(p.hidden1, 1);
    EXPECT_EQ(p.hidden2, 1);
}

TEST_F(PersonTest, WalkRecordsQueueTheDigitsUpToTheGoal) {
    struct Case {
        const char* name;
        int queued;  // steps queued before the record
        int sx, sy, gx, gy;
        const char* path;
        const char* cut;   // path after the call
        const char* ring;  // the whole ring afterwards
        int x, y, end_x, end_y;
    };
    const Case cases[] = {
        // Standing on the start cell: the path is cut where it reaches the goal.
        {"on start, passes the goal", 0, 10, 10, 12, 9, "1213", "12", "12", 10, 10, 12, 9},
        // Elsewhere with room: the digits continue from the old goal.
        {"extends from the old goal", 1, 4, 4, 13, 10, "1111", "11", "111", 10, 10, 13, 10},
        // A non-step character is queued but moves nothing.
        {"other characters queue", 0, 10, 10, 11, 10, "x1", "x1", "x1", 10, 10, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Make(2, 10, 10);
        if (c.queued) p.QueueSteps("1", 0);
        char path[128];
        std::snprintf(path, sizeof path, "%s", c.path);
        p.WalkFrom(c.sx, c.sy, c.gx, c.gy, 0, path, 77);
        EXPECT_STREQ(path, c.cut);
        EXPECT_EQ(Codes(p), c.ring);
        EXPECT_EQ(p.Entry(p.end - 1).arg, 77);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.end_x, c.end_x);
        EXPECT_EQ(p.end_y, c.end_y);
    }
}

TEST_F(PersonTest, AWalkThatWouldOverflowTheQueueRestartsAtTheStartCell) {
    Person& p = Make(2, 30, 30);
    p.QueueSteps(std::string(60, '7').c_str(), 0);
    ASSERT_EQ(p.QueuedCount(), 60);
    std::string digits(40, '1');
    char path[128];
    std::snprintf(path, sizeof path, "%s", digits.c_str());
    p.WalkFrom(25, 26, 65, 26, 0, path, 1);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 26);
    EXPECT_EQ(p.end_x, 65);
    EXPECT_EQ(p.begin, 0);
    EXPECT_EQ(p.end, 40);
    EXPECT_EQ(ListCount(SharedMap().Cell(30, 30), &p), 0);
    EXPECT_EQ(ListCount(SharedMap().Cell(30, 90), &p), 0);
    EXPECT_EQ(ListCount(SharedMap().Cell(25, 26), &p), 1);
    EXPECT_EQ(ListCount(SharedMap().DrawCell(p.cur_x2, p.cur_y2), &p), 1);
}

TEST_F(PersonTest, AWalkOnTheStartCellNeverOverfillsTheRing) {
    // Queued entries plus a long path on the start cell used to wrap the ring
    // onto itself; the queue now restarts there instead.
    Person& p = Make(2, 8, 8);
    p.QueueSteps(std::string(50, '1').c_str(), 0);
    p.x = 8;
    char path[128];
    std::snprintf(path, sizeof path, "%s", std::string(60, '7').c_str());
    p.WalkFrom(8, 8, 8, 68, 0, path, 0);
    EXPECT_EQ(p.QueuedCount(), 60);
    EXPECT_EQ(p.begin, 0);
    EXPECT_EQ(p.end_y, 68);
    // What is cut at the goal counts: a short remainder still fits.
    Person& q = Make(2, 8, 8);
    q.QueueSteps(std::string(90, '1').c_str(), 0);
    q.x = 8;
    std::snprintf(path, sizeof path, "%s", std::string(20, '7').c_str());
    q.WalkFrom(8, 8, 8, 11, 0, path, 0);
    EXPECT_EQ(q.QueuedCount(), 93);
    EXPECT_STREQ(path, "777");
}

TEST_F(PersonTest, PathsOf100DigitsOrNegativeIdsAreIgnored) {
    struct Case {
        int length;
        int32_t id;
        int queued;
    };
    for (const Case& c : {Case{99, 2, 99}, Case{100, 2, 0}, Case{5, -1, 0}}) {
        SCOPED_TRACE(c.length);
        Person& p = Make(c.id, 100, 100);
        std::string digits(size_t(c.length), '1');
        p.WalkFrom(100, 100, 400, 100, 0, digits.data(), 0);
        EXPECT_EQ(p.QueuedCount(), c.queued);
    }
}

TEST_F(PersonTest, QueuedStepsStopAtAFullRing) {
    Person& p = Make(2, 10, 10);
    p.QueueSteps(std::string(120, '1').c_str(), 0);
    EXPECT_EQ(p.QueuedCount(), 99);
    EXPECT_EQ(p.end_x, 109);
    EXPECT_FALSE(p.RingEmpty());
    p.QueueSteps("1234", 2);  // full: nothing more
    EXPECT_EQ(p.QueuedCount(), 99);
    Person& q = Make(0, 1, 1);
    q.QueueSteps("11", 0);  // no server id yet
    EXPECT_TRUE(q.RingEmpty());
    Person& r = Make(3, 1, 1);
    r.QueueSteps("1234", 2);
    EXPECT_EQ(Codes(r), "12");
    EXPECT_EQ(r.end_x, 3);
    EXPECT_EQ(r.end_y, 0);
}

TEST_F(PersonTest, TheDumpFindsByIdThenByRealId) {
    Person& a = Make(40, 3, 4, 0);
    a.real_id = 900;
    Person& b = Make(-1, 5, 6, 1);
    b.real_id = 901;  // free entries are not matched by real_id
    Person::DumpPerson(900);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "x= 3, y= 4\n");
    EXPECT_EQ(messages[4], "id= 40\n");
    bool sawName = false;
    for (const std::string& m : messages) sawName |= m == std::string("charname= ") + Person::kDefaultName + "\n";
    EXPECT_TRUE(sawName);
    EXPECT_EQ(messages.back(), "dart_ex= 0, dart_ey= 0\n");
    for (int32_t id : {0, 901, 55}) {
        SCOPED_TRACE(id);
        messages.clear();
        Person::DumpPerson(id);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], Person::kNotFound);
    }
}

TEST_F(PersonTest, SpeechIsLaidOutByTheBubbleLayout) {
    Person p;
    std::snprintf(p.speech, sizeof p.speech, "%s", "hello");
    p.LayoutSpeech();
    EXPECT_EQ(p.speech_lines, 1);
    EXPECT_EQ(p.speech_width, 5);
}

}  // namespace
