// The pet command bar: which companions a command reaches, the lines it sends,
// the skill slots (casting, auto-cast, cooldowns, description requests) and its
// place on the screen (its Ctrl keys: tests/control/PetCmdTest.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InputState.h"
#include "scene/GameCursor.h"
#include "scene/ShortcutBar.h"
#include "support/FakeClock.h"
#include "ui/DescPopup.h"
#include "ui/UiImageButton.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/PetFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PetCmdTest : public PetCmdFixtureOn<WindowsFixture> {};

TEST_F(PetCmdTest, ShownExactlyWhileThereAreCompanions) {
    bar->SyncWithPets();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->selector_count, 0);
    PutCompanion(0, 0xa1, 1, 2, 3);
    PutCompanion(1, 0xb2, 1, 2, 3);
    g_roleAttr->selected_pet = 99;
    bar->SyncWithPets();
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->selector_count, 3);
    EXPECT_EQ(bar->selected_selector, bar->all_selector.get());
    g_roleAttr->pet_count = 0;
    bar->SyncWithPets();
    EXPECT_FALSE(bar->IsShown());
}

TEST_F(PetCmdTest, CommandsReachTheSelectedCompanions) {
    struct Case {
        const char* name;
        int selected;
        void (*command)(MenuPetCmd&);
        Lines lines;
    };
    const Case cases[] = {
        {"nothing selected", -1, [](MenuPetCmd& b) { b.OnPetCmdWait(); }, {}},
        {"wait, one", 1, [](MenuPetCmd& b) { b.OnPetCmdWait(); }, {"pet b2# 22 77\r\n"}},
        {"wait, all",
         99,
         [](MenuPetCmd& b) { b.OnPetCmdWait(); },
         {"pet a1# 12 77\r\n", "pet b2# 22 77\r\n", "pet c3# 32 77\r\n"}},
        {"follow, one", 2, [](MenuPetCmd& b) { b.OnPetCmdFollow(); }, {"pet c3# 31 77\r\n"}},
        {"follow alt, all",
         99,
         [](MenuPetCmd& b) { b.OnPetCmdFollowAlt(); },
         {"pet a1# 11\r\n", "pet b2# 21\r\n", "pet c3# 31\r\n"}},
        {"wait alt, one", 0, [](MenuPetCmd& b) { b.OnPetCmdWaitAlt(); }, {"pet a1# 12\r\n"}},
        {"attack mode", 0, [](MenuPetCmd& b) { b.OnPetCmdModeAttack(); }, {"pet a1# mode 1\r\n"}},
        {"defend mode, all",
         99,
         [](MenuPetCmd& b) { b.OnPetCmdModeDefend(); },
         {"pet a1# mode 2\r\n", "pet b2# mode 2\r\n", "pet c3# mode 2\r\n"}},
        {"passive mode", 2, [](MenuPetCmd& b) { b.OnPetCmdModePassive(); }, {"pet c3# mode 0\r\n"}},
        {"selection beyond the list", 3, [](MenuPetCmd& b) { b.OnPetCmdWait(); }, {}},
    };
    ThreeCompanions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_roleAttr->selected_pet = c.selected;
        c.command(*bar);
        EXPECT_EQ(Sent(), c.lines);
    }
}

TEST_F(PetCmdTest, StatesAndModesFollowTheCommands) {
    ThreeCompanions();
    g_roleAttr->selected_pet = 99;
    bar->OnPetCmdWaitAlt();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_roleAttr->pets[i][companion::kState], 3);
    bar->OnPetCmdWait();  // the plain wait leaves the states alone
    g_roleAttr->selected_pet = 1;
    bar->OnPetCmdFollow();
    EXPECT_EQ(g_roleAttr->pets[1][companion::kState], 2);
    EXPECT_EQ(g_roleAttr->pets[0][companion::kState], 3);
    bar->OnPetCmdModeDefend();
    EXPECT_EQ(g_roleAttr->pets[1][companion::kMode], 2);
}

