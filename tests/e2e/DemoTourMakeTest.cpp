// Making and selling in the demo, as a player has it, with clicks and keys
// only: a herb tonic made in the crafting window (opened from the skill
// window's second page), a herb bread mixed in Old Mira's kitchen, a sword
// honed in Garrick's proficiency window and taken apart on his bench, and a
// stall set up from the skill window's third page that Lina buys the cap from.
// Each step waits for the client's state, never for time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "engine/WCanvas.h"
#include "engine/WScreenshot.h"
#include "frontend/MenuQuit.h"
#include "scene/RoleAttr.h"
#include "support/DrawnGlyphs.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TreeCtrl.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuMake.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"
#include "windows/trade/MenuSteal.h"

namespace {

using namespace demo_client;

constexpr int kHerbalism = 8, kTonicRecipe = 801, kStallAction = 12;
constexpr int kSmithing = 9, kKeenRecipe = 901, kLightFingers = 363, kLina = 2002;

class DemoTourMakeTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }
    static int Money() { return g_roleAttr->cash; }

    // The skill window (Alt+V) on one of its pages, by a click on its tab.
    void SkillPage(int tabX, MenuSkill::Page page) {
        AltKey('V');
        ASSERT_TRUE(FramesUntil([&] { return W().skill && W().skill->IsShown(); }));
        MenuSkill& skill = *W().skill;
        Click(skill.x + tabX, skill.y + 40);
        ASSERT_EQ(skill.page, page);
    }
    // The crafting window, opened by a click on Herbalism on the skill window's second page.
    void OpenCraftingWindow() {
        ASSERT_NO_FATAL_FAILURE(SkillPage(90, MenuSkill::kAssistantPage));
        MenuSkill& skill = *W().skill;
        ASSERT_TRUE(FramesUntil([&] { return skill.assistant.groups[0].id == kHerbalism; }));
        Click(skill.x + 60, skill.y + 58);
        ASSERT_TRUE(FramesUntil([&] { return W().compound && W().compound->IsShown(); }));
    }
    void BarButton(const std::string& name) {
        for (const MainBarButtonDef& b : kMainBarButtonDefs)
            if (b.name == name) return Click(b.x + 20, b.y + 19);
        ADD_FAILURE() << "no main bar button " << name;
    }
    // Garrick's "At the wheel", then option `option` of what it offers.
    void AtTheWheel(int option, const std::string& line, int records = 2) {
        GameWindows& w = W();
        ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 5, "talk bba# wheel", 1));
        ASSERT_TRUE(FramesUntil([&] { return w.talk && w.talk->IsShown() && w.talk->option_count == 5; }));
        ASSERT_NO_FATAL_FAILURE(Choose(option, line, records));
    }
    // Option `option` of the dialogue shown, which sends `line`.
    void Choose(int option, const std::string& line, int records) {
        GameWindows& w = W();
        const size_t mark = Mark();
        const TextButton& choice = *w.talk->options[size_t(option)];
        Click(w.talk->x + choice.geom.x + 8, w.talk->y + choice.geom.y + choice.geom.h / 2);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, line + "\n", records));
    }
    // A click on a bag cell of the bag window's first page.
    void PickCell(int slot) {
        MenuItemWnd& bagWnd = *W().item_wnd;
        Click(bagWnd.x + 19 + 36 * (slot % MenuItemWnd::kColumns) + 18,
              bagWnd.y + 53 + 38 * (slot / MenuItemWnd::kColumns) + 19);
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode == kCarryMode; }));
    }
    // Garrick's point-card market on one of its pages ("At the wheel", "Point cards").
    void CardPage(int option, const std::string& line, int records) {
        ASSERT_NO_FATAL_FAILURE(AtTheWheel(3, "talk bba# cards", 1));
        ASSERT_TRUE(FramesUntil([&] { return W().talk->IsShown() && W().talk->option_count == 4; }));
        ASSERT_NO_FATAL_FAILURE(Choose(option, line, records));
        ASSERT_TRUE(FramesUntil([&] { return W().dian_card && W().dian_card->IsShown(); }));
    }
    // A line the client sent after `mark`, and the answer's records taken.
    void Sent(size_t mark, const std::string& line, int records) { ASSERT_TRUE(Answered(mark, "<- " + line, records)); }
    // A click on a cell of the stall's grid.
    void StallCell(int cell) {
        const MenuSell& stall = *W().sell;
        Click(stall.x + 13 + 34 * (cell % 6) + 17, stall.y + 54 + 34 * (cell / 6) + 17);
    }
    // The Stall action (a right click on it on the skill window's third page)
    // opens the stall; the cap's cell picked in it (`cell`), priced at 100 and
    // put on sale.
    void PutTheCapOnSale(int* cell) {
        GameWindows& w = W();
        ASSERT_NO_FATAL_FAILURE(SkillPage(140, MenuSkill::kBasicPage));
        MenuSkill& skill = *w.skill;
        // The first action is the follow action, the stall's the second.
        ASSERT_EQ(skill.actions[1].id, kStallAction);
        size_t mark = Mark();
        RightClick(skill.x + 16 + 34 + 17, skill.y + 346);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf2 12\n", 3));
        ASSERT_TRUE(FramesUntil([&] { return w.sell && w.sell->IsShown() && g_roleAttr->stall_open; }));
        MenuSell& stall = *w.sell;
        // The cap's cell (bag cell 4), then the price box and the price.
        const ItemBag& bag = *g_game->item_bag;
        *cell = 0;
        while (*cell < 24 && !(bag.HasItem(*cell) && bag.GetName(*cell) == std::string("Leather Cap"))) ++*cell;
        ASSERT_LT(*cell, 24);
        StallCell(*cell);
        ASSERT_EQ(stall.selected, *cell);
        Click(stall.x + 110, stall.y + 255);
        Type("100");
        mark = Mark();
        ClickButton(stall, *stall.put_on_sale_button);
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "store + 1f8# 100", 1));
    }
    // The crafting window on Smithing (the skill window's second page, its
    // second craft), its group opened and the keen sword's recipe chosen,
    // once the bag allows `makeable` of it.
    void ChooseTheKeenSwordRecipe(int makeable) {
        GameWindows& w = W();
        ASSERT_NO_FATAL_FAILURE(SkillPage(90, MenuSkill::kAssistantPage));
        MenuSkill& skill = *w.skill;
        ASSERT_TRUE(FramesUntil([&] { return skill.assistant.groups[1].id == kSmithing; }));
        Click(skill.x + 60, skill.y + 58 + 17);
        ASSERT_TRUE(FramesUntil([&] { return w.compound && w.compound->IsShown(); }));
        MenuCompoundWnd& craft = *w.compound;
        TreeCtrl& tree = *craft.tree;
        Click(tree.GetScreenX() + tree.indent, tree.GetScreenY() + 2);
        ASSERT_TRUE(FramesUntil([&] { return tree.total_rows == 2; })) << "the group did not open";
        Click(tree.GetScreenX() + 60, tree.GetScreenY() + tree.row_height + 2);
        ASSERT_TRUE(FramesUntil([&] {
            return craft.recipe && craft.recipe->id == kKeenRecipe && craft.max == makeable;
        })) << "the recipe was not chosen, or the bag allows "
            << craft.max;
    }
};

