// The right button on the game screen and the popup command menus: which menu
// a right press opens on each kind of target, what each menu holds, the line
// each item sends, and menus whose player's Person was reused meanwhile (the
// modal screens first, the quit dialog among them: tests/frontend/game/PopupMenusTest.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/PopupMenusFixture.h"
#include "control/Walking.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"
#include "support/MousePoint.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuTalk.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using Ints = std::vector<int>;

using input_test::Point;
using popup_test::kOwnPortrait;
using popup_test::kOwnRealId;
using popup_test::kTargetPortrait;

class PopupMenusTest : public PopupMenusFixtureOn<ControlFixture> {};

TEST_F(PopupMenusTest, TheSelectedPlayersMenuFollowsTeamFriendsAndRank) {
    struct Case {
        const char* name;
        int32_t player;
        Ints team;
        bool isFriend;
        uint8_t rank;
        Ints expected;
    };
    const Case cases[] = {
        {"stranger", 5000, {}, false, 0, {20, 21, 22, 23, 24, 25, 26, 28}},
        {"own, no team", kOwnRealId, {}, false, 5, {21, 26, 28}},
        {"own, in a team", kOwnRealId, {kOwnRealId, 7}, false, 5, {21, 28}},
        {"friend and member, rank 5", 5000, {kOwnRealId, 5000}, true, 5, {20, 21, 22, 23, 24, 27, 28}},
        {"member after a gap is not found", 5000, {kOwnRealId, 0, 5000}, false, 0, {20, 21, 22, 23, 24, 25, 26, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Team(c.team);
        Friends().friends.clear();
        if (c.isFriend) AddFriend(int(c.player));
        g_roleAttr->org_rank = c.rank;
        g_game->BuildTargetMenu(c.player);
        EXPECT_EQ(Values(Menu(WinGame::kTargetMenu)), c.expected);
    }
}

TEST_F(PopupMenusTest, MemberSelfAndLinkMenusFollowTheirConditions) {
    Team({kOwnRealId, 42});
    AddFriend(42);
    g_roleAttr->team_leader = 1;
    g_game->BuildMemberMenu(42);
    EXPECT_EQ(Values(Menu(WinGame::kMemberMenu)), (Ints{10, 11, 12, 50, 51, 52, 53, 54, 13}));
    g_game->BuildMemberMenu(43);
    EXPECT_EQ(Values(Menu(WinGame::kMemberMenu)), (Ints{10, 11, 12, 50, 51, 52, 53, 54, 55, 13}));
    g_roleAttr->team_leader = 0;
    g_game->BuildMemberMenu(43);
    EXPECT_EQ(Values(Menu(WinGame::kMemberMenu)), (Ints{50, 51, 52, 58, 53, 54, 55, 13}));

    struct SelfCase {
        uint8_t inTeam, leader;
        Ints expected;
    };
    const SelfCase selfCases[] = {
        {0, 0, {18, 41}}, {1, 1, {0, 1, 40, 2, 3}}, {1, 0, {4, 16, 58, 14, 15}}, {0, 1, {18, 41}}};
    for (const SelfCase& c : selfCases) {
        SCOPED_TRACE("in team " + std::to_string(c.inTeam) + " leader " + std::to_string(c.leader));
        g_game->in_team = c.inTeam;
        g_roleAttr->team_leader = c.leader;
        g_game->BuildSelfMenu();
        EXPECT_EQ(Values(Menu(WinGame::kSelfMenu)), c.expected);
    }
    g_game->BuildLootModeMenu();
    EXPECT_EQ(Values(Menu(WinGame::kLootModeMenu)), (Ints{4, 5, 6, 7, 8}));
    g_game->BuildLootTypeMenu();
    EXPECT_EQ(Values(Menu(WinGame::kLootTypeMenu)), (Ints{16, 17}));

    struct LinkCase {
        const char* name;
        int32_t player;
        uint8_t rank;
        Ints expected;
    };
    Friends().blacklist.clear();
    Friends().blacklist.push_back(std::make_unique<BlacklistEntry>(BlacklistEntry{66, {}}));
    const LinkCase linkCases[] = {
        {"stranger, rank 5", 77, 5, {30, 31, 32, 33, 34, 35}},
        {"team member and friend", 42, 5, {30, 33, 34, 35}},
        {"blacklisted, rank 0", 66, 0, {30, 31, 32, 33}},
        {"own", kOwnRealId, 5, {30, 32, 33, 34}},
    };
    for (const LinkCase& c : linkCases) {
        SCOPED_TRACE(c.name);
        g_roleAttr->org_rank = c.rank;
        g_game->BuildLinkMenu(c.player);
        EXPECT_EQ(Values(Menu(WinGame::kLinkMenu)), c.expected);
    }
}

TEST_F(PopupMenusTest, ARightPressOpensTheMenuOfWhatLiesUnderIt) {
    Person* player = Actor(0, 100, 5000, 1);
    Person* monster = Actor(1, 200, 0, 0);
    struct Case {
        const char* name;
        Person* selected;
        LPARAM point;
        int openSlot;  // -1: no menu opens
    };
    const Case cases[] = {
        {"own portrait", nullptr, kOwnPortrait, WinGame::kSelfMenu},
        {"selected player's portrait", player, kTargetPortrait, WinGame::kTargetMenu},
        {"selected monster's portrait", monster, kTargetPortrait, -1},
        {"portrait area without a selection", nullptr, kTargetPortrait, -1},
        {"the ground", player, Point(500, 300), -1},
    };
    for (int swap = 0; swap <= 1; ++swap)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " swap " + std::to_string(swap));
            g_walker.mouse_swap = swap;
            for (auto& m : g_game->popup_menus)
                if (m) m->open = 0;
            ResetTargetState();
            if (c.selected) Select(c.selected);
            g_game->OnRButtonDown(0, c.point);
            for (int slot = 0; slot < WinGame::kPopupMenus; ++slot) EXPECT_EQ(Open(slot), slot == c.openSlot) << slot;
            g_game->HandleRButtonUp(0, c.point);
        }
    EXPECT_EQ(Sent(), "");
}

