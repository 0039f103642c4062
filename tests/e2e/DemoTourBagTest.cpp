// The tour of the bag's actions, as a player does them in the demo: Old Mira's
// storage chest (an item and money in through the amount dialog, out again,
// its grid scrolled to its last cell),
// an item used, the cap worn and taken off on the character sheet, loaves
// dropped on the ground and picked up, and a chat line on every channel. Each
// action is clicks and keys only, and each is checked by what the player sees
// of it (the bag's cells, the money figures, the chest's entries, the HUD's
// life, the sheet's cell, the chat box), not only by the line the server got.
//
// Regenerate the pictures on purpose, then look at every one before committing:
//   VD_UPDATE_GOLDEN=1 build/release/test_e2e --gtest_filter='DemoTourBag*'
#include <gtest/gtest.h>

#include <string>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/MenuInputCount.h"
#include "ui/ScrollBar.h"
#include "windows/character/MenuPerson.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"

namespace {

using namespace demo_client;

constexpr int kVkPageUp = 0x21, kVkPageDown = 0x22;
constexpr int kPawnDragMode = 23;  // the cursor holds a chest entry

class DemoTourBagTest : public DemoClientFixture {
protected:
    GameWindows& W() { return *g_game->windows; }
    static int Money() { return g_roleAttr->cash; }
    static int Savings() { return g_roleAttr->deposit; }

    // The bag position (0-based) of the first cell that holds the item; -1 for none.
    static int CellOf(const std::string& name) {
        const ItemBag& bag = *g_game->item_bag;
        for (int s = 0; s < ItemBag::kBagSlots; ++s)
            if (bag.HasItem(s) && bag.GetName(s) == name) return s;
        return -1;
    }
    // A click on a cell of the bag window's first page.
    void ClickBagCell(int slot, bool right = false) {
        const MenuItemWnd& bag = *W().item_wnd;
        const int x = bag.x + 19 + 36 * (slot % MenuItemWnd::kColumns) + 18;
        const int y = bag.y + 53 + 38 * (slot / MenuItemWnd::kColumns) + 19;
        if (right)
            RightClick(x, y);
        else
            Click(x, y);
    }
    // A click on entry n (1-based) of the chest's page, its grid at the top.
    void ClickChestEntry(int n) { ClickChestCell((n - 1) / MenuPawn::kColumns, (n - 1) % MenuPawn::kColumns); }
    // The middle of the chest's grid cell shown in `row` (0..6) and `column`.
    std::pair<int, int> ChestCell(int row, int column) {
        const MenuPawn& chest = *W().pawn;
        return {chest.x + 13 + 40 * column + 20, chest.y + 32 + 37 * row + 18};
    }
    void ClickChestCell(int row, int column) {
        const auto [x, y] = ChestCell(row, column);
        Click(x, y);
    }
    // One notch of the wheel where the pointer is (negative: on, down the list).
    void Wheel(int delta) {
        HandMessages({WMsg{WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16), Point(hand.x, hand.y)}});
        Frames(2);
    }
    // The amount dialog shown; its box emptied, `amount` typed and OK pressed.
    void Amount(int amount) {
        GameWindows& w = W();
        ASSERT_TRUE(FramesUntil([&] { return w.input_count && w.input_count->IsShown(); })) << "no amount dialog";
        MenuInputCount& dialog = *w.input_count;
        for (int i = 0; i < 8; ++i) Key(kVkBack, 8);
        Type(std::to_string(amount));
        ASSERT_EQ(dialog.Amount(), amount);
        ClickButton(dialog, *dialog.ok_button);
        ASSERT_TRUE(FramesUntil([&] { return !dialog.IsShown(); })) << "OK left the amount dialog open";
    }
    // The server got `line` and sent its `records`; the client has taken them.
    void Sent(size_t mark, const std::string& line, int records) {
        ASSERT_TRUE(Answered(mark, "<- " + line + "\n", records));
        Frames(2);
    }
    // A click on the middle of a button placed on the game screen.
    void ClickAt(const MenuButton& b) { Click(b.geom.x + b.geom.w / 2, b.geom.y + b.geom.h / 2); }
    // The pointer away from the windows (it would hide a count), frames
    // settled, then the picture.
    void Picture(const std::string& name) {
        Move(640, 470);
        Frames(10);
        Screen(name, kTour);
    }
};

