// What a press on the map, a key or the hunt takes as its target: the figure
// under the press as it stands when the press comes (not what the pointer
// showed when it last moved), never a figure the map does not draw, and never
// one of the player's own pets, whichever way the target is chosen.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "control/AutoFight.h"
#include "control/MapActions.h"
#include "engine/WCanvas.h"
#include "scene/CompanionFields.h"
#include "scene/RoleAttr.h"
#include "scene/ShortcutBar.h"
#include "scene/WalkDriver.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/PetBook.h"
#include "windows/character/SkillWindowFixture.h"

namespace {

using Lines_ = std::vector<std::string>;

constexpr int32_t kMonsterId = 0x1f, kPetId = 0x2f, kFirstPetId = 0x3f;
constexpr int kHeal = 3601, kPetStrike = 74001;

class TargetChoiceTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        g_hero->maxframe = 8;  // a figure that can strike
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        g_game->target_locked = 0;
        g_game->locked_person = nullptr;
        g_autoHunt.Reset();
        GameScreenFixture::TearDown();
    }
    static MenuSkill& Skills() { return *g_game->windows->skill; }
    // A monster of the hunt's kind standing `dx`, `dy` cells from the hero.
    Person* Standing(int index, int32_t id, int dx, int dy) {
        Person* p = Put(index, id, dx, dy);
        p->cType = 130;
        p->maxframe = 8;
        p->PlaceAt(kHeroX + dx, kHeroY + dy);
        return p;
    }
    // The point on the body of a figure standing on the hero's row, dx cells east.
    static int BodyX(int dx) { return 430 + 48 * dx; }
    static constexpr int kBodyY = 302 - 30;
    static int LeftPress(int x, int y) { return g_game->OnLButtonDown(MK_LBUTTON, Point(x, y)); }
    static int RightPress(int x, int y) { return g_game->OnRButtonDown(MK_RBUTTON, Point(x, y)); }
    static int MoveTo(int x, int y) { return g_game->OnMouseMove(0, Point(x, y)); }
    // One frame of the game screen as the application draws it (the link's
    // keep-alive line it may send is not the test's).
    void Frame() {
        canvas.Clear(0);
        g_game->Draw(&canvas);
        Lines();
    }
    // The player's two pets are out: the first and, nearest to him, the second.
    void TwoPetsOut() {
        g_roleAttr->pet_count = 2;
        g_roleAttr->selected_pet = 0;
        g_roleAttr->pets[0][companion::kId] = kFirstPetId;
        g_roleAttr->pets[1][companion::kId] = kPetId;
    }
    WCanvas canvas{992, 728};
};

