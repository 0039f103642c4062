// The settings window: server options from role attributes, ticks and toggles,
// Apply (lines sent, ini keys written, the game's flags), Defaults and Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/Profile.h"
#include "records/RoleAttrMsg.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"  // the game objects (also picks the test program's libraries)
#include "support/RecordBuilder.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuSetting.h"

namespace {

using wintest::Sent;

class MenuSettingTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    MenuSetting& Setting() { return *g_game->windows->setting; }
    void RoleAttr(uint8_t code, int32_t value) {
        auto rec = RecordBuilder::Short(61).U8(code).I32(value).Build();
        HandleRoleAttrMsg(RecordView::Of(rec.data(), rec.size()));
    }
    void Click(int rx, int ry) { Setting().OnLButtonDown(0, wintest::At(Setting().x + rx, Setting().y + ry)); }
    std::string Ini(const char* key) {
        char value[16] = {};
        GetPrivateProfileStringA("syssetting", key, "(none)", value, sizeof value, g_iniFileName.c_str());
        return value;
    }
};

TEST_F(MenuSettingTest, AServerOptionIsTickedUntickedAndSentOnApply) {
    RoleAttr(121, 1);
    EXPECT_EQ(Setting().option[0], 0);
    EXPECT_EQ(Setting().SavedOption(0), 0);
    Setting().Show(true);
    Click(18 + 6, 136 + 6);
    EXPECT_EQ(Setting().option[0], 1);
    EXPECT_EQ(Setting().changed, 1);
    Setting().ApplySettings();
    EXPECT_EQ(Sent(), std::vector<std::string>{"set give 1\r\n"});
    EXPECT_EQ(Setting().changed, 0);
}

TEST_F(MenuSettingTest, RoleAttributesReachTheirOptions) {
    struct Case {
        uint8_t code;
        int index;
    };
    const Case cases[] = {{121, 0}, {122, 1}, {123, 2}, {124, 3}, {125, 4}, {126, 6}, {127, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        RoleAttr(c.code, 0);
        EXPECT_EQ(Setting().SavedOption(c.index), 1);
        RoleAttr(c.code, 5);
        EXPECT_EQ(Setting().SavedOption(c.index), 0);
    }
    // 166: one byte per option 0..5, and the remembered attack mode cleared.
    Setting().saved_attack = 2;
    auto rec = RecordBuilder::Short(61).U8(166).Bytes({1, 0, 1, 0, 1, 0}).Build();
    HandleRoleAttrMsg(RecordView::Of(rec.data(), rec.size()));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Setting().SavedOption(i), i % 2) << i;
    EXPECT_EQ(Setting().mail_from_strangers, 1);
    EXPECT_EQ(Setting().saved_attack, 0);
    RoleAttr(143, 1);
    EXPECT_EQ(g_mouseSetting, 1);
    RoleAttr(143, 0);
    EXPECT_EQ(g_mouseSetting, 0);
}

TEST_F(MenuSettingTest, ApplyWithoutChangesSendsAndWritesNothing) {
    Setting().Show(true);
    Setting().ApplySettings();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Exists("vd.ini"));
}

TEST_F(MenuSettingTest, DefaultsThenCancelChangesNothingDefaultsThenApplySendsTheTickedOnes) {
    RoleAttr(122, 1);  // fly ticked
    RoleAttr(127, 1);  // trade ticked
    Setting().Show(true);
    Setting().RestoreDefaults();
    Setting().cancel_button->OnLButtonDown(0, 0);  // Cancel, whatever the picture size
    EXPECT_FALSE(Setting().IsShown());
    EXPECT_TRUE(Sent().empty());
    Setting().Show(true);
    EXPECT_EQ(Setting().option[1], 0);  // the window shows the remembered values again
    Setting().RestoreDefaults();
    Setting().ApplySettings();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"set fly 1\r\n", "set trade 1\r\n"}));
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

// Box, caption and effect agree: a click on each option's box ticks it (the
// option at 0), Apply gives the effect the demo's caption names, a second click
// and Apply take it back.
// The last line sent since the last look.
std::string LastSent() {
    const std::vector<std::string> lines = Sent();
    return lines.empty() ? std::string() : lines.back();
}

TEST_F(MenuSettingTest, ATickMeansWhatTheCaptionSays) {
    std::vector<std::string> texts;  // the demo's text table: entry n is line n + 1 of the file
    {
        std::ifstream in(std::string(VD_SOURCE_DIR) + "/data/demo/texts/vl.txt");
        ASSERT_TRUE(in.good());
        for (std::string line; std::getline(in, line);) texts.push_back(line);
    }
    MenuSetting& s = Setting();
    const struct Case {
        int option, cell_x, cell_y, caption;
        const char* words;                // what the caption says a tick means
        std::function<bool()> effect_on;  // that, seen in the game after Apply
    } cases[] = {
        {8, 224, 118, 415, "Right shortcut bar", [] { return g_game->shortcut_bar.right_column_on == 1; }},
        {9, 224, 136, 420, "Bottom shortcut bar", [] { return g_game->shortcut_bar.bottom_row_on == 1; }},
        // Ticked, what is typed goes into the chat line without Enter first.
        {10, 224, 154, 421, "Type straight into chat", [] { return g_game->chat_first == 1; }},
        {5, 18, 172, 418, "Block strangers' messages", [&s] { return s.mail_from_strangers == 0; }},
        {6, 224, 172, 422, "Block friends' messages", [&s] { return s.mail_from_friends == 0; }},
        // The server options: a tick sends 0, the server's refusal.
        {0, 18, 136, 416, "Refuse gifts", [] { return LastSent() == "set give 0\r\n"; }},
        {1, 18, 118, 414, "Refuse flight", [] { return LastSent() == "set fly 0\r\n"; }},
        {3, 18, 189, 419, "Refuse team invites", [] { return LastSent() == "set team 0\r\n"; }},
        {7, 18, 154, 417, "Refuse trades", [] { return LastSent() == "set trade 0\r\n"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        ASSERT_LT(size_t(c.caption), texts.size());
        EXPECT_EQ(texts[size_t(c.caption)], c.words);
        s.Show(true);
        const bool ticked = s.option[c.option] == 0;
        for (int click = 0; click < 2; ++click) {
            Click(c.cell_x + 6, c.cell_y + 6);
            const bool now = s.option[c.option] == 0;
            EXPECT_NE(now, click == 0 ? ticked : !ticked);
            s.ApplySettings();
            if (c.option == 0 || c.option == 1 || c.option == 3 || c.option == 7) {
                // the server keeps the option and answers with its role attribute
                RoleAttr(uint8_t(c.option == 7 ? 127 : 121 + c.option), now ? 1 : 0);
                if (!now) continue;  // an untick sends 1, which the table does not name
            }
            EXPECT_EQ(c.effect_on(), now);
        }
    }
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
