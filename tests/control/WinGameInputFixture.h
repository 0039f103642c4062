// The game screen's input tests' fixture on a rank fixture `Base`: the game
// shown with three logging windows stacked back to front (c, b, a; a and b
// overlap at (150, 150)), and what each window was offered.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/InputState.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/MenuWindow.h"

namespace wingame_input_test {

using Log = std::vector<std::string>;

// A game window that logs what it is offered. A press on it grabs it for
// dragging when `grab` is set, as windows do on their free area.
class LogWindow : public MenuWindow {
public:
    LogWindow(std::string name, Log* log, int x, int y, int w, int h)
        : MenuWindow(x, y, w, h), name_(std::move(name)), log_(log) {}
    bool IsShown() override { return shown; }
    void Show(bool flag) override {
        shown = flag;
        UpdateWindowStack(this);
        redraw = 1;
    }
    int OnLButtonDown(WPARAM, LPARAM) override {
        if (grab) g_dragWindow = this;
        return Note("down", mouse_result);
    }
    int OnLButtonUp(WPARAM, LPARAM) override { return Note("up", mouse_result); }
    int OnMouseMove(WPARAM, LPARAM) override { return Note("move", mouse_result); }
    int OnKeyDown(int vkey, LPARAM) override { return Note("key" + std::to_string(vkey), key_result); }

    bool shown = false;
    bool grab = false;
    int mouse_result = 1;
    int key_result = 1;  // 1 passes the key on

private:
    int Note(const std::string& what, int result) {
        log_->push_back(name_ + ":" + what);
        return result;
    }
    std::string name_;
    Log* log_;
};

}  // namespace wingame_input_test

template <class Base>
class WinGameInputFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Base::GameObjects().game.Make(nullptr, 0, 0, 800, 600);
        g_game->Show(true);
        // Back to front: c at the back, a in front; a and b overlap at (150, 150).
        c = Make("c", 400, 300, 100, 100);
        b = Make("b", 100, 100, 100, 100);
        a = Make("a", 140, 140, 50, 50);
    }
    wingame_input_test::LogWindow* Make(const char* name, int x, int y, int w, int h) {
        windows.push_back(std::make_unique<wingame_input_test::LogWindow>(name, &log, x, y, w, h));
        windows.back()->Show(true);
        return windows.back().get();
    }
    std::vector<MenuWindow*> Stack() const {
        return std::vector<MenuWindow*>(g_game->window_stack, g_game->window_stack + g_game->window_count);
    }
    void TearDown() override {
        // The windows go before the game that lists them.
        Base::GameObjects().game.Reset();
        windows.clear();
        Base::TearDown();
    }

    wingame_input_test::Log log;
    std::vector<std::unique_ptr<wingame_input_test::LogWindow>> windows;
    wingame_input_test::LogWindow* a = nullptr;
    wingame_input_test::LogWindow* b = nullptr;
    wingame_input_test::LogWindow* c = nullptr;
};