// A goblin steps under a pointer resting on bare ground: the press fights it
// (and a right press locks it), and the pointer takes the sword within a frame.
TEST_F(TargetChoiceTest, APressActsOnTheFigureThatWalkedUnderTheRestingPointer) {
    struct Case {
        const char* name;
        int swap;  // the buttons swapped: the right one acts on the map
        std::function<int()> press;
        Lines_ lines;
        bool locked;
    };
    const Case cases[] = {
        {"the left press strikes", 0, [] { return LeftPress(BodyX(1), kBodyY); }, {"kill 1f#\r\n"}, false},
        {"the right press strikes (buttons swapped)",
         1,
         [] { return RightPress(BodyX(1), kBodyY); },
         {"kill 1f#\r\n"},
         false},
        {"the right press locks it", 0, [] { return RightPress(BodyX(1), kBodyY); }, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_walker.mouse_swap = c.swap;
        g_game->cursor->SetMode(0);
        MoveTo(BodyX(1), kBodyY);  // bare ground: the plain pointer
        ASSERT_EQ(g_game->cursor->mode, 0);
        Person* goblin = Standing(0, kMonsterId, 1, 0);  // it steps under the pointer
        c.press();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_TRUE(walks.empty());
        EXPECT_EQ(g_game->target_locked, c.locked ? 1 : 0);
        if (c.locked) {
            EXPECT_EQ(g_targetPerson, goblin);
        }
        goblin->Leave();
        g_game->target_locked = 0;
        g_targetPerson = g_selectedPerson = nullptr;
        g_targetId = g_selectedId = -1;
        g_personScene.hover_person = nullptr;
        FakeSleep(1000);
    }
}

TEST_F(TargetChoiceTest, TheRestingPointerFollowsTheFiguresWalkingUnderIt) {
    MoveTo(BodyX(1), kBodyY);
    ASSERT_EQ(g_game->cursor->mode, 0);
    Person* goblin = Standing(0, kMonsterId, 1, 0);
    Frame();
    EXPECT_EQ(g_game->cursor->mode, mapact::kModeAttackEntry);
    EXPECT_EQ(g_personScene.hover_person, goblin);
    // It walks on: the sword goes (its leave animation) and the press walks.
    goblin->Leave();
    Standing(0, kMonsterId, 4, 0);
    Frame();
    EXPECT_EQ(g_game->cursor->mode, 54);
    EXPECT_EQ(g_personScene.hover_person, nullptr);
    LeftPress(BodyX(1), kBodyY);
    EXPECT_EQ(Lines(), Lines_{});
    EXPECT_EQ(walks.size(), 1u);
    // A pointer last moved onto a window is not the map's: a figure walking
    // under the window's place changes nothing.
    g_game->cursor->SetMode(0);
    MoveTo(300, 10);                     // onto the row of status icons, not the map
    Standing(1, kMonsterId + 1, -3, 8);  // its body covers that point
    Frame();
    EXPECT_EQ(g_game->cursor->mode, 0);
}

// A figure the server hides is not drawn: the pointer and a press pass
// through it to the ground, whether found by its body, by its name with Alt,
// or standing on the player's own cell.
TEST_F(TargetChoiceTest, AFigureTheMapDoesNotDrawTakesNoPress) {
    g_hero->PlaceAt(kHeroX, kHeroY);
    struct Case {
        const char* name;
        int dx;
        bool alt;
        int x, y;
    };
    const Case cases[] = {
        {"by its body", 1, false, BodyX(1), kBodyY},
        {"by its name, Alt held", 1, true, BodyX(1), kBodyY},
        {"on the player's own cell", 0, false, BodyX(0), kBodyY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_keyMods->alt = c.alt ? 1 : 0;
        Person* without = g_game->PersonAtPoint(c.x, c.y);  // the ground, or the player
        Person* ghost = Standing(0, kMonsterId, c.dx, 0);
        ghost->SetHidden(1);
        EXPECT_EQ(g_game->PersonAtPoint(c.x, c.y), without);
        g_keyMods->alt = 0;
        MoveTo(c.x, c.y);
        EXPECT_NE(g_personScene.hover_person, ghost);
        ghost->Leave();
        g_personScene.hover_person = nullptr;
    }
    // A press on it walks there, selecting nothing.
    Person* ghost = Standing(0, kMonsterId, 2, 0);
    ghost->SetHidden(1);
    g_game->cursor->SetMode(mapact::kModeAttackEntry);
    EXPECT_EQ(LeftPress(BodyX(2), kBodyY), 0);
    EXPECT_EQ(Lines(), Lines_{});
    EXPECT_EQ(walks.size(), 1u);
    EXPECT_EQ(g_selectedPerson, nullptr);
}

// Every way a target is chosen passes over the player's own pet: here the
// second of two pets out, standing nearest, with a goblin farther off. A skill
// aimed at a character that is no blow (a heal) still goes to the pet.
TEST_F(TargetChoiceTest, OnesOwnPetIsNeverATarget) {
    PutSectSkill(Skills(), 0, 0, 2110, 3);  // a close-combat skill aimed at a character
    Skills().key_slots[0].id = 2110;
    Skills().key_slots[0].pos = 1;
    PutSectSkill(Skills(), 0, 1, kHeal, 3);  // a heal aimed at a character: F2
    Skills().key_slots[1].id = kHeal;
    Skills().key_slots[1].pos = 2;
    g_game->shortcut_bar.AssignSlot(0, ShortcutBar::kSkill, 2110, 0, 0, 0);  // its key: Q
    g_game->windows->pet_cmd = std::make_unique<MenuPetCmd>(nullptr, 0, 0, 0, 0);
    // The pet out has a strike with a person target in the pet bar's first slot.
    std::array<PetRecord, kPetSlotCount> sheet{};
    sheet[0].id = kPetId;
    sheet[0].skills[0].skill_id = kPetStrike;
    sheet[0].skills[0].flag_a = 1;
    g_petBook = [&sheet] { return PetBook{sheet.data(), 1, 0}; };
    MenuPetCmd& bar = *g_game->windows->pet_cmd;
    bar.h = 24;  // the body of the usual background
    bar.LoadSkillSlots();
    ASSERT_EQ(bar.slot_skill[0], 0);
    const auto pressPetSlot = [&bar] { bar.OnLButtonDown(0, Point(bar.x + 80, bar.y + 5)); };
    // A skill waiting for its character, finished by a press on the pet.
    const auto aimAtPet = [](const char* command) {
        return [command] {
            g_game->cursor->SetMode(mapact::kModeSkillTarget, command);
            LeftPress(BodyX(1), kBodyY);
        };
    };
    // The same, finished by a press on the pet's portrait beside the player's.
    const auto aimAtPortrait = [](const char* command) {
        return [command] {
            g_roleAttr->selected_pet = 1;  // the pet bar's choice: its portrait shows
            g_game->cursor->SetMode(mapact::kModeSkillTarget, command);
            ASSERT_EQ(g_game->PetAt(184, 110), kPetId);
            LeftPress(184, 110);
        };
    };
    Lines();
    struct Case {
        const char* name;
        bool pet_selected;  // the pet is the selection when the way is taken (a press on its icon)
        std::function<void()> choose;
        Lines_ lines;                // what goes out
        bool goblin_chosen = false;  // the way goes on to the goblin
        bool goblin_hunted = false;  // the walk driver is to walk up and strike it
    };
    const Case cases[] = {
        {"Tab, twice",
         false,
         [] {
             g_game->OnKeyDown(9, 0);
             EXPECT_NE(g_targetId, kPetId) << "the first Tab";
             g_game->OnKeyDown(9, 0);
         },
         {},
         true},
        // The key finds no one to aim at: the skill waits for a press.
        {"the melee skill's F key", true, [] { g_game->OnKeyDown(112, 0); }, {}},
        {"the shortcut bar's melee skill", true, [] { g_game->OnKeyDown('Q', 0); }, {}},
        {"the hunt", false, [] { g_autoHunt.ChooseHuntTarget(*g_hero); }, {}, true, true},
        {"the pets' attack (Ctrl+1)",
         true,
         [] {
             g_keyMods->ctrl = 1;
             g_game->OnKeyDown('1', 0);
             g_keyMods->ctrl = 0;
         },
         {}},
        {"a press with the sword left from the goblin",
         false,
         [] {
             g_game->cursor->SetMode(mapact::kModeAttackEntry);
             LeftPress(BodyX(1), kBodyY);
         },
         {"look 2f#\r\n"}},
        {"a right press's lock", false, [] { RightPress(BodyX(1), kBodyY); }, {}},
        {"the pet bar's strike at the selection", true, pressPetSlot, {}},
        {"the melee skill aimed by a press on the pet", false, aimAtPet("pf 2110"), {}},
        {"the pet bar's strike aimed by a press on the pet", false, aimAtPet("pf5 74001"), {}},
        {"the melee skill aimed by a press on the pet's portrait", false, aimAtPortrait("pf 2110"), {}},
        {"the pet bar's strike aimed by a press on the pet's portrait", false, aimAtPortrait("pf5 74001"), {}},
        // A heal or a blessing is for friends too.
        {"a heal at the selection (F2)", true, [] { g_game->OnKeyDown(113, 0); }, {"pf 3601 2f#\r\n"}},
        {"a heal aimed by a press on the pet", false, aimAtPet("pf 3601"), {"pf 3601 2f#\r\n"}},
        {"a heal aimed by a press on the pet's portrait", false, aimAtPortrait("pf 3601"), {"pf 3601 47\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPetsOut();
        Person* pet = Standing(0, kPetId, 1, 0);
        Person* goblin = Standing(1, kMonsterId, 4, 0);
        g_game->tab_dir = -1;
        g_targetPerson = g_selectedPerson = c.pet_selected ? pet : nullptr;
        g_targetId = g_selectedId = c.pet_selected ? kPetId : -1;
        c.choose();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_TRUE(walks.empty());
        EXPECT_EQ(g_game->target_locked, 0);
        EXPECT_EQ(g_walkDriver.follow_person, c.goblin_hunted ? goblin : nullptr);
        if (c.goblin_chosen) {
            EXPECT_EQ(g_targetPerson, goblin);
        }
        pet->Leave();
        goblin->Leave();
        g_walkDriver.Reset();
        g_game->cursor->SetMode(0);
        g_targetPerson = g_selectedPerson = nullptr;
        g_targetId = g_selectedId = -1;
        g_personScene.hover_person = nullptr;
        FakeSleep(1000);
    }
    g_petBook = nullptr;
}

}  // namespace