// Old Mira's chest: the cap goes in on an empty entry, two of the five herbs
// onto the chest's herbs through the amount dialog, and 250 gold through the
// deposit button's dialog; the cap comes out into the bag cell it is let go
// on, a herb beside the herbs, and the gold through the withdraw button.
TEST_F(DemoTourBagTest, TheChestTakesItemsAndMoneyAndGivesThemBack) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 2, "talk bb9# store", 6));
    ASSERT_TRUE(FramesUntil([&] { return w.pawn && w.pawn->IsShown() && w.pawn->entries[1].amount == 12; }));
    ASSERT_TRUE(w.item_wnd && w.item_wnd->IsShown()) << "the bag did not open beside the chest";
    MenuPawn& chest = *w.pawn;
    ASSERT_EQ(Money(), 1250);
    ASSERT_EQ(Savings(), 300);
    ASSERT_EQ(InBag("Healing Herb"), 5);
    ASSERT_EQ(chest.entries[3].number, 0) << "the chest's fourth entry is not empty";
    const int cap_cell = CellOf("Leather Cap");
    ASSERT_GE(cap_cell, 0);

    // The cap onto the empty fourth entry: one item, no dialog.
    size_t mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PickUp("Leather Cap"));
    ClickChestEntry(4);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn + bb9# 1f8#1 4", 8));
    ASSERT_TRUE(FramesUntil([&] { return std::string(chest.entries[3].name) == "Leather Cap"; }))
        << "the cap is not in the chest";
    EXPECT_EQ(chest.entries[3].amount, 1);
    EXPECT_EQ(InBag("Leather Cap"), 0);
    EXPECT_FALSE(g_game->item_bag->HasItem(cap_cell)) << "the cap's bag cell still shows it";

    // Two herbs onto the chest's herbs: the dialog offers all five, 2 typed.
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PickUp("Healing Herb"));
    ClickChestEntry(2);
    ASSERT_TRUE(FramesUntil([&] { return w.input_count && w.input_count->IsShown(); }));
    EXPECT_EQ(w.input_count->Amount(), 5);
    ASSERT_NO_FATAL_FAILURE(Amount(2));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn + bb9# 1f5#2 2", 8));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[1].amount == 14 && InBag("Healing Herb") == 3; }))
        << "the herbs did not move: " << chest.entries[1].amount << " in the chest, " << InBag("Healing Herb")
        << " in the bag";

    // 250 gold in: the dialog offers the whole purse.
    mark = Mark();
    ClickButton(chest, *chest.deposit_button);
    ASSERT_TRUE(FramesUntil([&] { return w.input_count && w.input_count->IsShown(); }));
    EXPECT_EQ(w.input_count->Amount(), 1250);
    ASSERT_NO_FATAL_FAILURE(Amount(250));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "savings + bb9# 250", 4));
    ASSERT_TRUE(FramesUntil([] { return Money() == 1000 && Savings() == 550; }))
        << "purse " << Money() << ", savings " << Savings();
    ASSERT_NO_FATAL_FAILURE(Picture("61_chest_filled"));

    // The cap out again, let go on the last cell of the bag's first page.
    const int far_cell = MenuItemWnd::kCells - 1;
    ASSERT_FALSE(g_game->item_bag->HasItem(far_cell));
    mark = Mark();
    ClickChestEntry(4);
    ASSERT_EQ(g_game->cursor->mode, kPawnDragMode) << "the cap's entry was not taken up";
    ClickBagCell(far_cell);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn - bb9# 4#1 " + std::to_string(far_cell + 1), 8));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[3].number == 0; })) << "the cap still shows in the chest";
    EXPECT_EQ(CellOf("Leather Cap"), far_cell) << "the cap is not in the cell it was let go on";

    // A herb out beside the bag's herbs: the amount dialog asks how many.
    const int herb_cell = far_cell - 1;
    ASSERT_FALSE(g_game->item_bag->HasItem(herb_cell));
    mark = Mark();
    ClickChestEntry(2);
    ClickBagCell(herb_cell);
    ASSERT_NO_FATAL_FAILURE(Amount(1));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn - bb9# 2#1 " + std::to_string(herb_cell + 1), 7));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[1].amount == 13 && InBag("Healing Herb") == 4; }));
    EXPECT_EQ(g_game->item_bag->GetCount(herb_cell), 1);
    EXPECT_EQ(g_game->item_bag->GetCount(CellOf("Healing Herb")), 3) << "the bag's herb stack changed";

    // 250 gold out: the dialog starts at 1.
    mark = Mark();
    ClickButton(chest, *chest.withdraw_button);
    ASSERT_TRUE(FramesUntil([&] { return w.input_count && w.input_count->IsShown(); }));
    EXPECT_EQ(w.input_count->Amount(), 1);
    ASSERT_NO_FATAL_FAILURE(Amount(250));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "savings - bb9# 250", 4));
    ASSERT_TRUE(FramesUntil([] { return Money() == 1250 && Savings() == 300; }))
        << "purse " << Money() << ", savings " << Savings();
    ASSERT_NO_FATAL_FAILURE(Picture("62_chest_emptied"));

    // The chest's sword dragged onto its sixth entry: the page comes again
    // with the sword there, shown, and its old entry empty.
    const std::string sword = chest.entries[2].name;
    ASSERT_FALSE(sword.empty());
    ASSERT_EQ(chest.entries[5].number, 0);
    mark = Mark();
    ClickChestEntry(3);
    ASSERT_EQ(g_game->cursor->mode, kPawnDragMode) << "the sword's entry was not taken up";
    ClickChestEntry(6);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn > bb9# 3 6", 6));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[2].number == 0 && sword == chest.entries[5].name; }))
        << "the sword did not move in the chest";
    EXPECT_EQ(chest.entries[5].held, 0) << "the moved sword stays hidden";
}

