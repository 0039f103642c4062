// The social side of the demo, as a player has it, with clicks and keys only:
// a trade with Tobin (offer, lock, accept: the cap leaves the bag, his loaves
// and gold come in), his mail after it (the mail button blinks, the mail
// opens), a private message he answers, a gift, Tobin in the team panel, and a
// donation to the guild's savings. Each step waits for the client's state,
// never for time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "control/TargetState.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "ui/ChatBox.h"
#include "ui/EditBox.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/TextBox.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/OrgPages.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/TeamModel.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

using namespace demo_client;

template <class T>
bool Shown(const std::unique_ptr<T>& w) {
    return w && w->IsShown();
}

// Whether a text box holds a line with `text` (short enough not to wrap).
bool Holds(const TextBox& box, const std::string& text) {
    const std::vector<char>& b = box.ring.buffers;
    return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

class DemoTourSocialTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }

    static int Money() { return g_roleAttr->cash; }

    void BarButton(const char* name) {
        for (int i = 0; i < kMainBarButtonCount; ++i)
            if (std::string(kMainBarButtonDefs[i].name) == name) {
                Click(kMainBarButtonDefs[i].x + 20, kMainBarButtonDefs[i].y + 19);
                return;
            }
        ADD_FAILURE() << "no main bar button " << name;
    }

    // A line the client sent after `mark`, and the answer's records.
    void Sent(size_t mark, const std::string& line, int records) {
        ASSERT_TRUE(server.WaitForLog("<- " + line + "\n", kAnswerTimeoutMs, records, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
    }

    // The client fetched its mail after `mark` (it does so when it takes the
    // server's notice, in a frame) and the stored message came.
    bool Fetched(size_t mark) const { return demo_test::DemoServerRun::Holds(server.Log(), "<- mail\n", 1, mark); }

    // The townsperson (Tobin by default) selected, the right button on his
    // portrait, then the menu's row with that value.
    void PlayerMenu(int value, int32_t who = 2001) {
        Person* person = Person::Find(who);
        ASSERT_NE(person, nullptr);
        ClickPerson(*person);
        ASSERT_TRUE(FramesUntil([&] { return g_targetPerson == person; })) << who << " was not selected";
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        RightClick(386, 18);
        ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kTargetMenu, value));
    }
    // A click on the row with that value of an open menu of the game screen.
    void MenuRow(int menu_slot, int value) {
        PopupMenu* menu = g_game->PopupMenuAt(menu_slot);
        ASSERT_TRUE(menu && menu->IsOpen()) << "menu " << menu_slot << " is not open";
        int row = -1;
        for (int i = 0; i < menu->GetCount(); ++i)
            if (menu->values[i] == value) row = i;
        ASSERT_GE(row, 0) << "no row " << value << " in menu " << menu_slot;
        Click(menu->x + menu->width / 2, menu->y + row * menu->row_height + menu->row_height / 2);
    }

    // TEAM, then a click on Tobin: he joins, the team panel lists him.
    void TobinJoins() {
        Person* tobin = Person::Find(2001);
        ASSERT_NE(tobin, nullptr);
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        BarButton("team");
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
        const size_t mark = server.Log().size();
        ClickPerson(*tobin);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "team + 2001", 7));
        ASSERT_TRUE(FramesUntil([&] { return W().team && W().team->member_ids[1] == 2001 && g_game->in_team; }))
            << "Tobin is not in the team panel";
    }

    // Out to the goblin at (48, 52) and a click on it for each blow until it
    // falls (the fight clock moves on by a swing between them).
    void FellTheGoblin() {
        ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "to the gate"));
        ASSERT_NO_FATAL_FAILURE(WalkTo(49, 52, "up to the goblin"));
        ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(0xFA1, kWho, fight));
        ASSERT_EQ(server.Game().MonsterLife(kWho, 0xFA1), -1) << "the goblin did not fall";
    }

    // The own portrait's menu; its first row opens the loot modes beside it,
    // and the mode's row sends its line.
    void ChooseLootMode(int value, const std::string& line) {
        RightClick(40, 40);
        PopupMenu* self = g_game->PopupMenuAt(WinGame::kSelfMenu);
        ASSERT_TRUE(self && self->IsOpen());
        Move(self->x + self->width / 2, self->y + self->row_height / 2);
        ASSERT_TRUE(FramesUntil([] { return g_game->PopupMenuAt(WinGame::kLootModeMenu)->IsOpen(); }));
        const size_t mark = server.Log().size();
        ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kLootModeMenu, value));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 1));
    }

    // A line of the chat box that holds the text.
    static bool InChat(const std::string& text) {
        for (const auto& line : g_game->chat_box->lines)
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    static constexpr const char* kWho = "wanderer/1001";
    std::atomic<int64_t> fight{0};  // the demo server's fight clock, held still
};

