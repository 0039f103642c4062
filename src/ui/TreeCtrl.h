// TreeCtrl: the collapsible tree of the control hierarchy (the crafting
// window's recipe tree). Named nodes hang under an invisible "Root"; the
// descendants of the display root are shown one per row, indented by depth,
// with an optional collapsed / expanded / leaf icon, the selected node
// highlighted, and a vertical scroll bar at the right edge.
//
// The tree keeps the hierarchy (nodes own their children), a flat list of the
// nodes added (for searches and resets) and the rows of the shown nodes, which
// Relayout recomputes. Removing or resetting nodes never leaves the selection
// or the display root on a deleted node.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WObject.h"
#include "ui/ScrollBar.h"
#include "ui/TcaAnimation.h"
#include "ui/TreeNode.h"
#include "ui/UiControl.h"

class WFont;

class TreeCtrl : public UiControl {
public:
    static constexpr int kFontHeight = 12;
    static constexpr int kBarWidth = 10;
    static constexpr int kLineStep = 10;  // line feed inside a node's name
    static constexpr int kInitialNodes = 80;
    // Icon frames.
    static constexpr int kIconCollapsed = 0;
    static constexpr int kIconExpanded = 1;
    static constexpr int kIconLeaf = 2;

    using Predicate = std::function<bool(TreeNode&)>;

    TreeCtrl(MenuWindow* owner, int x, int y, int w, int h, const char* scrollBarImage, UiElement* parent = nullptr,
             uint32_t style = 0);
    ~TreeCtrl() override;

    // The font every tree draws with ("Tahoma" 12), shared through the font
    // cache; null when it cannot be made.
    static WFont* SharedFont();

    // Hands the node to the tree as the last child of `parent` (null: the
    // root). Relayout when the parent is expanded. Returns the node, or null
    // for a null node.
    TreeNode* AddNode(TreeNode* parent, std::unique_ptr<TreeNode> node);
    // Deletes the node with its subtree (never the root). A selection inside
    // it is cleared, a display root inside it goes back to the root, and the
    // rows are laid out again.
    void RemoveNode(TreeNode* node);
    // Deletes every node: a new empty root, no selection.
    void Reset();
    // Shows the node's children, every node collapsed (null: the root).
    void SetDisplayRoot(TreeNode* node);
    // Loads the icon animation; one without frames leaves the tree without icons.
    void LoadIcons(const char* path);

    // Walks the root's children in pre-order; false when the visitor stopped.
    bool Walk(const TreeNode::Visitor& fn);
    // The first node below the root, in pre-order, named exactly `text`.
    TreeNode* FindByName(const char* text);
    // The first added node at `depth` for which fn holds.
    TreeNode* FindNodeAtDepth(int depth, const Predicate& fn);
    // The first child of `parent` (null: the root) for which fn holds.
    TreeNode* FindChild(TreeNode* parent, const Predicate& fn);

    // Rows of the shown nodes, the scroll bar's lines and the view inside them.
    void Relayout();
    // Puts `row` at the top, kept inside the rows; the bar follows.
    void ScrollTo(int row);
    // The bar's change callback: scrolls to the low 16 bits of `value`.
    int OnScroll(int value, int unused);
    // Selects the node (null: none) and sizes the highlight to its name.
    void Select(TreeNode* node);

    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    // On the expander of a node with children it opens or closes the node; on
    // any node it selects it. 1 for every press on the tree.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas* canvas) override;
    int Render(WCanvas* canvas, int mode, int alpha) override;

    // True when the x offset from the tree's left edge lies on the node's
    // expander.
    bool IsOnExpander(const TreeNode& node, int offsetX) const;

    TreeNode* GetRoot() const { return root.get(); }
    TreeNode* GetSelected() const { return selected; }
    ScrollBar& GetScrollBar() const { return *scroll_bar; }

    std::unique_ptr<TreeNode> root;
    TreeNode* display_root = nullptr;
    std::vector<TreeNode*> nodes;  // every node added, not owned
    int row_height = kFontHeight;
    int first_row = 0;
    int visible_rows = 0;
    int total_rows = 0;
    int indent = kFontHeight;
    int icon_level = 0;
    TreeNode* selected = nullptr;
    uint32_t selected_text_color = 0xFFFFFF;
    uint32_t highlight_color = 0x0000C0;
    WBitmap highlight;
    std::unique_ptr<TcaAnimation> icons;
    std::unique_ptr<ScrollBar> scroll_bar;

private:
    void MakeRoot();
    // Draws the node and, when expanded, its children while rows remain; adds
    // the rows drawn to `drawn`. False when no rows remain.
    bool DrawNode(WCanvas& canvas, WFont* font, TreeNode& node, int& remaining, int& drawn);
    bool Inside(LPARAM lParam) const;

    bool syncing_bar_ = false;  // the tree itself is moving the bar
};
