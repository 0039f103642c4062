// Map drawing: actors and standing scenery in depth order over the ground, the
// scenery frame clock, and the pictures of a still view and of a view after
// scrolling (golden pictures).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "MapDrawFixture.h"
#include "engine/WObject.h"
#include "scene/DebugOverlay.h"
#include "scene/MapScene.h"
#include "scene/Person.h"
#include "support/GoldenPicture.h"

namespace {

using map_draw::MapDrawFixture;
using map_draw::Rgb565;

constexpr uint32_t kActorRgb = 0xE02020;

class MapDrawTest : public MapDrawFixture {
protected:
    void SetUp() override {
        MapDrawFixture::SetUp();
        PaintMap(60, 60, [](int ti, int tj) {
            if (ti >= 28 && ti <= 31) return 2;                          // a road
            if (tj >= 24 && tj <= 27 && ti >= 20 && ti <= 40) return 3;  // a square
            return (ti / 7 + tj / 5) % 7 == 3 ? 4 : 1;                   // ponds in the grass
        });
        hero_ = std::make_unique<Person>();
        hero_->x = 40;
        hero_->y = 30;
    }
    void TearDown() override {
        for (auto& p : people_) map->RemoveFromDrawCell(p->cur_x2, p->cur_y2, p.get());
        people_.clear();
        hero_.reset();
        MapDrawFixture::TearDown();
    }
    // A Person standing on a walking cell, listed in its draw cell.
    Person* Stand(int x, int y) {
        people_.push_back(std::make_unique<Person>());
        Person* p = people_.back().get();
        p->id = int(people_.size());
        p->x = x;
        p->y = y;
        map->AddToDrawCell(x, y, p, 1);
        return p;
    }
    MapScene Scene() {
        MapScene s{*map, *scenery};
        s.ground = ground.get();
        s.hero = hero_.get();
        return s;
    }
    // The screen point of a Person's draw tile (the foot of that tile's scenery).
    void FootOf(const Person& p, int* x, int* y) {
        int ti = 0, tj = 0;
        map->WalkToTile(p.x, p.y, &ti, &tj);
        map_draw::TileCentre(*map, ti, tj, x, y);
        *y -= 1;  // the scenery's foot: Y + 15 of the scene
    }

    std::unique_ptr<Person> hero_;
    std::vector<std::unique_ptr<Person>> people_;
};

TEST_F(MapDrawTest, ActorsAreDrawnRowByRowFromTheBottomAndFromTheRight) {
    map->SetViewCenter(40, 30);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {40, 30}, {38, 33}, {44, 27}, {41, 30}, {39, 24}, {46, 36}, {35, 31}, {42, 29}})
        Stand(x, y);
    std::vector<Person*> order;
    MapScene s = Scene();
    s.hero = nullptr;
    s.draw_actor = [&](Person& p, WCanvas&) { order.push_back(&p); };
    WCanvas back(992, 728);
    s.Draw(back);
    ASSERT_EQ(order.size(), people_.size());
    // Each one is at least as near (lower on screen, or as low and further right)
    // as the next.
    for (size_t k = 1; k < order.size(); ++k) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        FootOf(*order[k - 1], &x0, &y0);
        FootOf(*order[k], &x1, &y1);
        SCOPED_TRACE(k);
        EXPECT_TRUE(y0 > y1 || (y0 == y1 && x0 >= x1)) << x0 << "," << y0 << " before " << x1 << "," << y1;
    }
}