TEST_F(DemoTourSocialTest, ATradeWithTobinHisMailAndHisAnswer) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money(), bread = InBag("Bread");
    ASSERT_EQ(InBag("Leather Cap"), 1);

    // The player menu's "Trade": the trade window and the bag beside it.
    size_t mark = server.Log().size();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(23));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "exchange 2001", 1));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.exchange) && Shown(w.item_wnd); })) << server.Log();
    MenuExchange& trade = *w.exchange;
    // The cap into the first cell of the offer, then the tick box locks it.
    ASSERT_NO_FATAL_FAILURE(PickUp("Leather Cap"));
    Click(trade.x + 13 + 20, trade.y + 28 + 20);
    ASSERT_NE(trade.cells[0].id, 0) << "the cap is not in the offer";
    mark = server.Log().size();
    Click(trade.x + 185, trade.y + 114);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "exchange + 1 1f8#1 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#", 1));
    // Tobin's offer shows, locked: two loaves and 20 gold.
    ASSERT_TRUE(FramesUntil([&] { return trade.partner_locked && trade.cells[6].count == 2; })) << server.Log();
    // Accepted: the trade is done, the window closes and both sides changed.
    mark = server.Log().size();
    ClickButton(trade, *trade.accept_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "exchange = 1", 8));
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.exchange); }));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 0 && InBag("Bread") == bread + 2; }));
    EXPECT_EQ(Money(), money + 20);

    // His mail: the client fetches it on the server's notice (taken in a
    // frame), the mail button blinks.
    ASSERT_TRUE(FramesUntil([&] { return Fetched(mark); })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.screen.blink_button && w.screen.blink_button == w.screen.mail_button; }))
        << "the mail button does not blink";
    // The mail button opens it.
    const ControlGeom& button = w.screen.mail_button->geom;
    Click(button.x + button.w / 2, button.y + button.h / 2);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.chat_wnd) && w.chat_wnd->partner_id == 2001; }))
        << "the mail did not open";
    MenuChatWnd& chat = *w.chat_wnd;
    ASSERT_TRUE(FramesUntil([&] { return Holds(*chat.current_box, "Thanks for the trade!"); }));

    // A private message to him: typed into the chat window and sent; his
    // answer shows in the same window.
    const ControlGeom& input = chat.input->geom;
    Click(chat.x + input.x + 10, chat.y + input.y + 10);
    Type("hello Tobin");
    mark = server.Log().size();
    ClickButton(chat, *chat.send_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mail 2001 hello Tobin", 1));
    ASSERT_TRUE(FramesUntil([&] { return Fetched(mark); })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return Holds(*chat.current_box, "Letters for the mill"); }))
        << "his answer does not show";
    EXPECT_TRUE(Holds(*chat.current_box, "hello Tobin"));
}

TEST_F(DemoTourSocialTest, AGiftToTobinAndTobinInTheTeam) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);

    // MORE, GIVE, then a click on Tobin: the give window and the bag.
    BarButton("other");
    ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
    BarButton("give");
    ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
    ClickPerson(*tobin);
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.give) && Shown(w.item_wnd); }));
    MenuGive& give = *w.give;
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    Click(give.x + 15 + 20, give.y + 51 + 20);
    ASSERT_NE(give.cells[0].item_id, 0) << "the sword is not in the gift";
    size_t mark = server.Log().size();
    ClickButton(give, *give.give_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "give 2001 1f6#1 0#0 0#0 0#0 0#0 0#0 $0", 3));
    ASSERT_TRUE(FramesUntil([] { return InBag("Short Sword") == 0; })) << "the sword is still in the bag";
    EXPECT_FALSE(Shown(w.give));

    // TEAM, then a click on Tobin: he joins, and the team panel lists him.
    ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
    BarButton("team");
    ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
    mark = server.Log().size();
    ClickPerson(*tobin);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team + 2001", 7));
    ASSERT_TRUE(FramesUntil([&] { return w.team && w.team->member_ids[1] == 2001 && g_game->in_team; }))
        << "Tobin is not in the team panel";
    EXPECT_EQ(w.team->member_ids[0], 1001);
    EXPECT_STREQ(w.team->members[1].name, "Tobin");
}

