// The sect and country map: the record that opens it, the marked place, the
// hot areas, the line a place sends, and closing after its progress bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "records/RecordFeed.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using record_feed::Feed;

using teamtest::At;
using teamtest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder OpenDak(const std::string& prefix) { return RecordBuilder::Short(165).U8(4).Text(prefix, 19); }

class MenuDakTest : public teamtest::TeamWindowFixtureOn<GlobalsFixture> {
protected:
    MenuDak& D() { return *W().dak; }
    void SetMap(const char* name) { std::snprintf(g_roleAttr->map_name, sizeof g_roleAttr->map_name, "%s", name); }
};

TEST_F(MenuDakTest, TheRecordOpensTheMapWithItsPrefixAndMarksThePlace) {
    struct Case {
        const char* map;
        int place;
    };
    // The place names are display lines 91, 93, 89, 78, ... ("line N" here).
    const Case cases[] = {{"line 8", 2}, {"line 93", 1}, {"", 0}, {"line 78", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        SetMap(c.map);
        Feed(OpenDak("goto "));
        EXPECT_TRUE(D().IsShown());
        EXPECT_STREQ(D().prefix, "goto ");
        EXPECT_EQ(D().current_place, c.place);
    }
    // No place of that name: the mark stays where it was.
    SetMap("nowhere");
    Feed(OpenDak("goto "));
    EXPECT_EQ(D().current_place, 3);
    // Hiding forgets the mark, the selection and the prefix.
    D().OnRButtonDown(0, At(5, 5));
    EXPECT_FALSE(D().IsShown());
    EXPECT_EQ(D().current_place, 0);
    EXPECT_EQ(D().selected_place, -1);
    EXPECT_STREQ(D().prefix, "");
}

TEST_F(MenuDakTest, AClickOnAPlaceSendsThePrefixAndItsName) {
    Feed(OpenDak(std::string(25, 'p')));  // 19 bytes taken
    struct Case {
        int x, y;
        int place;
    };
    const Case cases[] = {
        {382, 441, 0},  // a corner, edges included
        {467, 548, 0}, {40, 300, 7}, {640, 239, 8}, {400, 140, 14}, {60, 110, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(MenuDak::PlaceAt(c.x, c.y), c.place);
        EXPECT_EQ(D().OnLButtonDown(0, At(c.x, c.y)), 1);
        EXPECT_EQ(D().selected_place, c.place);
        EXPECT_EQ(Sent(), Lines{std::string(19, 'p') + GetTextLine(MenuDak::kPlaceTable[c.place].name_line) + "\r\n"});
    }
    // Between the places nothing is sent; place 7 has no hot area right of x 141.
    for (auto [x, y] : {std::pair{5, 590}, std::pair{200, 330}, std::pair{142, 300}}) {
        EXPECT_EQ(MenuDak::PlaceAt(x, y), -1);
        D().OnLButtonDown(0, At(x, y));
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuDakTest, APrefixThatWouldEndTheLineIsCutThere) {
    Feed(OpenDak("go\r\nquit"));
    D().OnLButtonDown(0, At(40, 300));
    EXPECT_EQ(Sent(), Lines{std::string("go") + GetTextLine(92) + "\r\n"});
}

// The world map lies over the sect map and takes the clicks; closing it leaves
// the sect map open. A place's journey shows the progress bar over the map, and
// the map closes when that bar goes (frames drawn by the game).
TEST_F(MenuDakTest, TheMapClosesWhenItsProgressBarGoesNotWithTheWorldMap) {
    Feed(OpenDak("go "));
    W().world_map = std::make_unique<WorldMap>();
    W().world_map->shown = 1;
    EXPECT_EQ(D().OnLButtonDown(0, At(40, 300)), 1);
    EXPECT_TRUE(Sent().empty());
    WCanvas canvas(992, 728);
    g_game->Draw(&canvas);
    EXPECT_TRUE(D().IsShown());
    W().world_map->shown = 0;
    g_game->Draw(&canvas);
    EXPECT_TRUE(D().IsShown());

    W().progress = std::make_unique<MenuProgress>(nullptr, 0, 0, 0, 0);
    g_game->Draw(&canvas);
    EXPECT_TRUE(D().IsShown());  // a bar that never showed closes nothing
    W().progress->Show(true);
    g_game->Draw(&canvas);
    EXPECT_TRUE(D().IsShown());
    W().progress->Show(false);
    g_game->Draw(&canvas);
    EXPECT_FALSE(D().IsShown());
    // Shown again, it stays until a bar comes and goes once more.
    D().Show(true);
    g_game->Draw(&canvas);
    EXPECT_TRUE(D().IsShown());
}

TEST_F(MenuDakTest, KeysGoToTheGameExceptReleasesAndCharacters) {
    Feed(OpenDak("go "));
    EXPECT_EQ(D().OnKeyDown(13, 0), 0);
    EXPECT_EQ(D().OnKeyUp(13, 0), 1);
    EXPECT_EQ(D().OnChar('a', 0), 1);
    EXPECT_EQ(D().OnLButtonUp(0, 0), 1);
}

}  // namespace
