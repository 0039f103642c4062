// MenuBfList: the outcome of a battlefield: a won or lost banner, the result
// text, two proportional bars, a few numbers and a ranking of ten rows plus the
// player's own row. It closes itself 60 seconds after the result came, and
// every close tells the server that the player left the results.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WObject.h"
#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class ScrollBar;
class TextBox;

class MenuBfList : public GameWindow {
public:
    static constexpr int kResultSize = 400;
    static constexpr int kShortSize = 20;
    static constexpr int kRankRows = 10;
    static constexpr int kRows = kRankRows + 1;  // the last row is the player's entry
    static constexpr int kFields = 6;            // rank, name, text 2, text 3, value A, value B
    // The ranking's columns (rank, name, ...) and the right edge of its table.
    static constexpr int kColumnX[kFields] = {18, 32, 135, 205, 310, 368};
    static constexpr int kTableRight = 408;
    static constexpr uint32_t kShownMs = 60000;
    static constexpr int32_t kStartN2 = 99999;
    // The result text's box: the well above the numbers, three rows.
    static constexpr int kTextX = 130, kTextY = 50, kTextW = 270, kTextH = 56;

    MenuBfList(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBfList() override;

    // The result record's payload (numbers, then the texts).
    void SetResult(RecordView payload);
    // One ranking row's payload (rank, two values, then the texts).
    void AddRankRow(RecordView payload);
    void SetBoxText(const char* text);
    void OnExitClick();
    // Whole seconds left at `now` (may be 0 or less).
    int SecondsLeft(uint32_t now) const;

    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    uint8_t won = 0;
    char result_text[kResultSize] = {};
    char text_a[kShortSize] = {}, text_b[kShortSize] = {}, text_c[kShortSize] = {};
    int32_t n1 = 0, n2 = kStartN2;
    float f1 = 0, f2 = 0;
    uint32_t arrival = 0;
    char rows[kRows][kFields][kShortSize] = {};
    int rows_filled = 0;
    int own_row = -1;

    std::unique_ptr<TextBox> text_box;
    std::unique_ptr<ScrollBar> scroll_bar;
    std::unique_ptr<MenuButton> exit_button;
    MenuButton* buttons[1] = {};
    TcbImage back, win_image, lost_image;
    WAlphaBitmap bar_source, bar1, bar2;

private:
    void CutBars();
};
