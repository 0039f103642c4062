// Leaving the game for the server list and coming back, as the player does it:
// Esc, "Log out", then the road in again. The player is not told that the
// connection was lost (he left), and his hero stands on the map from the first
// frame of the second visit, before any step. A hero made on the creation
// screen is on the character list of the second visit and enters the world
// where he left it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "DemoClientFixture.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/BanFilter.h"
#include "scene/CharOrderTable.h"
#include "scene/GameMap.h"
#include "scene/GameWindowSet.h"
#include "scene/Marquee.h"
#include "scene/ParticleSystem.h"
#include "scene/PersonScene.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/NoticeBanner.h"
#include "ui/TcbImage.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/info/MenuTutorial.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuOthers.h"

namespace {

using namespace demo_client;

class DemoSecondLoginTest : public DemoClientFixture {
protected:
    // The scene draws the hero: from the draw cell he is listed in, or, with no
    // cell of the map's tiles, by itself.
    static bool HeroOnTheMap() {
        const GameMap* map = g_personScene.map;
        if (!map || !g_hero) return false;
        const int i = g_hero->cur_x2, j = g_hero->cur_y2;
        if (i < 0 || j < 0 || i >= map->tile_w || j >= map->tile_h) return true;
        const CellList* cell = map->DrawCell(i, j);
        for (const CellNode* n = cell ? cell->first.get() : nullptr; n; n = n->next.get())
            if (n->person == g_hero) return true;
        return false;
    }
    // The hero has the face chosen at his creation, and the role panel asked
    // for that face's portrait, which the demo draws.
    static void ShowsFace(int face) {
        ASSERT_EQ(g_hero->face, face) << "the face chosen at creation was lost";
        const int model = 10000 + face;
        bool asked = false;
        for (const auto& e : g_game->portrait_big.Entries()) asked = asked || e->model == model;
        EXPECT_TRUE(asked) << "the role panel did not ask for portrait " << model;
        TcbImage own;
        const std::string path = "menu/pic/portrait/big/" + std::to_string(model) + ".tcb";
        EXPECT_TRUE(own.Load(path.c_str()) == 0 && own.HasPicture()) << "the demo has no portrait of face " << face;
    }
    // Enters with the first hero, sets what the player and the records set,
    // logs out and enters with the hero at `hero_x` on the list (id `hero_id`),
    // and compares.
    void KeptAcrossLogOutAndIn(int hero_x, int32_t hero_id);
    // The name typed into the creation screen's box and its create button
    // pressed (the first figure with `face`); waits for the server's `records`
    // of answer.
    void Create(const std::string& name, int records, int face = 1) {
        Click(370, 483);
        Type(name);
        ASSERT_STREQ(g_menuNewLogin->Name(), name.c_str());
        const size_t mark = Mark();
        Click(730, 449, 0);
        ASSERT_TRUE(AnswerOnNewConnection(
            mark, "<- LOGIN wanderer " + std::string(32, '*') + " " + name + " 1 " + std::to_string(face) + " 1 3\n",
            records));
    }
};

TEST_F(DemoSecondLoginTest, LogOutSaysNothingOfALostConnectionAndTheHeroStandsOnReturn) {
    // The game object is made when the world is entered and goes when play ends.
    EXPECT_EQ(g_game, nullptr) << "the game object was made before the world";
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_TRUE(HeroOnTheMap()) << "the hero is not on the map on the first visit";
    const int x = g_hero->x, y = g_hero->y;

    ASSERT_NO_FATAL_FAILURE(LogOut());
    Frames(2);
    EXPECT_EQ(g_game, nullptr) << "the game object outlived the play";
    const NoticeBanner& banner = *g_screenShell->notice_banner;
    EXPECT_FALSE(banner.IsShown()) << "the player who logged out is told: " << banner.text;
    // The figures' layer order goes with the play on the server list, and the
    // next world reads it again.
    EXPECT_EQ(g_screenShell->char_order, nullptr) << "the figures' layer order outlived the play";
    EXPECT_EQ(g_personScene.char_order, nullptr);

    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_TRUE(g_game && g_game->char_order) << "the second world has no layer order";
    EXPECT_EQ(g_personScene.char_order, g_game->char_order.get());
    EXPECT_EQ(g_hero->x, x);
    EXPECT_EQ(g_hero->y, y);
    EXPECT_EQ(g_hero->CountDir, -1) << "the hero walks";
    EXPECT_TRUE(HeroOnTheMap()) << "the hero is not on the map on the second visit " << g_hero->cur_x2 << ","
                                << g_hero->cur_y2;
}

TEST_F(DemoSecondLoginTest, AHeroMadeOnTheCreationScreenIsOnTheListOfTheNextLoginAndEntersTheWorld) {
    ASSERT_NO_FATAL_FAILURE(LogIn(2));
    MenuSelPerson* sel = g_menuSelPerson;
    Click(575, 150);  // the third place, empty
    ASSERT_EQ(sel->selected, 2);
    Click(730, 432);  // "Create"
    ASSERT_TRUE(g_menuNewLogin && g_menuNewLogin->IsShown());

    // A name another hero bears: the server's notice, and the form again.
    ASSERT_NO_FATAL_FAILURE(Create("Ayla", 2));
    ASSERT_TRUE(FramesUntil([] { return g_menuNewLogin->busy == 0; })) << server.Log();
    EXPECT_TRUE(g_menuNewLogin->IsShown());
    EXPECT_TRUE(g_screenShell->notice_banner->IsShown());
    EXPECT_EQ(g_screenShell->notice_banner->text, "That name is taken. Choose another.");
    EXPECT_STREQ(g_menuNewLogin->Name(), "");

    // The third face, chosen with the face arrow.
    for (int i = 0; i < 2; ++i) ClickButton(*g_menuNewLogin, *g_menuNewLogin->face_next);
    ASSERT_EQ(g_menuNewLogin->face, 2);
    ASSERT_NO_FATAL_FAILURE(Create("Quill", 4, 3));
    ASSERT_TRUE(FramesUntil([&] { return sel->IsShown() && sel->FilledCount() == 3; })) << server.Log();
    Click(575, 150);
    ASSERT_EQ(sel->selected, 2);
    ASSERT_NO_FATAL_FAILURE(EnterWithSelected(1003));
    EXPECT_STREQ(g_hero->charname, "Quill");
    ASSERT_NO_FATAL_FAILURE(ShowsFace(3));
    ASSERT_NO_FATAL_FAILURE(WalkTo(58, 39, "three cells east"));

    // Out through the quit dialog and in again: he is on the list, in his
    // place, and enters where he left.
    ASSERT_NO_FATAL_FAILURE(LogOut());
    ASSERT_NO_FATAL_FAILURE(LogIn(3));
    sel = g_menuSelPerson;
    EXPECT_STREQ(sel->figures[2]->charname, "Quill");
    Click(575, 150);
    ASSERT_EQ(sel->selected, 2);
    ASSERT_NO_FATAL_FAILURE(EnterWithSelected(1003));
    EXPECT_STREQ(g_hero->charname, "Quill");
    EXPECT_EQ(g_hero->x, 58);
    EXPECT_EQ(g_hero->y, 39);
    EXPECT_EQ(g_hero->CountDir, -1) << "the hero walks";
    ASSERT_NO_FATAL_FAILURE(ShowsFace(3));
}

}  // namespace