// The skill window's second page lists Herbalism; a click on it opens the
// crafting window. The group opened, the tonic chosen: the bag's five herbs
// and three loaves allow two, and Make makes them.
TEST_F(DemoTourMakeTest, TwoTonicsMadeInTheCraftingWindow) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const int herbs = InBag("Healing Herb"), bread = InBag("Bread");
    ASSERT_EQ(InBag("Herb Tonic"), 0);
    ASSERT_NO_FATAL_FAILURE(OpenCraftingWindow());
    MenuCompoundWnd& craft = *W().compound;
    TreeCtrl& tree = *craft.tree;
    // The group's expander, then the tonic's row below it.
    Click(tree.GetScreenX() + tree.indent, tree.GetScreenY() + 2);
    ASSERT_TRUE(FramesUntil([&] { return tree.total_rows == 3; })) << "the group did not open";
    Click(tree.GetScreenX() + 60, tree.GetScreenY() + tree.row_height + 2);
    ASSERT_TRUE(FramesUntil([&] { return craft.recipe && craft.recipe->id == kTonicRecipe && craft.max == 2; }));
    const size_t mark = Mark();
    ClickButton(craft, *craft.make_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 801 2\n", 5));
    ASSERT_TRUE(FramesUntil([&] {
        return InBag("Herb Tonic") == 2 && InBag("Healing Herb") == herbs - 4 && InBag("Bread") == bread - 2;
    })) << server.Log();
    // What is left makes none: the make button is off.
    ASSERT_TRUE(FramesUntil([&] { return craft.max == 0; }));
}

