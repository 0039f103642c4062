// The skill window with the controls: the uses, key bindings and drags of its
// skills that the controls carry out (the shortcut bar's presses, the game
// screen's keys and the use of a skill).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/SkillFixture.h"
#include "net/RecordView.h"
#include "scene/GameCursor.h"
#include "scene/PersonScene.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "support/RecordBuilder.h"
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
    EXPECT_EQ(Cursor().drag_id, 1231);  // the skill's id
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
    EXPECT_EQ(Cursor().drag_id, 8);  // the action's id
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

// A removal record during a drag: the drag binds the skill or action it
// carries, wherever that now stands, or nothing once it is gone.
TEST_F(SkillWindowTest, ADragOutlivesARemovalByItsId) {
    MenuSkill& s = Skills();
    const auto removed = [](int id) {
        std::vector<uint8_t> rec = RecordBuilder::Short(80).U16(0xFFFF).U16(uint16_t(id)).Build();
        Skills().OnSkillMessage(RecordView(rec.data(), rec.size()));
    };
    struct Case {
        const char* what;
        bool action;
        int gone;       // the id removed during the drag
        int32_t bound;  // the id the drop binds; 0 nothing
        int32_t pos;    // the key slot's place then
    };
    const Case cases[] = {
        {"the skill before the dragged one", false, 1231, 1232, 1},
        {"the dragged skill", false, 1232, 0, 0},
        {"the action before the dragged one", true, 7, 8, 2},  // an action removed leaves its entry empty
        {"the dragged action", true, 8, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool on_bar : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (on_bar ? ", dropped on the bar" : ", on a key"));
            s.Open(0);
            s.Show(true);
            Bar().ClearSlot(12);
            Feed83(123, 5, "Sword");
            Feed80(1231, 3, 0, 0, "Slash");
            Feed80(1232, 3, 0, 0, "Thrust");
            Feed80(7, 11, 0, 0, "Sit");
            Feed80(8, 11, 0, 0, "Wave");
            s.SetPage(c.action ? MenuSkill::kBasicPage : MenuSkill::kSectPage);
            if (!c.action) s.sect.selected = 0;
            s.OnLButtonDown(0, CellPoint(1));  // Thrust, or Wave
            ASSERT_NE(Cursor().mode, 0);
            removed(c.gone);
            Sent();
            if (on_bar) {
                Bar().OnLButtonDown(0, SlotPoint(12));
                EXPECT_EQ(Bar().id[12], c.bound);
                EXPECT_EQ(c.bound ? (c.action ? Bar().row[12] + 1 : Bar().column[12] + 1) : 0, c.pos);
            } else {
                s.key_slots[4] = MenuSkill::KeySlot{};
                s.DropOnKeySlot(4);
                EXPECT_EQ(s.key_slots[4].id, c.bound);
                EXPECT_EQ(s.key_slots[4].pos, c.pos);
            }
            EXPECT_EQ(Sent().empty(), c.bound == 0);
            EXPECT_EQ(Cursor().mode, 0);
        }
    }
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
