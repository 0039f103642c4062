// The tour's pets, as the player has them: Old Mira's two pets adopted
// through her dialogue, listed on the character sheet's pet page; the first
// summoned beside the hero (its figure, its life on the HUD, the pet bar);
// the second fused into it in the fusion window; out in the meadow, the pet
// bar's attack button sends it at the marked goblin, which hits it back and
// falls, and its herb goes into the bag. Clicks only; each step waits for the
// client's state, never for time. The demo server's fight clock is the
// test's: it moves on only where a step says so.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "control/MapActions.h"
#include "engine/WCanvas.h"
#include "scene/HudPanels.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "support/DrawnGlyphs.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/PetRecords.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuSell.h"

namespace {

using namespace demo_client;

constexpr int32_t kOldMira = 3001, kSprite = 0x6001, kImp = 0x6002;
constexpr int kPetPaceMs = 1000;  // the demo's pets step or strike at most this often

class DemoTourPetTest : public DemoClientFixture {
protected:
    std::atomic<int64_t> fight{0};
    GameWindows& W() { return *g_game->windows; }

    // A click on row `row` of a list inside a window.
    template <class Window>
    void ClickRow(const Window& window, const ListCtrl& list, int row) {
        Click(window.x + list.geom.x + 20, window.y + list.geom.y + list.GetRowY(row) + list.row_height / 2);
    }
    // The pet's life as the HUD's gauge reads it (the pet page's record).
    static int PetLife(int32_t pet, int* max = nullptr) {
        HudPetRecord r;
        if (!g_sheetPetRecord || !g_sheetPetRecord(pet, &r)) return -1;
        if (max) *max = r.max_life;
        return r.life;
    }
    // The main bar's button of that name.
    void BarClick(const char* name) {
        const MainBarButtonDef* button = nullptr;
        for (const MainBarButtonDef& b : kMainBarButtonDefs)
            if (std::string(b.name) == name) button = &b;
        ASSERT_NE(button, nullptr) << name;
        Click(button->x + 20, button->y + 19);
    }
    // Old Mira's two pets, adopted through her dialogue (the first comes with
    // its Thorn Manual); the main bar's Pets opens the pet page.
    MenuPerson& AdoptAndOpenThePetPage() {
        Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 4);
        Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 3);
        GameWindows& w = W();
        EXPECT_TRUE(FramesUntil([&] { return w.person && w.person->own_count == 2; })) << server.Log();
        BarClick("pet");
        EXPECT_TRUE(FramesUntil([&] { return w.person->IsShown() && w.person->CurrentPage() == 1; }));
        return *w.person;
    }
    // A right click on the pet's row, then the row of the pet menu with that
    // value; the menu is drawn where it opened.
    void PetMenu(MenuPerson& sheet, int row, int value) {
        RightClick(sheet.x + sheet.pet_list->geom.x + 20,
                   sheet.y + sheet.pet_list->geom.y + sheet.pet_list->GetRowY(row) + sheet.pet_list->row_height / 2);
        PopupMenu& menu = *sheet.pet_menu;
        ASSERT_TRUE(menu.IsOpen()) << "no pet menu";
        // The frame with the menu against the same frame drawn without it.
        std::vector<uint16_t> with, without;
        int fw = 0, fh = 0;
        ASSERT_TRUE(WGetLastFrame(with, fw, fh));
        menu.open = 0;
        Frames(1);
        ASSERT_TRUE(WGetLastFrame(without, fw, fh));
        menu.open = 1;
        Frames(1);
        int changed = 0;
        for (int y = menu.y + 2; y < menu.y + menu.GetCount() * menu.row_height && y < fh; ++y)
            for (int x = menu.x + menu.width / 2; x < menu.x + menu.width - 2 && x < fw; ++x)
                changed += with[size_t(y * fw + x)] != without[size_t(y * fw + x)];
        EXPECT_GT(changed, 100) << "the pet menu is not drawn where it opened, at " << menu.x << "," << menu.y;
        int at = -1;
        for (int i = 0; i < menu.GetCount(); ++i)
            if (menu.values[i] == value) at = i;
        ASSERT_GE(at, 0) << "no row " << value << " in the pet menu";
        Click(menu.x + menu.width / 2, menu.y + at * menu.row_height + menu.row_height / 2);
    }
    // The sprite (chosen on the page) renamed in the box above its level:
    // cleared, "Fern" typed, Rename; the page shows the server's new name.
    void RenameTheSprite(MenuPerson& sheet) {
        EditBox& box = *sheet.rename_box;
        Click(sheet.x + box.geometry.x + box.geometry.w - 2, sheet.y + box.geometry.y + box.geometry.h / 2);
        ASSERT_TRUE(box.focused);
        Key(EditBox::kKeyEnd, 0);
        for (int i = 0; i < 11; ++i) Key(EditBox::kKeyBack, 8);
        Type("Fern");
        const size_t mark = Mark();
        ClickButton(sheet, *sheet.rename);
        ASSERT_TRUE(server.WaitForLog("<- pet 6001# rename Fern\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([&] { return sheet.pets[0].name == "Fern"; }))
            << "the page keeps " << sheet.pets[0].name;
    }
    // The fight clock moves on by the pets' pace, and the client takes what
    // the server did then: the pet's next step or blow.
    void PetPace() {
        const size_t mark = Mark();
        fight += kPetPaceMs;
        ASSERT_TRUE(FramesUntil([&] {
            const std::string log = server.Log();
            return log.find("-> record 65 ", mark) != std::string::npos ||
                   log.find("-> record 71 ", mark) != std::string::npos ||
                   log.find("-> record 44 ", mark) != std::string::npos;
        })) << server.Log().substr(mark);
        ASSERT_TRUE(Taken(mark, "the pet's pace"));
    }
};

}  // namespace

