// The character sheet: the pet message with good, truncated and hostile
// records, the pages and their clicks, the talent points of the role and of a
// pet, and every line the sheet sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "platform/Clock.h"
#include "scene/CompanionFields.h"
#include "scene/GameCursor.h"
#include "scene/HeldItem.h"
#include "scene/HudPanels.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/social/MenuGourd.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuExchange.h"

namespace {

using picture_test::MakeFrame;
using picture_test::MemoryPack;

LPARAM At(const MenuPerson& p, int px, int py) {
    return LPARAM(uint32_t(p.x + px) & 0xFFFF) | (LPARAM(uint32_t(p.y + py) & 0xFFFF) << 16);
}

// A pet record of sub-type 1: order, the 25 stats (talents 1..5 at stats 15..19,
// free points at 20), flag, name.
RecordBuilder PetAdd(uint32_t id, int32_t order, std::string_view name, int32_t talent = 10, int32_t freePoints = 3) {
    RecordBuilder b = RecordBuilder::Short(161).U8(1).U32(id).I32(order);
    for (int i = 0; i < 25; ++i) b.I32(i >= 15 && i < 20 ? talent : i == 20 ? freePoints : i);
    b.U8(0).Text(name, 19);
    return b;
}

class MenuPersonTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        MakeGameObjects();
        std::string err;
        auto tca = [&](int w, int h) {
            return BuildTca(
                std::vector<RgbaImage>{MakeFrame(w, h, 2), MakeFrame(w, h, 3), MakeFrame(w, h, 4), MakeFrame(w, h, 5)},
                false, 0, 0, &err);
        };
        person_pack = std::make_unique<MemoryPack>(
            "menu/person.dat",
            MemoryPack::Members{{"menu/person/back.tcb", BuildTcb(MakeFrame(320, 540, 1), false, 0, 0, &err)},
                                {"menu/person/add.tca", tca(14, 14)},
                                {"menu/person/sub.tca", tca(14, 14)},
                                {"menu/person/left.tca", tca(18, 18)},
                                {"menu/person/right.tca", tca(18, 18)},
                                {"menu/person/gourdbtn.tca", tca(30, 30)}});
        share_pack = std::make_unique<MemoryPack>("menu/share.dat",
                                                  MemoryPack::Members{{"menu/share/help.tca", tca(16, 16)},
                                                                      {"menu/share/close.tca", tca(16, 16)},
                                                                      {"menu/share/share_button.tca", tca(64, 22)},
                                                                      {"menu/share/share_button2.tca", tca(64, 22)}});
        g_roleAttr->constitution_talent = 10;
        g_roleAttr->spirit_talent = 11;
        g_roleAttr->strength_talent = 12;
        g_roleAttr->endurance_talent = 13;
        g_roleAttr->agility_talent = 14;
        g_roleAttr->attribute_points = 3;
        W().person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        P().hooks.send_line = [this](const char* line) { sent.emplace_back(line); };
    }
    void TearDown() override {
        W().person.reset();
        share_pack.reset();
        person_pack.reset();
        WindowsFixture::TearDown();
    }
    GameWindows& W() { return *g_game->windows; }
    MenuPerson& P() { return *W().person; }
    void Feed(const RecordBuilder& b) {
        const std::vector<uint8_t> buf = b.Build();
        P().OnPetMessage(RecordView(buf.data(), buf.size()));
    }
    std::vector<std::string> Names() {
        std::vector<std::string> n;
        for (int i = 0; i < P().own_count; ++i) n.push_back(P().pets[size_t(i)].name);
        return n;
    }
    static bool On(const std::unique_ptr<MenuButton>& b) { return b->state != 0; }

    std::unique_ptr<MemoryPack> person_pack, share_pack;
    std::vector<std::string> sent;
};

TEST_F(MenuPersonTest, OpensAtTheRightEdgeOnTheAttributePage) {
    EXPECT_EQ(P().w, 320);
    EXPECT_EQ(P().x, 800 - 320);
    EXPECT_EQ(P().y, (600 - 540) / 2 - 12);
    EXPECT_FALSE(P().IsShown());
    EXPECT_EQ(P().CurrentPage(), 0);
    EXPECT_EQ(P().ActiveButtons().size(), 17u);
}

TEST_F(MenuPersonTest, PetsStandInOrderANewOneBeforeEqualOrders) {
    Feed(PetAdd(1, 5, "first"));
    Feed(PetAdd(2, 3, "low"));
    Feed(PetAdd(3, 5, "second"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"low", "second", "first"}));
    EXPECT_EQ(P().pet_list->GetRowCount(), 3);
    EXPECT_STREQ(P().pet_list->GetCell(1, 0), "second");
    Feed(PetAdd(4, 9, "fourth"));
    Feed(PetAdd(5, 1, "fifth"));  // a fifth pet is refused
    EXPECT_EQ(P().own_count, 4);
    EXPECT_EQ(Names().back(), "fourth");
}

