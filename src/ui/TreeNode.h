// TreeNode: one named node of a TreeCtrl. A node owns its children (deleting a
// node deletes its subtree); `row` is its display row after the tree's last
// relayout (-1 = not shown).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TreeNode {
public:
    // Returns false to stop a walk.
    using Visitor = std::function<bool(TreeNode&)>;

    TreeNode() = default;
    explicit TreeNode(const char* text, uint32_t colour = 0) : color(colour) { SetName(text); }
    virtual ~TreeNode() = default;
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // A null text changes nothing and returns 0; otherwise the text's length.
    int SetName(const char* text);
    // The name, or null when none was set.
    const char* GetName() const { return has_name ? name.c_str() : nullptr; }
    int GetChildCount() const { return int(children.size()); }
    // Null outside 0..child count - 1.
    TreeNode* GetChild(int i) const;
    bool HasChildren() const { return !children.empty(); }
    // Appends the node (null is ignored); it takes this node as parent and
    // depth + 1. Returns the node added.
    TreeNode* AddChild(std::unique_ptr<TreeNode> node);
    // Takes the child out (its subtree with it) and hands it back; null when it
    // is no child of this node. The last child leaving collapses this node.
    std::unique_ptr<TreeNode> RemoveChild(TreeNode* node);
    // Pre-order walk of the node and its whole subtree; false as soon as the
    // visitor stops it.
    bool Walk(const Visitor& fn);
    // The same, descending only into expanded nodes.
    bool WalkExpanded(const Visitor& fn);
    // This node or, through expanded nodes, the first descendant on `row`.
    TreeNode* FindByRow(int row);
    // True when `node` is this node or lies below it.
    bool Contains(const TreeNode* node) const;

    std::string name;
    bool has_name = false;
    uint32_t color = 0;  // 0xRRGGBB when not selected
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;
    uint8_t expanded = 0;
    int depth = 0;
    int row = -1;
    int32_t user = 0;  // kept for the owner
};