// The chat channel the player picked under the chat box is the one he speaks
// on after logging out and in again (only "Quit game" writes it to vd.ini; the
// game object of the second visit is a new one).
TEST_F(DemoSecondLoginTest, TheChatChannelPickedIsKeptAcrossLogOutAndIn) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const int was = g_game->channel;
    const ControlGeom& button = g_game->channel_button->geom;
    Click(button.x + button.w / 2, button.y + button.h / 2);
    ASSERT_TRUE(g_game->channel_list_open) << "the channel button opened no list";
    Click(40, 388 + 17 * 1 + 8);  // the list's second entry
    const int picked = g_game->channel;
    ASSERT_NE(picked, was) << "the list's entry picked no other channel";
    const std::string word = g_game->ChannelWord(), label = g_game->channel_label;

    ASSERT_NO_FATAL_FAILURE(LogOut());
    Frames(2);
    ASSERT_EQ(g_game, nullptr);
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    EXPECT_EQ(g_game->channel, picked) << "the channel picked was lost at the log-out";
    EXPECT_EQ(g_game->ChannelWord(), word);
    EXPECT_EQ(std::string(g_game->channel_label), label) << "the channel button names another channel";
}

// Everything the game's reset leaves alone is there again after logging out
// and in (the game object of the second visit is a new one): the chat line
// with its text, caret and remembered lines, the chat box's height as the
// tool bar's button left it, the chat channel, the automatic replies' switch,
// the running particle effects, the settings, the frame stamp and the times,
// the flags and counters, the ini values, the pet command bar and the sect
// map; the notices of the play (the item description box, the mail mark, the
// friend notice, the hover text, the banner's lines, the level-book mark, the
// marquee's announcements) stay behind: the next play may be on another server.
// One row a member of the game object the reset leaves alone; a row that
// cannot be compared says why.
TEST_F(DemoSecondLoginTest, WhatTheResetLeavesAloneIsKeptAcrossLogOutAndIn) { KeptAcrossLogOutAndIn(195, 1001); }

