// The settings window's server options as the role attribute records set them:
// ticked, sent on Apply, through Defaults and Cancel, and what a tick means.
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
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuSettingFixture.h"

namespace {

using wintest::Sent;

class MenuSettingTest : public MenuSettingFixtureOn<GlobalsFixture> {
protected:
    static void RoleAttr(uint8_t code, int32_t value) {
        auto rec = RecordBuilder::Short(61).U8(code).I32(value).Build();
        HandleRoleAttrMsg(RecordView::Of(rec.data(), rec.size()));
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

// Defaults gives what a first start shows: the shortcut bar's column and row
// (ticked), the chat line behind Enter (unticked), the blue skin and music.
TEST_F(MenuSettingTest, DefaultsShowTheShortcutBarsAsAFirstStartDoes) {
    MenuSetting& s = Setting();
    s.Show(true);
    Click(224 + 6, 154 + 6);  // type straight into chat
    s.ApplySettings();
    ASSERT_EQ(g_game->chat_first, 1);
    ASSERT_EQ(g_game->shortcut_bar.right_column_on, 1);
    ASSERT_EQ(g_game->shortcut_bar.bottom_row_on, 1);
    s.RestoreDefaults();
    EXPECT_EQ(s.option[MenuSetting::kRightBarOption], 0);
    EXPECT_EQ(s.option[MenuSetting::kBottomBarOption], 0);
    EXPECT_EQ(s.option[10], 1);
    s.ApplySettings();
    EXPECT_EQ(g_game->shortcut_bar.right_column_on, 1);
    EXPECT_EQ(g_game->shortcut_bar.bottom_row_on, 1);
    EXPECT_EQ(g_game->chat_first, 0);
}

// The last line sent since the last look.
std::string LastSent() {
    const std::vector<std::string> lines = Sent();
    return lines.empty() ? std::string() : lines.back();
}

// Box, caption and effect agree: a click on each option's box ticks it (the
// option at 0), Apply gives the effect the demo's caption names, a second click
// and Apply take it back.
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
        // Ticked, what is typed goes into the chat line without Enter first,
        // from the next key on (the chat line takes the keyboard on Apply).
        {10, 224, 154, 421, "Type straight into chat",
         [] { return g_game->chat_first == 1 && g_game->chat_typing == 1; }},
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

}  // namespace
