// MenuTutorial: the tutorial assistant. It collects the tips of the first-time
// hints (FirstTimeHints.h), one per id, and carries the tips not yet read from
// one run to the next in "menu/tutorial/info.dat" (one "%d$%s$%s$" line each).
// Its on-screen figure is never switched on: it draws nothing, and the game's
// pointer handlers offer it the pointer only in a capturing state, which a
// figure that is off never takes; its pictures are loaded all the same.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"

struct TutorialTip {
    uint8_t done = 0;  // 0 = not yet read
    int32_t id = 0;
    std::string title;  // at most 20 bytes
    std::string text;   // at most 499 bytes, no CR or LF
};

class MenuTutorial : public GameWindow {
public:
    static constexpr int kSprites = 13;
    static constexpr size_t kTitleSize = 21, kTextSize = 500;
    static constexpr size_t kFileLimit = 1 << 20;  // a larger tip file is read this far
    static constexpr size_t kMaxTips = 1000;

    MenuTutorial(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTutorial() override;

    // Stores a tip, or replaces the title and text of the tip with the same id
    // (and marks it unread again).
    void AddTip(int id, std::string_view title, std::string_view text);
    // Reads the tips file (a missing file: no tips); a record is taken only when
    // a LF follows its third '$'.
    void LoadTips();
    // Writes every unread tip; nothing when the file cannot be made.
    void SaveTips() const;
    // Parses the tips file's bytes into the list.
    void ParseTips(std::string_view bytes);
    static std::string TipsPath();

    void Draw(WCanvas*) override {}

    // States 0 and 3 do not capture the pointer (3 is also the hidden figure).
    bool Capturing() const { return state != 0 && state != 3; }
    // The figure's box, [x, x + 34] x [y, y + 46], while the figure is on.
    bool OnFigure(int px, int py) const;
    // The pointer handlers: each takes the point only while the figure is on
    // and the point lies on it; a press there holds the pointer until release.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;

    std::vector<TutorialTip> tips;
    TcaAnimation sprites[kSprites];
    TcbImage say_back, say_left, say_right;
    TcaAnimation left_button, right_button, close_button;
    int figure_x = 766, figure_y = 142;
    int state = 3;
    uint8_t enabled = 0;  // never set: the figure stays off
    uint8_t capture = 0;  // a press on the figure holds the pointer
};
