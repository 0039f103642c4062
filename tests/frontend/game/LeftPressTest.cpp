// The left press on the game screen with the front end's quit dialog: which
// step takes it (the quit dialog takes every press).
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/LeftPressFixture.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "frontend/MenuQuit.h"
#include "scene/HeldItem.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WindowStack.h"
#include "support/FrontEndFixture.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/EditBox.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuTutorial.h"
#include "windows/social/MenuDak.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"

namespace {

using Lines_ = std::vector<std::string>;

class LeftPressTest : public LeftPressFixtureOn<FrontEndFixture> {};

TEST_F(LeftPressTest, TheFirstStepThatTakesThePressEndsIt) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int x, y;
        int result;
        size_t walks;  // walk lines sent
        Lines_ lines;
    };
    const Case cases[] = {
        {"open ground walks (not consumed)", [] {}, 432 + 2 * 48, 304, 0, 1, {}},
        {"a window in front takes it",
         [&] {
             window = std::make_unique<PressWindow>(400, 280, 200, 50);
             window->Show(true);
         },
         432 + 2 * 48,
         304,
         1,
         0,
         {}},
        {"the quit dialog takes every press",
         [] {
             g_game->windows->quit = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
             g_game->windows->quit->Show(true);
         },
         432 + 2 * 48,
         304,
         0,
         0,
         {}},
        {"the sect map takes every press",
         [] {
             g_game->windows->dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);
             g_game->windows->dak->Show(true);
         },
         432 + 2 * 48,
         304,
         1,
         0,
         {}},
        {"the own portrait selects the hero", [] {}, 40, 40, 1, 0, {}},
        {"a dead hero asks for its description", [] { g_hero->if_die = 1; }, 432 + 2 * 48, 304, 1, 0, {"desc me\r\n"}},
        {"the lower HUD", [] {}, 200, 540, 1, 0, {}},
        {"the bottom bar", [] {}, 500, 560, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Press(c.x, c.y), c.result);
        EXPECT_EQ(walks.size(), c.walks);
        EXPECT_EQ(Lines(), c.lines);
    }
    // The portrait case left the hero selected and targeted.
    TearDown();
    SetUp();
    Press(40, 40);
    EXPECT_EQ(g_selectedPerson, g_hero);
    EXPECT_EQ(g_targetPerson, g_hero);
    EXPECT_EQ(g_targetId, 1);
}

}  // namespace
