// The map drawing's per-frame actor step and what floats over the actors: the
// hover label, the selected target's life bar and every name while Alt is held.
#include <gtest/gtest.h>

#include <functional>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PaintFixtures.h"
#include "engine/FontFaces.h"
#include "engine/WFont.h"
#include "scene/MapOverlays.h"
#include "scene/MapScene.h"
#include "scene/SceneryCache.h"

using namespace paint_test;
using person_test::SharedMap;

namespace {

// ---------------------------------------------------------------- actor step

class ActorStepTest : public PaintFixture {};

TEST_F(ActorStepTest, EachLiveActorStepsOnceAndTheRestAreSkipped) {
    struct Case {
        const char* what;
        int32_t id;
        int cloth, hair, iFlag;
        bool no_draw_cell, is_hero;
        int processed, special;
        bool stamped;
    };
    const Case cases[] = {
        {"an actor", 5, 0, 0, 2, false, false, 1, 0, true},
        {"an actor with id 0 (leaving)", 0, 0, 0, 2, false, false, 1, 0, true},
        {"a free entry", -1, 0, 0, 2, false, false, 0, 0, false},
        {"no draw cell", 6, 0, 0, 2, true, false, 0, 0, false},
        {"a special model that moves", 7, 100, 50, 2, false, false, 0, 1, true},
        {"a special model that stands", 8, 100, 49, 2, false, false, 0, 0, true},
        {"a flying effect in cloth 100", 9, 100, 10, 4, false, false, 1, 0, true},
        {"the player's own figure", 10, 0, 0, 1, false, true, 0, 0, false},
    };
    Person* pool[kPersonPoolSize] = {};
    std::vector<Person*> made;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Person& p = Make(c.id, 30, 30);
        p.cloth = c.cloth;
        p.hair = c.hair;
        p.iFlag = c.iFlag;
        if (c.no_draw_cell) p.cur_x2 = -1;
        p.if_blit = 1;
        pool[3 * i + 1] = &p;  // null entries between them
        made.push_back(&p);
    }
    std::map<Person*, int> processed, special;
    ActorStep step;
    step.stamp = 77;
    step.frame_ms = 16;
    step.hero = made.back();
    step.process = [&](Person& p, WCanvas*, int ms) {
        EXPECT_EQ(ms, 16);
        ++processed[&p];
    };
    step.special = [&](Person& p, WCanvas*) { ++special[&p]; };
    step.Run(pool, kPersonPoolSize, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(processed[made[i]], cases[i].processed);
        EXPECT_EQ(special[made[i]], cases[i].special);
        EXPECT_EQ(made[i]->if_blit, cases[i].stamped ? 77 : 1);
    }
}

// Without hooks the actor's own processing runs: a townsperson given steps by
// the server walks across the map.
TEST_F(ActorStepTest, QueuedStepsMoveAPooledActor) {
    const std::vector<uint8_t> eight = person_test::SpriteSet(8, 8);
    packs_.push_back(std::make_unique<picture_test::MemoryPack>(
        "char/c10000.dat",
        picture_test::MemoryPack::Members{{"char/c10000/99/01.tcp", eight}, {"char/c10000/99/02.tcp", eight}}));
    Person& p = Make(12, 30, 30, 5);
    p.cloth = 10000;
    p.weapon = 60;
    p.LoadImages();
    p.QueueSteps("1111", 4);
    const int goal_x = p.end_x, goal_y = p.end_y;
    ASSERT_FALSE(goal_x == 30 && goal_y == 30);
    ActorStep step;
    for (int frame = 0; frame < 400 && !(p.x == goal_x && p.y == goal_y); ++frame) {
        step.stamp = frame;
        step.Run(g_persons, kPersonPoolSize, nullptr);
    }
    EXPECT_EQ(p.x, goal_x);
    EXPECT_EQ(p.y, goal_y);
}

TEST(FrameTime, AverageOfTheSamplesFollowsTheRecentFrames) {
    struct Case {
        uint32_t sum;
        int samples;
        int average;
        uint32_t sum_after;
        int samples_after;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},        {500, 0, 0, 500, 0},       {100, 10, 10, 100, 10}, {399, 19, 21, 399, 19},
        {400, 20, 20, 380, 19}, {4200, 21, 200, 4000, 20}, {7, -3, 0, 7, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sum << "/" << c.samples);
        uint32_t sum = c.sum;
        int samples = c.samples;
        EXPECT_EQ(TakeFrameTime(sum, samples), c.average);
        EXPECT_EQ(sum, c.sum_after);
        EXPECT_EQ(samples, c.samples_after);
    }
}