TEST_F(MenuPersonTest, TruncatedAndHostileRecordsAreDroppedWithoutHarm) {
    // A sub-type 1 record cut anywhere before its flag byte adds nothing.
    const std::vector<uint8_t> full = PetAdd(7, 1, "x").Build();
    for (size_t n = 0; n + 21 < full.size(); ++n) {
        SCOPED_TRACE(n);
        P().OnPetMessage(RecordView(full.data(), n));
    }
    EXPECT_EQ(P().own_count, 0);
    // A name running to the record's end without its terminator stays inside 19 bytes.
    Feed(RecordBuilder::Short(161).U8(1).U32(8).I32(0).Zeros(100).U8(0).Raw(std::string(40, 'n')));
    ASSERT_EQ(P().own_count, 1);
    EXPECT_EQ(P().pets[0].name, std::string(19, 'n'));
    // A name cut inside a character loses the partial character.
    Feed(RecordBuilder::Short(161).U8(9).U32(8).Raw(std::string(18, 'a') + "\xE4\xBD\xA0"));
    EXPECT_EQ(P().pets[0].name, std::string(18, 'a'));
    // Every sub-type with every short length, for a listed and an unknown id.
    for (int sub = 0; sub < 256; ++sub)
        for (uint32_t id : {8u, 99u, 0u})
            for (size_t len = 0; len < 14; ++len) {
                std::vector<uint8_t> rec = RecordBuilder::Short(161).U8(uint8_t(sub)).U32(id).Zeros(12).Build();
                if (sub == 10) continue;  // removal is tested below
                P().OnPetMessage(RecordView(rec.data(), std::min(len, rec.size())));
            }
    EXPECT_EQ(P().own_count, 1);
    EXPECT_EQ(P().pets[0].id, 8u);
    // Removal of an unknown id changes nothing.
    Feed(RecordBuilder::Short(161).U8(10).U32(1234));
    EXPECT_EQ(P().own_count, 1);
}

TEST_F(MenuPersonTest, RemovalKeepsTheActiveAndSelectedPetsRight) {
    Feed(PetAdd(1, 1, "a"));
    Feed(PetAdd(2, 2, "b"));
    Feed(PetAdd(3, 3, "c"));
    P().active_pet = 2;
    Feed(RecordBuilder::Short(161).U8(10).U32(1));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(P().active_pet, 1);
    EXPECT_TRUE(P().pets[2].Empty());
    Feed(RecordBuilder::Short(161).U8(10).U32(3));
    EXPECT_EQ(P().active_pet, -1);
    P().SelectPet(0);
    Feed(RecordBuilder::Short(161).U8(10).U32(2));
    EXPECT_EQ(P().own_count, 0);
    EXPECT_EQ(P().selected_pet, -1);
    EXPECT_EQ(P().pet_list->GetRowCount(), 0);
}

TEST_F(MenuPersonTest, SkillsFillWithoutGapsAndRemoveShiftsTheRest) {
    Feed(PetAdd(1, 1, "a"));
    auto skill = [](int32_t id, uint8_t b) {
        return RecordBuilder::Short(161).U8(19).U32(1).I32(id).U8(b).U8(0).I16(5).I16(2).Text("s" + std::to_string(id),
                                                                                              19);
    };
    for (int id = 101; id <= 110; ++id) Feed(skill(id, 1));
    Feed(skill(111, 1));  // no empty entry left
    Feed(skill(105, 1));  // already present
    const PetRecord& p = P().pets[0];
    EXPECT_EQ(p.skills[9].skill_id, 110);
    EXPECT_EQ(p.skills[0].remaining_ms, 2000);
    EXPECT_TRUE(p.skill_icons[0]);
    Feed(skill(104, 0));
    EXPECT_EQ(p.skills[3].skill_id, 105);
    EXPECT_EQ(p.skills[8].skill_id, 110);
    EXPECT_TRUE(p.skills[9].Empty());
    EXPECT_FALSE(p.skill_icons[9]);
    EXPECT_EQ(p.skills[8].name, "s110");
}

TEST_F(MenuPersonTest, CooldownRestartNeedsIdZeroAndAnActivePet) {
    Feed(PetAdd(1, 1, "a"));
    Feed(RecordBuilder::Short(161).U8(19).U32(1).I32(50).U8(1).U8(0).I16(8).I16(0).Text("s", 19));
    P().active_pet = 0;
    Feed(RecordBuilder::Short(161).U8(27).U32(1).I32(50).U8(0xFF).I16(3));
    EXPECT_EQ(P().pets[0].skills[0].remaining_ms, 0);
    Feed(RecordBuilder::Short(161).U8(27).U32(0).I32(50).U8(0xFF).I16(0));
    EXPECT_EQ(P().pets[0].skills[0].remaining_ms, 8000);  // 0 takes the base seconds
}

