// Every way the player chooses a target: the choice names the figure the player
// pointed at, and refuses what it must refuse (the player's own pet as a foe, a
// figure the map does not draw, a member out of view, a monster as a team
// mate). The table finds its own rows: each function of the client that turns
// a point into a figure or makes a figure the target (PersonAtPoint, the HUD's
// TeamRowAt and PetAt, SelectAndTarget, the cursor's waiting skill or command
// finished on a figure, the figure under the pointer read, the target set) is a
// row here or says why it chooses nothing, so a way added later is found
// whether or not a test presses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "control/AutoFight.h"
#include "control/GameInput.h"
#include "control/MapActions.h"
#include "control/SkillUse.h"
#include "scene/CompanionFields.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "support/SweepFacts.h"
#include "support/SweepSources.h"
#include "ui/ChatBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

using Lines_ = std::vector<std::string>;

// ---- finding the ways ----

// What chooses a figure: the point-to-figure tests, the setter of the target,
// the cursor's waiting skill or command finished on a figure, the figure under
// the pointer read (not cleared), and the target or selection set to a figure
// (not cleared to none), each keyed by the function that does it.
std::vector<sweep::Place> TargetChoices(const sweep::Facts& facts) {
    static const std::regex choosing(
        "PersonAtPoint|TeamRowAt|PetAt|SelectAndTarget|PressCursorCommandOn|FinishWaitingSkill");
    // (the ways themselves, and each function using one)
    std::set<std::string> found = sweep::FunctionsCalling(facts, choosing);
    for (const auto& [usr, f] : facts.functions)
        if (std::regex_match(f.name.substr(f.name.rfind(':') == std::string::npos ? 0 : f.name.rfind(':') + 1),
                             choosing))
            found.insert(usr);
    const auto named = [](const std::string& key, const std::regex& name) {
        return std::regex_match(key.substr(key.rfind(':') + 1), name);
    };
    static const std::regex hover("hover_person"), target("g_(?:target|selected)(?:Person|Id)");
    for (const sweep::Facts::Read& r : facts.reads)
        if (named(r.key, hover)) found.insert(r.function);
    for (const sweep::Facts::Assign& a : facts.assigns)
        if (named(a.key, target) && a.value != "c:0" && a.value != "c:-1") found.insert(a.function);
    return sweep::FunctionPlaces(facts, found);
}

// ---- the rows ----

constexpr int32_t kGoblinId = 0x1f, kPetId = 0x2f, kMateId = 0x4f;
constexpr int kHeal = 3601;

// One way of choosing: what the player does while a goblin (`foe`), or else
// what the way must refuse, stands where he points.
struct Pointing {
    std::function<void()> act;
    Lines_ lines;         // what goes out
    int32_t target = -1;  // the target's id afterwards (-1: none)
};
struct TargetRow {
    const char* way;
    std::vector<std::string> places;   // the functions it goes through
    std::function<void()> at_foe;      // the scene: the goblin (and what the way needs)
    Pointing foe;                      // pointing at the goblin: the way names it
    std::function<void()> at_refused;  // the scene: what the way must refuse
    Pointing refused;
};

class TargetSweepTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        g_hero->maxframe = 8;
        g_game->windows->skill = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        Clear();
        GameScreenFixture::TearDown();
    }
    // A figure standing `dx` cells east of the hero, on his row.
    Person* Standing(int index, int32_t id, int dx, int isPlayer = 0) {
        Person* p = Put(index, id, dx, 0);
        p->cType = 130;
        p->maxframe = 8;
        p->is_player = int8_t(isPlayer);
        p->is_trans = 1;
        p->PlaceAt(kHeroX + dx, kHeroY);
        made_.push_back(p);
        return p;
    }
    Person* Goblin(int dx = 1) { return Standing(0, kGoblinId, dx); }
    // The player's own pet out, standing next to him.
    Person* OwnPet() {
        g_roleAttr->pet_count = 1;
        g_roleAttr->selected_pet = 0;
        g_roleAttr->pets[0][companion::kId] = kPetId;
        return Standing(1, kPetId, 1);
    }
    static int BodyX(int dx) { return 430 + 48 * dx; }
    static constexpr int kBodyY = 302 - 30;
    static int LeftPress(int x, int y) { return g_game->OnLButtonDown(MK_LBUTTON, Point(x, y)); }
    static int RightPress(int x, int y) { return g_game->OnRButtonDown(MK_RBUTTON, Point(x, y)); }
    // A team of the player and a mate (real id 1000 + kMateId) in the HUD's first row.
    static void Team() {
        g_game->windows->team = std::make_unique<TeamModel>();
        g_game->windows->team->member_ids[0] = g_hero->real_id;
        g_game->windows->team->member_ids[1] = 1000 + kMateId;
        std::snprintf(g_game->windows->team->members[1].name, sizeof g_game->windows->team->members[1].name, "Mate");
        g_game->in_team = 1;
        g_game->chat_follows_newest = 1;
    }
    // Every figure gone, nothing chosen, the pointer plain.
    void Clear() {
        for (Person* p : made_)
            if (p->id != -1) p->Leave();
        made_.clear();
        g_targetPerson = g_selectedPerson = nullptr;
        g_targetId = g_selectedId = -1;
        g_personScene.hover_person = nullptr;
        g_game->target_locked = 0;
        g_game->locked_person = nullptr;
        g_walker.mouse_swap = 0;
        g_walkDriver.Reset();
        g_autoHunt.Reset();
        g_roleAttr->pet_count = 0;
        g_roleAttr->selected_pet = -1;
        g_game->in_team = 0;
        if (g_game->windows->team) g_game->windows->team.reset();
        if (g_game->cursor) g_game->cursor->SetMode(0);
        FakeSleep(1000);
        Lines();
        walks.clear();
    }

    std::vector<TargetRow> Rows();

    std::vector<Person*> made_;
};