TEST(LifeBar, EmptyPiecesByLifeBar) {
    struct Case {
        int32_t life_bar;
        int empty;
    };
    const Case cases[] = {{50, 0}, {25, 18}, {0, 35},  {1, 35},      {2, 34},
                          {51, 0}, {900, 0}, {-5, 35}, {INT_MAX, 0}, {INT_MIN, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life_bar);
        EXPECT_EQ(LifeBarEmptyPieces(c.life_bar), c.empty);
    }
}

// ---------------------------------------------------------------- overlays

std::unique_ptr<WFont> MakeFont(int height, int width) {
    HFONT desc = CreateFontA(height, width, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc, 0, 1024));
    DeleteObject(desc);
    return f;
}

class MapOverlaysTest : public PaintFixture {
protected:
    // The hero stands on (30, 30); the cell right of it has its anchor at (kX, kY).
    static constexpr int kX = 148, kY = 150;
    static constexpr int kSize = 320;

    void SetUp() override {
        PaintFixture::SetUp();
        canvas_.Create(kSize, kSize);
        name_ = MakeFont(13, 6);
        outline_ = MakeFont(13, 6);
        g_personPaint.name_font = name_.get();
        g_personPaint.name_outline_font = outline_.get();
        // Frames blue, empty pieces red (players and monsters alike).
        for (int k : {0, 2}) {
            g_personScene.bar_pictures[k] = LoadPicture<TcbImage>("fx/bar_frame.tcb");
            g_personScene.bar_pictures[k + 1] = LoadPicture<TcbImage>("fx/bar_column.tcb");
        }
        hero_ = &Make(1, 30, 30);
        hero_->iFlag = 1;
        hero_->is_player = 2;
        std::strcpy(hero_->charname, "Me");
        box_.Create(8, 16);
        box_.Clear(0);
    }
    void TearDown() override {
        g_personPaint = PersonPaint{};
        name_.reset();
        outline_.reset();
        PaintFixture::TearDown();
    }
    MapOverlays Overlays() {
        MapOverlays o{SharedMap()};
        o.hero = hero_;
        o.view_base_x = kX - 48 - 430;
        o.view_base_y = kY - 214;
        // The player's own place: 100 pixels left of the right-hand cell.
        o.view_x = kX - 48 - 430;
        o.view_y = kY - 214;
        o.name_box = &box_;
        return o;
    }
    Person& Actor(int32_t id, int x, int y, int8_t isPlayer, const char* name) {
        Person& p = Make(id, x, y);
        p.is_player = isPlayer;
        std::strcpy(p.charname, name);
        return p;
    }
    bool Ink(int x0, int x1, int y0, int y1) const {
        for (int y = std::max(y0, 0); y < std::min(y1, kSize); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kSize); ++x)
                if (Covered(x, y)) return true;
        return false;
    }
    bool Empty() const { return !Ink(0, kSize, 0, kSize); }
    // Top row with ink in columns [x0, x1), or -1.
    int TopInk(int x0, int x1) const {
        for (int y = 0; y < kSize; ++y)
            if (Ink(x0, x1, y, y + 1)) return y;
        return -1;
    }
    // Name line of an anchor (rows above it) and its bar (the row of it).
    bool NameAt(int ax, int ay) const { return Ink(ax - 30, ax + 30, ay - 14, ay - 1); }
    bool BarAt(int ax, int ay) const { return Covered(ax - 19 + 34, ay) == 255; }

    std::unique_ptr<WFont> name_, outline_;
    Person* hero_ = nullptr;
    WBitmap box_;
};

