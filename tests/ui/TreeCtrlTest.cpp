// The tree control: rows of the shown nodes, expanding and collapsing by the
// expander, the display root, scrolling with its bar, searches, selection and
// its highlight, and removals that never leave the tree on a deleted node.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/TreeCtrl.h"

using picture_test::MemoryPack;

namespace {

constexpr int kRow = TreeCtrl::kFontHeight;  // 12

class TreeCtrlTest : public ::testing::Test {
protected:
    // A tree at screen (10, 10), 120 wide, `rows` rows high.
    std::unique_ptr<TreeCtrl> Tree(int rows = 10) {
        return std::make_unique<TreeCtrl>(&win, 10, 10, 120, rows * kRow, "menu/share/scroll.tca");
    }
    static TreeNode* Add(TreeCtrl& t, TreeNode* parent, const char* name) {
        return t.AddNode(parent, std::make_unique<TreeNode>(name, 0x00FF00));
    }
    static std::vector<int> Rows(const std::vector<TreeNode*>& ns) {
        std::vector<int> r;
        for (TreeNode* n : ns) r.push_back(n->row);
        return r;
    }
    // A press on the expander of a node of depth 1 on display row `row`.
    static LPARAM Expander(int row) { return MakeMouseLParam(10 + 12, 10 + row * kRow + 3); }
    static LPARAM OnText(int row) { return MakeMouseLParam(10 + 40, 10 + row * kRow + 3); }

    MemoryPack pack{"menu.dat", {{"menu/share/scroll.tca", button_test::SolidTca(3, 8, 8)}}};
    MenuWindow win{0, 0, 300, 300};
    WCanvas canvas{200, 200};
};

}  // namespace

TEST_F(TreeCtrlTest, NewTreeShowsNothingAndNeverTheRoot) {
    auto t = Tree();
    EXPECT_EQ(t->total_rows, 0);
    EXPECT_STREQ(t->GetRoot()->GetName(), "Root");
    EXPECT_EQ(t->OnLButtonDown(0, OnText(0)), 1);
    EXPECT_EQ(t->GetSelected(), nullptr);
    t->GetScrollBar().SetVisible(false);
    canvas.Reset();
    EXPECT_EQ(t->Draw(&canvas), 1);
    EXPECT_FALSE(button_test::AnyInk(canvas));
}

