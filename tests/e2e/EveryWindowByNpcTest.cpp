// Every window the game opens on an NPC's line or a server record, as the
// player meets it: the headless client against the demo server, each window
// opened by clicks only (the NPC's dialogue and its options, TRADE and GIVE on
// the main bar with a townsperson), drawn by the real frame, pressed, rested on
// and closed through the real input routing. One table row a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "core/TextTable.h"
#include "frontend/MenuQuit.h"
#include "scene/GameCursor.h"
#include "scene/WalkDriver.h"
#include "support/WindowFootprint.h"
#include "ui/DescPopup.h"
#include "ui/ListCtrl.h"
#include "ui/MemoEdit.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuBook.h"
#include "windows/info/MenuCompete.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/MenuToffHall.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgListSl.h"
#include "windows/social/MenuOrgListZz.h"
#include "windows/social/MenuOrgState.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuDianCard.h"
#include "windows/trade/MenuErnie.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/MenuSell.h"
#include "windows/trade/MenuShop.h"
#include "windows/trade/MenuSteal.h"

namespace {

using namespace demo_client;

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kLina = 2002, kLightFingers = 363;
// Edda the town clerk (the demo script's "clerkx" and "clerky").
constexpr int kClerk = 3003, kClerkX = 68, kClerkY = 30;

class EveryWindowNpcTest;

struct Row {
    const char* name;
    std::function<void(EveryWindowNpcTest&)> open;  // as the player opens it
    std::function<MenuWindow*(GameWindows&)> slot;  // the window that shows
    bool on_stack;                                  // on the window stack (the progress bar is not)
    // Where the window reads a resting mouse: the pointer put on a spot whose
    // hover asks the server something, and that line (empty: no hover).
    std::function<std::string(EveryWindowNpcTest&, MenuWindow&)> rest;
    std::function<void(EveryWindowNpcTest&, MenuWindow&)> close;  // empty: it closes by itself
    int above = 0;                                       // how far a figure of the window may rise above its top edge
    std::function<void(EveryWindowNpcTest&)> tidy = {};  // closes what opened the window
    // What the window shows once the server's records are in (empty: nothing checked).
    std::function<void(EveryWindowNpcTest&, MenuWindow&)> shows = {};
    // Where the window draws and takes the pointer, from its rectangle (the
    // closed chest stands right of and below its window's place).
    int shift_x = 0, shift_y = 0;
};

template <class T>
std::function<MenuWindow*(GameWindows&)> Slot(std::unique_ptr<T> GameWindows::*slot) {
    return [slot](GameWindows& w) -> MenuWindow* { return (w.*slot).get(); };
}

class EveryWindowNpcTest : public DemoClientFixture {
public:
    // The fixture's player actions, for the table's rows.
    using DemoClientFixture::Answered;
    using DemoClientFixture::Choose;
    using DemoClientFixture::Click;
    using DemoClientFixture::ClickButton;
    using DemoClientFixture::ClickPerson;
    using DemoClientFixture::CommandOnTobin;
    using DemoClientFixture::Frames;
    using DemoClientFixture::FramesUntil;
    using DemoClientFixture::InBag;
    using DemoClientFixture::MainBarButton;
    using DemoClientFixture::Mark;
    using DemoClientFixture::Move;
    using DemoClientFixture::PickUp;
    using DemoClientFixture::RightClick;
    using DemoClientFixture::SetUpTheStall;
    using DemoClientFixture::Talk;
    using DemoClientFixture::Type;
    GameWindows& W() { return *g_game->windows; }
    void Escape() { Key(kVkEscape, 0x1B); }
    // The option of the open dialogue that bids farewell (its last).
    void Farewell() {
        MenuTalk& talk = *W().talk;
        ASSERT_GT(talk.option_count, 0);
        const TextButton& choice = *talk.options[size_t(talk.option_count - 1)];
        Click(talk.x + choice.geom.x + 8, talk.y + choice.geom.y + choice.geom.h / 2);
    }
    // A click on the middle of the sign over Lina's stall, lit by the pointer first.
    void OpenLinasStall() {
        Person* lina = Person::Find(kLina);
        ASSERT_NE(lina, nullptr);
        const size_t mark = Mark();
        ASSERT_NO_FATAL_FAILURE(ClickStallSign(*lina));
        ASSERT_TRUE(Answered(mark, "<- list 2002\n", 5));
    }
    // The guild window's join requests, then Invite: the player search.
    void InviteToTheGuild() {
        Talk(3001, "look bb9#", 3, "talk bb9# guild", 5);
        MenuOrg& org = *W().org;
        ASSERT_TRUE(FramesUntil([&] { return org.IsShown(); }));
        ClickButton(org, *org.applicant_list);
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
        ClickButton(org, *org.invite);
    }
    // Light Fingers learned from Garrick (at the wheel), Lina marked, then a
    // right click on Pickpocket in the skill window: the steal window.
    void PickLinasPocket() {
        Talk(3002, "look bba#", 5, "talk bba# wheel", 1);
        Choose(5, 2, "talk bba# thief", 3);
        MenuLearn& learn = *W().learn;
        ASSERT_TRUE(FramesUntil([&] { return learn.IsShown() && learn.offers[0].id == kLightFingers; }));
        Click(learn.x + 60, learn.y + 55);
        ASSERT_TRUE(FramesUntil(
            [&] { return learn.selected == 0 && learn.learn_all_button->state != StateButton::kDisabled; }));
        size_t mark = Mark();
        ClickButton(learn, *learn.learn_all_button);
        ASSERT_TRUE(Answered(mark, "<- learn bba# !! 363\n", 5));
        ClickButton(learn, *learn.close_button);
        ASSERT_TRUE(FramesUntil([&] { return !learn.IsShown(); }));
        ASSERT_NO_FATAL_FAILURE(MarkPerson(*Person::Find(kLina)));
        AltKey('V');
        ASSERT_TRUE(FramesUntil(
            [&] { return W().skill && W().skill->IsShown() && W().skill->sect.groups[0].id == kLightFingers; }));
        MenuSkill& skill = *W().skill;
        mark = Mark();
        RightClick(skill.x + 30, skill.y + 345);
        ASSERT_TRUE(Answered(mark, "<- pf 3632 2002\n", 3));
        AltKey('V');
        ASSERT_TRUE(FramesUntil([&] { return !skill.IsShown(); }));
    }
    // The hover spots of the table's rows: each puts the pointer there and
    // gives the line the window's hover asks the server.
    std::string RestOnStoredItem(MenuWindow&) {
        const MenuPawn& pawn = *W().pawn;
        for (int i = 0; i < MenuPawn::kColumns * MenuPawn::kShownRows; ++i) {
            if (pawn.entries[i].number == 0) continue;
            Move(pawn.x + 13 + 40 * (i % MenuPawn::kColumns) + 20, pawn.y + 32 + 37 * (i / MenuPawn::kColumns) + 18);
            char line[64];
            std::snprintf(line, sizeof line, "<- desc %x# %d\n", unsigned(pawn.keeper_id), pawn.entries[i].number);
            return line;
        }
        ADD_FAILURE() << "the storage shows nothing to rest on";
        return "-";
    }
    std::string RestOnGuildMember(MenuWindow& w) {
        Move(w.x + 30, w.y + 86);  // the first member's row
        return "<- talk bb9# info.";
    }
    std::string RestOnTobinsOffer(MenuWindow&) {
        // Locked with nothing offered, Tobin's offer comes; the pointer rests
        // on its first item.
        MenuExchange& trade = *W().exchange;
        Click(trade.x + 185, trade.y + 114);
        EXPECT_TRUE(FramesUntil([&] { return trade.partner_locked && trade.cells[6].id != 0; })) << server.Log();
        Move(trade.x + 33, trade.y + 176);
        return "<- exchange ? ";
    }
    // A frame drawn at the same clock as the last one, as presented.
    std::vector<uint16_t> Still() {
        g_app->Idle();
        std::vector<uint16_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(WGetLastFrame(pixels, w, h));
        EXPECT_EQ(w, kScreenW);
        EXPECT_EQ(h, kScreenH);
        return pixels;
    }
    // The frame with only the window `w` of the game's window stack (none
    // when null): the others leave the stack for one frame (hiding them could
    // send lines or open their companions). A window is so measured against
    // the scene, not against a window of the same colour behind it.
    std::vector<uint16_t> StillAlone(MenuWindow* w) {
        WinGame& g = *g_game;
        const int n = std::min(g.window_count, int(WinGame::kWindowStackSize));
        std::vector<MenuWindow*> kept(g.window_stack, g.window_stack + n);
        EXPECT_TRUE(!w || std::find(kept.begin(), kept.end(), w) != kept.end())
            << "the window is not on the game's window stack";
        for (int i = 0; i < n; ++i)
            if (g.window_stack[i] != w) g.window_stack[i] = nullptr;
        std::vector<uint16_t> pixels = Still();
        std::copy(kept.begin(), kept.end(), g.window_stack);
        return pixels;
    }
    void OpenEach(std::span<const Row> rows);
};

}  // namespace

