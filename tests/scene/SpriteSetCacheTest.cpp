// The shared sprite-set cache and the appearance of actors: one load per set,
// slots taken over once they rest, the full-cache notice, tints, and the set
// names each kind of model asks for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MissingData.h"
#include "scene/PersonFixtures.h"
#include "ui/TcpSpriteSet.h"

using namespace person_test;
using picture_test::MemoryPack;

namespace {

class SpriteSetCacheTest : public PersonFixture {
protected:
    void Mount(const char* pack, const std::vector<std::string>& names, int frames = 4) {
        MemoryPack::Members members;
        const std::vector<uint8_t> set = SpriteSet(frames, 8);
        for (const std::string& n : names) members[n + ".tcp"] = set;
        packs.push_back(std::make_unique<MemoryPack>(pack, members));
    }
    void TearDown() override {
        packs.clear();
        PersonFixture::TearDown();
    }
    std::vector<std::unique_ptr<MemoryPack>> packs;
};

std::string NameOf(int i) { return "char/n/" + std::to_string(i); }

TEST_F(SpriteSetCacheTest, TwoActorsShareOneLoad) {
    Mount("char/99.dat", {"char/99/1234/01"});
    Person& a = Make(1, 5, 5);
    Person& b = Make(2, 6, 6);
    for (Person* p : {&a, &b}) {
        p->cloth = 99;
        p->hair = 1234;
        p->LoadImages();
    }
    EXPECT_EQ(g_spriteSetCache.LoadCount("char/99/1234/01"), 1);
    EXPECT_EQ(a.tcp_slot[0], b.tcp_slot[0]);
    EXPECT_EQ(a.counts[0], b.counts[0]);
    EXPECT_EQ(a.maxframe, 4);
    EXPECT_EQ(a.maxdir, 8);
}

TEST_F(SpriteSetCacheTest, ATakenOverSlotIsLoadedAgainIntoTheSameRecord) {
    std::vector<std::string> names;
    for (int i = 0; i < SpriteSetCache::kSlots; ++i) names.push_back(NameOf(i));
    names.push_back("char/n/x");
    Mount("char/n.dat", names, 1);
    SpriteSetCache& cache = g_spriteSetCache;
    for (int i = 0; i < SpriteSetCache::kSlots; ++i) ASSERT_EQ(cache.GetSlot(NameOf(i).c_str(), i + 10, i + 10), i);
    // Slot 0 rested long enough: "x" takes it over and name 0 goes stale.
    EXPECT_EQ(cache.GetSlot("char/n/x", 500, 500), 0);
    EXPECT_TRUE(cache.IsKnown(NameOf(0).c_str()));
    EXPECT_EQ(cache.GetSlot(NameOf(0).c_str(), 501, 501), 1);
    EXPECT_EQ(cache.LoadCount(NameOf(0).c_str()), 2);
    // A hit does not load.
    EXPECT_EQ(cache.GetSlot(NameOf(0).c_str(), 502, 502), 1);
    EXPECT_EQ(cache.LoadCount(NameOf(0).c_str()), 2);
}

TEST_F(SpriteSetCacheTest, WithEverySlotBusyTheNoticeIsShown) {
    std::vector<std::string> names;
    for (int i = 0; i <= SpriteSetCache::kSlots; ++i) names.push_back(NameOf(i));
    Mount("char/n.dat", names, 1);
    for (int i = 0; i < SpriteSetCache::kSlots; ++i) ASSERT_GE(GetSpriteSetSlot(NameOf(i).c_str(), 10), 0);
    g_personScene.frame_stamp = 10;
    EXPECT_EQ(GetSpriteSetSlot(NameOf(400).c_str(), 10), -1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], SpriteSetCache::kFullNotice);
    // Without a use stamp the slot where the search ended is taken anyway.
    EXPECT_GE(GetSpriteSetSlot(NameOf(400).c_str(), 0), 0);
    EXPECT_EQ(notices.size(), 1u);
}

// At the start the use stamps are small: fresh slots are free, not "used lately".
TEST_F(SpriteSetCacheTest, FreshSlotsAreTakenWhateverTheEarlyStamps) {
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) names.push_back(NameOf(i));
    Mount("char/n.dat", names, 1);
    for (int32_t stamp : {1, 2}) {
        SCOPED_TRACE(stamp);
        g_personScene.frame_stamp = stamp;
        EXPECT_GE(GetSpriteSetSlot(NameOf(stamp).c_str(), stamp), 0);
    }
    EXPECT_TRUE(notices.empty());
}

