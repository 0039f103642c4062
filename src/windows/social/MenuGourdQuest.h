// MenuGourdQuest: the gourd's two answers, "hulu 2" and "hulu 1".
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "ui/TcbImage.h"

class MenuButton;

class MenuGourdQuest : public GameWindow {
public:
    MenuGourdQuest(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourdQuest() override;

    void Draw(WCanvas* canvas) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(int vkey, LPARAM lParam) override;
    int Open(int arg) override;

    void Answer(int number);

    TcbImage back;
    std::unique_ptr<MenuButton> first_button, second_button;
    MenuButton* buttons[2] = {};
};
