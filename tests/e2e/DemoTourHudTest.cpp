// The game screen's own controls as a player meets them in the demo: the
// head-up display's buttons show their tips under a resting pointer, the
// attack-mode button below its level says why it does nothing, Esc closes the
// chat tool bar's emote panels and the channel list (and does not ask to quit
// behind them), and the text emote panel lists the demo's emotes, one of which
// the hero then does in the chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "core/MissingData.h"
#include "engine/WCanvas.h"
#include "frontend/MenuQuit.h"
#include "scene/EmotePanel.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/PictureCaches.h"
#include "support/DrawnGlyphs.h"
#include "support/RecordBuilder.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/ImageButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PictureButton.h"
#include "ui/PopupMenu.h"
#include "ui/TextBox.h"
#include "ui/TextRenderer.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuPerson.h"
#include "windows/info/HelpTopicTree.h"
#include "windows/info/MenuAutoFight.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuOthers.h"

namespace {

using namespace demo_client;

class DemoTourHudTest : public DemoClientFixture {
protected:
    static bool InChat(const std::string& text) {
        for (const auto& line : g_game->chat_box->lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    static bool QuitShown() { return g_game->windows->quit && g_game->windows->quit->IsShown(); }
    // A click on the middle of a button placed on the game screen (or on the tool bar at its origin).
    void ClickAt(const MenuButton& b, int ox = 0, int oy = 0) {
        Click(ox + b.geom.x + b.geom.w / 2, oy + b.geom.y + b.geom.h / 2);
    }
    // `typed` in the chat line (a click on it takes the keyboard), then Enter:
    // the server gets the line as "say `sent`".
    void Say(const std::string& typed, const std::string& sent) {
        const ControlGeom& line = g_game->chat_input->geom;
        Click(line.x + line.w / 2, line.y + line.h / 2);
        ASSERT_TRUE(g_game->chat_typing) << "the chat line did not take the keyboard";
        Type(typed);
        const size_t mark = Mark();
        Key(kVkReturn, '\r');
        ASSERT_TRUE(server.WaitForLog("<- say " + sent + "\n", kAnswerTimeoutMs, 1, mark)) << server.Log().substr(mark);
    }
};

TEST_F(DemoTourHudTest, DemoTourTheAttackButtonTheEmotePanelsAndTheChannelListAsAPlayerMeetsThem) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;

    // A pointer resting on the head-up display's buttons shows their tips: the
    // main bar's above the bar, the minimap's under the button.
    struct Tipped {
        const char* what;
        ImageButton* button;
        const char* tip;
    };
    const Tipped tipped[] = {
        {"PALS", game.main_bar_buttons[7].get(), "Friends (Alt+F)"},
        {"the world map button", game.main_bar_buttons_b[3].get(), "Area map(Alt+D)"},
    };
    for (const Tipped& t : tipped) {
        SCOPED_TRACE(t.what);
        ASSERT_NE(t.button, nullptr);
        Move(t.button->geom.x + t.button->geom.w / 2, t.button->geom.y + t.button->geom.h / 2);
        EXPECT_TRUE(FramesUntil([&] { return std::string(game.desc_popup->text) == t.tip; }))
            << "the tip reads \"" << game.desc_popup->text << "\"";
        Frames(1);
    }
    Move(430, 200);

    // The map button does what the key its tip names does (Alt+D: the map of
    // the place the hero is in, where Alt+M opens the world), and the help's
    // page of keys calls that key by the tip's name.
    ClickAt(*game.main_bar_buttons_b[3]);
    ASSERT_TRUE(FramesUntil([&] { return game.windows->world_map && game.windows->world_map->IsShown(); }));
    EXPECT_EQ(game.windows->world_map->area_view, 1) << "the button opened the world, not the place's map";
    AltKey('d');
    ASSERT_FALSE(game.windows->world_map->IsShown());
    AltKey('d');
    EXPECT_EQ(game.windows->world_map->area_view, 1);
    AltKey('d');
    auto lower = [](std::string t) {
        for (char& ch : t) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return t;
    };
    EXPECT_NE(lower(demo_test::SourceFile("data/demo/help/0003.dat")).find("alt+d " + lower("Area map")),
              std::string::npos)
        << "the help names Alt+D otherwise than the map button's tip";

    // The settings (Alt+S): the screen size's caption stays inside its plate.
    AltKey('s');
    ASSERT_TRUE(FramesUntil([&] { return game.windows->setting && game.windows->setting->IsShown(); }));
    const MenuButton& size = *game.windows->setting->mode_label_button;
    EXPECT_GE(size.caption_x, 3) << "\"" << size.caption << "\" runs over its " << size.geom.w << "-pixel plate's rim";
    Key(kVkEscape, 27);
    ASSERT_FALSE(game.windows->setting->IsShown());

    // The help (Alt+H): every topic of the demo's tree fits the tree's width at
    // its depth (two indents a level).
    AltKey('h');
    ASSERT_TRUE(FramesUntil([&] { return game.windows->help && game.windows->help->IsShown(); }));
    ASSERT_NE(game.windows->help->font, nullptr);
    std::istringstream topics(demo_test::SourceFile("data/demo/help/help.txt"));
    for (std::string line; std::getline(topics, line);) {
        const size_t depth = line.find_first_not_of('\t');
        if (depth == std::string::npos) continue;
        std::string name = line.substr(depth);
        if (name[0] == '#') name = name.substr(1, name.find('(') - 1);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        const int width = TextRenderer::MeasureText(game.windows->help->font, name.c_str());
        EXPECT_LE(int(2 * depth) * HelpTopicTree::kIndent + width, HelpTopicTree::kWidth)
            << "\"" << name << "\" is cut at the help tree's edge";
    }
    // The help teaches the keys: fighting (a click strikes on, Shift keeps
    // attacking), the target key, hiding the players and each Alt window.
    const std::string keys = demo_test::SourceFile("data/demo/help/0003.dat");
    for (const char* key :
         {"Shift", "Tab",   "F11",   "F12",   "Space", "Ctrl+1", "Alt+E", "Alt+W", "Alt+R", "Alt+B", "Alt+V",
          "Alt+Q", "Alt+F", "Alt+S", "Alt+H", "Alt+M", "Alt+D",  "Alt+C", "Alt+T", "Alt+G", "Alt+X", "Alt+A"})
        EXPECT_NE(keys.find(key), std::string::npos) << key << " is not on the help's page of keys";
    EXPECT_NE(demo_test::SourceFile("data/demo/help/help.txt").find("#Keys(0003)"), std::string::npos);
    Key(kVkEscape, 27);

    // Ayla is level 12: the attack-mode button tells her when its modes open.
    ASSERT_NE(game.main_bar_buttons_c[0], nullptr);
    ClickAt(*game.main_bar_buttons_c[0]);
    ASSERT_TRUE(FramesUntil([&] { return game.notice_banner->IsShown(); })) << "the button said nothing";
    EXPECT_NE(game.notice_banner->text.find("level 40"), std::string::npos)
        << "the notice does not say when: \"" << game.notice_banner->text << "\"";

    // The icon emote panel: Esc closes it and nothing else.
    MenuOthers& bar = *game.windows->others;
    ClickAt(*bar.emote_button, bar.x, bar.y);
    ASSERT_EQ(bar.panel_mode, 1) << "the E button did not open the emote panel";
    Key(kVkEscape, 27);
    EXPECT_EQ(bar.panel_mode, 0) << "Esc left the emote panel open";
    EXPECT_FALSE(QuitShown()) << "Esc asked to quit behind the emote panel";
    if (QuitShown()) Key(kVkEscape, 27);

    // The icon emote panel stands in its frame below the status panel, which
    // it leaves as it was; a click on an icon puts its code in the chat line,
    // and Enter says it.
    Move(430, 200);
    Frames(2);
    const std::vector<uint16_t> status = Area(0, 0, 176, 146);
    ClickAt(*bar.emote_button, bar.x, bar.y);
    ASSERT_EQ(bar.panel_mode, 1);
    Move(700, 300);
    Frames(5);
    EXPECT_EQ(Area(0, 0, 176, 146), status) << "the emote grid lies over the status panel";
    Screen("68_emote_grid", "tests/e2e/tour");
    Click(EmotePanel::kGridX + EmotePanel::kGridCellW * 4 + 30, EmotePanel::kGridY + EmotePanel::kGridCellH + 20);
    EXPECT_EQ(bar.panel_mode, 0) << "the pick left the grid open";
    EXPECT_EQ(std::string(game.chat_input->text), "#14");
    const size_t said = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(server.WaitForLog("<- say #14\n", kAnswerTimeoutMs, 1, said)) << server.Log().substr(said);

    // The channel list: Esc closes it and nothing else.
    ClickAt(*game.channel_button);
    ASSERT_TRUE(game.channel_list_open) << "the channel button did not open the list";
    Key(kVkEscape, 27);
    EXPECT_FALSE(game.channel_list_open) << "Esc left the channel list open";
    EXPECT_FALSE(QuitShown()) << "Esc asked to quit behind the channel list";
    if (QuitShown()) Key(kVkEscape, 27);

    // The text emote panel lists the demo's emotes; "Wave" goes into the chat
    // line, and Enter makes the hero wave.
    ClickAt(*bar.emote2_button, bar.x, bar.y);
    ASSERT_EQ(bar.panel_mode, 2) << "the T button did not open the text emote panel";
    int row = -1, col = -1, listed = 0;
    for (int r = 0; r < MenuOthers::kTextRows; ++r)
        for (int c = 0; c < MenuOthers::kTextColumns; ++c) {
            const MenuOthers::PanelText& t = bar.panel_texts[r][c];
            if (!t.shown) continue;
            ++listed;
            if (std::string(t.text) == "Wave") row = r, col = c;
        }
    EXPECT_GE(listed, 10) << "the text emote panel is (nearly) empty";
    ASSERT_GE(row, 0) << "no Wave among the text emotes";
    Click(30 + 70 * col + 12, 50 + 20 * row + 8);
    EXPECT_EQ(bar.panel_mode, 0) << "the pick left the panel open";
    ASSERT_EQ(std::string(game.chat_input->text), "*$wave");
    const size_t mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(server.WaitForLog("<- say *$wave\n", kAnswerTimeoutMs, 1, mark)) << server.Log().substr(mark);
    EXPECT_TRUE(FramesUntil([] { return InChat("Ayla waves."); })) << "the wave is not told in the chat";
}

// A long line said in the chat wraps over three rows of the chat pane, all
// above the channel bar and on the pane's backing (the frame checks judge
// every row's place in the pane and its contrast on every frame).
TEST_F(DemoTourHudTest, DemoTourALongChatLineWrapsInsideTheChatPane) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const std::string said =
        "the meadow goblins came down past the Northgate again tonight and the smith wants every hand at the fence "
        "before the moon is up";
    ASSERT_NO_FATAL_FAILURE(Say(said, said));
    ASSERT_TRUE(FramesUntil([] { return InChat("moon is up"); })) << "the line's end is not in the chat";
    Move(640, 300);
    Frames(5);
    Screen("67_long_chat_line", "tests/e2e/tour");
}

// A word of the banned list said three times in one chat line leaves the
// client masked every time, and the player is told.
TEST_F(DemoTourHudTest, DemoTourEveryBannedWordOfAChatLineIsMasked) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(Say("badword one badword two badword", "******* one ******* two *******"));
    EXPECT_TRUE(FramesUntil([] { return InChat("not allowed"); })) << "the player was not told";
}

