// A tour of every window a player can open in the demo, as the player opens it:
// the main bar's buttons, the keys, each NPC's lines and the player menu on a
// townsperson, with clicks and keys only. Each window is pictured once and the
// picture compared with its golden in tests/e2e/tour/; each step waits for the
// client's state (the window shown, the server's answer taken), never for time.
//
// Regenerate the pictures on purpose, then look at every one before committing:
//   VD_UPDATE_GOLDEN=1 build/release/test_e2e --gtest_filter='DemoTour*'
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "DemoClientFixture.h"
#include "control/MainBar.h"
#include "control/MapActions.h"
#include "frontend/MenuQuit.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "support/GlobalsFixture.h"
#include "ui/PopupMenu.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/OrgPages.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/MenuHelp.h"
#include "windows/info/MenuProgress.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/social/MenuGroupMenu.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuShop.h"

namespace {

using namespace demo_client;

constexpr bool kFaulty = false;  // opened and closed, not compared

template <class T>
bool Showing(const std::unique_ptr<T>& w) {
    return w && w->IsShown();
}

class DemoTourTest : public DemoClientFixture {
protected:
    // The demo server's fight clock, moved on by the test; it outlives the server's thread.
    std::atomic<int64_t> fight{0};
    GameWindows& W() { return *g_game->windows; }

    // The picture of a window once it shows and the frames have settled,
    // compared with its golden. A window that still shows a fault of its own
    // (listed where it is opened) is only waited for: a picture of a fault is
    // no golden.
    void Picture(const std::string& name, const std::function<bool()>& shown, bool compare = true) {
        ASSERT_TRUE(FramesUntil(shown)) << name << " did not open; server log:\n" << server.Log();
        ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming(); }));
        // A window may open while the hero still walks to whoever opened it.
        ASSERT_TRUE(FramesUntil([] { return !g_hero || g_hero->CountDir == -1; })) << name << ": the hero still walks";
        Frames(10);
        if (compare) Screen(name, kTour);
    }
    // Closes what `close` closes and waits until `shown` no longer holds.
    void Closed(const std::string& name, const std::function<void()>& close, const std::function<bool()>& shown) {
        close();
        ASSERT_TRUE(FramesUntil([&] { return !shown(); })) << name << " did not close";
        Frames(2);
    }
    // A main bar button (its definition's index), pressed in its middle.
    void MainBarButton(int index) {
        const MainBarButtonDef& b = kMainBarButtonDefs[index];
        Click(b.x + 20, b.y + 19);
    }
    // Old Mira's task taken ("Any work for me?", then the task window's
    // take button): the quest log lists it with none felled.
    void TakeMirasTask() {
        GameWindows& w = W();
        ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 0, "talk bb9# work", 1));
        ASSERT_TRUE(FramesUntil([&] { return Showing(w.take_task); }));
        const size_t mark = Mark();
        ClickButton(*w.take_task, *w.take_task->take_button);
        ASSERT_TRUE(server.WaitForLog("<- task take 1\n", kAnswerTimeoutMs, 4, mark)) << server.Log();
        ASSERT_TRUE(FramesUntil([&] { return w.quest && w.quest->entries[1].title == "  Fell three goblins (0/3)"; }));
    }
    void Escape() { Key(kVkEscape, 0x1B); }
    // Picks option `k` of the open dialogue (-1: its last, the farewell).
    void Choose(int k) {
        MenuTalk& talk = *W().talk;
        if (k < 0) k = talk.option_count - 1;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, talk.option_count);
        const TextButton& choice = *talk.options[size_t(k)];
        Click(talk.x + choice.geom.x + 8, talk.y + choice.geom.y + choice.geom.h / 2);
    }
};

// Index of a main bar button by its picture folder.
int BarButton(const char* name) {
    for (int i = 0; i < kMainBarButtonCount; ++i)
        if (std::string(kMainBarButtonDefs[i].name) == name) return i;
    ADD_FAILURE() << "no main bar button " << name;
    return 0;
}