std::vector<TargetRow> TargetSweepTest::Rows() {
    std::vector<TargetRow> rows;
    const auto goblin = [this] { Goblin(); };
    const auto ownPet = [this] { OwnPet(); };
    const auto hiddenGoblin = [this] { Goblin()->SetHidden(1); };
    const auto aimed = [](const char* command) {
        return [command] {
            g_game->cursor->SetMode(mapact::kModeSkillTarget, command);
            LeftPress(BodyX(1), kBodyY);
        };
    };
    rows.push_back({"a press on the map with the sword",
                    {"control/MapActions.cpp:WinGame::ClickMap", "control/MapActions.cpp:WinGame::PersonAtPoint",
                     "control/Hover.cpp:WinGame::HoverMapPoint"},
                    goblin,
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeAttackEntry);
                         LeftPress(BodyX(1), kBodyY);
                     },
                     {"kill 1f#\r\n"},
                     kGoblinId},
                    hiddenGoblin,
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeAttackEntry);
                         LeftPress(BodyX(1), kBodyY);
                     },
                     {},
                     -1}});
    rows.push_back({"a blow armed and finished by a press on a figure (the own pet refused)",
                    {"control/MapActions.cpp:WinGame::ClickMap"},
                    goblin,
                    {aimed("pf 2110"), {"pf 2110 1f#\r\n"}, kGoblinId},
                    ownPet,
                    // (the pet is selected, as a press on it does, but no blow goes)
                    {aimed("pf 2110"), {}, kPetId}});
    rows.push_back({"the right press's lock",
                    {"control/PopupMenus.cpp:WinGame::RightButtonDown"},
                    goblin,
                    {[] { RightPress(BodyX(1), kBodyY); }, {}, kGoblinId},
                    ownPet,
                    {[] { RightPress(BodyX(1), kBodyY); }, {}, -1}});
    rows.push_back({"the left press's lock, the buttons swapped",
                    {"control/WinGameInput.cpp:WinGame::PressMap"},
                    [this] {
                        Goblin();
                        g_walker.mouse_swap = 1;
                    },
                    {[] {
                         g_game->OnMouseMove(0, Point(BodyX(1), kBodyY));
                         LeftPress(BodyX(1), kBodyY);
                     },
                     {},
                     kGoblinId},
                    [this] {
                        OwnPet();
                        g_walker.mouse_swap = 1;
                    },
                    {[] {
                         g_game->OnMouseMove(0, Point(BodyX(1), kBodyY));
                         LeftPress(BodyX(1), kBodyY);
                     },
                     {},
                     -1}});
    rows.push_back({"Tab",
                    {"control/GameKeys.cpp:WinGame::TabTarget", "control/WinGameInput.cpp:SelectAndTarget"},
                    goblin,
                    {[] { g_game->OnKeyDown(9, 0); }, {}, kGoblinId},
                    ownPet,
                    {[] { g_game->OnKeyDown(9, 0); }, {}, -1}});
    rows.push_back({"the hunt",
                    {"control/AutoFight.cpp:AutoHunt::Select"},
                    goblin,
                    {[] { g_autoHunt.ChooseHuntTarget(*g_hero); }, {}, kGoblinId},
                    ownPet,
                    {[] { g_autoHunt.ChooseHuntTarget(*g_hero); }, {}, -1}});
    rows.push_back({"the close-combat follow-up of a key",
                    {"control/SkillUse.cpp:FollowTarget"},
                    [this] {
                        Person* g = Goblin();
                        g_targetPerson = g;
                        g_targetId = g->id;
                    },
                    {[] { FollowCloseCombatTarget(*g_game); }, {"kill 1f#\r\n"}, kGoblinId},
                    [this] {
                        Person* p = OwnPet();
                        g_targetPerson = p;
                        g_targetId = p->id;
                    },
                    // (the pet stays chosen as it was, a friend's target: no blow goes)
                    {[] { FollowCloseCombatTarget(*g_game); }, {}, kPetId}});
    rows.push_back({"a heal armed and finished on the HUD's team row",
                    {"control/WinGameInput.cpp:PressTeamOrPet", "control/WinGameInput.cpp:FinishWaitingSkill",
                     "control/TargetTests.cpp:WinGame::TeamRowAt"},
                    [this] {
                        Team();
                        Standing(2, kMateId, 2, 2);
                    },
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeSkillTarget, "pf 3601");
                         LeftPress(50, 120);
                     },
                     {"pf 3601 1079\r\n"},
                     kMateId},
                    [] { Team(); },  // the mate is out of view
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeSkillTarget, "pf 3601");
                         LeftPress(50, 120);
                     },
                     {},
                     -1}});
    rows.push_back({"an invitation finished on a figure, and the own portrait",
                    {"control/WinGameInput.cpp:WinGame::InputLButtonDown",
                     "control/WinGameInput.cpp:WinGame::PressCursorCommandOn"},
                    [this] { Standing(0, kMateId, 1, 1); },  // another player
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeTeamInvite);
                         LeftPress(BodyX(1), kBodyY);
                         LeftPress(40, 50);  // the own portrait: the player himself
                     },
                     {"team + 1079\r\n"},
                     1},
                    goblin,
                    {[] {
                         g_game->cursor->SetMode(mapact::kModeTeamInvite);
                         LeftPress(BodyX(1), kBodyY);
                     },
                     {},
                     -1}});
    // The pet icon beside the role panel: the current pet's, unmarked. The
    // icon names the pet by its number ("47"), as the team panel names a member.
    const auto aimedAtIcon = [](const char* command) {
        return [command] {
            g_game->cursor->SetMode(mapact::kModeSkillTarget, command);
            LeftPress(180, 110);
        };
    };
    rows.push_back({"a skill armed and finished on the own pet's HUD icon (a heal goes, a blow is refused)",
                    {"control/TargetTests.cpp:WinGame::PetAt"},
                    ownPet,
                    {aimedAtIcon("pf 3601"), {"pf 3601 47\r\n"}, kPetId},
                    ownPet,
                    {aimedAtIcon("pf 2110"), {}, kPetId}});
    return rows;
}

