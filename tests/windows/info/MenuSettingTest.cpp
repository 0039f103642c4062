// The settings window: ticks and toggles, Apply (lines sent, ini keys written,
// the game's flags), Defaults and Cancel (the server options the role
// attribute records set: tests/records/windows/MenuSettingTest.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/Profile.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuSettingFixture.h"

namespace {

using wintest::Sent;

class MenuSettingTest : public MenuSettingFixtureOn<WindowsFixture> {};

TEST_F(MenuSettingTest, ApplyWithoutChangesSendsAndWritesNothing) {
    Setting().Show(true);
    Setting().ApplySettings();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Exists("vd.ini"));
}

// The pet command bar moves down by 32 pixels when the bottom row goes (its box
// unticked), to the place MenuPetCmd::Open gives it without that row, and back
// when it returns.
TEST_F(MenuSettingTest, ShortcutRowMovesThePetBarAndBack) {
    auto& pet = g_game->windows->pet_cmd;
    if (!pet) pet = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
    g_game->shortcut_bar.bottom_row_on = 1;
    pet->Open(0);
    const int y0 = pet->y;
    Setting().Show(true);
    ASSERT_EQ(Setting().option[9], 0);  // ticked: the row is shown
    struct Step {
        int option;
        int y;
        const char* key;
    };
    const Step steps[] = {{1, y0 + 32, "0"}, {0, y0, "1"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.option);
        Setting().option[9] = s.option;
        Setting().ApplySettings();
        EXPECT_EQ(pet->y, s.y);
        EXPECT_EQ(Ini("shortcut_down"), s.key);
        EXPECT_EQ(g_game->shortcut_bar.bottom_row_on, 1 - s.option);
    }
    g_game->shortcut_bar.bottom_row_on = 0;
    MenuPetCmd opened(nullptr, 0, 0, 0, 0);
    opened.Open(0);
    EXPECT_EQ(opened.y, y0 + 32);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuSettingTest, LocalOptionsWriteTheIniAndTheGameFlags) {
    Setting().Show(true);
    Setting().sound = 0;
    Setting().music = 0;
    Setting().option[10] = 0;  // ticked, the key chat_first = 1: the chat line keeps the keyboard
    Setting().skin = 1;
    Setting().ApplySettings();
    EXPECT_EQ(Ini("sound"), "0");
    EXPECT_EQ(Ini("music"), "0");
    EXPECT_EQ(Ini("chat_first"), "1");
    EXPECT_EQ(Ini("skin"), "1");
    EXPECT_EQ(Ini("mic"), "(none)");
    EXPECT_EQ(Setting().sound_option, 0);
    EXPECT_EQ(Setting().music_option, 0);
    EXPECT_EQ(g_game->chat_first, 1);  // as a game screen made with this ini reads it
    EXPECT_EQ(g_game->skin, 1);
}

TEST_F(MenuSettingTest, ScreenModeAndMouseTogglesSendTheirLines) {
    Setting().SetFullScreen(0);
    Setting().Show(true);
    Setting().mode_button->on_click();
    Setting().mouse_button->on_click();
    Setting().ApplySettings();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"set mode 1\r\n", "set mouse 1\r\n"}));
    Setting().attack = 0;
    Setting().saved_attack = 1;
    Setting().ApplySettings();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"set attack 1\r\n", "set mode 1\r\n", "set mouse 1\r\n"}));
    // The screen size's plate switches the mode as the arrow does: back to a window.
    Setting().mode_label_button->on_click();
    EXPECT_EQ(Setting().full_screen, 0);
    Setting().mode_label_button->on_click();
    EXPECT_EQ(Setting().full_screen, 1);
}

TEST_F(MenuSettingTest, TheIniIsReadWhenTheWindowOpens) {
    WritePrivateProfileStringA("syssetting", "sound", "0", g_iniFileName.c_str());
    WritePrivateProfileStringA("syssetting", "music", "0", g_iniFileName.c_str());
    WritePrivateProfileStringA("syssetting", "shortcut_right", "0", g_iniFileName.c_str());
    Setting().Open(0);
    EXPECT_EQ(Setting().sound_option, 0);
    EXPECT_EQ(Setting().music_option, 0);
    EXPECT_EQ(Setting().SavedOption(8), 1);  // unticked: the column hidden
    EXPECT_EQ(Setting().SavedOption(9), 0);  // a missing key shows the row, ticked
    EXPECT_FALSE(Setting().IsShown());
}

TEST_F(MenuSettingTest, ARightClickOnAButtonKeepsTheWindow) {
    Setting().Show(true);
    MenuButton* close = Setting().close_button.get();
    close->geom.w = close->geom.h = 14;
    Setting().OnRButtonDown(0, wintest::At(Setting().x + close->geom.x + 3, Setting().y + close->geom.y + 3));
    EXPECT_TRUE(Setting().IsShown());
    Setting().OnRButtonDown(0, wintest::At(Setting().x + 150, Setting().y + 100));
    EXPECT_FALSE(Setting().IsShown());
}

}  // namespace
