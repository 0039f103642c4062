// The group menu: member records (162/7, 162/8), the selection by both mouse
// buttons, what the leader may do and the lines it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InputState.h"
#include "records/RecordFeed.h"
#include "scene/RoleAttr.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using record_feed::Feed;

using teamtest::At;
using teamtest::Sent;

constexpr int32_t kOwn = 500;

RecordBuilder Member(int group, int32_t id, int32_t number, const char* name) {
    return RecordBuilder::Short(162).U8(7).U8(uint8_t(group)).I32(id).I32(number).Text(name, 19);
}

class MenuGroupMenuTest : public teamtest::TeamWindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        TeamWindowFixture::SetUp();
        g_hero->real_id = kOwn;
        W().group_menu = std::make_unique<MenuGroupMenu>(nullptr, 0, 0, 0, 0);
    }
    MenuGroupMenu& G() { return *W().group_menu; }
    // The window point of place `place` of group `group` (0-based).
    static int PlaceX(int group) { return group < 4 ? 60 : 300; }
    static int PlaceY(int group, int place) { return 30 + 89 * (group % 4) + 17 * place + 5; }
    LPARAM PlaceAt(int group, int place) { return At(G().x + PlaceX(group), G().y + PlaceY(group, place)); }
};

TEST_F(MenuGroupMenuTest, MemberRecordsFillTheGroups) {
    G().Show(true);
    Feed(Member(1, kOwn, 3, "me"));
    Feed(Member(1, 11, 4, "ann"));
    Feed(Member(8, 12, 5, "bob"));
    Feed(Member(0, 13, 1, "zero"));
    Feed(Member(9, 14, 1, "nine"));
    Feed(Member(1, 11, 9, "ann2"));  // known: updated in place
    for (int i = 0; i < 5; ++i) Feed(Member(2, 20 + i, i, "full"));
    Feed(Member(2, 30, 0, "sixth"));  // dropped
    Feed(Member(2, 24, 7, "fifth"));  // the fifth is still updated
    const MenuGroupMenu::Group& g1 = G().groups[0];
    EXPECT_EQ(g1.ids[0], kOwn);
    EXPECT_EQ(g1.ids[1], 11);
    EXPECT_EQ(g1.numbers[1], 9);
    EXPECT_STREQ(g1.names[1], "ann2");
    EXPECT_EQ(G().groups[7].ids[0], 12);
    for (const MenuGroupMenu::Group& g : G().groups)
        for (int32_t id : g.ids) EXPECT_TRUE(id != 13 && id != 14 && id != 30);
    EXPECT_EQ(G().groups[1].ids[4], 24);
    EXPECT_EQ(G().groups[1].numbers[4], 7);
    EXPECT_STREQ(G().groups[1].names[4], "fifth");
}

