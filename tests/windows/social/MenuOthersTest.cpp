// The side toolbar: its buttons' actions (chat box height, emote panels,
// channel window, message log, add-friend cursor), the skin and the text
// emotes of "emote.txt".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/GameCursor.h"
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

// The demo's ten text emotes sit where the panel's labels stand clear of the
// game screen's corners: the role panel (176 x 146 at the top left) and the
// minimap with its buttons and orb (the top right from x 640).
TEST_F(MenuOthersTest, TheDemosTextEmotesStandClearOfTheHudCorners) {
    std::ifstream file(std::string(VD_SOURCE_DIR) + "/data/demo/texts/emote.txt", std::ios::binary);
    ASSERT_TRUE(file) << "the demo's emote.txt";
    std::stringstream data;
    data << file.rdbuf();
    O().ParseEmotes(data.str());
    struct Box {
        const char* name;
        int x, y, w, h;
    };
    const Box corners[] = {{"role panel", 0, 0, 176, 146}, {"minimap", 640, 0, 160, 170}};
    int listed = 0;
    for (int r = 0; r < MenuOthers::kTextRows; ++r)
        for (int c = 0; c < MenuOthers::kTextColumns; ++c) {
            const MenuOthers::PanelText& t = O().panel_texts[r][c];
            if (!t.shown) continue;
            ++listed;
            const int x = 30 + 70 * c, y = 50 + 20 * r;  // the label's place, 70 x 20
            for (const Box& b : corners) {
                const bool clear = x + 70 <= b.x || b.x + b.w <= x || y + 20 <= b.y || b.y + b.h <= y;
                EXPECT_TRUE(clear) << t.text << " at row " << r << ", column " << c << " lies on the " << b.name;
            }
        }
    EXPECT_EQ(listed, 10);
}

}  // namespace
