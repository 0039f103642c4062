// LookWindow: what the inspect and steal windows share. Both show another
// character as the server describes it: a background that gives the window its
// size, four buttons (close, turn left, turn right, help: the order the hit
// tests walk), the character's worn items in 40 x 40 cells and its figure, a
// Person of the window's own that the turn buttons rotate and that stays
// plainly dressed until the server's look arrives.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class Person;

class LookWindow : public GameWindow {
public:
    static constexpr int kButtonCount = 4;
    static constexpr int kWornCellSize = 40;

    struct ButtonPlace {
        int x, y;
        const char* picture;
    };
    struct Layout {
        const char* pack;  // the window's own pack; "menu/share.dat" is opened beside it
        const char* back;
        ButtonPlace close, left, right, help;
        int fallback_w, fallback_h;  // the size without the background: its parts' extent
    };
    // A worn item's cell: its top-left corner and the entry it shows.
    struct WornCell {
        int x, y, entry;
    };

    // The size comes from the background; without one the layout's fallback
    // size holds a plain frame.
    LookWindow(int x, int y, int w, int h, const Layout& layout);
    ~LookWindow() override;

    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;

    // The turn buttons: +1 (after 7 back to 0) and -1 (below 0 to 7).
    void TurnLeft();
    void TurnRight();

    // The index of the first of `count` cells whose box, edges included,
    // holds the window point; -1 when none does.
    static int WornCellAt(const WornCell* cells, int count, int rx, int ry);
    // The next word of `text` from `at` (white space separates words); empty
    // when none is left. `at` moves past the word.
    static std::string_view NextWord(std::string_view text, size_t& at);

    std::unique_ptr<Person> preview;
    TcbImage back;
    std::unique_ptr<MenuButton> close_button, left_button, right_button, help_button;
    MenuButton* buttons[kButtonCount] = {};  // close, turn left, turn right, help

protected:
    // The figure back to its plain dress (cloth 11, hair 51, standing, an own
    // figure) facing `facing`, drawn in display mode `displayMode`.
    void DressPlainly(int facing, int displayMode);
    // The press of the button under the window point; false when none is there.
    bool PressButtonAt(int rx, int ry, WPARAM wParam, LPARAM lParam);
    // The figure at (fx, fy) from the window's canvas origin (ox, oy), then the
    // buttons, then the background: the last pieces of a look window's frame.
    void DrawFigureAndFrame(WCanvas* canvas, int ox, int oy, int fx, int fy);
};
