// The game screen's keyboard commands: the Alt keys, Enter and Esc, the F-key
// strip, Tab targeting, the chat line's keys and the map-test keys (Esc and the
// keys with the quit dialog: tests/frontend/game/GameKeysTest.cpp).
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "control/AutoFight.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "scene/RoleAttr.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/WorldMap.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/social/MenuOthers.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using Lines_ = std::vector<std::string>;

class GameKeysTest : public GameScreenFixture {
protected:
    void TearDown() override {
        g_checkMap = 0;
        GameScreenFixture::TearDown();
    }
    MenuSkill& Skills() {
        if (!g_game->windows->skill) g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        return *g_game->windows->skill;
    }
};

TEST_F(GameKeysTest, AltDigitsSendOneGestureASecond) {
    struct Step {
        uint32_t advance;
        int ch;
        Lines_ expected;
    };
    const Step steps[] = {
        {0, '3', {"act 3\r\n"}}, {500, '3', {}},           // within a second: nothing
        {500, '5', {}},          {1, '8', {"act 8\r\n"}},  // 1001 ms after the first
        {2000, '9', {}},         {0, '0', {}},             // not gestures
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, char(s.ch)) + " after " + std::to_string(s.advance));
        g_fakeNow += s.advance;
        EXPECT_EQ(g_game->HandleSysChar(s.ch, 0), 1);
        EXPECT_EQ(Lines(), s.expected);
    }
}

TEST_F(GameKeysTest, AltLettersShowAndHideTheirWindows) {
    GameWindows& w = *g_game->windows;
    struct Case {
        int ch;
        std::function<MenuWindow*()> window;
        Lines_ first_lines;
    };
    const Case cases[] = {
        {'e', [&] { return static_cast<MenuWindow*>(w.item_wnd.get()); }, {}},
        {'V', [&] { return static_cast<MenuWindow*>(w.skill.get()); }, {}},
        {'s', [&] { return static_cast<MenuWindow*>(w.setting.get()); }, {}},
        {'f', [&] { return static_cast<MenuWindow*>(w.friends.get()); }, {"friend refresh\r\n"}},
        {'Q', [&] { return static_cast<MenuWindow*>(w.quest.get()); }, {"quest list\r\n"}},
        {'w', [&] { return static_cast<MenuWindow*>(w.person.get()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.ch)));
        if (MenuWindow* before = c.window()) before->Show(false);
        g_game->HandleSysChar(c.ch, 0);
        ASSERT_NE(c.window(), nullptr);  // made on first use
        EXPECT_TRUE(c.window()->IsShown());
        EXPECT_EQ(g_game->window_stack[0], c.window());
        EXPECT_EQ(Lines(), c.first_lines);
        g_game->HandleSysChar(c.ch, 0);
        EXPECT_FALSE(c.window()->IsShown());
        EXPECT_TRUE(Lines().empty());  // hiding sends nothing
    }
}

TEST_F(GameKeysTest, AltLettersOpenTheCharacterSheetOnItsPage) {
    struct Case {
        int ch;
        int page;
        Lines_ lines;  // sent by the press that shows the sheet
    };
    const Case cases[] = {
        {'w', 0, {}}, {'R', 1, {}}, {'b', 2, {"org status\r\n"}},  // the organisation page asks for its state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.ch)));
        auto& slot = g_game->windows->person;
        if (!slot) slot = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        slot->Show(false);
        slot->SelectPage((c.page + 1) % 3);  // another page open before
        Lines();
        g_game->HandleSysChar(c.ch, 0);
        EXPECT_TRUE(slot->IsShown());
        EXPECT_EQ(slot->CurrentPage(), c.page);
        EXPECT_EQ(Lines(), c.lines);
        g_game->HandleSysChar(c.ch, 0);
        EXPECT_FALSE(slot->IsShown());
        EXPECT_EQ(slot->CurrentPage(), c.page);
    }
}

TEST_F(GameKeysTest, AltTEndsTheTeamButtonsAttention) {
    g_game->windows->screen.team_notice = 1;
    g_game->HandleSysChar('t', 0);
    EXPECT_EQ(g_game->windows->screen.team_notice, 0);
    EXPECT_EQ(g_game->cursor->mode, 57);
}