TEST_F(PopupMenusTest, ALeadersOwnMenuBuildsTheLootSubmenus) {
    g_game->in_team = 1;
    g_roleAttr->team_leader = 1;
    std::snprintf(g_game->loot_mode_text, sizeof g_game->loot_mode_text, "%s", "free");
    g_game->OnRButtonDown(0, kOwnPortrait);
    ASSERT_TRUE(Open(WinGame::kSelfMenu));
    EXPECT_STREQ(Menu(WinGame::kSelfMenu)->GetText(0), "free");
    EXPECT_EQ(Values(Menu(WinGame::kLootModeMenu)), (Ints{4, 5, 6, 7, 8}));
    EXPECT_EQ(Values(Menu(WinGame::kLootTypeMenu)), (Ints{16, 17}));
    // Picking from the submenu sends and closes the own menu with it.
    Menu(WinGame::kLootModeMenu)->ShowAt(100, 40);
    EXPECT_TRUE(Choose(WinGame::kLootModeMenu, 6));
    EXPECT_EQ(Sent(), "team gain mode 2\r\n");
    EXPECT_FALSE(Open(WinGame::kSelfMenu));
}

// Hovering the leader's own menu opens the loot submenu of the row beside it
// and closes the other; a move over an open menu's item goes no further.
TEST_F(PopupMenusTest, HoveringTheOwnMenuOpensItsLootSubmenus) {
    g_game->in_team = 1;
    g_roleAttr->team_leader = 1;
    g_game->OnRButtonDown(0, kOwnPortrait);
    PopupMenu* self = Menu(WinGame::kSelfMenu);
    ASSERT_TRUE(Open(WinGame::kSelfMenu));
    if (self->width <= 0) self->width = 120;  // no frame pictures here
    struct Case {
        int row;
        bool mode_open, type_open;
    };
    const Case cases[] = {{0, true, false}, {1, false, true}, {0, true, false}, {2, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        const int x = self->x + 3, y = self->y + c.row * self->row_height + self->row_height / 2;
        EXPECT_EQ(g_game->OnMouseMove(0, Point(x, y)), 1);
        EXPECT_EQ(Open(WinGame::kLootModeMenu), c.mode_open);
        EXPECT_EQ(Open(WinGame::kLootTypeMenu), c.type_open);
        if (c.row <= 1) {
            PopupMenu* sub = Menu(c.row == 0 ? WinGame::kLootModeMenu : WinGame::kLootTypeMenu);
            EXPECT_EQ(sub->x, self->x + self->width);
        }
    }
    // Off every menu the move reaches the game screen (nothing consumes it).
    self->open = 0;
    Menu(WinGame::kLootModeMenu)->open = 0;
    EXPECT_EQ(g_game->OnMouseMove(0, Point(400, 300)), 0);
}

// The bottom bar moves down with the main bar's slide, and so does the part of
// the screen a right press leaves to it.
TEST_F(PopupMenusTest, TheLoweredBarLeavesItsPlaceToTheMap) {
    struct Case {
        int x, y, drop;
        bool taken_by_bar;
    };
    const Case cases[] = {
        {400, 560, 0, true},  {400, 560, 56, false},  // under the bottom bar
        {760, 530, 0, true},  {760, 530, 56, false},  // the right end of the bar
        {100, 540, 56, true},                         // the key strip does not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " drop " + std::to_string(c.drop));
        g_game->bar_drop = c.drop;
        g_rightDown = 0;
        g_game->OnRButtonDown(0, Point(c.x, c.y));
        EXPECT_EQ(g_rightDown, c.taken_by_bar ? 0 : 1);
    }
    g_game->bar_drop = 0;
    g_rightDown = 0;
}

TEST_F(PopupMenusTest, ChoosingAnItemOfTheTargetMenuSendsItsLine) {
    Select(Actor(0, 0x1a2, 5000, 1));
    g_game->OnRButtonDown(0, kTargetPortrait);
    ASSERT_TRUE(Open(WinGame::kTargetMenu));
    EXPECT_TRUE(Choose(WinGame::kTargetMenu, 23));
    EXPECT_EQ(Sent(), "exchange 5000\r\n");
    EXPECT_FALSE(Open(WinGame::kTargetMenu));
}

TEST_F(PopupMenusTest, EachCommandSendsItsLine) {
    Person* target = Actor(0, 0x1a2, 5000, 1);
    Team({kOwnRealId, 42, 43});
    struct Case {
        int command;
        uint8_t leader;
        const char* line;
    };
    const Case cases[] = {
        {2, 0, "team - 1000\r\n"},
        {14, 0, "team - 1000\r\n"},
        {4, 1, "team gain mode 0\r\n"},
        {8, 1, "team gain mode 4\r\n"},
        {4, 0, ""},
        {16, 0, ""},
        {10, 0, "team = 42\r\n"},
        {12, 0, "team - 42\r\n"},
        {16, 1, "team gain type 1\r\n"},
        {17, 1, "team gain type 2\r\n"},
        {18, 0, "team + 1000\r\n"},
        {21, 0, "desc char 5000\r\n"},
        {23, 0, "exchange 5000\r\n"},
        {25, 0, "friend + 5000\r\n"},
        {26, 0, "team + 5000\r\n"},
        {27, 0, "org invite 5000\r\n"},
        {31, 0, "team + 77\r\n"},
        {32, 0, "friend + 77\r\n"},
        {33, 0, "desc char 77\r\n"},
        {34, 0, "black + 77 Bob\r\n"},
        {35, 0, "org invite 77\r\n"},
        {51, 0, "desc char 42\r\n"},
        {53, 0, "exchange 42\r\n"},
        {55, 0, "friend + 42\r\n"},
        {56, 0, "team + 42\r\n"},
        {58, 0, "team follow 1000\r\n"},
        {59, 0, "set !attack 0\r\n"},
        {62, 0, "set !attack 3\r\n"},
        {3, 1, ""},
        {11, 1, ""},
        {13, 1, ""},
        {15, 0, ""},
        {19, 0, ""},
        {28, 0, ""},
        {41, 0, ""},
        {54, 1, ""},
        {99, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_roleAttr->team_leader = c.leader;
        g_game->link_id = 77;
        std::snprintf(g_game->link_name, sizeof g_game->link_name, "%s", "Bob");
        g_game->menu_target_id = 42;
        Select(target);
        g_game->target_menu_id = target->id;
        g_game->target_menu_real_id = target->real_id;
        g_game->OnPopupCommand(c.command);
        EXPECT_EQ(Sent(), c.line);
    }
    EXPECT_EQ(g_game->attack_mode, 3);
    EXPECT_EQ(g_game->attack_mode_sent, 1);
}

TEST_F(PopupMenusTest, CommandsThatOpenWindowsOrFollow) {
    Person* target = Actor(0, 0x1a2, 5000, 1);
    Person* member = Actor(1, 0x1b3, 42, 2);
    Select(target);
    g_game->target_menu_id = target->id;
    g_game->target_menu_real_id = target->real_id;

    g_game->OnPopupCommand(22);
    EXPECT_EQ(g_walkDriver.follow_person, target);
    EXPECT_EQ(g_walkDriver.follow_id, 5000);

    g_game->OnPopupCommand(24);
    ASSERT_TRUE(g_game->windows->give);
    EXPECT_EQ(g_game->windows->give->receiver_id, 5000);
    ASSERT_TRUE(g_game->windows->item_wnd);
    EXPECT_TRUE(g_game->windows->item_wnd->IsShown());

    g_game->OnPopupCommand(20);
    ASSERT_TRUE(g_game->windows->chat_wnd);
    EXPECT_TRUE(g_game->windows->chat_wnd->IsShown());

    g_game->windows->find = std::make_unique<MenuFind>(nullptr, 0, 0, 0, 0);
    g_game->windows->find->mode = MenuFind::kFriendMode;
    g_game->OnPopupCommand(40);
    ASSERT_TRUE(g_game->windows->find);
    EXPECT_TRUE(g_game->windows->find->IsShown());
    EXPECT_EQ(g_game->windows->find->mode, MenuFind::kTeamMode);  // the own menu's search invites

    // Following a member by real id: the free slot that still carries it is skipped.
    Person* stale = Actor(2, -1, 43, 2);
    (void)stale;
    g_game->menu_target_id = 43;
    g_game->OnPopupCommand(52);
    EXPECT_EQ(g_walkDriver.follow_person, target);
    g_game->menu_target_id = 42;
    g_game->OnPopupCommand(52);
    EXPECT_EQ(g_walkDriver.follow_person, member);
    EXPECT_EQ(g_walkDriver.follow_id, 42);
    g_game->menu_target_id = kOwnRealId;
    g_game->OnPopupCommand(52);
    EXPECT_EQ(g_walkDriver.follow_person, g_hero);

    g_game->link_id = 77;
    g_game->OnPopupCommand(30);
    EXPECT_STREQ(g_game->chat_input->text, "/tell 77 ");
    EXPECT_EQ(g_game->chat_typing, 1);
    EXPECT_EQ(Sent(), "");
}

TEST_F(PopupMenusTest, TargetCommandsDoNothingOnceThePersonServesAnotherActor) {
    Person* target = Actor(0, 0x1a2, 5000, 1);
    Person* other = Actor(1, 0x1c4, 6000, 1);
    struct Case {
        const char* name;
        void (*change)(Person* target, Person* other);
    };
    const Case cases[] = {
        {"the Person now shows another actor", [](Person* t, Person*) { t->id = 0x999, t->real_id = 7000; }},
        {"the Person was freed", [](Person* t, Person*) { t->id = -1; }},
        {"another player was selected",
         [](Person*, Person* o) {
             g_targetPerson = o;
             g_targetId = o->id;
         }},
        {"the same id now names another player", [](Person* t, Person*) { t->real_id = 7000; }},
    };
    g_roleAttr->org_rank = 5;  // the invitation is in the menu
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->id = 0x1a2;
        target->real_id = 5000;
        Select(target);
        g_game->OnRButtonDown(0, kTargetPortrait);
        ASSERT_TRUE(Open(WinGame::kTargetMenu));
        c.change(target, other);
        for (int command : {21, 23, 25, 26, 27}) {
            Menu(WinGame::kTargetMenu)->ShowAt(380, 20);
            EXPECT_TRUE(Choose(WinGame::kTargetMenu, command)) << command;
        }
        g_game->OnPopupCommand(22);
        EXPECT_EQ(Sent(), "");
        EXPECT_EQ(g_walkDriver.follow_person, nullptr);
    }
}

TEST_F(PopupMenusTest, ShiftOnAChatLinkOpensThePlayersMenu) {
    ChatBox& box = *g_game->chat_box;
    box.measure = [](uint32_t code) { return code < 0x80 ? 7 : 13; };
    box.SetCapacity(50, 300);
    box.SetShownLines(7);
    box.AddMessage("\t+255,Bob=77\t- waves", 0);
    // The row of the link: the first point of the box's column that hits it.
    int y = -1;
    for (int py = box.geom.y; py < box.geom.y + box.geom.h && y < 0; ++py)
        if (box.HitTestPlayerLink(box.geom.x + 5, py, nullptr, nullptr, 0)) y = py;
    ASSERT_GE(y, 0);
    const LPARAM p = Point(box.geom.x + 5, y);

    g_game->OnRButtonDown(0, p);  // without Shift the link is not a menu
    EXPECT_FALSE(Open(WinGame::kLinkMenu));
    g_game->HandleRButtonUp(0, p);

    g_keyMods->shift = 1;
    EXPECT_EQ(g_game->OnRButtonDown(0, p), 1);
    g_keyMods->shift = 0;
    ASSERT_TRUE(Open(WinGame::kLinkMenu));
    EXPECT_EQ(g_game->link_id, 77);
    EXPECT_STREQ(g_game->link_name, "Bob");
    EXPECT_TRUE(Choose(WinGame::kLinkMenu, 34));
    EXPECT_EQ(Sent(), "black + 77 Bob\r\n");
}

TEST_F(PopupMenusTest, ALinkNameCannotAddALineOfItsOwn) {
    g_game->link_id = 77;
    std::snprintf(g_game->link_name, sizeof g_game->link_name, "%s", "Bo\r\nteam - 9");
    g_game->OnPopupCommand(34);
    EXPECT_EQ(Sent(), "black + 77 Bo\r\n");
}

TEST_F(PopupMenusTest, TheRightButtonLocksOrWalksByTheSwapSetting) {
    // The monster stands two cells west, the press on its body.
    Person* monster = Actor(0, 200, 0, 0);
    monster->PlaceAt(18, 20);
    const LPARAM p = Point(432 - 2 * 48, 304 - 30);

    g_walker.mouse_swap = 0;
    EXPECT_EQ(g_game->OnRButtonDown(0, p), 0);
    EXPECT_EQ(g_targetPerson, monster);
    EXPECT_EQ(g_targetId, 200);
    EXPECT_EQ(g_game->locked_person, monster);
    EXPECT_EQ(g_game->target_locked, 1);
    EXPECT_EQ(g_rightDown, 1);
    EXPECT_TRUE(walks.empty());
    EXPECT_EQ(Sent(), "");
    g_game->HandleRButtonUp(0, p);

    ResetTargetState();
    g_game->target_locked = 0;
    g_walker.mouse_swap = 1;
    monster->Leave();                           // bare ground under the press
    EXPECT_EQ(g_game->OnRButtonDown(0, p), 0);  // a map action, walking included
    EXPECT_EQ(walks.size(), 1u);
    EXPECT_EQ(g_rightHeld, 1);
    EXPECT_EQ(g_game->cursor->mode, 18);
    EXPECT_EQ(g_targetPerson, nullptr);
    EXPECT_EQ(g_game->target_locked, 0);
    g_game->HandleRButtonUp(0, p);
    EXPECT_EQ(g_rightHeld, 0);
}

TEST_F(PopupMenusTest, CtrlAsksForTheDescriptionOfTheHoveredActor) {
    struct Case {
        const char* name;
        int8_t isPlayer;
        int32_t isTrans;
        const char* line;
    };
    const Case cases[] = {
        {"player", 1, 1, "desc char 5000\r\n"},
        {"npc", 0, 1, "desc npc 1a2#\r\n"},
        {"not highlighted", 1, 0, ""},
    };
    g_keyMods->ctrl = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person* p = Actor(0, 0x1a2, 5000, c.isPlayer);
        p->is_trans = c.isTrans;
        g_personScene.hover_person = p;
        g_game->OnRButtonDown(0, Point(600, 300));
        EXPECT_EQ(Sent(), c.line);
        g_game->HandleRButtonUp(0, Point(600, 300));
    }
    g_keyMods->ctrl = 0;
}