TEST_F(MenuGroupMenuTest, ShowingEmptiesTheTableAndTheRefreshAsksAgainOnlyWhenShown) {
    Feed(Member(1, 11, 1, "ann"));
    Feed(RecordBuilder::Short(162).U8(8).U8(0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(G().groups[0].ids[0], 11);
    G().Show(true);
    EXPECT_EQ(G().groups[0].ids[0], 0);
    Feed(Member(1, 11, 1, "ann"));
    Feed(RecordBuilder::Short(162).U8(8).U8(0));
    EXPECT_EQ(Sent(), std::vector<std::string>{"team gInfo 500\r\n"});
    EXPECT_EQ(G().groups[0].ids[0], 0);
}

TEST_F(MenuGroupMenuTest, WhatTheSelectionOffers) {
    struct Case {
        const char* name;
        bool leader;
        int32_t first;  // the id first in group 1
        int group, place;
        bool remove, leave;
        std::vector<std::string> popup;
    };
    const Case cases[] = {
        {"the first leader on another member", true, kOwn, 0, 1, true, false, {"请出团队"}},
        {"the first leader on himself", true, kOwn, 0, 0, false, true, {"脱离团队"}},
        {"a leader who is not first, on another member", true, 11, 0, 0, false, false, {}},
        {"a leader who is not first, on himself", true, 11, 4, 0, false, true, {"脱离团队"}},
        {"no leader", false, kOwn, 0, 1, false, false, {}},
        {"an empty place", true, kOwn, 0, 3, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G().Show(true);
        g_roleAttr->team_leader = c.leader ? 1 : 0;
        Feed(Member(1, c.first, 1, "first"));
        Feed(Member(1, c.first == kOwn ? 11 : kOwn, 2, "second"));
        Feed(Member(5, kOwn, 3, "me"));
        EXPECT_EQ(G().OnRButtonDown(0, PlaceAt(c.group, c.place)), 0);
        EXPECT_EQ(G().remove_button->state == MenuButton::kNormal, c.remove);
        EXPECT_EQ(G().leave_button->state == MenuButton::kNormal, c.leave);
        std::vector<std::string> items;
        for (int i = 0; i < G().popup->GetCount(); ++i) items.emplace_back(G().popup->GetText(i));
        EXPECT_EQ(items, c.popup);
        EXPECT_EQ(G().popup->IsOpen(), !c.popup.empty());
        G().popup->open = 0;
    }
}

TEST_F(MenuGroupMenuTest, CommandsSendTheSelectedMember) {
    G().Show(true);
    g_roleAttr->team_leader = 1;
    Feed(Member(1, kOwn, 1, "me"));
    Feed(Member(1, 11, 2, "ann"));
    G().OnRemoveButton();  // nothing selected
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(G().OnLButtonDown(0, PlaceAt(0, 1)), 0);
    EXPECT_EQ(G().selected_group, 0);
    EXPECT_EQ(G().selected_member, 1);
    G().OnRemoveButton();
    G().OnPopupCommand(MenuGroupMenu::kCommandLeave);
    G().OnPopupCommand(7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"team g- 11\r\n", "team gl 11\r\n"}));
}

TEST_F(MenuGroupMenuTest, PressesOutsideThePlaces) {
    G().Show(true);
    Feed(Member(1, 11, 1, "ann"));
    Feed(Member(4, 12, 1, "bob"));
    struct Case {
        const char* name;
        int rx, ry;
        int group, member;
    };
    const Case cases[] = {
        {"below the fifth line of a cell", 60, 30 + 85 + 1, -1, -1},
        {"the left edge of the right column", 270, 35, -1, -1},  // group 5 is empty
        {"the last row of the left column", 60, 30 + 89 * 3 + 2, 3, 0},
        {"the gap between the columns", 255, 35, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G().selected_group = G().selected_member = -1;
        G().OnLButtonDown(0, At(G().x + c.rx, G().y + c.ry));
        EXPECT_EQ(G().selected_group, c.group);
        EXPECT_EQ(G().selected_member, c.member);
        g_dragWindow = nullptr;
    }
    // A right press on the free area hides the window.
    EXPECT_EQ(G().OnRButtonDown(0, At(G().x + 5, G().y + 200)), 1);
    EXPECT_FALSE(G().IsShown());
}

}  // namespace

// The groups asked for anew (the table is refilled, perhaps in another order)
// while a member is chosen and the menu on him is open: the choice and the
// menu go, so Remove never reaches whoever fills his place now.
TEST_F(MenuGroupMenuTest, ARefilledTableForgetsTheChosenPlace) {
    G().Show(true);
    g_roleAttr->team_leader = 1;
    Feed(Member(1, kOwn, 1, "me"));
    Feed(Member(1, 11, 2, "ann"));
    Feed(Member(1, 12, 3, "bob"));
    G().OnRButtonDown(0, PlaceAt(0, 1));
    ASSERT_EQ(G().SelectedId(), 11);
    ASSERT_TRUE(G().popup->IsOpen());
    G().RequestInfo();
    Feed(Member(1, kOwn, 1, "me"));
    Feed(Member(1, 12, 3, "bob"));  // ann left: bob in her place
    EXPECT_FALSE(G().popup->IsOpen());
    Sent();
    G().OnPopupCommand(MenuGroupMenu::kCommandRemove);
    G().OnRemoveButton();
    EXPECT_TRUE(Sent().empty());
}