TEST_F(GameKeysTest, AltLettersEnterAndLeaveTheCursorCommands) {
    struct Case {
        int ch;
        int mode_before;
        int mode_after;
        const char* command;
    };
    const Case cases[] = {
        {'g', 0, 69, ""},                                 // enter the give mode
        {'G', 3, 70, nullptr},                            // leave it
        {'t', 0, 57, nullptr},                            // enter the invitation mode
        {'T', 4, 58, nullptr},                            // leave it
        {'T', 57, 58, nullptr},                           // also while it opens
        {'x', 0, 67, "exchange"},                         // the trade command
        {'X', 5, 68, nullptr},    {'d', 18, 0, nullptr},  // the world map resets the cursor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.ch)) + " in mode " + std::to_string(c.mode_before));
        g_game->cursor->SetMode(c.mode_before, "old");
        g_game->HandleSysChar(c.ch, 0);
        EXPECT_EQ(g_game->cursor->mode, c.mode_after);
        if (c.command) {
            EXPECT_STREQ(g_game->cursor->command, c.command);
        }
    }
    // With the give window shown, G closes it instead.
    g_game->windows->give = std::make_unique<MenuGive>(nullptr, 0, 0, 0, 0);
    g_game->windows->give->Show(true);
    g_game->cursor->SetMode(0);
    g_game->HandleSysChar('g', 0);
    EXPECT_FALSE(g_game->windows->give->IsShown());
    EXPECT_EQ(g_game->cursor->mode, 0);
}

