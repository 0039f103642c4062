// The layer-order tables: reading the new and the old text tables, the lookups
// by direction and action, and the orders of mounted figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/PersonFixtures.h"

using namespace person_test;

namespace {

using Order = std::vector<int32_t>;

Order Identity() { return {0, 1, 2, 3, 4, 5, 6, 7, 8}; }

Order NewLookup(const CharOrderTable& t, int body, int extra, int cls, int action, int frame, int dir) {
    Order o = Identity();
    t.LookupNew(body, extra, cls, action, 0, frame, dir, o.data());
    return o;
}

class LayerOrderTest : public PersonFixture {};

TEST_F(LayerOrderTest, NewLinesClampFrameAndDirection) {
    // Frame 45 is stored at 39, direction 9 at row 7; action 80 is skipped.
    const CharOrderTable t("0 1 1 45 9 3\n0 1 1 5 8 80\n0 1 80 5 8 2\n", nullptr, nullptr, nullptr);
    EXPECT_TRUE(t.IsNew());
    EXPECT_EQ(g_newModels, 1);
    EXPECT_EQ(NewLookup(t, 1, 0, 1, 1, 39, 7), (Order{8, 2, 5, 0, 6, 7, 4, 3, 1}));
    EXPECT_EQ(NewLookup(t, 1, 0, 1, 1, 38, 7), (Order{8, 2, 3, 1, 5, 7, 4, 0, 6}));
    // A value outside 0..5 leaves the entries after the first two alone.
    EXPECT_EQ(NewLookup(t, 1, 0, 1, 1, 5, 7), (Order{8, 2, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(LayerOrderTest, DirectionsZeroToTwoReadTheMirroredRows) {
    // Row 3 (animation 4) reads weapon class 0 whatever the weapon.
    const CharOrderTable t("0 0 4 0 7 1\n0 0 4 0 6 2\n0 0 4 0 5 4\n", nullptr, nullptr, nullptr);
    struct Case {
        int dir, mirror;
    };
    for (const Case& c : {Case{0, 6}, Case{1, 5}, Case{2, 4}}) {
        SCOPED_TRACE(c.dir);
        const Order a = NewLookup(t, 1, 0, 3, 4, 0, c.dir);
        EXPECT_EQ(a, NewLookup(t, 1, 0, 3, 4, 0, c.mirror));
        EXPECT_NE(a, NewLookup(t, 1, 0, 3, 4, 0, 3));
    }
}

TEST_F(LayerOrderTest, LookupsOutsideTheTablesKeepTheOrder) {
    const CharOrderTable t("0 1 1 0 1 1\n", nullptr, nullptr, nullptr);
    struct Case {
        const char* name;
        int body, cls, action, frame, dir;
        bool changed;
    };
    const Case cases[] = {
        {"body 0", 0, 1, 1, 0, 3, false},
        {"body 2000", 2000, 1, 1, 0, 3, false},
        {"frame 40", 1, 1, 1, 40, 3, false},
        {"direction 8", 1, 1, 1, 0, 8, false},
        {"class 1000", 1, 1000, 1, 0, 3, false},
        {"class 7", 1, 7, 1, 0, 3, false},
        {"class 5 reads class 1 on row 0", 1, 5, 1, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Order o = NewLookup(t, c.body, 0, c.cls, c.action, c.frame, c.dir);
        EXPECT_EQ(o, c.changed ? (Order{8, 2, 3, 1, 5, 7, 4, 0, 6}) : Identity());
    }
}

TEST_F(LayerOrderTest, TwoPiecePartsPlaceBothHalves) {
    // Group 3 is skipped and reading goes on; a short line ends the file.
    const CharOrderTable t("0 1 1 0 4 0\n", nullptr, "3 1 1 0 4 2 1\n0 1 1 0 4 1 2\n0 1 1 0\n0 1 1 0 4 2 2\n", nullptr);
    EXPECT_EQ(NewLookup(t, 1, 7, 1, 1, 0, 3), (Order{8, 2, 3, 1, 4, 5, 7, 0, 6}));
    EXPECT_EQ(NewLookup(t, 1001, 1008, 1, 1, 0, 3), (Order{8, 2, 3, 1, 7, 5, 4, 0, 6}));
}

// The two-piece lookup is public too: it keeps the order for every index
// outside the tables, not only the group and the class (found by fuzzing).
TEST_F(LayerOrderTest, TwoPieceLookupsOutsideTheTablesKeepTheOrder) {
    const CharOrderTable t("0 1 1 0 4 0\n", nullptr, "0 1 1 0 4 1 2\n", nullptr);
    struct Case {
        const char* name;
        int group, cls, row, frame, dir;
    };
    const Case cases[] = {
        {"group 2", 2, 1, 0, 0, 3},   {"group -1", -1, 1, 0, 0, 3},     {"class 7", 0, 7, 0, 0, 3},
        {"row -1", 0, 1, -1, 0, 3},   {"row 11", 0, 1, 11, 0, 3},       {"frame -1", 0, 1, 0, -1, 3},
        {"frame 40", 0, 1, 0, 40, 3}, {"direction -1", 0, 1, 0, 0, -1}, {"direction 8", 0, 1, 0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Order o = Identity();
        t.LookupTwoPart(c.group, c.cls, c.row, c.frame, c.dir, o.data());
        EXPECT_EQ(o, Identity());
    }
    Order o = Identity();
    t.LookupTwoPart(0, 1, 0, 0, 3, o.data());
    EXPECT_NE(o, Identity());
}

TEST_F(LayerOrderTest, PartTypesComeFromTheExtraPart) {
    const CharOrderTable t("0 1 1 0 4 0\n", "0 1 1 0 4 0 4\n0 1 1 0 4 2 5\n", nullptr, nullptr);
    struct Case {
        int extra;
        Order order;
    };
    const Case cases[] = {{1, {8, 2, 7, 3, 1, 5, 0, 6, 4}},
                          {3, {8, 2, 7, 3, 1, 5, 0, 6, 4}},
                          {5, {8, 2, 7, 5, 0, 6, 4, 3, 1}},
                          {0, {8, 2, 3, 1, 5, 7, 4, 0, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(NewLookup(t, 1, c.extra, 1, 1, 0, 3), c.order);
    }
}

TEST_F(LayerOrderTest, TheOldTableSwapsBodyAndWeapon) {
    const CharOrderTable t(nullptr, nullptr, nullptr, "10000 0 1 0 4\n99999 0 1 0 4\n10000 20 1 0 4\n");
    EXPECT_FALSE(t.IsNew());
    EXPECT_EQ(g_newModels, 0);
    Order o = Identity();
    t.LookupOld(10000, 60, 1, 0, 0, 3, o.data());
    EXPECT_EQ(o, (Order{4, 3, 2, 0, 1, 5, 6, 7, 8}));
    o = Identity();
    t.LookupOld(10000, 60, 1, 0, 1, 3, o.data());
    EXPECT_EQ(o, (Order{4, 3, 2, 1, 0, 5, 6, 7, 8}));
    o = Identity();
    t.LookupOld(12345, 60, 1, 0, 0, 3, o.data());  // not one of the 18 models
    EXPECT_EQ(o, Identity());
}

TEST_F(LayerOrderTest, MountedFiguresUseFixedOrders) {
    const CharOrderTable t("0 1 1 0 1 1\n", nullptr, nullptr, nullptr);
    g_personScene.char_order = &t;
    struct Case {
        int dir, mount, extra;
        Order order;
    };
    const Case cases[] = {
        {0, 1, 0, {1, 5, 0, 6, 7, 2, 6, 7, 8}}, {7, 1, 0, {1, 5, 0, 6, 7, 2, 6, 7, 8}},
        {5, 1, 0, {5, 7, 0, 6, 1, 2, 6, 7, 8}}, {2, 1, 0, {5, 7, 0, 6, 1, 2, 6, 7, 8}},
        {2, 4, 0, {5, 7, 0, 6, 2, 1, 6, 7, 8}}, {3, 1, 0, {5, 7, 0, 6, 2, 1, 6, 7, 8}},
        {0, 1, 8, {1, 5, 0, 6, 7, 4, 2, 7, 8}}, {3, 1, 1007, {5, 7, 4, 0, 6, 2, 1, 7, 8}},
    };
    Person p;
    p.cloth = 10000;
    p.action = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.mount << " " << c.extra);
        p.cur_dir = c.dir;
        p.mount = c.mount;
        p.extra_part = c.extra;
        p.UpdateLayerOrder();
        EXPECT_EQ(Order(p.order, p.order + 9), c.order);
    }
    // Whole-body models keep whatever order they have.
    p.cloth = 99;
    p.order[0] = 5;
    p.UpdateLayerOrder();
    EXPECT_EQ(p.order[0], 5);
}

TEST_F(LayerOrderTest, OldSchemeMountOrders) {
    const CharOrderTable t(nullptr, nullptr, nullptr, "");
    g_personScene.char_order = &t;
    Person p;
    p.cloth = 10000;
    p.mount = 7;
    p.action = 1;
    struct Case {
        int dir;
        Order head;
    };
    for (const Case& c : {Case{0, {1, 0, 2}}, Case{1, {0, 1, 2}}, Case{4, {0, 2, 1}}, Case{3, {0, 2, 1}}}) {
        SCOPED_TRACE(c.dir);
        p.cur_dir = c.dir;
        p.UpdateLayerOrder();
        EXPECT_EQ(Order(p.order, p.order + 3), c.head);
    }
    // Unmounted, the empty old table gives value 0 for the known models.
    p.mount = 0;
    p.weapon = 60;
    p.cur_dir = 3;
    p.UpdateLayerOrder();
    EXPECT_EQ(Order(p.order, p.order + 9), (Order{4, 3, 2, 1, 0, 5, 6, 7, 8}));
}

}  // namespace
