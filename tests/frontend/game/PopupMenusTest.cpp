// The right button on the game screen with the modal screens: pending cursor
// modes end, and the sect map, the NPC dialogue and the front end's quit dialog
// take the press first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/PopupMenusFixture.h"
#include "control/Walking.h"
#include "core/InputState.h"
#include "frontend/MenuQuit.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/FrontEndFixture.h"
#include "support/MousePoint.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuTalk.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using input_test::Point;
using popup_test::kOwnPortrait;

class PopupMenusTest : public PopupMenusFixtureOn<FrontEndFixture> {};

TEST_F(PopupMenusTest, PendingCursorModesEndAndTheModalScreensComeFirst) {
    struct Case {
        int mode, after;
    };
    const Case cases[] = {{67, 68}, {5, 68}, {3, 70}, {16, 0}};
    g_personScene.hover_person = Actor(0, 200, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_game->cursor->SetMode(c.mode);
        EXPECT_EQ(g_game->OnRButtonDown(0, Point(500, 300)), 1);
        EXPECT_EQ(g_game->cursor->mode, c.after);
        EXPECT_EQ(g_targetPerson, nullptr);
    }

    // The sect map with the NPC dialogue open: the press only hides the dialogue.
    GameWindows& w = *g_game->windows;
    w.dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);
    w.talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
    w.dak->Show(true);
    w.talk->Show(true);
    EXPECT_EQ(g_game->OnRButtonDown(0, kOwnPortrait), 1);
    EXPECT_FALSE(w.talk->IsShown());
    EXPECT_FALSE(Open(WinGame::kSelfMenu));
    w.dak->Show(false);

    // The quit dialog takes the press before anything else.
    w.quit = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    w.quit->Show(true);
    g_game->OnRButtonDown(0, kOwnPortrait);
    EXPECT_FALSE(Open(WinGame::kSelfMenu));
    EXPECT_EQ(g_targetPerson, nullptr);
}

}  // namespace
