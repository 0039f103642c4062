// What a newcomer meets first, in the demo as the client starts: the help
// opens on a page to read and has a page for each part of the game; the X of
// the area map goes back to the game; the drop-down of remembered servers
// opens inside the window, shuts with Escape and with a press elsewhere, which
// still reaches what it pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "ui/ScrollBar.h"
#include "windows/info/HelpData.h"
#include "windows/info/HelpTopicTree.h"
#include "windows/info/MenuHelp.h"

namespace {

using namespace demo_client;

class DemoNewcomerTest : public DemoClientFixture {
protected:
    static MenuHelp* Help() { return g_game->windows->help.get(); }
    static bool HelpShown() { return Help() && Help()->IsShown(); }
    // The 1-based row the help's tree shows `name` in as it is open now; 0 when
    // it shows no such row.
    static int ShownRow(const std::string& name) {
        const HelpTopicTree& tree = *Help()->tree;
        int row = 0, found = 0;
        std::function<void(const help::TopicNode&)> walk = [&](const help::TopicNode& node) {
            ++row;
            if (!found && tree.ShownName(node) == name) found = row;
            if (node.expanded)
                for (const auto& c : node.children) walk(*c);
        };
        walk(tree.root);
        return found;
    }
    // A press on a row of the help's tree, scrolled into sight first.
    void ClickTreeRow(int row) {
        MenuHelp& help = *Help();
        HelpTopicTree& tree = *help.tree;
        const int shown = tree.ShownRows();
        if (row - 1 < tree.first_row || row - 1 >= tree.first_row + shown)
            help.tree_bar->SetLine(std::max(row - shown, 0));
        const int y = help.y + MenuHelp::kTreeHitY + (row - 1 - tree.first_row) * tree.row_height + tree.row_height / 2;
        Click(help.x + MenuHelp::kTreeHitX + 40, y);
    }
    void OpensOnTheFirstPage(const std::function<void()>& toggle);
};

// The help opens on its first page (the folder above it open, the row marked),
// never folded on an empty page; closed and opened again it keeps the page
// the player left it on.
void DemoNewcomerTest::OpensOnTheFirstPage(const std::function<void()>& toggle) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_EQ(Help(), nullptr) << "the help was made before it was asked for";
    toggle();
    ASSERT_TRUE(FramesUntil(HelpShown)) << "the help did not open";
    EXPECT_EQ(Help()->Title(), "First steps");
    EXPECT_NE(Help()->Page().find("Welcome to the demo world"), std::string::npos) << Help()->Page();
    EXPECT_EQ(Help()->tree->selected_page, 1);
    EXPECT_EQ(Help()->tree->selected_row, ShownRow("First steps")) << "the page's row is not marked";
    Frames(2);
    ClickTreeRow(ShownRow("Keys"));
    ASSERT_EQ(Help()->tree->selected_page, 3);
    toggle();
    ASSERT_TRUE(FramesUntil([] { return !HelpShown(); })) << "the help did not close";
    toggle();
    ASSERT_TRUE(FramesUntil(HelpShown));
    EXPECT_EQ(Help()->tree->selected_page, 3) << "opening again went back to the first page";
    EXPECT_EQ(Help()->Title(), "Keys");
}

TEST_F(DemoNewcomerTest, TheHelpOpensOnItsFirstPageByAltH) {
    OpensOnTheFirstPage([this] { AltKey('H'); });
}

TEST_F(DemoNewcomerTest, TheHelpOpensOnItsFirstPageByTheMainBar) {
    OpensOnTheFirstPage([this] {
        if (!g_game->popup_open) {
            MainBarButton("other");  // MORE opens the column the help button stands in
            ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        }
        MainBarButton("help");
    });
}