// The crafting window as it first opens, before a recipe is chosen: its
// close button is there and closes it.
TEST_F(DemoTourMakeTest, TheCraftingWindowClosesBeforeARecipeIsChosen) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(OpenCraftingWindow());
    MenuCompoundWnd& craft = *W().compound;
    ASSERT_EQ(craft.recipe, nullptr);
    ClickButton(craft, *craft.close_button);
    EXPECT_TRUE(FramesUntil([&] { return !craft.IsShown(); })) << "the close button did not close the window";
}

// "Tell me about the town", then "Use the inn's kitchen": the two-slot mixing
// window beside the bag; a herb and a loaf into its slots, Mix bakes them.
TEST_F(DemoTourMakeTest, AHerbBreadMixedInMirasKitchen) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb"), bread = InBag("Bread");
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 1, "talk bb9# town", 1));
    ASSERT_TRUE(FramesUntil([&] { return w.talk && w.talk->IsShown() && w.talk->option_count == 2; }));
    size_t mark = Mark();
    const TextButton& kitchen = *w.talk->options[0];
    Click(w.talk->x + kitchen.geom.x + 8, w.talk->y + kitchen.geom.y + kitchen.geom.h / 2);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "talk bb9# kitchen\n", 2));
    ASSERT_TRUE(FramesUntil([&] { return w.spar_compound && w.spar_compound->IsShown() && w.item_wnd->IsShown(); }));
    MenuSparCompound& mix = *w.spar_compound;
    EXPECT_TRUE(Apart(mix, *w.item_wnd)) << "the bag covers the mixing window";
    ASSERT_NO_FATAL_FAILURE(PickUp("Healing Herb"));
    Click(mix.x + 28, mix.y + 61);
    ASSERT_NE(mix.slots[0].item_id, 0) << "the herb is not in the first slot";
    ASSERT_NO_FATAL_FAILURE(PickUp("Bread"));
    Click(mix.x + 88, mix.y + 61);
    ASSERT_NE(mix.slots[1].item_id, 0) << "the loaf is not in the second slot";
    EXPECT_EQ(mix.rate, 100);
    mark = Mark();
    ClickButton(mix, *mix.mix_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mix2 XX# 1f5# 1f7#\n", 5));
    ASSERT_TRUE(FramesUntil([&] {
        return InBag("Herb Bread") == 1 && InBag("Healing Herb") == herbs - 1 && InBag("Bread") == bread - 1;
    })) << server.Log();
}

// Garrick's "At the wheel": "Hone my blade" opens the proficiency window
// beside the bag; the sword and a herb into its two slots, the server's rate
// shows, and Hone turns them into a honed sword. "Take an item apart" opens
// the decompose window beside the bag: the honed sword dropped on it and
// decomposed gives the sword and the herb back.
TEST_F(DemoTourMakeTest, ASwordHonedAndTakenApartAtGarricksWheel) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_EQ(InBag("Short Sword"), 1);
    ASSERT_NO_FATAL_FAILURE(AtTheWheel(0, "talk bba# hone"));
    ASSERT_TRUE(
        FramesUntil([&] { return w.equip_proficiency && w.equip_proficiency->IsShown() && w.item_wnd->IsShown(); }));
    MenuEquipProficiency& hone = *w.equip_proficiency;
    EXPECT_TRUE(Apart(hone, *w.item_wnd)) << "the bag covers the proficiency window";
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    Click(hone.x + 28, hone.y + 61);
    ASSERT_NE(hone.slots[0].item_id, 0) << "the sword is not in the first slot";
    ASSERT_NO_FATAL_FAILURE(PickUp("Healing Herb"));
    size_t mark = Mark();
    Click(hone.x + 88, hone.y + 61);
    ASSERT_NE(hone.slots[1].item_id, 0) << "the herb is not in the second slot";
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mix3 ? XX# 1f6# 1f5#\n", 1));
    ASSERT_TRUE(FramesUntil([&] { return hone.rate == 100; })) << server.Log();
    Frames(2);
    Screen("32_hone", "tests/e2e/tour");
    mark = Mark();
    ClickButton(hone, *hone.mix_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mix3 XX# 1f6# 1f5#\n", 5));
    ASSERT_TRUE(FramesUntil([&] {
        return InBag("Honed Sword") == 1 && InBag("Short Sword") == 0 && InBag("Healing Herb") == herbs - 1;
    })) << server.Log();
    // The bag covers Garrick: closed while he is asked, open again (with the
    // bench) to drop the sword on the bench beside the bag's left edge,
    // closed to press the bench's button.
    ClickButton(hone, *hone.close_button);
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return !hone.IsShown() && !w.item_wnd->IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(AtTheWheel(1, "talk bba# apart"));
    ASSERT_TRUE(FramesUntil([&] { return w.decompound && w.decompound->IsShown(); }));
    MenuDecompoundWnd& bench = *w.decompound;
    // The bench takes an item from the bag, which opens beside it by itself.
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd->IsShown(); })) << "the bag stayed closed";
    ASSERT_NO_FATAL_FAILURE(PickUp("Honed Sword"));
    ASSERT_TRUE(bench.x + bench.w <= w.item_wnd->x || w.item_wnd->x + w.item_wnd->w <= bench.x)
        << "the bag covers the bench";
    Click(bench.x + 200, bench.y + 100);
    ASSERT_TRUE(FramesUntil([&] { return bench.item_placed && bench.item_id != 0; }));
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return !w.item_wnd->IsShown(); }));
    mark = Mark();
    ClickButton(bench, *bench.decompose_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 bba# 6502 ", 4));
    ASSERT_TRUE(FramesUntil([&] {
        return InBag("Honed Sword") == 0 && InBag("Short Sword") == 1 && InBag("Healing Herb") == herbs;
    })) << server.Log();
}

