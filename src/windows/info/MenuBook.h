// MenuBook: the level book (record 166). The server fills it with a text about
// a level; the player asks for another level's text or opens the level-up
// lottery (MenuErnie), which this window creates and feeds with the book's
// ring records.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class EditBox;
class MenuButton;
class MenuErnie;
class ScrollBar;
class TextBox;

class MenuBook : public GameWindow {
public:
    static constexpr int kTextSize = 5120;
    static constexpr int kMaxLevel = 150;
    static constexpr int kButtonCount = 4;

    MenuBook(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBook() override;

    // One record 166 payload (byte 0 the subtype).
    void ApplyRecord(RecordView payload);
    int OnChar(int ch, LPARAM lParam);

    // The query button: sends the level asked for (the one being typed, when
    // the input is open).
    void Query();
    // The lottery button: asks the server to open the lottery.
    void OpenLottery();
    // The level input's number becomes the level shown; the input closes.
    void ReadLevelInput();
    bool InputActive() const;

    void Show(bool flag) override;
    int Open(int arg) override;
    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;

    int level_shown = 0;
    uint8_t stored_byte = 0;           // subtype 1's byte 2, kept
    int32_t value_a = 0, value_b = 0;  // subtype 6, kept
    char text[kTextSize] = {};
    TcbImage back;
    std::unique_ptr<MenuButton> help_button, close_button, query_button, lottery_button;
    MenuButton* buttons[kButtonCount] = {};
    std::unique_ptr<EditBox> level_input;
    std::unique_ptr<TextBox> text_box;
    std::unique_ptr<ScrollBar> scroll_bar;

private:
    MenuErnie* Lottery();
};
