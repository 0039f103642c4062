// The help window and its data: the help files' formats (byte inversion, the
// topic tree, folder texts, hyperlinks and link markup), the topic tree's row
// selection, the page layout's line count, and the window's topic service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/WheelScroll.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/HelpData.h"
#include "windows/info/HelpTextView.h"
#include "windows/info/HelpTopic.h"
#include "windows/info/HelpTopicTree.h"
#include "windows/info/MenuHelp.h"

namespace {

std::string Inverted(std::string text) {
    help::InvertBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

TEST(HelpData, TopicFileNames) {
    struct Case {
        const char* name;
        std::string file;
    };
    const std::string longName(255, 'a');
    const Case cases[] = {
        {"help\\0032.dat", "help\\0032.dat"},
        {"guide", "guide.dat"},
        {"intro", "intro"},  // its third-last byte is a 't' too
        {"abc.txt", "abc.txt"},
        {"xtxy", "xtxy"},  // third-last byte 't'
        {"ab", "ab.dat"},
        {"", ".dat"},
        {longName.c_str(), longName + ".dat"},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(help::TopicFileName(c.name), c.file);
    }
    EXPECT_EQ(help::TopicFileName(std::string(256, 'a').c_str()), "");
}

TEST(HelpData, TopicTreeReadsDepthsPagesAndInheritedNumbers) {
    help::TopicNode root;
    const std::string title = help::ParseTopicTree(
        "xx Help root\r\n"
        "\tBasics\r\n"
        "\t\t#Intro(0032)\r\n"
        "\t\t#Walking(32)\r\n"  // no four-digit group: the level's last number
        "\t\tAfter a page\r\n"  // a folder takes it too
        "\t\t\t#Deep(0007)\r\n"
        "\t\t#Fights(0001)(0002)\r\n"  // groups read from the end: the first one wins
        "\tWindows\r\n"
        "\t\t#Bag.txt\r\n"
        "not in the tree\r\n"
        "\tnor this\r\n",
        root);
    EXPECT_EQ(title, "Help root");
    ASSERT_EQ(root.children.size(), 2u);
    const help::TopicNode& basics = *root.children[0];
    EXPECT_EQ(basics.name, "Basics");
    EXPECT_EQ(basics.page, -1);
    ASSERT_EQ(basics.children.size(), 4u);
    struct Want {
        std::string name;
        int page;
        size_t children;
    };
    const Want want[] = {{"Intro", 32, 0}, {"Walking(32)", 32, 0}, {"After a page", 32, 1}, {"Fights", 1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(basics.children[i]->name, want[i].name);
        EXPECT_EQ(basics.children[i]->page, want[i].page);
        EXPECT_EQ(basics.children[i]->children.size(), want[i].children);
    }
    EXPECT_EQ(basics.children[2]->children[0]->page, 7);
    ASSERT_EQ(root.children[1]->children.size(), 1u);
    EXPECT_EQ(root.children[1]->children[0]->page, -1);  // a new level starts without a number

    help::TopicNode empty;
    EXPECT_EQ(help::ParseTopicTree("no capital letter at all\r\n\tentry\r\n", empty), "");
    EXPECT_TRUE(empty.children.empty());
}

TEST(HelpData, DeepAndLongTreesStayBounded) {
    std::string text = "Help\r\n";
    for (int d = 1; d <= 200; ++d) text += std::string(size_t(d), '\t') + "F\r\n";
    help::TopicNode root;
    help::ParseTopicTree(text, root);
    int depth = 0;
    for (const help::TopicNode* n = &root; !n->children.empty(); n = n->children.back().get()) ++depth;
    EXPECT_EQ(depth, help::kMaxDepth);
    std::string wide = "Help\r\n";
    for (int i = 0; i < help::kMaxNodes + 50; ++i) wide += "\t#p(0001)\r\n";
    help::ParseTopicTree(wide, root);
    EXPECT_EQ(root.children.size(), size_t(help::kMaxNodes));
}

TEST(HelpData, DescAndHyperlinkFiles) {
    const auto descs = help::ParseDescFile("#Help\r\nroot text\r\n#Basics\r\n" + std::string(600, 'x') + "\r\n#last");
    ASSERT_EQ(descs.size(), 3u);
    EXPECT_EQ(descs[0].key, "Help");
    EXPECT_EQ(descs[0].text, "root text");
    EXPECT_EQ(descs[1].text.size(), 499u);
    EXPECT_EQ(descs[2].key, "last");
    EXPECT_EQ(descs[2].text, "");

    const auto links = help::ParseHyperlinkFile("#Move\r\nhelp\\0002.dat\r\n#move\r\nhelp\\0003.dat\r\n#" +
                                                std::string(20, 'n') + "\r\nhelp\\0004.dat\r\n#After\r\nx\r\n");
    ASSERT_EQ(links.size(), 2u);  // a name of 20 bytes ends the reading
    EXPECT_EQ(links[0].name, "Move");
    EXPECT_EQ(links[0].target, "help\\0002.dat");
    EXPECT_EQ(links[1].name, "move");
}

TEST(HelpData, LinkMarkup) {
    struct Case {
        std::string text;
        uint32_t colour;
        std::string target, display, rest;
    };
    const Case cases[] = {
        {"<#FF0000,[help\\0002.dat] Walking #rest", 0xFF0000, "help\\0002.dat", "Walking", "rest"},
        {"<#0000c0,[0031]Go#rest", 0x0000C0, "0031", "Go", "rest"},
        {"<#00FF00,[] Plain #rest", 0x00FF00, "", "Plain", "rest"},  // an inert link
        {"<#123", 0x123, "", "", ""},                                // cut off: the rest is eaten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        help::LinkMarkup m;
        ASSERT_TRUE(help::ParseLinkMarkup(c.text, 0, m));
        EXPECT_EQ(m.colour, c.colour);
        EXPECT_EQ(m.target, c.target);
        EXPECT_EQ(m.display, c.display);
        EXPECT_EQ(c.text.substr(m.end), c.rest);
    }
    help::LinkMarkup m;
    EXPECT_FALSE(help::ParseLinkMarkup("<a", 0, m));
    EXPECT_FALSE(help::ParseLinkMarkup("<", 0, m));
}

TEST(HelpData, LayoutCountsBreaksWrapsAndKeepsLinksWhole) {
    const auto tenPixels = [](uint32_t) { return 10; };
    struct Case {
        std::string text;
        int lines;
        std::vector<int> starts;
    };
    const Case cases[] = {
        {"a\nb\nc", 2, {0, 2, 4}},                             // a last line without a break is not counted
        {std::string(25, 'x'), 1, {0, 21}},                    // a 22nd glyph would pass 213
        {std::string(21, 'x') + "<#0,[t] ab #z", 1, {0, 21}},  // the link goes to the next line whole
        {std::string(20, 'x') + "<#0,[t] ab #z", 1, {0, 20}},  // its 20 pixels would pass 213 too
        {std::string(19, 'x') + "<#0,[t] ab #z", 1, {0, 31}},  // it fits: the line ends after it
        {"aaaaaaaaa bbbbbbbbb ccc dd", 1, {0, 20}},            // "ccc" would pass 213: it starts line 2
        {std::string(21, 'x') + "  yy", 1, {0, 23}},           // the blanks at a break are dropped
        {"ab\n  cd", 1, {0, 3}},                               // a line feed keeps them
        {"\r\n\r\n", 2, {0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HelpTextView view;
        EXPECT_EQ(view.Layout(c.text, tenPixels, 12), c.lines);
        for (size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(view.LineStart(int(i)), c.starts[i]) << i;
    }
    HelpTextView view;
    EXPECT_EQ(view.Layout(std::string(400, '\n'), tenPixels, 12), HelpTextView::kMaxLines - 1);
    EXPECT_EQ(view.Layout("<#0,[t] " + std::string(40, 'w') + " #after", tenPixels, 12), 0);  // too wide: stops
}

class MenuHelpTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1500; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        WriteFile("help/help.txt", Inverted("Help\r\n\tBasics\r\n\t\t#Intro(0001)\r\n\t\t#Move(0002)\r\n"
                                            "\tMore\r\n"));
        WriteFile("help/desc.dat", Inverted("#Help\r\nroot desc\r\n#Basics\r\nbasics desc\r\n"));
        WriteFile("help/hyperlink.dat", Inverted("#Move\r\nhelp\\0002.dat\r\n"));
        WriteFile("help/0001.dat", Inverted("intro page"));
        WriteFile("help/0002.dat", Inverted("move page"));
    }
    void TearDown() override {
        help_.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    MenuHelp& Help() {
        if (!help_) help_ = std::make_unique<MenuHelp>(nullptr, 0, 0, 0, 0);
        return *help_;
    }
    // Clicks the tree row (1-based from the root, nothing scrolled).
    void ClickRow(int row) {
        MenuHelp& h = Help();
        const int rowY = h.y + MenuHelp::kTreeHitY + (row - 1) * h.tree->row_height + 1;
        h.OnLButtonDown(0, wintest::At(h.x + MenuHelp::kTreeHitX + 20, rowY));
    }
    std::unique_ptr<MenuHelp> help_;
};

TEST_F(MenuHelpTest, OpenTopicReadsTheInvertedFileWithoutShowing) {
    MenuHelp& h = Help();
    EXPECT_EQ(h.OpenTopic("help\\0002.dat", "Title"), 1);
    EXPECT_EQ(h.Page(), "move page");
    EXPECT_EQ(h.Title(), "Title");
    EXPECT_FALSE(h.IsShown());
    EXPECT_EQ(h.OpenTopic("help/0001", "Bare"), 1);  // ".dat" appended
    EXPECT_EQ(h.Page(), "intro page");
    EXPECT_EQ(h.OpenTopic("help\\0099.dat", "Missing"), 1);
    EXPECT_EQ(h.Page(), "");
    EXPECT_EQ(h.Title(), "Missing");
    EXPECT_EQ(h.OpenTopic(nullptr, "x"), 0);
    EXPECT_EQ(h.Title(), MenuHelp::kNotFound);
    EXPECT_EQ(h.Page(), "");
    EXPECT_EQ(h.OpenTopic("help\\0001.dat", std::string(256, 't').c_str()), 1);
    EXPECT_EQ(h.Title(), "");
}

TEST_F(MenuHelpTest, SeventeenLinesNeedNoScrollingEighteenGiveTwoLines) {
    for (auto [lines, range] : {std::pair{17, 0}, {18, 2}, {30, 14}}) {
        SCOPED_TRACE(lines);
        std::string page;
        for (int i = 0; i < lines; ++i) page += "l\r\n";
        WriteFile("help/0050.dat", Inverted(page));
        Help().OpenTopic("help\\0050.dat", "t");
        EXPECT_EQ(Help().text_bar->GetLineCount(), range);
    }
}

// The page scrolls by the arrows beyond its track's ends (a line), by a press
// on the track (a page), by the wheel, and a drag of the thumb ends with the
// release.
TEST_F(MenuHelpTest, PageScrollsByArrowsTrackWheelAndTheReleaseEndsADrag) {
    MenuHelp& h = Help();
    std::string page;
    for (int i = 0; i < 60; ++i) page += "line\r\n";
    WriteFile("help/0051.dat", Inverted(page));
    h.OpenTopic("help\\0051.dat", "t");
    h.Show(true);
    ScrollBar& bar = *h.text_bar;
    ASSERT_GT(bar.GetLineCount(), 20);
    const int barX = bar.GetScreenX() + bar.geom.w / 2, barY = bar.GetScreenY(), barH = bar.geom.h;
    auto press = [&](int px, int py) {
        h.OnLButtonDown(MK_LBUTTON, MakeMouseLParam(px, py));
        h.OnLButtonUp(0, MakeMouseLParam(px, py));
    };
    press(barX, barY + barH + 5);  // the down arrow
    EXPECT_EQ(h.view.first_line, 1);
    press(barX, barY - 5);  // the up arrow
    EXPECT_EQ(h.view.first_line, 0);
    press(barX, barY + barH - 2);  // the track below the thumb: a page, the lines the page shows
    EXPECT_EQ(h.view.first_line, MenuHelp::kShownLines);
    EXPECT_TRUE(WheelScrollWindow(&h, h.x + 250, h.y + 150, -120));  // over the page
    EXPECT_EQ(h.view.first_line, MenuHelp::kShownLines + kWheelLines);

    // A drag of the thumb ends with the release, wherever it happens.
    const int thumbY = barY + bar.pos_y + bar.thumb_len / 2;
    h.OnLButtonDown(MK_LBUTTON, MakeMouseLParam(barX, thumbY));
    ASSERT_EQ(bar.dragging, 1);
    h.OnLButtonUp(0, MakeMouseLParam(h.x + 200, h.y + 100));
    EXPECT_EQ(bar.dragging, 0);
    EXPECT_FALSE(bar.IsPressed());
}

TEST_F(MenuHelpTest, HyperlinksMatchExactly) {
    MenuHelp& h = Help();
    ASSERT_NE(h.FindHyperlink("Move"), nullptr);
    EXPECT_STREQ(h.FindHyperlink("Move"), "help\\0002.dat");
    EXPECT_EQ(h.FindHyperlink("move"), nullptr);
    EXPECT_EQ(h.FindHyperlink(""), nullptr);
    EXPECT_EQ(h.FindHyperlink(nullptr), nullptr);
    h.LoadHyperlinks("help/none.dat");
    EXPECT_EQ(h.FindHyperlink("Move"), nullptr);
}

TEST_F(MenuHelpTest, TreeRowsOpenFoldersShowTheirTextAndLoadPages) {
    MenuHelp& h = Help();
    h.Show(true);
    ClickRow(2);  // only the root row is clickable before the first click
    EXPECT_EQ(h.tree->selected_row, 0);
    ClickRow(1);
    EXPECT_TRUE(h.tree->root.expanded);
    EXPECT_EQ(h.Page(), "root desc");
    EXPECT_EQ(h.Title(), GetTextLine(HelpTopicTree::kRootLine));
    ClickRow(2);  // Basics
    EXPECT_EQ(h.Page(), "basics desc");
    EXPECT_EQ(h.Title(), "Basics");
    ClickRow(4);  // Move
    EXPECT_EQ(h.Page(), "move page");
    EXPECT_EQ(h.Title(), "Move");
    EXPECT_EQ(h.tree->selected_page, 2);
    ClickRow(4);  // again: toggled twice, reloaded
    EXPECT_EQ(h.Page(), "move page");
    ClickRow(5);  // "More": no page number on its level, no children: the page stays
    EXPECT_EQ(h.tree->selected_page, -1);
    EXPECT_EQ(h.Title(), "More");
    EXPECT_EQ(h.Page(), "move page");
    EXPECT_TRUE(h.IsShown());
}

TEST_F(MenuHelpTest, ALinkOpensItsTargetAnInertOrMissedOneDoesNot) {
    MenuHelp& h = Help();
    h.Show(true);
    HelpLinkRecord& link = h.tree->links[3];
    link.x = 10;
    link.y = 20;
    link.width = 30;
    link.height = 14;
    link.display = "Moving";
    link.target = "help\\0002.dat";
    const int lx = h.x + MenuHelp::kLinkX + 10, ly = h.y + MenuHelp::kLinkY + 20;
    h.OnLButtonDown(0, wintest::At(lx - 1, ly));
    EXPECT_EQ(h.Page(), "");
    h.OnLButtonDown(0, wintest::At(lx + 30, ly + 14));  // bounds included
    EXPECT_EQ(h.Page(), "move page");
    EXPECT_EQ(h.Title(), "Moving");
    link.target = std::string(300, 'a');
    h.tree->page = "kept";
    h.OnLButtonDown(0, wintest::At(lx + 5, ly + 5));
    EXPECT_EQ(h.Page(), "kept");
}

// The tree follows the page shown: a link, a window's help button or a named
// hyperlink that shows a page of the tree marks that page's row, opening the
// folders above it (the tree stayed on the row clicked last, naming another
// topic than the page). A file that is no page of the tree leaves it as it was.
TEST_F(MenuHelpTest, TheTreeMarksThePageALinkOrAHelpButtonShows) {
    MenuHelp& h = Help();
    h.Show(true);
    ClickRow(1);
    ClickRow(2);
    ClickRow(3);  // Intro
    ASSERT_EQ(h.tree->selected_page, 1);
    HelpLinkRecord& link = h.tree->links[0];
    link.x = 10, link.y = 20, link.width = 30, link.height = 14;
    link.display = "Moving";
    link.target = "help\\0002.dat";
    h.OnLButtonDown(0, wintest::At(h.x + MenuHelp::kLinkX + 15, h.y + MenuHelp::kLinkY + 25));
    ASSERT_EQ(h.Page(), "move page");
    EXPECT_EQ(h.tree->selected_row, 4);  // Move
    EXPECT_EQ(h.tree->selected_page, 2);
    EXPECT_EQ(h.Title(), "Moving");  // the link's words stay the title

    // From a folded tree: the folders above the page open.
    h.tree->root.expanded = false;
    h.tree->root.children[0]->expanded = false;
    h.tree->selected_row = 0;
    EXPECT_EQ(h.OpenTopic("help\\0001.dat", "Intro page"), 1);
    EXPECT_TRUE(h.tree->root.expanded);
    EXPECT_TRUE(h.tree->root.children[0]->expanded);
    EXPECT_EQ(h.tree->selected_row, 3);
    EXPECT_EQ(h.Title(), "Intro page");

    // Not a page of the tree: the row stays.
    WriteFile("help/other.dat", Inverted("other page"));
    EXPECT_EQ(h.OpenTopic("help/other.dat", "Other"), 1);
    EXPECT_EQ(h.Page(), "other page");
    EXPECT_EQ(h.tree->selected_row, 3);
    WriteFile("help/0009.dat", Inverted("loose page"));
    EXPECT_EQ(h.OpenTopic("help\\0009.dat", "Loose"), 1);
    EXPECT_EQ(h.tree->selected_row, 3);
}

TEST(HelpData, TreePageNumbers) {
    const struct {
        const char* file;
        int number;
    } cases[] = {
        {"help\\0025.dat", 25}, {"help/0001.dat", 1},  {"HELP\\0032.DAT", 32}, {"help/025.dat", -1},
        {"help/00a5.dat", -1},  {"help_0025.dat", -1}, {"help/0025.txt", -1},  {"", -1},
        {"xhelp/0025.dat", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(help::TreePageNumber(c.file), c.number);
    }
}

TEST_F(MenuHelpTest, RightClickHidesExceptOnAButtonKeysAreTaken) {
    MenuHelp& h = Help();
    h.Show(true);
    MenuButton* close = h.buttons[0];
    close->geom.w = close->geom.h = 14;  // no pictures in the test's folder
    h.OnRButtonDown(0, wintest::At(h.x + close->geom.x + 2, h.y + close->geom.y + 2));
    EXPECT_TRUE(h.IsShown());
    h.OnRButtonDown(0, wintest::At(h.x + 200, h.y + 200));
    EXPECT_FALSE(h.IsShown());
    EXPECT_EQ(h.OnKeyDown('A', 0), 1);
}

TEST_F(MenuHelpTest, HelpButtonsMakeTheWindowOnceAndShowTheirTopic) {
    GameWindows& w = *g_game->windows;
    ASSERT_EQ(w.help, nullptr);
    ShowHelpTopic("help\\0001.dat", "Intro");
    ASSERT_NE(w.help, nullptr);
    MenuHelp* made = w.help.get();
    EXPECT_TRUE(made->IsShown());
    EXPECT_EQ(made->Page(), "intro page");
    ToggleHelpWindow();
    EXPECT_FALSE(made->IsShown());
    ToggleHelpWindow();
    EXPECT_TRUE(made->IsShown());
    EXPECT_EQ(made->Page(), "intro page");  // a toggle keeps the last topic
    ShowHelpHyperlink("nothing");
    EXPECT_EQ(w.help.get(), made);
    EXPECT_EQ(made->Title(), MenuHelp::kNotFound);
    ShowHelpHyperlink("Move");
    EXPECT_EQ(made->Page(), "move page");
    EXPECT_EQ(made->Title(), "Move");
    g_game->Reset();
    EXPECT_FALSE(made->IsShown());
    EXPECT_EQ(made->Page(), "move page");  // the page survives the reset
}

}  // namespace
