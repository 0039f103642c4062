// The gourd windows as the records fill them: the state record and its buttons,
// the partner menu, the channel list with its scroll bar and join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/RecordFeed.h"
#include "ui/ChatInput.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/social/MenuGourd.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuGourdQuest.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using record_feed::Feed;

using teamtest::At;
using teamtest::Sent;
using Lines = std::vector<std::string>;

RecordBuilder State(int mode, int flag, int32_t partner, const char* name) {
    return RecordBuilder::Short(164).U8(1).I32(12).I32(34).I32(mode).I32(flag).I32(partner).Text(name, 12);
}
RecordBuilder Channel(int32_t id, int32_t a, int32_t b, const char* name) {
    return RecordBuilder::Short(164).U8(2).I32(id).I32(a).I32(b).Text(name, 19);
}

// The test packs hold no button pictures: the buttons get a size to be hit.
void SizeButtons(MenuButton* const* list, int count) {
    for (int i = 0; i < count; ++i) list[i]->geom.w = 60, list[i]->geom.h = 20;
}

class MenuGourdTest : public teamtest::TeamWindowFixtureOn<GlobalsFixture> {};

TEST_F(MenuGourdTest, TheStateRecordSetsTheButtonsWithoutShowing) {
    struct Case {
        int mode;
        int b2, b3, b4;
    };
    const Case cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {-3, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Feed(State(c.mode, 0, 0, ""));
        MenuGourd& g = *W().gourd;
        EXPECT_FALSE(g.IsShown());
        EXPECT_EQ(g.counter_a, 12);
        EXPECT_EQ(g.counter_b, 34);
        EXPECT_EQ(g.buttons[0]->state, MenuButton::kNormal);
        EXPECT_EQ(g.buttons[1]->state, c.b2);
        EXPECT_EQ(g.buttons[2]->state, c.b3);
        EXPECT_EQ(g.buttons[3]->state, c.b4);
        EXPECT_EQ(g.buttons[4]->state, MenuButton::kNormal);
    }
    Feed(State(0, 1, 77, "twelve_bytes_and_more"));
    EXPECT_STREQ(W().gourd->partner_name, "twelve_bytes");
    W().gourd->Open(0);
    EXPECT_EQ(W().gourd->partner_id, 0);
    EXPECT_STREQ(W().gourd->partner_name, "");
}

TEST_F(MenuGourdTest, ButtonsSendTheirLines) {
    Feed(State(0, 0, 0, ""));
    MenuGourd& g = *W().gourd;
    g.Show(true);
    SizeButtons(g.buttons, MenuGourd::kButtons);
    struct Case {
        int button;
        Lines sent;
    };
    const Case cases[] = {{0, {"hulu 5\r\n"}}, {2, {"hulu 6\r\n"}}, {3, {}}};  // button 4 is off in mode 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const MenuButton& b = *g.buttons[c.button];
        g.OnLButtonDown(0, At(g.x + b.geom.x + 2, g.y + b.geom.y + 2));
        EXPECT_EQ(Sent(), c.sent);
    }
    g.OnLButtonDown(0, At(g.x + g.buttons[1]->geom.x + 2, g.y + g.buttons[1]->geom.y + 2));
    ASSERT_TRUE(W().gourd_quest);
    EXPECT_TRUE(W().gourd_quest->IsShown());
}

