// One frame of an actor: the fighting stance and death, the speech timer,
// rushes and their trail, idle variants of monsters, darts, arrival and
// departure effects, floating numbers and the life bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "scene/PerformCache.h"
#include "scene/PersonFixtures.h"
#include "scene/PictureCaches.h"

using namespace person_test;
using picture_test::MemoryPack;

namespace {

class PersonProcessTest : public PersonFixture {
protected:
    void TearDown() override {
        packs.clear();
        PersonFixture::TearDown();
    }
    // An actor with a fixed animation and no sprite sets.
    Person& Actor(int32_t id, int x, int y, int maxframe = 6, int framecount = 20) {
        Person& p = Make(id, x, y);
        p.cloth = 99;
        p.maxframe = maxframe;
        p.framecount = framecount;
        return p;
    }
    void Run(Person& p, int frames, WCanvas* canvas = nullptr) {
        for (int i = 0; i < frames; ++i) p.Process(canvas, 0);
    }
    static int Covered(const WCanvas& c) {
        int n = 0;
        for (int y = 0; y < c.GetH(); ++y)
            for (int x = 0; x < c.GetW(); ++x) n += c.RemainingAt(x, y) < 255;
        return n;
    }
    std::vector<std::unique_ptr<MemoryPack>> packs;
};

TEST_F(PersonProcessTest, TheFightingStanceEndsAfterFiveSeconds) {
    struct Case {
        int cloth;
        uint32_t elapsed;
        int status;
    };
    for (const Case& c : {Case{10000, 4999, 11}, Case{10000, 5000, 1}, Case{99, 9000, 11}}) {
        SCOPED_TRACE(testing::Message() << c.cloth << " " << c.elapsed);
        Person& p = Actor(2, 20, 20);
        p.cloth = c.cloth;
        p.status = 11;
        p.status_time = g_now - 10;  // also across the clock's wrap
        g_now = p.status_time + c.elapsed;
        p.Process(nullptr, 0);
        EXPECT_EQ(p.status, c.status);
        g_now = 100000;
    }
    Person& w = Actor(2, 20, 20);
    w.cloth = 10000;
    w.status = 11;
    w.status_time = 0xFFFFF000u;
    g_now = 0x00000100u;  // 4,352 ms later, after the wrap
    w.Process(nullptr, 0);
    EXPECT_EQ(w.status, 11);
}

TEST_F(PersonProcessTest, DyingDropsTheQueuedEntries) {
    Person& p = Actor(2, 20, 20);
    p.action = 3;
    p.if_die = 1;
    p.QueueAction(50, 0);
    p.QueueAction(51, 0);
    p.hold = 4;
    p.Process(nullptr, 0);
    EXPECT_TRUE(p.RingEmpty());
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.hold, 0);
    EXPECT_EQ(p.action, 3);
}

TEST_F(PersonProcessTest, TheSpeechBubbleGoesAtFrame300) {
    Person& p = Actor(2, 20, 20);
    std::snprintf(p.speech, sizeof p.speech, "%s", "hi");
    p.speech_timer = 298;
    p.Process(nullptr, 0);
    EXPECT_EQ(p.speech_timer, 299);
    EXPECT_STREQ(p.speech, "hi");
    p.Process(nullptr, 0);
    EXPECT_EQ(p.speech_timer, 0);
    EXPECT_STREQ(p.speech, "");
}

TEST_F(PersonProcessTest, ARushLaysItsTrailAndArrivesWhenTheLastCopyFaded) {
    Person& p = Actor(2, 20, 20);
    p.cloth = 10000;
    p.rush = 3;
    p.rush_bx = 20, p.rush_by = 20, p.rush_ex = 23, p.rush_ey = 20;
    p.LastDir = 0;
    int frames = 0;
    while (p.rush == 3 && frames < 100) {
        p.Process(nullptr, 0);  // never drawn: the trail fades all the same
        ++frames;
    }
    EXPECT_LE(p.rush_index, 6);
    EXPECT_EQ(p.rush_index, 5);
    EXPECT_EQ(p.rush_alpha[4] > 0, true);
    // Copy 4 (frame 5) lies where the slide stood at 90 of 120 ticks.
    EXPECT_EQ(p.rush_x[4], (23 - 20) * 90 * 48 / 120);
    EXPECT_EQ(p.rush, 1);
    while (p.rush == 1 && frames < 400) {
        EXPECT_NE(p.rush_alpha[p.rush_index - 1], 0);
        p.Process(nullptr, 0);
        ++frames;
    }
    EXPECT_EQ(p.rush, 0);
    EXPECT_EQ(p.x, 23);
    EXPECT_EQ(p.end_x, 23);
    EXPECT_EQ(p.rush_index, 0);
    int listed = 0;
    for (const CellNode* n = SharedMap().Cell(23, 20)->first.get(); n; n = n->next.get()) listed += n->person == &p;
    EXPECT_EQ(listed, 1);
}