TEST_F(SpriteSetCacheTest, MissingSetsAndOverlongNamesGiveNoSlot) {
    EXPECT_EQ(g_spriteSetCache.GetSlot("char/none", 1, 1), -1);
    EXPECT_FALSE(g_spriteSetCache.IsKnown("char/none"));
    EXPECT_EQ(g_spriteSetCache.GetSlot(std::string(40, 'a').c_str(), 1, 1), -1);
    EXPECT_EQ(g_spriteSetCache.GetSlot("", 1, 1), -1);
}

TEST_F(SpriteSetCacheTest, TintsScaleEachChannelIn64ths) {
    struct Case {
        int32_t tint;
        uint16_t in, out;
    };
    const Case cases[] = {
        {0x404040, 0x1234, 0x1234}, {0x404040, 0xFFFF, 0xFFFF}, {0x808080, 0x0841, 0x1082},
        {0x808080, 0x8410, 0xFFFF}, {0x000000, 0xFFFF, 0x0000}, {0x400000, 0xFFFF, 0xF800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.tint << " " << c.in);
        uint16_t palette[256];
        for (uint16_t& p : palette) p = c.in;
        TintPalette(palette, c.tint);
        EXPECT_EQ(palette[0], c.out);
        EXPECT_EQ(palette[255], c.out);
    }
}

TEST_F(SpriteSetCacheTest, LayersTakeATintedCopyOfTheSetPalette) {
    Mount("char/99.dat", {"char/99/1234/01"});
    Person& p = Make(1, 5, 5);
    p.cloth = 99;
    p.hair = 1234;
    p.tint[1] = 0x808080;
    p.LoadImages();
    const TcpSpriteSet* set = p.LayerSet(0);
    ASSERT_NE(set, nullptr);
    uint16_t expected[256];
    std::memcpy(expected, set->palette, sizeof expected);
    TintPalette(expected, 0x808080);
    EXPECT_EQ(0, std::memcmp(expected, p.palette[0], sizeof expected));
    p.SetTints(0, 0, 0, 0, 0, 0);  // untinted again from the set
    EXPECT_EQ(0, std::memcmp(set->palette, p.palette[0], sizeof expected));
}

TEST_F(SpriteSetCacheTest, WholeBodyModelsAndTheirFallbacks) {
    Mount("char/99.dat", {"char/99/9904/01", "char/99/0053/02", "char/99/2000/01"});
    Person& boss = Make(1, 5, 5);
    boss.cloth = 99;
    boss.hair = 9905;
    boss.LoadImages();
    EXPECT_EQ(boss.hair, 9904);
    EXPECT_TRUE(boss.LayerValid(0));

    Person& statue = Make(2, 5, 5);
    statue.cloth = 9905;
    statue.LoadImages();
    EXPECT_EQ(statue.cloth, 9904);
    EXPECT_TRUE(statue.LayerValid(0));

    Person& npc = Make(3, 5, 5);
    npc.cloth = 99;
    npc.hair = 7777;
    npc.action = 2;
    npc.LoadImages();
    EXPECT_EQ(npc.hair, 53);
    EXPECT_TRUE(npc.LayerValid(0));
    EXPECT_EQ(npc.id, 3);

    Person& lost = Make(4, 5, 5);
    lost.cloth = 99;
    lost.hair = 7777;
    lost.action = 3;  // no model 53 for this animation either: the actor goes
    lost.LoadImages();
    EXPECT_EQ(lost.id, -1);

    Person& figure = Make(5, 5, 5);
    figure.cloth = 2000;
    figure.action = 6;  // animation 3 is missing: animation 1 stands in
    figure.LoadImages();
    EXPECT_TRUE(figure.LayerValid(0));
}

TEST_F(SpriteSetCacheTest, FallingObjectsStartOnARandomFrame) {
    // A set of one frame used to divide by zero when choosing the frame count.
    packs.push_back(std::make_unique<MemoryPack>(
        "char/100.dat",
        MemoryPack::Members{{"char/100/70.tcp", SpriteSet(1, 8)}, {"char/100/71.tcp", SpriteSet(6, 8)}}));
    struct Case {
        int hair;
        int maxframe;
    };
    g_randValue = 4;
    for (const Case& c : {Case{70, 1}, Case{71, 3 + 4 % 3}}) {
        SCOPED_TRACE(c.hair);
        Person& p = Make(1, 5, 5);
        p.cloth = 100;
        p.hair = c.hair;
        p.LoadImages();
        EXPECT_EQ(p.maxframe, c.maxframe);
        EXPECT_EQ(p.framecount, 6 * p.frame_base);
        EXPECT_EQ(p.CountChar, (4 % c.maxframe) * p.framecount);
    }
}

