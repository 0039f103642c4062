// MenuHelp: the game's help window: the topic tree on the left, the page with
// its links on the right and the page title above it. Help buttons open it on
// a topic (see HelpTopic.h); the main bar and Alt+H show or hide it; the NPC
// dialogue opens it on a named hyperlink.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "windows/info/HelpData.h"
#include "windows/info/HelpTextView.h"
#include "windows/info/HelpTopicTree.h"

class MenuButton;
class ScrollBar;
class WFont;

class MenuHelp : public GameWindow {
public:
    static constexpr int kButtonCount = 2;
    static constexpr int kShownLines = 17;
    static constexpr int kTextX = 142, kTextY = 64;
    static constexpr int kLinkX = 141, kLinkY = 62;
    static constexpr int kTreeX = 15, kTreeY = 37, kTreeHitX = 12, kTreeHitY = 34;
    static constexpr const char* kNotFound = "没找到相关连接";

    MenuHelp(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuHelp() override;

    // Shows the topic file under the title; the window's shown state does not
    // change. 0 when the file name is null or too long (the page stays empty
    // under the not-found title).
    int OpenTopic(const char* file, const char* title);
    // Before any topic was chosen: the tree's first page, its folders opened,
    // so that the window never first opens on an empty page. False when the
    // tree has no page.
    bool OpenFirstTopic();
    // The topic file of the first hyperlink named exactly `name`, or null.
    const char* FindHyperlink(const char* name) const;
    void LoadHyperlinks(const char* path);

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    const std::string& Page() const { return tree->page; }
    const std::string& Title() const { return tree->title; }

    TcbImage back, selection;
    TcaAnimation icons;
    std::unique_ptr<MenuButton> close_button, help_button;
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<ScrollBar> tree_bar, text_bar;
    std::unique_ptr<HelpTopicTree> tree;
    HelpTextView view;
    std::vector<help::Hyperlink> hyperlinks;
    WFont* font = nullptr;  // the page and tree font (null: nothing is drawn)
    int font_height = 12;

private:
    // Lays the page out and gives the text scroll bar its range.
    void LayoutPage();
    // Reads a topic file into the page (emptied first; left empty when the
    // file does not open). A numbered page of the tree ("help/0025.dat") is
    // then marked in the tree, its row scrolled into sight.
    void LoadTopicFile(const std::string& fileName);
    // Gives the tree scroll bar the range of the tree as it is open now.
    void FitTreeBar();
};
