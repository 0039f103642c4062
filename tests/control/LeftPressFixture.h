// The left press tests' fixture on a rank fixture `Base` (GameScreenFixtureOn):
// a window that notes the presses it gets, presses at screen points, the skill
// window and items in the bag.
#pragma once
#include <cstdio>
#include <memory>

#include "control/GameScreenFixture.h"
#include "scene/ItemBag.h"
#include "scene/WindowStack.h"
#include "ui/MenuWindow.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

// A window that notes the presses it gets.
class PressWindow : public MenuWindow {
public:
    PressWindow(int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}
    bool IsShown() override { return shown; }
    void Show(bool flag) override {
        shown = flag;
        UpdateWindowStack(this);
    }
    int OnLButtonDown(WPARAM, LPARAM) override {
        ++presses;
        return 1;
    }
    bool shown = false;
    int presses = 0;
};

template <class Base>
class LeftPressFixtureOn : public GameScreenFixtureOn<Base> {
protected:
    void TearDown() override {
        Base::GameObjects().game.Reset();  // before the windows it lists
        window.reset();
        GameScreenFixtureOn<Base>::TearDown();
    }
    int Press(int x, int y) { return g_game->OnLButtonDown(MK_LBUTTON, this->Point(x, y)); }
    MenuSkill& Skills() {
        if (!g_game->windows->skill) g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        return *g_game->windows->skill;
    }
    void GiveBagItem(int slot, int32_t id, int count, int icon, const char* name) {
        ItemBag& bag = *g_game->item_bag;
        bag.id[slot] = id;
        bag.count[slot] = count;
        bag.icon[slot] = icon;
        std::snprintf(bag.name[slot], sizeof bag.name[slot], "%s", name);
    }
    std::unique_ptr<PressWindow> window;
};
