// The crafting window: the compound records that build its tree (and broken
// ones), what the bag allows to be made, and the make lines.
#include <gtest/gtest.h>

#include <cstring>

#include "CraftFixture.h"
#include "engine/WCanvas.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TreeCtrl.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuSkill.h"

namespace {

class CompoundWndTest : public CraftFixture {
protected:
    void Draw() {
        WCanvas canvas(320, 400);
        Craft().Draw(&canvas);
    }
    void Choose(RecipeNode* r) {
        ASSERT_NE(r, nullptr);
        Craft().SelectRecipe(&r->record);
        Craft().Show(true);
        Draw();
    }
};

TEST_F(CompoundWndTest, RecordsBuildTheTree) {
    AddRecipe({{10, 2}, {11, 3}}, 0, 1);
    CraftNode* craft = Craft().FindCraft(1);
    ASSERT_NE(craft, nullptr);
    EXPECT_STREQ(craft->GetName(), "Tailor");
    EXPECT_EQ(craft->record.level, 3);
    EXPECT_EQ(craft->record.value, 7);
    EXPECT_EQ(craft->depth, 1);
    // The skill window's assistant list knows the craft.
    ASSERT_TRUE(W().skill);
    EXPECT_EQ(W().skill->assistant.groups[0].id, 1);
    RecipeNode* r = Recipe();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->depth, 3);
    EXPECT_STREQ(r->GetName(), "Shirt");
    EXPECT_EQ(r->record.product_id, 100);
    EXPECT_EQ(r->record.gender_flag, 1);
    ASSERT_EQ(r->record.material_count, 2);
    EXPECT_EQ(r->record.material_id[1], 11);
    EXPECT_EQ(r->record.material_need[1], 3);

    // Renames keep one node each.
    Feed(RecordBuilder::Short(96).U8(1).U16(1).U16(4).I32(8).Raw("Tailoring"));
    Feed(RecordBuilder::Short(96).U8(6).U16(1).U16(2).I32(30).Raw("Fine shirt"));
    EXPECT_EQ(Craft().tree->GetRoot()->GetChildCount(), 1);
    EXPECT_STREQ(Craft().FindCraft(1)->GetName(), "Tailoring");
    EXPECT_STREQ(Recipe()->GetName(), "Fine shirt");
    EXPECT_EQ(Craft().FindCraft(1)->record.level, 4);

    // Descriptions and extra numbers.
    Feed(RecordBuilder::Short(96).U8(2).U16(1).Raw("needle work"));
    Feed(RecordBuilder::Short(96).U8(5).U16(1).U16(2).Raw("all cloth"));
    Feed(RecordBuilder::Short(96).U8(3).U16(1).U16(2).U16(30).I8(-2).U16(5).U16(6).Raw("info"));
    Feed(RecordBuilder::Short(96).U8(7).U16(1).U16(2).I32(30).I16(-3).I16(9));
    EXPECT_STREQ(Craft().FindCraft(1)->record.desc, "needle work");
    EXPECT_STREQ(Craft().FindGroup(Craft().FindCraft(1), 2)->record.desc, "all cloth");
    EXPECT_EQ(Recipe()->record.info_a, -2);
    EXPECT_EQ(Recipe()->record.info_c, 6);
    EXPECT_STREQ(Recipe()->GetName(), "Fine shirt");  // the row keeps its name
    EXPECT_EQ(Recipe()->record.extra_a, -3);
    EXPECT_EQ(Recipe()->record.extra_b, 9);

    // Subtype 7 makes a recipe it does not find; subtype 11 a product description.
    Feed(RecordBuilder::Short(96).U8(7).U16(1).U16(2).I32(31).I16(1).I16(2));
    ASSERT_NE(Recipe(1, 2, 31), nullptr);
    EXPECT_STREQ(Recipe(1, 2, 31)->GetName(), "");
    AddProduct(100, 7, "Shirt");
    Feed(RecordBuilder::Short(96).U8(11).U16(100).Raw("a plain shirt"));
    EXPECT_STREQ(Craft().products.Find(100)->desc, "a plain shirt");
}

