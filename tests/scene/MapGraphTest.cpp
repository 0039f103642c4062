// The map graph: which maps lead to which, the shortest chain of maps, and the
// jump cell of a map's jump file. Both files are data: broken ones leave an empty
// or partial graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/MapGraph.h"
#include "support/ProgramDirFixture.h"

namespace {

std::string Numbers(const std::vector<int>& maps) {
    std::string s = std::to_string(maps.size()) + "\n";
    for (int m : maps) s += std::to_string(m) + "\n";
    return s;
}

std::vector<int> Route(const MapGraph& g) { return std::vector<int>(g.route, g.route + g.route_length); }

TEST(MapGraphTest, ShortestChainsOfMaps) {
    struct Case {
        const char* name;
        std::vector<int> maps;
        const char* links;
        int from, to;
        bool found;
        std::vector<int> route;
    };
    const Case cases[] = {
        {"chain", {1, 2, 3, 4}, "1,2\n2,3\n3,4\n", 1, 4, true, {1, 2, 3, 4}},
        {"direct link", {1, 2}, "1,2\n", 1, 2, true, {1, 2}},
        {"links lead one way", {1, 2}, "1,2\n", 2, 1, false, {}},
        {"unreachable map", {1, 2, 5}, "1,2\n2,1\n", 1, 5, false, {}},
        {"loop", {1, 2, 3}, "1,2\n2,1\n2,3\n3,1\n", 1, 3, true, {1, 2, 3}},
        {"shortcut wins", {1, 2, 3, 4}, "1,2\n2,3\n3,4\n1,4\n", 1, 4, true, {1, 4}},
        {"tie: lower list position", {1, 2, 3, 4}, "1,3\n3,4\n1,2\n2,4\n", 1, 4, true, {1, 2, 4}},
        {"tie follows the list", {1, 3, 2, 4}, "1,3\n3,4\n1,2\n2,4\n", 1, 4, true, {1, 3, 4}},
        {"link to a map outside the list", {1, 2}, "1,7\n7,2\n", 1, 2, false, {}},
        {"reading stops at a bad line", {1, 2, 3}, "1,2\nnonsense\n2,3\n", 1, 3, false, {}},
        {"spaces around numbers", {1, 2, 3}, "  1,2\n\n2,3\n", 1, 3, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGraph g;
        g.LoadFromText(Numbers(c.maps), c.links);
        EXPECT_EQ(g.FindRoute(g.IndexOf(c.from), g.IndexOf(c.to)), c.found);
        EXPECT_EQ(Route(g), c.route);
    }
}

TEST(MapGraphTest, AFailedSearchKeepsTheLastRoute) {
    MapGraph g;
    g.LoadFromText(Numbers({1, 2, 3}), "1,2\n");
    ASSERT_TRUE(g.FindRoute(0, 1));
    EXPECT_FALSE(g.FindRoute(0, 2));
    EXPECT_EQ(Route(g), (std::vector<int>{1, 2}));
    // Indexes outside the list are refused, not read.
    EXPECT_FALSE(g.FindRoute(-1, 2));
    EXPECT_FALSE(g.FindRoute(0, 200));
}

TEST(MapGraphTest, BrokenNumberFiles) {
    struct Case {
        const char* name;
        std::string numbers;
        int count;
        int index_of_last;  // IndexOf(`last`)
        int last;
    };
    std::string many = "250\n";
    for (int i = 1; i <= 250; ++i) many += std::to_string(i) + "\n";
    const Case cases[] = {
        {"empty", "", 0, -1, 1},
        {"not a number", "abc\n1\n", 0, -1, 1},
        {"negative count", "-5\n1\n2\n", 0, -1, 1},
        {"250 keeps 200, the 201st is dropped", many, 200, -1, 201},
        {"the 200th stays", many, 200, 199, 200},
        {"count above the lines: positions stay 0", "3\n7\n", 3, 1, 0},
        {"count below the lines", "1\n7\n8\n", 1, -1, 8},
        {"a huge number saturates", "1\n99999999999999\n", 1, 0, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapGraph g;
        g.LoadFromText(c.numbers, "");
        EXPECT_EQ(g.map_count, c.count);
        EXPECT_EQ(g.IndexOf(c.last), c.index_of_last);
    }
}

class MapGraphFileTest : public ProgramDirFixture {};

TEST_F(MapGraphFileTest, ReadsTheTwoFilesOfTheProgramFolder) {
    WriteFile("map/mapnum.dat", "3\r\n10\r\n20\r\n30\r\n");
    WriteFile("map/maplink.dat", "10,20\r\n20,30\r\n");
    MapGraph g;
    g.Load();
    EXPECT_EQ(g.map_count, 3);
    ASSERT_TRUE(g.FindRoute(g.IndexOf(10), g.IndexOf(30)));
    EXPECT_EQ(Route(g), (std::vector<int>{10, 20, 30}));
}

TEST_F(MapGraphFileTest, MissingFilesLeaveAnEmptyGraph) {
    MapGraph g;
    g.Load();
    EXPECT_EQ(g.map_count, 0);
    EXPECT_EQ(g.IndexOf(0), -1);
    WriteFile("map/mapnum.dat", "2\n1\n2\n");
    g.Load();
    EXPECT_EQ(g.map_count, 2);
    EXPECT_FALSE(g.Linked(0, 1));
}

TEST(JumpCellTest, FirstMatchingJumpLine) {
    struct Case {
        const char* name;
        std::string text;
        int next;
        bool found;
        int x, y;
    };
    const std::string longLine(1500, 'x');
    const Case cases[] = {
        {"plain jump line", "J 0 a 1,2,30,40 x 5 0\n", 5, true, 30, 40},
        {"kind '>'", ">gate 1 b 1,2,31,41 y 5 0\n", 5, true, 31, 41},
        {"a longer word beginning with J", "Jump 1 b 1,2,32,42 y 5 0\n", 5, true, 32, 42},
        {"a word beginning with K", "K 0 a 1,2,30,40 x 5 0\n", 5, false, 0, 0},
        {"seven fields", "J 0 a 1,2,30,40\n", 5, false, 0, 0},
        {"another destination", "J 0 a 1,2,30,40 x 6 0\n", 5, false, 0, 0},
        {"first of two lines to the same map", "J 0 a 1,2,30,40 x 5 0\nJ 0 a 1,2,50,60 x 5 0\n", 5, true, 30, 40},
        {"a wide x needs the second form", "J 0 a 1,2,1234,40 x 5 0\n", 5, true, 1234, 40},
        {"CR and 0xFF end lines", "K 0 a 1,2,1,1 x 5 0\rJ 0 a 1,2,7,8 x 5 0\xFFJ 0 a 1,2,9,9 x 5 0", 5, true, 7, 8},
        {"a line past 999 bytes is cut, the next still read", longLine + "\nJ 0 a 1,2,3,4 x 5 0\n", 5, true, 3, 4},
        {"empty text", "", 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = 0, y = 0;
        EXPECT_EQ(FindJumpCell(c.text, c.next, &x, &y), c.found);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(IntQueueTest, FirstInFirstOutAndCopies) {
    IntQueue a, b;
    EXPECT_EQ(a.Init(), 1);
    EXPECT_TRUE(a.IsEmpty());
    a.Push(3);
    a.Push(4);
    b.Push(9);
    b.CopyFrom(a);
    int v = 0;
    ASSERT_TRUE(b.Pop(&v));
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(b.Pop(&v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(b.Pop(&v));
    EXPECT_EQ(a.Size(), 2u);
}

}  // namespace
