// The game screen's entries reaching the other control areas: the shortcut bar
// from presses, keys and hovers, the key strip's drags, the pick-up key, the
// team and pet icons, the drop amount, the main bar's buttons, the automatic
// key slot, the melee follow-up of an aimed skill, teleport items and the
// world map's effect on chat scrolling.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "control/AutoFight.h"
#include "scene/HeldItem.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/ShortcutBar.h"
#include "scene/TeamModel.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/SkillWindowFixture.h"
#include "windows/info/WorldMap.h"

namespace {

using Lines_ = std::vector<std::string>;

class CrossAreaTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        g_game->auto_slot_on = 0;
        g_game->auto_slot = -1;
        g_game->target_locked = 0;
        GameScreenFixture::TearDown();
    }
    static MenuSkill& Skills() { return *g_game->windows->skill; }
    static ShortcutBar& Bar() { return g_game->shortcut_bar; }
    // A sect skill at group g, entry s.
    static MenuSkill::SkillEntry& PutSkill(int g, int s, int id, int level) {
        return PutSectSkill(Skills(), g, s, id, level);
    }
    // Key slot k holding the sect skill at group g, entry s.
    static void BindKeySlot(int k, int g, int s, int id) {
        Skills().key_slots[k].id = id;
        Skills().key_slots[k].pos = g * 100 + s + 1;
    }
    static int LeftPress(int x, int y) { return g_game->OnLButtonDown(MK_LBUTTON, Point(x, y)); }
    static int RightPress(int x, int y) { return g_game->OnRButtonDown(MK_RBUTTON, Point(x, y)); }
    // A monster standing in the map's cells, `dx`, `dy` from the hero.
    Person* Monster(int index, int32_t id, int dx, int dy) {
        Person* p = Put(index, id, dx, dy);
        p->PlaceAt(kHeroX + dx, kHeroY + dy);
        return p;
    }
    // A button with a box the presses can find.
    static MenuButton* Sized(MenuButton* b) {
        if (b) {
            b->geom.w = 20;
            b->geom.h = 20;
        }
        return b;
    }
};