// The mail button with no mail waiting: the server is asked for stored mail
// once, and the private chat window opens all the same, the first time on a
// chat with the know-it-all; its close button shuts it and the button opens
// it again.
TEST_F(DemoTourHudTest, DemoTourTheMailButtonOpensThePrivateChatWithoutMail) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    MenuChatWnd& chat = *game.windows->chat_wnd;
    ASSERT_FALSE(chat.IsShown());
    ASSERT_NE(game.mail_button, nullptr);
    const size_t mark = Mark();
    ClickAt(*game.mail_button);
    ASSERT_TRUE(server.WaitForLog("<- mail\n", kAnswerTimeoutMs, 0, mark)) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] { return chat.IsShown(); })) << "the mail button opened nothing";
    EXPECT_EQ(chat.partner_id, 0);
    EXPECT_STREQ(chat.title, "Private chat Helper");

    ClickButton(chat, *chat.close_button);
    ASSERT_FALSE(chat.IsShown()) << "the close button left the chat open";
    ClickAt(*game.mail_button);
    EXPECT_TRUE(FramesUntil([&] { return chat.IsShown(); })) << "the second press opened nothing";
    EXPECT_EQ(server.Log().find("<- mail\n", server.Log().find("<- mail\n", mark) + 1), std::string::npos)
        << "stored mail asked for twice";
}