// A Person on the tree's tile is in front of the tree; one tile row higher on
// the screen than the tree it is behind it.
TEST_F(MapDrawTest, ActorInFrontOfItsTilesTreeAndBehindTheRowBelow) {
    map->SetViewCenter(40, 30);
    MapRenderThread& g = Ground(false);
    Person* p = Stand(40, 33);
    int ti = 0, tj = 0;
    map->WalkToTile(40, 33, &ti, &tj);

    struct Case {
        const char* name;
        int tree_i, tree_j;
        bool actor_on_top;
    };
    // Tile (i, j - 1) lies one row lower on the screen than (i, j).
    const Case cases[] = {{"same tile", ti, tj, true}, {"tree a row lower", ti, tj - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceObject(c.tree_i, c.tree_j, map_draw::kTreeGroup, map_draw::kTreeImage);
        g.RebuildNow(map->view_tx, map->view_ty);  // the preload pass caches the tree
        int tx = 0, ty = 0;
        map_draw::TileCentre(*map, c.tree_i, c.tree_j, &tx, &ty);
        // The actor paints a block over the tree's crown.
        MapScene s = Scene();
        s.stamp = 1;
        s.draw_actor = [&](Person& who, WCanvas& canvas) {
            if (&who != p) return;
            WBitmap block(12, 12);
            block.Clear(Rgb565(kActorRgb));
            canvas.SetPos(tx - 6, ty - 50);
            canvas.Draw(block);
        };
        WCanvas back(992, 728);
        s.Draw(back);
        back.Clear(0);
        const uint16_t seen = back.PixelAt(tx, ty - 45);
        EXPECT_EQ(seen == Rgb565(kActorRgb), c.actor_on_top) << seen;
        EXPECT_EQ(seen == Rgb565(0x1E6E28), !c.actor_on_top) << seen;
        map->SetObjWord(c.tree_i, c.tree_j, 0);
    }
}

TEST_F(MapDrawTest, HeroWithoutADrawCellIsStillDrawnOnce) {
    map->SetViewCenter(40, 30);
    hero_->cur_x2 = -1;  // no draw cell on the map
    int drawn = 0;
    MapScene s = Scene();
    s.draw_actor = [&](Person& p, WCanvas&) { drawn += &p == hero_.get(); };
    WCanvas back(992, 728);
    s.Draw(back);
    EXPECT_EQ(drawn, 1);
    // Listed on the map, it is drawn in its place and only there.
    drawn = 0;
    map->AddToDrawCell(40, 30, hero_.get(), 1);
    s.Draw(back);
    EXPECT_EQ(drawn, 1);
    map->RemoveFromDrawCell(hero_->cur_x2, hero_->cur_y2, hero_.get());
}

// Figures that share a draw tile are drawn nearest first, whatever order they
// came into the tile in: the player who steps onto a townsman's cell stands in
// front of him (he was hidden behind the townsman), a thing lying on the ground
// stays under whoever stands on it, and a figure walking down past the player is
// in front of him once its feet are lower on the screen.
TEST_F(MapDrawTest, FiguresSharingATileAreDrawnNearestFirstThePlayerInFront) {
    map->SetViewCenter(40, 30);
    g_hero = hero_.get();
    hero_->iFlag = 1;
    struct Entry {
        char who;  // 'H' the player, 'T' a townsman, 'I' an item on the ground
        int deltay;
    };
    struct Case {
        const char* name;
        std::vector<Entry> arrivals;  // in the order they came into the tile
        const char* drawn;            // nearest first
    };
    const Case cases[] = {
        {"the player steps onto a townsman's cell", {{'T', 0}, {'H', 0}}, "HT"},
        {"a townsman steps onto the player's cell", {{'H', 0}, {'T', 0}}, "HT"},
        {"two townsmen, then the player", {{'T', 0}, {'T', 0}, {'H', 0}}, "HTT"},
        {"the player steps onto an item", {{'I', 0}, {'H', 0}}, "HI"},
        {"a townsman steps onto an item", {{'I', 0}, {'T', 0}}, "TI"},
        {"a townsman walking down, lower than the player", {{'H', 0}, {'T', -10}}, "TH"},
        {"a townsman walking up, higher than the player", {{'T', 10}, {'H', 0}}, "HT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<const Person*, char> letter;
        for (const Entry& e : c.arrivals) {
            Person* p = hero_.get();
            if (e.who != 'H') {
                p = Stand(40, 30);
                p->iFlag = e.who == 'I' ? 3 : 0;
            } else {
                map->AddToDrawCell(40, 30, p, 1);
            }
            p->deltay = e.deltay;
            letter[p] = e.who;
        }
        std::string drawn;
        MapScene s = Scene();
        s.draw_actor = [&](Person& p, WCanvas&) {
            if (letter.count(&p)) drawn += letter[&p];  // (the player with no draw cell is drawn too)
        };
        WCanvas back(992, 728);
        s.Draw(back);
        EXPECT_EQ(drawn, c.drawn);
        map->RemoveFromDrawCell(hero_->cur_x2, hero_->cur_y2, hero_.get());
        hero_->cur_x2 = hero_->cur_y2 = -1;
        for (auto& p : people_) map->RemoveFromDrawCell(p->cur_x2, p->cur_y2, p.get());
        people_.clear();
    }
    g_hero = nullptr;
}

TEST_F(MapDrawTest, ThreeFrameSceneryAdvancesEveryThreeFrames) {
    map->SetViewCenter(40, 30);
    int ti = 0, tj = 0;
    map->WalkToTile(41, 31, &ti, &tj);
    PlaceObject(ti, tj, map_draw::kLampGroup, map_draw::kLampImage);
    Ground(false).RebuildNow(map->view_tx, map->view_ty);
    int x = 0, y = 0;
    map_draw::TileCentre(*map, ti, tj, &x, &y);
    const uint32_t colours[] = {0xF0F000, 0xF08000, 0xF00000};
    WCanvas back(992, 728);
    for (int frame = 0; frame < 9; ++frame) {
        SCOPED_TRACE(frame);
        MapScene s = Scene();
        s.stamp = frame + 1;
        s.Draw(back);
        back.Clear(0);
        EXPECT_EQ(back.PixelAt(x, y - 10), Rgb565(colours[(frame / 3) % 3]));
    }
}

// The debug console's "showanimarea": an animated scenery picture is outlined
// in the console's colour, on top of the picture; a still one is not.
TEST_F(MapDrawTest, AnimationAreasAreOutlinedOnlyWhileSwitchedOn) {
    map->SetViewCenter(40, 30);
    int lampI = 0, lampJ = 0, treeI = 0, treeJ = 0;
    map->WalkToTile(41, 31, &lampI, &lampJ);
    map->WalkToTile(35, 31, &treeI, &treeJ);
    PlaceObject(lampI, lampJ, map_draw::kLampGroup, map_draw::kLampImage);
    PlaceObject(treeI, treeJ, map_draw::kTreeGroup, map_draw::kTreeImage);
    Ground(false).RebuildNow(map->view_tx, map->view_ty);
    const uint32_t outline = 0x00FF00;
    const auto countAround = [&](WCanvas& c, int ti, int tj) {
        int x = 0, y = 0, n = 0;
        map_draw::TileCentre(*map, ti, tj, &x, &y);
        for (int py = y - 90; py < y + 20; ++py)
            for (int px = x - 40; px < x + 40; ++px)
                if (c.PixelAt(px, py) == Rgb565(outline)) ++n;
        return n;
    };
    struct Case {
        int on;
        bool lamp_outlined;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.on);
        g_debugConsole.show_anim_area = c.on;
        g_debugConsole.draw_colour = outline;
        WCanvas back(992, 728);
        MapScene s = Scene();
        s.stamp = 1;
        s.Draw(back);
        back.Clear(0);
        EXPECT_EQ(countAround(back, lampI, lampJ) > 0, c.lamp_outlined);
        EXPECT_EQ(countAround(back, treeI, treeJ), 0) << "a still picture is no animation area";
    }
    g_debugConsole = DebugConsoleState{};
}

// At start-up the frame stamp is still 0: every preloaded image must still
// keep its own cache slot and be drawn.
TEST_F(MapDrawTest, EverySceneryPreloadedAtStartUpIsDrawn) {
    map->SetViewCenter(40, 30);
    std::vector<std::pair<int, int>> trees;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{37, 29}, {41, 33}, {44, 28}}) {
        int ti = 0, tj = 0;
        map->WalkToTile(x, y, &ti, &tj);
        PlaceObject(ti, tj, map_draw::kTreeGroup, map_draw::kTreeImage);
        trees.emplace_back(ti, tj);
    }
    PlaceObject(trees[0].first + 1, trees[0].second + 1, map_draw::kLampGroup, map_draw::kLampImage);
    Ground(false).RebuildNow(map->view_tx, map->view_ty);
    MapScene s = Scene();
    s.stamp = 0;
    WCanvas back(992, 728);
    s.Draw(back);
    back.Clear(0);
    for (const auto& [ti, tj] : trees) {
        int x = 0, y = 0;
        map_draw::TileCentre(*map, ti, tj, &x, &y);
        SCOPED_TRACE(testing::Message() << "tree at " << ti << "," << tj);
        EXPECT_EQ(back.PixelAt(x, y - 47), Rgb565(0x1E6E28));
    }
}