TEST_F(DemoTourPetTest, APetAdoptedSummonedFusedAndSentAtAGoblinFellsIt) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const std::string who = "wanderer/1001";
    const auto herbs = [] { return InBag("Healing Herb"); };
    const int before = herbs();

    // Old Mira's "Adopt a pet", twice (the sprite comes with its manual): the
    // pet page lists both.
    ASSERT_NO_FATAL_FAILURE(Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 4));
    ASSERT_NO_FATAL_FAILURE(Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 3));
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->own_count == 2; })) << server.Log();
    MenuPerson& sheet = *w.person;
    EXPECT_EQ(sheet.pets[0].name, "Moss Sprite");
    EXPECT_EQ(sheet.pets[1].name, "Ember Imp");

    // The main bar's Pets opens the pet page; the sprite's row, then Summon.
    const MainBarButtonDef* pets_button = nullptr;
    for (const MainBarButtonDef& b : kMainBarButtonDefs)
        if (std::string(b.name) == "pet") pets_button = &b;
    ASSERT_NE(pets_button, nullptr);
    Click(pets_button->x + 20, pets_button->y + 19);
    ASSERT_TRUE(FramesUntil([&] { return sheet.IsShown() && sheet.CurrentPage() == 1; }));
    ClickRow(sheet, *sheet.pet_list, 0);
    ASSERT_TRUE(FramesUntil([&] { return sheet.SelectedPet() && sheet.SelectedPet()->id == uint32_t(kSprite); }));
    size_t mark = Mark();
    ClickButton(sheet, *sheet.summon);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# show\n", kAnswerTimeoutMs, 9, mark)) << server.Log();
    // Beside the hero, with its life on the HUD and the pet bar shown.
    ASSERT_TRUE(FramesUntil([&] { return Person::Find(kSprite) != nullptr && sheet.pets[0].shown; }))
        << "the sprite does not stand beside the hero";
    Person* sprite = Person::Find(kSprite);
    EXPECT_EQ(sprite->x, g_hero->x + 1);
    EXPECT_EQ(sprite->y, g_hero->y);
    ASSERT_TRUE(FramesUntil([] { return g_roleAttr->pet_count == 1 && g_roleAttr->selected_pet == 0; }));
    EXPECT_EQ(g_roleAttr->pets[0][0], kSprite);
    EXPECT_EQ(g_roleAttr->pets[0][26] & 0xFF, 1) << "the HUD does not take the pet page's record";
    int max = 0;
    EXPECT_EQ(PetLife(kSprite, &max), 300);
    EXPECT_EQ(max, 300);
    ASSERT_TRUE(FramesUntil([&] { return w.pet_cmd && w.pet_cmd->IsShown(); })) << "no pet bar";

    // Fusion: the second page, the sprite in the first list, the imp in the
    // second, Fuse: the imp leaves the pet page and the sprite gains its level.
    ClickButton(sheet, *sheet.fusion);
    ASSERT_TRUE(FramesUntil([&] { return w.pet_compound && w.pet_compound->IsShown(); }));
    MenuPetCompound& fusion = *w.pet_compound;
    // Its buttons lie inside it, none over another (Fuse is not hidden under Cancel).
    for (int i = 0; i < MenuPetCompound::kButtons; ++i) {
        const ControlGeom& a = fusion.buttons[i]->geom;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= fusion.w && a.y + a.h <= fusion.h) << "button " << i;
        for (int j = i + 1; j < MenuPetCompound::kButtons; ++j) {
            const ControlGeom& b = fusion.buttons[j]->geom;
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << "button " << i << " covers button " << j;
        }
    }
    Click(fusion.x + 125, fusion.y + 16);
    ASSERT_EQ(fusion.page, 1);
    ClickRow(fusion, *fusion.lists[0], 0);
    ClickRow(fusion, *fusion.lists[1], 1);
    ASSERT_TRUE(FramesUntil([&] { return fusion.FuseEnabled(); }));
    mark = Mark();
    ClickButton(fusion, *fusion.fuse);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# fuse 6002#\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return sheet.own_count == 1 && sheet.pets[0].level == 2; }))
        << "the pet page still lists " << sheet.own_count << " pets";
    EXPECT_NE(sheet.pets[0].id, uint32_t(kImp));
    EXPECT_EQ(PetLife(kSprite, &max), 420);
    EXPECT_FALSE(fusion.IsShown());

    // The sheet closed, out to the meadow; the sprite follows.
    Click(pets_button->x + 20, pets_button->y + 19);
    ASSERT_TRUE(FramesUntil([&] { return !sheet.IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    ASSERT_NO_FATAL_FAILURE(PetPace());
    ASSERT_TRUE(FramesUntil([&] {
        return std::abs(sprite->x - g_hero->x) <= 1 && std::abs(sprite->y - g_hero->y) <= 1 && sprite->CountDir == -1;
    })) << "the sprite did not follow the hero: it is at "
        << sprite->x << "," << sprite->y << " (" << sprite->CountDir << ", id " << sprite->id << "), the hero at "
        << g_hero->x << "," << g_hero->y << "\n"
        << server.Log().substr(server.Log().size() - 600);

    // The goblin marked, the pet bar's attack button: the sprite goes for it.
    Person* goblin = Person::Find(kGoblin);
    ASSERT_NE(goblin, nullptr);
    ASSERT_NO_FATAL_FAILURE(MarkPerson(*goblin));
    MenuPetCmd& bar = *w.pet_cmd;
    mark = Mark();
    Click(bar.x + 12, bar.y + 12);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# 1 fa1#\n", kAnswerTimeoutMs, 2, mark)) << server.Log();

    // At its pace it walks up and strikes; the goblin's bar goes down, it hits
    // the sprite back (the HUD's pet life goes down), and it falls.
    const int bar_before = goblin->life_bar;
    for (int pace = 0; pace < 8 && server.Game().MonsterLife(who, kGoblin) > 0; ++pace)
        ASSERT_NO_FATAL_FAILURE(PetPace());
    EXPECT_EQ(server.Game().MonsterLife(who, kGoblin), -1) << "the goblin did not fall";
    // It falls: at once when it stands idle, after the blow it was in the
    // middle of otherwise.
    ASSERT_TRUE(FramesUntil([&] { return goblin->status == 3 || goblin->action == 3; })) << "the goblin does not fall";
    EXPECT_LT(goblin->life_bar, bar_before);
    ASSERT_TRUE(FramesUntil([] { return PetLife(kSprite) < 420; })) << "the goblin never hit the sprite";

    // Its herb on its cell, picked up into the bag.
    ASSERT_NO_FATAL_FAILURE(PickUpFromGround(48, 52));
    ASSERT_TRUE(FramesUntil([&] { return herbs() == before + 1; })) << "the herb is not in the bag";
}

// The pet page's own buttons, as the player has them: the sprite renamed in
// the box above its level; two talent points on its body and one on its
// strength, accepted (the page shows the server's new values, the pending
// points start afresh); locked from its row's menu (the page marks it, a
// release is refused); the imp released (confirmed); the Thorn Manual that
// came with the sprite carried onto its figure teaches it Thorn Lash, which
// the pet bar's skill slot then uses on the marked goblin.
TEST_F(DemoTourPetTest, APetRenamedTrainedLockedTaughtAndTheOtherReleased) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuPerson* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(page = &AdoptAndOpenThePetPage());
    MenuPerson& sheet = *page;
    ASSERT_EQ(InBag("Thorn Manual"), 1) << "the sprite came without its manual";
    ClickRow(sheet, *sheet.pet_list, 0);
    ASSERT_TRUE(FramesUntil([&] { return sheet.SelectedPet() && sheet.SelectedPet()->id == uint32_t(kSprite); }));

    // Rename: the box shows the name; cleared, "Fern" typed, Rename.
    EXPECT_STREQ(sheet.rename_box->text, "Moss Sprite");
    ASSERT_NO_FATAL_FAILURE(RenameTheSprite(sheet));
    EXPECT_STREQ(sheet.pet_list->GetCell(0, 0), "Fern");

    // Talent points: + twice on the body, once on the strength; the pending
    // values show, then Accept sends the increments.
    const PetRecord& fern = sheet.pets[0];
    ASSERT_EQ(fern.free_points, 5);
    ClickButton(sheet, *sheet.pet_plus[0]);
    ClickButton(sheet, *sheet.pet_plus[0]);
    ClickButton(sheet, *sheet.pet_plus[2]);
    ASSERT_EQ(g_petGiftPoints.talent[0], 7);
    ASSERT_EQ(g_petGiftPoints.free_points, 2);
    size_t mark = Mark();
    ClickButton(sheet, *sheet.pet_confirm);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# gift 2 0 1 0 0\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return fern.talent1 == 7 && fern.talent3 == 6 && fern.free_points == 2; }));
    EXPECT_EQ(fern.pool1_max, 320) << "two body points give 20 life";
    EXPECT_EQ(fern.range1_min, 14) << "a strength point gives 2 harm";
    EXPECT_EQ(g_petGiftPoints.free_points, 2) << "the pending points did not start afresh";
    EXPECT_EQ(g_petGiftPoints.talent[0], 7);

    // Locked from its row's menu: the page marks it and a release is refused.
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PetMenu(sheet, 0, 5));
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# lock\n", kAnswerTimeoutMs, 4, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return fern.marker == 1 && fern.flag == 1; }));
    ASSERT_NO_FATAL_FAILURE(PetMenu(sheet, 0, 6));
    ASSERT_TRUE(FramesUntil([&] { return sheet.release_box && sheet.release_box->IsShown(); }));
    mark = Mark();
    ClickButton(*sheet.release_box, *sheet.release_box->ok_button);
    ASSERT_TRUE(Answered(mark, "<- pet 6001# free\n", 2));
    EXPECT_EQ(sheet.own_count, 2);

    // The imp released, confirmed: it leaves the page.
    ASSERT_NO_FATAL_FAILURE(PetMenu(sheet, 1, 6));
    ASSERT_TRUE(FramesUntil([&] { return sheet.release_box->IsShown(); }));
    mark = Mark();
    ClickButton(*sheet.release_box, *sheet.release_box->ok_button);
    ASSERT_TRUE(server.WaitForLog("<- pet 6002# free\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return sheet.own_count == 1; })) << "the imp is still on the page";
    EXPECT_EQ(sheet.pets[0].name, "Fern");

    // The manual carried from the bag onto Fern's figure: it learns Thorn Lash.
    ClickRow(sheet, *sheet.pet_list, 0);
    BarClick("item");
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd && w.item_wnd->IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(PickUp("Thorn Manual"));
    mark = Mark();
    Click(sheet.x + 170, sheet.y + 120);
    ASSERT_TRUE(server.WaitForLog("<- use 1f9# pet 6001#\n", kAnswerTimeoutMs, 4, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return fern.skills[0].skill_id == 74128 && InBag("Thorn Manual") == 0; }));
    EXPECT_EQ(fern.skills[0].name, std::string("Thorn Lash"));
    BarClick("item");
    ASSERT_TRUE(FramesUntil([&] { return !w.item_wnd->IsShown(); }));

    // Summoned, out in the meadow; the goblin marked, the pet bar's first
    // skill slot: Fern lashes it and the slot cools down.
    mark = Mark();
    ClickButton(sheet, *sheet.summon);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# show\n", kAnswerTimeoutMs, 9, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.pet_cmd && w.pet_cmd->IsShown() && w.pet_cmd->slot_skill[0] == 0; }))
        << "the pet bar has no skill slot";
    BarClick("pet");
    ASSERT_TRUE(FramesUntil([&] { return !sheet.IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    ASSERT_NO_FATAL_FAILURE(PetPace());
    Person* goblin = Person::Find(kGoblin);
    ASSERT_NE(goblin, nullptr);
    ASSERT_NO_FATAL_FAILURE(MarkPerson(*goblin));
    MenuPetCmd& bar = *w.pet_cmd;
    const int bar_before = goblin->life_bar;
    mark = Mark();
    Click(bar.x + 75 + 12, bar.y + 12);
    ASSERT_TRUE(server.WaitForLog("<- pf5 74128 fa1#\n", kAnswerTimeoutMs, 7, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return goblin->life_bar < bar_before && fern.skills[0].remaining_ms > 0; }))
        << "the goblin's bar shows " << goblin->life_bar;
    EXPECT_EQ(server.Game().MonsterLife("wanderer/1001", kGoblin), 20);
}

// The fusion window's second page while the pet page renames a pet: the
// sprite picked in the first list stays grey in the second through its rename
// (its record comes back from the server), so a click on it there picks
// nothing and Fuse stays off; with the imp picked, Fuse names the two pets.
TEST_F(DemoTourPetTest, AFusionPickStaysGreyThroughARenameAndFuseNamesTwoPets) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    MenuPerson* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(page = &AdoptAndOpenThePetPage());
    MenuPerson& sheet = *page;
    ClickRow(sheet, *sheet.pet_list, 0);
    ASSERT_TRUE(FramesUntil([&] { return sheet.SelectedPet() && sheet.SelectedPet()->id == uint32_t(kSprite); }));
    ClickButton(sheet, *sheet.fusion);
    ASSERT_TRUE(FramesUntil([&] { return w.pet_compound && w.pet_compound->IsShown(); }));
    MenuPetCompound& fusion = *w.pet_compound;
    ASSERT_TRUE(Apart(fusion, sheet)) << "the fusion window covers the pet page";
    Click(fusion.x + 125, fusion.y + 16);
    ASSERT_EQ(fusion.page, 1);
    ClickRow(fusion, *fusion.lists[0], 0);
    ASSERT_EQ(fusion.choice[0], uint32_t(kSprite));
    ASSERT_EQ(fusion.lists[1]->GetRowColor(0), MenuPetCompound::kGrey);

    // The sprite renamed "Fern" on the pet page.
    ASSERT_NO_FATAL_FAILURE(RenameTheSprite(sheet));
    ASSERT_TRUE(FramesUntil([&] { return fusion.lists[1]->GetCell(0, 0) == std::string("Fern"); }))
        << "the fusion window does not show the new name";
    EXPECT_EQ(fusion.choice[0], uint32_t(kSprite));
    EXPECT_EQ(fusion.lists[1]->GetRowColor(0), MenuPetCompound::kGrey) << "the grey mark went with the rename";
    EXPECT_EQ(fusion.lists[0]->selected_row, 0) << "the first list no longer marks the pick";

    // Fern in the second list, then Fuse: nothing is picked, nothing goes.
    const size_t mark = Mark();
    ClickRow(fusion, *fusion.lists[1], 0);
    EXPECT_EQ(fusion.choice[1], 0u);
    EXPECT_FALSE(fusion.FuseEnabled());
    ClickButton(fusion, *fusion.fuse);
    ASSERT_TRUE(fusion.IsShown()) << server.Log().substr(mark);
    // The imp, then Fuse: the one line names the two pets.
    ClickRow(fusion, *fusion.lists[1], 1);
    ASSERT_TRUE(FramesUntil([&] { return fusion.FuseEnabled(); }));
    ClickButton(fusion, *fusion.fuse);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# fuse 6002#\n", kAnswerTimeoutMs, 3, mark)) << server.Log();
    const std::string sent = server.Log().substr(mark);
    EXPECT_EQ(sent.find(" fuse "), sent.rfind(" fuse ")) << "more than one fuse line:\n" << sent;
    ASSERT_TRUE(FramesUntil([&] { return sheet.own_count == 1 && sheet.pets[0].level == 2; }));
    EXPECT_EQ(sheet.pets[0].name, "Fern");
}

// The sprite out beside the hero grows with the goblins he fells, as the
// player sees it: the pet quality window (Quality on the pet page) shows the
// sprite's eight qualities; out in the meadow the hero fells a goblin and the
// sprite takes its experience (the gain floats over it, the pet page counts
// it); a second goblin brings it to its next level (the page's level, life,
// experience and talent points).
TEST_F(DemoTourPetTest, ThePetOutGrowsWithTheGoblinsTheHeroFells) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const char* const who = "wanderer/1001";
    MenuPerson* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(page = &AdoptAndOpenThePetPage());
    MenuPerson& sheet = *page;
    ClickRow(sheet, *sheet.pet_list, 0);
    ASSERT_TRUE(FramesUntil([&] { return sheet.SelectedPet() && sheet.SelectedPet()->id == uint32_t(kSprite); }));
    const PetRecord& sprite = sheet.pets[0];

    // Quality: the window shows the sprite's qualities beside their labels
    // (life, mana, attack, defence, speed, spirit, dodge, growth).
    ClickButton(sheet, *sheet.pet_quality);
    ASSERT_TRUE(FramesUntil([&] { return w.pet_quality && w.pet_quality->IsShown(); }));
    MenuPetQuality& quality = *w.pet_quality;
    const int32_t shown[MenuPetQuality::kValues] = {1240, 1380, 980, 1120, 1260, 1150, 1420, 108};
    for (int k = 0; k < MenuPetQuality::kValues; ++k) EXPECT_EQ(quality.values[k], shown[k]) << "value " << k;
    ClickButton(quality, *quality.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !quality.IsShown(); }));

    // Summoned; the page closed, out to the meadow.
    size_t mark = Mark();
    ClickButton(sheet, *sheet.summon);
    ASSERT_TRUE(server.WaitForLog("<- pet 6001# show\n", kAnswerTimeoutMs, 9, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return Person::Find(kSprite) != nullptr && sprite.shown; }));
    BarClick("pet");
    ASSERT_TRUE(FramesUntil([&] { return !sheet.IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(WalkUpToTheGoblin());
    ASSERT_EQ(sprite.exp, 0);
    ASSERT_EQ(sprite.exp_next, 50);

    // The hero fells the goblin: the sprite takes its 40 experience, which
    // floats over it.
    ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(kGoblin, who, fight));
    ASSERT_TRUE(FramesUntil([&] {
        const int e = g_roleAttr->FindPet(kSprite);
        return sprite.exp == 40 && e >= 0 && g_roleAttr->pets[e][RoleAttr::kPetGainField] == 40;
    })) << "the sprite has "
        << sprite.exp << " experience";
    EXPECT_EQ(sprite.level, 1);

    // The second goblin: 80 of 50, the sprite's second level.
    ASSERT_NO_FATAL_FAILURE(WalkTo(52, 53, "across the meadow"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(55, 53, "up to the second goblin"));
    ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(0xFA2, who, fight));
    ASSERT_TRUE(FramesUntil([&] { return sprite.level == 2; })) << "the sprite is still at level " << sprite.level;
    EXPECT_EQ(sprite.exp, 80);
    EXPECT_EQ(sprite.exp_next, 150);
    EXPECT_EQ(sprite.pool1_max, 330) << "a level gives a tenth more life";
    EXPECT_EQ(sprite.free_points, 10) << "and five talent points";

    // The pet page shows it: its level, and + beside a talent again.
    BarClick("pet");
    ASSERT_TRUE(FramesUntil([&] { return sheet.IsShown() && sheet.CurrentPage() == 1; }));
    ClickRow(sheet, *sheet.pet_list, 0);
    ASSERT_TRUE(FramesUntil([&] { return sheet.SelectedPet() == &sprite; }));
    EXPECT_EQ(g_petGiftPoints.free_points, 10);
    EXPECT_NE(sheet.pet_plus[0]->state, 0) << "no talent point to spend";
}

namespace {

// Old Mira hands out four pets, the most a player keeps: the demo's sprite and
// imp, and a hound and an owl.
class DemoFourPetsTest : public DemoTourPetTest {
protected:
    std::string ServerScript() override {
        const std::string imp = "pet 2 \"Ember Imp\" 62 240 12 3001\n";
        return Changed(DemoTourPetTest::ServerScript(), imp,
                       imp + "pet 3 \"Fern Hound\" 61 280 12 3001\npet 4 \"Dusk Owl\" 62 220 12 3001\n");
    }
    static constexpr const char* kNames[] = {"Moss Sprite", "Ember Imp", "Fern Hound", "Dusk Owl"};
    // The names a frame draws inside `list` (of `window`) that are not there.
    template <class Window>
    std::string NamesMissing(const Window& window, const ListCtrl& list) {
        DrawnGlyphs drawn;
        Frames(2);
        const WCanvas& canvas = *g_app->CurrentCanvas();
        const DrawnGlyphs::Rect area{canvas.OriginX() + window.x + list.geom.x,
                                     canvas.OriginY() + window.y + list.geom.y, list.geom.w, list.geom.h};
        std::string missing;
        for (const char* name : kNames)
            if (!drawn.Shows(name, area)) missing += std::string(name) + "; ";
        return missing;
    }
};

// Four pets adopted, the most a player keeps: the pet page lists and draws
// each of them, and so does the own stall's pet page, where they may go on sale.
TEST_F(DemoFourPetsTest, TheFourPetsAPlayerKeepsAreEachDrawnOnThePetPageAndTheStall) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 4));  // the sprite and its manual
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Talk(kOldMira, "look bb9#", 4, "talk bb9# pet", 3));
    GameWindows& w = W();
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->own_count == kOwnPetMax; })) << server.Log();
    BarClick("pet");
    ASSERT_TRUE(FramesUntil([&] { return w.person->IsShown() && w.person->CurrentPage() == 1; }));
    MenuPerson& sheet = *w.person;
    EXPECT_EQ(NamesMissing(sheet, *sheet.pet_list), "") << "on the pet page";
    BarClick("pet");
    ASSERT_TRUE(FramesUntil([&] { return !sheet.IsShown(); }));

    ASSERT_NO_FATAL_FAILURE(SetUpTheStall());
    ASSERT_TRUE(FramesUntil([&] { return w.sell && w.sell->IsShown(); }));
    MenuSell& stall = *w.sell;
    Click(stall.x + 100, stall.y + 38);  // its pets tab
    ASSERT_EQ(stall.page, 1);
    EXPECT_EQ(NamesMissing(stall, *stall.pet_list), "") << "on the stall's pet page";
}

}  // namespace
