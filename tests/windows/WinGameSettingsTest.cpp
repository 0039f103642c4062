// The game screen reads its settings from vd.ini when it is made: the chat
// line's hold on the keyboard and the shortcut bar's column and row, which its
// settings window keeps.
#include <gtest/gtest.h>

#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuSetting.h"

namespace {

// The game object is made with the screen shell it borrows from.
class WinGameSettingsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SceneObjects().shell.Make();
    }
};

// The chat line keeps the keyboard when [syssetting] chat_first is 1 (not by default).
TEST_F(WinGameSettingsTest, ChatFirstFromSettings) {
    struct Case {
        const char* ini;
        int chat_first;
    } cases[] = {{"", 0},
                 {"[syssetting]\nchat_first=1\n", 1},
                 {"[syssetting]\nchat_first=0\n", 0},
                 {"[syssetting]\nchat_first=7\n", 1}};
    for (const auto& c : cases) {
        WriteFile("vd.ini", c.ini);
        WinGame game(nullptr, 0, 0, 800, 600);
        EXPECT_EQ(game.chat_first, c.chat_first) << c.ini;
    }
}

// The shortcut bar's column and row: the settings window reads the keys (1
// shows), the game takes them from its options, and a missing key shows them.
TEST_F(WinGameSettingsTest, ShortcutColumnAndRowFromTheSettingsWindow) {
    struct Case {
        const char* ini;
        int right, down;
    } cases[] = {{"", 1, 1},
                 {"[syssetting]\nshortcut_right=0\n", 0, 1},
                 {"[syssetting]\nshortcut_down=0\n", 1, 0},
                 {"[syssetting]\nshortcut_right=1\nshortcut_down=1\n", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteFile("vd.ini", c.ini);
        WinGame game(nullptr, 0, 0, 800, 600);
        EXPECT_EQ(game.shortcut_bar.right_column_on, c.right);
        EXPECT_EQ(game.shortcut_bar.bottom_row_on, c.down);
        // the window ticks (option 0) what is shown
        EXPECT_EQ(game.windows->setting->SavedOption(8), 1 - c.right);
        EXPECT_EQ(game.windows->setting->SavedOption(9), 1 - c.down);
    }
}

}  // namespace