TEST_F(CrossAreaTest, TheShortcutBarTakesPressesKeysAndHovers) {
    PutSkill(0, 0, 1234, 1);  // target kind 1: "pf %d"
    Bar().AssignSlot(0, ShortcutBar::kSkill, 1234, 0, 0, 0);
    Lines();
    const LPARAM slot = Point(Bar().x[0] + 5, Bar().y[0] + 5);
    struct Case {
        const char* name;
        std::function<int()> entry;
        int result;
        Lines_ lines;
    };
    const Case cases[] = {
        {"a left press uses the slot", [&] { return g_game->OnLButtonDown(MK_LBUTTON, slot); }, 1, {"pf 1234\r\n"}},
        {"a right press uses it too", [&] { return g_game->OnRButtonDown(MK_RBUTTON, slot); }, 1, {"pf 1234\r\n"}},
        {"its key uses it", [] { return g_game->OnKeyDown('Q', 0); }, 0, {"pf 1234\r\n"}},
        {"a hover asks for its description", [&] { return g_game->OnMouseMove(0, slot); }, 1, {"desc pf 1234\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.entry(), c.result);
        EXPECT_EQ(Lines(), c.lines);
    }
    EXPECT_EQ(Bar().hovered, 0);
    EXPECT_TRUE(walks.empty());
}

TEST_F(CrossAreaTest, AHoveredActionKeySlotShowsItsDescription) {
    Skills().actions[2].id = 12;
    Skills().key_slots[0].id = 12;
    Skills().key_slots[0].pos = 3;
    ASSERT_TRUE(g_game->desc_popup);
    EXPECT_EQ(g_game->OnMouseMove(0, Point(10, 570)), 1);
    EXPECT_EQ(Lines(), Lines_{"desc pf 12\r\n"});
    EXPECT_EQ(Skills().actions[2].desc[0], 'X');  // asked: not again at once
    EXPECT_EQ(g_game->OnMouseMove(0, Point(12, 570)), 1);
    EXPECT_TRUE(Lines().empty());
    std::snprintf(Skills().actions[2].desc, sizeof Skills().actions[2].desc, "%s", "Sits down");
    EXPECT_EQ(g_game->OnMouseMove(0, Point(10, 570)), 1);
    EXPECT_TRUE(Lines().empty());
    EXPECT_STREQ(g_game->desc_popup->text, "Sits down");
}

TEST_F(CrossAreaTest, ABarSlotDroppedOnTheMapIsEmptied) {
    PutSkill(0, 0, 1234, 1);
    Bar().AssignSlot(3, ShortcutBar::kSkill, 1234, 0, 0, 0);
    Lines();
    g_game->cursor->SetMode(34);
    g_game->cursor->drag_id = 3;
    EXPECT_EQ(LeftPress(432 + 2 * 48, 304), 0);
    EXPECT_EQ(Lines(), Lines_{"key 44 0\r\n"});
    EXPECT_EQ(Bar().kind[3], ShortcutBar::kEmpty);
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_TRUE(walks.empty());
}

TEST_F(CrossAreaTest, DragsFromTheSkillWindowAndTheBarBindKeySlots) {
    PutSkill(1, 2, 2110, 3);
    Skills().assistant.groups[0].id = 300;
    Skills().assistant.groups[0].skills[1].id = 3001;
    Skills().actions[2].id = 12;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Lines_ lines;
        int32_t id, pos, type;
    };
    const Case cases[] = {
        {"a sect skill",
         [] {
             Skills().page_kind = 1;
             g_game->cursor->SetMode(17);
             g_game->cursor->drag_id = 2110;
         },
         {"key 5 2110\r\n"},
         2110,
         103,
         0},
        {"an assistant skill",
         [] {
             Skills().page_kind = 2;
             g_game->cursor->SetMode(17);
             g_game->cursor->drag_id = 3001;
         },
         {"key 5 3001\r\n"},
         3001,
         2,
         2},
        {"an action",
         [] {
             g_game->cursor->SetMode(21);
             g_game->cursor->drag_id = 12;
         },
         {"key 5 12\r\n"},
         12,
         3,
         0},
        {"a bar slot",
         [] {
             PutSkill(0, 0, 1234, 1);
             Bar().AssignSlot(3, ShortcutBar::kSkill, 1234, 0, 0, 0);
             g_game->cursor->SetMode(33);
             g_game->cursor->drag_id = 3;
         },
         {"key 44 1234\r\n", "key 5 1234\r\n", "key 44 0\r\n"},
         1234,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skills().key_slots[4] = MenuSkill::KeySlot{};
        c.arrange();
        EXPECT_EQ(LeftPress(2 + 4 * 35 + 5, 570), 1);
        EXPECT_EQ(Lines(), c.lines);
        const MenuSkill::KeySlot& k = Skills().key_slots[4];
        EXPECT_EQ(k.id, c.id);
        EXPECT_EQ(k.pos, c.pos);
        EXPECT_EQ(k.type, c.type);
        EXPECT_EQ(g_game->cursor->mode, 0);
    }
    // A page that is neither table binds nothing.
    Skills().page_kind = 3;
    g_game->cursor->SetMode(17);
    g_game->cursor->drag_id = 2110;
    EXPECT_EQ(LeftPress(2 + 4 * 35 + 5, 570), 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CrossAreaTest, ShiftPickingASecondTableSkillTurnsTheSkillWindowsPage) {
    Skills().key_slots[0].id = 3001;
    Skills().key_slots[0].pos = 2;
    Skills().key_slots[0].type = 2;
    Skills().page_kind = 1;
    SetMods(true, false);
    EXPECT_EQ(LeftPress(2 + 5, 570), 1);
    EXPECT_EQ(g_game->cursor->mode, 20);
    EXPECT_EQ(Skills().page_kind, 2);
}

TEST_F(CrossAreaTest, SpacePicksUpWhatLiesAround) {
    Person* item = Put(0, 0x40, 1, 0);
    item->iFlag = 3;
    map->AddToCell(kHeroX + 1, kHeroY, item, 2);
    g_game->chat_first = 0;
    g_game->OnKeyDown(32, 0);
    const Lines_ lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "get 21 20\r\n");
}

TEST_F(CrossAreaTest, TeamAndPetIconsFinishASkillWaitingForATarget) {
    Person* mate = Put(0, 5, 3, 0);  // real id 1005
    g_game->windows->team = std::make_unique<TeamModel>();
    TeamModel& team = *g_game->windows->team;
    team.member_ids[0] = 1005;
    team.member_ids[1] = 1009;  // not around
    std::snprintf(team.members[1].name, sizeof team.members[1].name, "%s", "Ann");
    g_game->in_team = 1;
    g_game->chat_follows_newest = 1;
    RoleAttr& role = *g_roleAttr;
    role.pet_count = 1;
    role.selected_pet = 0;
    role.pets[0][0] = 5;
    struct Case {
        const char* name;
        int x, y;
        Lines_ lines;
        Person* selected;
    };
    const Case cases[] = {
        {"a team member in sight", 50, 120, {"pf 3601 1005\r\n"}, mate},
        {"a team member out of sight", 50, 190, {}, nullptr},
        {"the current pet", 180, 110, {"pf 3601 5\r\n"}, mate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_selectedPerson = nullptr;
        g_game->cursor->SetMode(2, "pf 3601");  // a heal: for friends too (a blow passes over them)
        EXPECT_EQ(LeftPress(c.x, c.y), 1);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(g_selectedPerson, c.selected);
        EXPECT_EQ(g_game->cursor->mode, 0);
    }
    role.pet_count = 0;
    g_game->in_team = 0;
}

TEST_F(CrossAreaTest, TheDropAmountSendsTheDrop) {
    ItemBag& bag = *g_game->item_bag;
    bag.id[0] = 0x1f;
    bag.count[0] = 5;
    bag.icon[0] = 9;
    std::snprintf(bag.name[0], sizeof bag.name[0], "%s", "Herb");
    CarryItem(*g_game->cursor, bag, 0);
    EXPECT_EQ(LeftPress(500, 300), 1);
    ASSERT_TRUE(g_game->windows->input_count);
    MenuInputCount& dialog = *g_game->windows->input_count;
    ASSERT_TRUE(dialog.IsShown());
    // The amount starts at the whole pile.
    EXPECT_STREQ(dialog.amount_edit->text, "5");
    dialog.SetCount(3);
    dialog.InputCountConfirm();
    EXPECT_EQ(Lines(), Lines_{"drop 1f#3\r\n"});
}

TEST_F(CrossAreaTest, MainBarButtonsReachTheirAreas) {
    WinGame& g = *g_game;
    g_roleAttr->level = 50;
    struct Case {
        const char* name;
        std::function<int()> press;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"the channel button opens the channel list",
         [&] {
             MenuButton* b = Sized(g.channel_button.get());
             return LeftPress(b->geom.x + 5, b->geom.y + 5);
         },
         [&] { return g.channel_list_open != 0; }},
        {"the auto-fight settings button shows the settings",
         [&] {
             MenuButton* b = Sized(g.main_bar_small_buttons[0].get());
             return LeftPress(b->geom.x + 5, b->geom.y + 10);
         },
         [&] { return g.windows->auto_fight && g.windows->auto_fight->IsShown(); }},
        {"the attack-mode button opens its menu",
         [&] {
             g.attack_mode = 2;
             MenuButton* b = Sized(g.main_bar_buttons_c[2].get());
             return LeftPress(b->geom.x + 5, b->geom.y + 5);
         },
         [&] { return g.main_popup && g.main_popup->open != 0; }},
        {"the book's notice opens the book",
         [&] {
             g.book_notice = 1;
             return LeftPress(750, 300);
         },
         [&] { return g.book_notice == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.press(), 1);
        EXPECT_TRUE(c.done());
    }
    if (g.windows->auto_fight) g.windows->auto_fight->Show(false);
    // The attack-mode menu's pick: one mode, told to the server, the menu closed.
    g.OnPopupCommand(61);
    EXPECT_EQ(g.attack_mode, 2);
    EXPECT_EQ(g.attack_mode_sent, 1);
    EXPECT_EQ(g.main_popup->open, 0);
}

TEST_F(CrossAreaTest, CtrlZActsAsTheMailButtonWhileAChatWaits) {
    g_game->mail_fetch_pending = 1;
    SetMods(false, true);
    g_game->windows->screen.mail_kind = 0;
    EXPECT_EQ(g_game->OnKeyDown('Z', 0), 1);
    EXPECT_TRUE(Lines().empty());
    g_game->windows->screen.mail_kind = 1;
    EXPECT_EQ(g_game->OnKeyDown('Z', 0), 1);
    EXPECT_EQ(Lines(), Lines_{"mail\r\n"});
    EXPECT_EQ(g_game->mail_fetch_pending, 0);
}

TEST_F(CrossAreaTest, F11AndThePlayersButtonFlipOneSwitch) {
    ASSERT_EQ(g_clickPlayers, 1);
    g_game->OnKeyDown(122, 0);
    EXPECT_EQ(g_clickPlayers, 0);
    EXPECT_EQ(g_personScene.show_players, 0);
    // Another player is not picked under the pointer meanwhile.
    Person* other = Monster(0, 0x20, 1, 0);
    other->is_player = 1;
    EXPECT_EQ(g_game->PersonAtPoint(430 + 48, 280), nullptr);
    g_game->OnKeyDown(122, 0);
    EXPECT_EQ(g_clickPlayers, 1);
    EXPECT_EQ(g_game->PersonAtPoint(430 + 48, 280), other);
}

TEST_F(CrossAreaTest, TheAutomaticSlotStrikesTheLockedTarget) {
    PutSkill(0, 0, 2110, 3);  // a close-combat skill aimed at a character
    BindKeySlot(0, 0, 0, 2110);
    struct Case {
        const char* name;
        int swap;
        std::function<int()> press;
        Lines_ lines;
    };
    const Case cases[] = {
        {"the right button (left walks)", 0, [] { return RightPress(500, 300); }, {"pf 2110 1f#\r\n", "kill 1f#\r\n"}},
        {"the left button (right walks): the slot again within one cell",
         1,
         [] { return LeftPress(500, 300); },
         {"pf 2110 1f#\r\n", "pf 2110 1f#\r\n", "kill 1f#\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person* monster = Monster(0, 0x1f, 1, 0);
        g_selectedPerson = g_targetPerson = monster;
        g_selectedId = g_targetId = monster->id;
        g_game->target_locked = 1;
        g_game->auto_slot_on = 1;
        g_game->auto_slot = 0;
        g_walker.mouse_swap = c.swap;
        Skills().key_slots[0].last_use = 0;
        c.press();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(g_game->cursor->mode, 0);
        // Within the second the slot waits.
        c.press();
        EXPECT_TRUE(Lines().empty());
        monster->Leave();
        g_targetPerson = g_selectedPerson = nullptr;
        g_targetId = g_selectedId = -1;
        FakeSleep(1000);
    }
}

TEST_F(CrossAreaTest, ASkillAimedOnTheMapFollowsUpInCloseCombat) {
    PutSkill(0, 0, 2110, 3);
    BindKeySlot(0, 0, 0, 2110);
    g_game->slot_in_use = 0;
    g_game->shortcut_skill = {};
    struct Case {
        const char* name;
        int dx;
        Lines_ lines;
        bool walks;
    };
    const Case cases[] = {
        {"a target within one cell is struck", 1, {"pf 2110 1f#\r\n", "pf 2110 1f#\r\n", "kill 1f#\r\n"}, false},
        {"a farther one is walked to", 3, {"pf 2110 1f#\r\n"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person* monster = Monster(0, 0x1f, c.dx, 0);
        walks.clear();
        g_game->cursor->SetMode(2, "pf 2110");
        EXPECT_EQ(LeftPress(430 + 48 * c.dx, 280), 1);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(!walks.empty(), c.walks);
        EXPECT_EQ(g_targetPerson, monster);
        monster->Leave();
        // The next case makes a new person in the same pool entry.
        g_targetPerson = g_selectedPerson = nullptr;
        g_targetId = g_selectedId = -1;
        FakeSleep(1000);
    }
}

TEST_F(CrossAreaTest, AMapItemOpensTheWorldMapForTeleport) {
    ItemBag& bag = *g_game->item_bag;
    bag.id[0] = 0x77;
    bag.count[0] = 1;
    bag.kind[0] = 25;
    bag.icon[0] = 9;
    std::snprintf(bag.name[0], sizeof bag.name[0], "%s", "Map");
    std::snprintf(Skills().key_slots[0].item_name, sizeof Skills().key_slots[0].item_name, "%s", "Map");
    Skills().key_slots[0].item_icon = 9;
    EXPECT_EQ(g_game->OnKeyDown(112, 0), 1);  // F1
    ASSERT_TRUE(g_game->windows->world_map);
    EXPECT_TRUE(g_game->windows->world_map->IsShown());
    EXPECT_EQ(g_game->windows->world_map->teleport_item, 0x77);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(CrossAreaTest, TheOpenWorldMapStopsChatScrollingAndSeesTheHunt) {
    g_game->windows->world_map = std::make_unique<WorldMap>();
    WorldMap& m = *g_game->windows->world_map;
    int said = 0;
    m.hooks.chat = [&](const char*) { ++said; };
    // A stopped route is told in the chat only while the auto-hunt is off.
    for (const bool hunting : {true, false}) {
        SCOPED_TRACE(hunting ? "hunting" : "not hunting");
        said = 0;
        g_autoHunt.SetOn(hunting);
        m.goal_map = 1;
        EXPECT_TRUE(m.StopRoute());
        EXPECT_EQ(said, hunting ? 0 : 1);
    }
    m.shown = 1;
    EXPECT_EQ(g_game->ScrollChat(1), 1);
    m.shown = 0;
}

}  // namespace