// The bench keeps the item dropped on it wherever the bag moves it: the sword
// swapped with the herb in the bag still shows as the sword (the place it left
// now holds the herb), and no longer where it was not placed.
TEST_F(DemoTourMakeTest, TheBenchShowsItsSwordAfterTheBagMovesIt) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(AtTheWheel(1, "talk bba# apart"));
    ASSERT_TRUE(FramesUntil([&] { return w.decompound && w.decompound->IsShown() && w.item_wnd->IsShown(); }));
    MenuDecompoundWnd& bench = *w.decompound;
    const ItemBag& bag = *g_game->item_bag;
    auto cell = [&](const std::string& name) {
        for (int s = 0; s < MenuItemWnd::kCells; ++s)
            if (bag.HasItem(s) && bag.GetName(s) == name) return s;
        return -1;
    };
    const int sword = cell("Short Sword"), herb = cell("Healing Herb");
    ASSERT_GE(sword, 0);
    ASSERT_GE(herb, 0);
    const int32_t swordId = bag.GetId(sword);
    // The icon's place, clear of the pointer resting on the bench.
    const int iconX = bench.x + MenuDecompoundWnd::kIconX, iconY = bench.y + MenuDecompoundWnd::kIconY;
    auto icon = [&] { return Area(iconX - 20, iconY - 20, 40, 40); };
    Move(bench.x + 200, bench.y + 100);
    Frames(2);
    const std::vector<uint16_t> empty = icon();
    ASSERT_NO_FATAL_FAILURE(PickUp("Short Sword"));
    Click(bench.x + 200, bench.y + 100);
    ASSERT_TRUE(FramesUntil([&] { return bench.item_placed && bench.item_id == swordId; }));
    Frames(2);
    const std::vector<uint16_t> shown = icon();
    ASSERT_NE(shown, empty) << "the sword does not show on the bench";

    ASSERT_NO_FATAL_FAILURE(PickCell(sword));
    const size_t mark = Mark();
    MenuItemWnd& bagWnd = *w.item_wnd;
    Click(bagWnd.x + 19 + 36 * (herb % MenuItemWnd::kColumns) + 18,
          bagWnd.y + 53 + 38 * (herb / MenuItemWnd::kColumns) + 19);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "move ", 1));
    ASSERT_TRUE(FramesUntil([&] { return bag.FindBagSlot(swordId) == herb && cell("Healing Herb") == sword; }));
    Move(bench.x + 200, bench.y + 100);
    Frames(2);
    EXPECT_EQ(icon(), shown) << "the bench shows what now lies where the sword was";
    EXPECT_NE(bench.decompose_button->state, StateButton::kDisabled);
}