TEST_F(PersonProcessTest, ARushWithoutATrailArrivesAtOnce) {
    Person& p = Actor(2, 20, 20);
    p.rush = 1;
    p.rush_bx = 20, p.rush_by = 20, p.rush_ex = 21, p.rush_ey = 21;
    p.Process(nullptr, 0);
    EXPECT_EQ(p.rush, 0);
    EXPECT_EQ(p.y, 21);
}

TEST_F(PersonProcessTest, ARushEndsWithTheQueuedAttack) {
    Person& p = Actor(2, 20, 20);
    p.cloth = 10000;
    p.weapon = 60;
    p.rush = 3;
    p.rush_bx = 20, p.rush_by = 20, p.rush_ex = 22, p.rush_ey = 20;
    p.QueueAction(12, 0);
    p.QueueAttack(3, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < 100 && p.rush == 3; ++i) p.Process(nullptr, 0);
    EXPECT_EQ(p.rush, 2);
    EXPECT_EQ(p.action, 6);
    EXPECT_EQ(p.act_kind, 3);
    EXPECT_EQ(p.maxframe, 6);
    EXPECT_EQ(p.framecount, 20);
    EXPECT_EQ(p.LastDir, 2);
    EXPECT_TRUE(p.RingEmpty());
    int frames = 0;
    for (; frames < 100 && p.rush == 2; ++frames) p.Process(nullptr, 0);
    EXPECT_EQ(frames, 13);  // 120 ticks of 10, then the check
}

TEST_F(PersonProcessTest, AMonsterShowsItsIdleVariantOnceIn40Cycles) {
    packs.push_back(std::make_unique<MemoryPack>(
        "char/99.dat",
        MemoryPack::Members{{"char/99/1234/01.tcp", SpriteSet(2)}, {"char/99/1234/07.tcp", SpriteSet(2, 8, 5)}}));
    Person& m = Make(2, 20, 20);
    m.cType = 128;
    m.cloth = 99;
    m.hair = 1234;
    m.LoadImages();
    ASSERT_EQ(m.framecount, 40);
    static int draw = 0;
    draw = 0;
    SetRandomSource([] { return draw++; });
    int variants = 0;
    for (int cycle = 0; cycle < 40; ++cycle) {
        m.action = 1;
        m.CountChar = m.maxframe * m.framecount;
        m.Process(nullptr, 0);
        variants += m.action == 5;
    }
    EXPECT_EQ(variants, 1);
    m.action = 5;
    m.CountChar = m.maxframe * m.framecount;
    m.Process(nullptr, 0);
    EXPECT_EQ(m.action, 1);
}

TEST_F(PersonProcessTest, ADartFliesOnEveryFrameShowingFrame4) {
    Person& p = Actor(2, 20, 20, 8, 20);
    p.action = 6;
    p.act_kind = 6;
    p.CountDir = -2;
    p.dart_ex = 30, p.dart_ey = 31;
    p.CountChar = 70;
    Run(p, 4);  // frames 4, 4, 5, 5
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].perform, 16101);
    EXPECT_EQ(launches[0].to_x, 30);
    EXPECT_EQ(launches[0].from_x, 20);
}

TEST_F(PersonProcessTest, AnActorWithIdZeroIsFreedAtItsCycleEnd) {
    Person& p = Actor(0, 20, 20);
    p.CountChar = p.maxframe * p.framecount;
    p.Process(nullptr, 0);
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(SharedMap().Cell(20, 20)->first.get(), nullptr);
}

TEST_F(PersonProcessTest, FloatingNumbersAgeOut) {
    Person& p = Actor(2, 20, 20);
    p.float_value[3] = 120;
    p.float_age[3] = 68;
    p.changed = 0;
    p.Process(nullptr, 0);
    EXPECT_EQ(p.float_age[3], 69);
    EXPECT_EQ(p.changed, 1);
    p.Process(nullptr, 0);
    EXPECT_EQ(p.float_value[3], 0);
    EXPECT_EQ(p.float_age[3], 0);
}

