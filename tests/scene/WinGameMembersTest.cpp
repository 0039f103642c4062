// The game object's members: the pooled ground canvases and the scene layers
// the frame draws around the map (their start values and the reset with the
// windows and the main bar: tests/control/WinGameMembersTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/PooledCanvas.h"
#include "engine/WCanvas.h"
#include "scene/AmbientCreatures.h"
#include "scene/GameMap.h"
#include "scene/MapEffectList.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"

namespace {

class WinGameMembersTest : public SceneFixture {
protected:
    WinGame* Game() { return SceneObjects().game.Make(nullptr, 0, 0, 800, 600); }
};

TEST(PooledCanvasTest, BlocksComeThirtyTwoAtATimeAndGoBack) {
    // Empty the free list first, whatever earlier canvases left on it.
    std::vector<std::unique_ptr<PooledCanvas>> held;
    while (PooledCanvas::Stats().free > 0) held.push_back(std::make_unique<PooledCanvas>(1, 1));
    const PooledCanvas::PoolStats before = PooledCanvas::Stats();

    held.push_back(std::make_unique<PooledCanvas>(2, 2));
    PooledCanvas::PoolStats s = PooledCanvas::Stats();
    EXPECT_EQ(s.blocks, before.blocks + PooledCanvas::kRefillBlocks);
    EXPECT_EQ(s.free, size_t(PooledCanvas::kRefillBlocks - 1));
    // The next 31 take no new memory.
    for (int i = 0; i < PooledCanvas::kRefillBlocks - 1; ++i) held.push_back(std::make_unique<PooledCanvas>(1, 1));
    s = PooledCanvas::Stats();
    EXPECT_EQ(s.blocks, before.blocks + PooledCanvas::kRefillBlocks);
    EXPECT_EQ(s.free, 0u);
    EXPECT_EQ(held.back()->GetW(), 1);
    const size_t count = held.size();
    held.clear();
    EXPECT_EQ(PooledCanvas::Stats().free, count);
}

TEST_F(WinGameMembersTest, TheGroundCanvasesComeFromThePool) {
    const PooledCanvas::PoolStats before = PooledCanvas::Stats();
    Game();
    const PooledCanvas::PoolStats made = PooledCanvas::Stats();
    EXPECT_EQ((made.blocks - made.free) - (before.blocks - before.free), 2u);
    SceneObjects().game.Reset();
    const PooledCanvas::PoolStats gone = PooledCanvas::Stats();
    EXPECT_EQ(gone.blocks - gone.free, before.blocks - before.free);
}

TEST_F(WinGameMembersTest, TheFrameDrawsTheBodiesAndCountsActorsAfresh) {
    MakeGameObjects();
    g_hero->x = 30;
    g_hero->y = 30;
    Person* body = SceneObjects().persons.Make(5);
    body->id = 5;
    body->x = 31;
    body->y = 32;
    g_mapEffects.AddBody(body);
    WCanvas back(992, 728);
    for (int frame = 0; frame < MapEffectList::kBodyFrames; ++frame) {
        g_personPaint.drawn_actor_count = 99;
        g_game->Draw(&back);
        back.Clear(0);
        // Counted again each frame: nothing on the map draws.
        EXPECT_EQ(g_personPaint.drawn_actor_count, 0);
    }
    // The body faded out and gave its pool entry back.
    EXPECT_TRUE(g_mapEffects.Empty());
    EXPECT_EQ(body->id, -1);
}

TEST_F(WinGameMembersTest, AnAmbientCreatureThatCannotLoadTakesNoPlace) {
    MakeGameObjects();
    GameMap& m = *g_game->map;
    m.ambient_ids[0] = 12345;  // no such model in the packs
    m.ambient_id_count = 1;
    for (int frame = 0; frame < 33 * 40; ++frame) g_game->StepAmbientSpawn();
    EXPECT_EQ(g_ambient.count, 0);
    g_ambient.Reset();
}

}  // namespace
