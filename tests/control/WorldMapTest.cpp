// The world map screen: its place list and pictures from packs made in memory,
// the place marks of record 137, clicks and the lines they send, and the
// automatic route with its step driver (fake clock) and its search thread (the
// record through the dispatcher: tests/records/control/WorldMapTest.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureTypes.h"
#include "PictureWriter.h"
#include "control/AutoFight.h"
#include "control/Walking.h"
#include "control/WorldMapFixture.h"
#include "core/EditFocus.h"
#include "core/TextTable.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"
#include "support/NetTestUtil.h"
#include "support/PictureFixtures.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/UiComboBox.h"
#include "ui/UiImageButton.h"
#include "windows/GameWindows.h"
#include "windows/info/WorldMap.h"

namespace {

using picture_test::MemoryPack;
using Members = MemoryPack::Members;
using namespace worldmap_test;

class WorldMapTest : public WorldMapFixtureOn<ControlFixture> {};

const std::string kEsc = "\x1b";

// The companions marked on the player's own map: the pets, the role's position
// entries and the team's members, each only when it names someone.
TEST(WorldMapMarkers, PetsPositionEntriesAndTeamMembers) {
    using Marker = std::array<int, 3>;  // kind, x, y
    auto role = std::make_unique<RoleAttr>();
    role->pets[0][0] = 7;  // a pet at its fields 12 and 13
    role->pets[0][12] = 30;
    role->pets[0][13] = 40;
    role->pets[2][12] = 99;  // no id: not listed
    role->team_marks[1] = {5, 11, 12};
    role->team_marks[3] = {0, 13, 14};  // no id
    TeamModel team;
    team.member_ids[0] = 100;
    team.members[0].x = 20;
    team.members[0].y = 21;
    team.member_ids[1] = 101;  // position not known yet
    team.member_ids[3] = 103;  // after the first empty slot
    team.members[3].x = 50;
    struct Case {
        const char* name;
        const RoleAttr* role;
        const TeamModel* team;
        std::vector<Marker> expect;
    };
    const int pet = WorldMap::kPetMarker, member = WorldMap::kMemberMarker;
    const Case cases[] = {
        {"nothing", nullptr, nullptr, {}},
        {"role only", role.get(), nullptr, {{pet, 30, 40}, {member, 11, 12}}},
        {"team only", nullptr, &team, {{member, 20, 21}}},
        {"both", role.get(), &team, {{pet, 30, 40}, {member, 11, 12}, {member, 20, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldMap::CompanionMarkers got = WorldMap::ListCompanionMarkers(c.role, c.team);
        std::vector<Marker> list;
        for (int i = 0; i < got.count; ++i) list.push_back({got.items[i].kind, got.items[i].x, got.items[i].y});
        EXPECT_EQ(list, c.expect);
    }
}

TEST_F(WorldMapTest, PlacesPointsAndTipsComeFromThePacks) {
    ASSERT_EQ(wm->places.size(), 3u);
    EXPECT_STREQ(wm->places[0].name, "Greenvale");
    EXPECT_STREQ(wm->places[1].name, "Stonebridge");
    EXPECT_EQ(wm->places[1].width, 80);
    EXPECT_EQ(wm->places[0].picture_x, 180);
    EXPECT_TRUE(wm->places[0].castle);
    EXPECT_FALSE(wm->places[2].castle);
    // Map 3 has no area picture: it cannot be opened.
    wm->OpenPlace(2);
    EXPECT_EQ(wm->current_place, -1);
    EXPECT_EQ(wm->area_view, 0);
    // Points stop at the first broken line.
    wm->OpenPlace(0);
    ASSERT_EQ(wm->points.size(), 2u);
    EXPECT_EQ(wm->points[1].kind, 3);
    EXPECT_STREQ(wm->points[1].name, "Stonebridge");
    wm->LoadTips(0);
    EXPECT_STREQ(wm->tips_text, "Welcome\n<#0xFF0000,1,red#> town\n");
    // The graph is loaded with the world map.
    EXPECT_EQ(wm->graph.map_count, 3);
}

TEST_F(WorldMapTest, BrokenPlaceFiles) {
    struct Case {
        const char* name;
        std::string text;
        size_t places;
    };
    std::string many;
    for (int i = 1; i <= 230; ++i) many += "005 (050,050) (001,001) (000,000) 1\n";
    const Case cases[] = {
        {"not a place line", "hello\n", 0},
        {"seven numbers end the list", "001 (100,060) (200,150) (180,120)\n002 (080,080) (4,3) (3,2) 11\n", 0},
        {"a bad line ends the list", std::string(kPlaces).substr(0, 37) + "bad\n" + kPlaces, 1},
        {"at most 200 places", many, 200},
        {"a name line outside the table", "001 (100,060) (200,150) (180,120) 99999\n", 1},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->windows->world_map.reset();
        packs.erase(packs.begin());
        packs.insert(packs.begin(), std::make_unique<MemoryPack>(
                                        "menu/worldmap.dat", Members{{"menu/worldmap/place.txt", TextBytes(c.text)}}));
        WorldMap w;
        EXPECT_EQ(w.places.size(), c.places);
        // Nothing of a place is drawn or opened that was not read.
        w.OpenPlace(int(c.places));
        EXPECT_EQ(w.current_place, -1);
    }
}

TEST_F(WorldMapTest, PlaceMarksOfRecord137) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        int header;
        std::vector<int> counts;  // marks of places 1, 2, 3
        int first_entry_place1;   // entry number of place 1's first mark (0 none)
    };
    const Case cases[] = {
        {"entries count all 16", Marks(7, {{5, 1, 10, 20}, {9, 2, 3, 4}}), 7, {1, 1, 0}, 6},
        {"a map no place has is dropped", Marks(7, {{0, 99, 1, 1}, {1, 1, 5, 5}}), 7, {1, 0, 0}, 2},
        {"map 0 is an empty entry", Marks(1, {{0, 0, 5, 5}}), 1, {0, 0, 0}, 0},
        {"the first place with the map takes it", Marks(2, {{15, 3, 65535, 65535}}), 2, {0, 0, 1}, 0},
        {"a cut record reads as zeros", Marks(3, {{0, 1, 5, 5}, {4, 1, 6, 6}}, 10), 3, {1, 0, 0}, 1},
        {"an empty record", {}, 0, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wm->places[0].mark_count = 9;  // old marks go
        wm->SetPlaceMarks(RecordView(c.payload.data(), c.payload.size()));
        EXPECT_EQ(wm->marks_header, c.header);
        EXPECT_EQ(wm->marks_view, 1);
        EXPECT_EQ(wm->shown, 1);
        EXPECT_EQ(wm->area_view, 0);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(wm->places[i].mark_count, c.counts[i]) << i;
        if (c.first_entry_place1) {
            EXPECT_EQ(wm->places[0].marks[0].entry, c.first_entry_place1);
        }
    }
}

TEST_F(WorldMapTest, AreaTransformAndItsInverse) {
    OpenArea(0);  // 100 x 60 cells: K = 320, T = 140
    struct Case {
        int cx, cy, px, py;
    };
    const Case cases[] = {{0, 60, 0, 140}, {50, 30, 400, 300}, {99, 0, 792, 460}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        int px = 0, py = 0, cx = 0, cy = 0;
        ASSERT_TRUE(wm->CellToScreen(c.cx, c.cy, &px, &py));
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        ASSERT_TRUE(wm->ScreenToCell(px, py, &cx, &cy));
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
    int cx = 0, cy = 0;
    EXPECT_FALSE(wm->ScreenToCell(400, 139, &cx, &cy));
    EXPECT_FALSE(wm->ScreenToCell(400, 461, &cx, &cy));
    // Above the picture: no cell, no coordinates, and a click walks nowhere.
    wm->OnMouseMove(400, 100);
    EXPECT_EQ(wm->hovered_x, -1);
    wm->OnClick(400, 100);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(wm->goal_map, -1);
}

TEST_F(WorldMapTest, ClicksAndTheLinesTheySend) {
    // Teleport: the item is used on the clicked cell of the place's map.
    OpenArea(0);
    wm->OpenForTeleport(0x1a2b);
    ClickCell(50, 30);
    EXPECT_EQ(Sent(), "use 1a2b# for 1 50 30\r\n");
    EXPECT_EQ(wm->shown, 0);
    EXPECT_EQ(wm->teleport_mode, 0);

    // Marks: a mark within 5 pixels on both axes is picked; 6 pixels is not.
    const auto payload = Marks(7, {{2, 1, 50, 30}});
    wm->SetPlaceMarks(RecordView(payload.data(), payload.size()));
    wm->OpenPlace(0);
    int x = 0, y = 0;
    CellPoint(50, 30, &x, &y);
    wm->OnMouseMove(x + 6, y);
    wm->OnClick(x + 6, y);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(wm->shown, 1);
    EXPECT_TRUE(lines.empty());  // marks mode starts no walk
    wm->OnMouseMove(x + 5, y - 5);
    wm->OnClick(x + 5, y - 5);
    EXPECT_EQ(Sent(), "pf 7.3\r\n");
    EXPECT_EQ(wm->shown, 0);
}

TEST_F(WorldMapTest, ButtonsKeysAndTheChangeMapCircle) {
    struct Case {
        const char* name;
        int x, y;
        int area_after, shown_after;
    };
    const Case cases[] = {
        {"43 pixels from the circle's centre", 711 + 43, 506, 0, 1},
        {"44 pixels", 711 + 44, 506, 1, 1},
        {"the return button (no picture: its corner) closes the map", 770, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenArea(0);
        wm->OnClick(c.x, c.y);
        EXPECT_EQ(wm->area_view, c.area_after);
        EXPECT_EQ(wm->shown, c.shown_after);
    }
    // The change-map button opens the area of the player's own map.
    wm->ShowWorld();
    wm->OnClick(711, 506);
    EXPECT_EQ(wm->area_view, 1);
    EXPECT_EQ(wm->current_place, 0);
    EXPECT_EQ(wm->third_button, wm->go_button.get());
    // Esc: area to world, then closed.
    wm->OnKeyDown(27);
    EXPECT_EQ(wm->area_view, 0);
    EXPECT_EQ(wm->third_button, wm->names_button.get());
    wm->OnKeyDown(27);
    EXPECT_EQ(wm->shown, 0);
    // 'm' and the right button close.
    wm->SetWorldView(0);
    EXPECT_EQ(wm->area_view, 1);
    wm->OnChar('m');
    EXPECT_EQ(wm->shown, 0);
    wm->SetWorldView(1);
    wm->OnRButtonDown(10, 10);
    EXPECT_EQ(wm->shown, 0);
}

TEST_F(WorldMapTest, WorldViewHoverAndLabelTies) {
    wm->SetWorldView(1);
    // The castle of place 2 is clear on its left half: no hit there.
    wm->OnMouseMove(385, 290);
    EXPECT_EQ(wm->hovered_place, -1);
    wm->OnMouseMove(395, 290);
    EXPECT_EQ(wm->hovered_place, 1);
    EXPECT_EQ(wm->places[1].brightened, 1);
    wm->OnMouseMove(200, 150);
    EXPECT_EQ(wm->hovered_place, 0);
    EXPECT_EQ(wm->places[1].brightened, 0);
    // Two labels within reach: the earlier place wins.
    wm->places[1].label_x = 203;
    wm->places[1].label_y = 152;
    EXPECT_EQ(wm->PlaceAt(201, 151), 0);
    wm->OnClick(200, 150);
    EXPECT_EQ(wm->area_view, 1);
    EXPECT_EQ(wm->current_place, 0);
    EXPECT_EQ(wm->places[1].greyed, 1);
}

TEST_F(WorldMapTest, CoordinateInputsAndTheGoButton) {
    OpenArea(0);
    wm->ShowArea(1);
    // The edge pixel of a box does not focus it, but its number is read.
    wm->edit_x->SetText("42");
    wm->OnClick(351, 570);
    EXPECT_EQ(wm->edit_x->focus, 0);
    EXPECT_EQ(wm->typed_x, 42);
    wm->OnClick(360, 570);
    EXPECT_EQ(wm->edit_x->focus, 1);
    struct Case {
        const char* name;
        int x, y;
        bool marker;
        size_t notices;
    };
    // The boxes keep 0..999; other values come from what was read before.
    const Case cases[] = {{"inside", 10, 20, true, 0}, {"above 999", 1000, 5, false, 1}, {"negative", -1, 5, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wm->goal_marker_x = -1;
        const bool boxed = c.x >= 0 && c.x <= 999;
        wm->edit_x->SetText(boxed ? std::to_string(c.x).c_str() : "");
        wm->edit_y->SetText(std::to_string(c.y).c_str());
        wm->typed_x = c.x;
        wm->OnGoButton();
        EXPECT_EQ(wm->goal_marker_x >= 0, c.marker);
        EXPECT_EQ(notices.size(), c.notices);
    }
}

// A coordinate box shows its start "0"; the player clicks anywhere in it (even
// left of the 0) or tabs to it and types: the digits replace the 0.
TEST_F(WorldMapTest, TypingIntoACoordinateBoxReplacesItsStartZero) {
    OpenArea(0);
    wm->ShowArea(1);
    const auto type = [](EditBox& box, const char* digits) {
        for (const char* p = digits; *p; ++p) box.OnChar(*p, 0);
    };
    ASSERT_STREQ(wm->edit_x->text, "0");
    wm->OnClick(352, 570);  // left of the 0
    ASSERT_EQ(wm->edit_x->focus, 1);
    type(*wm->edit_x, "40");
    EXPECT_STREQ(wm->edit_x->text, "40");
    wm->OnKeyDown(9);  // Tab
    ASSERT_EQ(wm->edit_y->focus, 1);
    type(*wm->edit_y, "7");
    EXPECT_STREQ(wm->edit_y->text, "7");
    // A number the player typed stays: clicking into it again places the caret.
    wm->OnClick(360, 570);
    type(*wm->edit_x, "1");
    EXPECT_EQ(std::strlen(wm->edit_x->text), 3u);
    wm->OnGoButton();
    EXPECT_EQ(wm->typed_y, 7);
}

TEST_F(WorldMapTest, ChoosingAPlaceInTheList) {
    wm->ShowArea(1);
    UiComboBox& box = *wm->place_list;
    ASSERT_EQ(box.list->row_count, 3);
    // The drop button opens the list (on its release).
    const int bx = box.drop_button->GetScreenX() + 2, by = box.drop_button->GetScreenY() + 2;
    wm->OnClick(bx, by);
    wm->OnLButtonUp(bx, by);
    ASSERT_TRUE(box.IsListShown());
    // The second row: Stonebridge, map 2.
    const int rx = box.list->GetScreenX() + 20;
    const int ry = box.list->GetScreenY() + box.list->top_margin + box.list->row_height + 2;
    wm->OnClick(rx, ry);
    EXPECT_EQ(wm->current_place, 1);
    EXPECT_EQ(wm->area_view, 1);
    EXPECT_FALSE(box.IsListShown());
    EXPECT_TRUE(lines.empty());  // the click chose a place, it walked nowhere
}

// The list's field names the place on show, whether the map opened on the
// player's own place, on a place clicked in the world view or chosen in the
// list; it stood empty until a row was chosen.
TEST_F(WorldMapTest, ThePlaceListNamesThePlaceShown) {
    UiComboBox& box = *wm->place_list;
    wm->ShowArea(1);
    ASSERT_EQ(wm->current_place, 0);
    EXPECT_STREQ(box.GetText(), wm->places[0].name);
    wm->SetWorldView(1);
    wm->OnMouseMove(395, 290);
    ASSERT_EQ(wm->hovered_place, 1);
    wm->OnClick(395, 290);
    ASSERT_EQ(wm->area_view, 1);
    EXPECT_STREQ(box.GetText(), wm->places[1].name);
    EXPECT_STRNE(box.GetText(), "");
    // A map change while the area view shows: the new place's picture and its
    // name, never the old place's name over the new picture.
    for (const int map : {1, 2, 1}) {
        SCOPED_TRACE(map);
        wm->SetCurrentMap(map);
        ASSERT_EQ(wm->area_view, 1);
        ASSERT_EQ(wm->places[size_t(wm->current_place)].map, map);
        EXPECT_STREQ(box.GetText(), wm->places[size_t(wm->current_place)].name);
    }
}

TEST_F(WorldMapTest, ResetClosesAndClearsTheRouteBuffers) {
    wm->SetWorldView(1);
    std::strcpy(wm->coarse_path, "11");
    std::strcpy(wm->search_result, "22");
    wm->search_pending = 1;
    wm->goal_map = 1;
    g_game->windows->Reset();
    EXPECT_EQ(wm->goal_map, -1);
    EXPECT_EQ(wm->shown, 0);
    EXPECT_EQ(wm->coarse_path[0], 0);
    EXPECT_EQ(wm->search_result[0], 0);
    EXPECT_EQ(wm->search_pending, 0);
}

// --- the route ---

TEST_F(WorldMapTest, ANearGoalIsWalkedDirectlyAndEndsTheRoute) {
    wm->StartRoute(1, 23, 22);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("go 20,20 ", 0), 0u);
    EXPECT_EQ(wm->goal_map, -1);
    EXPECT_FALSE(wm->RouteThreadBusy());
    EXPECT_TRUE(ChatHas(""));
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding End"));
}

TEST_F(WorldMapTest, AFarGoalWalksItsFirstCoarseStepAtOnce) {
    wm->StartRoute(1, 90, 20);
    EXPECT_FALSE(wm->RouteThreadBusy());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "go 20,20 11\r\n");
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Start"));
    EXPECT_EQ(wm->goal_map, 1);
    EXPECT_GT(g_pendingPathIndex, 0);
}

TEST_F(WorldMapTest, TheStepDriverWalksTheRouteToItsGoal) {
    wm->StartRoute(1, 90, 25);
    // Each round: the hero finishes its steps, time passes, the driver sends.
    for (int round = 0; round < 200 && wm->goal_map != -1; ++round) {
        Arrive();
        g_fakeNow += 600;
        wm->DriveRoute();
        g_walker.Drive(0, 0);
    }
    EXPECT_EQ(wm->goal_map, -1);
    // The last step's walk still goes out, to the goal cell itself.
    for (int round = 0; round < 20 && (g_pendingPathIndex > 0 || !g_hero->RingEmpty()); ++round) {
        Arrive();
        g_fakeNow += 600;
        g_walker.Drive(0, 0);
    }
    Arrive();
    EXPECT_EQ(g_hero->x, 90);
    EXPECT_EQ(g_hero->y, 25);
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding End"));
    EXPECT_FALSE(ChatHas(kEsc + "YAuto Finding Stop"));
    // The route is told once, however often it was planned again on the way.
    EXPECT_EQ(std::count(chat.begin(), chat.end(), kEsc + "YAuto Finding Start"), 1);
    EXPECT_EQ(std::count(chat.begin(), chat.end(), kEsc + "YAuto Finding End"), 1);
    // A new goal is told again.
    chat.clear();
    wm->StartRoute(1, 20, 25);
    for (int round = 0; round < 200 && wm->goal_map != -1; ++round) {
        Arrive();
        g_fakeNow += 600;
        wm->DriveRoute();
        g_walker.Drive(0, 0);
    }
    EXPECT_EQ(std::count(chat.begin(), chat.end(), kEsc + "YAuto Finding Start"), 1);
}

TEST_F(WorldMapTest, AClickOnTheMapStopsTheRoute) {
    wm->StartRoute(1, 90, 20);
    ASSERT_EQ(wm->goal_map, 1);
    Arrive();
    g_fakeNow += 600;
    g_walker.WalkToScreenPoint(432 + 48, 304, 0);
    EXPECT_EQ(wm->goal_map, -1);
    EXPECT_EQ(wm->coarse_path[0], 0);
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
}

TEST_F(WorldMapTest, UnreachableMapsAndMissingJumpLinesDropTheRoute) {
    struct Case {
        const char* name;
        int current, goal;
    };
    const Case cases[] = {{"a map outside the graph", 1, 9}, {"no link back", 3, 1}, {"no jump line", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        chat.clear();
        g_roleAttr->map_id = c.current;
        wm->StartRoute(c.goal, 30, 30);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(wm->goal_map, -1);
        EXPECT_EQ(wm->route_active, 0);
        EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
    }
}

TEST_F(WorldMapTest, ARouteAcrossMapsGoesThroughTheJumpCell) {
    wm->StartRoute(2, 40, 40);
    EXPECT_EQ(wm->route_active, 1);
    EXPECT_EQ(wm->route_length, 2);
    EXPECT_EQ(wm->route_maps[1], 2);
    EXPECT_EQ(wm->goal_map, 2);
    // The jump cell (25, 20) is near: walked directly.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "go 20,20 11\r\n");
    // On the next map the driver plans again toward the goal itself.
    g_roleAttr->map_id = 2;
    g_roleAttr->walk_pending = 0;
    PlaceHero(36, 36);
    g_pendingPathIndex = 0;
    g_fakeNow += 600;
    lines.clear();
    wm->DriveRoute();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("go 36,36 ", 0), 0u);
    EXPECT_EQ(wm->goal_map, -1);  // within one coarse cell: reached
}

TEST_F(WorldMapTest, JumpPoints) {
    wm->route_length = 3;
    wm->route_maps[0] = 1;
    wm->route_maps[1] = 2;
    wm->route_maps[2] = 3;
    wm->goal_x = 7;
    wm->goal_y = 8;
    wm->route_active = 1;
    int x = 0, y = 0;
    ASSERT_TRUE(wm->FindJumpPoint(0, &x, &y));
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 20);
    // The last position is the goal cell itself.
    ASSERT_TRUE(wm->FindJumpPoint(2, &x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(wm->route_active, 0);
    // Beyond it nothing changes.
    wm->route_active = 1;
    EXPECT_FALSE(wm->FindJumpPoint(3, &x, &y));
    EXPECT_EQ(wm->route_active, 1);
    // Map 2's file has no jump line to map 3: the route is dropped.
    g_roleAttr->map_id = 2;
    EXPECT_FALSE(wm->FindJumpPoint(1, &x, &y));
    EXPECT_EQ(wm->route_active, 0);
    EXPECT_EQ(wm->route_length, 0);
}

TEST_F(WorldMapTest, AWallCutsTheCoarsePathAtTheLastReachableCell) {
    // A wall the coarse counts let through (5 blocked cells per coarse cell).
    Wall(42, 0, 79);
    char coarse[WorldMap::kPathSize] = "1111111";
    char fine[WorldMap::kPathSize + 1] = {};
    wm->ExpandCoarsePath(20, 20, 70, 20, coarse, fine);
    EXPECT_EQ(std::string(coarse), "111");
    EXPECT_EQ(wm->search_pending, 1);
    EXPECT_EQ(wm->route_x, 38);  // the representative cell of coarse cell 5
    EXPECT_EQ(std::string(fine).size(), 18u);
    wm->search_pending = 0;
}

// --- the route thread (threaded: the thread-sanitizer stage runs these) ---

class RouteThreadTest : public WorldMapTest {
protected:
    // A wall with one gap at its far end: the quick search walks into it and
    // the linked search on the thread finds the way round.
    void WallWithGap() {
        Wall(42, 0, 70);
        Wall(42, 72, 79);
    }
    bool WaitForOutcome() {
        return WaitFor([this] {
            wm->PollRouteThread();
            return !wm->RouteThreadBusy();
        });
    }
};

TEST_F(RouteThreadTest, TheThreadFindsTheWayAndTheDriverTakesIt) {
    WallWithGap();
    wm->StartRoute(1, 70, 20);
    EXPECT_EQ(wm->waiting_notice, 1);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(wm->search_pending, 0);
    EXPECT_NE(wm->search_result[0], 0);
    EXPECT_TRUE(ChatHas(kEsc + "Y路径生成完毕"));
    // The driver takes the result once the walk before it has been sent, with
    // the hero standing between the walks: the result is walked, not planned
    // over.
    for (int round = 0; round < 10 && wm->search_result[0]; ++round) {
        Arrive();
        g_fakeNow += 600;
        g_walker.Drive(0, 0);
        ASSERT_EQ(g_hero->action, 1);
        wm->DriveRoute();
    }
    EXPECT_EQ(wm->search_result[0], 0);
    EXPECT_GT(g_pendingPathIndex, 0);
    EXPECT_FALSE(wm->RouteThreadBusy());
    EXPECT_EQ(wm->search_pending, 0);
}

// The whole route behind a wall with one gap, frame by frame as the game runs
// it, the hero standing whenever its steps are done: one search, its result
// walked through the gap to the goal.
TEST_F(RouteThreadTest, ARouteBehindAWallReachesItsGoalWithOneSearch) {
    WallWithGap();
    std::atomic<int> searches{0};
    wm->RouteThread().on_thread_start = [&searches] { ++searches; };
    wm->StartRoute(1, 70, 20);
    // One frame: the hero has walked what was sent and stands; 33 ms pass.
    auto frame = [this] {
        Arrive();
        g_fakeNow += 33;
        wm->DriveRoute();
        g_walker.Drive(0, 0);
    };
    // The search runs on its thread: frames go on until the route ends, for
    // at most 10 s of real time.
    const bool ended = WaitFor(
        [&] {
            frame();
            return wm->goal_map == -1;
        },
        10000);
    ASSERT_TRUE(ended) << "the route to (70, 20) did not end";
    for (int round = 0; round < 200 && (g_pendingPathIndex > 0 || !g_hero->RingEmpty()); ++round) frame();
    Arrive();
    EXPECT_EQ(g_hero->x, 70);
    EXPECT_EQ(g_hero->y, 20);
    EXPECT_EQ(searches.load(), 1);
    EXPECT_GT(lines.size(), 10u);
    const auto count = [this](const std::string& text) { return std::count(chat.begin(), chat.end(), text); };
    EXPECT_LE(count(kEsc + "Ywaiting"), 1);  // only when the walk before it ends first
    EXPECT_EQ(count(kEsc + "Y路径生成完毕"), 1);
    EXPECT_EQ(count(kEsc + "YAuto Finding Stop"), 0);
    EXPECT_GE(count(kEsc + "YAuto Finding End"), 1);
    // Every step of every walk line lands on a free cell: through the gap.
    for (const std::string& line : lines) {
        int x = 0, y = 0;
        char digits[128] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "go %d,%d %127[1-8]", &x, &y, digits), 3) << line;
        for (const char* d = digits; *d; ++d) {
            int dx = 0, dy = 0;
            ASSERT_TRUE(PathFinder::DigitStep(*d, &dx, &dy));
            x += dx;
            y += dy;
            EXPECT_EQ(map->GetBlock(x, y), 0) << line;
        }
    }
}

TEST_F(RouteThreadTest, AClickOnTheWorldMapCancelsTheThread) {
    WallWithGap();
    std::atomic<bool> release{false};
    wm->RouteThread().on_thread_start = [&release] { WaitFor([&release] { return release.load(); }); };
    wm->StartRoute(1, 70, 20);
    ASSERT_EQ(wm->search_pending, 1);
    g_fakeNow += 600;
    Arrive();
    g_walker.walked = false;
    OpenArea(0);
    ClickCell(60, 40);
    EXPECT_EQ(wm->search_pending, 0);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], kEsc + "YAuto Finding Stop");
    release = true;
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(wm->search_result[0], 0);
}

// A click on the map after the search behind the wall has delivered its
// result stops the route whole: the hero does not walk on by himself, and a
// new route started then is walked from its own search, not the old result.
TEST_F(RouteThreadTest, AClickOnTheMapAfterTheResultCameStopsTheRouteWhole) {
    WallWithGap();
    wm->StartRoute(1, 70, 20);
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_NE(wm->search_result[0], 0) << "the search delivered nothing";
    // The walk before the result is still being walked when the player clicks.
    Arrive();
    g_fakeNow += 600;
    const int x = g_hero->x, y = g_hero->y;
    const size_t sent = lines.size();
    g_walker.WalkToScreenPoint(432 + 48, 304, 0);
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
    EXPECT_EQ(wm->search_result[0], 0) << "the stopped route's result waits to be walked";
    for (int frame = 0; frame < 60; ++frame) {
        Arrive();
        g_fakeNow += 33;
        wm->DriveRoute();
        g_walker.Drive(0, 0);
    }
    Arrive();
    EXPECT_EQ(wm->coarse_path[0], 0);
    // Only the click's own walk (a cell or two east) goes out.
    size_t steps = 0;
    for (size_t i = sent; i < lines.size(); ++i) {
        int gx = 0, gy = 0;
        char digits[128] = {};
        if (std::sscanf(lines[i].c_str(), "go %d,%d %127[1-8]", &gx, &gy, digits) == 3) steps += std::strlen(digits);
    }
    EXPECT_LE(steps, 2u) << "the stopped route walked on";
    EXPECT_LE(std::abs(g_hero->x - x) + std::abs(g_hero->y - y), 2) << "the hero walked on by himself";
}

// Each way a route is started anew or ended, taken once the search behind the
// wall has delivered its result while the walk before it still goes on: the
// result goes with the old route. Started anew, the hero walks to the new goal
// and stays there; ended, nothing more is walked.
TEST_F(RouteThreadTest, EveryStartOrEndOfARouteDropsAResultNotYetWalked) {
    WallWithGap();
    constexpr int kNewX = 10, kNewY = 5;  // on the hero's side of the wall
    struct Case {
        const char* name;
        std::function<void()> way;
        enum { kNewGoal, kWalk, kEnd } then;
    };
    const Case cases[] = {
        {"a click on the world map",
         [this] {
             OpenArea(0);
             ClickCell(kNewX, kNewY);
             g_walker.ReleaseButtons();
         },
         Case::kNewGoal},
        {"a link of the quest log", [this] { wm->AskRoute(1, kNewX, kNewY); }, Case::kNewGoal},
        {"a walk from the area view, the walking button held",
         [this] {
             OpenArea(0);
             g_walker.hold_walk = 1;
             ClickCell(kNewX, kNewY);
             g_walker.ReleaseButtons();
         },
         Case::kWalk},
        {"the step driver's stop: the server moved the hero a cell",
         [this] {
             ASSERT_NE(wm->coarse_path[0], 0) << "no walk before the result";
             g_pendingPathIndex = 0;  // the walker sent the last part of the step
             PlaceHero(wm->route_x + 1, wm->route_y);
             wm->OnPendingWalkSent();
             ASSERT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
         },
         Case::kEnd},
        {"a link to no map", [this] { wm->AskRoute(-1, kNewX, kNewY); }, Case::kEnd},
        {"a click on the game's map", [] { g_walker.WalkToScreenPoint(432 + 48, 304, 0); }, Case::kEnd},
        {"the hunt drops it", [this] { wm->ClearRoute(); }, Case::kEnd},
    };
    // One round: the hero has walked what was sent, the next walk is due.
    auto round = [this] {
        Arrive();
        g_fakeNow += 600;
        wm->DriveRoute();
        g_walker.Drive(0, 0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wm->ClearRoute();
        wm->Close();
        g_walker.walked = false;
        g_pendingPathIndex = 0;
        g_roleAttr->walk_pending = 0;
        g_walker.ReleaseButtons();
        PlaceHero(20, 20);
        chat.clear();
        wm->StartRoute(1, 70, 20);
        ASSERT_TRUE(WaitForOutcome());
        ASSERT_NE(wm->search_result[0], 0) << "the search delivered nothing";
        Arrive();
        g_fakeNow += 600;
        c.way();
        EXPECT_EQ(wm->search_result[0], 0) << "the old route's result waits to be walked";
        // The old route's result heads north along the wall, to its gap; the
        // new goal lies south-west.
        const int fromY = g_hero->y;
        const size_t before = lines.size();
        if (c.then == Case::kNewGoal) {
            for (int n = 0; n < 200 && wm->goal_map != -1; ++n) round();
            EXPECT_EQ(wm->goal_map, -1) << "the new route did not end";
        }
        if (c.then != Case::kWalk) {
            // The walk under way when the route ended goes to its end.
            for (int n = 0; n < 20 && (g_pendingPathIndex > 0 || !g_hero->RingEmpty()); ++n) round();
            const size_t sent = lines.size();
            for (int n = 0; n < 30; ++n) round();
            EXPECT_EQ(lines.size(), sent) << "walked on after the route ended";
        }
        for (size_t i = before; i < lines.size(); ++i) {
            int x = 0, y = 0;
            char digits[128] = {};
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "go %d,%d %127[1-8]", &x, &y, digits), 3) << lines[i];
            for (const char* d = digits; *d; ++d) {
                int dx = 0, dy = 0;
                ASSERT_TRUE(PathFinder::DigitStep(*d, &dx, &dy));
                x += dx;
                y += dy;
                EXPECT_LE(y, fromY + PathFinder::kCoarseH) << "the old way: " << lines[i];
            }
        }
    }
}

