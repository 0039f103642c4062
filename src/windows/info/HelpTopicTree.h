// HelpTopicTree: the help window's topic tree (from "help/help.txt") with the
// folder texts of "help/desc.dat". A click on a row selects it, opens or closes
// it and loads what it shows into the page text: a folder's text, then the
// row's page "help/%04d.dat" when it has a page number.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "windows/info/HelpData.h"
#include "windows/info/HelpTextView.h"

class TcaAnimation;
class TcbImage;
class WCanvas;
class WFont;

class HelpTopicTree {
public:
    static constexpr int kWidth = 102, kHeight = 288;
    static constexpr int kIndent = 7;
    static constexpr int kRootLine = 200;  // the display text naming the root row

    // With `load`, reads the tree and the folder texts. The icons (frame 0
    // closed folder, 1 open folder, 2 page) and the selection picture are the
    // window's.
    HelpTopicTree(bool load, int x, int y, TcaAnimation* icons, TcbImage* selection, int rowHeight);
    virtual ~HelpTopicTree() = default;

    void LoadTree();
    void LoadDesc();

    // Moves the origin (the window moves it before each draw and hit test).
    void MoveTo(int nx, int ny) {
        x = nx;
        y = ny;
    }
    // Row height x (1 + rows shown below the root); also the clickable height.
    int GetHeight();
    // The rows of the tree as it is open now (the root included), and the rows
    // its height draws at once (a row is drawn only when it ends above the
    // tree's foot).
    int RowCount() const;
    int ShownRows() const;
    // A press at a screen point: selects the row under it (opening or closing
    // it), loads its text and page. 1 when a row was hit.
    int HitRow(int px, int py);
    // Selects the 1-based shown row; false when there is no such row.
    bool SelectRow(int row);
    // Marks the page row of page `number` as the selected row, opening the
    // folders above it (a page shown by a link or a window's help button);
    // the page text and title stay. False, the tree as it was, when no page
    // row has that number.
    bool SelectPage(int number);
    void Draw(WCanvas* canvas, WFont* font);

    // The name a node shows in its row.
    std::string ShownName(const help::TopicNode& node) const;
    // Replaces the page text with the page file's text ("help/%04d.dat").
    void LoadPage(int number);

    int x = 0, y = 0;
    int row_height = 14;
    int first_row = 0;     // set by the tree scroll bar
    int selected_row = 0;  // 1-based from the root, 0 none
    int clickable_height = 14;
    int selected_page = -1;
    int last_drawn_row = 0;  // 1-based, the last row the latest draw showed; 0 none
    help::TopicNode root;
    std::string root_title;  // the root's desc key
    std::vector<help::DescEntry> descs;
    std::string page;   // at most 10,239 bytes
    std::string title;  // at most 255 bytes
    HelpLinkRecord links[HelpTextView::kLinkCount];

private:
    TcaAnimation* icons_;
    TcbImage* selection_;
};
