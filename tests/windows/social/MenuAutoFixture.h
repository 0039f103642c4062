// The auto-reply window's fixture on a rank fixture `Base`
// (wintest::WindowFixtureOn): the window made for role number 4711.
#pragma once
#include <memory>

#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuAuto.h"

template <class Base>
class MenuAutoFixtureOn : public wintest::WindowFixtureOn<Base> {
protected:
    void SetUp() override {
        wintest::WindowFixtureOn<Base>::SetUp();
        g_roleAttr->role_number = 4711;
        g_game->windows->auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
        a = g_game->windows->auto_reply.get();
    }
    MenuAuto* a = nullptr;
};
