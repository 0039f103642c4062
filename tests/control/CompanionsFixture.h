// The companion tests' fixture on a rank fixture `Base`: the game objects, no
// pet selected nor taken by the character sheet, and the companion list's
// hooks emptied afterwards.
#pragma once
#include "control/Companions.h"
#include "scene/RoleAttr.h"

template <class Base>
class CompanionsFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Base::MakeGameObjects();
        role = g_roleAttr;
        role->selected_pet = -1;
        role->sheet_pet = -1;
    }
    void TearDown() override {
        g_companionHooks = {};
        Base::TearDown();
    }

    RoleAttr* role = nullptr;
};