TEST_F(SpriteSetCacheTest, EachSchemeAsksForItsNames) {
    struct Case {
        const char* name;
        bool layered;
        std::function<void(Person&)> dress;
        std::vector<std::pair<int, std::string>> layers;  // layer and the set it shows
    };
    const Case cases[] = {
        {"monster", false, [](Person& p) { p.cloth = 99, p.hair = 1234, p.action = 3; }, {{0, "char/99/1234/06"}}},
        {"monster idle variant",
         false,
         [](Person& p) { p.cloth = 99, p.hair = 3010, p.action = 12; },
         {{0, "char/99/3010/01"}}},
        {"whole body", false, [](Person& p) { p.cloth = 1234, p.action = 9; }, {{0, "char/99/1234/04"}}},
        {"special model", false, [](Person& p) { p.cloth = 100, p.hair = 7; }, {{0, "char/100/07"}}},
        {"plain composed",
         false,
         [](Person& p) { p.cloth = 10000, p.weapon = 61, p.weaponlevel = 3, p.action = 2, p.weaponlight = 2; },
         {{0, "char/c10000/99/02"}, {1, "char/w10001/02/03"}, {2, "char/w10001/02/00/02"}}},
        // A cloth code near the top of the int range: the weapon's pack number
        // must not overflow (found by the dispatch fuzz target); it names no pack.
        {"plain composed with a huge cloth code",
         false,
         [](Person& p) { p.cloth = 2147483647, p.weapon = 200, p.action = 2; },
         {{0, "char/c2147483647/99/02"}}},
        {"plain mounted",
         false,
         [](Person& p) { p.cloth = 10000, p.weapon = 61, p.mount = 3, p.action = 1; },
         {{0, "char/c10000/99/12"}, {1, "char/r003/12/01"}, {2, "char/r003/12/02"}}},
        {"plain mounted attack keeps the weapon",
         false,
         [](Person& p) { p.cloth = 10000, p.weapon = 61, p.mount = 3, p.action = 6; },
         {{0, "char/c10000/99/06"}, {1, "char/w10001/06/01"}}},
        {"layered",
         true,
         [](Person& p) { p.cloth = 10000, p.hair = 3, p.weapon = 61, p.weaponlevel = 3; },
         {{0, "char/b0001/99/01/01"}, {6, "char/b0001/99/01/02"}, {5, "char/h0003/99/01"}, {1, "char/p0100/01/03"}}},
        {"layered with a huge cloth code",
         true,
         [](Person& p) { p.cloth = 2147483647, p.hair = 3, p.weapon = 200, p.weaponlevel = 3; },
         {}},
        {"layered mounted",
         true,
         [](Person& p) { p.cloth = 10000, p.hair = 3, p.weapon = 61, p.mount = 2, p.action = 2; },
         {{0, "char/b0001/99/13/01"}, {1, "char/nr002/13/01"}, {2, "char/nr002/13/02"}}},
    };
    Mount("char/99.dat", {"char/99/1234/06", "char/99/3010/01", "char/99/1234/04"});
    Mount("char/100.dat", {"char/100/07"});
    Mount("char/c10000.dat", {"char/c10000/99/02", "char/c10000/99/12", "char/c10000/99/06"});
    Mount("char/c2147483647.dat", {"char/c2147483647/99/02"});
    Mount("char/w10001.dat", {"char/w10001/02/03", "char/w10001/02/00/02", "char/w10001/06/01"});
    Mount("char/r003.dat", {"char/r003/12/01", "char/r003/12/02"});
    Mount("char/b0001.dat", {"char/b0001/99/01/01", "char/b0001/99/01/02", "char/b0001/99/13/01"});
    Mount("char/h0003.dat", {"char/h0003/99/01"});
    Mount("char/p0100.dat", {"char/p0100/01/03"});
    Mount("char/nr002.dat", {"char/nr002/13/01", "char/nr002/13/02"});
    int32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_newModels = c.layered ? 1 : 0;
        Person& p = Make(id++, 5, 5);
        c.dress(p);
        p.LoadImages();
        int attached = 0;
        for (int i = 0; i < Person::kLayers; ++i) attached += p.LayerValid(i);
        EXPECT_EQ(attached, int(c.layers.size()));
        for (const auto& [layer, name] : c.layers) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(p.LayerValid(layer));
            const SpriteSetCache::Slot& slot = g_spriteSetCache.At(p.tcp_slot[layer]);
            EXPECT_EQ(p.counts[layer], slot.stamp);
            EXPECT_TRUE(g_spriteSetCache.IsKnown(name.c_str()));
            EXPECT_EQ(g_spriteSetCache.GetSlot(name.c_str(), p.if_blit, p.if_blit), p.tcp_slot[layer]);
        }
    }
}