TEST_F(CompoundWndTest, RecordsForMissingParentsAreIgnored) {
    Feed(RecordBuilder::Short(96).U8(4).U16(9).U16(2).Raw("orphan group"));
    Feed(RecordBuilder::Short(96).U8(6).U16(9).U16(2).I32(3).Raw("orphan recipe"));
    Feed(RecordBuilder::Short(96).U8(8).U16(9).U16(2).I32(3).U16(1).I8(0).I8(0).U16(0));
    Feed(RecordBuilder::Short(96).U8(0).U16(9).U16(2).I32(3));
    EXPECT_EQ(Craft().tree->GetRoot()->GetChildCount(), 0);
    AddRecipe({});
    Feed(RecordBuilder::Short(96).U8(6).U16(1).U16(8).I32(3).Raw("no such group"));
    EXPECT_EQ(Craft().FindGroup(Craft().FindCraft(1), 8), nullptr);
}

struct RemoveCase {
    const char* what;
    RecordBuilder record;
    bool craft, group, recipe;
};

TEST_F(CompoundWndTest, RemovalByLength) {
    const RemoveCase cases[] = {
        {"length 5: the craft", RecordBuilder::Short(96).U8(0).U16(1), false, false, false},
        {"length 7: the group", RecordBuilder::Short(96).U8(0).U16(1).U16(2), true, false, false},
        {"length 11: the recipe", RecordBuilder::Short(96).U8(0).U16(1).U16(2).I32(30), true, true, false},
        {"other lengths: the recipe", RecordBuilder::Short(96).U8(0).U16(1).U16(2).I32(30).U8(0), true, true, false},
        {"a long record is a recipe removal", RecordBuilder::Long(96).U8(0).U16(1).U16(2).I32(30), true, true, false},
        {"an unknown recipe", RecordBuilder::Short(96).U8(0).U16(1).U16(2).I32(99), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Craft().Open(0);
        AddRecipe({{10, 1}});
        Craft().SelectRecipe(&Recipe()->record);
        const bool long_form = c.record.IsLong();
        if (long_form) {
            auto buf = c.record.Buffer();
            Craft().OnProductMessage(RecordView::Of(buf.data(), buf.size()).Moved());
        } else {
            Feed(c.record);
        }
        CraftNode* craft = Craft().FindCraft(1);
        CraftGroupNode* group = Craft().FindGroup(craft, 2);
        EXPECT_EQ(craft != nullptr, c.craft);
        EXPECT_EQ(group != nullptr, c.group);
        EXPECT_EQ(Recipe() != nullptr, c.recipe);
        // The chosen recipe never outlives its node.
        if (!c.recipe) {
            EXPECT_EQ(Craft().recipe, nullptr);
        }
        EXPECT_TRUE(Craft().tree->GetRoot()->Contains(Craft().tree->display_root));
    }
}

TEST_F(CompoundWndTest, TheCraftOnDisplayIsSelectedAgainAfterARemoval) {
    AddRecipe({{10, 1}});
    Feed(RecordBuilder::Short(96).U8(6).U16(1).U16(2).I32(31).Raw("Coat"));
    Craft().SelectCraft("Tailor");
    Craft().SetCraftIndex("Tailor");
    EXPECT_EQ(Craft().craft_index, -1);  // not one of the eight crafts
    Craft().SetCraftIndex(MenuCompoundWnd::kCraftNames[0]);
    EXPECT_EQ(Craft().craft_index, 0);
    Feed(RecordBuilder::Short(96).U8(1).U16(1).U16(3).I32(7).Raw(MenuCompoundWnd::kCraftNames[0]));
    Craft().SelectCraft(MenuCompoundWnd::kCraftNames[0]);
    ASSERT_NE(Craft().craft, nullptr);
    Craft().SelectRecipe(&Recipe(1, 2, 31)->record);
    Feed(RecordBuilder::Short(96).U8(0).U16(1).U16(2).I32(30));
    EXPECT_EQ(Craft().recipe, nullptr);
    ASSERT_NE(Craft().craft, nullptr);
    EXPECT_EQ(Craft().craft->id, 1);
    EXPECT_EQ(Craft().tree->display_root, Craft().FindCraft(1));
    // Removing the craft on display leaves the bare tree and nothing chosen.
    Feed(RecordBuilder::Short(96).U8(0).U16(1));
    EXPECT_EQ(Craft().craft, nullptr);
    EXPECT_EQ(Craft().tree->display_root, Craft().tree->GetRoot());
}

TEST_F(CompoundWndTest, ANodeOfACraftNameThatIsNoCraftGivesNoCraft) {
    AddRecipe({});
    Feed(RecordBuilder::Short(96).U8(6).U16(1).U16(2).I32(32).Raw(MenuCompoundWnd::kCraftNames[3]));
    Craft().SelectCraft(MenuCompoundWnd::kCraftNames[3]);
    EXPECT_EQ(Craft().craft, nullptr);
}

TEST_F(CompoundWndTest, MaterialCountFollowsTheRecordNotItsLengthByte) {
    struct Case {
        const char* what;
        int pairs;
        int forced_n;  // 0: the true length
        bool tight;    // the buffer ends with the record
        int expected;
    };
    const Case cases[] = {
        {"no materials", 0, 0, false, 0},
        {"six materials", 6, 0, false, 6},
        {"seven pairs keep six", 7, 0, false, 6},
        {"a length byte of 255 over a short record", 2, 255, true, 2},
        {"a length byte below the fields", 3, 12, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Craft().Open(0);
        AddRecipe({});
        auto b = RecordBuilder::Short(96).U8(8).U16(1).U16(2).I32(30).U16(100).I8(0).I8(0).U16(0);
        for (int i = 0; i < c.pairs; ++i) b.U16(uint16_t(10 + i)).U16(1);
        if (c.forced_n) b.SetN(uint8_t(c.forced_n));
        if (c.tight) {
            auto bytes = b.Build();
            Craft().OnProductMessage(RecordView::Of(bytes.data(), bytes.size()));
        } else {
            Feed(b);
        }
        EXPECT_EQ(Recipe()->record.material_count, c.expected);
    }
}

TEST_F(CompoundWndTest, BrokenRecordsDoNotCrash) {
    AddRecipe({{10, 1}});
    Craft().SelectRecipe(&Recipe()->record);
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        const int len = int(seed % 48);
        std::vector<uint8_t> bytes;
        bytes.push_back(uint8_t(len + 2));
        bytes.push_back(96);
        bytes.push_back(uint8_t(round % 13));
        for (int i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Small ids so that parents are found now and then.
            bytes.push_back(uint8_t(i < 6 ? (seed >> 16) % 3 : seed >> 16));
        }
        if (round % 2) bytes.push_back(0);
        Craft().OnProductMessage(RecordView::Of(bytes.data(), bytes.size()));
        if (round % 97 == 0) Draw();
    }
    SUCCEED();
}

struct CountCase {
    const char* what;
    std::vector<std::pair<int, int>> materials;    // product id, need
    std::vector<std::tuple<int, int, int>> items;  // slot, icon, count
    int expected;
};

TEST_F(CompoundWndTest, WhatTheBagAllows) {
    const CountCase cases[] = {
        {"no materials: no limit", {}, {}, MenuCompoundWnd::kNoLimit},
        {"nothing in the bag", {{10, 2}}, {}, 0},
        {"the scarcest material decides", {{10, 2}, {11, 3}}, {{0, 501, 5}, {1, 502, 9}}, 2},
        {"stacks of one icon add up", {{10, 4}}, {{0, 501, 3}, {5, 501, 5}}, 2},
        {"a count of 0 counts as one", {{10, 1}}, {{0, 501, 0}}, 1},
        {"a material without a product does not limit", {{10, 1}, {77, 5}}, {{0, 501, 3}}, 3},
        {"a need of 0 does not limit", {{10, 0}, {11, 2}}, {{0, 502, 4}}, 2},
        {"worn items do not count", {{10, 1}}, {{96, 501, 5}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Craft().Open(0);
        Bag().Reset();
        Craft().products.entries.clear();
        AddProduct(10, 501, "Silk");
        AddProduct(11, 502, "Thread");
        AddRecipe(c.materials);
        for (auto [slot, icon, count] : c.items) PutItem(slot, 1000 + slot, icon, count);
        Choose(Recipe());
        EXPECT_EQ(Craft().CountMakeable(), c.expected);
        EXPECT_EQ(Craft().max, c.expected);
        EXPECT_EQ(Craft().count, std::min(c.expected, MenuCompoundWnd::kStartCount));
        const bool on = c.expected >= 1;
        EXPECT_EQ(Craft().make_button->state != StateButton::kDisabled, on);
        EXPECT_EQ(Craft().make_all_button->state != StateButton::kDisabled, on);
    }
}

TEST_F(CompoundWndTest, MakeLines) {
    AddProduct(10, 501, "Silk");
    AddRecipe({{10, 2}});
    PutItem(0, 1, 501, 7);
    Choose(Recipe());
    ASSERT_EQ(Craft().max, 3);
    Craft().make_button->on_click();
    Craft().make_all_button->on_click();
    Craft().less_button->on_click();
    Craft().make_button->on_click();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 30 3", "pf4 30 3", "pf4 30 2"}));

    // Less at 0 wraps to the most; more stops there.
    Craft().count = 0;
    Craft().make_button->on_click();  // nothing to make: a notice, no line
    EXPECT_TRUE(Sent().empty());
    Craft().less_button->on_click();
    EXPECT_EQ(Craft().count, 3);
    Craft().more_button->on_click();
    EXPECT_EQ(Craft().count, 3);
}

TEST_F(CompoundWndTest, ARecipeWithoutMaterialsMakesAsManyAsAsked) {
    AddRecipe({});
    Choose(Recipe());
    EXPECT_EQ(Craft().count, MenuCompoundWnd::kStartCount);
    Craft().make_all_button->on_click();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 30 9999999"}));
    EXPECT_EQ(Craft().material_bar->GetLineCount(), 0);
}

TEST_F(CompoundWndTest, GenderChoiceAndButtons) {
    AddRecipe({{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}}, 0, 1);
    Choose(Recipe());
    EXPECT_EQ(Craft().gender, 1);
    EXPECT_EQ(Craft().active_count, 7);
    // Six materials fill the boxes: nothing to scroll.
    EXPECT_LE(Craft().material_bar->GetLineCount(), 1);
    Craft().gender_button->on_click();
    EXPECT_EQ(Craft().gender, 2);
    Craft().gender_button->on_click();
    EXPECT_EQ(Craft().gender, 1);
    Craft().SelectRecipe(nullptr);
    EXPECT_EQ(Craft().gender, -1);
    EXPECT_EQ(Craft().active_count, 2);
}

TEST_F(CompoundWndTest, AnAuxiliaryRecipeGoesThroughTheMakeWindow) {
    AddProduct(10, 501, "Silk");
    AddProduct(11, 502, "Thread");
    AddProduct(100, 503, "A very long product name");
    AddRecipe({{10, 2}, {77, 1}, {11, 1}}, 200, 1);
    Choose(Recipe());
    EXPECT_EQ(Craft().make_all_button->state, StateButton::kDisabled);
    Craft().make_button->on_click();
    ASSERT_TRUE(W().make);
    MenuMake& make = *W().make;
    EXPECT_TRUE(make.IsShown());
    ASSERT_EQ(make.row_count, 2);  // product 77 has no entry
    EXPECT_EQ(make.rows[0].id, 10);
    EXPECT_STREQ(make.rows[1].name, "Thread");
    EXPECT_EQ(make.rows[0].need, 2);
    EXPECT_EQ(make.rows[1].picture, 502);
    EXPECT_EQ(make.recipe_id, 30);
    EXPECT_EQ(make.aux_id, 200);
    EXPECT_STREQ(make.product_name, "A very long product nam");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 ? 30 0# 0# 0#"}));
}

TEST_F(CompoundWndTest, OpenFreesTheTree) {
    AddRecipe({{10, 1}});
    Choose(Recipe());
    Craft().Open(0);
    EXPECT_EQ(Craft().recipe, nullptr);
    EXPECT_EQ(Craft().tree->GetRoot()->GetChildCount(), 0);
    EXPECT_FALSE(Craft().IsShown());
    EXPECT_EQ(Craft().x, 480);
}

}  // namespace
