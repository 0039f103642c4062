// The bars' fixture on a rank fixture `Base`: the game object with a main bar
// of sixteen test buttons in a row at y 500 (the last six the pop-up part,
// hidden below) and the shortcut bar's rows at y 400. The scene's tests take
// it on the scene's fixture; those of the bars the windows follow or fill on
// the windows' (tests/windows/WindowBarsTest.cpp).
#pragma once
#include <memory>

#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/PictureButton.h"

template <class Base>
class BarSlideFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
        WinGame& g = *g_game;
        // Sixteen buttons in a row at y 500; the last six form the pop-up part.
        for (int i = 0; i < WinGame::kMainBarButtons; ++i) {
            buttons_[i] = std::make_unique<PictureButton>(g_game, 10 + 30 * i, 500, 28, 28, 2);
            g.main_bar_order[i] = buttons_[i].get();
            g.main_bar_home_y[i] = 500;
        }
        g.main_bar_count = WinGame::kMainBarButtons;
        for (int i = 10; i < 16; ++i) buttons_[i]->geom.y = 500 + WinGame::kPopupHidden;
        for (int k = 0; k < ShortcutBar::kSlots; ++k) g.shortcut_bar.y[k] = 400;
    }
    void TearDown() override {
        SceneObjects().game.Reset();
        Base::TearDown();
    }
    std::unique_ptr<PictureButton> buttons_[WinGame::kMainBarButtons];
};