// A question to the know-it-all, typed in the private chat before the friend
// list was ever opened: the window closes, the mail button blinks, and the
// button opens the chat again on the answer, which comes from the demo's
// answer file (no "read file fail!" in the chat).
TEST_F(DemoTourHudTest, DemoTourTheKnowItAllAnswersWhereTheSmithIs) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    MenuChatWnd& chat = *game.windows->chat_wnd;
    ClickAt(*game.mail_button);
    ASSERT_TRUE(FramesUntil([&] { return chat.IsShown(); })) << "the mail button opened nothing";
    ASSERT_EQ(chat.partner_id, 0);
    Type("where is the smith?");
    const size_t mark = Mark();
    ClickButton(chat, *chat.send_button);
    EXPECT_FALSE(InChat("read file fail!")) << "the demo has no answer file";
    ASSERT_FALSE(chat.IsShown()) << "the answer did not close the window";
    EXPECT_EQ(server.Log().find("<- mail 0", mark), std::string::npos) << "the question went to the server";
    ASSERT_TRUE(FramesUntil([&] { return game.windows->screen.mail_kind == 1; })) << "the mail button does not blink";

    ClickAt(*game.mail_button);
    ASSERT_TRUE(FramesUntil([&] { return chat.IsShown(); })) << "the mail button did not bring the answer";
    EXPECT_EQ(chat.partner_id, 0);
    std::string shown;
    const ChatLineRing& ring = chat.current_box->ring;
    for (int i = 0; i < ring.line_count; ++i) shown += std::string(ring.Line(i)) + " ";
    EXPECT_NE(shown.find("Garrick the smith"), std::string::npos) << shown;
    Frames(2);
    Screen("27_know_it_all", "tests/e2e/tour");

    // The friend list, asked for now, keeps the know-it-all as its first row.
    ClickButton(chat, *chat.close_button);
    MenuFriend& friends = *game.windows->friends;
    AltKey('f');
    ASSERT_TRUE(FramesUntil([&] { return friends.IsShown() && friends.friends.size() >= 3; }))
        << "Alt+F listed no friends";
    EXPECT_EQ(friends.friends[0]->id, 0);
    EXPECT_STREQ(friends.friends[0]->name, "Helper");
    EXPECT_EQ(friends.FindFriendIndex(0), 0) << "the know-it-all listed twice or moved";
    int helpers = 0;
    for (const auto& f : friends.friends) helpers += f->id == 0;
    EXPECT_EQ(helpers, 1);
}

