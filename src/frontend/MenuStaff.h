// MenuStaff: the staff screen: a full-screen picture, one line of text and a
// return button that leads to the login screen. Every mouse event on it is
// consumed.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"
#include "ui/TcbImage.h"

class MenuButton;
class WFont;

class MenuStaff : public HideableWindow {
public:
    static constexpr int kReturnX = 688, kReturnY = 496;
    static constexpr int kTextLine = 472;
    static constexpr int kTextX = 370, kTextY = 485;
    static constexpr int kTextSize = 100;

    MenuStaff(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuStaff() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int Open(int arg) override;

    // Hides this screen, the creation screen and the server list and shows the
    // login screen.
    void OnReturn();

    std::unique_ptr<MenuButton> return_button;
    MenuButton* button_list[1] = {};
    TcbImage back;
    WFont* font = nullptr;

private:
    bool OnButton(LPARAM lParam) const;
};

extern MenuStaff* g_menuStaff;