// Old Mira's chest holds 96 cells a page, seven rows of seven in view: Ayla's
// four loaves of herb bread lie in cell 60 and her spare cap in the last cell,
// 96. A notch of the wheel over the grid shows three rows on, PageDown the
// last page and PageUp the first; the loaves and the cap come out into the bag
// from where the grid shows them (the loaves through the amount dialog). The
// bar's arrows move the grid a row, a press on its track a page, and its thumb
// dragged to the top shows the first rows again.
TEST_F(DemoTourBagTest, TheChestScrollsToItsLastCellByWheelKeysAndBar) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 2, "talk bb9# store", 6));
    ASSERT_TRUE(FramesUntil([&] { return w.pawn && w.pawn->IsShown() && w.pawn->entries[95].number == 96; }));
    MenuPawn& chest = *w.pawn;
    ASSERT_EQ(chest.entries[59].amount, 4) << "no loaves in cell 60";
    ASSERT_EQ(InBag("Herb Bread"), 0);
    const int loaf_cell = MenuItemWnd::kCells - 1, cap_cell = MenuItemWnd::kCells - 2;
    ASSERT_FALSE(g_game->item_bag->HasItem(loaf_cell));
    ASSERT_FALSE(g_game->item_bag->HasItem(cap_cell));
    const int caps = InBag("Leather Cap");
    // The grid's pixels, the pointer off it.
    const auto grid = [&] {
        Move(chest.x + 150, chest.y + 8);
        Frames(2);
        return Area(chest.x + 13, chest.y + 32, 280, 259);
    };
    const std::vector<uint16_t> top = grid();

    // A notch on over the grid: rows 4 to 10, cell 60 (row 9, column 4) in the sixth.
    const auto [gx, gy] = ChestCell(3, 3);
    Move(gx, gy);
    Wheel(-120);
    EXPECT_NE(grid(), top) << "the wheel did not move the grid";
    size_t mark = Mark();
    ClickChestCell(5, 3);
    ASSERT_EQ(g_game->cursor->mode, kPawnDragMode) << "cell 60 was not taken up";
    ClickBagCell(loaf_cell);
    ASSERT_NO_FATAL_FAILURE(Amount(3));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn - bb9# 60#3 " + std::to_string(loaf_cell + 1), 7));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[59].amount == 1 && InBag("Herb Bread") == 3; }))
        << chest.entries[59].amount << " loaves in the chest, " << InBag("Herb Bread") << " in the bag";

    // PageDown: the last rows (8 to 14); cell 96 is the fifth of the last.
    Move(gx, gy);
    Key(kVkPageDown, 0);
    mark = Mark();
    ClickChestCell(6, 4);
    ASSERT_EQ(g_game->cursor->mode, kPawnDragMode) << "cell 96 was not taken up";
    ClickBagCell(cap_cell);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "pawn - bb9# 96#1 " + std::to_string(cap_cell + 1), 6));
    ASSERT_TRUE(FramesUntil([&] { return chest.entries[95].number == 0 && InBag("Leather Cap") == caps + 1; }));
    EXPECT_STREQ(g_game->item_bag->GetName(cap_cell), "Leather Cap") << "the cap is not in the cell it was let go on";
    // The cells past the last entry (97 and 98 would end the last row) take nothing.
    ClickChestCell(6, 5);
    EXPECT_NE(g_game->cursor->mode, kPawnDragMode);

    // PageUp: the first rows again, as the chest opened (the pointer off it).
    Move(gx, gy);
    Key(kVkPageUp, 0);
    EXPECT_EQ(grid(), top) << "PageUp did not show the first rows";

    // The bar: its lower arrow a row on, the track below its thumb a page
    // (to the last), the thumb dragged up to the top.
    ScrollBar& bar = *chest.bar;
    const int bx = bar.GetScreenX() + bar.geom.w / 2;
    Click(bx, bar.GetScreenY() + bar.geom.h + 1 + bar.geom.w / 2);
    EXPECT_EQ(chest.first_row, 1);
    Click(bx, bar.GetScreenY() + bar.geom.h - 2);
    EXPECT_EQ(chest.first_row, MenuPawn::kRows - MenuPawn::kShownRows);
    Click(bx, bar.GetScreenY() - 1 - bar.geom.w / 2);
    EXPECT_EQ(chest.first_row, MenuPawn::kRows - MenuPawn::kShownRows - 1);
    const int thumb = bar.GetScreenY() + bar.pos_y + bar.thumb_len / 2;
    Move(bx, thumb);
    Button(WM_LBUTTONDOWN, MK_LBUTTON, true);
    Frames(1);
    Move(bx, bar.GetScreenY() - 40);
    Button(WM_LBUTTONUP, MK_LBUTTON, false);
    EXPECT_EQ(chest.first_row, 0);
    EXPECT_EQ(grid(), top) << "the thumb at the top does not show the first rows";
    EXPECT_TRUE(chest.IsShown()) << "a press on the bar closed the chest";
}

