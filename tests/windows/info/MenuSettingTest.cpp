// The settings window: server options from role attributes, ticks and toggles,
// Apply (lines sent, ini keys written, the game's flags), Defaults and Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/Profile.h"
#include "records/RoleAttrMsg.h"
#include "scene/GameWindows.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"  // the game objects (also picks the test program's libraries)
#include "support/RecordBuilder.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuSetting.h"

namespace {

using wintest::Sent;

class MenuSettingTest : public wintest::WindowFixture {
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

// The pet command bar moves down by 32 pixels when the bottom row goes, to the
// place MenuPetCmd::Open gives it without that row, and back when it returns.
TEST_F(MenuSettingTest, ShortcutRowMovesThePetBarAndBack) {
    auto& pet = g_game->windows->pet_cmd;
    if (!pet) pet = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
    g_game->shortcut_bar.bottom_row_on = 1;
    pet->Open(0);
    const int y0 = pet->y;
    Setting().Show(true);
    ASSERT_EQ(Setting().option[9], 1);
    struct Step {
        int option;
        int y;
        const char* key;
    };
    const Step steps[] = {{0, y0 + 32, "1"}, {1, y0, "0"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.option);
        Setting().option[9] = s.option;
        Setting().ApplySettings();
        EXPECT_EQ(pet->y, s.y);
        EXPECT_EQ(Ini("shortcut_down"), s.key);
        EXPECT_EQ(g_game->shortcut_bar.bottom_row_on, s.option);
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
    Setting().option[10] = 1;  // the key chat_first = 0: the chat line keeps the keyboard
    Setting().skin = 1;
    Setting().ApplySettings();
    EXPECT_EQ(Ini("sound"), "0");
    EXPECT_EQ(Ini("music"), "0");
    EXPECT_EQ(Ini("chat_first"), "0");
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
}

TEST_F(MenuSettingTest, TheIniIsReadWhenTheWindowOpens) {
    WritePrivateProfileStringA("syssetting", "sound", "0", g_iniFileName.c_str());
    WritePrivateProfileStringA("syssetting", "music", "0", g_iniFileName.c_str());
    WritePrivateProfileStringA("syssetting", "shortcut_right", "0", g_iniFileName.c_str());
    Setting().Open(0);
    EXPECT_EQ(Setting().sound_option, 0);
    EXPECT_EQ(Setting().music_option, 0);
    EXPECT_EQ(Setting().SavedOption(8), 1);
    EXPECT_EQ(Setting().SavedOption(9), 1);  // a missing key shows the row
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
