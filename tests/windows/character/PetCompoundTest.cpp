// The pet fusion window: its two pages, the lists with their grey rows and
// scrolling, the dropped item, and the fuse line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuPetCompound.h"
#include "windows/character/PetFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PetCompoundTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        Fresh();
    }
    // Ann, Bob, Cid and Dot, the window shown anew.
    void Fresh() {
        for (PetRecord& p : slots) p = PetRecord{};
        own_count = 0;
        PutPet(0, 0xa1, "Ann", 1);
        PutPet(1, 0xb2, "Bob");
        PutPet(2, 0xc3, "Cid");
        PutPet(3, 0xd4, "Dot");
        win = std::make_unique<MenuPetCompound>(nullptr, 0, 0, 0, 0);
        win->w = 220;
        win->h = 150;
        // Sized as their pictures size them: the first list's arrows end
        // before the second list begins (wider ones would take its clicks).
        win->fuse->geom.w = win->cancel->geom.w = 40;
        win->fuse->geom.h = win->cancel->geom.h = 16;
        for (MenuButton* b : {win->up1.get(), win->down1.get(), win->up2.get(), win->down2.get()})
            b->geom.w = 14, b->geom.h = 20;
        win->Show(true);
    }
    LPARAM At(int dx, int dy) const { return Point(win->x + dx, win->y + dy); }
    // Row r of list l (0 first, 1 second).
    LPARAM Row(int l, int r) const { return At((l == 0 ? 22 : 105) + 5, 66 + 15 * r + 3); }
    std::vector<std::string> Names(int l) const {
        std::vector<std::string> out;
        for (int r = 0; r < win->lists[l]->row_count; ++r) out.emplace_back(win->lists[l]->GetCell(r, 0));
        return out;
    }
    LPARAM FuseButton() const { return At(11 + 5, 115 + 5); }
    // Eve comes first, the four after her move down a row.
    void EveComesFirst() {
        for (int j = 4; j > 0; --j) slots[size_t(j)] = std::move(slots[size_t(j - 1)]);
        slots[0] = PetRecord{};
        slots[0].id = 0xe5;
        slots[0].name = "Eve";
        own_count = 5;
        win->UpdatePetRow(MenuPetCompound::kRowChanged, 0);
    }
    // The first of the four goes, the later ones move up a row.
    void FirstReleased() {
        for (int j = 0; j + 1 < 4; ++j) slots[size_t(j)] = std::move(slots[size_t(j + 1)]);
        slots[3] = PetRecord{};
        own_count = 3;
        win->UpdatePetRow(MenuPetCompound::kRowRemoved, 0);
    }

    std::unique_ptr<MenuPetCompound> win;
};

