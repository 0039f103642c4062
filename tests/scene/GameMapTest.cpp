// The map's two cell systems: sizes, conversions, clamping and the cell lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "scene/GameMap.h"
#include "scene/Person.h"

namespace {

// One map for the whole file: its layers are large.
GameMap& Map() {
    static GameMap* map = [] {
        static std::unique_ptr<GameMap> owner = std::make_unique<GameMap>();
        return owner.get();
    }();
    return *map;
}

int ListCount(const CellList* cell, const Person* p = nullptr) {
    int n = 0;
    for (const CellNode* node = cell ? cell->first.get() : nullptr; node; node = node->next.get())
        if (!p || node->person == p) ++n;
    return n;
}

// The placeholder ground takes the random numbers row by row, one a tile, and
// the layers it does not draw start empty: a map made after the same seed holds
// the same tiles, and the numbers after it are the same too.
TEST(GameMapTest, ThePlaceholderGroundDrawsItsTilesRowByRow) {
    std::srand(11);
    auto map = std::make_unique<GameMap>();
    const int after = std::rand();
    std::srand(11);
    int wrong = 0;
    for (int y = 0; y < GameMap::kMaxH; ++y)
        for (int x = 0; x < GameMap::kMaxW; ++x) {
            const uint32_t want = uint32_t(std::rand() % 13) << 10;
            if (map->GetGroundWord(x, y) != want || map->GetObjWord(x, y) != 0) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(std::rand(), after);
    std::srand(1);
}

TEST(GameMapTest, ConstructionStartsWithAPlaceholderGround) {
    GameMap& m = Map();
    m.SetSize(700, 500);
    EXPECT_EQ(m.tile_w, 700);
    for (int k = 0; k < 50; ++k) {
        uint32_t w = m.GetGroundWord(k * 13, k * 9);
        EXPECT_EQ(w & 0x3FF, 0u);  // set 1 in both fields
        EXPECT_LE((w >> 10) & 63, 12u);
    }
    EXPECT_EQ(m.view_tx, -5);
    EXPECT_EQ(m.view_ty, 10);
    EXPECT_EQ(m.tip_pending[19], 1);
    EXPECT_FALSE(m.RouteOpen(0, 0, 0));
}

TEST(GameMapTest, SetSizeClampsAndDerivesTheWalkingGrid) {
    struct Case {
        int w, h, tw, th, ww, wh;
    } cases[] = {
        {30, 900, 50, 500, 367, 276},   {700, 500, 700, 500, 700, 500}, {3, 3, 50, 50, 67, 51},
        {100, 100, 100, 100, 134, 101}, {701, 501, 700, 500, 700, 500}, {-5, 60, 50, 60, 74, 56},
    };
    GameMap& m = Map();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        m.SetSize(c.w, c.h);
        EXPECT_EQ(m.tile_w, c.tw);
        EXPECT_EQ(m.tile_h, c.th);
        EXPECT_EQ(m.walk_w, c.ww);
        EXPECT_EQ(m.walk_h, c.wh);
    }
}

TEST(GameMapTest, WalkingCellsConvertToTheirTileWithFloorDivision) {
    GameMap& m = Map();
    m.SetSize(100, 100);
    struct Case {
        int x, y, i, j;
    } cases[] = {{0, 50, 0, 0}, {1, 50, 0, 0}, {2, 50, 1, 1}, {0, 51, -1, 1}, {133, 50, 99, 99}, {0, 0, 50, -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int i = 0, j = 0;
        m.WalkToTile(c.x, c.y, &i, &j);
        EXPECT_EQ(i, c.i);
        EXPECT_EQ(j, c.j);
    }
}

TEST(GameMapTest, AccessorsClampToTheirGrid) {
    GameMap& m = Map();
    m.SetSize(100, 100);  // walking grid 134 x 101
    m.SetBlock(0, m.walk_h - 1, 2);
    EXPECT_EQ(m.GetBlock(-5, 100000), 2);
    m.SetBlock(1000, 1000, 7);  // value & 3 onto the last cell
    EXPECT_EQ(m.GetBlock(m.walk_w - 1, m.walk_h - 1), 3);
    m.SetGroundWord(-1, -1, 0x12345678);
    EXPECT_EQ(m.GetGroundWord(0, 0), 0x12345678u);
    m.SetObjWord(500, 500, 0xABCD);  // onto tile (99, 99)
    EXPECT_EQ(m.GetObjWord(99, 99), 0xABCDu);
    m.SetArea(-1, 3, 7);
    EXPECT_EQ(m.GetArea(0, 3), 7);
    m.SetBlock(0, m.walk_h - 1, 0);
    m.SetBlock(m.walk_w - 1, m.walk_h - 1, 0);
}

TEST(GameMapTest, SetGroundTileFillsBothSetsAndKeepsTheHighBits) {
    GameMap& m = Map();
    m.SetSize(100, 100);
    struct Case {
        int set, index;
        uint32_t low;
    } cases[] = {{0, 0, 0x0000}, {1, 5, 5u << 10}, {40, 0, 31u | (31u << 5)}, {3, 70, 2u | (2u << 5) | (6u << 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m.SetGroundWord(4, 4, 0xBEEF0000u | 0xFFFF);
        m.SetGroundTile(4, 4, c.set, c.index);
        EXPECT_EQ(m.GetGroundWord(4, 4), 0xBEEF0000u | c.low);
    }
}

TEST(GameMapTest, ObjectWordsNameGroupAndImage) {
    struct Case {
        uint32_t word;
        int group, image;
    } cases[] = {{0, 0, 0},
                 {(5u << 4) | (12u << 10), 5, 12},
                 {(1u << 3) | (63u << 10), 64, 63},
                 {(1u << 2) | (1u << 3) | (63u << 4) | (63u << 10) | 0xFFFF0003u, 255, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(GameMap::ObjectGroup(c.word), c.group);
        EXPECT_EQ(GameMap::ObjectImage(c.word), c.image);
    }
}

TEST(GameMapTest, CellListsKeepOneNodeAPersonAndTheExtraApart) {
    GameMap& m = Map();
    m.SetSize(100, 100);
    Person a, b;
    a.id = 1;
    b.id = 2;
    m.AddToCell(10, 10, &a, 1);
    m.AddToCell(10, 10, &a, 1);
    m.AddToCell(10, 10, &b, 1);
    m.AddToCell(10, 10, &b, 2);
    const CellList* cell = m.Cell(10, 10);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(ListCount(cell), 2);
    EXPECT_EQ(cell->first.get()->person, &a);
    EXPECT_EQ(cell->extra, &b);
    EXPECT_EQ(a.cur_x, 10);

    Person absent;
    m.RemoveFromCell(10, 10, &absent);
    EXPECT_EQ(ListCount(cell), 2);
    m.RemoveFromCell(10, 10, &b);  // the extra goes first
    EXPECT_EQ(cell->extra, nullptr);
    EXPECT_EQ(ListCount(cell, &b), 1);
    m.AddToCell(-1, 3, &a, 1);  // outside: nothing
    EXPECT_EQ(a.cur_x, 10);

    testing::internal::CaptureStdout();
    std::vector<std::string> lines;
    m.message = [&](const char* t) { lines.emplace_back(t); };
    EXPECT_TRUE(m.DumpPersonCell(2));
    EXPECT_FALSE(m.DumpPersonCell(99));
    m.message = nullptr;
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "在直角系(10, 10) 第2个，有此人物(id:2)");
    m.ClearAllLists();
    EXPECT_EQ(ListCount(m.Cell(10, 10)), 0);
}

TEST(GameMapTest, DrawCellMovesEvenWhenTheNewCellIsOutOfRange) {
    GameMap& m = Map();
    m.SetSize(100, 100);
    Person p, q0;
    p.cur_x2 = -1;
    p.cur_y2 = -1;
    m.AddToDrawCell(2, 50, &p, 1);
    EXPECT_EQ(p.cur_x2, 1);
    EXPECT_EQ(p.cur_y2, 1);
    EXPECT_EQ(ListCount(m.DrawCell(1, 1), &p), 1);
    // (the scene draws anew every frame the rows of the diagonals that list someone)
    EXPECT_TRUE(m.DiagonalListed(0));
    m.AddToDrawCell(0, 51, &p, 1);  // tile (-1, 1): kept, but in no list
    EXPECT_EQ(p.cur_x2, -1);
    EXPECT_EQ(p.cur_y2, 1);
    EXPECT_EQ(ListCount(m.DrawCell(1, 1), &p), 0);
    EXPECT_FALSE(m.DiagonalListed(0));
    m.AddToDrawCell(0, 50, &p, 2);
    EXPECT_EQ(m.DrawCell(0, 0)->extra, &p);
    EXPECT_FALSE(m.DiagonalListed(0)) << "the extra one is not drawn in the cell's order";
    m.RemoveFromDrawCell(p.cur_x2, p.cur_y2, &p);
    EXPECT_EQ(m.DrawCell(0, 0)->extra, nullptr);
    m.RemoveFromDrawCell(700, 0, &p);  // outside the capacity: nothing
    m.AppendToDrawTile(5, 2, &p);
    m.AppendToDrawTile(5, 2, &q0);
    EXPECT_TRUE(m.DiagonalListed(3));
    m.RemoveFromDrawCell(5, 2, &p);
    EXPECT_TRUE(m.DiagonalListed(3));
    m.RemoveFromDrawCell(5, 2, &p);  // no longer there: counted once
    m.RemoveFromDrawCell(5, 2, &q0);
    EXPECT_FALSE(m.DiagonalListed(3));
    m.AppendToDrawTile(5, 2, &q0);

    // Clearing reaches every column that took a person.
    Person q;
    m.AddToDrawCell(133, 50, &p, 1);
    m.AddToCell(0, 0, &q, 1);
    m.AddToCell(133, 100, &q, 2);
    m.ClearAllLists();
    EXPECT_FALSE(m.DiagonalListed(3));
    EXPECT_EQ(ListCount(m.DrawCell(99, 99)), 0);
    EXPECT_EQ(ListCount(m.Cell(0, 0)), 0);
    EXPECT_EQ(m.Cell(133, 100)->extra, nullptr);
}

}  // namespace