// Each row in turn: opened by the player's clicks, it draws inside its
// rectangle and fills it; a press inside never walks the hero nor strikes; a
// pointer resting on it reaches its hover; Escape or its close button hides it.
void EveryWindowNpcTest::OpenEach(std::span<const Row> rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1 && !g_net->HasIncoming(); }));
        const size_t missing = MissingDataReport().size();
        r.open(*this);
        MenuWindow* w = nullptr;
        ASSERT_TRUE(FramesUntil([&] { return (w = r.slot(W())) != nullptr && w->IsShown(); }))
            << "the window did not open; server log:\n"
            << server.Log();
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && g_hero->CountDir == -1; }));
        Frames(2);
        ASSERT_GT(w->w, 0);
        ASSERT_GT(w->h, 0);
        // Every picture and text the window asks for is in the data.
        const std::vector<MissingDataEntry> report = MissingDataReport();
        for (size_t i = missing; i < report.size(); ++i)
            ADD_FAILURE() << "opening the window misses " << report[i].file << " (" << report[i].asker
                          << "): " << report[i].why;
        if (r.shows) {
            ASSERT_NO_FATAL_FAILURE(r.shows(*this, *w));
        }

        // (a) Drawn by the frame, inside its rectangle, the rectangle filled.
        const MenuWindow place(w->x + r.shift_x, w->y + r.shift_y, w->w, w->h);
        if (r.on_stack) {
            const std::vector<uint16_t> without = StillAlone(nullptr), with = StillAlone(w),
                                        again = StillAlone(nullptr);
            const window_test::Footprint f = window_test::Compare(without, with, again, kScreenW, kScreenH, place);
            EXPECT_GT(f.inside, f.area * 6 / 10) << "the window leaves its rectangle empty";
            // The dialogue's speaker stands on its top edge: the figure may rise above it.
            const MenuWindow reach(place.x, place.y - r.above, place.w, place.h + r.above);
            const window_test::Footprint out = window_test::Compare(without, with, again, kScreenW, kScreenH, reach);
            EXPECT_LE(out.outside, f.area / 50) << "the window draws outside its rectangle";
        }

        // (b) A press inside, on its frame, goes to the window, never to the ground.
        ASSERT_TRUE(w->IsShown()) << "the window closed before it was pressed";
        const size_t mark = Mark();
        const int hero_x = g_hero->x, hero_y = g_hero->y;
        const int px = place.x + 6, py = place.y + place.h - 6;
        Click(px, py, 2);
        // A walk sets the hero's goal at the press; its line reaches the
        // server's log only later.
        EXPECT_EQ(g_hero->end_x, hero_x) << "the press walked the hero";
        EXPECT_EQ(g_hero->end_y, hero_y) << "the press walked the hero";
        EXPECT_EQ(g_hero->CountDir, -1) << "the press walked the hero";
        EXPECT_EQ(g_walkDriver.attack_on, 0) << "the press went for a target";
        EXPECT_EQ(server.Log().find("<- go ", mark), std::string::npos) << "the press walked the hero";
        EXPECT_EQ(server.Log().find("<- kill ", mark), std::string::npos) << "the press struck";
        EXPECT_EQ(server.Log().find("<- get ", mark), std::string::npos) << "the press picked up";
        EXPECT_EQ(g_hero->x, hero_x);
        EXPECT_EQ(g_hero->y, hero_y);
        EXPECT_EQ(g_walker.hold_walk, 0);

        // (d) A resting pointer reaches the window's hover, which asks the
        // server for what it will show (a move alone asks nothing).
        if (r.rest && w->IsShown()) {
            const size_t rested = server.Log().size();
            std::string asked;
            ASSERT_NO_FATAL_FAILURE(asked = r.rest(*this, *w));
            EXPECT_TRUE(FramesUntil([&] { return demo_test::DemoServerRun::Holds(server.Log(), asked, 0, rested); }))
                << "the resting pointer never reached the window's hover; server log:\n"
                << server.Log().substr(rested);
        }

        // (c) Escape or the close button hides it (the progress bar ends by itself).
        if (r.close && w->IsShown()) r.close(*this, *w);
        EXPECT_TRUE(FramesUntil([&] { return !w->IsShown(); })) << "the window did not close";
        EXPECT_FALSE(W().quit && W().quit->IsShown()) << "closing the window asked to leave the game";
        // The bag that came beside the shop or the give window goes too.
        if (W().item_wnd && W().item_wnd->IsShown()) Escape();
        ASSERT_TRUE(FramesUntil([&] { return !(W().item_wnd && W().item_wnd->IsShown()); }));
        if (r.tidy) r.tidy(*this);
        Frames(2);
    }
}