TEST_F(TreeCtrlTest, NodesGetRowsOnlyWhereTheirParentsAreExpanded) {
    auto t = Tree();
    TreeNode* a = Add(*t, nullptr, "a");
    TreeNode* b = Add(*t, nullptr, "b");
    TreeNode* c = Add(*t, nullptr, "c");
    EXPECT_EQ(Rows({a, b, c}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a->depth, 1);
    TreeNode* a1 = Add(*t, a, "a1");
    EXPECT_EQ(a1->depth, 2);
    EXPECT_EQ(a1->row, -1);
    EXPECT_EQ(t->total_rows, 3);
}

TEST_F(TreeCtrlTest, ExpanderPressOpensAndClosesANode) {
    auto t = Tree();
    TreeNode* a = Add(*t, nullptr, "a");
    TreeNode* a1 = Add(*t, a, "a1");
    TreeNode* a2 = Add(*t, a, "a2");
    TreeNode* b = Add(*t, nullptr, "b");
    struct Step {
        const char* name;
        LPARAM at;
        std::vector<int> rows;  // a, a1, a2, b
        TreeNode* selected;
    } steps[] = {
        {"press on the text selects only", OnText(0), {0, -1, -1, 1}, a},
        {"press on the expander opens", Expander(0), {0, 1, 2, 3}, a},
        {"press on a child selects it", OnText(2), {0, 1, 2, 3}, a2},
        {"expander of a leaf does nothing", MakeMouseLParam(10 + 36, 10 + kRow + 3), {0, 1, 2, 3}, a1},
        {"second press on the expander closes", Expander(0), {0, -1, -1, 1}, a},
        {"press below the rows selects nothing", OnText(5), {0, -1, -1, 1}, a},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(t->OnLButtonDown(0, s.at), 1);
        EXPECT_EQ(Rows({a, a1, a2, b}), s.rows);
        EXPECT_EQ(t->GetSelected(), s.selected);
    }
    EXPECT_EQ(t->OnLButtonDown(0, MakeMouseLParam(200, 20)), 0);  // outside
}

TEST_F(TreeCtrlTest, ExpanderSpanFollowsTheDepthBelowTheDisplayRoot) {
    auto t = Tree();
    TreeNode* a = Add(*t, nullptr, "a");
    TreeNode* a1 = Add(*t, a, "a1");
    struct Case {
        TreeNode* node;
        int x;
        bool on;
    } cases[] = {{a, 5, false},   {a, 6, true},   {a, 18, true},  {a, 19, false},
                 {a1, 29, false}, {a1, 30, true}, {a1, 42, true}, {a1, 43, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.node->GetName() << " at " << c.x);
        EXPECT_EQ(t->IsOnExpander(*c.node, c.x), c.on);
    }
}

TEST_F(TreeCtrlTest, DisplayRootShowsOnlyItsChildrenCollapsed) {
    auto t = Tree();
    TreeNode* cat1 = Add(*t, nullptr, "cat1");
    TreeNode* cat2 = Add(*t, nullptr, "cat2");
    TreeNode* r1 = Add(*t, cat2, "r1");
    TreeNode* r2 = Add(*t, cat2, "r2");
    TreeNode* r2x = Add(*t, r2, "r2x");
    r2->expanded = 1;
    t->SetDisplayRoot(cat2);
    EXPECT_EQ(Rows({cat1, cat2, r1, r2, r2x}), (std::vector<int>{-1, -1, 0, 1, -1}));
    EXPECT_EQ(t->total_rows, 2);
    EXPECT_FALSE(r2->expanded);
    // Depth is counted from the display root: r2's expander is that of depth 1.
    EXPECT_EQ(t->OnLButtonDown(0, Expander(1)), 1);
    EXPECT_EQ(r2x->row, 2);
}

TEST_F(TreeCtrlTest, ScrollToKeepsTheViewInsideTheRows) {
    struct Case {
        int nodes, to, first;
    } cases[] = {{20, 50, 10}, {20, 4, 4}, {20, -3, 0}, {5, 3, 0}, {5, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodes << " rows, to " << c.to);
        auto t = Tree(10);
        for (int i = 0; i < c.nodes; ++i) Add(*t, nullptr, ("n" + std::to_string(i)).c_str());
        t->ScrollTo(c.to);
        EXPECT_EQ(t->first_row, c.first);
        EXPECT_EQ(t->GetScrollBar().GetLine(), c.first);
    }
}

TEST_F(TreeCtrlTest, ScrollBarAndCollapseMoveTheView) {
    auto t = Tree(5);
    TreeNode* big = Add(*t, nullptr, "big");
    for (int i = 0; i < 12; ++i) Add(*t, big, ("leaf" + std::to_string(i)).c_str());
    big->expanded = 1;
    t->Relayout();
    EXPECT_EQ(t->total_rows, 13);
    EXPECT_EQ(t->GetScrollBar().GetLineCount(), 9);
    t->GetScrollBar().SetLine(6);
    EXPECT_EQ(t->first_row, 6);
    big->expanded = 0;
    t->Relayout();  // one row left: the view goes back to the top
    EXPECT_EQ(t->first_row, 0);
}

TEST_F(TreeCtrlTest, FindByNameSearchesCollapsedNodesInPreOrder) {
    auto t = Tree();
    TreeNode* a = Add(*t, nullptr, "a");
    TreeNode* x1 = Add(*t, a, "x");
    Add(*t, nullptr, "x");
    EXPECT_EQ(t->FindByName("x"), x1);
    EXPECT_EQ(t->FindByName("a"), a);
    EXPECT_EQ(t->FindByName("Root"), nullptr);
    EXPECT_EQ(t->FindByName("y"), nullptr);
    x1->user = 7;
    EXPECT_EQ(t->FindNodeAtDepth(2, [](TreeNode& n) { return n.user == 7; }), x1);
    EXPECT_EQ(t->FindChild(a, [](TreeNode& n) { return n.name == "x"; }), x1);
    EXPECT_EQ(t->FindChild(nullptr, [](TreeNode& n) { return n.name == "zz"; }), nullptr);
}

TEST_F(TreeCtrlTest, HighlightCoversTheSelectedNamesText) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    // Latin names are far narrower than a square a character, CJK ones are squares.
    for (const char* name : {"Herb Tonic", "Travel Bread", "配方", "a"}) {
        SCOPED_TRACE(name);
        auto t = Tree(2);
        t->GetScrollBar().SetVisible(false);
        TreeNode* n = Add(*t, nullptr, name);
        t->Relayout();
        t->Select(n);
        ASSERT_TRUE(t->highlight.IsValid());
        EXPECT_EQ(t->highlight.GetH(), kRow);
        canvas.Reset();
        t->Draw(&canvas);
        // Row 0 at depth 1 starts at x = 10 + 24: the text is drawn first, the bar
        // fills what it leaves, so no ink may stand right of the bar's end.
        const int x0 = 34, barEnd = x0 + t->highlight.GetW();
        int inkEnd = x0;
        for (int y = 10; y < 10 + kRow; ++y)
            for (int x = x0; x < 130; ++x)
                if (canvas.RemainingAt(x, y) != 255 && canvas.PixelAt(x, y) != RgbToPixel(0x0000C0))
                    inkEnd = std::max(inkEnd, x + 1);
        EXPECT_GT(inkEnd, x0);
        EXPECT_LE(inkEnd, barEnd);
        EXPECT_LE(barEnd, inkEnd + 4) << "the bar runs on past the text";
    }
    auto t = Tree();
    t->Select(nullptr);
    EXPECT_FALSE(t->highlight.IsValid());
}

