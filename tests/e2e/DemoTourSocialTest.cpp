// The social side of the demo, as a player has it, with clicks and keys only:
// a trade with Tobin (offer, lock, accept: the cap leaves the bag, his loaves
// and gold come in), his mail after it (the mail button blinks, the mail
// opens), a private message he answers, a gift, Tobin in the team panel, and a
// donation to the guild's savings. Each step waits for the client's state,
// never for time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "control/TargetState.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "ui/EditBox.h"
#include "ui/MemoEdit.h"
#include "ui/PopupMenu.h"
#include "ui/TextBox.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/TeamModel.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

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

    // Tobin selected, the right button on his portrait, then the menu's row
    // with that value.
    void PlayerMenu(int value) {
        Person* tobin = Person::Find(2001);
        ASSERT_NE(tobin, nullptr);
        ClickPerson(*tobin);
        ASSERT_TRUE(FramesUntil([&] { return g_targetPerson == tobin; })) << "Tobin was not selected";
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        RightClick(386, 18);
        PopupMenu* menu = g_game->PopupMenuAt(WinGame::kTargetMenu);
        ASSERT_TRUE(menu && menu->IsOpen());
        int row = -1;
        for (int i = 0; i < menu->GetCount(); ++i)
            if (menu->values[i] == value) row = i;
        ASSERT_GE(row, 0);
        Click(menu->x + menu->width / 2, menu->y + row * menu->row_height + menu->row_height / 2);
    }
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
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "team + 2001", 5));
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

}  // namespace
