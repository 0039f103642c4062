#include "ui/TreeCtrl.h"

#include <algorithm>
#include <cstring>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/DrawingWindow.h"
#include "ui/FontCache.h"
#include "ui/TextDraw.h"

TreeCtrl::TreeCtrl(MenuWindow* owner, int x, int y, int w, int h, const char* scrollBarImage, UiElement* parentElement,
                   uint32_t styleBits)
    : UiControl(owner, x, y, w, h, styleBits, parentElement) {
    MakeRoot();
    visible_rows = geom.h / row_height;
    SharedFont();
    scroll_bar = std::make_unique<ScrollBar>(nullptr, geom.w - kBarWidth, 0, kBarWidth, geom.h, scrollBarImage,
                                             ScrollBar::kStyleVertical, this);
    scroll_bar->SetChangeCallback(BindMember(this, &TreeCtrl::OnScroll));
    scroll_bar->page = std::max(visible_rows, 1);
    scroll_bar->SetLineCount(0);
}

TreeCtrl::~TreeCtrl() = default;

WFont* TreeCtrl::SharedFont() {
    FontDesc desc;
    desc.height = kFontHeight;
    desc.weight = 400;
    desc.SetFace("Tahoma");
    return g_fontCache.Get(desc);
}

void TreeCtrl::MakeRoot() {
    root = std::make_unique<TreeNode>("Root");
    root->expanded = 1;
    display_root = root.get();
    nodes.clear();
    nodes.reserve(kInitialNodes);
}

TreeNode* TreeCtrl::AddNode(TreeNode* parentNode, std::unique_ptr<TreeNode> node) {
    if (!node) return nullptr;
    if (!parentNode) parentNode = root.get();
    TreeNode* added = parentNode->AddChild(std::move(node));
    nodes.push_back(added);
    if (parentNode->expanded) Relayout();
    return added;
}

void TreeCtrl::RemoveNode(TreeNode* node) {
    if (!node || node == root.get() || !node->parent || !root->Contains(node)) return;
    std::unique_ptr<TreeNode> gone = node->parent->RemoveChild(node);
    if (!gone) return;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [&](TreeNode* n) { return gone->Contains(n); }),
                nodes.end());
    if (gone->Contains(selected)) Select(nullptr);
    if (gone->Contains(display_root)) display_root = root.get();
    root->expanded = 1;
    gone.reset();
    Relayout();
}

void TreeCtrl::Reset() {
    Select(nullptr);
    MakeRoot();
    first_row = 0;
    Relayout();
}

void TreeCtrl::SetDisplayRoot(TreeNode* node) {
    if (!node) node = root.get();
    for (TreeNode* n : nodes) n->expanded = 0;
    display_root = node;
    if (node->HasChildren()) node->expanded = 1;
    Relayout();
}

void TreeCtrl::LoadIcons(const char* path) {
    if (!icons) icons = std::make_unique<TcaAnimation>();
    if (!path || icons->Load(path, 0, 0) != 0 || !icons->frames || icons->count <= 0) icons.reset();
}

bool TreeCtrl::Walk(const TreeNode::Visitor& fn) {
    for (auto& child : root->children)
        if (!child->Walk(fn)) return false;
    return true;
}

TreeNode* TreeCtrl::FindByName(const char* text) {
    if (!text) return nullptr;
    TreeNode* found = nullptr;
    Walk([&](TreeNode& n) {
        if (n.GetName() && std::strcmp(n.GetName(), text) == 0) {
            found = &n;
            return false;
        }
        return true;
    });
    return found;
}

TreeNode* TreeCtrl::FindNodeAtDepth(int depth, const Predicate& fn) {
    if (!fn) return nullptr;
    for (TreeNode* n : nodes)
        if (n->depth == depth && fn(*n)) return n;
    return nullptr;
}

TreeNode* TreeCtrl::FindChild(TreeNode* parentNode, const Predicate& fn) {
    if (!fn) return nullptr;
    if (!parentNode) parentNode = root.get();
    for (auto& child : parentNode->children)
        if (fn(*child)) return child.get();
    return nullptr;
}

void TreeCtrl::Relayout() {
    for (TreeNode* n : nodes) n->row = -1;
    int counter = -1;
    display_root->WalkExpanded([&](TreeNode& n) {
        n.row = counter++;
        return true;
    });
    total_rows = counter;
    syncing_bar_ = true;
    scroll_bar->SetLineCount(total_rows - visible_rows + 1);
    syncing_bar_ = false;
    // Keep the view inside the new rows (a collapse may have shortened them).
    ScrollTo(first_row);
}

void TreeCtrl::ScrollTo(int row) {
    first_row = std::max(std::min(row, total_rows - visible_rows), 0);
    if (!syncing_bar_ && scroll_bar->line != first_row) {
        syncing_bar_ = true;
        scroll_bar->SetLine(first_row);
        syncing_bar_ = false;
    }
}