TEST_F(PetCmdTest, AttackNeedsALiveSelectedTarget) {
    ThreeCompanions();
    g_roleAttr->selected_pet = 99;
    Person* monster = AddPerson(0, 0x3f, 0);
    Person* player = AddPerson(1, 0x40, 1);
    struct Case {
        const char* name;
        Person* target;
        int selectedId;
        uint8_t dead;
        Lines lines;
    };
    const Case cases[] = {
        {"none", nullptr, -1, 0, {}},
        {"monster", monster, 0x3f, 0, {"pet a1# 10 3f#\r\n", "pet b2# 20 3f#\r\n", "pet c3# 30 3f#\r\n"}},
        {"player by real id", player, 0x40, 0, {"pet a1# 10 1064\r\n", "pet b2# 20 1064\r\n", "pet c3# 30 1064\r\n"}},
        {"dead", monster, 0x3f, 1, {}},
        {"id changed", monster, 0x77, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_selectedPerson = c.target;
        g_selectedId = c.selectedId;
        monster->if_die = c.dead;
        bar->OnPetCmdAttack();
        EXPECT_EQ(Sent(), c.lines);
    }
}

TEST_F(PetCmdTest, ButtonsClickOnReleaseAndSelectorsSelect) {
    ThreeCompanions();
    for (auto& sel : bar->selectors) sel->geom.w = 10, sel->geom.h = 18;  // as their pictures size them
    // The third companion's selector, then the wait button: left press and release.
    const MenuPetCmd& b = *bar;
    auto click = [this](UiButton* control) {
        const LPARAM p = Point(bar->x + control->geom.x + 2, bar->y + control->geom.y + 2);
        EXPECT_EQ(bar->OnLButtonDown(0, p), 1);
        EXPECT_EQ(bar->OnLButtonUp(0, p), 1);
    };
    click(b.selectors[2].get());
    EXPECT_EQ(g_roleAttr->selected_pet, 2);
    EXPECT_EQ(b.selected_selector, b.selectors[2].get());
    click(b.wait.get());
    EXPECT_EQ(Sent(), Lines{"pet c3# 32 77\r\n"});
    // The fourth selector is not offered with three companions.
    const LPARAM fourth = Point(bar->x + b.selectors[3]->geom.x + 2, bar->y - 18);
    bar->OnLButtonDown(0, fourth);
    bar->OnLButtonUp(0, fourth);
    EXPECT_EQ(g_roleAttr->selected_pet, 2);
    // Right click on the wait button: the wait without the player's number.
    const LPARAM waitPoint = Point(bar->x + b.wait->geom.x + 2, bar->y + 3);
    EXPECT_EQ(bar->OnRButtonDown(0, waitPoint), 1);
    EXPECT_EQ(bar->OnRButtonUp(0, waitPoint), 1);
    EXPECT_EQ(Sent(), Lines{"pet c3# 32\r\n"});
    EXPECT_EQ(g_roleAttr->pets[2][companion::kState], 3);
}

TEST_F(PetCmdTest, SlotsTakeTheUsableSkillsInOrder) {
    PetRecord& pet = ActiveOwnPet();
    PutSkill(pet, 0, 5000, 2);   // not a pet command skill
    PutSkill(pet, 1, 74130, 2);  // usable
    PutSkill(pet, 2, 74001, 1);
    PutSkill(pet, 3, 74141, 2);  // just past the first range
    PutSkill(pet, 4, 74243, 3);
    PutSkill(pet, 5, 74223, 3);  // a fourth: no slot left
    bar->LoadSkillSlots();
    EXPECT_EQ(bar->slot_skill[0], 1);
    EXPECT_EQ(bar->slot_skill[1], 2);
    EXPECT_EQ(bar->slot_skill[2], 4);
    active = -1;
    bar->LoadSkillSlots();
    for (int s = 0; s < 3; ++s) EXPECT_EQ(bar->slot_skill[s], -1);
}

TEST_F(PetCmdTest, SkillPressByTargetKind) {
    PetRecord& pet = ActiveOwnPet();
    Person* monster = AddPerson(0, 0x3f, 0);
    Person* player = AddPerson(1, 0x40, 1);
    struct Case {
        const char* name;
        int kind;
        Person* selected;
        Lines lines;
        int cursorMode;
        const char* command;
    };
    const Case cases[] = {
        {"person, monster selected", 1, monster, {"pf5 74001 3f#\r\n"}, 0, ""},
        {"person, player selected", 1, player, {"pf5 74001 1064\r\n"}, 0, ""},
        {"person, nobody selected", 1, nullptr, {}, 2, "pf5 74001"},
        {"no target", 2, nullptr, {"pf5 74001\r\n"}, 0, ""},
        {"map cell", 3, monster, {}, 14, "pf5 74001"},
        {"unknown kind", 7, monster, {}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSkill(pet, 0, 74001, c.kind);
        bar->LoadSkillSlots();
        g_game->cursor->SetMode(0, "");
        Select(c.selected);
        EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(0)), 1);
        EXPECT_EQ(Sent(), c.lines);
        EXPECT_EQ(g_game->cursor->mode, c.cursorMode);
        EXPECT_STREQ(g_game->cursor->command, c.command);
    }
}