TEST_F(PersonProcessTest, GroundItemIconsOutsideTheTableAreNotDrawn) {
    WCanvas canvas(64, 64);
    for (int icon : {-5, kItemIconCount, 40000, 12}) {
        SCOPED_TRACE(icon);
        Person& item = Actor(2, 20, 20);
        item.iFlag = 3;
        item.item_icon = icon;
        item.Process(&canvas, 0);
        EXPECT_EQ(Covered(canvas), 0);
    }
}

class PersonEffectTest : public PersonProcessTest {
protected:
    void SetUp() override {
        PersonProcessTest::SetUp();
        std::vector<RgbaImage> frames;
        for (int f = 0; f < 4; ++f) frames.push_back(picture_test::MakeFrame(3, 3, f));
        packs.push_back(std::make_unique<MemoryPack>(
            "perform/1.dat",
            MemoryPack::Members{{"perform/1/1.tca", BuildTca(frames)}, {"perform/1/123.tca", BuildTca(frames)}}));
        const RgbaImage bar = picture_test::MakeFrame(6, 2, 1, 0);
        packs.push_back(std::make_unique<MemoryPack>("menu/share.dat",
                                                     MemoryPack::Members{{"menu/share/blood1.tcb", BuildTcb(bar)},
                                                                         {"menu/share/blood2.tcb", BuildTcb(bar)},
                                                                         {"menu/share/blood3.tcb", BuildTcb(bar)},
                                                                         {"menu/share/blood4.tcb", BuildTcb(bar)}}));
        g_personScene.LoadBarPictures();
        g_personScene.perform = &cache;
    }
    void TearDown() override {
        g_personScene.perform = nullptr;
        cache.Release();
        PersonProcessTest::TearDown();
    }
    PerformCache cache;
};

TEST_F(PersonEffectTest, AnArrivalEffectHoldsBackTheLifeBar) {
    Person& p = Actor(2, 20, 20);
    p.is_player = 2;
    p.pre_magic[0] = cache.GetPerformSlot(123);
    p.pre_mcount[0] = 10;  // 4 frames of 10 ticks
    WCanvas canvas(200, 200);
    g_personScene.view_base_x = -380;
    g_personScene.view_base_y = -150;
    g_hero = &Make(1, 20, 20);
    for (int i = 0; i < 3; ++i) {
        p.Process(&canvas, 0);
        EXPECT_EQ(Covered(canvas), 0);
    }
    p.Process(&canvas, 0);  // the effect ends
    EXPECT_EQ(p.pre_magic[0], 0);
    EXPECT_GT(Covered(canvas), 0);
}

TEST_F(PersonEffectTest, LifeBarsShowForTeamAndShownCompanionsOnly) {
    struct Case {
        const char* name;
        int8_t is_player;
        uint8_t cType;
        bool companion, show_players, drawn;
    };
    const Case cases[] = {
        {"team member", 2, 0, false, false, true},       {"stranger", 1, 0, false, true, false},
        {"companion", 0, 0, true, true, true},           {"companion hidden", 0, 0, true, false, false},
        {"npc in the team", 2, 128, false, true, false},
    };
    g_hero = &Make(1, 20, 20);
    g_personScene.view_base_x = -380;
    g_personScene.view_base_y = -150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WCanvas canvas(200, 200);
        Person& p = Actor(9, 20, 20);
        p.is_player = c.is_player;
        p.cType = c.cType;
        g_personScene.is_companion = [&](int32_t id) { return c.companion && id == 9; };
        g_personScene.show_players = c.show_players;
        p.Process(&canvas, 0);
        EXPECT_EQ(Covered(canvas) > 0, c.drawn);
    }
}

TEST_F(PersonEffectTest, ADepartureEffectFadesTheActorOut) {
    Person& p = Actor(2, 20, 20);
    p.next_magic[0] = cache.GetPerformSlot(123);
    p.next_mcount[0] = 10;  // 40 ticks
    p.Process(nullptr, 0);
    EXPECT_EQ(p.alpha, 255 - 255 * 10 / 40);
    Run(p, 2);
    EXPECT_EQ(p.alpha, 255 - 255 * 30 / 40);
    p.Process(nullptr, 0);
    EXPECT_EQ(p.id, -1);
    EXPECT_EQ(SharedMap().Cell(20, 20)->first.get(), nullptr);
}

}  // namespace