TEST_F(TreeCtrlTest, RemovingTheLastChildCollapsesItsParent) {
    auto t = Tree();
    TreeNode* a = Add(*t, nullptr, "a");
    TreeNode* a1 = Add(*t, a, "a1");
    a->expanded = 1;
    t->Relayout();
    t->RemoveNode(a1);
    EXPECT_FALSE(a->expanded);
    EXPECT_EQ(t->nodes.size(), 1u);
    EXPECT_EQ(t->total_rows, 1);
}

TEST_F(TreeCtrlTest, RemovalsAndResetNeverLeaveTheTreeOnADeletedNode) {
    struct Case {
        const char* name;
        bool showCat, selectLeaf, removeCat, reset;
        bool selectionKept, catStillShown;
        int rows;
    } cases[] = {
        {"remove the selected subtree", false, true, true, false, false, false, 1},
        {"remove the shown category", true, false, true, false, true, false, 1},
        {"remove a node elsewhere", false, true, false, false, true, false, 2},
        {"remove a node beside the shown category", true, true, false, false, true, true, 1},
        {"reset", true, true, false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Tree();
        TreeNode* keep = Add(*t, nullptr, "keep");
        TreeNode* keepChild = Add(*t, keep, "kc");
        TreeNode* cat = Add(*t, nullptr, "cat");
        TreeNode* leaf = Add(*t, cat, "leaf");
        t->SetDisplayRoot(c.showCat ? cat : nullptr);
        TreeNode* chosen = c.selectLeaf ? leaf : keepChild;
        t->Select(chosen);
        if (c.reset)
            t->Reset();
        else
            t->RemoveNode(c.removeCat ? cat : keepChild);
        EXPECT_EQ(t->GetSelected(), c.selectionKept ? chosen : nullptr);
        if (c.catStillShown)
            EXPECT_EQ(t->display_root, cat);
        else
            EXPECT_EQ(t->display_root, t->GetRoot());
        EXPECT_EQ(t->total_rows, c.rows);
        for (TreeNode* n : t->nodes) EXPECT_TRUE(t->GetRoot()->Contains(n));
        canvas.Reset();
        t->Draw(&canvas);  // reads live nodes only (checked under the sanitizers)
        t->OnLButtonDown(0, OnText(0));
    }
}

TEST_F(TreeCtrlTest, HiddenTreeLeavesEventsToOthers) {
    auto t = Tree();
    Add(*t, nullptr, "a");
    t->SetVisible(false);
    EXPECT_EQ(t->OnLButtonDown(0, OnText(0)), 0);
    EXPECT_EQ(t->OnMouseMove(0, OnText(0)), 0);
    EXPECT_EQ(t->OnLButtonUp(0, OnText(0)), 0);
    EXPECT_EQ(t->GetSelected(), nullptr);
}

TEST_F(TreeCtrlTest, NodesDrawIndentedWithTheSelectionHighlighted) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto t = Tree(4);
    t->GetScrollBar().SetVisible(false);
    TreeNode* a = Add(*t, nullptr, "MMM");
    TreeNode* a1 = Add(*t, a, "MMM");
    Add(*t, nullptr, "MMM");
    a->expanded = 1;
    t->Relayout();
    t->Select(a1);
    canvas.Reset();
    t->Draw(&canvas);
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (canvas.RemainingAt(x, y) != 255) return true;
        return false;
    };
    // Row 0 at depth 1 starts at x = 10 + 24, row 1 at depth 2 at 10 + 48.
    EXPECT_TRUE(inkIn(34, 10, 58, 22));
    EXPECT_FALSE(inkIn(10, 10, 34, 58));
    EXPECT_FALSE(inkIn(34, 22, 58, 34));
    EXPECT_TRUE(inkIn(58, 22, 80, 34));
    EXPECT_TRUE(inkIn(34, 34, 58, 46));
    EXPECT_FALSE(inkIn(10, 46, 130, 58));
    // The highlight fills what the selected text leaves of its 12 x 12 bar.
    bool highlight = false, white = false;
    for (int y = 22; y < 34; ++y)
        for (int x = 58; x < 70; ++x) {
            highlight |= canvas.PixelAt(x, y) == RgbToPixel(0x0000C0);
            white |= canvas.PixelAt(x, y) == RgbToPixel(0xFFFFFF);
        }
    EXPECT_TRUE(highlight);
    EXPECT_TRUE(white);
}