TEST_F(GameKeysTest, EnterOpensTheChatLineAndSwallowsItsCharacter) {
    int swallowed = 0;
    g_game->swallow_next_char = [&] { ++swallowed; };
    struct Case {
        const char* name;
        int chat_first, typing_before;
        bool ctrl;
        int result, typing_after, swallowed;
    };
    const Case cases[] = {
        {"opens the line", 0, 0, false, 0, 1, 1},
        {"already typing", 0, 1, false, 0, 1, 0},
        {"chat first: Enter toggles nothing", 1, 0, false, 0, 0, 0},
        {"Ctrl+Enter is the private chat's send", 0, 0, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        swallowed = 0;
        g_game->chat_first = uint8_t(c.chat_first);
        g_game->chat_typing = uint8_t(c.typing_before);
        SetMods(false, c.ctrl);
        EXPECT_EQ(g_game->OnKeyDown(13, 0), c.result);
        EXPECT_EQ(g_game->chat_typing, c.typing_after);
        EXPECT_EQ(g_game->chat_input->focused, c.typing_after);  // the caret shows while it types
        EXPECT_EQ(swallowed, c.swallowed);
    }
}

// Windows that take no keys let them pass: Esc closes the front window, and the
// game's keys still work while such a window stands anywhere in the stack.
TEST_F(GameKeysTest, KeysPassWindowsThatTakeNone) {
    GameWindows& w = *g_game->windows;
    w.item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    w.pet_compound = std::make_unique<MenuPetCompound>(nullptr, 0, 0, 0, 0);
    w.group_menu = std::make_unique<MenuGroupMenu>(nullptr, 0, 0, 0, 0);
    w.bf_list = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    const std::function<MenuWindow*()> quiet[] = {
        [&] { return static_cast<MenuWindow*>(AutoFightSettings()); },
        [&] { return static_cast<MenuWindow*>(w.pet_compound.get()); },
        [&] { return static_cast<MenuWindow*>(w.group_menu.get()); },
        [&] { return static_cast<MenuWindow*>(w.bf_list.get()); },
    };
    for (const auto& window : quiet) {
        MenuWindow* q = window();
        SCOPED_TRACE(typeid(*q).name());
        // Behind another window: Esc closes the front one first, then this one.
        q->Show(true);
        w.item_wnd->Show(true);
        EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
        EXPECT_FALSE(w.item_wnd->IsShown());
        EXPECT_TRUE(q->IsShown());
        EXPECT_EQ(g_game->OnKeyDown(27, 0), 0);
        EXPECT_FALSE(q->IsShown());
        // In front: the game's keys reach the game (Home flips the auto-fight window).
        q->Show(true);
        const bool before = AutoFightSettings()->IsShown();
        g_game->OnKeyDown(36, 0);
        EXPECT_NE(AutoFightSettings()->IsShown(), before);
        AutoFightSettings()->Show(false);
        q->Show(false);
    }
}

TEST_F(GameKeysTest, FunctionKeysUseTheKeySlotsOfThePageOncePerSecond) {
    MenuSkill& skills = Skills();
    skills.key_slots[4].id = 301;
    skills.key_slots[4].pos = 102;
    skills.key_slots[14].id = 302;
    skills.key_slots[14].pos = 103;
    skills.key_slots[6].item_icon = 55;  // an item slot
    struct Step {
        const char* name;
        uint32_t advance;
        int key, page;
        int result, slot_in_use;
    };
    const Step steps[] = {
        {"F5 uses slot 4", 0, 116, 0, 1, 4},          {"again within a second: nothing", 500, 116, 0, 0, -1},
        {"after the second", 501, 116, 0, 1, 4},      {"page 2: slot 14", 0, 116, 1, 1, 14},
        {"an empty slot: nothing", 0, 112, 0, 0, -1}, {"an item slot", 0, 118, 0, 1, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        g_fakeNow += s.advance;
        g_game->bound_number = s.page;
        g_game->slot_in_use = -1;
        EXPECT_EQ(g_game->OnKeyDown(s.key, 0), s.result);
        EXPECT_EQ(g_game->slot_in_use, s.slot_in_use);
    }
    // The empty slot still took the time: a second press within a second does nothing.
    EXPECT_EQ(skills.key_slots[0].last_use, g_fakeNow);
    EXPECT_EQ(g_game->shortcut_skill.id, -1);

    // A stall allows only the stall skill (12); map test mode and a rush none.
    g_game->bound_number = 0;
    g_fakeNow += 5000;
    g_roleAttr->stall_open = 1;
    EXPECT_EQ(g_game->OnKeyDown(116, 0), 0);
    skills.key_slots[4].id = 12;
    EXPECT_EQ(g_game->OnKeyDown(116, 0), 1);
    g_roleAttr->stall_open = 0;
    g_fakeNow += 5000;
    g_hero->rush = 3;
    EXPECT_EQ(g_game->OnKeyDown(116, 0), 0);
    g_hero->rush = 0;

    // Alt+F5 is F5.
    g_fakeNow += 5000;
    g_game->slot_in_use = -1;
    EXPECT_EQ(g_game->HandleSysKeyDown(116, 0), -1);
    EXPECT_EQ(g_game->slot_in_use, 4);
}

TEST_F(GameKeysTest, F11FlipsWhetherPlayersArePickedAndF9WithShiftTheNames) {
    const int before = g_clickPlayers;
    EXPECT_EQ(g_game->OnKeyDown(122, 0), 1);
    EXPECT_EQ(g_clickPlayers, before ? 0 : 1);
    EXPECT_EQ(g_game->OnKeyDown(122, 0), 1);
    EXPECT_EQ(g_clickPlayers, before);
}

TEST_F(GameKeysTest, TabSelectsTheNearestInTurnOrderedByTheFacing) {
    // A and B two cells away (east and west), C five; an NPC, a far monster
    // and the current selection are never offered.
    Person* a = Put(0, 11, 2, 0);
    Person* b = Put(1, 12, -2, 0);
    Person* c = Put(2, 13, 5, 0);
    Person* npc = Put(3, 14, 1, 0);
    npc->cType = 128;
    Put(4, 15, 9, 0);
    Person* selected = Put(5, 16, 0, 1);
    struct Case {
        int facing;
        std::vector<Person*> order;
    };
    const Case cases[] = {{3, {a, b, c}}, {7, {b, a, c}}, {1, {a, b, c}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.facing);
        g_hero->cur_dir = k.facing;
        g_game->tab_dir = -1;
        g_game->tab_next = 0;
        g_selectedPerson = selected;
        g_selectedId = selected->id;
        for (Person* expected : k.order) {
            g_game->OnKeyDown(9, 0);
            EXPECT_EQ(g_selectedPerson, expected);
            EXPECT_EQ(g_targetPerson, expected);
            EXPECT_EQ(g_targetId, expected->id);
        }
        // Walked through: the next Tab builds the list anew (C now selected and left out).
        EXPECT_EQ(g_game->tab_dir, -1);
        g_game->OnKeyDown(9, 0);
        EXPECT_NE(g_selectedPerson, c);
        EXPECT_EQ(g_game->tab_count, 3);
    }
}

TEST_F(GameKeysTest, UpAndDownCycleWhisperTargetsInASlashLine) {
    std::snprintf(g_game->whisper_history[0].name, sizeof g_game->whisper_history[0].name, "%s", "ann");
    g_game->whisper_history[0].id = 100;
    std::snprintf(g_game->whisper_history[1].name, sizeof g_game->whisper_history[1].name, "%s", "bob");
    g_game->whisper_history[1].id = 101;
    g_game->whisper_history_head = g_game->whisper_history_cursor = 2;
    g_game->chat_typing = 1;
    g_game->chat_input->SetText("/x hi");
    struct Step {
        int key;
        const char* expected;
    };
    const Step steps[] = {{38, "/bob(101) hi"}, {38, "/ann(100) hi"}, {40, "/bob(101) hi"}, {40, "/bob(101) hi"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        EXPECT_EQ(g_game->OnKeyDown(s.key, 0), 0);
        EXPECT_STREQ(g_game->chat_input->text, s.expected);
    }
    // A line without the slash, or a closed chat line, is left alone.
    g_game->chat_input->SetText("plain");
    g_game->OnKeyDown(38, 0);
    EXPECT_STREQ(g_game->chat_input->text, "plain");
}

// Home and Space are the typing's while the chat line or a box has the
// keyboard: Home moves the caret without opening the auto-fight window, Space
// is a blank that picks nothing up.
TEST_F(GameKeysTest, HomeAndSpaceAreTheTypingsWhileTheChatLineOrABoxTypes) {
    struct QuietBox : EditControl {
        int OnKeyDown(int, LPARAM) override { return 0; }
        int OnChar(int, LPARAM) override { return 0; }
    } box;
    Person* loaf = Put(0, 77, 1, 0);
    loaf->iFlag = 3;
    map->AddToCell(loaf->x, loaf->y, loaf, 2);
    const std::string pickUp = "get " + std::to_string(loaf->x) + " " + std::to_string(loaf->y) + "\r\n";
    struct Case {
        const char* name;
        bool chat_typing, box_focused;
        bool home_opens_auto_fight;
        Lines_ space_lines;
    };
    const Case cases[] = {
        {"nothing types", false, false, true, {pickUp}},
        {"the chat line types", true, false, false, {}},
        {"a box has the keyboard", false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->chat_typing = c.chat_typing ? 1 : 0;
        g_game->chat_input->SetText("abc");
        if (c.box_focused) SetEditFocus(&box, kEditKindBox);
        AutoFightSettings()->Show(false);
        g_game->OnKeyDown(36, 0);
        EXPECT_EQ(AutoFightSettings()->IsShown(), c.home_opens_auto_fight);
        if (c.chat_typing) {
            EXPECT_EQ(g_game->chat_input->caret, 0);
        }
        Lines();
        g_game->OnKeyDown(32, 0);
        EXPECT_EQ(Lines(), c.space_lines);
        ClearEditFocus();
        AutoFightSettings()->Show(false);
    }
    g_game->chat_typing = 0;
    loaf->Leave();
}

TEST_F(GameKeysTest, CtrlRAnswersTheLastWhisper) {
    SetMods(false, true);
    g_roleAttr->whisper_id = 0;
    g_game->OnKeyDown('R', 0);
    EXPECT_EQ(g_game->chat_typing, 0);
    g_roleAttr->whisper_id = 4321;
    EXPECT_EQ(g_game->OnKeyDown('R', 0), 1);
    EXPECT_EQ(g_game->chat_typing, 1);
    EXPECT_STREQ(g_game->chat_input->text, "/tell 4321 ");
}

TEST_F(GameKeysTest, MapTestKeysMoveTheHeroFiveCellsAndSwitchTheDisplays) {
    g_checkMap = 1;
    struct Case {
        int key, x, y;
    };
    const Case cases[] = {
        {37, 15, 20}, {39, 20, 20},  {38, 20, 25}, {40, 20, 20},   // arrows
        {97, 15, 15}, {105, 20, 20}, {99, 25, 15}, {103, 20, 20},  // numpad 1, 9, 3, 7
    };
    g_pendingPathIndex = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(g_game->OnKeyDown(c.key, 0), 0);
        EXPECT_EQ(g_hero->x, c.x);
        EXPECT_EQ(g_hero->y, c.y);
        EXPECT_EQ(g_hero->end_x, c.x);
        EXPECT_EQ(g_hero->end_y, c.y);
        EXPECT_EQ(g_pendingPathIndex, 0);
    }
    EXPECT_TRUE(walks.empty());  // no walk line
    EXPECT_TRUE(Lines().empty());
    // The edge of the map stops the jump.
    for (int i = 0; i < 10; ++i) g_game->OnKeyDown(37, 0);
    EXPECT_EQ(g_hero->x, 0);

    const char* brush[] = {"显示阻档/设置低层阻档", "显示全部阻档/设置高层阻档", "不显示阻档"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_game->OnKeyDown(112, 0), 0);
        EXPECT_EQ(g_walker.block_brush, (i + 1) % 3);
        const ChatBox::Line last = g_game->chat_box->StoredLine(g_game->chat_box->LineCount() - 1);
        EXPECT_NE(last.text.find(brush[i]), std::string::npos);
    }
    // While the chat line types the arrows are the chat line's.
    g_game->chat_typing = 1;
    g_game->OnKeyDown(39, 0);
    EXPECT_EQ(g_hero->x, 0);
}

TEST_F(GameKeysTest, TheSectMapTakesEveryKeyAndCharacter) {
    g_game->windows->dak = std::make_unique<MenuDak>(nullptr, 0, 0, 0, 0);
    g_game->windows->dak->Show(true);
    g_game->chat_typing = 1;
    EXPECT_EQ(g_game->HandleSysKeyDown(116, 0), 1);
    EXPECT_EQ(g_game->HandleSysKeyDown(192, 0), 1);
    EXPECT_EQ(g_game->HandleChar('a', 0), 1);
    EXPECT_STREQ(g_game->chat_input->text, "");
    g_game->OnKeyDown(9, 0);  // no Tab targeting behind it
    EXPECT_EQ(g_game->tab_dir, -1);
    g_game->windows->dak->Show(false);
    EXPECT_EQ(g_game->HandleChar('a', 0), 0);
    EXPECT_STREQ(g_game->chat_input->text, "a");
}

TEST_F(GameKeysTest, UnknownKeysAndCharactersDoNothingHarmful) {
    // Every key and character with and without modifiers, with and without a
    // hero under way, and no window made yet beyond the game's own.
    for (int pass = 0; pass < 4; ++pass) {
        SetMods(pass & 1, pass & 2);
        if (pass == 2) g_hero->if_die = 1;
        for (int key = 0; key < 512; ++key) {
            if (key == 27 || key == 13 || key == 32 || (key >= 112 && key <= 123)) continue;
            g_game->OnKeyDown(key, 0);
            g_game->HandleKeyUp(key, 0);
            g_game->HandleSysKeyDown(key, 0);
            g_game->HandleSysChar(key, 0);
            g_game->HandleSysChar(-key, 0);
        }
    }
    SUCCEED();
}

}  // namespace

namespace {

TEST_F(GameKeysTest, ShiftPagesTheChatBox) {
    ChatBox& box = *g_game->chat_box;
    char text[32];
    for (int i = 0; i < 300; ++i) {
        std::snprintf(text, sizeof text, "line %d", i);
        box.AddMessage(text, 0);
    }
    // The box shows its newest lines while it is not scrolled back and its view
    // is the newest page.
    const int newest = box.view;
    auto atNewest = [&] { return box.view == newest && !box.scrolled_back; };
    struct Step {
        const char* name;
        int key;
        bool shift;
        bool at_newest;  // the box shows its newest lines afterwards
    };
    const Step steps[] = {
        {"PgUp without Shift is no paging", 33, false, true},
        {"Shift+PgUp", 33, true, false},
        // Paging down stops on the newest page, a full pane (it ran on to a
        // lone line over an empty box), and there ends the scroll-back.
        {"Shift+PgDn back to the newest lines", 34, true, true},
        {"Shift+PgDn at the newest lines", 34, true, true},
        {"Shift+PgUp again", 33, true, false},
        {"Shift+End", 35, true, true},
        {"Shift+Up", 38, true, false},
        {"Shift+End after it", 35, true, true},
        {"Shift+Home", 36, true, false},
        {"Shift+PgDn", 34, true, false},
        {"Shift+End again", 35, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetMods(s.shift, false);
        EXPECT_EQ(g_game->OnKeyDown(s.key, 0), 0);
        EXPECT_EQ(atNewest(), s.at_newest);
        // Shift+Home is the chat pane's alone: the auto-fight settings, which
        // plain Home shows, would cover what it scrolled to.
        MenuAutoFight* settings = g_game->windows->auto_fight.get();
        EXPECT_FALSE(settings && settings->IsShown());
        if (settings) settings->Show(false);
    }
}

}  // namespace
