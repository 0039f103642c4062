#include "ui/TreeNode.h"

#include <algorithm>

int TreeNode::SetName(const char* text) {
    if (!text) return 0;
    name = text;
    has_name = true;
    return int(name.size());
}

TreeNode* TreeNode::GetChild(int i) const {
    if (i < 0 || i >= GetChildCount()) return nullptr;
    return children[size_t(i)].get();
}

TreeNode* TreeNode::AddChild(std::unique_ptr<TreeNode> node) {
    if (!node) return nullptr;
    node->parent = this;
    node->depth = depth + 1;
    children.push_back(std::move(node));
    return children.back().get();
}

std::unique_ptr<TreeNode> TreeNode::RemoveChild(TreeNode* node) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == node; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<TreeNode> out = std::move(*it);
    children.erase(it);
    out->parent = nullptr;
    if (children.empty()) expanded = 0;
    return out;
}

bool TreeNode::Walk(const Visitor& fn) {
    if (!fn(*this)) return false;
    for (auto& child : children)
        if (!child->Walk(fn)) return false;
    return true;
}

bool TreeNode::WalkExpanded(const Visitor& fn) {
    if (!fn(*this)) return false;
    if (!expanded) return true;
    for (auto& child : children)
        if (!child->WalkExpanded(fn)) return false;
    return true;
}

TreeNode* TreeNode::FindByRow(int wanted) {
    if (row == wanted) return this;
    if (!expanded) return nullptr;
    for (auto& child : children)
        if (TreeNode* found = child->FindByRow(wanted)) return found;
    return nullptr;
}

bool TreeNode::Contains(const TreeNode* node) const {
    for (; node; node = node->parent)
        if (node == this) return true;
    return false;
}