// Old Mira's guild ledger: the savings page, a donation from the purse (the
// guild's savings and the money figure change), then a new note.
TEST_F(DemoTourSocialTest, ADonationToTheGuildAndANewNote) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.org); }));
    MenuOrg& org = *w.org;
    // The savings tab asks for the page.
    size_t mark = server.Log().size();
    Click(org.x + 95, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# savings", 2));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kSavingsPage && org.savings_total == 1550; }));
    // Each member's line reads as words: name, what was given, the amount.
    EXPECT_TRUE(Holds(*org.savings_box, "Ayla gave 800 gold")) << "the savings list does not read";
    // 100 gold typed into the box and given.
    const ControlGeom& box = org.deposit_box->geometry;
    Click(org.x + box.x + 20, org.y + box.y + box.h / 2);
    Type("100");
    mark = server.Log().size();
    ClickButton(org, *org.deposit);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# savings.100", 6));
    ASSERT_TRUE(FramesUntil([&] { return org.savings_total == 1650 && Money() == money - 100; }))
        << "the savings show " << org.savings_total << ", the money " << Money();

    // The notes tab, then the leader writes note 1 anew.
    mark = server.Log().size();
    Click(org.x + 200, org.y + 35);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# note", 1));
    ASSERT_TRUE(FramesUntil([&] { return org.page == MenuOrg::kNotesPage && org.note->Length() > 0; }));
    ClickButton(org, *org.edit_note);
    const ControlGeom& note = org.note->geom;
    Click(org.x + note.x + 20, org.y + note.y + 8);
    Type("Now ");
    mark = server.Log().size();
    ClickButton(org, *org.send_note);
    ASSERT_TRUE(server.WaitForLog("<- talk bb9# note.1.", kAnswerTimeoutMs, 2, mark)) << server.Log();
    EXPECT_NE(server.Log().find("Now ", mark), std::string::npos) << server.Log().substr(mark);
    ASSERT_TRUE(FramesUntil([&] { return std::string(org.note->text).find("Now ") != std::string::npos; }));
}

// Tobin in the team, the leader's loot mode set to the dice from his own
// portrait's menu; a goblin felled: the dice window offers its herb, the
// player joins, the rolls are told and his herb goes into the bag.
TEST_F(DemoTourSocialTest, TheTeamsDiceForAGoblinsHerb) {
    server.Game().SetClock([this] { return fight.load(); });
    std::vector<int> rolls = {87, 42};  // the player's roll, then Tobin's
    server.Game().SetDice([rolls](int) mutable {
        const int roll = rolls.empty() ? 1 : rolls.front();
        if (!rolls.empty()) rolls.erase(rolls.begin());
        return roll;
    });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Share loot"; }))
        << "the team's loot mode is not shown";
    ASSERT_NO_FATAL_FAILURE(ChooseLootMode(5, "team gain mode 1"));
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Roll dice"; }));

    // The goblin falls: no herb on the ground, the dice window shows it.
    ASSERT_NO_FATAL_FAILURE(FellTheGoblin());
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.throw_sice); })) << "no dice window; server log:\n" << server.Log();
    MenuThrowSice& dice = *w.throw_sice;
    EXPECT_EQ(dice.subject_id, 0x7801);
    const size_t mark = server.Log().size();
    ClickButton(dice, *dice.join_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team bet 7801#", 5));
    EXPECT_FALSE(Shown(w.throw_sice));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1; })) << "the herb is not in the bag";
    ASSERT_TRUE(FramesUntil([] { return InChat("Ayla rolls 87 for the Healing Herb."); })) << "the rolls are not told";
    EXPECT_TRUE(InChat("Tobin rolls 42 for the Healing Herb."));
    EXPECT_TRUE(InChat("Ayla wins the Healing Herb."));
}