// Every row: shown by the player's clicks, it draws inside its rectangle and
// fills it; a press inside never walks the hero nor strikes; a pointer resting
// on it reaches its hover; Escape or its close button hides it.
TEST_F(EveryWindowNpcTest, EveryWindowOpenedByAnNpcOrARecordDrawsCapturesHoversAndCloses) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    auto talk = [](int32_t npc, const char* look, int option, const char* line, int records) {
        return [=](EveryWindowNpcTest& t) { t.Talk(npc, look, option, line, records); };
    };
    // Escape closes the front window: the bag beside it may be the front one.
    auto escape = [](EveryWindowNpcTest& t, MenuWindow& w) {
        for (int i = 0; i < 3 && w.IsShown(); ++i) {
            t.Escape();
            ASSERT_TRUE(t.FramesUntil([] { return !g_net->HasIncoming(); }));
            t.Frames(2);
        }
    };
    const Row rows[] = {
        {"dialogue (a click on Old Mira)", [](EveryWindowNpcTest& t) { t.ClickPerson(*Person::Find(3001)); },
         Slot(&GameWindows::talk), true, nullptr, [](EveryWindowNpcTest& t, MenuWindow&) { t.Farewell(); }, 160},
        {"task offer (Old Mira: work)", talk(3001, "look bb9#", 0, "talk bb9# work", 1), Slot(&GameWindows::take_task),
         true, nullptr, escape},
        {"storage (Old Mira: store)", talk(3001, "look bb9#", 2, "talk bb9# store", 4), Slot(&GameWindows::pawn), true,
         &EveryWindowNpcTest::RestOnStoredItem,
         [](EveryWindowNpcTest& t, MenuWindow&) { t.ClickButton(*t.W().pawn, *t.W().pawn->close_button); }},
        {"guild (Old Mira: guild)", talk(3001, "look bb9#", 3, "talk bb9# guild", 5), Slot(&GameWindows::org), true,
         &EveryWindowNpcTest::RestOnGuildMember,
         [](EveryWindowNpcTest& t, MenuWindow&) { t.ClickButton(*t.W().org, *t.W().org->close); }},
        {"progress (Garrick: sharpen)", talk(3002, "look bba#", 0, "talk bba# sharpen", 1),
         Slot(&GameWindows::progress), false, nullptr, nullptr},
        {"question (Garrick: shoes)", talk(3002, "look bba#", 1, "talk bba# shoes", 1), Slot(&GameWindows::answer),
         true, nullptr, escape},
        {"shop (Garrick: wares)", talk(3002, "look bba#", 2, "talk bba# wares", 5), Slot(&GameWindows::buy), true,
         nullptr, [](EveryWindowNpcTest& t, MenuWindow&) { t.ClickButton(*t.W().buy, *t.W().buy->close_button); }},
        // Escape closes the shop too, and the bag beside it, front first.
        {"shop (Garrick: wares), by Escape", talk(3002, "look bba#", 2, "talk bba# wares", 5), Slot(&GameWindows::buy),
         true, nullptr, escape},
        {"repair (Garrick: mend)", talk(3002, "look bba#", 3, "talk bba# mend", 1), Slot(&GameWindows::repair), true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) { t.ClickButton(*t.W().repair, *t.W().repair->close_button); }},
        {"give (GIVE, then Tobin)", [](EveryWindowNpcTest& t) { t.CommandOnTobin("give"); }, Slot(&GameWindows::give),
         true, nullptr, escape},
        {"card market (Garrick: wheel, cards, buy)",
         [](EveryWindowNpcTest& t) {
             t.Talk(3002, "look bba#", 5, "talk bba# wheel", 1);
             t.Choose(5, 3, "talk bba# cards", 1);
             t.Choose(4, 1, "talk bba# buycard", 4);
         },
         Slot(&GameWindows::dian_card), true, nullptr, escape},
        {"item mall (SHOP)", [](EveryWindowNpcTest& t) { t.MainBarButton("shop"); }, Slot(&GameWindows::shop), true,
         nullptr, escape},
        {"trade (TRADE, then Tobin)", [](EveryWindowNpcTest& t) { t.CommandOnTobin("trade"); },
         Slot(&GameWindows::exchange), true, &EveryWindowNpcTest::RestOnTobinsOffer, escape},
        {"Lina's stall (a click on her sign)", [](EveryWindowNpcTest& t) { t.OpenLinasStall(); },
         Slot(&GameWindows::buy), true, nullptr, escape},
        {"player search (guild: join requests, Invite)", [](EveryWindowNpcTest& t) { t.InviteToTheGuild(); },
         Slot(&GameWindows::find), true, nullptr, escape, 0,
         [](EveryWindowNpcTest& t) {
             if (t.W().org->IsShown()) t.ClickButton(*t.W().org, *t.W().org->close);
         }},
        {"steal (Pickpocket on Lina)", [](EveryWindowNpcTest& t) { t.PickLinasPocket(); }, Slot(&GameWindows::steal),
         true, nullptr, escape},
        // The keys go to the stall's price box while it is open: its close button closes it.
        {"own stall (skills, third page, Stall)", [](EveryWindowNpcTest& t) { t.SetUpTheStall(); },
         Slot(&GameWindows::sell), true, nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) { t.ClickButton(*t.W().sell, *t.W().sell->close_button); }},
    };
    OpenEach(rows);
}

