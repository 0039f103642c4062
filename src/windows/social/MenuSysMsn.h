// MenuSysMsn: the game's message log: ten tabs, each a text list of its own
// with a scroll bar. Tab 0 keeps system messages with a local time stamp, the
// others the chat lines of one channel each. It collects lines whether it is
// shown or not; only its reset (made, end of play) empties them.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;
class TextBox;

class MenuSysMsn : public GameWindow {
public:
    static constexpr int kTabs = 10;
    static constexpr int kLines = 200, kLineLength = 100;
    static constexpr size_t kMaxSystemText = 1600;  // longer system texts are dropped
    static constexpr int kSystemTab = 0, kGmTab = 1, kTradeTab = 3;
    // The tab strip: ten tabs side by side from kStripLeft, their labels at kStripTop.
    static constexpr int kStripLeft = 20, kStripTop = 30, kTabW = 37;

    MenuSysMsn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSysMsn() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // A time-stamped line on the system tab.
    void AddSystemLine(const char* text);
    // A chat line on the tab of its channel; channels without a tab are skipped.
    void AddChannelLine(int channel, const char* text);
    // The tab of chat channel `channel`, or -1.
    static int TabOfChannel(int channel);
    // Makes `tab` (0..9) the current tab.
    void SelectTab(int tab);
    // The label its tab shows (empty for no tab).
    static const char* TabLabel(int tab);

    std::unique_ptr<MenuButton> help_button, close_button;
    MenuButton* buttons[2] = {};
    std::unique_ptr<TextBox> boxes[kTabs];
    int current_tab = 0;
    std::unique_ptr<ScrollBar> bars[kTabs];
    TcbImage pictures[kTabs];

private:
    // The tab's bar counts the box's lines.
    void CountBarLines(int tab);
    // The tab's bar counts the box's lines and stands on its view.
    void SyncBar(int tab);
};