// The leader hands a goblin's herb out: under "Leader hands out" its drop
// opens the hand-out window listing the player and Tobin; the player's row
// and Give put it into his bag.
TEST_F(DemoTourSocialTest, TheLeaderHandsAGoblinsHerbToHimself) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    ASSERT_NO_FATAL_FAILURE(ChooseLootMode(6, "team gain mode 2"));
    ASSERT_TRUE(FramesUntil([] { return std::string(g_game->loot_mode_text) == "Leader hands out"; }));
    ASSERT_NO_FATAL_FAILURE(FellTheGoblin());
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.distribute); })) << "no hand-out window; server log:\n"
                                                                  << server.Log();
    MenuDistribute& share = *w.distribute;
    EXPECT_EQ(share.subject_id, 0x7801);
    ASSERT_EQ(share.list->GetRowCount(), 2);
    // The player's row (the first), then Give.
    const ListCtrl& list = *share.list;
    Click(share.x + list.geom.x + 20, share.y + list.geom.y + list.top_margin + list.GetRowY(0) + list.row_height / 2);
    ASSERT_EQ(share.selected_row, 0);
    const size_t mark = server.Log().size();
    ClickButton(share, *share.give_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team give 1001 7801#", 2));
    EXPECT_FALSE(Shown(w.distribute));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1; })) << "the herb is not in the bag";
}

// The team panel's menu on Tobin: "Follow"; the hero walks up to him, and
// when Tobin strolls on, after him.
TEST_F(DemoTourSocialTest, FollowingTobinFromTheTeamPanel) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);
    const auto near = [&] {
        return std::abs(g_hero->end_x - tobin->end_x) < 4 && std::abs(g_hero->end_y - tobin->end_y) < 4 &&
               g_hero->CountDir == -1;
    };
    ASSERT_FALSE(near());
    // His row of the team panel, the right button: the member menu.
    RightClick(60, 140);
    ASSERT_NO_FATAL_FAILURE(MenuRow(WinGame::kMemberMenu, 52));
    ASSERT_TRUE(FramesUntil(near)) << "the hero did not walk up to Tobin; he stands at (" << g_hero->end_x << ", "
                                   << g_hero->end_y << ")";
    // Tobin strolls to the far end of his way (the script's beat, here at
    // once), and the hero after him.
    const int from = tobin->end_x;
    server.Game().StrollNow(kWho);
    ASSERT_TRUE(FramesUntil([&] { return tobin->end_x != from && tobin->CountDir == -1; })) << server.Log();
    ASSERT_TRUE(FramesUntil(near)) << "the hero did not follow Tobin to (" << tobin->end_x << ", " << tobin->end_y
                                   << "); he stands at (" << g_hero->end_x << ", " << g_hero->end_y << ")";
    EXPECT_EQ(std::abs(tobin->end_x - from), 4);
}

// The groups window (MORE, GROUP): the player leads group 1 with Tobin
// beside him; Tobin selected and sent away, the team panel empties.
TEST_F(DemoTourSocialTest, TheGroupsWindowSendsTobinAway) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(TobinJoins());
    BarButton("other");
    ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
    size_t mark = server.Log().size();
    BarButton("group");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team gInfo 1001", 2));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.group_menu) && w.group_menu->groups[0].ids[1] == 2001; }))
        << "the groups window does not list Tobin";
    MenuGroupMenu& groups = *w.group_menu;
    EXPECT_EQ(groups.groups[0].ids[0], 1001);
    EXPECT_STREQ(groups.groups[0].names[1], "Tobin");
    // His line in group 1, then the remove button.
    Click(groups.x + 38 + 60, groups.y + 30 + 17 + 8);
    ASSERT_EQ(groups.selected_member, 1);
    mark = server.Log().size();
    ClickButton(groups, *groups.remove_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team g- 2001", 4));
    ASSERT_TRUE(FramesUntil([&] { return !g_game->in_team && w.team->member_ids[1] == 0; }))
        << "Tobin is still in the team panel";
    // The window asks again (when it takes the server's word, in a frame), and lists no one.
    ASSERT_TRUE(FramesUntil([&] {
        return demo_test::DemoServerRun::Holds(server.Log(), "<- team gInfo 1001\n", 0, mark);
    })) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return groups.groups[0].ids[0] == 0; }));
}

