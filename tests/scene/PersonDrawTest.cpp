// Drawing of actors on a small canvas: which pieces show and which lies on top
// (the canvas keeps what is drawn first), ground items, flying effects,
// after-images, rush trails, labels and rings.
#include <gtest/gtest.h>

#include <climits>

#include "PaintFixtures.h"
#include "scene/FlyingEffects.h"
#include "scene/MapScene.h"

using namespace paint_test;

namespace {

class PersonDrawTest : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        LoadShared();
    }
    // Puts perform `id` into effect slot i.
    void Effect(Person& p, int i, int32_t id, int mflag, int layer) {
        p.magic[i] = Slot(id);
        p.mcount[i] = 3;
        p.mflag[i] = mflag;
        p.magic_layer[i] = layer;
    }
    // Points: A inside every effect and the body, B inside the open-task mark
    // and the body only, S on the shadow only, R on the ring only.
    static constexpr int kAx = 32, kAy = 37, kBx = 29, kBy = 35, kShadowX = 28, kShadowY = 40, kRingX = 25, kRingY = 40;
};

TEST_F(PersonDrawTest, BodyLiesOnItsShadow) {
    Person& p = Figure(7);
    Redraw(p);
    EXPECT_EQ(Rgb(32, 39), kRed);  // body and shadow overlap: the body was drawn first
    EXPECT_EQ(Rgb(kShadowX, kShadowY), kBlue);
    EXPECT_EQ(Covered(kAx, 29), 0);  // above the figure
    EXPECT_EQ(p.moved, 0);
    EXPECT_EQ(g_personPaint.drawn_actor_count, 1);
}