// The world map's "Close" tip goes with the map: the map closed by its keys
// while the pointer rests on its X leaves no tip over the game.
TEST_F(DemoTourHudTest, DemoTourTheWorldMapsTipLeavesWithTheMap) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    AltKey('d');
    WorldMap* map = game.windows->world_map.get();
    ASSERT_TRUE(map && map->shown) << "Alt+D opened no world map";
    const MenuButton& back = *map->return_button;
    Move(back.geom.x + back.geom.w / 2, back.geom.y + back.geom.h / 2);
    ASSERT_TRUE(FramesUntil([&] { return std::string(game.desc_popup->text) == "Close"; }))
        << "the return button shows no tip";
    // Esc: the whole world, then the game.
    Key(kVkEscape, 27);
    Key(kVkEscape, 27);
    ASSERT_FALSE(map->shown) << "two Esc left the world map open";
    Frames(2);
    EXPECT_STREQ(game.desc_popup->text, "") << "the map's tip stays over the game";
}

// The hero looks at himself: a click on his own portrait makes him the
// target, and the target portrait's menu offers Look, which the server
// answers with the inspect window of his own figure (he wears nothing yet).
// The right button on his own portrait offers his own menu (a team, the gourd).
TEST_F(DemoTourHudTest, DemoTourTheHeroLooksAtHimselfThroughHisPortrait) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    Click(40, 48);
    ASSERT_TRUE(FramesUntil([] { return g_targetPerson == g_hero; })) << "the own portrait did not select the hero";
    RightClick(386, 18);
    PopupMenu* target = game.PopupMenuAt(WinGame::kTargetMenu);
    ASSERT_TRUE(target && target->IsOpen()) << "the target portrait opened no menu";
    int row = -1;
    for (int i = 0; i < target->GetCount(); ++i)
        if (target->values[i] == 21) row = i;
    ASSERT_GE(row, 0) << "no Look in the menu";
    const size_t mark = Mark();
    Click(target->x + target->width / 2, target->y + row * target->row_height + target->row_height / 2);
    ASSERT_TRUE(server.WaitForLog("<- desc char 1001\n", kAnswerTimeoutMs, 2, mark)) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] {
        return game.windows->look && game.windows->look->IsShown() && game.windows->look->preview->cloth == 11001;
    })) << "no inspect window of the hero";
    MenuLook& look = *game.windows->look;
    for (int entry = 0; entry < MenuLook::kEntries; ++entry) EXPECT_EQ(look.entries[entry].name[0], 0) << entry;
    ClickButton(look, *look.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !look.IsShown(); }));

    RightClick(40, 40);
    PopupMenu* self = game.PopupMenuAt(WinGame::kSelfMenu);
    ASSERT_TRUE(self && self->IsOpen()) << "the right button on the own portrait opened no menu";
    EXPECT_EQ(self->GetCount(), 2);
}

// Two talent points on Body (HERO, + beside Body twice, Accept) raise the
// hero's full life by 20 and his life with it.
TEST_F(DemoTourHudTest, DemoTourBodyPointsRaiseTheHerosLife) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    MainBarButton("prop");
    GameWindows& w = *g_game->windows;
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->IsShown() && w.person->CurrentPage() == 0; }))
        << "no sheet";
    MenuPerson& sheet = *w.person;
    const int full = g_roleAttr->max_hp, life = g_roleAttr->hp;
    ASSERT_GT(full, 0);
    ClickButton(sheet, *sheet.plus[0]);
    ClickButton(sheet, *sheet.plus[0]);
    const size_t mark = Mark();
    ClickButton(sheet, *sheet.confirm);
    ASSERT_TRUE(server.WaitForLog("<- gift 14 9 14 11 13\n", kAnswerTimeoutMs, 4, mark)) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] { return g_roleAttr->max_hp != full; })) << "the full life stayed " << full;
    EXPECT_EQ(g_roleAttr->max_hp, full + 20);
    EXPECT_EQ(g_roleAttr->hp, life + 20);
}