TEST_F(PopupMenusTest, ACellCommandEndsUnlessItWalksAndTheAutomaticSlotDropsTheAreaBox) {
    struct Case {
        const char* command;
        int after;
    };
    const Case cases[] = {{"use 300", 0}, {"use 2216", 14}, {"look", 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_game->cursor->SetMode(14, c.command);
        EXPECT_EQ(g_game->OnRButtonDown(0, Point(500, 300)), 0);
        EXPECT_EQ(g_game->cursor->mode, c.after);
        g_game->HandleRButtonUp(0, Point(500, 300));
    }

    // With an automatic slot, a right press on the map ends the area box and
    // the cursor's mode.
    g_game->auto_slot_on = 1;
    g_game->auto_slot = 3;
    g_game->area_select.active = 1;
    g_game->cursor->SetMode(14, "use 2216");
    g_game->slot_used = 1;
    g_game->OnRButtonDown(0, Point(500, 300));
    EXPECT_EQ(g_game->area_select.active, 0);
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_EQ(g_game->slot_used, 0);
    EXPECT_EQ(g_game->slot_in_use, -1);
}

TEST_F(PopupMenusTest, CtrlOnASkillKeySlotSwitchesItsAutomaticUse) {
    MenuSkill* skills = (g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0)).get();
    skills->key_slots[12].id = 300;
    g_game->bound_number = 1;
    const LPARAM slot12 = Point(2 + 35 * 2 + 5, 570);
    g_keyMods->ctrl = 1;
    EXPECT_EQ(g_game->OnRButtonDown(0, slot12), 1);
    EXPECT_EQ(g_game->auto_slot_on, 1);
    EXPECT_EQ(g_game->auto_slot, 12);
    EXPECT_EQ(g_game->auto_slot_mark, 1);
    EXPECT_EQ(g_game->OnRButtonDown(0, slot12), 0);
    EXPECT_EQ(g_game->auto_slot_on, 0);
    EXPECT_EQ(g_game->auto_slot, -1);
    // A rushing player does not automate a slot.
    g_hero->rush = 3;
    EXPECT_EQ(g_game->OnRButtonDown(0, slot12), 1);
    EXPECT_EQ(g_game->auto_slot_on, 0);
    g_keyMods->ctrl = 0;
    g_hero->rush = 0;
    // Key slots never lock the actor under the pointer.
    g_personScene.hover_person = Actor(0, 200, 0, 0);
    g_game->OnRButtonDown(0, slot12);
    EXPECT_EQ(g_targetPerson, nullptr);
    EXPECT_EQ(Sent(), "");
}

}  // namespace