TEST_F(PetCompoundTest, ListsShowThreeAndScroll) {
    EXPECT_EQ(Names(0), (Lines{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(Names(1), (Lines{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(win->lists[0]->GetRowColor(0), MenuPetCompound::kBlue);
    EXPECT_EQ(win->lists[0]->GetRowColor(1), MenuPetCompound::kBlack);
    win->OnPetCompoundScrollDown1();
    EXPECT_EQ(Names(0), (Lines{"Bob", "Cid", "Dot"}));
    win->OnPetCompoundScrollDown1();  // the end
    EXPECT_EQ(Names(0), (Lines{"Bob", "Cid", "Dot"}));
    win->OnPetCompoundScrollUp1();
    EXPECT_EQ(Names(0), (Lines{"Ann", "Bob", "Cid"}));
    win->OnPetCompoundScrollUp1();  // the start
    EXPECT_EQ(Names(0), (Lines{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(Names(1), (Lines{"Ann", "Bob", "Cid"}));
}

TEST_F(PetCompoundTest, AClickBesideTheRowsPicksNothingAfterAScroll) {
    win->OnPetCompoundScrollDown1();
    win->OnPetCompoundPickFirst(0, -1);  // the list reports no row
    EXPECT_EQ(win->choice[0], 0u);
    EXPECT_EQ(win->choice_row[0], -1);
    win->OnPetCompoundPickFirst(0, 2);  // Dot, the third row shown
    EXPECT_EQ(win->choice[0], 0xd4u);
}

TEST_F(PetCompoundTest, TwoPetsOnTheSecondPage) {
    win->OnLButtonDown(0, At(120, 15));  // the second tab
    ASSERT_EQ(win->page, 1);
    win->OnLButtonDown(0, Row(0, 0));  // Ann in the first list
    EXPECT_EQ(win->choice[0], 0xa1u);
    EXPECT_EQ(win->lists[1]->GetRowColor(0), MenuPetCompound::kGrey);
    EXPECT_FALSE(win->FuseEnabled());
    // Ann again in the second list: refused.
    EXPECT_EQ(win->OnLButtonDown(0, Row(1, 0)), 1);
    EXPECT_EQ(win->choice[1], 0u);
    // The fuse button does nothing while disabled.
    win->OnLButtonDown(0, FuseButton());
    EXPECT_TRUE(Sent().empty());
    win->OnLButtonDown(0, Row(1, 1));  // Bob
    EXPECT_EQ(win->choice[1], 0xb2u);
    EXPECT_EQ(win->lists[0]->GetRowColor(1), MenuPetCompound::kGrey);
    EXPECT_TRUE(win->FuseEnabled());
    win->OnLButtonDown(0, FuseButton());
    EXPECT_EQ(Sent(), Lines{"pet a1# fuse b2#\r\n"});
    EXPECT_FALSE(win->IsShown());
}

// The list's mark of its pick follows the pet through a scroll, and is
// not left on the row where another pet now shows.
TEST_F(PetCompoundTest, ThePickStaysMarkedThroughAScroll) {
    win->OnLButtonDown(0, Row(0, 1));  // Bob
    ASSERT_EQ(win->choice[0], 0xb2u);
    win->OnPetCompoundScrollDown1();
    EXPECT_EQ(Names(0), (Lines{"Bob", "Cid", "Dot"}));
    EXPECT_EQ(win->lists[0]->selected_row, 0);
    win->OnPetCompoundScrollUp1();
    EXPECT_EQ(win->lists[0]->selected_row, 1);
    win->OnLButtonDown(0, Row(0, 0));  // Ann
    win->OnPetCompoundScrollDown1();
    EXPECT_EQ(win->lists[0]->selected_row, -1) << "Ann is no longer shown";
    EXPECT_EQ(win->choice[0], 0xa1u);
}

TEST_F(PetCompoundTest, PetAndItemOnTheFirstPage) {
    ItemBag& bag = *g_game->item_bag;
    struct Case {
        const char* name;
        int slot;
        int32_t id;
        bool placed;
    };
    const Case cases[] = {
        {"no carried slot", -1, 0, false},
        {"an empty slot", 4, 0, false},
        {"an item", 5, 0x1234, true},
    };
    win->OnLButtonDown(0, Row(0, 2));  // Cid
    EXPECT_EQ(win->choice[0], 0xc3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.slot >= 0) bag.id[c.slot] = c.id;
        bag.picked_slot = c.slot;
        g_game->cursor->SetMode(16);
        EXPECT_EQ(win->OnLButtonDown(0, At(150, 90)), 1);
        EXPECT_EQ(win->item_placed != 0, c.placed);
        EXPECT_EQ(win->FuseEnabled(), c.placed);
        EXPECT_NE(g_game->cursor->mode, 16);
    }
    win->OnLButtonDown(0, FuseButton());
    EXPECT_EQ(Sent(), Lines{"pet c3# fuse 1234#\r\n"});
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(win->item_placed, 0);
}

TEST_F(PetCompoundTest, TabsKeepOrClearTheChoices) {
    win->OnLButtonDown(0, At(120, 15));
    win->OnLButtonDown(0, Row(0, 0));
    win->OnLButtonDown(0, Row(1, 1));
    ASSERT_TRUE(win->FuseEnabled());
    win->OnLButtonDown(0, At(120, 15));  // the second tab again: kept
    EXPECT_TRUE(win->FuseEnabled());
    win->OnLButtonDown(0, At(103, 15));  // between the tabs: the page stays
    EXPECT_EQ(win->page, 1);
    EXPECT_TRUE(win->FuseEnabled());
    win->OnLButtonDown(0, At(60, 15));  // the first tab clears them
    EXPECT_EQ(win->page, 0);
    EXPECT_EQ(win->choice[0], 0u);
    EXPECT_FALSE(win->FuseEnabled());
}

// A pet record while Ann is picked in the first list: her grey mark in the
// second list follows her, so she is never picked twice and Fuse never names
// her twice; a pet that goes is no longer picked, and the lists pick anew.
TEST_F(PetCompoundTest, TheGreyMarkFollowsThePetPickedThroughPetRecords) {
    struct Case {
        const char* what;
        std::function<void()> record;
        int ann_row;     // Ann's row in the second list after it; -1 gone
        int first_row;   // then picked in the first list; -1 Ann stays picked
        int second_row;  // and in the second
        const char* line;
    };
    const Case cases[] = {
        {"Ann renamed",
         [&] {
             slots[0].name = "Annie";
             win->UpdatePetRow(MenuPetCompound::kRowRenamed, 0);
         },
         0, -1, 1, "pet a1# fuse b2#\r\n"},
        {"Bob's record updated", [&] { win->UpdatePetRow(MenuPetCompound::kRowRenamed, 1); }, 0, -1, 2,
         "pet a1# fuse c3#\r\n"},
        {"a new pet before Ann", [&] { EveComesFirst(); }, 1, -1, 0, "pet a1# fuse e5#\r\n"},
        {"a new pet before Ann, her old row's pet picked", [&] { EveComesFirst(); }, 1, -1, 2, "pet a1# fuse b2#\r\n"},
        {"Ann released", [&] { FirstReleased(); }, -1, 2, 0, "pet d4# fuse b2#\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        win->OnLButtonDown(0, At(120, 15));  // the second tab
        ASSERT_EQ(win->page, 1);
        win->OnLButtonDown(0, Row(0, 0));  // Ann in the first list
        ASSERT_EQ(win->choice[0], 0xa1u);
        c.record();
        EXPECT_EQ(win->lists[0]->selected_row, c.ann_row) << "the first list's mark of the pick";
        if (c.ann_row < 0) {
            EXPECT_EQ(win->choice[0], 0u) << "a pet that went is still picked";
            for (int r = 0; r < win->lists[1]->row_count; ++r)
                EXPECT_NE(win->lists[1]->GetRowColor(r), MenuPetCompound::kGrey) << "row " << r;
        } else {
            EXPECT_EQ(win->lists[1]->GetRowColor(c.ann_row), MenuPetCompound::kGrey);
            win->OnLButtonDown(0, Row(1, c.ann_row));  // Ann again in the second list: refused
            EXPECT_EQ(win->choice[1], 0u);
        }
        EXPECT_FALSE(win->FuseEnabled());
        win->OnLButtonDown(0, FuseButton());  // disabled: nothing goes
        EXPECT_TRUE(Sent().empty());
        if (c.first_row >= 0) win->OnLButtonDown(0, Row(0, c.first_row));
        win->OnLButtonDown(0, Row(1, c.second_row));
        ASSERT_TRUE(win->FuseEnabled());
        win->OnLButtonDown(0, FuseButton());
        EXPECT_EQ(Sent(), Lines{c.line});
        EXPECT_FALSE(win->IsShown());
    }
}

TEST_F(PetCompoundTest, PetRowChanges) {
    // Bob renamed, then Ann removed: the later copies move up, and the list
    // shows the three pets left (no row stays empty while Dot is there).
    slots[1].name = "Bobby";
    win->UpdatePetRow(MenuPetCompound::kRowRenamed, 1);
    EXPECT_EQ(Names(0), (Lines{"Ann", "Bobby", "Cid"}));
    FirstReleased();
    EXPECT_EQ(Names(0), (Lines{"Bobby", "Cid", "Dot"}));
    EXPECT_EQ(win->names[0].name, "Bobby");
    EXPECT_EQ(win->names[2].name, "Dot");
    EXPECT_EQ(win->names[3].name, "");
    // Rows the pet message names outside the table change nothing.
    win->UpdatePetRow(MenuPetCompound::kRowChanged, 12);
    win->UpdatePetRow(MenuPetCompound::kRowRemoved, -1);
    win->UpdatePetRow(MenuPetCompound::kRowChanged, 9);
    EXPECT_EQ(Names(0), (Lines{"Bobby", "Cid", "Dot"}));
}

TEST_F(PetCompoundTest, RightClickAndCancelHide) {
    win->item_placed = 1;
    EXPECT_EQ(win->OnRButtonDown(0, FuseButton()), 1);
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(win->OnRButtonDown(0, At(150, 40)), 1);
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(win->item_placed, 0);
    EXPECT_EQ(win->OnKeyDown(27, 0), 1);
    // Without the character sheet the lists stay empty.
    book_on = false;
    win->Show(true);
    EXPECT_EQ(win->lists[0]->row_count, 0);
    win->OnLButtonDown(0, Row(0, 0));
    EXPECT_EQ(win->choice[0], 0u);
}

}  // namespace