TEST_F(TargetSweepTest, AChoiceNamesWhatThePlayerPointedAtAndRefusesTheRest) {
    for (const TargetRow& row : Rows()) {
        for (const bool atFoe : {true, false}) {
            SCOPED_TRACE(std::string(row.way) + (atFoe ? ", at the goblin" : ", at what it refuses"));
            Clear();
            (atFoe ? row.at_foe : row.at_refused)();
            const Pointing& p = atFoe ? row.foe : row.refused;
            p.act();
            EXPECT_EQ(Lines(), p.lines);
            EXPECT_EQ(g_targetPerson ? g_targetPerson->id : -1, p.target);
        }
    }
}

// ---- the table finds its own rows ----

// Functions that read or set the target without the player choosing one.
const std::map<std::string, std::string> kChoosesNothing = {
    {"control/GameKeys.cpp:WinGame::GameKeyDown", "Ctrl over a figure shows the Ctrl pointer: the press chooses"},
    {"control/Hover.cpp:WinGame::HoverGameScreen", "lights the pointer over the HUD's rows: the press chooses"},
    {"control/WinGameInput.cpp:CopyIdUnderPointer", "Ctrl+C copies the id under the pointer as text: no target"},
    // (The name split: a quoted path of a higher rank marks a test of that rank.)
    {"records"
     "/WorldActionMsg.cpp:HandleAttackMsg",
     "the server's record of a blow at the player: its striker becomes the target when none is, no press"},
    {"scene/AreaSelect.cpp:KeepsMark", "the area selection's marks: a drawing, no choice"},
    {"scene/Person.cpp:Person::~Person", "a figure that goes lets the pointer's hold on it go"},
    {"scene/PersonScene.cpp:PersonScene::operator=", "the figures' scene moved whole: no figure is chosen"},
    {"scene/PersonProcess.cpp:Person::ProcessDeparture", "a figure that leaves lets the pointer's hold on it go"},
    {"scene/WinGame.cpp:WinGame::DrawMap", "draws the figure under the pointer lit"},
    {"windows/character/MenuSkillWindow.cpp:MenuSkill::FollowHoveredPerson",
     "whom to follow, by its own test: no target of a skill or blow"},
};

TEST_F(TargetSweepTest, EveryWayOfChoosingATargetIsARowOrAReason) {
    std::set<std::string> rows;
    for (const TargetRow& row : Rows()) rows.insert(row.places.begin(), row.places.end());
    const std::vector<std::string> problems =
        sweep::Unaccounted(TargetChoices(sweep::RealFacts()), rows, kChoosesNothing);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// Ways of choosing a target a reviewer would plant in the client's own tree:
// a press on a figure found by the point test and made the target, a figure
// chosen through a helper the press calls, the hovered figure read. Clearing
// the target chooses nothing.
TEST_F(TargetSweepTest, AWayOfChoosingPlantedInTheTreeIsFound) {
    const std::map<std::string, std::string> files = {
        {"control/Planted.cpp",
         "#include \"scene/TargetState.h\"\n#include \"scene/WinGame.h\"\n"
         "// A press on the minimap's figure dots.\n"
         "int PressMinimapDot(WinGame& game, int x, int y) {\n"
         "    Person* p = game.PersonAtPoint(x, y);\n"
         "    if (p) g_targetPerson = p;\n"
         "    return 1;\n"
         "}\n"
         "static void Mark(Person* p) { g_selectedPerson = p; }\n"
         "void Forget() {\n    g_targetPerson = nullptr;\n}\n"},
    };
    const sweep::PlantedTree tree(files);
    std::set<std::string> rows;
    for (const TargetRow& row : Rows()) rows.insert(row.places.begin(), row.places.end());
    EXPECT_EQ(sweep::Unaccounted(TargetChoices(sweep::Planted(tree, files)), rows, kChoosesNothing),
              (std::vector<std::string>{"control/Planted.cpp:Mark (line 9) is neither a row nor a reason",
                                        "control/Planted.cpp:PressMinimapDot (line 4) is neither a row nor a reason"}));
}

}  // namespace