// Shift+Home takes the chat pane back to its oldest line and does nothing else:
// the auto-fight settings (plain Home) would cover the pane it scrolled.
TEST_F(DemoTourHudTest, DemoTourShiftHomeScrollsTheChatWithoutOpeningAutoFight) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ChatBox& chat = *g_game->chat_box;
    ASSERT_TRUE(FramesUntil([&] { return chat.LineCount() >= 2; })) << "no chat lines after the welcome";
    const auto auto_fight_shown = [] { return g_game->windows->auto_fight && g_game->windows->auto_fight->IsShown(); };
    g_app->SendMessage(WM_KEYDOWN, WPARAM(VK_SHIFT), 1);
    Key(VK_HOME, 0);
    g_app->SendMessage(WM_KEYUP, WPARAM(VK_SHIFT), LPARAM(0xC0000001u));
    Frames(2);
    EXPECT_EQ(chat.view, chat.ring.oldest) << "the chat pane did not go to its oldest line";
    EXPECT_FALSE(auto_fight_shown()) << "Shift+Home opened the auto-fight settings over the chat";
    // Home alone still opens and closes them.
    Key(VK_HOME, 0);
    EXPECT_TRUE(FramesUntil(auto_fight_shown)) << "Home did not open the auto-fight settings";
    Key(VK_HOME, 0);
    EXPECT_TRUE(FramesUntil([&] { return !auto_fight_shown(); })) << "Home did not close the auto-fight settings";
}

// The server's VIP level (record 162, subtype 10) shows as the insignia row
// beside the hero's portrait and stays while the pointer moves over the
// head-up display, whose tip over the row names the level.
TEST_F(DemoTourHudTest, DemoTourTheServersVipLevelShowsAsTheHerosInsignia) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    constexpr int kRowX = 108, kRowY = 47;
    // The first icon of the row is the one worth 27 levels: its opaque pixels.
    std::vector<uint16_t> icon;
    std::vector<uint8_t> alpha;
    const WSprite& first = g_game->level_icons[3].sprite;
    ASSERT_TRUE(first.Decode(icon, alpha)) << "the demo has no insignia picture";
    const auto firstIconShown = [&] {
        const std::vector<uint16_t> area = Area(kRowX, kRowY, first.GetW(), first.GetH());
        if (area.size() != icon.size()) return false;
        int opaque = 0;
        for (size_t i = 0; i < icon.size(); ++i) {
            if (alpha[i] != 255) continue;
            ++opaque;
            if (area[i] != icon[i]) return false;
        }
        return opaque > 0;
    };
    Move(430, 200);
    Frames(2);
    ASSERT_FALSE(firstIconShown());
    std::vector<uint8_t> record = RecordBuilder::Short(162).U8(10).U8(80).U32(0).Buffer();
    DispatchServerMsg(record.data(), record.size());
    // 80 = 27 + 27 + 9 + 9 + 3 + 1 x 5: ten icons; the pointer rests on the row.
    Move(kRowX + 7, kRowY + 7);
    EXPECT_TRUE(FramesUntil([] { return std::string(g_game->desc_popup->text).ends_with(" 80"); }))
        << "the tip over the insignia reads \"" << g_game->desc_popup->text << "\"";
    EXPECT_EQ(g_hero->icon_level, 80);
    Move(430, 200);
    Frames(8);
    EXPECT_EQ(g_hero->icon_level, 80) << "the insignia's level went while the pointer moved";
    EXPECT_TRUE(firstIconShown()) << "no insignia beside the portrait";
}