// The friend list (PALS): Lina's row selected and removed; then Lina added
// again from the player menu: her row comes back, online.
TEST_F(DemoTourSocialTest, LinaRemovedFromTheFriendsAndAddedAgain) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    size_t mark = server.Log().size();
    BarButton("friend");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend refresh", 6));
    ASSERT_TRUE(FramesUntil([&] { return Shown(w.friends) && w.friends->friends.size() == 2; }));
    MenuFriend& friends = *w.friends;
    const auto row = [&](const char* name) {
        for (size_t i = 0; i < friends.friends.size(); ++i)
            if (std::string(friends.friends[i]->name) == name) return int(i);
        return -1;
    };
    const int lina = row("Lina");
    ASSERT_GE(lina, 0);
    const ListCtrl& list = *friends.friend_list;
    Click(friends.x + list.geom.x + 20,
          friends.y + list.geom.y + list.top_margin + list.GetRowY(lina) + list.row_height / 2);
    ASSERT_EQ(friends.selected_friend, lina);
    mark = server.Log().size();
    ClickButton(friends, *friends.remove_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend - 2002", 2));
    ASSERT_TRUE(FramesUntil([&] { return row("Lina") == -1 && friends.friends.size() == 1; }));
    EXPECT_EQ(friends.friend_list->GetRowCount(), 1);

    mark = server.Log().size();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(25, 2002));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "friend + 2002", 3));
    ASSERT_TRUE(FramesUntil([&] { return row("Lina") >= 0; })) << "Lina is not on the friend list";
    EXPECT_EQ(friends.friends[size_t(row("Lina"))]->online, 1);
    EXPECT_EQ(friends.friend_list->GetRowCount(), 2);
}

// The guild page of the sheet (MORE, GUILD): Lina sent away from the guild
// through her row's menu (confirmed); she asks to come back (the applicants'
// tab) and is turned down; then invited from the player menu, she joins.
TEST_F(DemoTourSocialTest, LinaSentAwayFromTheGuildTurnedDownThenInvited) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const auto openGuildPage = [&](int records) {
        // MORE opens the column of the other buttons (it stays open).
        if (g_game->popup_open == 0) BarButton("other");
        ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
        const size_t mark = server.Log().size();
        BarButton("org");
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "org status", records));
        ASSERT_TRUE(FramesUntil([&] { return Shown(w.person) && w.person->CurrentPage() == 2; }));
    };
    ASSERT_NO_FATAL_FAILURE(openGuildPage(4));
    MenuPerson& sheet = *w.person;
    OrgPages& org = *sheet.Org();
    const auto memberRow = [&](int32_t id) {
        for (int r = 0; r < OrgPages::kMemberRows; ++r)
            if (org.members[r].id == id) return r;
        return -1;
    };
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) >= 0; })) << "Lina is not on the member list";

    // Her row's menu: banish, confirmed.
    const int lina = memberRow(2002);
    RightClick(sheet.x + 100, sheet.y + OrgPages::kRowTop + OrgPages::kRowHeight * lina + 9);
    PopupMenu& menu = *org.member_menu;
    // A leader's menu for another member: appoint (a submenu), banish, demise, close.
    ASSERT_TRUE(menu.IsOpen());
    ASSERT_EQ(menu.GetCount(), 4);
    Click(menu.x + menu.width / 2, menu.y + menu.row_height + menu.row_height / 2);
    ASSERT_TRUE(org.confirm_box && org.confirm_box->IsShown());
    size_t mark = server.Log().size();
    ClickButton(*org.confirm_box, *org.confirm_box->ok_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org banish 2002", 5));
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) == -1 && memberRow(2001) >= 0; }))
        << "Lina is still on the member list";

    // The applicants' tab: she asks to come back; turned down, her row goes.
    mark = server.Log().size();
    Click(sheet.x + 150, sheet.y + 293);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org joinlist", 4));
    ASSERT_TRUE(FramesUntil([&] { return org.sub_page == 1 && org.joins[0].id == 2002; }))
        << "Lina does not ask to join";
    Click(sheet.x + 100, sheet.y + OrgPages::kRowTop + 9);
    ASSERT_EQ(org.join_selected, 0);
    mark = server.Log().size();
    ClickButton(sheet, *sheet.refuse);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org refuse 2002", 4));
    ASSERT_TRUE(FramesUntil([&] { return org.joins[0].id == 0; })) << "Lina's wish is still listed";
    ClickButton(sheet, *sheet.close);
    ASSERT_TRUE(FramesUntil([&] { return !Shown(w.person); }));

    // The player menu's "Invite to guild": she joins, and the guild page lists her again.
    mark = server.Log().size();
    ASSERT_NO_FATAL_FAILURE(PlayerMenu(27, 2002));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "org invite 2002", 6));
    ASSERT_NO_FATAL_FAILURE(openGuildPage(4));
    ASSERT_TRUE(FramesUntil([&] { return memberRow(2002) >= 0; })) << "Lina is not on the member list again";
}

}  // namespace