namespace {

// A window's close button, pressed where the player sees it.
template <class T, class Base>
std::function<void(EveryWindowNpcTest&, MenuWindow&)> CloseButton(std::unique_ptr<T> GameWindows::*slot,
                                                                  std::unique_ptr<MenuButton> Base::*button) {
    return [slot, button](EveryWindowNpcTest& t, MenuWindow&) {
        T& w = *(t.W().*slot);
        t.ClickButton(w, *(w.*button));
    };
}

}  // namespace

// Edda's boards, down the south-east street from the plaza: each opened by an
// option of her dialogue, showing what the server's records carry, in the
// demo's English.
TEST_F(EveryWindowNpcTest, TheTownClerksBoardsOpenFromHerDialogueAndShowTheServersRecords) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // Down the south-east street, past the smithy, until she is in view.
    ASSERT_NO_FATAL_FAILURE(WalkTo(59, 36, "past the smithy"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(62, 33, "down the south-east street"));
    Person* clerk = Person::Find(kClerk);
    ASSERT_NE(clerk, nullptr) << "no town clerk in the town";
    EXPECT_EQ(clerk->x, kClerkX);
    EXPECT_EQ(clerk->y, kClerkY);
    auto talk = [](const char* line, int option, int records) {
        return [=](EveryWindowNpcTest& t) { t.Talk(kClerk, "look bbb#", option, line, records); };
    };
    auto right_click = [](EveryWindowNpcTest& t, MenuWindow& w) { t.RightClick(w.x + w.w / 2, w.y + w.h / 2); };
    // "Join a guild" offers two ledgers of the guilds and the player's own guild's state.
    auto ledger = [talk](int option, const char* line, int records) {
        return [=](EveryWindowNpcTest& t) {
            talk("talk bbb# joining", 5, 1)(t);
            t.Choose(5, option, line, records);
        };
    };
    const Row rows[] = {
        {"hall of fame (Edda: rankings)",
         talk("talk bbb# ranks", 0, 7),
         Slot(&GameWindows::toff_hall),
         true,
         nullptr,
         right_click,
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuToffHall& hall = *t.W().toff_hall;
             EXPECT_EQ(hall.current, 0);
             ASSERT_EQ(hall.tables[0].size(), 6u);
             EXPECT_EQ(hall.tables[0][0].first, 1);
             EXPECT_EQ(hall.tables[0][0].name, "Garrick");
             EXPECT_EQ(hall.tables[0][0].category, "Smith");
             EXPECT_EQ(hall.tables[0][5].name, "Bram");
             EXPECT_EQ(hall.tables[0][5].category, "Guard");
         }},
        // A click on Lina (first, with the most votes) shows her statement;
        // Vote counts one more for her.
        {"election (Edda: the election)",
         talk("talk bbb# vote", 1, 4),
         Slot(&GameWindows::compete),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuCompete& board = *t.W().compete;
             size_t mark = t.Mark();
             t.Click(board.x + 16 + 20, board.y + 54 + board.list->row_height / 2);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# info.1.2002\n", 1));
             EXPECT_EQ(std::string(board.statement->text).rfind("Herbs for every house", 0), 0u)
                 << board.statement->text;
             mark = t.Mark();
             t.ClickButton(board, *board.vote_button);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# vote.2002\n", 2));
             EXPECT_EQ(board.entries[0].second, 22);
             t.ClickButton(board, *board.close_button);
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuCompete& board = *t.W().compete;
             EXPECT_EQ(board.owner_id, kClerk);
             ASSERT_EQ(board.entries.size(), 4u);
             // Ranked by votes; the player stands too, without votes yet.
             EXPECT_EQ(board.entries[0].name, "Lina");
             EXPECT_EQ(board.entries[0].second, 21);
             EXPECT_EQ(board.entries[2].name, "Garrick");
             EXPECT_EQ(board.entries[2].first, 30);
             EXPECT_EQ(board.entries[3].id, g_hero->real_id);
             EXPECT_EQ(board.entries[3].second, 0);
         }},
        // Level 20 typed into its box, Search turns to its page.
        {"level book (Edda: the level book)",
         talk("talk bbb# book", 2, 1),
         Slot(&GameWindows::book),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuBook& book = *t.W().book;
             t.Click(book.x + 175 + 20, book.y + 265 + 6);
             ASSERT_TRUE(book.InputActive());
             t.Type("20");
             const size_t mark = t.Mark();
             t.ClickButton(book, *book.query_button);
             ASSERT_TRUE(t.Answered(mark, "<- krdict lv 20\n", 1));
             EXPECT_EQ(book.level_shown, 20);
             EXPECT_EQ(std::string(book.text).rfind("Level 20.", 0), 0u) << book.text;
             t.ClickButton(book, *book.close_button);
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuBook& book = *t.W().book;
             EXPECT_EQ(std::string(book.text).rfind("The level book of Greenvale.", 0), 0u) << book.text;
             EXPECT_EQ(book.level_shown, g_roleAttr->level);
             EXPECT_NE(book.lottery_button->state, MenuButton::kDisabled);
         }},
        // The book's Lottery: the wheel, closed (a right click) once Play has
        // spun it and its prize is in the bag.
        {"lottery (Edda: the level book, Lottery)",
         [talk](EveryWindowNpcTest& t) {
             talk("talk bbb# book", 2, 1)(t);
             MenuBook& book = *t.W().book;
             ASSERT_TRUE(t.FramesUntil([&] { return book.IsShown(); }));
             const size_t mark = t.Mark();
             t.ClickButton(book, *book.lottery_button);
             ASSERT_TRUE(t.Answered(mark, "<- krdict rock open\n", 9));
         },
         Slot(&GameWindows::ernie), true, nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuErnie& wheel = *t.W().ernie;
             const int bread = InBag("Herb Bread");
             const size_t mark = t.Mark();
             t.ClickButton(wheel, *wheel.play_button);
             ASSERT_TRUE(t.Answered(mark, "<- krdict rock start\n", 4));
             ASSERT_TRUE(t.FramesUntil([&] { return wheel.spin_finished != 0; })) << "the wheel never stopped";
             ASSERT_TRUE(wheel.winning >= 1 && wheel.winning <= MenuErnie::kCells) << wheel.winning;
             EXPECT_EQ(wheel.cells[wheel.winning - 1].tag, 3) << "the wheel stops on the prize the server named";
             EXPECT_TRUE(t.FramesUntil([&] { return InBag("Herb Bread") == bread + 1; })) << "no prize in the bag";
             t.RightClick(wheel.x + wheel.w / 2, wheel.y + 8);
         },
         0,
         [](EveryWindowNpcTest& t) {
             if (t.W().book->IsShown()) t.ClickButton(*t.W().book, *t.W().book->close_button);
         },
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuErnie& wheel = *t.W().ernie;
             int prizes = 0;
             for (const auto& cell : wheel.cells) prizes += cell.tag != 0;
             EXPECT_EQ(prizes, 8);
         }},
        {"guild list (Edda: guild list)",
         talk("talk bbb# guilds", 3, 4),
         Slot(&GameWindows::org_list_zz),
         true,
         nullptr,
         CloseButton(&GameWindows::org_list_zz, &MenuOrgListZz::close),
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuOrgListZz& list = *t.W().org_list_zz;
             ASSERT_EQ(list.rows.size(), 3u);
             EXPECT_STREQ(list.rows[0].text_a, g_hero->charname) << "the player leads the Lantern Guild";
             EXPECT_STREQ(list.rows[0].text_b, "Lantern Guild");
             EXPECT_EQ(list.rows[1].number, 4);
             EXPECT_EQ(list.rows[1].flag, 1);
             EXPECT_STREQ(list.rows[2].text_d, "Flour for the valley");
         }},
        {"guild standings (Edda: guild standings)",
         talk("talk bbb# standings", 4, 4),
         Slot(&GameWindows::org_list_sl),
         true,
         nullptr,
         CloseButton(&GameWindows::org_list_sl, &MenuOrgListSl::close),
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuOrgListSl& list = *t.W().org_list_sl;
             ASSERT_EQ(list.rows.size(), 3u);
             EXPECT_STREQ(list.rows[1].name, "Road Wardens");
             EXPECT_EQ(list.rows[1].a, 14);
             EXPECT_EQ(list.rows[1].d, 18);
         }},
        // Sorted by funds, the Wardens come first; picked, Join asks them.
        {"every guild (Edda: join a guild, every guild)",
         ledger(0, "talk bbb# join", 3),
         Slot(&GameWindows::check_org_state),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuCheckOrgState& list = *t.W().check_org_state;
             t.ClickButton(list, *list.sort3);
             ASSERT_STREQ(list.entries[0].name, "Wardens");
             t.Click(list.x + 60, list.y + 60 + 9);
             ASSERT_EQ(list.selected, 0);
             const size_t mark = t.Mark();
             t.ClickButton(list, *list.join);
             ASSERT_TRUE(t.Answered(mark, "<- talk a02# join\n", 1));
             t.ClickButton(list, *list.close);
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuCheckOrgState& list = *t.W().check_org_state;
             ASSERT_EQ(list.count, 3);
             EXPECT_STREQ(list.entries[0].name, "Lanterns");
             EXPECT_STREQ(list.entries[0].second, g_hero->charname);
             EXPECT_EQ(list.entries[1].value_c, 14);
             EXPECT_EQ(list.entries[1].weeks, 12);
             EXPECT_STREQ(list.entries[2].country, "Greenvale");
         }},
        // Picked, Join sends the guild's name to Edda.
        {"guilds taking members (Edda: join a guild, taking members)",
         ledger(1, "talk bbb# apply", 3),
         Slot(&GameWindows::apply_join_org),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuApplyJoinOrg& list = *t.W().apply_join_org;
             t.Click(list.x + 18 + 20, list.y + 60 + list.list->row_height / 2);  // the list at (18, 60)
             ASSERT_EQ(list.list->selected_row, 0);
             const size_t mark = t.Mark();
             t.ClickButton(list, *list.action);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# join.Wardens\n", 1));
             EXPECT_FALSE(list.IsShown()) << "Join closes the list";
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuApplyJoinOrg& list = *t.W().apply_join_org;
             EXPECT_EQ(list.manager_id, uint32_t(kClerk));
             ASSERT_EQ(list.count, 2);
             EXPECT_STREQ(list.rows[0].name, "Wardens");
             EXPECT_STREQ(list.rows[0].second, "Hadric");
             EXPECT_EQ(list.rows[1].count, 6);
             EXPECT_EQ(list.rows[1].limit, 12);
         }},
        // Upgrade asks Edda, and the window goes.
        {"guild state (Edda: join a guild, the Lantern Guild's state)",
         ledger(2, "talk bbb# state", 3),
         Slot(&GameWindows::org_state),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuOrgState& state = *t.W().org_state;
             const size_t mark = t.Mark();
             t.ClickButton(state, *state.upgrade);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# upgrade\n", 1));
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuOrgState& state = *t.W().org_state;
             EXPECT_LE(state.y + state.h, kMainBarButtonDefs[0].y) << "the window covers the main bar";
             EXPECT_EQ(state.manager_id, uint32_t(kClerk));
             EXPECT_STREQ(state.name, "Lantern");
             EXPECT_STREQ(state.second, "Leader");
             EXPECT_EQ(state.count, 3);
             EXPECT_EQ(state.limit, 50);
             EXPECT_EQ(state.figures[1], 2);   // level
             EXPECT_EQ(state.figures[3], 40);  // funds
             EXPECT_EQ(state.figures[7], 2);   // territory
             EXPECT_EQ(state.people, 3);
         }},
        // Pointing at the Wardens describes them; Travel sends their name to Edda.
        {"guild halls (Edda: join a guild, guilds to visit)",
         ledger(3, "talk bbb# visit", 4),
         Slot(&GameWindows::look_org),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuLookOrg& list = *t.W().look_org;
             const ListCtrl& rows = *list.list;
             const int row_y = rows.GetScreenY() + rows.top_margin + rows.row_height + rows.row_height / 2;
             t.Move(list.x + 19 + 20, row_y);
             EXPECT_TRUE(t.FramesUntil([&] { return std::string(g_game->desc_popup->text) == list.Describe(1); }))
                 << "the pointer on the Wardens shows \"" << g_game->desc_popup->text << "\"";
             t.Click(list.x + 19 + 20, row_y);
             ASSERT_EQ(list.list->selected_row, 1);
             const size_t mark = t.Mark();
             t.ClickButton(list, *list.action);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# travel.Wardens\n", 1));
             EXPECT_FALSE(list.IsShown()) << "Travel closes the list";
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuLookOrg& list = *t.W().look_org;
             EXPECT_EQ(list.manager_id, uint32_t(kClerk));
             ASSERT_EQ(list.count, 3);
             EXPECT_STREQ(list.rows[0].second, g_hero->charname);
             EXPECT_EQ(list.Describe(1),
                       "Guild: Wardens\nLeader: Hadric\nFunds: 4200\nLevel Cap   4 \nSeat: North Meadow\nMembers: "
                       "14 / 30");
         }},
        // The last battle at the North Gate, won; the exit button closes it
        // and tells the server.
        {"battlefield (Edda: the war board, battlefield results)",
         [talk](EveryWindowNpcTest& t) {
             talk("talk bbb# war", 6, 1)(t);
             t.Choose(4, 0, "talk bbb# battle", 6);
         },
         Slot(&GameWindows::bf_list),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuBfList& board = *t.W().bf_list;
             const size_t mark = t.Mark();
             t.ClickButton(board, *board.exit_button);
             EXPECT_TRUE(t.Answered(mark, "<- desc changping leave\n", 0));
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuBfList& board = *t.W().bf_list;
             EXPECT_EQ(board.won, 1);
             EXPECT_STREQ(board.text_a, "Lanterns");
             EXPECT_STREQ(board.text_c, "North Gate");
             EXPECT_EQ(board.rows_filled, 5);
             EXPECT_EQ(board.own_row, 2) << "the hero's row is marked";
             EXPECT_STREQ(board.rows[MenuBfList::kRankRows][1], g_hero->charname) << "and repeated below";
         }},
        // The map of the land over the whole game area, off the window stack:
        // it marks Greenvale, where the hero stands; a click on a place asks
        // Edda of it, a right click closes the map.
        {"map of the land (Edda: battles, the map of the land)",
         [talk](EveryWindowNpcTest& t) {
             talk("talk bbb# war", 6, 1)(t);
             t.Choose(4, 1, "talk bbb# land", 1);
         },
         Slot(&GameWindows::dak),
         false,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuDak::Rect& greenvale = MenuDak::kPlaceTable[t.W().dak->current_place].areas[0];
             const size_t mark = t.Mark();
             t.Click((greenvale.x1 + greenvale.x2) / 2, (greenvale.y1 + greenvale.y2) / 2);
             ASSERT_TRUE(t.Answered(mark, "<- talk bbb# land.Greenvale\n", 1));
             t.RightClick(400, 300);
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuDak& map = *t.W().dak;
             EXPECT_STREQ(map.prefix, "talk bbb# land.");
             ASSERT_GE(map.current_place, 0);
             EXPECT_STREQ(GetTextLine(MenuDak::kPlaceTable[map.current_place].name_line), "Greenvale")
                 << "the map marks where the hero stands";
         }},
        // The spoils chest, closed until its key (which Edda gives) is carried
        // onto it from the bag; it opens on a ring of spoils, Play spins it
        // and the spoil goes into the bag; a right click puts the ring away.
        {"spoils chest (Edda: battles, the spoils chest)",
         [talk](EveryWindowNpcTest& t) {
             talk("talk bbb# war", 6, 1)(t);
             t.Choose(4, 2, "talk bbb# chest", 2);
         },
         Slot(&GameWindows::ark),
         true,
         nullptr,
         [](EveryWindowNpcTest& t, MenuWindow&) {
             MenuArk& chest = *t.W().ark;
             t.MainBarButton("item");
             ASSERT_TRUE(t.FramesUntil([&] { return t.W().item_wnd && t.W().item_wnd->IsShown(); }));
             ASSERT_NO_FATAL_FAILURE(t.PickUp("Rosewood Key"));
             size_t mark = t.Mark();
             t.Click(chest.x + MenuArk::kBoxShiftX + 60, chest.y + MenuArk::kBoxShiftY + chest.h / 2);
             ASSERT_TRUE(t.Answered(mark, " b01#", 8));
             ASSERT_TRUE(t.FramesUntil([&] { return chest.phase == MenuArk::kRingPhase; })) << "the chest never opened";
             int spoils = 0;
             for (const auto& cell : chest.cells) spoils += cell.tag != 0;
             EXPECT_EQ(spoils, 8);
             const int bread = InBag("Herb Bread");
             mark = t.Mark();
             t.ClickButton(chest, *chest.play_button);
             ASSERT_TRUE(t.Answered(mark, "<- openbox\n", 3));
             ASSERT_TRUE(t.FramesUntil([&] { return chest.spin_finished != 0; })) << "the ring never stopped";
             EXPECT_EQ(chest.cells[chest.winning - 1].tag, 3) << "the ring stops on the spoil the server named";
             EXPECT_TRUE(t.FramesUntil([&] { return InBag("Herb Bread") == bread + 1; })) << "no spoil in the bag";
             t.RightClick(chest.x + chest.w / 2, chest.y + 8);
         },
         0,
         {},
         [](EveryWindowNpcTest& t, MenuWindow&) {
             const MenuArk& chest = *t.W().ark;
             EXPECT_EQ(chest.phase, 0) << "a rosewood chest";
             EXPECT_EQ(chest.box_id, 0xb01);
             EXPECT_EQ(chest.box_state, 1) << "closed, waiting for its key";
         },
         MenuArk::kBoxShiftX,
         MenuArk::kBoxShiftY},
    };
    OpenEach(rows);
}