// A second leather cap bought from Garrick, then the main bar's CRAFT button:
// the five-slot mixing window takes both caps (each from its own cell) and
// Fuse rivets them into a studded cap.
TEST_F(DemoTourMakeTest, TwoCapsRivetedInTheFiveSlotWindow) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 2, "talk bba# wares", 5));
    ASSERT_TRUE(FramesUntil([&] { return w.buy && w.buy->IsShown() && w.buy->goods_count == 4; })) << server.Log();
    MenuBuy& shop = *w.buy;
    ASSERT_STREQ(shop.goods[1].name, "Leather Cap");
    Click(shop.x + 13 + 34 + 17, shop.y + 33 + 17);  // the shop has no tabs: its grid starts at y 33
    ASSERT_EQ(shop.selected, 1);
    size_t mark = Mark();
    ClickButton(shop, *shop.buy_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buy bba# 2 1 90\n", 1));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 2; })) << server.Log();
    // The bag beside the shop keeps its four pages of 24 cells, whatever the purse holds.
    ASSERT_TRUE(w.item_wnd && w.item_wnd->IsShown());
    EXPECT_EQ(std::vector<int>(w.item_wnd->bag_kinds, w.item_wnd->bag_kinds + 4), std::vector<int>({24, 24, 24, 24}));
    ClickButton(shop, *shop.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !shop.IsShown(); }));

    // MORE slides out the bar's side column, where CRAFT is.
    BarButton("other");
    ASSERT_TRUE(FramesUntil([] { return g_game->popup_open && !g_game->AnyMainBarSlideRuns(); }));
    BarButton("Compound");
    ASSERT_TRUE(FramesUntil([&] { return w.js_compound && w.js_compound->IsShown(); }));
    MenuJSCompound& mix = *w.js_compound;
    if (!w.item_wnd || !w.item_wnd->IsShown()) AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd && w.item_wnd->IsShown(); }));
    // Both caps: the first cap's cell, then the other's (a slot refuses the
    // cell that the first slot holds).
    ASSERT_NO_FATAL_FAILURE(PickUp("Leather Cap"));
    Click(mix.x + 36 + 20, mix.y + 39 + 15);
    ASSERT_NE(mix.slots[0].item_id, 0) << "the first cap is not in the first slot";
    const ItemBag& bag = *g_game->item_bag;
    int other = -1;
    for (int s = 0; s < MenuItemWnd::kCells && other < 0; ++s)
        if (bag.HasItem(s) && bag.GetName(s) == std::string("Leather Cap") && bag.GetId(s) != mix.slots[0].item_id)
            other = s;
    ASSERT_GE(other, 0);
    MenuItemWnd& bagWnd = *w.item_wnd;
    Click(bagWnd.x + 19 + 36 * (other % MenuItemWnd::kColumns) + 18,
          bagWnd.y + 53 + 38 * (other / MenuItemWnd::kColumns) + 19);
    ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode == kCarryMode; }));
    Click(mix.x + 36 + 20, mix.y + 134 + 15);  // the lower left slot: the bag covers the right ones
    ASSERT_NE(mix.slots[3].item_id, 0) << "the second cap is not in the lower left slot";
    EXPECT_EQ(mix.rate, 20);
    mark = Mark();
    ClickButton(mix, *mix.mix_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "mix5 ", 4));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Studded Cap") == 1 && InBag("Leather Cap") == 0; })) << server.Log();
}

// The Stall action (a right click on it on the skill window's third page)
// opens the stall; the cap picked in it, priced at 100 and put on sale. Lina
// comes by and buys it: the cap leaves the bag and the stall, the money and
// the stall's takings grow by 100.
TEST_F(DemoTourMakeTest, LinaBuysTheCapFromTheStall) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const int money = Money();
    ASSERT_EQ(InBag("Leather Cap"), 1);
    int cell = 0;
    ASSERT_NO_FATAL_FAILURE(PutTheCapOnSale(&cell));
    const MenuSell& stall = *W().sell;
    const ItemBag& bag = *g_game->item_bag;
    // Lina's purchase, some seconds later.
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 0 && stall.income == 100; })) << server.Log();
    EXPECT_EQ(Money(), money + 100);
    EXPECT_FALSE(bag.HasItem(cell)) << "the stall's cell still holds the cap";
}

// The demo's server, which also gives a leather cap for the player's line "gift".
class DemoStallCellTest : public DemoTourMakeTest {
protected:
    std::string ServerScript() override {
        return DemoTourMakeTest::ServerScript() + "\non line \"gift\"\n  game give 4\n";
    }
};

