// MenuAutoFight: the auto-fight settings window. It keeps five numbers (1..10)
// that the server uses while it fights for the player; each row has arrows to
// change its number and an apply button that sends "auto <row> <number>".
#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class WCanvas;

class MenuAutoFight : public GameWindow {
public:
    static constexpr int kRows = 5;
    static constexpr int kButtons = 16;  // close, five apply buttons, ten arrows
    static constexpr int kMinSetting = 1, kMaxSetting = 10;
    static constexpr int kApplyCaptionLine = 2311;
    static constexpr int kScreenW = 800, kScreenH = 600;
    static constexpr float kFactors[kRows] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f};

    MenuAutoFight(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAutoFight() override;

    // Showing makes the apply buttons usable again.
    void Show(bool flag) override;
    void Draw(WCanvas* canvas) override;
    // The first button strictly under the point takes the press (with the click
    // sound); elsewhere the press grabs the window for dragging. Always taken.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    // Ends a cursor mode that is not busy; the button under the point shows its
    // hover state and tip.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;  // hides the window
    int OnKeyDown(int vkey, LPARAM lParam) override;           // keys pass on
    // Hidden and centred on the 800 x 600 screen. Returns 1.
    int Open(int arg) override;

    // The arrows and apply buttons of row r (0..4).
    void StepSetting(int row, int delta);
    void ApplySetting(int row);
    // The two numbers of row r as drawn: "<setting><unit>" and "<setting x factor, one decimal><unit>".
    void RowTexts(int row, char* number, size_t numberSize, char* product, size_t productSize) const;

    int settings[kRows] = {1, 1, 1, 1, 1};
    std::unique_ptr<MenuButton> close_button;
    std::unique_ptr<MenuButton> apply_buttons[kRows];
    std::unique_ptr<MenuButton> left_arrows[kRows], right_arrows[kRows];
    MenuButton* buttons[kButtons] = {};  // in press order: close, apply 1..5, then the arrows
    TcbImage back;

    // Where the apply lines go (unset: SendLine).
    std::function<int(char* line, int length)> send_line;

private:
    MenuButton* ButtonAt(LPARAM lParam) const;
};

// The auto-fight settings window of the game, made (centred, hidden) on first
// use; null without the game's windows.
MenuAutoFight* AutoFightSettings();
