// The side toolbar: its buttons' actions (chat box height, emote panels,
// channel window, message log, add-friend cursor), the skin and the text
// emotes of "emote.txt".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/GameCursor.h"
#include "support/GlobalsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/ChatBox.h"
#include "ui/MenuButton.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuOthers.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

class MenuOthersTest : public teamtest::TeamWindowFixture {
protected:
    MenuOthers& O() { return *W().others; }
    const MenuOthers::PanelText& Entry(int k) {
        return O().panel_texts[k / MenuOthers::kTextColumns][k % MenuOthers::kTextColumns];
    }
};

TEST_F(MenuOthersTest, TheHeightButtonWalksTheChatBoxUpAndDown) {
    ASSERT_EQ(g_game->chat_shown_rows, 7);
    struct Step {
        int lines, box_y;
    };
    const Step steps[] = {{4, 156}, {1, 156}, {0, 234}, {1, 156}, {4, 156}, {7, 156}, {4, 156}};
    for (const Step& s : steps) {
        O().OnHeight();
        SCOPED_TRACE(s.lines);
        EXPECT_EQ(g_game->chat_shown_rows, s.lines);
        EXPECT_EQ(g_game->chat_box_home_y, s.box_y);
        EXPECT_EQ(g_game->chat_toggle_home_y, s.box_y + 16 * g_game->chat_box->shown_rows);
    }
}

TEST_F(MenuOthersTest, EmoteButtonsSwitchThePanel) {
    struct Case {
        int before;
        void (MenuOthers::*press)();
        int after;
    };
    const Case cases[] = {
        {0, &MenuOthers::OnEmote, 1},  {1, &MenuOthers::OnEmote, 0},  {2, &MenuOthers::OnEmote, 1},
        {0, &MenuOthers::OnEmote2, 2}, {2, &MenuOthers::OnEmote2, 0}, {1, &MenuOthers::OnEmote2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        O().panel_mode = c.before;
        (O().*c.press)();
        EXPECT_EQ(O().panel_mode, c.after);
    }
}

TEST_F(MenuOthersTest, ChannelAndLogButtonsToggleTheirWindows) {
    O().OnChannel();
    ASSERT_TRUE(W().channel);
    EXPECT_TRUE(W().channel->IsShown());
    O().OnChannel();
    EXPECT_FALSE(W().channel->IsShown());

    Screen().sysmsg_flag = 1;
    O().OnLog();
    ASSERT_TRUE(W().sys_msn);
    EXPECT_TRUE(W().sys_msn->IsShown());
    EXPECT_EQ(W().sys_msn->current_tab, MenuSysMsn::kGmTab);
    EXPECT_EQ(Screen().sysmsg_flag, 0);
    O().OnLog();
    EXPECT_FALSE(W().sys_msn->IsShown());
    W().sys_msn->SelectTab(4);
    O().OnLog();
    EXPECT_EQ(W().sys_msn->current_tab, 4);  // no mail: the tab stays
}

TEST_F(MenuOthersTest, AddWaitsForAPlayerAndTheSkinMakesTheButtons) {
    O().OnAdd();
    EXPECT_EQ(g_game->cursor->CursorMode(), MenuOthers::kAddMode);
    EXPECT_STREQ(g_game->cursor->command, "friend +");
    O().LoadSkin(1);
    MenuButton* first[MenuOthers::kButtons];
    for (int i = 0; i < MenuOthers::kButtons; ++i) {
        ASSERT_TRUE(O().buttons[i]);
        EXPECT_EQ(O().buttons[i]->geom.y, 22 * i);
        first[i] = O().buttons[i];
    }
    EXPECT_EQ(O().buttons[0], O().add_button.get());
    EXPECT_EQ(O().buttons[5], O().log_button.get());
    O().LoadSkin(0);  // the buttons stay, only their pictures change
    for (int i = 0; i < MenuOthers::kButtons; ++i) EXPECT_EQ(O().buttons[i], first[i]);
}

TEST_F(MenuOthersTest, TextEmotes) {
    struct Expect {
        int entry;
        const char* code;
        const char* text;
        bool shown;
    };
    struct Case {
        const char* name;
        std::string data;
        std::vector<Expect> entries;
    };
    const Case cases[] = {
        {"lines after the first $",
         "junk\r\n$hi Hello\r\nbye Good bye\r\nnocode\r\n",
         {{0, "$hi", "Hello", true}, {1, "bye", "Good bye", true}, {2, "", "nocode", false}, {3, "", "", false}}},
        {"a last line without LF counts with a blank", "$a A\nb B", {{1, "b", "B", true}}},
        {"a last line without LF or blank does not", "$a A\nlast", {{1, "", "", false}}},
        {"fields keep 15 bytes",
         "$" + std::string(20, 'c') + " " + std::string(20, 't') + "\n",
         {{0, "$cccccccccccccc", "ttttttttttttttt", true}}},
        {"no $: no entries", "a A\nb B\n", {{0, "", "", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        O().ParseEmotes(c.data);
        for (const Expect& e : c.entries) {
            SCOPED_TRACE(e.entry);
            EXPECT_STREQ(Entry(e.entry).code, e.code);
            EXPECT_STREQ(Entry(e.entry).text, e.text);
            EXPECT_EQ(Entry(e.entry).shown != 0, e.shown);
        }
    }
    std::string many = "$";
    for (int i = 0; i < 250; ++i) many += "c" + std::to_string(i) + " t\n";
    O().ParseEmotes(many);
    EXPECT_STREQ(Entry(MenuOthers::kTextEntries - 1).code, "c199");
}

TEST_F(MenuOthersTest, TheEmoteFileIsReadFromTheProgramFolder) {
    EXPECT_EQ(O().panel_texts[0][0].shown, 0);  // no file: nothing listed
    WriteFile("emote.txt", "$smile Smile\r\n");
    MenuOthers bar(nullptr, 0, 0, 0, 0);
    EXPECT_STREQ(bar.panel_texts[0][0].code, "$smile");
    EXPECT_EQ(bar.x, MenuOthers::kX);
    EXPECT_EQ(bar.y, MenuOthers::kY);
}

}  // namespace