TEST_F(MenuGourdTest, PartnerMenu) {
    Feed(State(0, 1, 77, "Ann"));
    MenuGourd& g = *W().gourd;
    g.Show(true);
    EXPECT_EQ(g.popup->GetCount(), 6);
    struct Case {
        int command;
        Lines sent;
    };
    const Case cases[] = {{2, {"team + 77\r\n"}},
                          {3, {"friend + 77\r\n"}},
                          {4, {"desc char 77\r\n"}},
                          {5, {"black + 77 Ann\r\n"}},
                          {6, {}},
                          {1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g.OnPopupCommand(c.command);
        EXPECT_EQ(Sent(), c.sent);
    }
    ASSERT_TRUE(g_game->chat_input);
    EXPECT_EQ(std::string(g_game->chat_input->text), "/tell 77 ");
    EXPECT_EQ(g_game->chat_input->focused, 1);
    // A name that would end the line is cut there.
    Feed(State(0, 1, 78, "Bo\r\nquit"));
    g.OnPopupCommand(5);
    EXPECT_EQ(Sent(), Lines{"black + 78 Bo\r\n"});
    // No partner: nothing.
    Feed(State(0, 1, 0, "x"));
    g.OnPopupCommand(2);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuGourdTest, ARightClickOpensThePartnerMenuOnlyWithAPartner) {
    Feed(State(0, 0, 77, "Ann"));
    MenuGourd& g = *W().gourd;
    g.Show(true);
    EXPECT_EQ(g.OnRButtonDown(0, At(g.x + 20, g.y + 80)), 1);
    EXPECT_FALSE(g.popup->IsOpen());
    EXPECT_FALSE(g.IsShown());
    Feed(State(0, 1, 77, "Ann"));
    g.Show(true);
    g.OnRButtonDown(0, At(g.x + 20, g.y + 80));
    EXPECT_TRUE(g.popup->IsOpen());
    EXPECT_TRUE(g.IsShown());
}

TEST_F(MenuGourdTest, ChannelListGrowsUpdatesInPlaceAndJoins) {
    Feed(Channel(256, 1, 2, "first"));  // an id whose lowest byte is 0 counts too
    MenuGourdChannel& c = *W().gourd_channel;
    EXPECT_TRUE(c.IsShown());
    for (int i = 1; i < 6; ++i) Feed(Channel(i, i, i, "more"));
    EXPECT_EQ(c.scroll->GetLineCount(), 0);
    // Seven channels in six rows: two first rows, the last showing the seventh
    // at the bottom.
    Feed(Channel(7, 0, 0, "seventh"));
    EXPECT_EQ(c.scroll->GetLineCount(), 2);
    Feed(Channel(256, 5, 6, "renamed"));
    ASSERT_EQ(c.entries.size(), 7u);
    EXPECT_EQ(c.entries[0].id, 256);
    EXPECT_EQ(c.entries[0].count_b, 6);
    EXPECT_STREQ(c.entries[0].name, "renamed");
    // A row below the last entry selects nothing that can be joined.
    c.first = 3;
    c.OnLButtonDown(0, At(c.x + 30, c.y + 47 + 25 * 5 + 3));
    EXPECT_EQ(c.selected, 8);
    c.OnJoin();
    EXPECT_TRUE(Sent().empty());
    c.OnLButtonDown(0, At(c.x + 30, c.y + 47 + 3));
    EXPECT_EQ(c.selected, 3);
    c.OnJoin();
    EXPECT_EQ(Sent(), (Lines{"hulu 4 3\r\n", "hulu 8\r\n"}));
    EXPECT_TRUE(c.entries.empty());
    EXPECT_EQ(c.scroll->GetLineCount(), 0) << "the emptied list still scrolls";
    // Showing starts at the top with nothing selected, the bar with it.
    for (int i = 1; i <= 10; ++i) Feed(Channel(i, 0, 0, "again"));
    c.scroll->ScrollLines(3);
    ASSERT_EQ(c.first, 3);
    c.Show(false);
    c.Show(true);
    EXPECT_EQ(c.selected, -1);
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.scroll->GetLine(), 0);
}

TEST_F(MenuGourdTest, TheChannelButtonTogglesTheListAndAsksForIt) {
    Feed(State(0, 0, 0, ""));
    MenuGourd& g = *W().gourd;
    g.ToggleChannels();
    ASSERT_TRUE(W().gourd_channel);
    EXPECT_TRUE(W().gourd_channel->IsShown());
    EXPECT_EQ(Sent(), Lines{"hulu 8\r\n"});
    g.ToggleChannels();
    EXPECT_FALSE(W().gourd_channel->IsShown());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