// The bag's own actions: a herb eaten (the stack counts one fewer, the HUD's
// life bar fills), the cap worn (carried from the bag onto the character
// sheet: its cell there shows it, the bag's cell is empty) and taken off again
// (a right click on the sheet's cell), and two of the three loaves dropped on
// the ground through the amount dialog (they lie at the hero's feet) and
// picked up again.
TEST_F(DemoTourBagTest, AHerbEatenTheCapWornAndTakenOffLoavesDroppedAndPickedUp) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd && w.item_wnd->IsShown(); }));
    ASSERT_EQ(InBag("Healing Herb"), 5);

    // The herb: a right click eats one, and its 200 life fill the HUD's bar.
    ASSERT_EQ(g_roleAttr->hp, 420);
    ASSERT_EQ(g_roleAttr->max_hp, 500);
    size_t mark = Mark();
    ClickBagCell(CellOf("Healing Herb"), true);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "use 1f5#", 4));
    ASSERT_TRUE(FramesUntil([] { return InBag("Healing Herb") == 4; })) << "the herb stack still counts five";
    EXPECT_TRUE(FramesUntil([] { return g_roleAttr->hp == 500; })) << "the life stays at " << g_roleAttr->hp;
    ASSERT_NO_FATAL_FAILURE(Picture("63_herb_eaten"));

    // The cap onto the character sheet: worn. The sheet opens at the right
    // edge, where the bag stands; the bag opened again comes in front of it.
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return !w.item_wnd->IsShown(); }));
    AltKey('W');
    ASSERT_TRUE(FramesUntil([&] { return w.person && w.person->IsShown() && w.person->CurrentPage() == 0; }));
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd->IsShown(); }));
    MenuPerson& sheet = *w.person;
    const MenuItemWnd& items = *w.item_wnd;
    const int cap_cell = CellOf("Leather Cap");
    ASSERT_GE(cap_cell, 0);
    constexpr int kHeadSlot = 96;  // worn place 1, the sheet's top left cell at (30, 99)
    ASSERT_FALSE(g_game->item_bag->HasItem(kHeadSlot));
    // A point of the sheet below its title that the bag leaves uncovered.
    int px = -1, py = -1;
    for (int ry = 50; ry < sheet.h && px < 0; ry += 10)
        for (int rx = 10; rx < sheet.w && px < 0; rx += 10) {
            const int ax = sheet.x + rx, ay = sheet.y + ry;
            if (ax >= 800 || (ax >= items.x && ax < items.x + items.w && ay >= items.y && ay < items.y + items.h))
                continue;
            px = ax, py = ay;
        }
    ASSERT_GE(px, 0) << "the bag covers the whole sheet";
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PickUp("Leather Cap"));
    Click(px, py);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "use 1f8#", 4));
    ASSERT_TRUE(FramesUntil([] { return g_game->item_bag->HasItem(kHeadSlot); })) << "the sheet shows no cap";
    EXPECT_STREQ(g_game->item_bag->GetName(kHeadSlot), "Leather Cap");
    EXPECT_FALSE(g_game->item_bag->HasItem(cap_cell)) << "the cap's bag cell still shows it";
    // The bag closed, the sheet shows the cap in its cell.
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return !w.item_wnd->IsShown(); }));
    ASSERT_NO_FATAL_FAILURE(Picture("64_cap_worn"));

    // A right click on the sheet's cell takes it off, into the bag.
    mark = Mark();
    RightClick(sheet.x + 30 + 20, sheet.y + 99 + 20);
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "remove 1", 2));
    ASSERT_TRUE(FramesUntil([] { return !g_game->item_bag->HasItem(kHeadSlot); })) << "the cap stays worn";
    EXPECT_EQ(InBag("Leather Cap"), 1);
    AltKey('W');
    ASSERT_TRUE(FramesUntil([&] { return !sheet.IsShown(); }));
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return w.item_wnd->IsShown(); }));

    // Two loaves carried onto the ground near the hero: the amount dialog
    // asks how many; they leave the bag and lie at the hero's feet.
    ASSERT_EQ(InBag("Bread"), 3);
    mark = Mark();
    ASSERT_NO_FATAL_FAILURE(PickUp("Bread"));
    Click(430 - 2 * 48, 302 + 2 * 32);
    ASSERT_NO_FATAL_FAILURE(Amount(2));
    ASSERT_NO_FATAL_FAILURE(Sent(mark, "drop 1f7#2", 4));
    ASSERT_TRUE(FramesUntil([] { return InBag("Bread") == 1; })) << "the loaves are still in the bag";
    const Person* loaves = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        for (Person* p : g_persons)
            if (p && p->iFlag == 3 && p->x == g_hero->x && p->y == g_hero->y) loaves = p;
        return loaves != nullptr;
    })) << "nothing lies at the hero's feet";
    EXPECT_STREQ(loaves->charname, "Bread");
    ASSERT_NO_FATAL_FAILURE(Picture("65_loaves_dropped"));

    // The bag closed (it stands over the cell east of the hero), a step
    // aside, then a click on them: back in the bag.
    AltKey('E');
    ASSERT_TRUE(FramesUntil([&] { return !w.item_wnd->IsShown(); }));
    const int x = g_hero->x, y = g_hero->y;
    ASSERT_NO_FATAL_FAILURE(WalkTo(x - 1, y, "a step aside"));
    ASSERT_NO_FATAL_FAILURE(PickUpFromGround(x, y));
    ASSERT_TRUE(FramesUntil([] { return InBag("Bread") == 3; })) << "the loaves did not come back";
}

