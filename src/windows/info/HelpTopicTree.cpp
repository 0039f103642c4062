#include "windows/info/HelpTopicTree.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TextDraw.h"

namespace {

constexpr const char* kTreeFile = "help/help.txt";
constexpr const char* kDescFile = "help/desc.dat";
constexpr uint32_t kSelectedColour = 0xFFFF64, kNameColour = 0x000000;

int CountShown(const help::TopicNode& node) {
    if (!node.expanded) return 0;
    int n = 0;
    for (const auto& c : node.children) n += 1 + CountShown(*c);
    return n;
}

// Calls `visit` for the root and every shown node in drawing order with its
// depth; stops when it returns false.
bool VisitShown(help::TopicNode& node, int depth, const std::function<bool(help::TopicNode&, int)>& visit) {
    if (!visit(node, depth)) return false;
    if (node.expanded)
        for (auto& c : node.children)
            if (!VisitShown(*c, depth + 1, visit)) return false;
    return true;
}

}  // namespace

HelpTopicTree::HelpTopicTree(bool load, int nx, int ny, TcaAnimation* icons, TcbImage* selection, int rowHeight)
    : x(nx),
      y(ny),
      row_height(rowHeight > 0 ? rowHeight : 14),
      clickable_height(row_height),
      icons_(icons),
      selection_(selection) {
    if (!load) return;
    LoadTree();
    LoadDesc();
}

void HelpTopicTree::LoadTree() {
    std::string text;
    root = help::TopicNode{};
    root_title.clear();
    if (help::LoadInverted(kTreeFile, help::kTreeFileLimit, text)) root_title = help::ParseTopicTree(text, root);
    page.clear();
    title.clear();
    for (auto& l : links) l = HelpLinkRecord{};
}

void HelpTopicTree::LoadDesc() {
    std::string text;
    descs.clear();
    if (help::LoadInverted(kDescFile, help::kTreeFileLimit, text)) descs = help::ParseDescFile(text);
}

int HelpTopicTree::GetHeight() {
    clickable_height = row_height * (1 + CountShown(root));
    return clickable_height;
}

int HelpTopicTree::RowCount() const { return 1 + CountShown(root); }

int HelpTopicTree::ShownRows() const { return std::max((kHeight - 1) / row_height, 1); }

std::string HelpTopicTree::ShownName(const help::TopicNode& node) const {
    if (&node == &root) return GetTextLine(kRootLine);
    const std::string& n = node.name;
    if (node.children.empty() && n.size() >= 4 && n[n.size() - 4] == '.' && n[n.size() - 3] == 't')
        return n.substr(0, n.size() - 4);
    return n;
}

void HelpTopicTree::LoadPage(int number) {
    char path[32];
    std::snprintf(path, sizeof path, "help/%04d.dat", number);
    help::LoadInverted(path, help::kPageSize - 1, page);
}

bool HelpTopicTree::SelectRow(int row) {
    help::TopicNode* hit = nullptr;
    int left = row;
    int lastPage = selected_page;
    VisitShown(root, 0, [&](help::TopicNode& node, int) {
        lastPage = node.page;
        if (--left > 0) return true;
        hit = &node;
        return false;
    });
    if (!hit) return false;
    selected_page = lastPage;
    selected_row = row;
    hit->expanded = !hit->expanded;
    if (!hit->children.empty()) {
        const std::string& key = hit == &root ? root_title : hit->name;
        page.clear();
        for (const auto& d : descs)
            if (d.key == key) {
                page = d.text;
                break;
            }
    }
    title = help::CutText(ShownName(*hit), help::kTitleSize);
    return true;
}

bool HelpTopicTree::SelectPage(int number) {
    if (number < 0) return false;
    // The nodes from the root down to the first page row of that number.
    std::vector<help::TopicNode*> path;
    std::function<bool(help::TopicNode&)> find = [&](help::TopicNode& node) {
        path.push_back(&node);
        if (&node != &root && node.children.empty() && node.page == number) return true;
        for (auto& c : node.children)
            if (find(*c)) return true;
        path.pop_back();
        return false;
    };
    if (!find(root)) return false;
    for (size_t i = 0; i + 1 < path.size(); ++i) path[i]->expanded = true;
    int row = 0;
    VisitShown(root, 0, [&](help::TopicNode& node, int) {
        ++row;
        return &node != path.back();
    });
    selected_row = row;
    selected_page = number;
    return true;
}

int HelpTopicTree::HitRow(int px, int py) {
    if (px < x || px > x + kWidth || py < y || py > y + clickable_height) return 0;
    // Only a drawn row is picked: below the last one lie rows scrolled out of sight.
    const int shown = (py - y) / row_height;
    if (shown >= ShownRows()) return 0;
    const int row = first_row + shown + 1;
    if (!SelectRow(row)) return 0;
    if (selected_page != -1) LoadPage(selected_page);
    return 1;
}

void HelpTopicTree::Draw(WCanvas* canvas, WFont* font) {
    if (!canvas) return;
    last_drawn_row = 0;
    int skip = first_row;
    int rowIndex = 0;  // 1-based row of the node being visited
    int rowY = y;
    bool drawn = false;
    VisitShown(root, 0, [&](help::TopicNode& node, int depth) {
        ++rowIndex;
        if (skip > 0) {
            --skip;
            return true;
        }
        if (drawn) rowY += row_height;
        if ((rowY - y) + row_height >= kHeight) return false;
        last_drawn_row = rowIndex;
        const int rowX = x + depth * kIndent;
        const int frame = node.children.empty() && &node != &root ? 2 : (node.expanded ? 1 : 0);
        int iconW = 0;
        if (icons_) {
            DrawHudFrame(canvas, *icons_, frame, rowX, rowY);
            if (const auto* f = icons_->Frame(frame)) iconW = f->GetW();
        }
        const int nameX = rowX + iconW + 2;
        const std::string name = ShownName(node);
        if (rowIndex == selected_row) {
            DrawWrappedText(canvas, font, font, nameX, rowY, name.c_str(), kSelectedColour, 0, 0);
            if (selection_ && selection_->HasPicture())
                for (int px = nameX; px < x + kWidth; ++px) DrawHudPicture(canvas, *selection_, px, rowY);
        } else {
            DrawClippedText(canvas, font, nameX, rowY, name.c_str(), kNameColour, x + kWidth - nameX, false);
        }
        drawn = true;
        return true;
    });
}
