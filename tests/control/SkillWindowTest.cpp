// The skill window with the controls: the uses, key bindings and drags of its
// skills that the controls carry out (the shortcut bar's presses, the game
// screen's keys and the use of a skill).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/SkillFixture.h"
#include "scene/GameCursor.h"
#include "scene/PersonScene.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/SkillWindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

class SkillWindowTest : public SkillWindowOpenOn<SkillFixture> {};

TEST_F(SkillWindowTest, DraggingBindsKeySlotsAndTheShortcutBar) {
    MenuSkill& s = Skills();
    Feed83(123, 5, "Sword");
    Feed80(1231, 3, 0, 0, "Slash");
    Feed80(1232, 0, 0, 0, "Unlearnt");
    EXPECT_EQ(s.OnLButtonDown(0, CellPoint(1)), 0);  // level 0: no drag
    EXPECT_EQ(Cursor().mode, 0);
    s.OnLButtonDown(0, CellPoint(0));
    EXPECT_EQ(Cursor().mode, MenuSkill::kCursorSkillDrag);
    EXPECT_EQ(Cursor().drag_id, 0);
    EXPECT_EQ(s.page_kind, 1);
    EXPECT_TRUE(s.DropOnKeySlot(4));
    EXPECT_EQ(s.key_slots[4].id, 1231);
    EXPECT_EQ(s.key_slots[4].pos, 1);
    EXPECT_EQ(Cursor().mode, 0);
    EXPECT_EQ(Sent(), Lines{"key 5 1231\r\n"});

    // The same drag dropped on the shortcut bar.
    s.OnLButtonDown(0, CellPoint(0));
    EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(12)), 1);
    EXPECT_EQ(Bar().id[12], 1231);
    EXPECT_EQ(Sent(), Lines{"key 53 1231\r\n"});

    // Actions drag as entries.
    s.SetPage(MenuSkill::kBasicPage);
    Feed80(7, 11, 0, 0, "Sit");
    Feed80(8, 11, 0, 0, "Wave");
    s.OnLButtonDown(0, CellPoint(1));
    EXPECT_EQ(Cursor().mode, MenuSkill::kCursorActionDrag);
    EXPECT_EQ(Cursor().drag_id, 1);
    EXPECT_TRUE(s.DropOnKeySlot(0));
    EXPECT_EQ(s.key_slots[0].id, 8);
    EXPECT_EQ(s.key_slots[0].pos, 2);
    EXPECT_EQ(Sent(), Lines{"key 1 8\r\n"});
    EXPECT_FALSE(s.DropOnKeySlot(0));  // no drag any more

    // A window drag dropped back on the window just ends.
    s.OnLButtonDown(0, CellPoint(0));
    EXPECT_EQ(s.OnLButtonDown(0, CellPoint(3)), 1);
    EXPECT_EQ(Cursor().mode, 0);
}

TEST_F(SkillWindowTest, RightClicksUseSkillsButNotCoolingOnesAndCloseBelow) {
    MenuSkill& s = Skills();
    Feed83(123, 5, "Sword");
    Feed80(1231, 3, 0, 0, "Slash");
    Feed80(1232, 3, 0, 6, "Cool");
    s.sect.groups[0].skills[0].level = 11;  // target kind none: "pf2"
    s.OnRButtonDown(0, CellPoint(0));
    s.OnRButtonDown(0, CellPoint(1));  // cooling down: nothing
    EXPECT_EQ(Sent(), Lines{"pf2 1231\r\n"});
    EXPECT_EQ(s.OnRButtonDown(0, CellPoint(5)), 0);  // empty cell: nothing
    EXPECT_TRUE(s.IsShown());
    s.OnRButtonDown(0, Point(s.x + 100, s.y + 420));  // the lower part outside the grid
    EXPECT_FALSE(s.IsShown());

    // The basic page uses actions by their target kind.
    s.Show(true);
    s.SetPage(MenuSkill::kBasicPage);
    Feed80(7, 99, 0, 0, "Wave");  // entry 0: the follow action
    Feed80(8, 11, 0, 0, "Sit");
    s.OnRButtonDown(0, CellPoint(1));
    EXPECT_EQ(Sent(), Lines{"pf2 8\r\n"});
}

TEST_F(SkillWindowTest, DroppingKeySlotsAndBarSlotsOnTheWindowUnbindsThem) {
    MenuSkill& s = Skills();
    s.key_slots[4].id = 12;
    s.key_slots[4].pos = 1;
    Cursor().SetMode(20, "5");
    EXPECT_EQ(s.OnLButtonDown(0, Point(s.x + 100, s.y + 300)), 1);
    EXPECT_TRUE(s.key_slots[4].Empty());
    EXPECT_EQ(Cursor().mode, 0);
    EXPECT_EQ(Sent(), Lines{"key 5 0\r\n"});
    Cursor().SetMode(22, "77");  // out of range: nothing
    s.OnLButtonDown(0, Point(s.x + 100, s.y + 300));
    EXPECT_TRUE(Sent().empty());

    Bar().kind[3] = ShortcutBar::kAction;
    Bar().id[3] = 9;
    Cursor().SetMode(34);
    Cursor().drag_id = 3;
    EXPECT_EQ(s.OnLButtonDown(0, Point(s.x + 100, s.y + 300)), 1);
    EXPECT_EQ(Bar().kind[3], ShortcutBar::kEmpty);
    EXPECT_EQ(Sent(), Lines{"key 44 0\r\n"});
}

}  // namespace