TEST_F(PetCmdTest, SkillPressesThatDoNothing) {
    PetRecord& pet = ActiveOwnPet();
    PutSkill(pet, 0, 74001, 2);
    bar->LoadSkillSlots();
    // The gap between two slots' icons and an empty slot are taken, not sent.
    EXPECT_EQ(bar->OnLButtonDown(0, Point(bar->x + 75 + 25 - 0, bar->y + 5)), 1);
    EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(1)), 1);
    // A running cooldown swallows the press.
    pet.skills[0].remaining_ms = 3000;
    EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(0)), 1);
    EXPECT_TRUE(Sent().empty());
    // Without the sheet's active pet the press is not the bar's.
    active = -1;
    EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(0)), 0);
    book_on = false;
    EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(0)), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PetCmdTest, RightClickTogglesAutoCast) {
    PetRecord& pet = ActiveOwnPet();
    PutSkill(pet, 0, 74001, 2);
    PutSkill(pet, 1, 74130, 2);
    bar->LoadSkillSlots();
    struct Case {
        const char* name;
        int slot;
        uint8_t serverOn;
        Lines lines;
        int autoSlot;
    };
    const Case cases[] = {
        {"first slot on", 0, 0, {"pet 0# ski 74001\r\n"}, 3},
        {"same slot while the server has it off: on again", 0, 0, {"pet 0# ski 74001\r\n"}, 3},
        {"same slot while on: off", 0, 1, {"pet 0# ski 0\r\n"}, 0},
        {"second slot", 1, 1, {"pet 0# ski 74130\r\n"}, 4},
        {"empty slot: chosen, nothing sent", 2, 1, {}, 5},
    };
    pet.id = 0;  // the pet id is sent as it stands
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->auto_cast_on = c.serverOn;
        EXPECT_EQ(bar->OnRButtonDown(0, SlotPoint(c.slot)), 1);
        EXPECT_EQ(Sent(), c.lines);
        EXPECT_EQ(bar->auto_cast_slot, c.autoSlot);
    }
}