TEST_F(MenuPersonTest, StatsTimerAndShownByteArrive) {
    Feed(PetAdd(1, 1, "a"));
    Feed(RecordBuilder::Short(161).U8(4).U32(1).I32(90));
    EXPECT_EQ(P().pets[0].timer, 90);
    EXPECT_EQ(P().pet_list->GetRowColor(0), 0xFF0000u);
    Feed(RecordBuilder::Short(161).U8(13).U32(1).I32(-4).I32(40));
    EXPECT_EQ(P().pets[0].range1_min, -4);
    EXPECT_EQ(P().pets[0].range1_max, 40);
    P().SelectPage(1);
    P().SelectPet(0);
    EXPECT_EQ(P().ActiveButtons().size(), 21u);
    EXPECT_EQ(P().ActiveButtons()[6], P().summon.get());
    Feed(RecordBuilder::Short(161).U8(3).U32(1).U8(1));
    EXPECT_EQ(P().ActiveButtons()[6], P().recall.get());
}

// The experience a pet gains (new minus old, from the full record, the
// experience alone or the values) goes where the scene reads it to float the
// gain over the pet, and leaves the entry's own-pet mark alone.
TEST_F(MenuPersonTest, APetsExperienceGainGoesWhereTheSceneFloatsItAndKeepsItsMark) {
    Feed(PetAdd(7, 1, "a"));  // experience 22
    g_roleAttr->pets[0][companion::kId] = 7;
    g_roleAttr->pets[0][companion::kMark] = 1;
    g_roleAttr->pet_count = 1;
    const auto values = [](int32_t exp) {
        RecordBuilder b = RecordBuilder::Short(161).U8(6).U32(7);
        for (int i = 0; i < 24; ++i) b.I32(i == 22 ? exp : i);
        return b;
    };
    struct Case {
        const char* what;
        RecordBuilder record;
        int32_t gain;
    } cases[] = {
        {"experience alone", RecordBuilder::Short(161).U8(5).U32(7).I32(62), 40},
        {"the values, a level up", values(132), 70},
        {"the values unchanged", values(132), 0},
        {"the full record", PetAdd(7, 1, "a"), 22 - 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed(c.record);
        EXPECT_EQ(g_roleAttr->pets[0][RoleAttr::kPetGainField], c.gain);
        EXPECT_EQ(g_roleAttr->pets[0][companion::kMark] & 0xFF, 1) << "the pet no longer counts as the sheet's own";
    }
}

TEST_F(MenuPersonTest, RoleTalentPointsAreSpentAndConfirmedAsTotals) {
    MenuPerson& p = P();
    EXPECT_FALSE(On(p.confirm));
    for (int i = 0; i < 3; ++i) p.OnGiftPlus(0);
    EXPECT_EQ(g_giftPoints.talent[0], 13);
    EXPECT_EQ(g_giftPoints.free_points, 0);
    for (auto& b : p.plus) EXPECT_FALSE(On(b));
    p.OnGiftPlus(1);  // no point left
    EXPECT_EQ(g_giftPoints.talent[1], 11);
    p.OnGiftMinus(0);
    for (auto& b : p.plus) EXPECT_TRUE(On(b));
    EXPECT_TRUE(On(p.minus[0]));
    EXPECT_FALSE(On(p.minus[1]));
    p.OnGiftMinus(1);  // nothing to take back on an untouched row
    EXPECT_EQ(g_giftPoints.talent[1], 11);
    EXPECT_TRUE(On(p.confirm));
    p.OnGiftConfirm();
    EXPECT_EQ(sent, (std::vector<std::string>{"gift 12 11 12 13 14\r\n"}));
    for (auto& b : p.minus) EXPECT_FALSE(On(b));
    // The server's answer throws the allocation away.
    g_roleAttr->constitution_talent = 12;
    g_roleAttr->attribute_points = 1;
    ResetGiftPoints();
    EXPECT_EQ(g_giftPoints.talent[0], 12);
    EXPECT_FALSE(On(p.confirm));
    p.OnGiftUpgrade();
    EXPECT_EQ(sent.back(), "gift upgrade\r\n");
}

TEST_F(MenuPersonTest, CancelRestoresTheRoleValues) {
    P().OnGiftPlus(2);
    P().OnGiftCancel();
    EXPECT_EQ(g_giftPoints.talent[2], 12);
    EXPECT_EQ(g_giftPoints.free_points, 3);
    EXPECT_FALSE(On(P().confirm));
    EXPECT_FALSE(On(P().minus[2]));
}

TEST_F(MenuPersonTest, PetTalentPointsAreConfirmedAsIncrements) {
    Feed(PetAdd(0x2a, 1, "a", 10, 3));
    P().SelectPage(1);
    P().SelectPet(0);
    EXPECT_FALSE(On(P().pet_confirm));
    EXPECT_TRUE(On(P().pet_plus[0]));
    P().OnPetGiftPlus(0);
    P().OnPetGiftPlus(0);
    EXPECT_TRUE(On(P().pet_minus[0]));
    EXPECT_TRUE(On(P().pet_confirm));
    P().OnPetGiftConfirm();
    EXPECT_EQ(sent, (std::vector<std::string>{"pet 2a# gift 2 0 0 0 0\r\n"}));
    // New values for the selected pet reload the allocation.
    RecordBuilder stats = RecordBuilder::Short(161).U8(6).U32(0x2a);
    for (int i = 0; i < 24; ++i) stats.I32(i == 15 ? 12 : i >= 16 && i < 20 ? 10 : i == 20 ? 1 : 0);
    Feed(stats);
    EXPECT_EQ(g_petGiftPoints.talent[0], 12);
    EXPECT_EQ(g_petGiftPoints.free_points, 1);
    EXPECT_FALSE(On(P().pet_minus[0]));
    EXPECT_FALSE(On(P().pet_confirm));
}

TEST_F(MenuPersonTest, PetCommandsSendTheirLines) {
    Feed(PetAdd(0xbeef, 1, "a"));
    P().SelectPage(1);
    P().SelectPet(0);
    P().OnPetSummon();
    P().OnPetRecall();
    P().OnPetMenu(3);
    P().OnPetMenu(4);
    P().OnPetMenu(5);
    P().OnPetMenu(7);
    EXPECT_EQ(sent, (std::vector<std::string>{"pet beef# show\r\n", "pet beef# hide\r\n", "pet beef# show\r\n",
                                              "pet beef# hide\r\n", "pet beef# lock\r\n"}));
    sent.clear();
    // Setting a pet free waits for the player's consent.
    P().OnPetMenu(6);
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(P().release_box);
    EXPECT_TRUE(P().release_box->IsShown());
    P().release_box->ConfirmFirst();
    EXPECT_EQ(sent, (std::vector<std::string>{"pet beef# free\r\n"}));
}

TEST_F(MenuPersonTest, RenameTrimsBlanksInTheBoxAndSends) {
    Feed(PetAdd(0x10, 1, "a"));
    P().SelectPage(1);
    P().SelectPet(0);
    EXPECT_STREQ(P().rename_box->text, "a");
    P().rename_box->SetText("  Rex ");
    P().OnPetRename();
    EXPECT_STREQ(P().rename_box->text, "Rex");
    EXPECT_EQ(sent, (std::vector<std::string>{"pet 10# rename Rex\r\n"}));
    // A name with a format sign goes out as text.
    P().rename_box->SetText("%s%n");
    P().OnPetRename();
    EXPECT_EQ(sent.back(), "pet 10# rename %s%n\r\n");
}

// A press on the rename box gives it the keyboard (the keys typed go into
// it); a press elsewhere on the sheet takes the keyboard back.
TEST_F(MenuPersonTest, APressOnTheRenameBoxGivesItTheKeyboard) {
    Feed(PetAdd(0x10, 1, "a"));
    MenuPerson& p = P();
    p.Show(true);
    p.SelectPage(1);
    p.SelectPet(0);
    const ControlGeom& g = p.rename_box->geometry;
    p.OnLButtonDown(0, At(p, g.x + 4, g.y + g.h / 2));
    EXPECT_EQ(g_focusEdit, p.rename_box.get());
    EXPECT_TRUE(p.rename_box->focused);
    p.OnLButtonDown(0, At(p, 20, 300));
    EXPECT_EQ(g_focusEdit, nullptr);
    EXPECT_FALSE(p.rename_box->focused);
}

// The sheet as the game draws it: the game area lies at (96, 64) on the back
// canvas, the press comes in game-area points. The press that gives the box
// the keyboard selects the name (typing replaces it); a press while it has the
// keyboard puts the caret where it falls.
TEST_F(MenuPersonTest, TheRenameBoxSelectsItsNameThenTakesTheCaretWhereClicked) {
    Feed(PetAdd(0x10, 1, "Moss Sprite"));
    MenuPerson& p = P();
    p.Show(true);
    p.SelectPage(1);
    p.SelectPet(0);
    EditBox& box = *p.rename_box;
    const auto draw = [&] {
        WCanvas canvas(1000, 800);
        canvas.MoveTo(96, 64);
        p.DrawOffset(&canvas, 96, 64);
    };
    draw();
    const ControlGeom& g = box.geometry;
    const LPARAM rightEnd = At(p, g.x + g.w - 2, g.y + g.h / 2);  // right of the last letter
    p.OnLButtonDown(0, rightEnd);
    ASSERT_EQ(g_focusEdit, &box);
    EXPECT_TRUE(box.select_all);
    for (char c : std::string("Fern")) box.OnChar(c, 0);
    EXPECT_STREQ(box.text, "Fern");
    draw();
    p.OnLButtonDown(0, At(p, g.x + 1, g.y + g.h / 2));
    EXPECT_FALSE(box.select_all);
    EXPECT_EQ(box.caret, 0);
    p.OnLButtonDown(0, rightEnd);
    EXPECT_EQ(box.caret, 4);
    box.OnKeyDown(EditBox::kKeyBack, 0);
    EXPECT_STREQ(box.text, "Fer");
}

TEST_F(MenuPersonTest, TabsChoosePagesAndTheOrgPageAsksEachTime) {
    MenuPerson& p = P();
    p.Show(true);
    p.OnLButtonDown(0, At(p, 100, 40));
    EXPECT_EQ(p.CurrentPage(), 1);
    EXPECT_EQ(p.ActiveButtons().size(), 2u);  // help and close without a pet
    p.OnLButtonDown(0, At(p, 150, 40));
    p.OnLButtonDown(0, At(p, 150, 40));
    EXPECT_EQ(p.CurrentPage(), 2);
    EXPECT_EQ(sent, (std::vector<std::string>{"org status\r\n", "org status\r\n"}));
    // A plugged-in page adds its buttons and sees its selection.
    int selected = 0;
    SheetPage org;
    org.selected = [&] { ++selected; };
    org.buttons = [&](std::vector<MenuButton*>& list) { list.push_back(p.upgrade.get()); };
    p.SetPage(2, org);
    EXPECT_EQ(p.ActiveButtons().size(), 3u);
    p.SelectPage(2);
    EXPECT_EQ(selected, 1);
    p.SelectPage(7);  // ignored
    EXPECT_EQ(p.CurrentPage(), 2);
}

TEST_F(MenuPersonTest, RightClickHidesOnFreeAreaButNotOnAButton) {
    MenuPerson& p = P();
    p.Show(true);
    p.OnRButtonDown(0, At(p, 300, 20));  // the close button
    EXPECT_TRUE(p.IsShown());
    p.OnRButtonDown(0, At(p, 160, 150));
    EXPECT_FALSE(p.IsShown());
}

TEST_F(MenuPersonTest, WornItemsAreTakenOffAndEquippingIsThrottled) {
    MenuPerson& p = P();
    ItemBag& bag = *g_game->item_bag;
    bag.id[96] = 0x51;
    bag.id[103] = 0x77;
    p.Show(true);
    p.OnRButtonDown(0, At(p, 40, 110));   // slot 96
    p.OnRButtonDown(0, At(p, 280, 250));  // slot 103 is used
    EXPECT_EQ(sent, (std::vector<std::string>{"remove 1\r\n", "use 77#\r\n"}));
    sent.clear();
    // A press on slot 103 does not pick its item up.
    p.OnLButtonDown(0, At(p, 280, 250));
    EXPECT_NE(g_game->cursor->CursorMode(), 16);
    bag.id[5] = 0x99;
    bag.kind[5] = 1;
    bag.picked_slot = 5;
    g_game->cursor->SetMode(16);
    p.OnLButtonDown(0, At(p, 160, 150));
    g_game->cursor->SetMode(16);
    p.OnLButtonDown(0, At(p, 160, 150));  // within a second of the first
    EXPECT_EQ(sent, (std::vector<std::string>{"use 99#\r\n"}));
}

TEST_F(MenuPersonTest, AWornItemIsCarriedWithTheTextEveryWindowReads) {
    MenuPerson& p = P();
    ItemBag& bag = *g_game->item_bag;
    bag.id[96] = 0x51;
    bag.icon[96] = 40;
    std::snprintf(bag.name[96], sizeof bag.name[96], "%s", "Helm");
    p.Show(true);
    p.OnLButtonDown(0, At(p, 40, 110));  // slot 96
    EXPECT_EQ(g_game->cursor->CursorMode(), 16);
    EXPECT_STREQ(g_game->cursor->command, "40 81 96 Helm");  // icon, item id, slot, name
    EXPECT_EQ(g_game->cursor->drag_id, 40);
    HeldItem held;
    ASSERT_TRUE(ReadHeldItem(*g_game->cursor, bag, held));
    EXPECT_EQ(held.slot, 96);
    EXPECT_EQ(held.id, 0x51);
}

TEST_F(MenuPersonTest, PressesOnTheListChooseAPetHoveringDoesNot) {
    Feed(PetAdd(1, 1, "a"));
    Feed(PetAdd(2, 2, "b"));
    MenuPerson& p = P();
    p.Show(true);
    p.SelectPage(1);
    const int rowY = [&](int row) { return 75 + p.pet_list->top_margin + p.pet_list->row_height * row + 2; }(1);
    p.OnMouseMove(0, At(p, 40, rowY));
    EXPECT_EQ(p.selected_pet, -1);
    p.OnLButtonDown(0, At(p, 40, rowY));
    EXPECT_EQ(p.selected_pet, 1);
    EXPECT_EQ(p.ActiveButtons().size(), 21u);
    // A right press selects too and opens the pet menu.
    p.OnRButtonDown(0, At(p, 40, 75 + p.pet_list->top_margin + 2));
    EXPECT_EQ(p.selected_pet, 0);
    EXPECT_TRUE(p.pet_menu->open);
    EXPECT_TRUE(p.IsShown());
}

TEST_F(MenuPersonTest, GourdButtonTogglesTheGourdWindowAndAsksOnShowing) {
    MenuPerson& p = P();
    p.Show(true);
    p.OnLButtonDown(0, At(p, 215, 110));
    ASSERT_TRUE(W().gourd);
    EXPECT_TRUE(W().gourd->IsShown());
    p.OnLButtonDown(0, At(p, 215, 110));
    EXPECT_FALSE(W().gourd->IsShown());
    EXPECT_EQ(sent, (std::vector<std::string>{"hulu 0\r\n"}));
}

TEST_F(MenuPersonTest, SummonCountdownRunsDownFromTheLastStamp) {
    Feed(PetAdd(1, 1, "a"));
    int minutes = -1, seconds = -1;
    EXPECT_FALSE(P().GetSummonCountdown(&minutes, &seconds));  // nothing selected
    P().SelectPet(0);
    EXPECT_FALSE(P().GetSummonCountdown(&minutes, &seconds));  // no timer
    Feed(RecordBuilder::Short(161).U8(4).U32(1).I32(125));
    ASSERT_TRUE(P().GetSummonCountdown(&minutes, &seconds));
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 0);
    P().pet_stamps[0] -= 100;  // 100 seconds ago
    ASSERT_TRUE(P().GetSummonCountdown(&minutes, &seconds));
    EXPECT_EQ(minutes, 0);
    EXPECT_EQ(seconds, 25);
}