TEST_F(RouteThreadTest, WalkingAwayDropsTheThreadsResult) {
    WallWithGap();
    // The search waits until the player has walked away.
    std::atomic<bool> release{false};
    wm->RouteThread().on_thread_start = [&release] { WaitFor([&release] { return release.load(); }); };
    wm->StartRoute(1, 70, 20);
    ASSERT_EQ(wm->search_pending, 1);
    g_pendingPathIndex = 0;
    std::memset(wm->coarse_path, 0, sizeof wm->coarse_path);
    g_hero->action = 2;
    PlaceHero(wm->route_x + 1, wm->route_y);
    wm->DriveRoute();
    EXPECT_TRUE(ChatHas(kEsc + "Ywaiting"));
    EXPECT_EQ(wm->search_pending, 0);
    release = true;
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(wm->search_result[0], 0);
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
}

TEST_F(RouteThreadTest, TheWorldMapGoesWhileTheThreadSearches) {
    WallWithGap();
    wm->StartRoute(1, 70, 20);
    ASSERT_TRUE(wm->RouteThreadBusy());
    // The destructor cancels and joins the thread: no leak, no late write.
    g_game->windows->world_map.reset();
    wm = nullptr;
    g_walker.hooks.pending_walk_sent = nullptr;
}

TEST_F(RouteThreadTest, ANewSearchReplacesARunningOne) {
    WallWithGap();
    for (int i = 0; i < 3; ++i) {
        wm->search_pending = 0;
        Arrive();
        g_walker.walked = false;
        g_pendingPathIndex = 0;
        PlaceHero(20, 20 + i);
        wm->StartRoute(1, 70, 20);
    }
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(wm->search_pending, 0);
    EXPECT_NE(wm->search_result[0], 0);
}