// The same with another hero entering after the log-out: what the player set
// goes on, and the notices of the first hero's play stay behind.
TEST_F(DemoSecondLoginTest, WhatThePlayerSetGoesOnToAnotherHeroAndTheNoticesStayBehind) {
    KeptAcrossLogOutAndIn(385, 1002);
}

void DemoSecondLoginTest::KeptAcrossLogOutAndIn(int hero_x, int32_t hero_id) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame* game = g_game;
    // The player's doing: the chat box lowered twice with the tool bar's
    // height button; the automatic replies switched on; a heart of particles
    // from the chat line's command, then two lines said (Up recalls them).
    MenuOthers& others = *game->windows->others;
    for (int i = 0; i < 2; ++i) ClickButton(others, *others.buttons[4]);
    ASSERT_EQ(game->chat_shown_rows, 1) << "two presses of the height button";
    AltKey('F');
    ASSERT_TRUE(FramesUntil([&] { return game->windows->friends && game->windows->friends->IsShown(); }));
    ClickButton(*game->windows->friends, *game->windows->friends->auto_button);
    ASSERT_TRUE(FramesUntil([&] { return game->windows->auto_reply && game->windows->auto_reply->IsShown(); }));
    MenuAuto& replies = *game->windows->auto_reply;
    ClickButton(replies, *replies.switch_button);
    ASSERT_EQ(replies.reply_on, 1);
    Key(kVkEscape, 0x1B);
    Key(kVkEscape, 0x1B);
    Frames(2);
    ASSERT_FALSE(game->windows->friends->IsShown());
    const ControlGeom& line = game->chat_input->geom;
    const int line_y = game->chat_input_home_y + line.h / 2;
    for (const char* said : {"/ps createheart", "hello all", "good day"}) {
        Click(line.x + 5, line_y);
        Type(said);
        Key(kVkReturn, '\r');
    }
    ASSERT_FALSE(game->particle_systems.empty()) << "the particle command made nothing";
    // What the records, the console, the map-test keys and the windows the demo
    // never opens would leave, set as their writers set it.
    game->map_debug_flag = 1;
    game->team_list_dirty = 1;
    game->panel_toggle_dirty = 0;
    game->walk_sent_at = 12345;
    game->skill_counter = 5;
    game->overlay_frame = 1;
    game->cmd = 1;
    game->drop_item_id = 7;
    std::snprintf(game->skin_label, sizeof game->skin_label, "Pink");
    game->tutorial.first_lock = 1;
    game->melee_state.values[4] = 3;
    game->hint_box.anchor_x = 40;
    game->area_select.anchor_x = game->area_select.corner_x = 9;
    game->marquee->Add("The fair opens at noon.");
    ASSERT_FALSE(game->marquee->queue.empty());
    game->book_notice = 1;
    GameScreenState& screen = game->window_set->screen;
    screen.friend_notice = 1;
    screen.SetMailPending(true, game->frame_counter);
    std::snprintf(screen.hover_text, sizeof screen.hover_text, "A lantern of the guild.");
    screen.banner_lines.line[0] = "Market day";
    GameWindows& made = *game->windows;
    made.pet_cmd = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
    made.pet_cmd->auto_cast_slot = 4;
    made.pet_cmd->auto_cast_on = 1;
    made.dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);

    const auto join = [](auto... v) {
        std::ostringstream out;
        ((out << v << ' '), ...);
        return out.str();
    };
    // kLeftBehind: a notice of the first play, which the next one meets as a
    // fresh play shows it (`fresh`).
    enum class Kept { kSame, kGoesOn, kLeftBehind };
    struct Row {
        const char* name;
        std::function<std::string()> read;  // the value as the player's next visit meets it
        Kept kept = Kept::kSame;
        const char* why = nullptr;  // set: the row cannot be compared, and why
        const char* fresh = nullptr;
    };
    const Row rows[] = {
        {"chat line: its remembered lines and where Up starts",
         [&] {
             const ChatInput& c = *g_game->chat_input;
             std::string all = join(c.newest, c.browse, c.search);
             for (const auto& h : c.history) all += std::string(h) + "|";
             return all;
         }},
        {"chat line: the text typed and its caret",
         [&] { return join(g_game->chat_input->text, g_game->chat_input->caret, g_game->chat_input->scroll); }},
        {"chat line: its length limit", [&] { return join(g_game->chat_input->max_len); }},
        {"chat box: the lines shown (the height button)",
         [&] { return join(g_game->chat_shown_rows, g_game->chat_box->shown_rows, g_game->chat_box->back_rows); }},
        {"chat box: its place", [&] { return join(g_game->chat_box_home_y, g_game->chat_box->geom.y); }},
        {"chat box: the newest-line button's place", [&] { return join(g_game->chat_toggle_home_y); }},
        {"chat box: the height button's next step", [&] { return join(g_game->chat_rows_growing); }},
        {"chat channel and its name", [&] { return join(g_game->channel, g_game->channel_label); }},
        {"chat channel tables",
         [&] {
             std::string all;
             for (int i = 0; i < WinGame::kChannelCount; ++i)
                 all += join(g_game->channel_words[i], g_game->channel_names[i]);
             return all;
         }},
        {"skin", [&] { return join(g_game->skin); }},
        {"whisper history's cursor", [&] { return join(g_game->whisper_history_cursor); }},
        {"skill counter reload", [&] { return join(g_game->skill_counter_reload); }},
        {"frame stamp (goes on from where it was)", [&] { return join(g_game->frame_counter); }, Kept::kGoesOn},
        {"walk round trip", [&] { return join(g_game->walk_round_trip); }},
        {"frame timing (longest, sum, samples, last)",
         {},
         Kept::kSame,
         "the hero's entry on a map starts it afresh, as on every map change (the scene's start)"},
        {"particle effects",
         [&] {
             std::string all = join(g_game->particle_systems.size());
             for (const auto& ps : g_game->particle_systems) all += join(ps.get());
             return all;
         }},
        {"automatic replies: switch, answer chosen, partners answered",
         [&] {
             const MenuAuto* a = g_game->windows->auto_reply.get();
             return a ? join(int(a->reply_on), a->selected, a->replied.size()) : std::string("none");
         }},
        {"notice banner (the screen shell's)", [&] { return join(g_game->notice_banner.get()); }},
        {"ban filter's masking",
         [&] {
             char text[64] = "a line to mask";
             g_game->ban_str_filter->Mask(text);
             return std::string(text);
         }},
        {"tutorial's tips",
         [&] {
             std::string all;
             for (const TutorialTip& t : g_game->windows->tutorial->tips) all += join(t.id, t.title, int(t.done));
             return all;
         }},
        {"ini values (maxchar, cmd, NoDraw, the first-time hints)",
         [&] {
             const TutorialFlags& t = g_game->tutorial;
             return join(g_game->maxchar, g_game->cmd, g_game->no_draw, t.show, t.first_move, t.first_lock,
                         t.first_click_player, t.first_see_bugbear, t.skill_window, t.person_window);
         }},
        {"flags: map-test edits, cell grid, chat-first, notices, redraw marks, popup",
         [&] {
             const WinGame& g = *g_game;
             return join(int(g.click_walk_flag), int(g.map_debug_flag), int(g.chat_first), int(g.chat_notice),
                         int(g.team_list_dirty), int(g.panel_toggle_dirty), int(g.popup_flag),
                         int(g.chat_follows_newest));
         }},
        {"mail fetch (the log-out through the quit dialog asks for the mail again)",
         [&] { return join(int(g_game->mail_fetch_pending)); }},
        {"walk and skill counters, the overlay, the dropped item",
         [&] {
             const WinGame& g = *g_game;
             return join(g.walk_sent_at, g.skill_counter, g.overlay_frame, g.drop_item_id, g.scene_mode);
         }},
        {"walk and keep-alive times (go on from where they were)",
         [&] { return join(uint64_t(g_game->walk_ready_at) + g_game->idle_send_time); }, Kept::kGoesOn},
        {"system text and the skin's label", [&] { return join(g_game->system_text, "|", g_game->skin_label); }},
        {"melee state, area selection",
         [&] {
             const WinGame& g = *g_game;
             std::string all = join(int(g.melee_state.pending));
             for (int v : g.melee_state.values) all += join(v);
             const AreaSelect& a = g.area_select;
             return all + join(int(a.active), a.anchor_x, a.anchor_y, a.corner_x, a.corner_y, a.span_x);
         }},
        {"shortcut bar's column and row, chat line's hold (the settings window writes them to vd.ini)",
         [&] { return join(int(g_game->shortcut_bar.right_column_on), int(g_game->shortcut_bar.bottom_row_on)); }},
        {"marquee's announcements (left behind: the server of this play made them)",
         [&] {
             std::string all = join(int(g_game->marquee->running));
             for (const auto& t : g_game->marquee->queue) all += t + "|";
             return all;
         },
         Kept::kLeftBehind, nullptr, "0 "},
        {"level-book mark (left behind)", [&] { return join(int(g_game->book_notice)); }, Kept::kLeftBehind, nullptr,
         "0 "},
        {"item description box (left behind)",
         [&] { return join(int(g_game->hint_box.shown), g_game->hint_box.anchor_x); }, Kept::kLeftBehind, nullptr,
         "0 0 "},
        {"mail mark (left behind)",
         [&] {
             const GameScreenState& st = g_game->window_set->screen;
             return join(int(st.mail_kind), int(st.mail_waiting), int(st.mail_check));
         },
         Kept::kLeftBehind, nullptr, "0 0 0 "},
        {"friend notice (left behind)", [&] { return join(int(g_game->window_set->screen.friend_notice)); },
         Kept::kLeftBehind, nullptr, "0 "},
        {"hover text (left behind)", [&] { return std::string(g_game->window_set->screen.hover_text); },
         Kept::kLeftBehind, nullptr, ""},
        {"banner lines (left behind: the banner would show them again)",
         [&] {
             const BannerLines& b = g_game->window_set->screen.banner_lines;
             return b.line[0] + "|" + b.line[1] + "|" + b.line[2];
         },
         Kept::kLeftBehind, nullptr, "||"},
        {"pointer's last place on the game screen", [&] { return join(g_game->mouse_x, g_game->mouse_y); }},
        {"pet command bar: auto-cast slot and state, place, layout",
         [&] {
             const MenuPetCmd* b = g_game->windows->pet_cmd.get();
             return b ? join(b->auto_cast_slot, int(b->auto_cast_on), b->x, b->y, b->vertical) : std::string("none");
         }},
        {"sect map: made, its place",
         [&] {
             const MenuDak* d = g_game->windows->dak.get();
             return d ? join(d->x, d->y) : std::string("none");
         }},
        {"hair change window",
         {},
         Kept::kSame,
         "its own page has the reset put it back at its start (centred, the first face and hair), and each show "
         "starts from the hero's looks: nothing of it outlives the play"},
        {"tooltip",
         {},
         Kept::kSame,
         "it shows what the pointer rests on, and the log-out's screens take the pointer: nothing of it is left to "
         "show"},
        {"route finder",
         {},
         Kept::kSame,
         "its work tables hold no search past the play (the walk ends at the log-out); the next search makes them"},
        {"map, scenery, ground tiles and their caches; the HUD pictures",
         {},
         Kept::kSame,
         "the world's memory, given back when play ends and read again from the same data at the entry"},
        {"minimap picture and the ground canvases with their render state",
         {},
         Kept::kSame,
         "the map's: the map loader lets them go at every map change, and the entry loads a map"},
        {"portrait caches", {}, Kept::kSame, "pictures read again from the same data when first drawn"},
        {"work bitmaps and the screen overlay",
         {},
         Kept::kSame,
         "scratch pictures the frame paints before it reads them; the overlay is never painted past its start"},
        {"main bar's built buttons",
         {},
         Kept::kSame,
         "made by the main bar's builder with each game object; the reset puts them back to their normal state"},
        {"login key and password",
         {},
         Kept::kSame,
         "secrets that served one login: wiped at the log-out (the next greeting brings a new key)"},
        {"whisper partners' names",
         {},
         Kept::kSame,
         "the reset clears every entry's id, and an entry without an id is unused: nothing of it shows"},
        {"follow state",
         {},
         Kept::kSame,
         "the figure followed is one of the play's pooled figures, given back at the log-out"},
        {"random table", {}, Kept::kSame, "numbers pre-drawn from the one random source; the next table draws on"},
        {"keyboard layout", {}, Kept::kSame, "the system keeps it: this client never switches the layout"},
    };
    std::vector<std::string> before;
    for (const Row& r : rows) before.push_back(r.read ? r.read() : std::string());

    ASSERT_NO_FATAL_FAILURE(LogOut());
    Frames(2);
    ASSERT_EQ(g_game, nullptr);
    ASSERT_NO_FATAL_FAILURE(LogIn(2));
    Click(hero_x, 150);
    ASSERT_NO_FATAL_FAILURE(EnterWithSelected(hero_id));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        if (r.why) {
            EXPECT_FALSE(r.read) << "a row that says why it is not compared reads nothing";
            continue;
        }
        const std::string after = r.read();
        if (r.kept == Kept::kLeftBehind)
            EXPECT_EQ(after, r.fresh) << "the notice of the last play was carried into this one";
        else if (r.kept == Kept::kGoesOn)
            EXPECT_GE(std::stoull(after), std::stoull(before[i])) << "started afresh";
        else
            EXPECT_EQ(after, before[i]) << "lost at the log-out";
    }
    // Up recalls the lines said before the log-out, newest first.
    Click(g_game->chat_input->geom.x + 1, g_game->chat_input_home_y + g_game->chat_input->geom.h / 2);
    ASSERT_EQ(g_game->chat_input->caret, 0);
    Key(0x26, 0);
    EXPECT_STREQ(g_game->chat_input->text, "good day");
    Key(0x26, 0);
    EXPECT_STREQ(g_game->chat_input->text, "hello all");
}