// The stall stays open after Lina bought the cap: its cell is no longer the
// chosen one (Take off would name an item that is gone), and a new cap that
// lands in the emptied cell is a new item, not on sale: it is drawn whole and
// goes on sale with Put on sale.
TEST_F(DemoStallCellTest, DemoTourACapThatLandsInASoldCellIsNotOnSale) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    int cell = 0;
    ASSERT_NO_FATAL_FAILURE(PutTheCapOnSale(&cell));
    MenuSell& stall = *w.sell;
    const ItemBag& bag = *g_game->item_bag;
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 0 && stall.income == 100; })) << server.Log();
    Frames(2);
    EXPECT_NE(stall.selected, cell) << "the sold cap's cell is still chosen";
    EXPECT_EQ(stall.take_off_button->state, StateButton::kDisabled) << "Take off is offered for a cap that is gone";

    // A new cap, into the first free cell: the one the sold cap left. The
    // line is typed with the bag window in front (the stall in front keeps
    // the characters typed).
    MenuItemWnd& bagWnd = *w.item_wnd;
    ASSERT_TRUE(bagWnd.IsShown());
    Click(bagWnd.x + bagWnd.w / 2, bagWnd.y + 8);
    Key(kVkReturn, '\r');
    Type("/gift");
    size_t mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(Answered(mark, "<- gift\n", 1)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return InBag("Leather Cap") == 1; })) << server.Log();
    ASSERT_TRUE(bag.HasItem(cell)) << "the new cap went elsewhere";
    const int32_t cap = bag.GetId(cell);
    Frames(2);
    EXPECT_EQ(stall.entries[cell].on_sale, 0) << "the new cap is drawn as on sale";
    StallCell(cell);
    ASSERT_EQ(stall.selected, cell);
    ASSERT_EQ(stall.put_on_sale_button->state, StateButton::kNormal) << "the new cap cannot be put on sale";
    Click(stall.x + 110, stall.y + 255);
    Type("150");
    mark = Mark();
    ClickButton(stall, *stall.put_on_sale_button);
    char line[40];
    std::snprintf(line, sizeof line, "store + %x# 150", unsigned(cap));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, line, 1));
}

// Two whetstone oils bought in the item mall's fourth tab; the skill window's
// second page lists Smithing, whose keen sword takes the oil: Make opens the
// make window, each oil dragged from the bag into a slot raises the rate the
// server gives to 100, and Make there grinds the sword keen.
TEST_F(DemoTourMakeTest, AKeenSwordMadeWithWhetstoneOilInTheMakeWindow) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    size_t mark = Mark();
    BarButton("shop");
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buyitem\n", 8));
    ASSERT_TRUE(FramesUntil([&] { return w.shop && w.shop->IsShown(); }));
    MenuShop& mall = *w.shop;
    ClickButton(mall, *mall.tabs[3]);
    ASSERT_EQ(mall.category, 4);
    Click(mall.x + 50, mall.y + 160);  // the first good's icon
    ClickButton(mall, *mall.count_up);
    ASSERT_EQ(mall.quantity, 2);
    mark = Mark();
    ClickButton(mall, *mall.buy_buttons[0]);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "buyitem 4 0 2\n", 5));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Whetstone Oil") == 2; })) << server.Log();
    ClickButton(mall, *mall.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !mall.IsShown(); }));

    ASSERT_NO_FATAL_FAILURE(ChooseTheKeenSwordRecipe(1));
    MenuCompoundWnd& craft = *w.compound;
    mark = Mark();
    ClickButton(craft, *craft.make_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 ? 901 0# 0# 0#\n", 1));
    ASSERT_TRUE(FramesUntil([&] { return w.make && w.make->IsShown() && w.make->rate == 40; })) << server.Log();
    MenuMake& make = *w.make;
    EXPECT_EQ(make.row_count, 1);

    // Each oil from its own cell into a slot; the rate rises with each.
    if (!w.item_wnd || !w.item_wnd->IsShown()) AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd && w.item_wnd->IsShown(); }));
    const ItemBag& bag = *g_game->item_bag;
    int oils[2] = {-1, -1}, n = 0;
    for (int s = 0; s < MenuItemWnd::kCells && n < 2; ++s)
        if (bag.HasItem(s) && bag.GetName(s) == std::string("Whetstone Oil")) oils[n++] = s;
    ASSERT_EQ(n, 2);
    for (int j = 0; j < 2; ++j) {
        ASSERT_NO_FATAL_FAILURE(PickCell(oils[j]));
        mark = Mark();
        Click(make.x + 37 + 82 * j, make.y + 306);
        ASSERT_NE(make.slots[j].item_id, 0) << "the oil is not in slot " << j;
        ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 ? 901 ", 1));
        ASSERT_TRUE(FramesUntil([&] { return make.rate == (j == 0 ? 70 : 100); })) << server.Log();
    }
    mark = Mark();
    ClickButton(make, *make.make_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 901 1 0 ", 5));
    ASSERT_TRUE(FramesUntil([&] {
        return InBag("Keen Sword") == 1 && InBag("Short Sword") == 0 && InBag("Whetstone Oil") == 0;
    })) << server.Log();
}