TEST_F(RouteThreadTest, AThreadThatFindsNoWayEndsTheRoute) {
    Wall(42, 0, 79);
    std::atomic<int> searches{0};
    wm->RouteThread().on_thread_start = [&searches] { ++searches; };
    wm->StartRoute(1, 70, 20);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(wm->goal_map, -1);
    EXPECT_EQ(wm->search_pending, 0);
    EXPECT_TRUE(ChatHas(kEsc + "YAuto Finding Stop"));
    // The driver does not plan the lost route again.
    for (int frame = 0; frame < 30; ++frame) {
        g_fakeNow += 33;
        wm->DriveRoute();
    }
    EXPECT_FALSE(wm->RouteThreadBusy());
    EXPECT_EQ(searches.load(), 1);
}

// The auto-hunt with a monster behind a wall, as the client wires it: one route
// search for the target, and the frames after it stay cheap.
class AutoHuntRouteTest : public RouteThreadTest {
protected:
    void SetUp() override {
        RouteThreadTest::SetUp();
        g_autoHunt.Reset();
        g_game->SetAutoHunt(true);
        Person& m = *SceneObjects().persons.Make(0);
        m.id = 50;
        m.iFlag = 2;
        m.cType = 130;
        m.x = m.end_x = 70;
        m.y = m.end_y = 20;
        monster = &m;
        wm->RouteThread().on_thread_start = [this] { ++searches; };
    }
    void TearDown() override {
        g_game->SetAutoHunt(false);
        g_autoHunt.Reset();
        RouteThreadTest::TearDown();
    }
    // One frame of the walk driver's duties: the tick, then the route. The hero
    // has walked what was sent.
    void Frame() {
        Arrive();
        g_fakeNow += 33;
        g_autoHunt.AutoFight(*g_hero);
        wm->DriveRoute();
    }
    Person* monster = nullptr;
    std::atomic<int> searches{0};
};