// A banner (record 165, subtype 1) wider than the screen wraps: every row of
// its title and of its subtitle lies inside the game area, the subtitle's
// rows above the title's, and every letter of both is drawn once (with its
// shadow after it).
TEST_F(DemoTourHudTest, DemoTourALongCentreBannerWrapsWithinTheScreen) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const std::string title = "The harvest fair opens at the Northgate tonight: bring your best wares!";
    const std::string sub = "Merchants from the \x1bYeastern\x1bR villages pay double for wool, honey and river pearls";
    ASSERT_EQ(title.size(), 71u);
    std::vector<uint8_t> record = RecordBuilder::Short(165).U8(1).Raw(title + "|" + sub).Buffer();
    DispatchServerMsg(record.data(), record.size());
    const BannerLines& b = g_game->window_set->screen.banner_lines;
    ASSERT_TRUE(FramesUntil([&] { return b.counter[0] >= 40; })) << "the banner did not come";
    DrawnGlyphs drawn;
    Frames(1);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const int ox = canvas.OriginX(), oy = canvas.OriginY();
    struct Text {
        const char* what;
        std::string text;
        int cell_h;
        int shadow;
    } texts[] = {{"title", title, g_hudText.banner->GetHeight(), 3},
                 {"subtitle", "Merchants from the eastern villages pay double for wool, honey and river pearls",
                  g_hudText.banner_sub->GetHeight(), 2}};
    int top[2] = {}, bottom[2] = {};
    for (int k = 0; k < 2; ++k) {
        const Text& t = texts[k];
        SCOPED_TRACE(t.what);
        std::string letters;
        int rows = 0;
        top[k] = 1 << 20, bottom[k] = -(1 << 20);
        const DrawnGlyphs::Glyph* last = nullptr;
        const DrawnGlyphs::Glyph* lastLetter = nullptr;
        for (const DrawnGlyphs::Glyph& g : drawn.glyphs) {
            if (g.h != t.cell_h) continue;  // (another text of the frame)
            EXPECT_GE(g.x, ox) << "a letter past the screen's left edge";
            EXPECT_LE(g.x + g.w, ox + 800) << "a letter past the screen's right edge";
            EXPECT_GE(g.y, oy);
            EXPECT_LE(g.y + g.h, oy + 600);
            const bool shadow = last && last->code == g.code && last->x + t.shadow == g.x && last->y + t.shadow == g.y;
            last = &g;
            if (shadow || g.code == ' ') continue;
            letters += char(g.code);
            if (!lastLetter || g.y >= lastLetter->y + t.cell_h / 2) ++rows;
            lastLetter = &g;
            top[k] = std::min(top[k], g.y);
            bottom[k] = std::max(bottom[k], g.y + g.h);
        }
        EXPECT_EQ(letters, DrawnGlyphs::Inked(t.text));
        EXPECT_GT(rows, 1) << "the text was not wrapped";
    }
    EXPECT_LE(bottom[1], top[0] + 4) << "the subtitle's rows run into the title's";
    Screen("68_long_banner", "tests/e2e/tour");
}

// Twenty statuses on the hero (record 129), in one row or split between the
// two: every status shows its countdown whole (no icon covers a digit), and
// the icons stay left of the buttons at the top right (AUTO, HUNT) and so of
// the minimap beyond them, wrapping onto further rows.
TEST_F(DemoTourHudTest, DemoTourTwentyStatusesShowEveryCountdownLeftOfTheTopRightButtons) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    int buttonsLeft = 800;
    for (const auto& b : game.main_bar_small_buttons)
        if (b) buttonsLeft = std::min(buttonsLeft, b->geom.x);
    ASSERT_LT(buttonsLeft, 800) << "no auto-fight or auto-hunt button";
    struct Case {
        const char* what;
        int top;  // statuses in the first row; the others go to the second
    } cases[] = {{"all in the first row", 20}, {"fourteen and six", 14}, {"all in the second row", 0}};
    std::vector<frame_checks::FrameChecks::Glyph> digits;
    checks.on_glyphs = [&](const std::vector<frame_checks::FrameChecks::Glyph>& glyphs) {
        digits.clear();
        for (const auto& g : glyphs)
            if (g.code >= '0' && g.code <= '9' && g.pixel == RgbToPixel(0x00FF00)) digits.push_back(g);
    };
    // The countdowns: runs of digits side by side on one line.
    const auto numbers = [&] {
        std::vector<std::vector<const frame_checks::FrameChecks::Glyph*>> runs;
        for (const auto& g : digits) {
            const auto* last = runs.empty() ? nullptr : runs.back().back();
            if (last && last->y == g.y && g.x > last->x && g.x <= last->x + last->w + 2)
                runs.back().push_back(&g);
            else
                runs.push_back({&g});
        }
        return runs;
    };
    constexpr int kFirstId = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordBuilder add = RecordBuilder::Short(129), addBottom = RecordBuilder::Short(129);
        for (int k = 0; k < 20; ++k) (k < c.top ? add : addBottom).I16(int16_t(kFirstId + k)).I16(30);
        for (RecordBuilder* r : {&add, &addBottom}) {
            std::vector<uint8_t> record = r->U8(r == &add ? 1 : 0).Buffer();
            DispatchServerMsg(record.data(), record.size());
        }
        digits.clear();
        Frames(1);
        ASSERT_TRUE(FramesUntil([&] { return g_hero->status_count == 20 && numbers().size() == 20; }))
            << "the row shows " << numbers().size() << " countdowns of " << g_hero->status_count << " statuses";
        const WCanvas& frame = *g_app->CurrentCanvas();
        const int ox = frame.OriginX(), oy = frame.OriginY();
        const int iconW = g_statusIconsBig[g_hero->statuses[0].status_slot]->w;
        for (const auto& run : numbers()) {
            const int x = run.front()->x - ox, y = run.front()->y - oy;
            EXPECT_GE(x, 181 - 2) << "a status at (" << x << ", " << y << ")";
            EXPECT_LE(x + iconW, buttonsLeft + 2) << "a status at (" << x << ", " << y << ") runs under the buttons";
            // Each digit's full ink shows in its colour.
            for (const auto* g : run)
                for (int r = 0; r < g->h; ++r)
                    for (int col = 0; col < g->w; ++col) {
                        if (g->coverage[size_t(r * g->w + col)] < 16) continue;
                        const uint16_t shown =
                            frame.Pixels()[size_t(g->y + r) * size_t(frame.GetW()) + size_t(g->x + col)];
                        ASSERT_EQ(shown, g->pixel) << "the digit " << char(g->code) << " of the status at (" << x
                                                   << ", " << y << ") is covered";
                    }
        }
        if (c.top == 14) {
            Screen("69_twenty_statuses", "tests/e2e/tour");
            // The pointer on an icon of a wrapped row asks for that status's
            // description (the 13th: the second of the second row). On its way
            // it passes others, and the client asks once a second at most: a
            // second later, a move within the icon asks again.
            const frame_checks::FrameChecks::Glyph* second = numbers()[12].front();
            const int atX = second->x - ox + 10, atY = second->y - oy + 10;
            Move(atX, atY);
            Frames(2 * 1000 / kFrameMs);
            const size_t mark = Mark();
            Move(atX + 2, atY);
            const std::string asked =
                "<- desc loop " + std::to_string(g_hero->id) + " " + std::to_string(kFirstId + 12) + "\n";
            EXPECT_TRUE(FramesUntil([&] { return server.Log().find(asked, mark) != std::string::npos; }))
                << server.Log().substr(mark);
        }
        // They go again before the next case.
        RecordBuilder none = RecordBuilder::Short(129);
        for (int k = 0; k < 20; ++k) none.I16(int16_t(kFirstId + k)).I16(0);
        std::vector<uint8_t> record = none.U8(0).Buffer();
        DispatchServerMsg(record.data(), record.size());
        ASSERT_EQ(g_hero->status_count, 0);
    }
    checks.on_glyphs = nullptr;
    // The demo sends no statuses, so its data has no pictures of these: each
    // status shows the stand-in icon, and the report names each missing one.
    std::string report = MissingDataReportText();
    for (int k = 0; k < 20; ++k)
        for (const char* size : {"big", "small"}) {
            char line[96];
            std::snprintf(line, sizeof line, "menu/pic/state/%s/%04d.tcb (server record 129): not found\n", size,
                          kFirstId + k);
            const size_t at = report.find(line);
            if (at != std::string::npos) report.erase(at, std::strlen(line));
        }
    EXPECT_EQ(report, "") << "other data files missing";
    ClearMissingDataReport();
}

}  // namespace