// "At the wheel", "Teach me light fingers": Garrick's learning window offers
// Light Fingers; learned, the skill window lists Pickpocket. Lina marked with
// a right click, a right click on Pickpocket opens the steal window with her
// herbs; a click on them takes one into the bag, and the window shows one fewer.
TEST_F(DemoTourMakeTest, AHerbPickedFromLinasPocketInTheStealWindow) {
    server.Game().SetDice([](int) { return 1; });  // a deft hand
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int herbs = InBag("Healing Herb");
    ASSERT_NO_FATAL_FAILURE(AtTheWheel(2, "talk bba# thief", 3));
    ASSERT_TRUE(FramesUntil([&] { return w.learn && w.learn->IsShown() && w.learn->offers[0].id == kLightFingers; }));
    MenuLearn& learn = *w.learn;
    size_t mark = Mark();
    Click(learn.x + 60, learn.y + 55);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "desc skill 363\n", 1));
    ASSERT_TRUE(
        FramesUntil([&] { return learn.selected == 0 && learn.learn_all_button->state != StateButton::kDisabled; }));
    mark = Mark();
    ClickButton(learn, *learn.learn_all_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "learn bba# !! 363\n", 5));
    ASSERT_TRUE(FramesUntil([&] { return learn.offers[0].level == 1; }));
    ClickButton(learn, *learn.close_button);
    ASSERT_TRUE(FramesUntil([&] { return !learn.IsShown(); }));

    Person* lina = Person::Find(kLina);
    ASSERT_NE(lina, nullptr);
    ASSERT_NO_FATAL_FAILURE(MarkPerson(*lina));
    AltKey('V');
    ASSERT_TRUE(
        FramesUntil([&] { return w.skill && w.skill->IsShown() && w.skill->sect.groups[0].id == kLightFingers; }));
    MenuSkill& skill = *w.skill;
    mark = Mark();
    RightClick(skill.x + 30, skill.y + 345);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf 3632 2002\n", 3));
    ASSERT_TRUE(FramesUntil([&] { return w.steal && w.steal->IsShown() && w.steal->entries[1].count == 3; }))
        << server.Log();
    MenuSteal& steal = *w.steal;
    EXPECT_STREQ(steal.target_name, "Lina");
    EXPECT_STREQ(steal.entries[1].name, "Healing Herb");
    AltKey('V');
    ASSERT_TRUE(FramesUntil([&] { return !skill.IsShown(); }));
    mark = Mark();
    Click(steal.x + 18 + 18, steal.y + 224 + 19);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf 3632 2002 1\n", 5));
    ASSERT_TRUE(FramesUntil([&] { return InBag("Healing Herb") == herbs + 1 && steal.entries[1].count == 2; }))
        << server.Log();
}

// "At the wheel", "Point cards", "Sell a card": the market's sale form; the
// 50-point card for eight hours at 10000 gold goes on sale (the own page shows
// it), Lina buys it, Get collects the gold. "Cards on sale": Tobin's 50-point
// card bought for the same gold brings the points back.
TEST_F(DemoTourMakeTest, APointCardSoldToLinaAndTobinsBought) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int money = Money();
    ASSERT_NO_FATAL_FAILURE(CardPage(0, "talk bba# sellcard", 2));
    MenuDianCard& market = *w.dian_card;
    ASSERT_EQ(market.page, 0);
    ASSERT_TRUE(FramesUntil([&] { return market.point_balance == 1234; }));
    ClickButton(market, *market.size_buttons[0]);
    ClickButton(market, *market.duration_buttons[0]);
    Click(market.x + 200, market.y + 319);  // the amount box
    Type("10000");
    // The price is typed into a field the player sees: the box's row shows
    // another colour inside the box than on the window beside it.
    Frames(2);
    std::vector<uint16_t> frame;
    int fw = 0, fh = 0;
    ASSERT_TRUE(WGetLastFrame(frame, fw, fh));
    ASSERT_LT(market.x + 370, fw);
    ASSERT_LT(market.y + 319, fh);
    const auto at = [&](int px, int py) { return frame[size_t(py) * size_t(fw) + size_t(px)]; };
    EXPECT_NE(at(market.x + 370, market.y + 319), at(market.x + 120, market.y + 319)) << "the price box has no field";
    size_t mark = Mark();
    ClickButton(market, *market.confirm_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "consign sale 50 28800 10000\n", 4));
    ASSERT_TRUE(FramesUntil([&] { return market.page == 2 && market.own.size() == 1 && market.point_balance == 1184; }))
        << server.Log();
    // Lina's purchase, some seconds later: the row's button becomes Get.
    ASSERT_TRUE(FramesUntil([&] { return market.own.size() == 1 && market.own[0].flag == 2; })) << server.Log();
    mark = Mark();
    ClickButton(market, *market.get_buttons[0]);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "consign get 9001\n", 5));
    ASSERT_TRUE(FramesUntil([&] { return Money() == money + 10000 && market.own.empty(); })) << server.Log();

    ASSERT_NO_FATAL_FAILURE(CardPage(1, "talk bba# buycard", 4));
    ASSERT_TRUE(FramesUntil([&] { return market.page == 1 && market.market.size() == 2; }));
    EXPECT_EQ(market.market[0].amount, 50);
    EXPECT_EQ(market.market[0].price, 10000);
    mark = Mark();
    ClickButton(market, *market.buy_buttons[0]);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "consign buy 1\n", 6));
    ASSERT_TRUE(FramesUntil([&] {
        return Money() == money && market.point_balance == 1234 && market.market.size() == 1;
    })) << server.Log();
    // Escape closes the market (the bag beside it may be the front window).
    for (int i = 0; i < 3 && market.IsShown(); ++i) {
        Key(0x1B, 0x1B);  // Escape
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
        Frames(2);
    }
    EXPECT_FALSE(market.IsShown()) << "Escape left the point-card market open";
    EXPECT_FALSE(w.quit && w.quit->IsShown());
}