TEST_F(SpriteSetCacheTest, ASecondFigureWithoutPartsAsksForNoPartSet) {
    // The second figure's hair style is raised into its own group; a part it
    // does not wear stays none and names no "e" set.
    Mount("char/b1001.dat", {"char/b1001/99/01/01", "char/b1001/99/01/02"});
    Mount("char/h1002.dat", {"char/h1002/99/01"});
    g_newModels = 1;
    ClearMissingDataReport();
    Person& p = Make(1, 5, 5);
    p.cloth = 11001, p.hair = 2, p.weapon = 70;
    p.LoadImages();
    EXPECT_TRUE(p.LayerValid(0));
    EXPECT_TRUE(p.LayerValid(6));
    EXPECT_TRUE(p.LayerValid(5));
    EXPECT_TRUE(g_spriteSetCache.IsKnown("char/h1002/99/01"));
    EXPECT_EQ(p.extra_part, 0);
    EXPECT_EQ(p.extra_part2, 0);
    EXPECT_EQ(MissingDataReportText(), "");
    ClearMissingDataReport();
}

TEST_F(SpriteSetCacheTest, AnActorReloadsASetThatWasTakenOver) {
    Mount("char/99.dat", {"char/99/1234/01"});
    std::vector<std::string> names;
    for (int i = 0; i < SpriteSetCache::kSlots; ++i) names.push_back(NameOf(i));
    Mount("char/n.dat", names, 1);
    Person& p = Make(1, 5, 5);
    p.cloth = 99;
    p.hair = 1234;
    p.LoadImages();
    ASSERT_TRUE(p.LayerValid(0));
    for (int i = 0; i < SpriteSetCache::kSlots; ++i) g_spriteSetCache.GetSlot(NameOf(i).c_str(), 100 + i, 100 + i);
    ASSERT_FALSE(p.LayerValid(0));
    g_personScene.frame_stamp = 1000;
    p.if_blit = 1000;
    p.Process(nullptr, 0);
    EXPECT_TRUE(p.LayerValid(0));
    EXPECT_EQ(g_spriteSetCache.LoadCount("char/99/1234/01"), 2);
}

// Play ended: the sets go, and the stamps go on counting, so an actor still
// holding the old stamp of a slot does not take the next set loaded there for
// his own; he loads his again.
TEST_F(SpriteSetCacheTest, ReleasedSetsAreFreedAndNoOldStampMatchesTheNextSet) {
    Mount("char/99.dat", {"char/99/1234/01"});
    Mount("char/n.dat", {NameOf(0)}, 1);
    Person& p = Make(1, 5, 5);
    p.cloth = 99;
    p.hair = 1234;
    p.LoadImages();
    ASSERT_TRUE(p.LayerValid(0));
    const int slot = p.tcp_slot[0];
    g_spriteSetCache.ReleaseSets();
    EXPECT_EQ(g_spriteSetCache.At(slot).set, nullptr);
    EXPECT_FALSE(p.LayerValid(0));
    ASSERT_EQ(g_spriteSetCache.GetSlot(NameOf(0).c_str(), 10, 10), slot);
    EXPECT_FALSE(p.LayerValid(0)) << "the actor took another set for his own";
    g_personScene.frame_stamp = 1000;
    p.if_blit = 1000;
    p.Process(nullptr, 0);
    EXPECT_TRUE(p.LayerValid(0));
    EXPECT_EQ(g_spriteSetCache.LoadCount("char/99/1234/01"), 1);
}

}  // namespace
