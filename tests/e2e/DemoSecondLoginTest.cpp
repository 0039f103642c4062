// Leaving the game for the server list and coming back, as the player does it:
// Esc, "Log out", then the road in again. The player is not told that the
// connection was lost (he left), and his hero stands on the map from the first
// frame of the second visit, before any step.
#include <gtest/gtest.h>

#include "DemoClientFixture.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "scene/GameMap.h"
#include "scene/PersonScene.h"
#include "ui/NoticeBanner.h"

namespace {

using namespace demo_client;

class DemoSecondLoginTest : public DemoClientFixture {
protected:
    // The scene draws the hero: from the draw cell he is listed in, or, with no
    // cell of the map's tiles, by itself.
    static bool HeroOnTheMap() {
        const GameMap* map = g_personScene.map;
        if (!map || !g_hero) return false;
        const int i = g_hero->cur_x2, j = g_hero->cur_y2;
        if (i < 0 || j < 0 || i >= map->tile_w || j >= map->tile_h) return true;
        const CellList* cell = map->DrawCell(i, j);
        for (const CellNode* n = cell ? cell->first.get() : nullptr; n; n = n->next.get())
            if (n->person == g_hero) return true;
        return false;
    }
};

TEST_F(DemoSecondLoginTest, LogOutSaysNothingOfALostConnectionAndTheHeroStandsOnReturn) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_TRUE(HeroOnTheMap()) << "the hero is not on the map on the first visit";
    const int x = g_hero->x, y = g_hero->y;

    Key(0x1B, 0x1B);
    MenuQuit* quit = g_game->windows->quit.get();
    ASSERT_TRUE(quit && quit->IsShown());
    const size_t mark = server.Log().size();
    ClickButton(*quit, *quit->back_button);
    ASSERT_TRUE(server.WaitForLog("<- quit\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([] { return g_menuServer && g_menuServer->IsShown(); }));
    EXPECT_FALSE(g_game->notice_banner->IsShown())
        << "the player who logged out is told: " << g_game->notice_banner->text;

    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    EXPECT_EQ(g_hero->x, x);
    EXPECT_EQ(g_hero->y, y);
    EXPECT_EQ(g_hero->CountDir, -1) << "the hero walks";
    EXPECT_TRUE(HeroOnTheMap()) << "the hero is not on the map on the second visit " << g_hero->cur_x2 << ","
                                << g_hero->cur_y2;
}

}  // namespace
