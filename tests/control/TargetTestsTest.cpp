// Target tests and the area selection: which actors may be targets, the team
// panel's rows and the pet icons under the pointer at their edges, and the
// selection box that follows the pointer and marks the actors inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/WCanvas.h"
#include "scene/AreaSelect.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "windows/GameWindows.h"

namespace {

class TargetTestsTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        MakeGameObjects();
        g_hero->real_id = 77;
        g_hero->x = 20;
        g_hero->y = 20;
    }
    void TearDown() override {
        g_personScene.hover_person = nullptr;
        SceneObjects().persons.ResetAll();
        ControlFixture::TearDown();
    }
    Person* Make(int index, int x, int y, int8_t isPlayer = 0, uint8_t type = 0) {
        Person* p = SceneObjects().persons.Make(index);
        p->id = 100 + index;
        p->x = x;
        p->y = y;
        p->is_player = isPlayer;
        p->cType = type;
        return p;
    }
    // The game's selection, active from (ax, ay) to (cx, cy), drawn once.
    static AreaSelect& DrawBox(WCanvas& canvas, int ax, int ay, int cx, int cy) {
        AreaSelect& a = g_game->area_select;
        a.anchor_x = ax;
        a.anchor_y = ay;
        a.corner_x = cx;
        a.corner_y = cy;
        a.SetActive(true);
        a.Draw(&canvas);
        return a;
    }
    TeamModel& Team(std::initializer_list<int> ids) {
        g_game->windows->team = std::make_unique<TeamModel>();
        int i = 0;
        for (int id : ids) g_game->windows->team->member_ids[i++] = id;
        g_game->in_team = 1;
        return *g_game->windows->team;
    }
};

