// The skill window: what its pages show for tables filled by records, the lines
// its clicks and hovers send, and binding by key (the uses, drags and unbinding
// the controls carry out: tests/control/SkillWindowTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/WCanvas.h"
#include "scene/PersonScene.h"
#include "scene/WalkDriver.h"
#include "support/RecordBuilder.h"
#include "ui/DescPopup.h"
#include "ui/ScrollBar.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/SkillWindowFixture.h"

namespace {

using Lines = std::vector<std::string>;

class SkillWindowTest : public SkillWindowOpenOn<SkillWindowFixture> {};

TEST_F(SkillWindowTest, GridGeometryLeavesGuttersAndTheThirdRowDead) {
    MenuSkill& s = Skills();
    struct Case {
        int page, dx, dy;
        bool key;
        int cell;
    } cases[] = {
        {MenuSkill::kSectPage, 14, 329, false, 0},      {MenuSkill::kSectPage, 46, 361, false, 0},
        {MenuSkill::kSectPage, 47, 340, false, -1},  // the gutter after 33 pixels
        {MenuSkill::kSectPage, 49, 340, false, 1},      {MenuSkill::kSectPage, 220, 395, false, 11},
        {MenuSkill::kSectPage, 30, 400, false, -1},  // third row: drawn, never hit
        {MenuSkill::kSectPage, 13, 340, false, -1},     {MenuSkill::kBasicPage, 16, 329, false, 0},
        {MenuSkill::kBasicPage, 50, 340, false, 1},  // 34-pixel pitch, no gutter
        {MenuSkill::kBasicPage, 49, 340, false, 0},     {MenuSkill::kBasicPage, 220, 340, false, -1},
        {MenuSkill::kBasicPage, 49, 340, true, 1},  // keys use the sect geometry
        {MenuSkill::kAssistantPage, 47, 340, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        s.SetPage(c.page);
        EXPECT_EQ(s.GridCellAt(c.dx, c.dy, c.key), c.cell);
    }
}

// A crafting category on the assistant page opens the crafting window on that
// craft; other groups leave it alone.
TEST_F(SkillWindowTest, CraftGroupOpensTheCraftingWindowOnItsCraft) {
    MenuSkill& s = Skills();
    Feed85(300, 3, "机关");
    Feed85(302, 1, "Herbs");
    Feed85(303, 1, "Nothing");
    s.assistant.groups[0].craft_flag = 1;
    s.assistant.groups[2].craft_flag = 1;  // a category the crafting window does not know
    s.SetPage(MenuSkill::kAssistantPage);
    struct Case {
        int row;
        bool shown;
        int craft_index;
    } cases[] = {{1, false, -1}, {0, true, 1}, {2, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        if (g_game->windows->compound) g_game->windows->compound->Show(false);
        EXPECT_EQ(s.OnLButtonDown(0, RowPoint(c.row)), 0);
        EXPECT_EQ(s.assistant.selected, c.row);
        MenuCompoundWnd* craft = g_game->windows->compound.get();
        ASSERT_EQ(craft != nullptr && craft->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(craft->craft_index, c.craft_index);
        }
    }
}

TEST_F(SkillWindowTest, PagesShowTheirRecordsAndTabsSwitchThem) {
    MenuSkill& s = Skills();
    Feed83(123, 5, "Sword");
    Feed83(124, 150, "Fist");
    Feed85(300, 3, "Herbs");
    Feed85(301, 1, "神游");  // never listed on the assistant page
    Feed80(1231, 2, 1, 4, "Slash");
    Feed80(1232, 0, 0, 0, "Thrust");
    Feed80(3001, 1, 0, 0, "Pick");
    Feed80(7, 11, 0, 0, "Sit");
    EXPECT_EQ(s.sect.groups[0].skills[1].id, 1232);
    EXPECT_EQ(s.assistant.groups[1].id, 0);

    struct Tab {
        int dx, page;
    } tabs[] = {{80, MenuSkill::kAssistantPage}, {130, MenuSkill::kBasicPage}, {30, MenuSkill::kSectPage}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.dx);
        EXPECT_EQ(s.OnLButtonDown(0, Point(s.x + t.dx, s.y + 40)), 1);
        EXPECT_EQ(s.page, t.page);
        EXPECT_EQ(s.sect_bar->IsEnabled(), t.page == MenuSkill::kSectPage);
        EXPECT_EQ(s.assistant_bar->IsEnabled(), t.page == MenuSkill::kAssistantPage);
    }
    // The second group row selects group 1; an empty row selects nothing.
    EXPECT_EQ(s.OnLButtonDown(0, RowPoint(1)), 0);
    EXPECT_EQ(s.sect.selected, 1);
    s.OnLButtonDown(0, RowPoint(5));
    EXPECT_EQ(s.sect.selected, 1);

    // Without sets the basic page shows the actions in order; with a set, the set's.
    EXPECT_FALSE(s.HasSets());
    EXPECT_EQ(s.BasicCellAction(0), 0);
    std::vector<uint8_t> set = RecordBuilder::Short(165).U8(5).U8(2).U16(9).U16(7).U8(3).Raw("Set").Build();
    Feed80(9, 13, 0, 0, "Throw");
    s.AddSkillSet(RecordView(set.data(), set.size()).Sub(3));
    EXPECT_TRUE(s.HasSets());
    EXPECT_EQ(s.BasicCellAction(0), 1);  // id 9 is action entry 1
    EXPECT_EQ(s.BasicCellAction(1), 0);
    EXPECT_EQ(s.BasicCellAction(2), -1);

    // Drawing each page with its records does not fail (headless canvas).
    WCanvas canvas(800, 600);
    for (int p : {0, 1, 2}) {
        s.SetPage(p);
        s.Draw(&canvas);
    }
}

TEST_F(SkillWindowTest, FollowActionTakesOnlyTeamMembers) {
    Person* other = AddPerson(0, 5, 22, 22, 1);
    other->is_trans = 1;
    g_personScene.hover_person = other;
    g_walkDriver.follow_id = 99;
    Skills().UseSkill(0);
    EXPECT_EQ(g_walkDriver.follow_id, 99);  // "you can only follow team members"
    other->is_player = 2;
    Skills().UseSkill(0);
    EXPECT_EQ(g_walkDriver.follow_id, other->real_id);
    EXPECT_EQ(g_walkDriver.follow_person, other);
    g_personScene.hover_person = nullptr;
    Skills().UseSkill(0);
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillWindowTest, FunctionKeysBindTheCellUnderThePointer) {
    MenuSkill& s = Skills();
    Feed83(123, 5, "Sword");
    Feed80(1231, 3, 0, 0, "Slash");
    g_game->bound_number = 2;
    MouseAt(CellPoint(0));
    EXPECT_EQ(s.OnKeyDown(0x72, 0), 0);  // F3 on key page 2: slot 22
    EXPECT_EQ(s.key_slots[22].id, 1231);
    EXPECT_EQ(s.key_slots[22].pos, 1);
    EXPECT_EQ(s.key_slots[22].type, 0);
    EXPECT_EQ(Sent(), Lines{"key 23 1231\r\n"});
    MouseAt(CellPoint(4));  // an empty cell empties the slot
    EXPECT_EQ(s.OnKeyDown(0x72, 0), 0);
    EXPECT_TRUE(s.key_slots[22].Empty());
    EXPECT_EQ(Sent(), Lines{"key 23 0\r\n"});
    MouseAt(Point(s.x + 100, s.y + 100));  // not over the grid: passed on
    EXPECT_EQ(s.OnKeyDown(0x72, 0), 1);
    EXPECT_TRUE(Sent().empty());

    // The shortcut bar's keys bind its slots the same way.
    MouseAt(CellPoint(0));
    EXPECT_EQ(s.OnKeyDown('Q', 0), 0);
    EXPECT_EQ(Bar().kind[0], ShortcutBar::kSkill);
    EXPECT_EQ(Bar().id[0], 1231);
    EXPECT_EQ(Sent(), Lines{"key 41 1231\r\n"});
    MouseAt(CellPoint(3));
    s.OnKeyDown('Q', 0);
    EXPECT_EQ(Bar().kind[0], ShortcutBar::kEmpty);
    EXPECT_EQ(Sent(), Lines{"key 41 0\r\n"});
    EXPECT_EQ(s.OnKeyDown('Z', 0), 1);  // the pet slots take no skills

    // An action of the basic page beyond the binder's first entries still binds.
    s.SetPage(MenuSkill::kBasicPage);
    for (int i = 0; i < 15; ++i) Feed80(10 + i, 11, 0, 0, "a");
    g_game->bound_number = 0;
    MouseAt(Point(s.x + 14 + 35 * 1 + 5, s.y + 329 + 34 + 5));  // cell 7 in the sect geometry
    s.OnKeyDown(0x70, 0);
    EXPECT_EQ(s.key_slots[0].id, 17);
    EXPECT_EQ(s.key_slots[0].pos, 8);
    EXPECT_EQ(Sent(), Lines{"key 1 17\r\n"});
}

TEST_F(SkillWindowTest, DescriptionsAreAskedOnHoverAtMostEveryTenSeconds) {
    MenuSkill& s = Skills();
    Feed83(123, 5, "Sword");
    Feed80(1231, 3, 0, 0, "Slash");
    const LPARAM p = CellPoint(0);
    EXPECT_EQ(s.OnHover(int(p & 0xFFFF), int(p >> 16)), 0);
    EXPECT_EQ(Sent(), Lines{"desc pf 1231\r\n"});
    EXPECT_EQ(g_game->desc_popup->subject, &s);
    EXPECT_EQ(g_game->desc_popup->slot, 1);
    const long now = long(std::time(nullptr));
    struct Case {
        long age;
        bool asked;
    } cases[] = {{5, false}, {11, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        std::snprintf(s.sect.groups[0].skills[0].desc, sizeof s.sect.groups[0].skills[0].desc, "X%ld", now - c.age);
        s.OnHover(int(p & 0xFFFF), int(p >> 16));
        EXPECT_EQ(Sent().size(), c.asked ? 1u : 0u);
    }
    // The group list asks for group texts.
    EXPECT_EQ(s.OnHover(s.x + 40, s.y + 55), 0);
    EXPECT_EQ(Sent(), Lines{"desc skl 123\r\n"});
    // A text that arrived is what the popup shows.
    std::snprintf(s.sect.groups[0].skills[0].desc, sizeof s.sect.groups[0].skills[0].desc, "%s", "A cut.");
    DescPopup::Description d;
    EXPECT_TRUE(s.DescribeSlot(1, d));
    EXPECT_STREQ(d.text, "A cut.");
    EXPECT_FALSE(s.DescribeSlot(99, d));
}

TEST_F(SkillWindowTest, OpenResetsTheWindowAndTheLevelCapFollowsTheLifeValue) {
    struct Case {
        int life, cap;
    } cases[] = {{0, 130}, {2, 150}, {1, 140}, {-3, 140}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        g_hero->iLife = c.life;
        Skills().SetPage(MenuSkill::kBasicPage);
        Skills().Open(0);
        EXPECT_EQ(Skills().level_cap, c.cap);
        EXPECT_EQ(Skills().page, MenuSkill::kSectPage);
        EXPECT_FALSE(Skills().IsShown());
    }
}

}  // namespace