// Whole-body models 4321 and 4322 (every animation), so that the preview
// figures load what they are given.
std::unique_ptr<MemoryPack> ModelPack() {
    std::vector<RgbaImage> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(MakeFrame(3, 3, i));
    std::string err;
    const std::vector<uint8_t> set = BuildTcp(frames, 8, 1, false, 0, 0, &err);
    MemoryPack::Members members;
    char name[40];
    for (int model : {4321, 4322})
        for (int a = 0; a <= 30; ++a) {
            std::snprintf(name, sizeof name, "char/99/%04d/%02d.tcp", model, a);
            members[name] = set;
        }
    return std::make_unique<MemoryPack>("char/99.dat", members);
}

TEST_F(MenuPersonTest, SelectingAPetDressesItsFigureAndTheQualityWindowFollows) {
    const auto models = ModelPack();
    Feed(PetAdd(1, 1, "a"));
    Feed(PetAdd(2, 2, "b"));
    MenuPerson& p = P();
    p.pets[0].model = 4321;
    p.pets[0].tint = 0xF800;
    p.pets[1].model = 4322;
    W().pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
    if (W().buy) W().buy->selected_pet = 3;

    struct Case {
        const char* name;
        int select;
        bool quality_shown;
        int32_t model;
        int32_t tint;
    };
    const Case cases[] = {
        {"hidden quality window keeps its record", 0, false, 4321, int32_t(PixelToRgb(0xF800))},
        {"shown quality window takes the pet", 1, true, 4322, 0},
        {"back to the first pet", 0, true, 4321, int32_t(PixelToRgb(0xF800))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().pet_quality->TakeRecord(nullptr);
        W().pet_quality->Show(c.quality_shown);
        p.SelectPet(c.select);
        EXPECT_EQ(p.pet_figure->cloth, 99);
        EXPECT_EQ(p.pet_figure->hair, c.model);
        EXPECT_EQ(p.pet_figure->tint[1], c.tint);
        EXPECT_NE(p.pet_figure->LayerSet(0), nullptr);
        EXPECT_EQ(W().pet_quality->record, c.quality_shown ? &p.pets[size_t(c.select)] : nullptr);
        if (W().buy) {
            EXPECT_EQ(W().buy->selected_pet, -1);  // the shop's pet selection is cleared
        }
    }
    // The turn buttons turn the pet's figure.
    p.SelectPage(1);
    p.pet_turn_left->on_click();
    p.pet_turn_left->on_click();
    p.pet_turn_right->on_click();
    EXPECT_EQ(p.pet_figure->cur_dir, 1);
}

TEST_F(MenuPersonTest, PreviewForThePetPanelTakesTheRecordsModel) {
    const auto models = ModelPack();
    MenuPerson& p = P();
    PetRecord& partner = p.pets[size_t(kPartnerPetFirst)];
    partner.id = 9;
    partner.model = 4322;
    partner.tint = 0x001F;
    Person* figure = p.PreviewPet(partner);
    ASSERT_EQ(figure, p.exchange_figure.get());
    EXPECT_EQ(figure->cloth, 99);
    EXPECT_EQ(figure->hair, 4322);
    EXPECT_EQ(figure->tint[1], 0);
    EXPECT_NE(figure->LayerSet(0), nullptr);
    EXPECT_NE(figure, p.pet_figure.get());  // the sheet's own pet figure stays as it is
}

TEST_F(MenuPersonTest, PlayerFigureDressesAsTheHeroAndKeepsItsDirection) {
    const auto models = ModelPack();
    MenuPerson& p = P();
    g_hero->cloth = 99;
    g_hero->hair = 4321;
    g_hero->tint[1] = 0x123456;
    p.Show(true);
    EXPECT_EQ(p.figure->cloth, 99);
    EXPECT_EQ(p.figure->hair, 4321);
    EXPECT_EQ(p.figure->tint[1], 0x123456);
    p.turn_left->on_click();
    EXPECT_EQ(p.figure->cur_dir, 1);
    // A new look shows the next time the sheet opens, facing the same way.
    p.Show(false);
    g_hero->hair = 4322;
    p.Show(true);
    EXPECT_EQ(p.figure->hair, 4322);
    EXPECT_EQ(p.figure->cur_dir, 1);
    p.Open(0);
    EXPECT_EQ(p.figure->cur_dir, 0);
}

// The HUD's pet gauges and their tips read the sheet's records of own pets.
TEST_F(MenuPersonTest, HudReadsThePetPoolsFromTheSheet) {
    Feed(PetAdd(5, 1, "a"));  // pools 1 / 2 and 3 / 4
    Feed(PetAdd(6, 2, "b"));
    P().pets[1].pool1_cur = 7;
    P().pets[1].pool1_max = 0;  // no maximum yet
    P().pets[1].pool2_cur = 2;
    P().pets[1].pool2_max = 3;
    struct Case {
        int32_t id;
        bool found;
        HudPetRecord rec;
        int hp, mp;
    };
    const Case cases[] = {
        {5, true, {1, 2, 3, 4}, 50, 75},
        {6, true, {7, 0, 2, 3}, 0, 66},
        {7, false, {}, -1, -1},
        {0, false, {}, -1, -1},
    };
    ASSERT_TRUE(g_sheetPetRecord);
    ASSERT_TRUE(g_game->pet_sheet_percent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HudPetRecord rec;
        ASSERT_EQ(g_sheetPetRecord(c.id, &rec), c.found);
        int hp = -1, mp = -1;
        ASSERT_EQ(g_game->pet_sheet_percent(c.id, &hp, &mp), c.found);
        EXPECT_EQ(hp, c.hp);
        EXPECT_EQ(mp, c.mp);
        if (!c.found) continue;
        EXPECT_EQ(rec.life, c.rec.life);
        EXPECT_EQ(rec.max_life, c.rec.max_life);
        EXPECT_EQ(rec.energy, c.rec.energy);
        EXPECT_EQ(rec.max_energy, c.rec.max_energy);
    }
    // Without the sheet nothing is found.
    W().person.reset();
    HudPetRecord rec;
    EXPECT_FALSE(g_sheetPetRecord(5, &rec));
    int hp = 0, mp = 0;
    EXPECT_FALSE(g_game->pet_sheet_percent(5, &hp, &mp));
}

// A skill description gives the quality window the record it belongs to, also
// when the window was never made.
TEST_F(MenuPersonTest, SkillDescriptionPointsTheQualityWindowAtItsRecord) {
    Feed(PetAdd(1, 1, "a"));
    Feed(PetAdd(2, 2, "b"));
    P().pets[1].skills[0].skill_id = 501;
    P().SelectPet(1);
    ASSERT_EQ(W().pet_quality, nullptr);
    Feed(RecordBuilder::Short(161).U8(21).U32(2).I32(501).Raw("Bites."));
    ASSERT_NE(W().pet_quality, nullptr);
    EXPECT_FALSE(W().pet_quality->IsShown());
    EXPECT_EQ(W().pet_quality->record, &P().pets[1]);
    EXPECT_EQ(P().pets[1].skills[0].desc, "Bites.");
}

// The shop and the trade window show an offered pet on the information panel
// with the sheet's preview figure dressed as that pet.
TEST_F(MenuPersonTest, OfferedPetsShowOnThePanelWithTheSheetsFigure) {
    const auto models = ModelPack();
    if (!W().buy) W().buy = std::make_unique<MenuBuy>(nullptr, 0, 0, 0, 0);
    W().exchange = std::make_unique<MenuExchange>(nullptr, 0, 0, 0, 0);
    W().pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
    W().pet_quality->Show(true);
    PetRecord& shop = P().pets[size_t(kShopPetFirst)];
    shop.id = 5;
    shop.model = 4321;
    PetRecord& partner = P().pets[size_t(kPartnerPetFirst)];
    partner.id = 6;
    partner.model = 4322;
    W().buy->pet_count = 1;
    W().exchange->partner_pet_count = 1;
    struct Case {
        const char* name;
        std::function<void()> show;
        PetRecord* record;
        int32_t model;
    };
    const Case cases[] = {
        {"shop", [this] { W().buy->ShowPetInfo(0); }, &shop, 4321},
        {"trade", [this] { W().exchange->ShowPetInfo(0); }, &partner, 4322},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (W().pet_exchange) W().pet_exchange->Show(false);
        c.show();
        ASSERT_NE(W().pet_exchange, nullptr);
        EXPECT_TRUE(W().pet_exchange->IsShown());
        EXPECT_EQ(W().pet_exchange->record, c.record);
        EXPECT_EQ(W().pet_exchange->figure, P().exchange_figure.get());
        EXPECT_EQ(P().exchange_figure->hair, c.model);
    }
}

// Page 0 marks the worn cell under the mouse and wipes slot 103's cell while its
// item cools down; other cells get neither.
TEST_F(MenuPersonTest, HoverFrameAndCooldownWipeOnTheWornCells) {
    std::string err;
    const MemoryPack pictures(MemoryPack::Members{
        {"fx/ring.tcb", BuildTcb(MakeFrame(8, 8, 7, 0), false, 0, 0, &err)},
        {"fx/wipe.tca",
         BuildTca(std::vector<RgbaImage>{MakeFrame(6, 6, 8, 0), MakeFrame(6, 6, 9, 0)}, false, 0, 0, &err)}});
    ASSERT_EQ(g_game->select_ring2.Load("fx/ring.tcb"), 0);
    ASSERT_EQ(g_game->freeze_anim.Load("fx/wipe.tca"), 0);
    ItemBag& bag = *g_game->item_bag;
    // Worn slots arrive at positions slot + 5.
    bag.SetSlot(31, 103 + 5, ItemBag::ItemRecord{0, 1, 5, 0, 0, 0, "Tonic"});
    bag.SetSlot(32, 96 + 5, ItemBag::ItemRecord{0, 1, 5, 0, 0, 0, "Cap"});
    ASSERT_TRUE(bag.HasItem(103) && bag.HasItem(96));
    MenuPerson& p = P();
    p.SetPos(0, 0);
    p.Show(true);
    auto draw = [&p](int hovered, int32_t cooldown, int px, int py) {
        WCanvas canvas(p.w, p.h);
        canvas.Clear(0);
        p.hovered_slot = hovered;
        for (int slot : {96, 103}) {
            g_game->item_bag->cooldown_secs[slot] = cooldown;
            g_game->item_bag->cooldown_start[slot] = timeGetTime();
        }
        p.Draw(&canvas);
        return canvas.PixelAt(px, py);
    };
    struct Case {
        const char* name;
        int hovered;
        int32_t cooldown;
        int x, y;  // a pixel of the frame or wipe
        bool changed;
    };
    const Case cases[] = {
        // The frame sits on the middle of the cell's icon, 16 right of and below the cell's corner.
        {"hovered empty cell", 97, 0, 268 + 16, 99 + 16, true},
        {"hovered worn item", 96, 0, 30 + 16, 99 + 16, true},
        {"another cell is hovered", 97, 0, 30 + 16, 99 + 16, false},
        {"slot 103 cooling down", 0, 10, 268 + 2, 237 + 2, true},
        {"other slots show no wipe", 0, 10, 30 + 2, 99 + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t plain = draw(0, 0, c.x, c.y);
        EXPECT_EQ(draw(c.hovered, c.cooldown, c.x, c.y) != plain, c.changed);
    }
}

}  // namespace