TEST_F(MapOverlaysTest, HoverLabelPlacement) {
    struct Case {
        const char* what;
        int8_t is_player;
        int iFlag, mount, is_trans;
        int32_t id;
        uint8_t cType, if_die;
        bool shown, bar;
        int dy;  // the name line and bar rise while riding
    };
    const Case cases[] = {
        {"another player", 1, 2, 0, 1, 5, 0, 0, true, true, 0},
        {"a team member", 2, 2, 0, 1, 5, 0, 0, true, true, 0},
        {"riding", 1, 2, 1, 1, 5, 0, 0, true, true, -50},
        {"a monster: off the screen", 0, 2, 0, 1, 5, 0, 0, false, false, 0},
        {"an NPC: off the screen", 0, 2, 0, 1, 5, 128, 0, false, false, 0},
        {"not highlighted", 1, 2, 0, 0, 5, 0, 0, false, false, 0},
        {"id 0", 1, 2, 0, 1, 0, 0, 0, false, false, 0},
        {"a dying player: bar only", 1, 2, 0, 1, 5, 0, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person& p = Actor(c.id, 31, 30, c.is_player, "Kim");
        p.iFlag = c.iFlag;
        p.mount = c.mount;
        p.is_trans = c.is_trans;
        p.cType = c.cType;
        p.if_die = c.if_die;
        p.life_bar = 0;
        MapOverlays o = Overlays();
        o.hover = &p;
        canvas_.Reset();
        o.Draw(canvas_);
        if (!c.shown && !c.bar) {
            EXPECT_TRUE(Empty());
            continue;
        }
        // Riding, the name goes 50 higher than the bar's 50: both at dy.
        EXPECT_EQ(NameAt(kX, kY + (c.mount ? -50 : 0)), c.shown);
        EXPECT_EQ(BarAt(kX, kY + c.dy), c.bar);
        if (c.bar) {
            EXPECT_EQ(Rgb(kX - 19 + 10, kY + c.dy), kRed);  // empty at 0
        }
    }
}

TEST_F(MapOverlaysTest, OwnFigureHoverLabelAtItsFixedPlace) {
    hero_->is_trans = 1;
    hero_->life_bar = 50;
    hero_->deltax = 20;  // mid-step: the player's own label does not follow it
    MapOverlays o = Overlays();
    o.hover = hero_;
    o.Draw(canvas_);
    const int ax = o.view_x + 430, ay = o.view_y + 214;
    EXPECT_TRUE(NameAt(ax, ay));
    EXPECT_TRUE(BarAt(ax, ay));
    EXPECT_EQ(Rgb(ax - 19 + 10, ay), kBlue);  // a full bar: no empty piece
}

TEST_F(MapOverlaysTest, HoverBarAboveFiftyIsFull) {
    Person& p = Actor(5, 31, 30, 1, "Kim");
    p.is_trans = 1;
    p.life_bar = 80;
    MapOverlays o = Overlays();
    o.hover = &p;
    o.Draw(canvas_);
    EXPECT_TRUE(BarAt(kX, kY));
    for (int col : {0, 17, 34}) EXPECT_EQ(Rgb(kX - 19 + col, kY), kBlue) << col;
}

TEST_F(MapOverlaysTest, GroundItemHoverNameSitsOnItsBox) {
    Person& item = Actor(9, 31, 30, 0, "Axe");
    item.iFlag = 3;
    item.is_trans = 1;
    MapOverlays o = Overlays();
    o.hover = &item;
    o.Draw(canvas_);
    const int y = kY - 214 + 302;
    EXPECT_TRUE(Ink(kX - 20, kX + 20, y, y + 14));
    EXPECT_GT(item.name_width, 0);
    // The box below the glyphs, translucent, centred on the item.
    const int half = 4 * ((item.name_width + 7) / 8);
    EXPECT_GT(Covered(kX, y + 15), 0);
    EXPECT_LT(Covered(kX, y + 15), 255);
    EXPECT_GT(Covered(kX - half, y + 15), 0);
    EXPECT_EQ(Covered(kX - half - 1, y + 15), 0);
    EXPECT_EQ(Covered(kX + half, y + 15), 0);
    EXPECT_FALSE(Ink(0, kSize, 0, y));  // nothing of an actor's label
}

TEST_F(MapOverlaysTest, TargetBarOnlyForTheLiveSelectedTarget) {
    struct Case {
        const char* what;
        int32_t life_bar;
        int32_t selected_id;
        uint8_t cType, if_die, hidden;
        int8_t is_player;
        bool bar;
        int first_empty;  // column of the first empty piece
    };
    const Case cases[] = {
        {"full", 50, 5, 0, 0, 0, 0, true, 35},
        {"half", 25, 5, 0, 0, 0, 0, true, 17},
        {"empty", 0, 5, 0, 0, 0, 0, true, 0},
        {"above 50: no bar", 51, 5, 0, 0, 0, 0, false, 0},
        {"another actor took the entry", 25, 4, 0, 0, 0, 0, false, 0},
        {"dying", 25, 5, 0, 1, 0, 0, false, 0},
        {"hidden", 25, 5, 0, 0, 1, 0, false, 0},
        {"an NPC", 25, 5, 128, 0, 0, 0, false, 0},
        {"a player in NPC clothes", 25, 5, 128, 0, 0, 1, true, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person& p = Actor(5, 31, 30, c.is_player, "Wolf");
        p.life_bar = c.life_bar;
        p.cType = c.cType;
        p.if_die = c.if_die;
        p.hidden2 = c.hidden;
        MapOverlays o = Overlays();
        o.target = &p;
        o.target_id = c.selected_id;
        canvas_.Reset();
        o.Draw(canvas_);
        EXPECT_EQ(BarAt(kX, kY), c.bar);
        if (c.bar) {
            if (c.first_empty > 0) {
                EXPECT_EQ(Rgb(kX - 19 + c.first_empty - 1, kY), kBlue);
            }
            if (c.first_empty < 35) {
                EXPECT_EQ(Rgb(kX - 19 + c.first_empty, kY), kRed);
            }
        }
        EXPECT_FALSE(NameAt(kX, kY));  // the bar alone
        p.Leave();
    }
    // Out of the 21 x 31 cells around the player: no bar.
    Person& far = Actor(7, 41, 30, 0, "Far");
    far.life_bar = 10;
    MapOverlays o = Overlays();
    o.view_base_x -= 48 * 10;  // where it would show
    o.target = &far;
    o.target_id = 7;
    canvas_.Reset();
    o.Draw(canvas_);
    EXPECT_TRUE(Empty());
}

TEST_F(MapOverlaysTest, AllNamesWhileAltIsHeld) {
    Person& monster = Actor(5, 31, 30, 0, "Wolf");
    monster.life_bar = 25;
    Person& npc = Actor(6, 33, 30, 0, "Smith");
    npc.cType = 128;
    Person& ghost = Actor(8, 31, 28, 1, "Ghost");
    ghost.hidden2 = 1;
    hero_->hidden2 = 1;  // the player is always named
    Person& item = Actor(9, 32, 29, 0, "Axe");
    item.iFlag = 3;
    MapOverlays o = Overlays();
    o.Draw(canvas_);
    EXPECT_TRUE(Empty());  // Alt not held

    o.alt = true;
    canvas_.Reset();
    o.Draw(canvas_);
    EXPECT_TRUE(NameAt(kX, kY));
    EXPECT_TRUE(BarAt(kX, kY));
    EXPECT_TRUE(NameAt(kX + 96, kY));
    EXPECT_FALSE(BarAt(kX + 96, kY));  // an NPC has no bar
    EXPECT_FALSE(NameAt(kX, kY + 64));
    EXPECT_TRUE(NameAt(o.view_x + 430, o.view_y + 214));
    // A ground item listed in its cell: at its cell without offsets.
    const int iy = 32 + o.view_base_y + 302;
    EXPECT_TRUE(Ink(kX + 48 - 20, kX + 48 + 20, iy, iy + 14));
}

// While the other players are hidden nothing of theirs floats over the map: no
// target bar, no hover label, no name in the all-names view; monsters and the
// player keep theirs.
TEST_F(MapOverlaysTest, HiddenPlayersLeaveNoNameOrBar) {
    Person& other = Actor(5, 31, 30, 1, "Tobin");
    other.life_bar = 25;
    other.is_trans = 1;
    Person& monster = Actor(6, 33, 30, 0, "Wolf");
    monster.life_bar = 25;
    g_personScene.show_players = 0;
    struct Case {
        const char* what;
        std::function<void(MapOverlays&)> set;
    };
    const Case cases[] = {
        {"target bar", [&](MapOverlays& o) { o.target = &other, o.target_id = 5; }},
        {"hover label", [&](MapOverlays& o) { o.hover = &other; }},
        {"all names", [&](MapOverlays& o) { o.alt = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapOverlays o = Overlays();
        c.set(o);
        canvas_.Reset();
        o.Draw(canvas_);
        EXPECT_FALSE(NameAt(kX, kY));
        EXPECT_FALSE(BarAt(kX, kY));
    }
    MapOverlays o = Overlays();
    o.alt = true;
    canvas_.Reset();
    o.Draw(canvas_);
    EXPECT_TRUE(BarAt(kX + 96, kY));                      // the monster's
    EXPECT_TRUE(NameAt(o.view_x + 430, o.view_y + 214));  // the player's own
    g_personScene.show_players = 1;
    canvas_.Reset();
    o.Draw(canvas_);
    EXPECT_TRUE(BarAt(kX, kY));
}

// After a map change the player stands in no cell list until his first step:
// the all-names view names him all the same, in his own cell's turn, so that a
// nearer neighbour's long name puts his as far up as when he is listed.
TEST_F(MapOverlaysTest, ThePlayerIsNamedWhetherOrNotHisCellListsHim) {
    struct Case {
        const char* what;
        bool listed, neighbour;
    };
    const Case cases[] = {
        {"listed, alone", true, false},
        {"after a map change, alone", false, false},
        {"listed, beside a long name", true, true},
        {"after a map change, beside a long name", false, true},
    };
    std::strcpy(hero_->charname, "Wanderer Ayla");
    hero_->life_bar = 60;
    int liftBeside[2] = {-1, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_personPaint = PersonPaint{};
        g_personPaint.name_font = name_.get();
        g_personPaint.name_outline_font = outline_.get();
        SharedMap().RemoveFromCell(30, 30, hero_);
        if (c.listed) SharedMap().AddToCell(30, 30, hero_, 1);
        Person* next = c.neighbour ? &Actor(6, 31, 30, 1, "Innkeeper Mira") : nullptr;
        if (next) next->life_bar = 60;
        MapOverlays o = Overlays();
        o.alt = true;
        canvas_.Reset();
        o.Draw(canvas_);
        const int lift = g_personPaint.LiftOf(hero_, false);
        EXPECT_TRUE(NameAt(o.view_x + 430, o.view_y + 214 - lift));
        if (c.neighbour) {
            EXPECT_GT(lift, 0) << "the player's name runs through his neighbour's";
            liftBeside[c.listed ? 1 : 0] = lift;
            next->Leave();
        } else {
            EXPECT_EQ(lift, 0);
        }
    }
    EXPECT_EQ(liftBeside[0], liftBeside[1]);
}

// A stall keeper's name and title in the all-names view stand above the sign
// over the stall, not over its words; without a stall they keep their place.
TEST_F(MapOverlaysTest, AStallKeepersNameStandsAboveTheStallSign) {
    Person& keeper = Actor(6, 31, 30, 1, "Lina");
    keeper.life_bar = 60;
    std::strcpy(keeper.title, "Herbalist");
    MapOverlays o = Overlays();
    o.alt = true;
    // The sign stands where the scene's actors stand.
    g_personScene.view_base_x = o.view_base_x;
    g_personScene.view_base_y = o.view_base_y;
    o.Draw(canvas_);
    EXPECT_EQ(g_personPaint.LiftOf(&keeper, false), 0);

    std::strcpy(keeper.shopname, "Lina's Herbs");
    keeper.shopflag = 1;
    g_personPaint.NewLabelFrame();
    canvas_.Reset();
    o.Draw(canvas_);
    // The sign's words stand 32 pixels over the name line, its board 5 more.
    const int signTop = kY - 32 - 5;
    EXPECT_EQ(g_personPaint.LiftOf(keeper.shopname, false), 0) << "the sign itself stays over the stall";
    EXPECT_GE(kY - g_personPaint.LiftOf(&keeper, false), 0);
    EXPECT_LE(kY - g_personPaint.LiftOf(&keeper, false), signTop) << "the name runs into the stall sign";
}

// Neighbours' names in the all-names view stand over each other, not through
// each other; the hover label of an actor whose name went up is drawn where
// that name went (in the frame before), not over its neighbour's.
TEST_F(MapOverlaysTest, NeighboursNamesStandOverEachOther) {
    Person& near = Actor(5, 32, 30, 1, "Wanderer Ayla");
    Person& next = Actor(6, 31, 30, 1, "Innkeeper Mira");
    near.life_bar = next.life_bar = 60;
    MapOverlays o = Overlays();
    o.alt = true;
    o.Draw(canvas_);
    const int nextLeft = kX - 20, nearLeft = kX + 48 - near.name_width / 2;
    ASSERT_GT(nearLeft, nextLeft + 8) << near.name_width;
    EXPECT_GT(g_personPaint.LiftOf(&next, false), 0) << near.name_width << " " << next.name_width;
    EXPECT_TRUE(NameAt(kX + 48, kY));
    // Left of the first name nothing of the second is on its own line: it went
    // a name's height up.
    EXPECT_FALSE(Ink(nextLeft, nearLeft - 2, kY - 14, kY - 1));
    EXPECT_TRUE(Ink(nextLeft, nearLeft - 2, kY - 15 - 14, kY - 15));

    g_personPaint.NewLabelFrame();
    canvas_.Reset();
    o.alt = false;
    next.is_trans = 1;
    o.hover = &next;
    o.Draw(canvas_);
    EXPECT_FALSE(Ink(nextLeft, nearLeft - 2, kY - 14, kY - 1));
    EXPECT_TRUE(Ink(nextLeft, nearLeft - 2, kY - 15 - 14, kY - 15));
}

// The item in a cell's extra slot is named one pixel lower than the hover label
// of the same item.
TEST_F(MapOverlaysTest, ExtraSlotItemNameOnePixelBelowItsHoverLabel) {
    people_.push_back(std::make_unique<Person>(false));
    Person& item = *people_.back();
    item.id = 9;
    item.iFlag = 3;
    item.x = 31;
    item.y = 30;
    std::strcpy(item.charname, "Axe");
    item.is_trans = 1;
    MapOverlays o = Overlays();
    o.name_box = nullptr;
    o.hover = &item;
    o.Draw(canvas_);
    const int hover_top = TopInk(kX - 30, kX + 30);
    ASSERT_GT(hover_top, 0);

    SharedMap().AddToCell(31, 30, &item, 2);
    o.hover = nullptr;
    o.alt = true;
    canvas_.Reset();
    o.Draw(canvas_);
    EXPECT_EQ(TopInk(kX - 30, kX + 30), hover_top + 1);
    SharedMap().RemoveFromCell(31, 30, &item);
}

// The depth-ordered scene raises the change flag for an actor that changed or
// moves, and leaves hidden actors out (the player's own figure stays).
TEST_F(MapOverlaysTest, SceneChangeFlagAndHiddenActors) {
    struct Case {
        const char* what;
        uint8_t changed;
        int deltax, step_x;
        bool dirty;
        uint8_t hidden;
        bool own, raised, drawn;
    };
    const Case cases[] = {
        {"still", 0, 0, 0, false, 0, false, false, true},
        {"changed", 1, 0, 0, false, 0, false, true, true},
        {"mid-step", 0, 5, 0, false, 0, false, true, true},
        {"the player mid-step", 0, 0, 3, false, 0, false, true, true},
        {"the window redraws", 0, 0, 0, true, 0, false, true, true},
        {"hidden", 0, 0, 0, false, 1, false, false, false},
        {"the player hidden", 0, 0, 0, false, 1, true, false, true},
    };
    SceneryCache scenery;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person& p = c.own ? *hero_ : Actor(5, 31, 30, 1, "Kim");
        p.changed = c.changed;
        p.deltax = c.deltax;
        p.hidden2 = c.hidden;
        SharedMap().step_offset_x = c.step_x;
        SharedMap().SetViewCenter(30, 30);
        MapScene s{SharedMap(), scenery};
        s.hero = hero_;
        s.dirty = c.dirty;
        int drawn = 0;
        int change = -1;
        s.draw_actor = [&](Person& who, WCanvas& canvas) {
            if (&who != &p) return;
            ++drawn;
            change = canvas.change;
        };
        WCanvas back(64, 64);
        back.all_change = 0;
        s.Draw(back);
        EXPECT_EQ(drawn, c.drawn ? 1 : 0);
        if (c.drawn) {
            EXPECT_EQ(change != 0, c.raised);
        }
        if (c.raised) {
            EXPECT_EQ(p.changed, 0);
        }
        SharedMap().step_offset_x = 0;
        p.hidden2 = 0;
        if (!c.own) p.Leave();
    }
}

}  // namespace
