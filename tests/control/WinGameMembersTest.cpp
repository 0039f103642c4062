// The game object's members with the windows and the main bar made with it:
// their start values, and what the reset when play ends gives back (and what
// it leaves).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RandomTable.h"
#include "core/TextTable.h"
#include "net/BanFilter.h"
#include "scene/Marquee.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/ScreenShell.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuTutorial.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOthers.h"

namespace {

class WinGameMembersTest : public ControlFixture {
protected:
    WinGame* Game() { return SceneObjects().game.Make(nullptr, 0, 0, 800, 600); }
};

struct IntCase {
    const char* name;
    long long actual;
    long long expected;
};

void Check(const std::vector<IntCase>& cases) {
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST_F(WinGameMembersTest, StartValues) {
    WinGame* g = Game();
    Check({
        {"channel_state_flag", g->channel_state_flag, 1},
        {"whisper_history_head", g->whisper_history_head, 1},
        {"whisper_history_cursor", g->whisper_history_cursor, 1},
        {"mail_fetch_pending", g->mail_fetch_pending, 1},
        {"force_redraw", g->force_redraw, 1},
        {"skill_counter_reload", g->skill_counter_reload, 2},
        {"walk_round_trip", g->walk_round_trip, 300},
        {"frame stamp", g->frame_counter, 4},
        {"panel_toggle_a", g->panel_toggle_a, 1},
        {"panel_toggle_dirty", g->panel_toggle_dirty, 1},
        {"melee pending", g->melee_state.pending, 0},
        {"melee 0", g->melee_state.values[0], -1},
        {"melee 3", g->melee_state.values[3], -1},
        {"melee 4", g->melee_state.values[4], 0},
        {"main_bar_count", g->main_bar_count, 16},
        {"walk ready 250 ms ago", int64_t(g->idle_send_time) - int64_t(g->walk_ready_at), 250},
        {"minimap canvas w", g->minimap_canvas.GetW(), 500},
        {"minimap canvas h", g->minimap_canvas.GetH(), 300},
        {"minimap picture w", g->minimap_picture.GetW(), 160},
        {"minimap picture h", g->minimap_picture.GetH(), 160},
        {"minimap picture pixel", g->minimap_picture.Row(80)[80], 0},
        {"overlay w", g->screen_overlay.GetW(), 992},
        {"overlay h", g->screen_overlay.GetH(), 728},
        {"overlay pixel", g->screen_overlay.Row(727)[991], 0},
        {"marquee w", g->marquee ? g->marquee->strip.GetW() : 0, 420},
        {"marquee h", g->marquee ? g->marquee->strip.GetH() : 0, 14},
        {"marquee pixel", g->marquee ? g->marquee->strip.Row(13)[419] : 0, 0xF81F},
        {"hud bitmap 0 w", g->hud_bitmaps[0].GetW(), 48},
        {"hud bitmap 1 h", g->hud_bitmaps[1].GetH(), 16},
        {"random min", g_randomTable ? g_randomTable->Minimum() : 1, -32768},
        {"random max", g_randomTable ? g_randomTable->Maximum() : 0, 32767},
    });
    EXPECT_EQ(g_randomTable, g->random_table.get());
    EXPECT_STREQ(g->skin_label, "蓝色");
    EXPECT_TRUE(g->ban_str_filter);
    for (const auto& e : g->whisper_history) EXPECT_EQ(e.id, 0);
    // Windows made with the game object.
    GameWindows& w = *g->windows;
    EXPECT_TRUE(w.others && w.setting && w.friends && w.chat_wnd && w.buy && w.team && w.tutorial);
    // The main bar's controls, in bar order with their home places.
    for (int i = 0; i < WinGame::kMainBarButtons; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(g->main_bar_buttons[i]);
        EXPECT_EQ(g->main_bar_order[i], g->main_bar_buttons[i].get());
        EXPECT_EQ(g->main_bar_home_y[i], i < 10 ? 560 : 920 - 40 * i);
    }
    EXPECT_EQ(g->main_bar_extra_button, g->main_bar_small_buttons[1].get());

    SceneObjects().game.Reset();
    EXPECT_EQ(g_randomTable, nullptr);
}

TEST_F(WinGameMembersTest, ResetGivesBackTheStartValuesAndLeavesTheRest) {
    WinGame* g = Game();
    // Everything a session changes.
    g->channel_state_flag = 0;
    g->whisper_history[3].id = 77;
    g->whisper_history_head = 9;
    g->whisper_history_cursor = 9;
    g->chat_toolbar_flag = 1;
    g->status_value = 5;
    g->panel_toggle_a = 0;
    g->panel_toggle_b = 1;
    g->in_team = 1;
    g->team_list_shown = 1;
    g->bound_number = 3;
    g->channel_list_open = 1;
    g->force_redraw = 0;
    g_screenShell->login_flag = 1;
    g->step_time_left = 40;
    g->attack_mode = 2;
    g->auto_fight_state[1] = 3;
    g->auto_fight_button_state = 1;
    g->popup_state = 4;
    g->record_counters[2] = 8;
    g->hover_title[0] = 'x';
    g->skin = 1;
    g->skill_counter_reload = 9;
    g->frame_counter = 1234;
    g->channel = 5;
    g_personPaint.overhead_flag = 0;
    g_personScene.show_players = 0;
    g->windows->screen.banner_lines.counter[0] = 50;
    g->windows->team->member_ids[11] = 12;
    g->main_bar_order[12]->geom.y = 100;
    g->main_bar_order[12]->state = StateButton::kPressed;
    g->main_bar_small_buttons[1]->state = StateButton::kPressed;
    g->popup_host = std::make_unique<MenuWindow>(0, 0, 0, 0);
    g->popup_menus[3] = std::make_unique<PopupMenu>(nullptr, 0);
    g->main_popup = std::make_unique<PopupMenu>(nullptr, 0);

    g->Reset();

    Check({
        {"channel_state_flag", g->channel_state_flag, 1},
        {"whisper id", g->whisper_history[3].id, 0},
        {"whisper_history_head", g->whisper_history_head, 0},
        {"chat_toolbar_flag", g->chat_toolbar_flag, 0},
        {"status_value", g->status_value, 0},
        {"panel_toggle_a", g->panel_toggle_a, 1},
        {"panel_toggle_b", g->panel_toggle_b, 0},
        {"in_team", g->in_team, 0},
        {"team_list_shown", g->team_list_shown, 0},
        {"bound_number", g->bound_number, 0},
        {"channel_list_open", g->channel_list_open, 0},
        {"force_redraw", g->force_redraw, 1},
        {"login_flag", g_screenShell->login_flag, 0},
        {"step_time_left", g->step_time_left, 0},
        {"attack_mode", g->attack_mode, 0},
        {"auto fight", g->auto_fight_state[1], 0},
        {"auto_fight_button_state", g->auto_fight_button_state, 0},
        {"popup_state", g->popup_state, 0},
        {"record_counters", g->record_counters[2], 0},
        {"overhead_flag", g_personPaint.overhead_flag, 1},
        {"show players", g_personScene.show_players, 1},
        {"banner counter", g->windows->screen.banner_lines.counter[0], 0},
        {"team slot", g->windows->team->member_ids[11], 0},
        {"bar button y", g->main_bar_order[12]->geom.y, 920 - 40 * 12},
        {"bar button state", g->main_bar_order[12]->state, StateButton::kNormal},
        {"small button state", g->main_bar_small_buttons[1]->state, StateButton::kNormal},
    });
    EXPECT_EQ(std::string(g->hover_title), std::string(GetTextLine(WinGame::kHoverTitleLine)));
    EXPECT_EQ(g->popup_host, nullptr);
    EXPECT_EQ(g->popup_menus[3], nullptr);
    EXPECT_EQ(g->main_popup, nullptr);

    // Left alone: the next login keeps them. The client lets the game object
    // go after play and makes a new one at the next entry into the world.
    SceneObjects().game.Reset();
    WinGame* next = Game();
    Check({
        {"whisper_history_cursor", next->whisper_history_cursor, 9},
        {"skin", next->skin, 1},
        {"skill_counter_reload", next->skill_counter_reload, 9},
        {"frame stamp", next->frame_counter, 1234},
        {"channel", next->channel, 5},
    });
    EXPECT_STREQ(next->channel_label, next->channel_names[5]) << "the channel button names the kept channel";
}

TEST_F(WinGameMembersTest, ResetOpensTheWindowsOfTheGameScreenAgain) {
    WinGame* g = Game();
    GameWindows& w = *g->windows;
    w.friends->Show(true);
    w.tutorial->Show(true);
    ASSERT_EQ(g->window_count, 2);  // the chat toolbar is shown by the start-up, not here
    g->Reset();
    EXPECT_FALSE(w.friends->IsShown());
    EXPECT_FALSE(w.tutorial->IsShown());
    ASSERT_EQ(g->window_count, 1);
    EXPECT_EQ(g->window_stack[0], w.others.get());
}

}  // namespace