TEST_F(PersonDrawTest, FrontEffectsAndTaskMarks) {
    struct Slot {
        int32_t id;
        int mflag, layer;
    };
    struct Case {
        const char* name;
        std::vector<Slot> slots;
        uint32_t atA, atB;
    };
    const Case cases[] = {
        {"open mark repeating", {{9003, 2, 2}}, kYellow, kYellow},
        {"done mark wins over the open mark", {{9003, 2, 2}, {9004, 2, 2}}, kCyan, kRed},
        {"done mark before the open mark", {{9004, 2, 2}, {9003, 2, 2}}, kCyan, kRed},
        {"open mark playing once is not drawn", {{9003, 1, 2}}, kRed, kRed},
        {"open mark lies behind other front effects", {{9003, 2, 2}, {9001, 2, 2}}, kMagenta, kYellow},
        {"effect behind the body", {{9001, 2, 1}}, kRed, kRed},
        {"effect in front of the body", {{9001, 2, 2}}, kMagenta, kRed},
        {"inactive slot", {{9001, 0, 2}}, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Figure(7);
        for (size_t i = 0; i < c.slots.size(); ++i)
            Effect(p, int(i), c.slots[i].id, c.slots[i].mflag, c.slots[i].layer);
        Redraw(p);
        EXPECT_EQ(Rgb(kAx, kAy), c.atA);
        EXPECT_EQ(Rgb(kBx, kBy), c.atB);
    }
}

TEST_F(PersonDrawTest, EffectBehindIsCoveredByTheBody) {
    Person& p = Figure(7);
    Effect(p, 0, 9003, 2, 0);
    Redraw(p);
    EXPECT_EQ(Rgb(kBx, kBy), kRed);
    EXPECT_EQ(Rgb(34, 39), kRed);  // over the shadow too: effects behind come last
}

TEST_F(PersonDrawTest, BodyModes) {
    struct Case {
        uint8_t hidden2;
        int32_t alpha;
        int covered;
    };
    const Case cases[] = {{0, -1, 255}, {0, 77, 77}, {1, -1, 150}, {1, 200, 150}, {0, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hidden2 " << int(c.hidden2) << " alpha " << c.alpha);
        Person& p = Figure(7);
        p.hidden2 = c.hidden2;
        p.alpha = c.alpha;
        Redraw(p);
        EXPECT_NEAR(Covered(32, 33), c.covered, 2);
    }
}

TEST_F(PersonDrawTest, PaletteModeUsesTheLayerPalette) {
    Person& p = Figure(7);
    for (uint16_t& c : p.palette[0]) c = RgbToPixel(kGreen);
    Redraw(p);
    EXPECT_EQ(Rgb(32, 33), kGreen);
}

TEST_F(PersonDrawTest, ArrivalShowsOnlyTheEffectAndLabels) {
    Person& p = Figure(7);
    std::strcpy(p.charname, "x");
    p.pre_magic[0] = Slot(9004);
    p.pre_mcount[0] = 0;  // from a record: counts as 1
    p.pre_tick[0] = 1;
    p.dodge_age[0] = 1;
    Redraw(p);
    EXPECT_EQ(Rgb(kAx, kAy), kCyan);
    EXPECT_EQ(Covered(kBx, kBy), 0);
    EXPECT_EQ(Covered(kShadowX, kShadowY), 0);
    EXPECT_EQ(p.dodge_age[0], 2);
}

TEST_F(PersonDrawTest, HiddenPlayersShowOnlyTheirStall) {
    g_personPaint.stall[0][1] = LoadPicture<TcbImage>("fx/sell2.tcb");
    // The stall sign stands 120 pixels above the name base: move the view so
    // that it lies on the canvas (the body is then below it).
    g_personScene.view_base_y += 140;
    canvas_.Create(kW, 200);
    struct Case {
        int8_t is_player;
        bool body;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(int(c.is_player));
        g_personScene.show_players = 0;
        Person& p = Figure(7);
        p.is_player = c.is_player;
        p.shopflag = 1;
        std::memcpy(p.shopname, "ab", 2);
        Redraw(p);
        EXPECT_EQ(Covered(32, kSy + 140 - 5) == 255, c.body);
        // Two bytes: 16 pixels of 4-pixel middle pieces from X - 8 at Y - 5.
        const int signY = kSy - 302 + 182 + 140 - 5;
        EXPECT_EQ(Rgb(kSx - 8, signY), kGreen);
        EXPECT_EQ(Rgb(kSx + 7, signY + 5), kGreen);
        EXPECT_EQ(Covered(kSx + 8, signY), 0);
    }
}

TEST_F(PersonDrawTest, AfterImageCopies) {
    struct Case {
        int32_t alpha;
        int first, third;
    };
    for (const Case c : {Case{50, 30, 0}, Case{70, 50, 10}, Case{20, 0, 0}}) {
        SCOPED_TRACE(c.alpha);
        Person& p = Figure(7);
        p.cType = 64;
        p.alpha = c.alpha;
        p.deltay = 1;
        p.end_y = p.y + 1;
        p.CountChar = 1000;
        Redraw(p);
        // The copies lie 30, 28 and 26 pixels up; each is 10 rows tall.
        EXPECT_NEAR(Covered(32, 0), c.first, 2);
        EXPECT_NEAR(Covered(32, 13), c.third, 2);
        EXPECT_NEAR(Covered(32, 35), c.alpha, 2);
    }
}

TEST_F(PersonDrawTest, AfterImageStandingStillHasNoCopies) {
    Person& p = Figure(7);
    p.cType = 64;
    p.alpha = 100;
    p.end_y = p.y + 1;
    p.CountChar = 1000;
    p.frame_base = 0;  // no division by a zero step length either
    Redraw(p);
    EXPECT_EQ(Covered(32, 0), 0);
    p.deltay = 1;
    Redraw(p);
    EXPECT_GT(Covered(32, 12), 0);
}

TEST_F(PersonDrawTest, RushTrail) {
    Person& p = Figure(7);
    p.rush = 1;
    p.rush_bx = p.x;
    p.rush_by = p.y;
    p.rush_index = 0;  // no copy laid yet
    Redraw(p);
    EXPECT_EQ(Covered(32, 33), 255);
    p.rush_index = 2;
    p.rush_x[0] = -12;
    p.rush_alpha[0] = 100;
    p.rush_x[1] = 12;
    p.rush_alpha[1] = 40;
    Redraw(p);
    EXPECT_NEAR(Covered(20, 33), 100, 2);
    EXPECT_NEAR(Covered(44, 33), 40, 2);
    EXPECT_EQ(p.rush_alpha[0], 100);  // the trail fades in processing, not here
    p.rush_index = 99;                // out of range: at most ten copies
    Redraw(p);
    EXPECT_EQ(Covered(32, 33), 255);
}

TEST_F(PersonDrawTest, EffectTicksPerFrameZero) {
    // Ticks per frame come from records; 0 counts as 1.
    Person& p = Figure(7);
    Effect(p, 0, 9001, 2, 2);
    p.mcount[0] = 0;
    p.magic_tick[0] = 1;
    Redraw(p);
    EXPECT_EQ(Rgb(kAx, kAy), kMagenta);
    // Departure effects lie in front of the effect slots.
    p.next_magic[0] = Slot(9003);
    p.next_mcount[0] = 0;
    p.next_tick[0] = 1;
    Redraw(p);
    EXPECT_EQ(Rgb(kAx, kAy), kYellow);
}

TEST_F(PersonDrawTest, Rings) {
    struct Case {
        const char* name;
        uint8_t cType;
        int is_trans;
        bool target, selected;
        uint32_t colour;
        int covered;
    };
    const Case cases[] = {
        {"pointer over a monster", 0, 1, false, false, kMagenta, 150},
        {"pointer over an NPC", 128, 1, false, false, kCyan, 150},
        {"target", 0, 0, true, false, kMagenta, 255},
        {"selected", 128, 0, false, true, kMagenta, 255},
        {"none", 0, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Figure(7);
        p.cType = c.cType;
        p.is_trans = c.is_trans;
        p.selected = c.selected;
        g_personPaint.actor_target = c.target ? &p : nullptr;
        g_personPaint.actor_target_id = 7;
        Redraw(p);
        EXPECT_NEAR(Covered(kRingX, kRingY), c.covered, 2);
        if (c.covered == 255) {
            EXPECT_EQ(Rgb(kRingX, kRingY), c.colour);
        }
        if (c.covered) {
            EXPECT_EQ(p.marker_tick, 1);
        }
    }
}

TEST_F(PersonDrawTest, RingTickWraps) {
    Person& p = Figure(7);
    p.selected = 1;
    p.marker_tick = 18;  // three frames of six ticks
    Redraw(p);
    EXPECT_EQ(p.marker_tick, 1);
    EXPECT_EQ(p.last_marker_frame, 0);
}

TEST_F(PersonDrawTest, TargetRingNeedsTheSameId) {
    Person& p = Figure(7);
    g_personPaint.actor_target = &p;
    g_personPaint.actor_target_id = 8;  // the entry was reused by another actor
    Redraw(p);
    EXPECT_EQ(Covered(kRingX, kRingY), 0);
}

TEST_F(PersonDrawTest, GroundItemSparkle) {
    g_itemIcons[5] = LoadPicture<TcbImage>("fx/icon.tcb");
    Person& p = Make(9, 30, 30);
    p.iFlag = 3;
    p.item_icon = 5;
    for (int tick = 0; tick < 60; ++tick) {
        SCOPED_TRACE(tick);
        ASSERT_EQ(p.sparkle_tick, tick);
        Redraw(p);
        const bool sparkle = tick < 40;
        // Entry 1 is drawn first and lies on top.
        EXPECT_EQ(Rgb(32, 37), sparkle ? kYellow : kGreen);
        // Its frame k is 5 + k pixels wide, anchored 2 to the left.
        if (sparkle) {
            EXPECT_EQ(Covered(34 + tick / 4, 38), 255);
            EXPECT_EQ(Covered(35 + tick / 4, 38), 0);
        }
    }
    struct Case {
        int rand;
        int32_t after;
    };
    for (const Case c : {Case{2, 0}, Case{3, 40 + 32 * 3}, Case{9, 40 + 32 * 9}}) {
        SCOPED_TRACE(c.rand);
        person_test::g_randValue = c.rand;
        p.sparkle_tick = 511;
        Redraw(p);
        EXPECT_EQ(p.sparkle_tick, c.after);
    }
    g_itemIcons[5].reset();
}

TEST_F(PersonDrawTest, GroundItemIcons) {
    g_itemIcons[5] = LoadPicture<TcbImage>("fx/icon.tcb");
    struct Case {
        int32_t icon;
        int is_trans;
        int covered;
    };
    const Case cases[] = {{5, 0, 255}, {5, 1, 191}, {6, 0, 0}, {-1, 0, 0}, {kItemIconCount, 0, 0}, {INT_MIN, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        Person& p = Make(9, 30, 30);
        p.iFlag = 3;
        p.sparkle_tick = 100;
        p.item_icon = c.icon;
        p.is_trans = c.is_trans;
        Redraw(p);
        EXPECT_NEAR(Covered(32, 37), c.covered, 2);
    }
    g_itemIcons[5].reset();
}

TEST_F(PersonDrawTest, FlyingEffects) {
    Person& p = Make(9, 30, 30);
    p.iFlag = 4;
    p.rush_bx = 30;
    p.rush_by = 30;
    p.magic[0] = -2;
    g_flyingEffects.Release();
    Redraw(p);
    EXPECT_TRUE(Blank());  // the shared set is not loaded
    // The set the launch loads is the one the drawing uses.
    g_flyingEffects.UseRushSet(LoadPicture<TcpSpriteSet>("char/body.tcp"));
    p.LastDir = 20;
    p.cur_frame = -4;
    Redraw(p);
    EXPECT_EQ(p.LastDir, 7);
    EXPECT_EQ(p.cur_frame, 0);
    EXPECT_EQ(Rgb(32, 5), kRed);  // 32 pixels higher than a figure
    struct Case {
        int32_t frame;
        bool drawn;
    };
    for (const Case c : {Case{1, true}, Case{15, false}, Case{16, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.frame);
        p.magic[0] = Slot(9001);
        p.LastDir = c.frame;
        Redraw(p);
        EXPECT_EQ(!Blank(), c.drawn);
    }
    g_flyingEffects.Release();
}

TEST_F(PersonDrawTest, LevelUpAndGainLabelsRunTheirAges) {
    Person& p = Figure(7);
    p.iFlag = 1;
    role_.level_up_flag = 1;
    role_.exp_gain_flag = 1;
    role_.exp_gain = 12;
    int frames = 0;
    while (role_.level_up_flag && frames < 500) {
        Redraw(p);
        ++frames;
    }
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(role_.exp_gain_flag, 0);
    EXPECT_EQ(g_personPaint.level_up_age, 0);
    EXPECT_EQ(g_personPaint.exp_gain_age, 0);
}

TEST_F(PersonDrawTest, DodgeLabels) {
    Person& p = Figure(7);
    p.dodge_age[3] = 1;
    int frames = 0;
    while (p.dodge_age[3] != 0 && frames < 500) {
        Redraw(p);
        ++frames;
    }
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(p.dodge_age[0], 0);  // free entries stay free
}

TEST_F(PersonDrawTest, PetGainNumber) {
    Person& p = Figure(7);
    role_.pet_count = 2;
    role_.pets[1][0] = 7;
    role_.pets[1][25] = 30;
    for (int i = 0; i <= 100; ++i) Redraw(p);
    EXPECT_EQ(role_.pets[1][25], 0);
    role_.pet_count = 99;  // more than the four entries: only those are read
    role_.pets[3][0] = 7;
    role_.pets[3][25] = 5;
    Redraw(p);
    EXPECT_EQ(g_personPaint.pet_gain_age, 1);
}

TEST_F(PersonDrawTest, FreeEntryDrawsNothing) {
    Person& p = Figure(7);
    p.id = -1;
    Redraw(p);
    EXPECT_TRUE(Blank());
    EXPECT_EQ(g_personPaint.drawn_actor_count, 1);
}

TEST_F(PersonDrawTest, LimitsClampTheFrame) {
    Person& p = Figure(7);
    p.cur_dir = 12;
    p.cur_frame = 40;
    Redraw(p);
    EXPECT_EQ(p.cur_dir, 7);
    EXPECT_EQ(p.cur_frame, 7);
    EXPECT_EQ(p.last_frame, 7);
}

TEST_F(PersonDrawTest, CharacterTestMode) {
    Person& p = Figure(7);
    p.iFlag = 1;
    g_personPaint.char_test_mode = 2;
    p.selected = 1;
    Redraw(p);
    EXPECT_EQ(Rgb(32, 33), kRed);
    EXPECT_EQ(Rgb(kShadowX, kShadowY), kBlue);
    EXPECT_EQ(Covered(kRingX, kRingY), 0);  // nothing else in this mode
}

}  // namespace

namespace {

// The direct ground (no pre-rendering) starts with the effects behind the
// actors: slots of layers 0 and 1 after their 9 lead ticks.
TEST_F(PersonDrawTest, GroundEffectsOfTheDirectGround) {
    GameMap& map = person_test::SharedMap();
    const int saved[4] = {map.view_tx, map.view_ty, map.origin_px, map.origin_py};
    // Cell (30, 30) lands at (32, 16): 32 (x - ty - tx + y + 3), 16 (x - y - tx + ty + 5).
    map.view_tx = 33;
    map.view_ty = 29;
    map.origin_px = map.origin_py = 0;
    struct Case {
        const char* name;
        int mflag, layer, tick, mcount, iflag;
        bool drawn;
    };
    const Case cases[] = {
        {"second frame", 2, 1, 12, 3, 2, true},
        {"layer 0", 2, 0, 9, 3, 2, true},
        {"a tick count of 0 counts as 1", 2, 1, 10, 0, 2, true},
        {"still in its lead ticks", 2, 1, 8, 3, 2, false},
        {"past the last frame", 2, 1, 15, 3, 2, false},
        {"in front of the figure", 2, 2, 12, 3, 2, false},
        {"inactive slot", 0, 1, 12, 3, 2, false},
        {"a ground item", 2, 1, 12, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person& p = Make(7, 30, 30);
        p.iFlag = c.iflag;
        Effect(p, 0, 9001, c.mflag, c.layer);
        p.magic_tick[0] = c.tick;
        p.mcount[0] = c.mcount;
        canvas_.Reset();
        MapScene::DrawGroundEffects(canvas_, map);
        EXPECT_EQ(!Blank(), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(Rgb(32, 14), kMagenta);
        }
        p.Leave();
    }
    map.view_tx = saved[0];
    map.view_ty = saved[1];
    map.origin_px = saved[2];
    map.origin_py = saved[3];
}

}  // namespace