// A line on each chat channel: picked in the channel list (the button under
// the chat box) or by its prefix typed before the words; the server tells it
// back and the chat box shows it with that channel's mark.
TEST_F(DemoTourBagTest, ALineOnEveryChannelComesBackOnIt) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    WinGame& game = *g_game;
    // The words the list's channels send and the channel the chat box shows them on.
    const struct {
        const char* word;
        int shown;
    } channels[] = {
        {"say", 6}, {"chat", 1}, {"et", 8}, {"ct", 3}, {"ft", 5}, {"ot", 4}, {"tt", 7}, {"rumor", 2}, {"vipchat", 9},
    };
    const auto type_line = [&](const std::string& text) {
        const ControlGeom& line = game.chat_input->geom;
        Click(line.x + line.w / 2, line.y + line.h / 2);
        ASSERT_TRUE(game.chat_typing) << "the chat line did not take the keyboard";
        Type(text);
        Key(kVkReturn, '\r');
    };
    // The chat box's line that holds the text, with the mark of its channel
    // in front ("#" and 88 + the channel).
    const auto shown_on = [&](const std::string& text, int channel) {
        const std::string mark = "#" + std::to_string(88 + channel);
        for (const auto& l : game.chat_box->lines)
            if (l.text.find(text) != std::string::npos) return l.text.rfind(mark, 0) == 0;
        return false;
    };
    for (const auto& c : channels) {
        SCOPED_TRACE(c.word);
        const std::string name = game.channel_names[&c - channels];
        // The channel list: the row that names the channel (every channel,
        // the current one too, has its row).
        ClickAt(*game.channel_button);
        ASSERT_TRUE(game.channel_list_open);
        int row = -1;
        for (int r = 0; r < WinGame::kChannelCount; ++r)
            if (name == game.channel_entries[r].label) row = r;
        ASSERT_GE(row, 0) << "no row names " << name;
        Click(40, WinGame::kChannelRowTop + WinGame::kChannelRowHeight * row + WinGame::kChannelRowHeight / 2);
        ASSERT_STREQ(game.ChannelWord(), c.word) << "row " << row << " picked another channel";
        ASSERT_FALSE(game.channel_list_open);
        const std::string text = std::string("on ") + c.word;
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(type_line(text));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, std::string(c.word) + " " + text, 1));
        EXPECT_TRUE(FramesUntil([&] { return shown_on(text, c.shown); })) << "the line is not shown on its channel";
    }
    ASSERT_NO_FATAL_FAILURE(Picture("66_chat_channels"));

    // The prefixes choose the channel whatever the list's.
    const struct {
        const char* typed;
        const char* word;
        int shown;
    } prefixed[] = {
        {"!aloud", "say", 6},        {"~to all", "chat", 1},    {"~~to the city", "ct", 3},
        {"!!to the guild", "ot", 4}, {"@to the team", "tt", 7}, {"@@to the sect", "ft", 5},
    };
    for (const auto& p : prefixed) {
        SCOPED_TRACE(p.typed);
        const std::string text = std::string(p.typed).substr(p.typed[1] == p.typed[0] ? 2 : 1);
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(type_line(p.typed));
        ASSERT_NO_FATAL_FAILURE(Sent(mark, std::string(p.word) + " " + text, 1));
        EXPECT_TRUE(FramesUntil([&] { return shown_on(text, p.shown); })) << "the line is not shown on its channel";
    }
}

}  // namespace
