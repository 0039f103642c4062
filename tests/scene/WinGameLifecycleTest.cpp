// The game object's life: settings read at construction and the teardown during
// a ground render (with its windows: tests/windows/WinGameLifecycleTest.cpp).
#include <gtest/gtest.h>

#include <string>

#include "core/TextTable.h"
#include "scene/MapRenderThread.h"
#include "scene/PersonScene.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/SceneFixture.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/TextBox.h"

#include <unistd.h>

namespace {

class WinGameLifecycleTest : public SceneFixture {
protected:
    WinGame* Game() { return SceneObjects().game.Make(nullptr, 0, 0, 800, 600); }
};

TEST_F(WinGameLifecycleTest, DefaultsWithoutIni) {
    WinGame* game = Game();
    EXPECT_EQ(game->no_draw, 0);
    EXPECT_EQ(game->cmd, 0);
    EXPECT_EQ(game->channel, 0);
    EXPECT_STREQ(game->ChannelWord(), "say");
    EXPECT_EQ(game->tutorial.show, 1);
    EXPECT_EQ(game->tutorial.first_move + game->tutorial.first_lock + game->tutorial.first_click_player +
                  game->tutorial.first_see_bugbear + game->tutorial.skill_window + game->tutorial.person_window,
              0);
    EXPECT_EQ(game->chat_box->geom.w, 322);
    EXPECT_EQ(game->text_box->geom.w, 322);
    ASSERT_TRUE(game->chat_input);
    EXPECT_EQ(game->chat_input->geom.x, 78);
    EXPECT_EQ(game->chat_input->geom.y, 543);
    EXPECT_EQ(game->chat_input->geom.w, 245);
    EXPECT_EQ(game->chat_input->geom.h, 18);
    EXPECT_EQ(game->chat_input->max_len, 200);
    EXPECT_EQ(game->chat_input->focused, 0);
    EXPECT_TRUE(game->chat_input->on_submit);
    EXPECT_STREQ(game->channel_names[8], "VIP");
    EXPECT_EQ(game->channel_entry_count, 9);
    // The figures' scene reaches the game's map and tables.
    EXPECT_EQ(g_personScene.map, game->map.get());
    EXPECT_EQ(g_personScene.perform, game->perform.get());
    EXPECT_EQ(g_personScene.char_order, game->char_order.get());
    EXPECT_TRUE(g_personScene.set_view_center);
    // The item pictures have their replacements.
    EXPECT_EQ(game->item_image.GetW(), 64);
    EXPECT_EQ(game->block_image.GetW(), 48);
    EXPECT_EQ(game->block2_image.GetH(), 32);
    SceneObjects().game.Reset();
    EXPECT_EQ(g_personScene.map, nullptr);
    EXPECT_EQ(g_personScene.perform, nullptr);
}

TEST_F(WinGameLifecycleTest, IniKeys) {
    struct Case {
        const char* ini;
        int width;
        const char* word;
        int channel;
    } cases[] = {
        {"[LOGIN]\nmaxchar=5\n", 140, "say", 0},
        {"[LOGIN]\nmaxchar=40\n", 560, "say", 0},
        {"[channelsetting]\nchannelsetting=7\n", 322, "rumor", 7},
        {"[channelsetting]\nchannelsetting=8\n", 322, "vipchat", 8},
        // An edited file cannot point the channel outside its tables.
        {"[channelsetting]\nchannelsetting=9\n", 322, "vipchat", 8},
        {"[channelsetting]\nchannelsetting=100000\n", 322, "vipchat", 8},
        {"[channelsetting]\nchannelsetting=-1\n", 322, "say", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteFile("vd.ini", c.ini);
        // Each case is a first entry: nothing is kept from a play before it.
        SceneObjects().game.Reset();
        if (g_screenShell) g_screenShell->play_kept = {};
        WinGame* game = Game();
        EXPECT_EQ(game->chat_box->geom.w, c.width);
        EXPECT_EQ(game->text_box->geom.w, c.width);
        EXPECT_EQ(game->channel, c.channel);
        EXPECT_STREQ(game->ChannelWord(), c.word);
        // The selection list holds every channel in its own place; the
        // button names the current one.
        EXPECT_STREQ(game->channel_label, game->channel_names[c.channel]);
        game->channel_list_open = 1;
        for (int k = 0; k < WinGame::kChannelCount; ++k) {
            game->channel_entries[k].select();
            EXPECT_EQ(game->channel, k);
        }
        EXPECT_EQ(game->channel_list_open, 0);
    }
}

TEST_F(WinGameLifecycleTest, ChannelNamesComeFromTheTextTableCutWhole) {
    // Line 229 names channel 0: seven three-byte characters (21 bytes) keep six.
    std::string table = "xx";
    for (int i = 0; i < 229; ++i) table += "line\r\n";
    table += "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\r\n";
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 229);
    WinGame* game = Game();
    EXPECT_STREQ(game->channel_names[0], "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80");
    // Its list row, in its own place, names it whole.
    EXPECT_EQ(std::string(game->channel_entries[0].label).size(), 21u);
    FreeTextTable();
}

TEST_F(WinGameLifecycleTest, OtherKeys) {
    WriteFile("vd.ini",
              "[LOGIN]\nNoDraw=1\ncmd=1\n[TUTORIAL]\nShow=0\nFirstMove=1\nFirstLock=2\nFirstClickPlayer=3\n"
              "FirstSeeBugbear=4\nSkillWindow=5\nPersonWindow=6\n");
    WinGame* game = Game();
    EXPECT_EQ(game->no_draw, 1);
    EXPECT_EQ(game->cmd, 1);
    const TutorialFlags& t = game->tutorial;
    EXPECT_EQ(t.show, 0);
    EXPECT_EQ(t.first_move, 1);
    EXPECT_EQ(t.first_lock, 2);
    EXPECT_EQ(t.first_click_player, 3);
    EXPECT_EQ(t.first_see_bugbear, 4);
    EXPECT_EQ(t.skill_window, 5);
    EXPECT_EQ(t.person_window, 6);
}

TEST_F(WinGameLifecycleTest, IniComesFromTheProgramFolderNotTheWorkingFolder) {
    WriteFile("vd.ini", "[LOGIN]\nmaxchar=30\n");
    WriteFile("elsewhere/vd.ini", "[LOGIN]\nmaxchar=12\n");
    ASSERT_EQ(chdir((dir() + "/elsewhere").c_str()), 0);
    WinGame* game = Game();
    EXPECT_EQ(game->maxchar, 30);
}

TEST_F(WinGameLifecycleTest, TeardownDuringABackgroundGroundRender) {
    // The render thread is stopped and joined before its canvases and the map go.
    for (int round = 0; round < 3; ++round) {
        WinGame* game = Game();
        game->ground->RebuildNow(0, 0);
        game->ground->ViewMoved(40, 40);
        SceneObjects().game.Reset();
        EXPECT_EQ(g_game, nullptr);
    }
}

}  // namespace