namespace {

using namespace demo_client;

// The demo's server, with the world map's place marks sent for the player's
// line "marks" (a map record that comes while the pointer rests elsewhere).
class DemoWorldMapMarksTest : public DemoTourHudTest {
protected:
    std::string ServerScript() override {
        return DemoTourHudTest::ServerScript() + "\non line \"marks\"\n  send 137 u16:0 u16:2 u16:40 u16:40\n";
    }
};

// The world map opened by a record under a resting pointer: the place under
// the pointer is the one a press opens, not the one an older move lit.
TEST_F(DemoWorldMapMarksTest, DemoTourAPressOnTheWorldMapOpensThePlaceUnderThePointer) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WorldMap* map = nullptr;
    AltKey('M');
    ASSERT_TRUE(FramesUntil([&] {
        map = g_game->windows->world_map.get();
        return map && map->IsShown() && !map->area_view;
    })) << "Alt+M opened no world";
    const WorldMap::PlaceRecord& first = map->places.at(0);
    const WorldMap::PlaceRecord& second = map->places.at(1);
    Move(first.label_x, first.label_y);
    Frames(1);
    ASSERT_EQ(map->hovered_place, 0) << "the first place is not lit under the pointer";
    AltKey('M');
    ASSERT_FALSE(map->IsShown());
    // The pointer goes to where the second place lies while the map is closed;
    // then the player types the line the marks answer, and the map opens.
    Move(second.label_x, second.label_y);
    Frames(1);
    Key(kVkReturn, '\r');
    Type("/marks");
    const size_t mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(Answered(mark, "<- marks\n", 1));
    ASSERT_TRUE(FramesUntil([&] { return map->IsShown() && !map->area_view; })) << "the marks opened no world map";
    // The press, where the pointer rests.
    Button(WM_LBUTTONDOWN, MK_LBUTTON, true);
    Frames(1);
    Button(WM_LBUTTONUP, MK_LBUTTON, false);
    Frames(2);
    EXPECT_EQ(map->current_place, 1) << "the press opened another place than the one under the pointer";
    EXPECT_EQ(map->area_view, 1);
}