TEST_F(MapDrawTest, MissingSceneryFoundWhileDrawingIsClearedFromTheMap) {
    map->SetViewCenter(40, 30);
    int ti = 0, tj = 0;
    map->WalkToTile(40, 30, &ti, &tj);
    PlaceObject(ti, tj, 3, 1);  // listed, no file: never loads
    MapScene s = Scene();
    WCanvas back(992, 728);
    s.Draw(back);  // never loads while drawing: stays for the preload to find
    EXPECT_NE(map->GetObjWord(ti, tj) & 0xFFFFu, 0u);
    MapRenderThread& g = Ground(false);
    g.RebuildNow(map->view_tx, map->view_ty);
    g.TakePosted(nullptr);
    EXPECT_EQ(map->GetObjWord(ti, tj) & 0xFFFFu, 0u);
}

// Without pre-rendering (NoDraw) the ground drawn straight onto the back
// canvas is the pre-rendered ground's picture.
TEST_F(MapDrawTest, DirectGroundMatchesThePreRenderedGround) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{40, 30}, {3, 2}, {75, 58}}) {
        SCOPED_TRACE(testing::Message() << "view at " << x << "," << y);
        map->SetViewCenter(x, y);
        MapRenderThread& g = Ground(false);
        g.RebuildNow(map->view_tx, map->view_ty);
        WCanvas pre(992, 728), direct(992, 728);
        g.DrawGround(pre, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
        pre.Clear(0);
        MapScene::DrawGroundDirect(direct, *map, *tiles, false);
        direct.Clear(0);
        int differ = 0;
        for (int py = 0; py < 728; ++py)
            for (int px = 0; px < 992; ++px) differ += pre.PixelAt(px, py) != direct.PixelAt(px, py);
        EXPECT_EQ(differ, 0);
    }
}

