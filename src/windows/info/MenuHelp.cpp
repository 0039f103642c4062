#include "windows/info/MenuHelp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "ui/FontCache.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kCloseTip = 42, kHelpTip = 1484;
constexpr const char* kScrollPicture = "menu/share/scroll.tca";
constexpr const char* kLinkFile = "help/hyperlink.dat";
// Topic pages are loose files of the program folder or members of this pack.
constexpr const char* kPagePack = "help.dat";
constexpr uint32_t kTitleColour = 0x800000, kTitleShade = 0xC0C0C0;

}  // namespace

MenuHelp::MenuHelp(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/help.dat");
    PackScope share("menu/share.dat");
    PackScope pages(kPagePack);
    back.Load("menu/help/back.tcb");
    SizeFromFrame(back, 390, 330);
    selection.Load("menu/help/sel.tcb");
    icons.Load("menu/help/+-.tca");
    close_button = MakeButton(this, 352, 8, "menu/share/close.tca", 0, kCloseTip, [this] { Show(false); });
    help_button = MakeButton(this, 17, 8, "menu/share/help.tca", 0, kHelpTip, [] {});
    buttons[0] = close_button.get();
    buttons[1] = help_button.get();
    tree_bar = std::make_unique<ScrollBar>(this, 118, 40, 12, 285, kScrollPicture, ScrollBar::kStyleVertical);
    text_bar = std::make_unique<ScrollBar>(this, 364, 68, 12, 238, kScrollPicture, ScrollBar::kStyleVertical);
    tree_bar->SetChangeCallback([this](int line, int) {
        tree->first_row = line;
        redraw = 1;
    });
    // A press on a track turns what the view shows but one line.
    text_bar->page = kShownLines;
    text_bar->SetChangeCallback([this](int line, int) {
        view.first_line = line;
        redraw = 1;
    });
    font = MenuTextFont(12);
    if (font) font_height = font->GetHeight();
    tree = std::make_unique<HelpTopicTree>(true, kTreeHitX, kTreeY, &icons, &selection, font_height + 2);
    tree_bar->page = tree->ShownRows();
    LoadHyperlinks(kLinkFile);
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    Open(0);
}

MenuHelp::~MenuHelp() { ForgetWindow(this, buttons, kButtonCount); }

int MenuHelp::Open(int) {
    SetShownFlag(false);
    return 0;
}

void MenuHelp::LoadHyperlinks(const char* path) {
    hyperlinks.clear();
    if (!path || std::strlen(path) >= help::kLinkTargetSize) return;
    std::string text;
    if (help::LoadInverted(path, help::kTreeFileLimit, text)) hyperlinks = help::ParseHyperlinkFile(text);
}

const char* MenuHelp::FindHyperlink(const char* name) const {
    if (!name) return nullptr;
    for (const help::Hyperlink& l : hyperlinks)
        if (l.name == name) return l.target.c_str();
    return nullptr;
}

void MenuHelp::LoadTopicFile(const std::string& fileName) {
    PackScope pages(kPagePack);
    if (!help::LoadInverted(fileName.c_str(), help::kPageSize - 1, tree->page)) tree->page.clear();
    // The tree follows the page a link or a help button showed: it stayed on
    // the row clicked last, naming another topic than the page.
    const int number = help::TreePageNumber(fileName);
    if (!tree->SelectPage(number)) return;
    FitTreeBar();
    const int rows = tree->ShownRows();
    const int top = tree->selected_row - 1;
    if (top < tree->first_row || top >= tree->first_row + rows) tree_bar->SetLine(std::max(top - rows + 1, 0));
    redraw = 1;
}

void MenuHelp::FitTreeBar() {
    tree->GetHeight();
    // The last line shows a full page that ends with the last row.
    const int rows = tree->RowCount(), shown = tree->ShownRows();
    tree_bar->SetLineCount(rows > shown ? rows - shown + 1 : 0);
}