TEST_F(PetCmdTest, CooldownCountsDownThenEnds) {
    PetRecord& pet = ActiveOwnPet();
    PetSkill& skill = PutSkill(pet, 0, 74001, 2);
    bar->LoadSkillSlots();
    g_roleAttr->selected_pet = 1;
    skill.cooldown_seconds = 5;
    skill.remaining_ms = 12000;
    bar->TickCooldowns();
    ASSERT_EQ(skill.end_time, 100000u + 12000u);
    struct Case {
        uint32_t now;
        int seconds;
    };
    // Up to the last 5 s, then the 5 s themselves (each count rounded up).
    const Case cases[] = {{100000, 8}, {106500, 1}, {107000, 6}, {111999, 1}, {112000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        g_fakeNow = c.now;
        EXPECT_EQ(bar->CountdownSeconds(0), c.seconds);
    }
    g_fakeNow = 111000;
    EXPECT_EQ(bar->OnLButtonDown(0, SlotPoint(0)), 1);
    EXPECT_TRUE(Sent().empty());
    g_fakeNow = 112000;
    bar->TickCooldowns();
    EXPECT_EQ(skill.remaining_ms, 0);
    EXPECT_EQ(skill.end_time, 0u);
    bar->OnLButtonDown(0, SlotPoint(0));
    EXPECT_EQ(Sent(), Lines{"pf5 74001\r\n"});
}

TEST_F(PetCmdTest, HoverAsksForDescriptionsAtMostEveryTenSeconds) {
    PetRecord& pet = ActiveOwnPet();
    PetSkill& skill = PutSkill(pet, 0, 74001, 2);
    bar->LoadSkillSlots();
    g_roleAttr->selected_pet = 1;
    struct Case {
        const char* name;
        int64_t now;
        Lines lines;
    };
    const Case cases[] = {
        {"first hover", 1000, {"desc pf 74001\r\n"}},
        {"pending", 1005, {}},
        {"ten seconds old", 1010, {}},
        {"eleven seconds old", 1011, {"desc pf 74001\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_petTestSeconds = c.now;
        bar->OnMouseMove(0, SlotPoint(0));
        EXPECT_EQ(Sent(), c.lines);
    }
    EXPECT_EQ(skill.desc, "X1011");
    EXPECT_EQ(bar->HoverDescription(), nullptr);
    skill.desc = "Bites hard.";
    EXPECT_STREQ(bar->HoverDescription(), "Bites hard.");
    EXPECT_EQ(g_game->desc_popup->slot, 1);
    // Another companion selected: no tooltip, no request.
    skill.desc.clear();
    g_roleAttr->selected_pet = 0;
    bar->OnMouseMove(0, SlotPoint(0));
    EXPECT_TRUE(Sent().empty());
    // An empty slot is not the bar's to describe.
    g_roleAttr->selected_pet = 1;
    EXPECT_EQ(bar->OnMouseMove(0, SlotPoint(2)), 0);
}

TEST_F(PetCmdTest, HomePlaceAndSlides) {
    struct Case {
        const char* name;
        uint8_t bottomRow;
        uint8_t collapsed;
        int y;
    };
    const Case cases[] = {
        {"usual", 1, 0, 494},
        {"bar collapsed", 1, 1, 526},
        {"no bottom row", 0, 0, 526},
        {"no bottom row, bar collapsed", 0, 1, 558},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_game->shortcut_bar.bottom_row_on = c.bottomRow;
        g_game->bar_lowered = c.collapsed;
        bar->Open(0);
        EXPECT_EQ(bar->x, 500);
        EXPECT_EQ(bar->y, c.y);
        EXPECT_FALSE(bar->IsShown());
    }
    g_game->shortcut_bar.bottom_row_on = 1;
    g_game->bar_lowered = 0;
    bar->Open(0);
    EXPECT_EQ(bar->ShiftY(3), 497);
    EXPECT_EQ(bar->ShiftY(-3), 494);
}

TEST_F(PetCmdTest, HitAreas) {
    bar->SetPos(500, 494);
    EXPECT_TRUE(bar->HitTest(500, 474));  // the selector band
    EXPECT_TRUE(bar->HitTest(724, 518));  // the far corner, edges included
    EXPECT_FALSE(bar->HitTest(725, 500));
    EXPECT_FALSE(bar->HitTest(600, 473));
    EXPECT_FALSE(bar->HitBody(600, 480));  // the band is not the body
    EXPECT_EQ(bar->SlotAt(575), 0);
    EXPECT_EQ(bar->SlotAt(624), 1);
    EXPECT_EQ(bar->SlotAt(649), 2);
}

}  // namespace