TEST_F(TargetTestsTest, SelectableActors) {
    struct Case {
        const char* name;
        int8_t is_player;
        uint8_t type;
        bool expected;
    };
    const Case cases[] = {
        {"monster", 0, 0, true},    {"npc", 0, 128, false},      {"other player", 1, 0, true},
        {"team mate", 2, 0, false}, {"high type", 0, 200, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* p = Make(1, 0, 0, k.is_player, k.type);
        EXPECT_EQ(WinGame::IsSelectable(p), k.expected);
    }
    EXPECT_FALSE(WinGame::IsSelectable(nullptr));
}

TEST_F(TargetTestsTest, TeamRowsSkipThePlayer) {
    struct Case {
        const char* name;
        std::initializer_list<int> ids;
        int x, y, expected;
    };
    const Case cases[] = {
        {"own id first: first row", {77, 5, 6}, 6, 105, 1},
        {"own id first: second row", {77, 5, 6}, 118, 175, 2},
        {"own id first: below the members", {77, 5, 6}, 50, 245, -1},
        {"own id in the middle: first row", {5, 77, 6}, 50, 174, 0},
        {"own id in the middle: second row", {5, 77, 6}, 50, 175, 2},
        {"left of the panel", {5, 77, 6}, 5, 120, -1},
        {"right of the panel", {5, 77, 6}, 119, 120, -1},
        {"above the panel", {5, 77, 6}, 50, 104, -1},
        {"far below: past the twelve slots", {5, 77, 6}, 50, 105 + 70 * 12, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Team(k.ids);
        EXPECT_EQ(g_game->TeamRowAt(k.x, k.y), k.expected);
    }
    // Not in a team, or no team record: no rows.
    Team({5, 77, 6});
    g_game->in_team = 0;
    EXPECT_EQ(g_game->TeamRowAt(50, 120), -1);
    g_game->windows->team.reset();
    g_game->in_team = 1;
    EXPECT_EQ(g_game->TeamRowAt(50, 120), -1);
}

TEST_F(TargetTestsTest, PetIconsAtTheirEdges) {
    RoleAttr& role = *g_roleAttr;
    role.pet_count = 2;
    role.selected_pet = 1;
    role.pets[0][0] = 11;
    role.pets[0][26] = 1;  // the marked pet: the left icon
    role.pets[1][0] = 22;
    struct Case {
        int x, y, expected;
    };
    const Case cases[] = {
        {111, 98, 11},  {139, 126, 11}, {110, 110, -1}, {140, 110, -1}, {125, 97, -1},
        {125, 127, -1}, {170, 98, 22},  {198, 126, 22}, {169, 110, -1}, {199, 110, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        EXPECT_EQ(g_game->PetAt(k.x, k.y), k.expected);
    }
    // No current pet: no icons.
    role.selected_pet = 99;
    EXPECT_EQ(g_game->PetAt(125, 110), -1);
    // Values from the server are not indexes: a current pet outside 0..3 names
    // no entry, and a pet count beyond the four entries reads only those.
    role.selected_pet = 7;
    role.pet_count = 1000;
    EXPECT_EQ(g_game->PetAt(180, 110), -1);
    EXPECT_EQ(g_game->PetAt(125, 110), 11);
    role.pet_count = -3;
    EXPECT_EQ(g_game->PetAt(125, 110), -1);
}

TEST_F(TargetTestsTest, TheCornerFollowsThePointerWithinTheSpan) {
    AreaSelect& a = g_game->area_select;
    a.anchor_x = 10;
    a.anchor_y = 20;
    a.span_x = 6;
    a.span_y = 3;
    // The screen x of column c's middle, the screen y of row r's middle.
    const auto sx = [](int c) { return (c - 20) * 48 + 406 + 24; };
    const auto sy = [](int r) { return (20 - r) * 32 + 318 - 16; };
    struct Case {
        int col, row, corner_x, corner_y;
    };
    const Case cases[] = {{30, 20, 15, 20}, {0, 20, 5, 20}, {12, 25, 12, 22}, {12, 10, 12, 18}, {10, 19, 10, 19}};
    a.Follow(sx(30), sy(30));
    EXPECT_EQ(a.corner_x, 0);  // inactive: nothing moves
    a.SetActive(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.col) + "," + std::to_string(k.row));
        a.Follow(sx(k.col), sy(k.row));
        EXPECT_EQ(a.corner_x, k.corner_x);
        EXPECT_EQ(a.corner_y, k.corner_y);
    }
}

TEST_F(TargetTestsTest, TheBoxMarksSelectableActorsInside) {
    Person* monster = Make(1, 11, 21);
    Person* npc = Make(2, 11, 21, 0, 128);
    Person* mate = Make(3, 12, 21, 2);
    Person* player = Make(4, 12, 22, 1);
    Person* outside = Make(5, 14, 21);
    Person* selected = Make(6, 11, 21);
    Person* freed = Make(7, 11, 21);
    freed->id = -1;
    g_selectedPerson = selected;
    WCanvas canvas(800, 600);
    AreaSelect& a = DrawBox(canvas, 10, 20, 13, 22);
    EXPECT_EQ(monster->selected, 1);
    EXPECT_EQ(npc->selected, 0);
    EXPECT_EQ(mate->selected, 0);
    EXPECT_EQ(player->selected, 1);
    EXPECT_EQ(outside->selected, 0);
    EXPECT_EQ(selected->selected, 0);  // the selected actor's mark is its own
    EXPECT_EQ(freed->selected, 0);

    // Off: the marks go, except the selected and the hovered actor's.
    selected->selected = 1;
    g_personScene.hover_person = monster;
    a.SetActive(false);
    EXPECT_EQ(monster->selected, 1);
    EXPECT_EQ(selected->selected, 1);
    EXPECT_EQ(player->selected, 0);
    // Inactive, drawing marks nothing.
    a.Draw(&canvas);
    EXPECT_EQ(player->selected, 0);
}

TEST_F(TargetTestsTest, TheBoxIsDrawnAroundItsCells) {
    WCanvas canvas(800, 600);
    DrawBox(canvas, 21, 21, 20, 20);
    // Two cells each way: 96 x 64 pixels, lower-left corner at (406, 320).
    struct Case {
        int x, y;
        bool line;
    };
    const Case cases[] = {
        {406, 320, true}, {501, 320, true},  {406, 256, true},  {450, 256, true},  {406, 300, true},
        {502, 300, true}, {450, 300, false}, {405, 320, false}, {450, 255, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        EXPECT_EQ(canvas.PixelAt(k.x, k.y) == AreaSelect::kLineColour, k.line);
    }
}

}  // namespace