TEST_F(AutoHuntRouteTest, ATargetBehindAWallIsSearchedForOnce) {
    Wall(42, 0, 79);
    Frame();
    ASSERT_EQ(g_selectedPerson, monster);
    ASSERT_TRUE(WaitForOutcome());
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 1; frame < 590; ++frame) Frame();  // nearly 20 s: no wander yet
    const auto spent = std::chrono::steady_clock::now() - start;
    WaitForOutcome();
    EXPECT_EQ(searches.load(), 1) << "once per target, though the selection is dropped every 10 s";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), 300)
        << "a frame costs far below a millisecond";
}

TEST_F(AutoHuntRouteTest, OnOpenGroundTheRouteIsPlannedOnceAndACastDropsIt) {
    int starts = 0;
    g_autoHunt.hooks.start_route = [this, &starts](int x, int y) {
        ++starts;
        wm->StartRoute(1, x, y);
    };
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(searches.load(), 0) << "the quick search finds the way";
    // In reach of a skill: the cast drops the route.
    ASSERT_NE(wm->goal_map, -1);
    monster->x = monster->end_x = g_hero->end_x + 1;
    monster->y = monster->end_y = g_hero->end_y;
    g_autoHunt.hooks.slot_skill = [](int, HuntSkill* s) {
        *s = {2310, 101, 0};
        return true;
    };
    g_autoHunt.hooks.use_key_slot = [](int) {};
    Frame();
    EXPECT_EQ(wm->goal_map, -1);
    EXPECT_EQ(wm->coarse_path[0], 0);
}

}  // namespace
