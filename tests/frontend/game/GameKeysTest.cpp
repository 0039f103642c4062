// The game screen's Esc and keys with the front end's quit dialog: Esc asks to
// quit only when nothing else takes it, the dialog takes every key and Esc
// closes it first.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/AutoFight.h"
#include "control/GameScreenFixture.h"
#include "core/Config.h"
#include "frontend/MenuQuit.h"
#include "scene/RoleAttr.h"
#include "scene/WindowStack.h"
#include "support/FrontEndFixture.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using Lines_ = std::vector<std::string>;

class GameKeysTest : public GameScreenFixtureOn<FrontEndFixture> {
protected:
    void TearDown() override {
        g_checkMap = 0;
        GameScreenFixtureOn<FrontEndFixture>::TearDown();
    }
};

TEST_F(GameKeysTest, EscapeClosesTheFrontWindowThenDropsTheSelectionThenAsksToQuit) {
    Person* monster = Put(0, 7, 1, 0);
    g_selectedPerson = monster;
    g_selectedId = 7;
    g_game->locked_person = monster;
    g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    g_game->windows->others->Show(true);  // the chat tool bar is never closed by Esc
    g_game->windows->item_wnd->Show(true);
    g_game->windows->skill->Show(true);
    g_game->channel_list_open = 1;

    EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
    EXPECT_FALSE(g_game->windows->skill->IsShown());
    EXPECT_TRUE(g_game->windows->item_wnd->IsShown());
    EXPECT_EQ(g_game->channel_list_open, 0);
    EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
    EXPECT_FALSE(g_game->windows->item_wnd->IsShown());
    EXPECT_TRUE(g_game->windows->others->IsShown());
    EXPECT_EQ(g_selectedPerson, monster);

    EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
    EXPECT_EQ(g_selectedPerson, nullptr);
    EXPECT_EQ(g_selectedId, 0);
    EXPECT_EQ(g_game->locked_person, nullptr);
    ASSERT_FALSE(g_game->windows->quit && g_game->windows->quit->IsShown());

    EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
    ASSERT_TRUE(g_game->windows->quit);
    EXPECT_TRUE(g_game->windows->quit->IsShown());
    // The next Esc closes the quit dialog again before anything else.
    EXPECT_EQ(g_game->OnKeyDown(27, 0), 1);
    EXPECT_FALSE(g_game->windows->quit->IsShown());
}

// The channel list and the emote panels lie over the world with no window
// open: Esc closes the one that is open, and neither drops the selection nor
// asks to quit behind it.
TEST_F(GameKeysTest, EscapeClosesTheChannelListOrAnEmotePanelAndNothingMore) {
    Person* monster = Put(0, 7, 1, 0);
    MenuOthers& bar = *g_game->windows->others;
    struct Case {
        const char* what;
        int list, panel;
    };
    for (const Case c :
         {Case{"the channel list", 1, 0}, Case{"the icon emotes", 0, 1}, Case{"the text emotes", 0, 2}}) {
        SCOPED_TRACE(c.what);
        g_selectedPerson = monster;
        g_selectedId = 7;
        g_game->channel_list_open = uint8_t(c.list);
        bar.panel_mode = c.panel;
        EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
        EXPECT_EQ(g_game->channel_list_open, 0);
        EXPECT_EQ(bar.panel_mode, 0);
        EXPECT_EQ(g_selectedPerson, monster);
        EXPECT_FALSE(g_game->windows->quit && g_game->windows->quit->IsShown());
    }
}

// The quit dialog stands over everything: while it is shown no key opens a
// window or the world map behind it, nothing is typed, and Esc closes it first
// (also over the world map).
TEST_F(GameKeysTest, TheQuitDialogTakesEveryKeyAndEscClosesItFirst) {
    GameWindows& w = *g_game->windows;
    w.quit = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
    w.quit->Show(true);
    for (const int ch : {'m', 'd', 'w', 'e', 'q'}) g_game->HandleSysChar(ch, 0);
    EXPECT_FALSE(w.world_map && w.world_map->IsShown()) << "Alt+M opened the world map behind the quit dialog";
    EXPECT_FALSE(w.person && w.person->IsShown());
    EXPECT_FALSE(w.item_wnd && w.item_wnd->IsShown());
    g_game->OnKeyDown(13, 0);
    EXPECT_EQ(g_game->HandleChar('a', 0), -1) << "a character reached the chat line behind the quit dialog";
    EXPECT_EQ(g_game->chat_typing, 0) << "Enter started typing behind the quit dialog";
    EXPECT_TRUE(w.quit->IsShown());
    // Over the world map, Esc closes the dialog and leaves the map.
    w.quit->Show(false);
    g_game->HandleSysChar('m', 0);
    ASSERT_TRUE(w.world_map && w.world_map->IsShown());
    w.quit->Show(true);
    g_game->OnKeyDown(27, 0);
    EXPECT_FALSE(w.quit->IsShown());
    EXPECT_TRUE(w.world_map->IsShown());
}

TEST_F(GameKeysTest, EscapeEmptiesATypedChatLineAndLeavesCommandModes) {
    g_game->chat_typing = 1;
    g_game->chat_input->SetText("hello");
    g_game->OnKeyDown(27, 0);
    EXPECT_STREQ(g_game->chat_input->text, "");
    EXPECT_FALSE(g_game->windows->quit && g_game->windows->quit->IsShown());

    struct Case {
        int mode, after;
    };
    const Case cases[] = {{3, 70}, {57, 58}, {16, 0}, {30, 30}};
    g_game->chat_typing = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_game->cursor->SetMode(c.mode);
        g_game->area_select.active = 1;
        g_game->OnKeyDown(27, 0);
        EXPECT_EQ(g_game->cursor->mode, c.after);
        EXPECT_EQ(g_game->area_select.active, 0);
        EXPECT_FALSE(g_game->windows->quit && g_game->windows->quit->IsShown());
    }
}

}  // namespace