TEST_F(DemoTourTest, EveryWindowAPlayerOpens) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();

    // ---- the main bar ----
    // The item mall: the server sends its goods.
    MainBarButton(BarButton("shop"));
    ASSERT_NO_FATAL_FAILURE(Picture("01_mall", [&] { return Showing(w.shop); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "mall", [&] { MainBarButton(BarButton("shop")); }, [&] { return Showing(w.shop); }));

    // The character sheet's three pages: HERO, PETS and (under MORE) GUILD.
    MainBarButton(BarButton("prop"));
    ASSERT_NO_FATAL_FAILURE(Picture("02_sheet", [&] { return Showing(w.person) && w.person->CurrentPage() == 0; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "sheet", [&] { AltKey('W'); }, [&] { return Showing(w.person); }));
    MainBarButton(BarButton("pet"));
    ASSERT_NO_FATAL_FAILURE(
        Picture("03_sheet_pets", [&] { return Showing(w.person) && w.person->CurrentPage() == 1; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "pet page", [&] { MainBarButton(BarButton("pet")); }, [&] { return Showing(w.person); }));

    // The bag (ITEMS, or Alt+E).
    MainBarButton(BarButton("item"));
    ASSERT_NO_FATAL_FAILURE(Picture("04_bag", [&] { return Showing(w.item_wnd); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "bag", [&] { AltKey('E'); }, [&] { return Showing(w.item_wnd); }));

    // The skills (SKILL, or Alt+V).
    MainBarButton(BarButton("skill"));
    // Not pictured here: the hero has learned nothing yet, so the lists are
    // empty; the fight tour pictures the window with a learned skill (05_skills).
    ASSERT_NO_FATAL_FAILURE(Picture(
        "skills", [&] { return Showing(w.skill); }, kFaulty));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "skills", [&] { AltKey('V'); }, [&] { return Showing(w.skill); }));

    // The quest log (QUEST, or Alt+Q).
    MainBarButton(BarButton("quest"));
    ASSERT_NO_FATAL_FAILURE(Picture("06_quest_log", [&] { return Showing(w.quest); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "quest log", [&] { AltKey('Q'); }, [&] { return Showing(w.quest); }));

    // The friend list (PALS, or Alt+F), filled by the server.
    MainBarButton(BarButton("friend"));
    ASSERT_NO_FATAL_FAILURE(
        Picture("07_friends", [&] { return Showing(w.friends) && w.friends->friends.size() == 2; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "friends", [&] { AltKey('F'); }, [&] { return Showing(w.friends); }));

    // MORE opens the column of the other buttons.
    MainBarButton(BarButton("other"));
    ASSERT_TRUE(FramesUntil([] { return g_game->popup_open != 0 && !g_game->AnyMainBarSlideRuns(); }));
    MainBarButton(BarButton("setting"));
    ASSERT_NO_FATAL_FAILURE(Picture("08_settings", [&] { return Showing(w.setting); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "settings", [&] { AltKey('S'); }, [&] { return Showing(w.setting); }));
    MainBarButton(BarButton("help"));
    // The help opens on its first page, the folder above it open.
    ASSERT_NO_FATAL_FAILURE(Picture("09_help", [&] { return Showing(w.help) && !w.help->Page().empty(); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "help", [&] { AltKey('H'); }, [&] { return Showing(w.help); }));
    MainBarButton(BarButton("group"));
    ASSERT_NO_FATAL_FAILURE(Picture("10_groups", [&] { return Showing(w.group_menu); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "groups", [&] { MainBarButton(BarButton("group")); }, [&] { return Showing(w.group_menu); }));
    MainBarButton(BarButton("org"));
    // Pictured once the guild's three members (the player, Tobin, Lina) are
    // listed. The player's own rank is named from the client's built-in rank
    // table (its own words, not a display-text line).
    ASSERT_NO_FATAL_FAILURE(Picture("11_sheet_guild", [&] {
        return Showing(w.person) && w.person->CurrentPage() == 2 && w.person->org->members[2].id != 0;
    }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "guild page", [&] { AltKey('B'); }, [&] { return Showing(w.person); }));
    MainBarButton(BarButton("Compound"));
    ASSERT_NO_FATAL_FAILURE(Picture("12_mixing", [&] { return Showing(w.js_compound); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "mixing", [&] { Escape(); }, [&] { return Showing(w.js_compound); }));

    // ---- the keys ----
    AltKey('D');
    ASSERT_NO_FATAL_FAILURE(Picture("13_world_map", [&] { return Showing(w.world_map); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "world map", [&] { AltKey('D'); }, [&] { return Showing(w.world_map); }));
    // Alt+M opens the whole world's map: it covers the game area as well.
    std::vector<uint16_t> ground, map;
    int fw = 0, fh = 0;
    ASSERT_TRUE(WGetLastFrame(ground, fw, fh));
    AltKey('M');
    ASSERT_TRUE(FramesUntil([&] { return Showing(w.world_map); }));
    Frames(10);
    ASSERT_TRUE(WGetLastFrame(map, fw, fh));
    ASSERT_EQ(map.size(), ground.size());
    size_t changed = 0;
    for (size_t i = 0; i < map.size(); ++i) changed += map[i] != ground[i];
    EXPECT_GT(changed, map.size() / 2) << "the world's map leaves the game showing";
    ASSERT_NO_FATAL_FAILURE(Closed(
        "world's map", [&] { AltKey('M'); }, [&] { return Showing(w.world_map); }));

    // ---- the NPCs' lines ----
    // Old Mira: her dialogue, the town's story, a task offer, her storage chest
    // and the guild's ledger.
    Person* mira = Person::Find(3001);
    ASSERT_NE(mira, nullptr);
    ClickPerson(*mira);
    ASSERT_NO_FATAL_FAILURE(Picture("14_dialogue", [&] { return Showing(w.talk) && w.talk->option_count == 6; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "dialogue", [&] { Choose(-1); }, [&] { return Showing(w.talk); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 1, "talk bb9# town", 1));
    ASSERT_NO_FATAL_FAILURE(Picture("15_dialogue_town", [&] { return Showing(w.talk); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "town", [&] { Choose(-1); }, [&] { return Showing(w.talk); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 0, "talk bb9# work", 1));
    ASSERT_NO_FATAL_FAILURE(Picture("16_task_offer", [&] { return Showing(w.take_task); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "task offer", [&] { Escape(); }, [&] { return Showing(w.take_task); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 2, "talk bb9# store", 4));
    ASSERT_NO_FATAL_FAILURE(Picture("17_storage", [&] { return Showing(w.pawn) && w.pawn->entries[1].amount == 12; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "storage", [&] { ClickButton(*w.pawn, *w.pawn->close_button); }, [&] { return Showing(w.pawn); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_NO_FATAL_FAILURE(Picture("18_guild", [&] { return Showing(w.org) && w.org->FilledMembers() == 3; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "guild", [&] { ClickButton(*w.org, *w.org->close); }, [&] { return Showing(w.org); }));

    // Garrick: a progress bar, a priced question, his shop and the repair window.
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 0, "talk bba# sharpen", 1));
    // Pictured once the sharpening has succeeded: the bar runs on the wall clock
    // while the server's three seconds pass, so a picture of it running shows
    // as much of it as the machine's load allows; the result's animation moves
    // with the frames.
    ASSERT_NO_FATAL_FAILURE(
        Picture("19_progress", [&] { return Showing(w.progress) && w.progress->state == MenuProgress::kSucceeded; }));
    ASSERT_TRUE(FramesUntil([&] { return !Showing(w.progress); })) << "the progress bar did not end";
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 1, "talk bba# shoes", 1));
    ASSERT_NO_FATAL_FAILURE(Picture("20_question", [&] { return Showing(w.answer); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "question", [&] { Escape(); }, [&] { return Showing(w.answer); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 2, "talk bba# wares", 5));
    ASSERT_NO_FATAL_FAILURE(Picture("21_shop", [&] { return Showing(w.buy) && w.buy->goods_count == 4; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "shop", [&] { ClickButton(*w.buy, *w.buy->close_button); }, [&] { return Showing(w.buy); }));
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 3, "talk bba# mend", 1));
    ASSERT_NO_FATAL_FAILURE(Picture("22_repair", [&] { return Showing(w.repair) && w.repair->smith_id == 3002; }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "repair", [&] { ClickButton(*w.repair, *w.repair->close_button); }, [&] { return Showing(w.repair); }));

    // ---- the player menu on a townsperson: Tobin selected, the right button
    // on his portrait, then "Trade" ----
    Person* tobin = Person::Find(2001);
    ASSERT_NE(tobin, nullptr);
    // In the peaceful attack mode (the game's default) a click on another
    // player selects him and looks at him: no sword over him, no walk up to
    // him, no strike.
    ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
    ASSERT_EQ(g_game->attack_mode, WinGame::kPeacefulAttackMode);
    const size_t selected = server.Log().size();
    ClickPerson(*tobin);
    ASSERT_TRUE(FramesUntil([&] { return g_targetPerson == tobin; })) << "Tobin was not selected";
    ASSERT_TRUE(server.WaitForLog("<- look 2001\n", kAnswerTimeoutMs, 0, selected)) << server.Log().substr(selected);
    EXPECT_TRUE(g_game->cursor->mode != mapact::kModeAttack && g_game->cursor->mode != mapact::kModeAttackEntry)
        << "the sword shows over Tobin";
    EXPECT_EQ(g_walkDriver.attack_on, 0);
    EXPECT_EQ(g_hero->CountDir, -1) << "the click walked the hero";
    EXPECT_EQ(server.Log().find("<- kill ", selected), std::string::npos) << server.Log().substr(selected);
    EXPECT_EQ(server.Log().find("<- go ", selected), std::string::npos) << server.Log().substr(selected);
    RightClick(386, 18);
    PopupMenu* menu = g_game->PopupMenuAt(WinGame::kTargetMenu);
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(Picture("23_player_menu", [&] { return menu->IsOpen(); }));
    // Esc closes the menu and nothing else; "Trade" asks the server for a
    // trade with Tobin.
    Escape();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(Showing(w.quit));
    EXPECT_EQ(g_targetPerson, tobin);
    RightClick(386, 18);
    ASSERT_TRUE(menu->IsOpen());
    int trade = -1;
    for (int i = 0; i < menu->GetCount(); ++i)
        if (menu->values[i] == 23) trade = i;
    ASSERT_GE(trade, 0);
    // The hero stands: a walk still under way sends its own lines.
    ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
    const size_t mark = Mark();
    Click(menu->x + menu->width / 2, menu->y + trade * menu->row_height + menu->row_height / 2);
    EXPECT_FALSE(menu->IsOpen());
    ASSERT_TRUE(server.WaitForLog("<- exchange 2001\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    EXPECT_EQ(server.Log().find("<- go ", mark), std::string::npos) << "the press walked the hero:\n"
                                                                    << server.Log().substr(mark);
    ASSERT_NO_FATAL_FAILURE(Picture("24_trade", [&] { return Showing(w.exchange); }));
    ASSERT_NO_FATAL_FAILURE(Closed(
        "trade", [&] { Escape(); }, [&] { return Showing(w.exchange); }));

    // ---- TRADE, TEAM and GIVE on the main bar, then a click on Tobin ----
    const struct {
        const char* button;
        std::string line;             // what the click on Tobin asks the server
        std::function<bool()> shown;  // the window that opens
    } commands[] = {
        {"trade", "exchange 2001", [&] { return Showing(w.exchange); }},
        {"team", "team + 2001", nullptr},
        {"give", "", [&] { return Showing(w.give) && Showing(w.item_wnd); }},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(FramesUntil([] { return g_hero->CountDir == -1; }));
        const size_t at = server.Log().size();
        MainBarButton(BarButton(c.button));
        ASSERT_TRUE(FramesUntil([] { return g_game->cursor->mode != 0; }));
        Frames(10);
        ClickPerson(*tobin);
        if (!c.line.empty()) {
            EXPECT_TRUE(server.WaitForLog("<- " + c.line + "\n", kAnswerTimeoutMs, 0, at)) << server.Log();
        }
        if (c.shown) {
            EXPECT_TRUE(FramesUntil(c.shown)) << server.Log();
            Frames(10);
            // Esc closes the front window; the trade closes on the server's word.
            const auto open = [&] { return Showing(w.exchange) || Showing(w.give) || Showing(w.item_wnd); };
            for (int i = 0; i < 3 && open(); ++i) {
                Escape();
                FramesUntil([&] { return !g_net->HasIncoming() && (i == 2 || !Showing(w.exchange)); });
                Frames(2);
            }
            EXPECT_FALSE(open());
        }
        EXPECT_EQ(server.Log().find("<- go ", at), std::string::npos) << "the press walked the hero";
        EXPECT_FALSE(Showing(w.quit));
    }
}

// A fight as the player has it: Old Mira's task taken, out to the goblins in the meadow, a click
// on one for each blow until it falls (the server's fight clock moves on by a
// swing between them), then a click on the herb it dropped, which goes into the
// bag.
TEST_F(DemoTourTest, AGoblinFallsCountsForTheQuestAndItsHerbGoesIntoTheBag) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const auto herbs = [] { return InBag("Healing Herb"); };
    const int before = herbs();
    // Old Mira's task first: the goblins felled count in the quest log.
    GameWindows& w = W();
    ASSERT_NO_FATAL_FAILURE(TakeMirasTask());
    // Up the dirt path to the meadow's gate, eight cells up and one left of the hero.
    Click(430 - 48, 302 - 8 * 32);
    ASSERT_TRUE(FramesUntil([] { return g_hero->x == 54 && g_hero->y == 47 && g_hero->CountDir == -1; }))
        << "the hero did not walk to the gate; server log:\n"
        << server.Log();
    // Then into the meadow, next to the goblin at (48, 52): five cells up and five left.
    Click(430 - 5 * 48, 302 - 5 * 32);
    ASSERT_TRUE(FramesUntil([] { return g_hero->x == 49 && g_hero->y == 52 && g_hero->CountDir == -1; }))
        << "the hero did not walk up to the goblin; server log:\n"
        << server.Log();
    ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(0xFA1, "wanderer/1001", fight, 20));
    EXPECT_EQ(server.Game().MonsterLife("wanderer/1001", 0xFA1), -1) << "the goblin did not fall";
    Person* goblin = Person::Find(0xFA1);
    ASSERT_NE(goblin, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return goblin->status == 3; })) << "the goblin does not lie down";
    ASSERT_TRUE(FramesUntil([&] { return w.quest->entries[1].title == "  Fell three goblins (1/3)"; }))
        << "the quest log does not count the goblin";
    // Its herb lies on its cell.
    ASSERT_NO_FATAL_FAILURE(PickUpFromGround(48, 52));
    ASSERT_TRUE(FramesUntil([&] { return herbs() == before + 1; })) << "the herb is not in the bag";
}

// Old Mira's task to its end: taken, three goblins felled in the meadow, the
// quest log (Alt+Q) counting 3/3; asked again in the town,
// she pays: the money grows by 50, the experience shows over the hero, and the
// task leaves the quest log.
TEST_F(DemoTourTest, OldMirasTaskDoneIsPaidAndLeavesTheQuestLog) {
    server.Game().SetClock([this] { return fight.load(); });
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = W();
    const int32_t start_x = g_hero->x, start_y = g_hero->y;
    ASSERT_NO_FATAL_FAILURE(TakeMirasTask());

    ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "to the gate"));
    // Three goblins of the meadow, each walked up to (they pace two cells
    // along x, so beside their beat) and felled with clicks.
    struct Goblin {
        int32_t id;
        int x, y;
        const char* count;
    } const goblins[] = {
        {0xFA1, 49, 52, "  Fell three goblins (1/3)"},
        {0xFA2, 57, 53, "  Fell three goblins (2/3)"},
        {0xFA3, 53, 59, "  Fell three goblins (3/3)"},
    };
    for (const Goblin& g : goblins) {
        SCOPED_TRACE(g.count);
        ASSERT_NO_FATAL_FAILURE(WalkTo(g.x, g.y, "up to the goblin"));
        // The goblin standing (its pacing walk over) before the blows.
        ASSERT_TRUE(FramesUntil([&] {
            const Person* goblin = Person::Find(g.id);
            return goblin && goblin->CountDir == -1 && goblin->RingEmpty();
        }));
        ASSERT_NO_FATAL_FAILURE(StrikeUntilFallen(g.id, "wanderer/1001", fight, 20));
        ASSERT_EQ(server.Game().MonsterLife("wanderer/1001", g.id), -1) << "the goblin did not fall";
        ASSERT_TRUE(FramesUntil([&] { return w.quest->entries[1].title == g.count; }))
            << "the quest log shows " << w.quest->entries[1].title;
    }
    // The quest log, opened with Alt+Q, counts the three.
    AltKey('Q');
    ASSERT_TRUE(FramesUntil([&] { return Showing(w.quest); }));
    EXPECT_EQ(w.quest->entries[0].title, "Goblins in the meadow");
    EXPECT_EQ(w.quest->entries[1].title, "  Fell three goblins (3/3)");
    AltKey('Q');
    ASSERT_TRUE(FramesUntil([&] { return !Showing(w.quest); }));

    // Back in the town, Old Mira asked again pays.
    ASSERT_NO_FATAL_FAILURE(WalkTo(56, 54, "back across the meadow"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(54, 47, "back to the gate"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(53, 43, "down the dirt path"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(start_x, start_y, "back into the town"));
    ASSERT_TRUE(FramesUntil([] { return !g_roleAttr->exp_gain_flag; }));
    const int32_t cash = g_roleAttr->cash;
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 0, "talk bb9# work", 5));
    ASSERT_TRUE(FramesUntil([&] { return g_roleAttr->cash == cash + 50; }))
        << "the money shown is " << g_roleAttr->cash << ", was " << cash;
    ASSERT_TRUE(FramesUntil([] { return g_roleAttr->exp_gain_flag && g_roleAttr->exp_gain == 100; }))
        << "no gain of 100 shows over the hero";
    // The task has left the quest log: neither its title nor its step is listed.
    AltKey('Q');
    ASSERT_TRUE(FramesUntil([&] { return Showing(w.quest); }));
    for (int page = 1; page <= MenuQuest::kPages; ++page) {
        EXPECT_LT(w.quest->FindPlace(page, 1, 0), 0) << "page " << page << " lists the task";
        EXPECT_LT(w.quest->FindPlace(page, 1, 1), 0) << "page " << page << " lists its step";
    }
    EXPECT_EQ(server.Game().QuestProgress("wanderer/1001", 1), -2);
}

}  // namespace