// The pets, trade, crafting, the item mall and the team each have a page that
// the tree's row opens: its own text under its title, laid out inside the
// page's view (the frame checks look at every text drawn).
TEST_F(DemoNewcomerTest, TheHelpHasAPageForEachPartOfTheGame) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    AltKey('H');
    ASSERT_TRUE(FramesUntil(HelpShown));
    const struct {
        const char* folder;
        const char* topic;
        const char* says;  // a phrase the page must hold
    } pages[] = {
        {"Windows", "Pets", "Summon"},
        {"Goods", "Trade", "Alt+X"},
        {"Goods", "Item mall", "mall points"},
        {"Goods", "Crafting", "Make"},
        {"Friends", "Team", "Alt+T"},
        {"Friends", "Private chat", "under the map"},
        {"Basics", "Keys", "Home - the Auto Fight"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.topic);
        if (!ShownRow(p.topic)) {
            ASSERT_NE(ShownRow(p.folder), 0);
            ClickTreeRow(ShownRow(p.folder));
        }
        ASSERT_NE(ShownRow(p.topic), 0) << "the tree has no row " << p.topic;
        ClickTreeRow(ShownRow(p.topic));
        Frames(2);
        EXPECT_EQ(Help()->Title(), p.topic);
        const std::string& page = Help()->Page();
        EXPECT_NE(page.find(p.says), std::string::npos) << page;
    }
}

// The X at the top right of the map goes back to the game, from the place's
// map as from the world's; the change-map button leads from one to the other.
TEST_F(DemoNewcomerTest, TheMapsXGoesBackToTheGame) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const struct {
        const char* how;
        char key;
        int area;
    } ways[] = {{"the area map (Alt+D)", 'D', 1}, {"the world map (Alt+M)", 'M', 0}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        AltKey(way.key);
        WorldMap* map = g_game->windows->world_map.get();
        ASSERT_TRUE(map && map->IsShown());
        ASSERT_EQ(map->area_view, way.area);
        const MenuButton& x = *map->return_button;
        Click(x.geom.x + x.geom.w / 2, x.geom.y + x.geom.h / 2);
        Frames(2);
        EXPECT_FALSE(map->IsShown()) << "the X left the map open (area view " << int(map->area_view) << ")";
    }
}

// Remembered servers, as a player who logged in before has them.
class DemoRecentServersTest : public DemoNewcomerTest {
protected:
    void BeforeStart() override {
        std::string ini = ReadFile("vd.ini");
        ini += "\r\n[DEFAULT SERVER]\r\n";
        for (int i = 1; i <= 6; ++i)
            ini += std::to_string(i) + "=Demo Old_" + std::to_string(i) + " 127.0.0.1 " +
                   std::to_string(server.Port()) + " 1\r\n";
        WriteFile("vd.ini", ini);
    }
    static MenuServer& List() { return *g_menuServer; }
    void Toggle() {
        const MenuButton& t = *List().recent_toggle;
        Click(t.geom.x + t.geom.w / 2, t.geom.y + t.geom.h / 2);
    }
};

// The drop-down at the window's foot opens upwards, inside the window and off
// its own box; Escape shuts it, and so does a press elsewhere, which goes on to
// what it pressed (here a realm of the list). A row still chooses its server.
TEST_F(DemoRecentServersTest, TheDropDownOpensInsideTheWindowAndShutsAsAPlayerExpects) {
    ASSERT_TRUE(FramesUntil([] { return g_menuServer && g_menuServer->IsShown(); }));
    ASSERT_EQ(List().Recent().Count(), 6);
    ASSERT_EQ(List().selected_group, -1);

    Toggle();
    ASSERT_TRUE(List().recent_open) << "the toggle opened nothing";
    Frames(2);
    const int top = MenuServer::kRecentTop, bottom = top + List().list_frame.h;
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, List().recent_toggle->geom.y) << "the list covers its own box or runs past the window's foot";
    EXPECT_LE(MenuServer::kRecentRowTop + MenuServer::kRecentRows * MenuServer::kRecentRowHeight, bottom);

    Key(kVkEscape, 27);
    EXPECT_FALSE(List().recent_open) << "Escape left the drop-down open";

    Toggle();
    ASSERT_TRUE(List().recent_open);
    Click(200, 181 + 12);  // the first realm
    EXPECT_FALSE(List().recent_open) << "a press elsewhere left the drop-down open";
    EXPECT_EQ(List().selected_group, 0) << "the press that shut the list did not reach the realm";

    Toggle();
    ASSERT_TRUE(List().recent_open);
    Toggle();
    EXPECT_FALSE(List().recent_open) << "the toggle did not shut the list";

    Toggle();
    const int newest = List().selected_recent;
    Click(400, MenuServer::kRecentRowTop + MenuServer::kRecentRowHeight + 8);  // the second row
    EXPECT_FALSE(List().recent_open);
    EXPECT_EQ(List().selected_recent, newest - 1);
}

}  // namespace