int TreeCtrl::OnScroll(int value, int) {
    if (!syncing_bar_) ScrollTo(value & 0xFFFF);
    return 1;
}

void TreeCtrl::Select(TreeNode* node) {
    selected = node;
    highlight.Release();
    if (!node || !node->GetName()) return;
    // As wide as the name's glyphs, so the bar fills what its text leaves.
    const int w = MeasureMarkedLine(SharedFont(), node->GetName());
    if (w > 0 && highlight.Create(w, kFontHeight)) highlight.Clear(RgbToPixel(highlight_color));
}

bool TreeCtrl::Inside(LPARAM lParam) const {
    const int px = PointX(lParam) - GetScreenX(), py = PointY(lParam) - GetScreenY();
    return px >= 0 && py >= 0 && px <= geom.w && py <= geom.h;
}

bool TreeCtrl::IsOnExpander(const TreeNode& node, int offsetX) const {
    const int d = node.depth - display_root->depth;
    const int c = indent * (2 * d - 1) - indent / 2;
    return offsetX >= c && offsetX <= c + indent;
}

int TreeCtrl::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // A hidden tree leaves the press to the controls beside it. The bar's
    // arrows lie just beyond the tree's ends: the bar hears the press first.
    if (!visible) return 0;
    if (!Inside(lParam)) return scroll_bar->line_count > 1 && scroll_bar->OnLButtonDown(wParam, lParam) ? 1 : 0;
    if (scroll_bar->OnLButtonDown(wParam, lParam)) return 1;
    // Below the last drawn row no node is chosen, though the tree holds more.
    const int shown = (PointY(lParam) - GetScreenY()) / row_height;
    const int row = shown + first_row;
    if (shown >= visible_rows || row >= total_rows) return 1;
    TreeNode* node = display_root->FindByRow(row);
    if (!node || node == display_root) return 1;
    if (node->HasChildren() && IsOnExpander(*node, PointX(lParam) - GetScreenX())) {
        node->expanded = node->expanded ? 0 : 1;
        Relayout();
    }
    Select(node);
    return 1;
}

int TreeCtrl::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (!visible || !Inside(lParam)) return 0;
    scroll_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int TreeCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!visible) return 0;
    // A drag of the thumb goes on outside the tree too.
    if (!Inside(lParam)) return scroll_bar->dragging ? scroll_bar->OnMouseMove(wParam, lParam) : 0;
    scroll_bar->OnMouseMove(wParam, lParam);
    return 1;
}

int TreeCtrl::OnChar(WPARAM, LPARAM) { return 0; }
int TreeCtrl::OnKeyDown(WPARAM, LPARAM) { return 0; }

int TreeCtrl::Render(WCanvas* canvas, int, int) { return Draw(canvas); }

int TreeCtrl::Draw(WCanvas* canvas) {
    if (!visible || !canvas) return 1;
    scroll_bar->Draw(canvas);
    const TextHolderScope holder(GetScreenX(), GetScreenY(), geom.w, geom.h, "tree");
    WFont* font = SharedFont();
    int remaining = visible_rows;
    for (int row = first_row; row < first_row + visible_rows;) {
        TreeNode* node = display_root->FindByRow(row);
        if (!node || node == display_root) break;
        icon_level = 0;
        int drawn = 0;
        const bool more = DrawNode(*canvas, font, *node, remaining, drawn);
        if (!more || drawn <= 0) break;
        row += drawn;
    }
    return 1;
}

bool TreeCtrl::DrawNode(WCanvas& canvas, WFont* font, TreeNode& node, int& remaining, int& drawn) {
    const int x = GetScreenX() + 2 * (node.depth - display_root->depth) * indent;
    const int y = GetScreenY() + row_height * (node.row - first_row);
    const bool open = node.expanded && node.HasChildren();
    if (icons) {
        const int frame = !node.HasChildren() ? kIconLeaf : open ? kIconExpanded : kIconCollapsed;
        if (const FrameSprite* f = icons->Frame(frame)) {
            canvas.SetPos(x + 5 * icon_level - icons->w / 2 - indent, y);
            canvas.Draw(*f, 0);
        }
    }
    if (const char* name = node.GetName()) {
        const bool isSelected = &node == selected;
        DrawClippedText(&canvas, font, x, y, name, isSelected ? selected_text_color : node.color, 0, true);
        if (isSelected && highlight.IsValid()) {
            canvas.SetPos(x, y);
            canvas.Draw(highlight, 0);
        }
    }
    drawn += 1;
    if (--remaining <= 0) return false;
    if (!open) return true;
    ++icon_level;
    for (auto& child : node.children) {
        if (!DrawNode(canvas, font, *child, remaining, drawn)) return false;
    }
    --icon_level;
    return true;
}