// The keen sword's recipe with six materials, the most a recipe has (one of
// each in the bag): the demo's recipe of one material, and the hero's bag
// with the tonic and the herb bread beside the herbs, the sword, the bread
// and the cap.
class DemoSixMaterialsTest : public DemoTourMakeTest {
protected:
    std::string ServerScript() override {
        std::string script = DemoTourMakeTest::ServerScript();
        script = Changed(script, "901 10 \"2\"\n", std::string("901 10 \"") + kMaterials + "\"\n");
        return Changed(script, "  set herobag \"1x5 2@62 3x3 4\"\n", "  set herobag \"1x5 2@62 3x3 4 5 6\"\n");
    }
    static constexpr const char* kMaterials = "2 1 3 4 5 6";
    // Their names in the product list, in the recipe's order.
    static constexpr const char* kNames[6] = {"Sword", "Herb", "Bread", "Cap", "Tonic", "Herb Bread"};
    // Whether the letters drawn inside `area` spell each name, one after the
    // other in the recipe's order (else the first name missing).
    static std::string EveryNameIn(const DrawnGlyphs& drawn, DrawnGlyphs::Rect area) {
        const std::string text = drawn.TextInside(area);
        size_t at = 0;
        for (const char* name : kNames) {
            at = text.find(DrawnGlyphs::Inked(name), at);
            if (at == std::string::npos) return std::string(name) + " is not drawn (drawn: " + text + ")";
        }
        return "";
    }
};

// A recipe of six materials: the crafting window's six boxes draw each of
// them (its bar has nothing to scroll), and the make window its Make opens
// lists each of them in its six lines.
TEST_F(DemoSixMaterialsTest, EveryMaterialOfARecipeOfSixIsDrawnInTheCraftingAndMakeWindows) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(ChooseTheKeenSwordRecipe(1));
    MenuCompoundWnd& craft = *w.compound;
    ASSERT_EQ(craft.recipe->material_count, RecipeRecord::kMaterials);
    const WCanvas& canvas = *g_app->CurrentCanvas();
    DrawnGlyphs drawn;
    Frames(2);
    // The boxes: two columns of three, above the count.
    EXPECT_EQ(EveryNameIn(drawn, {canvas.OriginX() + craft.x + 20, canvas.OriginY() + craft.y + 185, 200, 125}), "");
    EXPECT_LE(craft.material_bar->GetLineCount(), 1) << "the boxes scroll: some material is not drawn";

    const size_t mark = Mark();
    ClickButton(craft, *craft.make_button);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pf4 ? 901 0# 0# 0#\n", 1));
    ASSERT_TRUE(FramesUntil([&] { return w.make && w.make->IsShown() && w.make->rate == 40; })) << server.Log();
    MenuMake& make = *w.make;
    ASSERT_EQ(make.row_count, MenuMake::kRows);
    drawn.Clear();
    Frames(2);
    // The lines: from the window's top down to the end of its bar.
    const ControlGeom& bar = make.scroll_bar->geom;
    EXPECT_EQ(EveryNameIn(drawn, {canvas.OriginX() + make.x + 14, canvas.OriginY() + make.y + 30, bar.x - 14,
                                  bar.y + bar.h - 30 + 4}),
              "");
    EXPECT_LE(make.scroll_bar->GetLineCount(), 1) << "the lines scroll: some material is not drawn";
}

}  // namespace