// At the map's edges the view is not held back: the tiles around the player
// show where they lie inside the map, black outside it.
TEST_F(MapDrawTest, ViewAtTheMapEdgesShowsBlackOutsideTheMap) {
    MapRenderThread& g = Ground(false);
    int inside_total = 0;
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {40, 0}, {80, 30}, {40, 60}, {0, 30}, {80, 60}}) {
        SCOPED_TRACE(testing::Message() << "player at " << x << "," << y);
        map->SetViewCenter(x, y);
        g.RebuildNow(map->view_tx, map->view_ty);
        WCanvas back(992, 728);
        g.DrawGround(back, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
        back.Clear(0xFFFF);  // nothing left uncovered: white would show
        int inside = 0, outside = 0;
        for (int dx = -6; dx <= 6; dx += 3)
            for (int dy = -6; dy <= 6; dy += 3) {
                int ti = 0, tj = 0, px = 0, py = 0;
                map->WalkToTile(x + dx, y + dy, &ti, &tj);
                map_draw::TileCentre(*map, ti, tj, &px, &py);
                const uint16_t p = back.PixelAt(px, py);
                if (ti < 0 || tj < 0 || ti >= map->tile_w || tj >= map->tile_h) {
                    ++outside;
                    EXPECT_EQ(p, 0) << ti << "," << tj;
                } else {
                    ++inside;
                    EXPECT_NE(p, 0) << ti << "," << tj;
                    EXPECT_NE(p, 0xFFFF) << ti << "," << tj;
                }
            }
        EXPECT_GT(outside, 0);
        inside_total += inside;
    }
    EXPECT_GT(inside_total, 0);
}

// The frame as the game composes it: scene first, then the ground under it.
class MapPictureTest : public MapDrawTest {
protected:
    void SetUp() override {
        MapDrawTest::SetUp();
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{39, 31}, {42, 28}, {44, 32}, {46, 33}, {48, 31}}) {
            int ti = 0, tj = 0;
            map->WalkToTile(x, y, &ti, &tj);
            PlaceObject(ti, tj, map_draw::kTreeGroup, map_draw::kTreeImage);
        }
        int ti = 0, tj = 0;
        map->WalkToTile(42, 31, &ti, &tj);
        PlaceObject(ti, tj, map_draw::kRugGroup, map_draw::kRugImage);
    }
    RgbaImage Frame(MapRenderThread& g) {
        WCanvas back(992, 728);
        MapScene s = Scene();
        s.stamp = ++stamp_;
        s.Draw(back);
        g.DrawGround(back, map->view_tx, map->view_ty, map->origin_px, map->origin_py);
        back.Clear(0);
        // The middle of the game area.
        const RgbaImage all = golden::FromCanvas(back);
        RgbaImage crop(320, 240);
        for (int y = 0; y < crop.h; ++y)
            for (int x = 0; x < crop.w; ++x) crop.Set(x, y, all.Rgb(x + 336, y + 244));
        return crop;
    }
    int stamp_ = 0;
};

TEST_F(MapPictureTest, StillView) {
    MapRenderThread& g = Ground(false);
    map->SetViewCenter(40, 30);
    g.RebuildNow(map->view_tx, map->view_ty);
    golden::Check(Frame(g), "map_still");
}

TEST_F(MapPictureTest, ViewAfterScrolling) {
    MapRenderThread& g = Ground(false);
    map->SetViewCenter(40, 30);
    g.RebuildNow(map->view_tx, map->view_ty);
    // Walking right and up until the ground is rendered again in the background.
    for (int step = 1; g.Flips() == 0 && step < 20; ++step) {
        map->SetViewCenter(40 + step, 30 + step / 2);
        g.RunPending();
    }
    ASSERT_EQ(g.Flips(), 1);
    const RgbaImage scrolled = Frame(g);
    // The same view rendered in one piece gives the same picture.
    MapRenderThread full(*map, *tiles, *scenery, false);
    full.RebuildNow(map->view_tx, map->view_ty);
    EXPECT_EQ(Frame(full).rgba, scrolled.rgba);
    golden::Check(scrolled, "map_scrolled");
}

}  // namespace