// The world map shown again under a resting pointer (by its key, or by a
// record): the place lit, its tips and the name beside the pointer are those of
// the place under the pointer now, not of the one an older move lit.
TEST_F(DemoWorldMapMarksTest, DemoTourTheWorldMapShownAgainLightsThePlaceUnderThePointerNow) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WorldMap* map = nullptr;
    const auto worldShown = [&] {
        map = g_game->windows->world_map.get();
        return map && map->IsShown() && !map->area_view;
    };
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"by its key", [&] { AltKey('M'); }},
        {"by a record",
         [&] {
             Key(kVkReturn, '\r');
             Type("/marks");
             const size_t mark = Mark();
             Key(kVkReturn, '\r');
             ASSERT_TRUE(Answered(mark, "<- marks\n", 1));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        AltKey('M');
        ASSERT_TRUE(FramesUntil(worldShown)) << "Alt+M opened no world";
        const WorldMap::PlaceRecord& first = map->places.at(0);
        const WorldMap::PlaceRecord& second = map->places.at(1);
        Move(second.label_x, second.label_y);
        Frames(1);
        const std::string secondTips = map->tips_text;
        Move(first.label_x, first.label_y);
        Frames(1);
        ASSERT_EQ(map->hovered_place, 0) << "the first place is not lit under the pointer";
        ASSERT_NE(std::string(map->tips_text), secondTips) << "the two places' tips read alike";
        AltKey('M');
        ASSERT_TRUE(FramesUntil([&] { return !map->IsShown(); })) << "Alt+M did not close the map";
        // The pointer goes to the second place while the map is closed, and rests.
        Move(second.label_x, second.label_y);
        Frames(1);
        ASSERT_NO_FATAL_FAILURE(way.open());
        ASSERT_TRUE(FramesUntil(worldShown)) << "the world map did not open again";
        Frames(1);
        EXPECT_EQ(map->hovered_place, 1) << "the place lit is not the one under the pointer";
        EXPECT_TRUE(second.brightened) << "the place under the pointer is not lit";
        EXPECT_FALSE(first.brightened) << "the place an older move lit is still lit";
        EXPECT_EQ(std::string(map->tips_text), secondTips) << "the tips are not those of the place under the pointer";
        EXPECT_EQ(map->label_x, second.label_x + 20) << "the name does not stand beside the pointer";
        EXPECT_EQ(map->label_y, second.label_y + 20) << "the name does not stand beside the pointer";
        AltKey('M');
        ASSERT_TRUE(FramesUntil([&] { return !map->IsShown(); })) << "Alt+M did not close the map";
    }
}

}  // namespace

namespace {

using namespace demo_client;

// The demo's server, with four system lines above the world for the player's
// line "notes", each with a big emote in it (a line of two rows).
class DemoSystemLinesTest : public DemoClientFixture {
protected:
    struct Note {
        const char* before;
        const char* after;  // (a big emote between them)
    };
    static constexpr Note kNotes[] = {{"The north gate", "opens at dawn."},
                                      {"Market day:", "bring your herbs."},
                                      {"Rain over", "the meadow tonight."},
                                      {"The inn", "is full."}};
    std::string ServerScript() override {
        std::string block = "\non line \"notes\"\n";
        for (const Note& n : kNotes) block += std::string("  long 93 textz:\"") + n.before + " #12 " + n.after + "\"\n";
        return DemoClientFixture::ServerScript() + block;
    }
};

// The system lines the box above the world keeps (the newest three), each of
// two rows: every one of them is drawn, in their order, while it lasts.
TEST_F(DemoSystemLinesTest, EverySystemLineKeptIsDrawnThoughEachTakesTwoRows) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    Key(kVkReturn, '\r');
    Type("/notes");
    const size_t mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(Answered(mark, "<- notes\n", int(std::size(kNotes))));
    const TextBox& box = *g_game->text_box;
    const int kept = box.ring.line_count - 1;  // (the ring's last line is the one being filled)
    ASSERT_EQ(kept, 3);
    ASSERT_TRUE(FramesUntil([&] { return box.GetLineCount() == kept; }));
    DrawnGlyphs drawn;
    Frames(2);
    // Where the lines are drawn: from the box's top, two rows a line (and a
    // few pixels left of it, where a letter's ink may begin).
    const WCanvas& canvas = *g_app->CurrentCanvas();
    const std::string text = drawn.TextInside({canvas.OriginX() + box.geom.x - 4, canvas.OriginY() + box.geom.y,
                                               box.geom.w + 4, (2 * kept + 1) * TextBox::kRowStep});
    size_t at = 0;
    for (const Note& n : std::span(kNotes).subspan(std::size(kNotes) - size_t(kept))) {
        at = text.find(DrawnGlyphs::Inked(std::string(n.before) + n.after), at);
        ASSERT_NE(at, std::string::npos) << "\"" << n.before << " ... " << n.after << "\" is not drawn (drawn: " << text
                                         << ")";
    }
}

}  // namespace