void MenuHelp::LayoutPage() {
    const int lines = view.Layout(tree->page, FontMeasure(font), font_height);
    text_bar->SetLineCount(lines > kShownLines ? lines - (kShownLines - 1) : 0);
    if (view.first_line > view.line_count) view.first_line = 0;
    redraw = 1;
}

int MenuHelp::OpenTopic(const char* file, const char* title) {
    tree->title = DisplayText(kNotFound);
    tree->page.clear();
    const std::string fileName = help::TopicFileName(file);
    if (fileName.empty()) {
        LayoutPage();
        return 0;
    }
    tree->title = title && strnlen(title, help::kTitleSize) < help::kTitleSize ? title : "";
    LoadTopicFile(fileName);
    text_bar->SetLine(0);
    view.first_line = 0;
    LayoutPage();
    return 1;
}

bool MenuHelp::OpenFirstTopic() {
    if (tree->selected_row != 0 || !tree->page.empty()) return false;
    const help::TopicNode* first = nullptr;
    std::function<void(const help::TopicNode&)> find = [&](const help::TopicNode& node) {
        for (const auto& c : node.children) {
            if (first) return;
            if (c->children.empty() && c->page >= 0)
                first = c.get();
            else
                find(*c);
        }
    };
    find(tree->root);
    if (!first) return false;
    char file[32];
    std::snprintf(file, sizeof file, "help/%04d.dat", first->page);
    return OpenTopic(file, tree->ShownName(*first).c_str()) == 1;
}

// ---- drawing (front to back) ----

void MenuHelp::Draw(WCanvas* canvas) {
    if (!canvas || !IsShown()) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    tree_bar->Draw(canvas);
    tree->MoveTo(ox + kTreeX, oy + kTreeY);
    tree->Draw(canvas, font);
    view.Draw(canvas, tree->page, tree->links, HelpTextView::kLinkCount, ox + kTextX, oy + kTextY, font, 0x000000);
    text_bar->Draw(canvas);
    WFont* bold = g_hudText.label_bold ? g_hudText.label_bold : g_hudText.wrapped;
    DrawWrappedText(canvas, bold, g_hudText.wrapped, ox + 140, oy + 35, tree->title.c_str(), kTitleColour, 0, 0);
    DrawWrappedText(canvas, bold, g_hudText.wrapped, ox + 141, oy + 36, tree->title.c_str(), kTitleShade, 0, 0);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}

// ---- input ----

int MenuHelp::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (tree_bar->OnLButtonDown(wParam, lParam) || text_bar->OnLButtonDown(wParam, lParam)) return 1;
    const int px = PointX(lParam), py = PointY(lParam);
    const int rx = px - x, ry = py - y;
    tree->MoveTo(x + kTreeHitX, y + kTreeHitY);
    bool newPage = false;
    if (tree->HitRow(px, py)) {
        FitTreeBar();
        newPage = true;
    } else {
        for (const HelpLinkRecord& link : tree->links) {
            if (link.width <= 0 || rx < link.x + kLinkX || rx > link.x + kLinkX + link.width || ry < link.y + kLinkY ||
                ry > link.y + kLinkY + link.height)
                continue;
            const std::string fileName = help::TopicFileName(link.target.c_str());
            if (fileName.empty()) return 1;
            tree->title = help::CutText(link.display, help::kTitleSize);
            LoadTopicFile(fileName);
            newPage = true;
            break;
        }
    }
    // A new page starts at its first line.
    if (newPage) {
        text_bar->SetLine(0);
        view.first_line = 0;
    }
    LayoutPage();
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry))
        b->Press(wParam, lParam);
    else
        g_dragWindow = this;
    return 1;
}

int MenuHelp::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    tree_bar->OnLButtonUp(wParam, lParam);
    text_bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuHelp::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    tree_bar->OnMouseMove(wParam, lParam);
    text_bar->OnMouseMove(wParam, lParam);
    if (!HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam))
        LeaveCursorUnlessBusy();
    return 1;
}

int MenuHelp::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

int MenuHelp::OnKeyDown(int, LPARAM) { return 1; }
