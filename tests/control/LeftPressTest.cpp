// The left press on the game screen: the lines it sends, the key-slot strip,
// drops from the cursor, the release handlers, Ctrl+C (which step takes it,
// the quit dialog among them: tests/frontend/game/LeftPressTest.cpp).
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "LeftPressFixture.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "scene/HeldItem.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WindowStack.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/EditBox.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuTutorial.h"
#include "windows/social/MenuDak.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"

namespace {

using Lines_ = std::vector<std::string>;

class LeftPressTest : public LeftPressFixtureOn<ControlFixture> {};

// A storage entry whose drag ended without a drop (the cursor carries nothing)
// shows in its cell again on the next press, which walks on; one still carried
// stays marked for the drop, and a press on the ground only ends that drag.
TEST_F(LeftPressTest, AStorageEntryLeftMarkedShowsAgainOnThePress) {
    auto& pawn = g_game->windows->pawn;
    pawn = std::make_unique<MenuPawn>(nullptr, 0, 0, 0, 0);
    struct Case {
        const char* name;
        int mode;
        int x, y;
        int held, slot;
        int result;
        size_t walks;
        int mode_after;
    };
    const Case cases[] = {
        {"dragged onto the ground: the drag ends, no walk", 23, 432 + 2 * 48, 304, 0, -1, 1, 0, 0},
        {"no drag: the press walks", 0, 432 + 2 * 48, 304, 0, -1, 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walks.clear();
        pawn->entries[2].number = 3;
        pawn->entries[2].held = 1;
        pawn->SetSelectedSlot(2);
        g_game->cursor->SetMode(c.mode);
        EXPECT_EQ(Press(c.x, c.y), c.result);
        EXPECT_EQ(pawn->entries[2].held, c.held);
        EXPECT_EQ(pawn->selected_slot, c.slot);
        EXPECT_EQ(walks.size(), c.walks);
        if (c.mode_after >= 0) {
            EXPECT_EQ(g_game->cursor->mode, c.mode_after);
        }
        EXPECT_EQ(Lines(), Lines_{});
        g_game->HandleLButtonUp(0, Point(c.x, c.y));
    }
    // Carried onto a window, the entry stays marked: the window's drop needs it.
    PressWindow w(100, 100, 50, 50);
    w.shown = true;
    g_game->window_stack[0] = &w;
    g_game->window_count = 1;
    pawn->entries[2].held = 1;
    pawn->SetSelectedSlot(2);
    g_game->cursor->SetMode(23);
    Press(120, 120);
    EXPECT_EQ(w.presses, 1);
    EXPECT_EQ(pawn->selected_slot, 2);
    g_game->window_count = 0;
}

// The tutorial assistant in a capturing state takes the left press and the
// release on its figure, and when not hidden (state 3) the right press; with
// the figure off it takes nothing and the press goes on to the window under it.
TEST_F(LeftPressTest, ATutorialFigureThatCapturesTakesThePointer) {
    MenuTutorial& t = *g_game->windows->tutorial;
    t.figure_x = 400;  // over open ground, clear of the head-up display
    t.figure_y = 250;
    PressWindow w(t.figure_x, t.figure_y, 40, 50);
    w.shown = true;
    g_game->window_stack[0] = &w;
    g_game->window_count = 1;
    struct Case {
        int state, enabled;
        bool taken, right;  // the left button's press and release; the right press
    };
    const Case cases[] = {{1, 1, true, true}, {3, 1, false, false}, {0, 1, false, true}, {1, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.enabled);
        t.state = c.state;
        t.enabled = uint8_t(c.enabled);
        w.presses = 0;
        const LPARAM on = Point(t.figure_x + 10, t.figure_y + 10);
        EXPECT_EQ(Press(t.figure_x + 10, t.figure_y + 10), 1);
        EXPECT_EQ(w.presses, c.taken ? 0 : 1);
        EXPECT_EQ(t.capture, c.taken ? 1 : 0);
        g_game->HandleLButtonUp(0, on);
        EXPECT_EQ(t.capture, 0);
        // A right press on the figure, with no window under it: any state but
        // the hidden one.
        g_game->window_count = 0;
        EXPECT_EQ(g_game->OnRButtonDown(0, on), c.right ? 1 : 0);
        g_game->window_count = 1;
        g_game->HandleRButtonUp(0, on);
    }
    t.state = 3;
    t.enabled = 0;
    g_game->window_count = 0;
}

TEST_F(LeftPressTest, ThePressPointIsKeptUntilTheRelease) {
    Press(300, 200);
    EXPECT_EQ(g_mouseDown, 1);
    EXPECT_EQ(g_pressX, 300);
    EXPECT_EQ(g_pressY, 200);
    g_game->HandleLButtonUp(0, Point(300, 200));
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(g_pressX, -1);
    EXPECT_EQ(g_pressY, -1);
}

TEST_F(LeftPressTest, AnOpenPopupMenuTakesThePressBeforeTheWindows) {
    window = std::make_unique<PressWindow>(0, 0, 800, 500);
    window->Show(true);
    PopupMenu menu(window.get(), 1);
    int chosen = 0;
    menu.AddItem("one", 7, [&](int v) { chosen = v; });
    ASSERT_GE(menu.ShowAt(100, 100), 0);
    // Without the frame pictures the menu has no size of its own.
    menu.width = 100;
    menu.row_height = 20;
    menu.OnMouseMove(0, Point(110, 105));
    EXPECT_EQ(Press(110, 105), 1);
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(window->presses, 0);
    // Closed now: the next press reaches the window.
    EXPECT_EQ(Press(110, 105), 1);
    EXPECT_EQ(window->presses, 1);
}

TEST_F(LeftPressTest, TheTargetFrameAttacksTheTargetAndLeavesThePressOpen) {
    Person* monster = Put(0, 0x2a, 1, 0);
    g_targetPerson = monster;
    g_targetId = 0x2a;
    EXPECT_EQ(Press(400, 20), 0);
    EXPECT_EQ(g_walker.attack_target_id, 0x2a);
    EXPECT_EQ(g_walker.walk_target, 0x2a);
    EXPECT_TRUE(walks.empty());
    // Without a valid target the frame is plain ground.
    g_targetId = -1;
    g_walker.attack_target_id = 0;
    Press(400, 20);
    EXPECT_EQ(g_walker.attack_target_id, 0);
}

TEST_F(LeftPressTest, CtrlPressOnASkillSlotMakesItTheAutomaticSlot) {
    MenuSkill& skills = Skills();
    skills.key_slots[3].id = 301;
    skills.key_slots[3].pos = 102;
    SetMods(false, true);
    const int x = 2 + 3 * 35 + 10, y = 570;
    EXPECT_EQ(Press(x, y), 1);
    EXPECT_EQ(Lines(), (Lines_{"key 100 3\r\n"}));
    EXPECT_EQ(g_game->auto_slot_on, 1);
    EXPECT_EQ(g_game->auto_slot, 3);
    // Again: the automatic slot is let go and the press goes on (the HUD takes it).
    EXPECT_EQ(Press(x, y), 1);
    EXPECT_EQ(g_game->auto_slot_on, 0);
    EXPECT_EQ(g_game->auto_slot, -1);
    EXPECT_TRUE(Lines().empty());
    // Refused in a stall for any skill but the stall's own.
    g_roleAttr->stall_open = 1;
    EXPECT_EQ(Press(x, y), 0);
    EXPECT_EQ(g_game->auto_slot_on, 0);
}

TEST_F(LeftPressTest, ShiftPicksUpAKeySlotAndAPressOnTheMapEmptiesIt) {
    MenuSkill& skills = Skills();
    skills.key_slots[12].id = 2001;  // a skill (ids above 1000)
    skills.key_slots[12].pos = 305;
    skills.key_slots[13].item_icon = 77;  // an item
    std::snprintf(skills.key_slots[13].item_name, sizeof skills.key_slots[13].item_name, "%s", "Potion");
    g_game->bound_number = 1;  // the second page: slots 10..19
    SetMods(true, false);
    EXPECT_EQ(Press(2 + 2 * 35 + 5, 570), 1);
    EXPECT_EQ(g_game->cursor->mode, 20);
    EXPECT_STREQ(g_game->cursor->command, "13");
    EXPECT_EQ(g_game->cursor->drag_id, 2001);  // the skill carried by its id
    EXPECT_EQ(Press(2 + 3 * 35 + 5, 570), 1);  // another slot: the two trade places
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_EQ(g_game->key_drag_done, 1);
    EXPECT_EQ(Lines(), (Lines_{"key 13 Potion\r\n", "key 14 2001\r\n"}));
    EXPECT_EQ(skills.key_slots[13].id, 2001);
    EXPECT_EQ(skills.key_slots[12].item_icon, 77);

    EXPECT_EQ(Press(2 + 2 * 35 + 5, 570), 1);  // the item, now in slot 13
    EXPECT_EQ(g_game->cursor->mode, 19);
    EXPECT_STREQ(g_game->cursor->command, "13");
    EXPECT_EQ(g_game->cursor->drag_id, 77);
    EXPECT_TRUE(g_game->windows->item_wnd && g_game->windows->item_wnd->IsShown());

    // A picked-up skill slot dropped on the map is emptied.
    SetMods(false, false);
    g_game->cursor->SetMode(20, "13");
    EXPECT_EQ(Press(432 + 3 * 48, 200), 0);
    EXPECT_EQ(Lines(), (Lines_{"key 13 0\r\n"}));
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_TRUE(walks.empty());  // the drop does not walk
    // A number out of 1..40 is refused.
    g_game->cursor->SetMode(22, "41");
    Press(432 + 3 * 48, 200);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(LeftPressTest, ABagItemDroppedOnTheMapAsksForTheAmountOfAPile) {
    GiveBagItem(4, 0xbeef, 1, 9, "stone");
    GiveBagItem(5, 0xcafe, 5, 10, "herb");
    GiveBagItem(100, 0xf00d, 1, 11, "helm");  // worn
    struct Case {
        const char* command;
        Lines_ lines;
        int dialog_max;  // -1: no dialog
    };
    const Case cases[] = {
        {"9 48879 4 stone", {"drop beef#1\r\n"}, -1},
        {"10 51966 5 herb", {}, 5},
        {"10 12345 5 gone", {}, -1},    // not in the bag: the press goes on to the map
        {"11 61453 100 helm", {}, -1},  // a worn item is not dropped
        {"9 48879 stone", {}, -1},      // not the carry text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_game->windows->input_count.reset();
        g_game->cursor->SetMode(16, c.command);
        Press(432 + 3 * 48, 200);
        EXPECT_EQ(Lines(), c.lines);
        if (c.dialog_max < 0) {
            EXPECT_FALSE(g_game->windows->input_count && g_game->windows->input_count->IsShown());
        } else {
            ASSERT_TRUE(g_game->windows->input_count);
            EXPECT_TRUE(g_game->windows->input_count->IsShown());
            g_game->windows->input_count->SetCount(99);
            EXPECT_EQ(g_game->windows->input_count->Amount(), c.dialog_max);
            EXPECT_EQ(g_game->drop_item_id, 0xcafe);
        }
    }
}

TEST_F(LeftPressTest, ACarriedItemOnTheKeyStripBindsOnlyAnItemOfTheBag) {
    MenuSkill& skills = Skills();
    GiveBagItem(3, 0x33, 2, 40, "Potion");
    GiveBagItem(98, 0x98, 1, 40, "Helm");  // worn, with the icon of the bound key below
    struct Case {
        const char* name;
        int slot;
        bool stale;  // the slot lost its item after the pick-up
        Lines_ lines;
    };
    const Case cases[] = {
        {"a bag item", 3, false, {"key 3 0\r\n", "key 6 Potion\r\n"}},
        {"a worn item", 98, false, {}},
        {"a bag item gone meanwhile", 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->bound_number = 0;
        for (auto& k : skills.key_slots) k = MenuSkill::KeySlot{};
        skills.key_slots[2].item_icon = 40;  // key 3 holds the same kind of item
        std::snprintf(skills.key_slots[2].item_name, sizeof skills.key_slots[2].item_name, "%s", "Potion");
        GiveBagItem(3, 0x33, 2, 40, "Potion");
        CarryItem(*g_game->cursor, *g_game->item_bag, c.slot);
        if (c.stale) g_game->item_bag->id[3] = 0;
        EXPECT_EQ(Press(2 + 5 * 35 + 5, 570), 1);  // key 6
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(g_game->cursor->mode, 0);
        EXPECT_EQ(skills.key_slots[2].item_icon, c.lines.empty() ? 40 : 0);  // another key stays bound
    }
}

TEST_F(LeftPressTest, AShopItemReleasedOverTheBagAsksHowManyToBuy) {
    g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    MenuItemWnd& items = *g_game->windows->item_wnd;
    items.SetPos(500, 100);
    items.w = 200;
    items.h = 300;
    items.Show(true);
    g_game->cursor->SetMode(32);
    EXPECT_EQ(g_game->HandleLButtonUp(0, Point(700, 400)), 1);  // the corner is inside
    EXPECT_EQ(g_game->cursor->mode, 0);
    ASSERT_TRUE(g_game->windows->input_count);
    MenuInputCount& dialog = *g_game->windows->input_count;
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Amount(), 1);
    dialog.SetCount(100);
    EXPECT_EQ(dialog.Amount(), 30);

    // The answer buys the good the drag began on, from the shop as it was then;
    // a stall's grid empties (it sends its goods again).
    auto& buy = g_game->windows->buy;
    buy = std::make_unique<MenuBuy>(nullptr, 0, 0, 0, 0);
    buy->kind = 1;
    buy->drag_kind = 1;
    buy->drag_owner = 4321;
    buy->drag_index = 2;
    buy->number_goods[2] = 3;
    buy->goods_count = 3;
    buy->total = 10;
    g_roleAttr->cash = 100;
    Lines();
    dialog.SetCount(4);
    dialog.InputCountConfirm();
    EXPECT_EQ(Lines(), (Lines_{"buy 4321 3 4\r\n"}));
    EXPECT_EQ(buy->goods_count, 0);

    // Released elsewhere the drag just ends.
    dialog.Show(false);
    g_game->cursor->SetMode(32);
    g_game->cursor->drag_id = 5;
    g_game->HandleLButtonUp(0, Point(100, 100));
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_EQ(g_game->cursor->drag_id, 0);
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(LeftPressTest, CursorCommandsOnAPersonSendTheirLines) {
    Person* monster = Put(0, 0x1f, 1, 0);
    Person* player = Put(1, 0x20, 2, 0);
    player->is_player = 1;
    struct Case {
        const char* name;
        int mode;
        const char* command;
        Person* target;
        Lines_ lines;
        int mode_after;
    };
    const Case cases[] = {
        {"a command on a monster names its id", 5, "steal", monster, {"steal 1f#\r\n"}, 68},
        {"on a player its real id", 8, "look", player, {"look 1032\r\n"}, 56},
        {"an invitation to a player", 4, "", player, {"team + 1032\r\n"}, 0},
        {"no invitation to a monster", 57, "", monster, {}, 57},
        {"the opening trade animation does nothing", 67, "exchange", player, {}, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->cursor->SetMode(c.mode, c.command);
        EXPECT_EQ(g_game->PressCursorCommandOn(c.target), 1);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(g_game->cursor->mode, c.mode_after);
    }
    EXPECT_EQ(g_game->PressCursorCommandOn(nullptr), 0);
}

TEST_F(LeftPressTest, SwappedButtonsLockTheHoveredPersonAndSendCellCommands) {
    g_walker.mouse_swap = 1;
    Person* monster = Put(0, 0x33, 1, 0);
    monster->PlaceAt(kHeroX + 1, kHeroY);
    EXPECT_EQ(Press(432 + 48, 304 - 30), 0);  // on its body
    EXPECT_TRUE(walks.empty());               // the left button does not walk
    EXPECT_EQ(g_selectedPerson, monster);
    EXPECT_EQ(g_game->locked_person, monster);
    EXPECT_EQ(g_game->target_locked, 1);

    g_personScene.hover_person = nullptr;
    g_game->cursor->SetMode(14, "fire 301");
    Press(432 + 2 * 48, 304 - 32);  // two cells east, one up
    EXPECT_EQ(Lines(), (Lines_{"fire 301 22,21\r\n"}));
    EXPECT_EQ(g_game->cursor->mode, 0);
    // The automatic walk's skill number is no cell command.
    g_game->cursor->SetMode(14, "fire 2216");
    Press(432 + 2 * 48, 304 - 32);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(LeftPressTest, CtrlCCopiesTheIdUnderThePointer) {
    Person* monster = Put(0, 0xab, 1, 0);
    Person* player = Put(1, 0x20, 2, 0);
    player->is_player = 1;
    struct Case {
        Person* hover;
        int trans;
        const char* copied;  // null: nothing copied
    };
    const Case cases[] = {
        {monster, 1, "ab#"},
        {player, 1, "1032"},
        {monster, 0, nullptr},  // not highlighted
        {nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied ? c.copied : "nothing");
        WClipboard_SetText("before");
        if (c.hover) c.hover->is_trans = c.trans;
        g_personScene.hover_person = c.hover;
        g_game->mouse_x = 700;
        g_game->mouse_y = 50;
        const int lines = g_game->chat_box->LineCount();
        g_game->chat_typing = 0;  // a typing chat line would copy its own text
        const int r = g_game->HandleChar(3, 0);
        if (c.copied) {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(WClipboard_GetText(), c.copied);
            ASSERT_EQ(g_game->chat_box->LineCount(), lines + 1);
            EXPECT_NE(g_game->chat_box->StoredLine(lines).text.find(c.copied), std::string::npos);
        } else {
            EXPECT_NE(r, -1);
            EXPECT_EQ(WClipboard_GetText(), "before");
            EXPECT_EQ(g_game->chat_box->LineCount(), lines);
        }
    }
}

TEST_F(LeftPressTest, CharactersReachTheChatLineOnlyWhileItTypes) {
    g_game->chat_typing = 0;
    g_game->HandleChar('k', 0);
    EXPECT_STREQ(g_game->chat_input->text, "");
    g_game->chat_typing = 1;
    g_game->HandleChar('k', 0);
    EXPECT_STREQ(g_game->chat_input->text, "k");
}

// A press on the idle chat line gives it the keyboard (taken from a focused
// edit box): the first word typed goes into it, not to the game's keys.
TEST_F(LeftPressTest, APressOnTheChatLineGivesItTheKeyboardFromTheFirstLetter) {
    EditBox box(nullptr, 0, 0, 100, 18, 0);
    SetEditFocus(&box, kEditKindBox);
    g_game->chat_typing = 0;
    const ChatInput& line = *g_game->chat_input;
    EXPECT_EQ(Press(line.geom.x + 20, line.geom.y + line.geom.h / 2), 1);
    EXPECT_EQ(g_game->chat_typing, 1);
    EXPECT_EQ(line.focused, 1);
    EXPECT_EQ(g_focusEdit, nullptr);
    for (const char c : std::string("Rooms are free")) {
        const int vkey = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
        g_game->OnKeyDown(WPARAM(vkey), 0);
        g_game->HandleChar(c, 0);
    }
    EXPECT_STREQ(line.text, "Rooms are free");
    EXPECT_TRUE(walks.empty());
}

TEST_F(LeftPressTest, PressesAndReleasesOutsideTheScreenDoNoHarm) {
    const int points[][2] = {{0, 0}, {799, 599}, {800, 600}, {65535, 65535}, {-1, -1}, {5000, 3}, {3, 5000}};
    for (int mods = 0; mods < 4; ++mods) {
        SetMods(mods & 1, mods & 2);
        for (int mode : {0, 2, 3, 5, 14, 16, 17, 19, 20, 21, 22, 23, 32, 34, 35, 63}) {
            for (const auto& p : points) {
                g_game->cursor->SetMode(mode, "1 2 3");
                g_game->cursor->drag_id = 99999;
                g_game->OnLButtonDown(MK_LBUTTON, Point(p[0], p[1]));
                g_game->OnMouseMove(MK_LBUTTON, Point(p[0], p[1]));
                g_game->HandleLButtonUp(0, Point(p[0], p[1]));
                g_game->HandleRButtonUp(0, Point(p[0], p[1]));
            }
        }
    }
    SUCCEED();
}

TEST_F(LeftPressTest, PlayTimeCountsTenthsFromTheLastUpdate) {
    struct Step {
        uint32_t advance;
        int expected;
    };
    g_game->play_time = 100;
    g_game->play_time_tick = g_fakeNow;
    const Step steps[] = {{99, 100}, {1, 101}, {1050, 111}, {0, 111}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        g_fakeNow += s.advance;
        g_game->AddElapsedPlayTime();
        EXPECT_EQ(g_game->play_time, s.expected);
    }
    // Across the clock's wrap.
    g_fakeNow = 0xFFFFFF00u;
    g_game->play_time_tick = g_fakeNow;
    g_fakeNow += 0x200;
    g_game->AddElapsedPlayTime();
    EXPECT_EQ(g_game->play_time, 111 + 5);
    // Each frame of the game screen keeps it going.
    g_fakeNow += 1000;
    WCanvas canvas(992, 728);
    g_game->Draw(&canvas);
    EXPECT_EQ(g_game->play_time, 116 + 10);
}

}  // namespace

namespace {

class ChatLinkTest : public LeftPressTest {
protected:
    // The y of a point on the shown row of the chat box's line holding `text`; -1 none.
    int RowY(const char* text) {
        ChatBox& box = *g_game->chat_box;
        for (int r = box.gap_rows + box.back_rows; r < box.page_rows; ++r) {
            int line = -1, upper = -1;
            const int y = box.geom.y + r * box.line_h + 2;
            if (box.HitTestLine(box.geom.x + 1, y, &line, &upper) && std::strstr(box.ring.Line(line) + 1, text))
                return y;  // byte 0 of a stored line is its marker
        }
        return -1;
    }
};

TEST_F(ChatLinkTest, ShiftPressOnAPlayerLinkStartsAWhisperAndOnAnItemLinkAsksForIt) {
    ChatBox& box = *g_game->chat_box;
    box.AddMessage("\t+255,Bob=77\t- and \t*65280,[Sword]=5,6,7\t/", 0);
    const int y = RowY("Bob");
    ASSERT_GE(y, 0);
    const int x = box.geom.x + 5;

    // Without Shift the link is not taken: the press reaches the ground.
    Press(x, y);
    EXPECT_STREQ(g_game->chat_input->text, "");
    SetMods(true, false);
    EXPECT_EQ(Press(x, y), 1);
    EXPECT_STREQ(g_game->chat_input->text, "/tell 77 ");
    EXPECT_EQ(g_game->chat_typing, 1);
    EXPECT_EQ(g_game->link_id, 77);
    EXPECT_STREQ(g_game->link_name, "Bob");

    // The item link: "Bob" and " and " before it, six pixels a character.
    Lines();
    g_game->cursor->SetMode(7);
    EXPECT_EQ(Press(box.geom.x + 18 + 30 + 3, y), 1);
    EXPECT_EQ(Lines(), (Lines_{"desc 5 6#\r\n"}));
    EXPECT_EQ(g_game->hint_box.shown, 1);
    EXPECT_EQ(g_game->desc_item, 6);
    EXPECT_NE(g_game->cursor->mode, 7);  // a plain mode is left
    // The same item again is not asked for twice.
    EXPECT_EQ(Press(box.geom.x + 18 + 30 + 3, y), 1);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ChatLinkTest, CtrlCOnALinesSenderCopiesItsNumber) {
    ChatBox& box = *g_game->chat_box;
    box.AddMessage("Ann\x1b]hello there", 4242);
    const int y = RowY("hello");
    ASSERT_GE(y, 0);
    struct Case {
        int x;
        const char* copied;
    };
    const Case cases[] = {{box.geom.x + 2, "4242"}, {box.geom.x + 200, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        WClipboard_SetText("before");
        g_game->mouse_x = c.x;
        g_game->mouse_y = y;
        const int r = g_game->HandleChar(3, 0);
        EXPECT_EQ(r == -1, c.copied != nullptr);
        EXPECT_EQ(WClipboard_GetText(), c.copied ? c.copied : "before");
    }
}

}  // namespace
