// Map actions: what a press on the map sends for each kind of actor or item
// under the pointer and each cursor mode, and the actor picked under a point.
// The hero stands on cell (20, 20) of a 60 x 60 map; lines are read back from
// the link's command queue.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "control/HeroOnMapFixture.h"
#include "control/MapActions.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "net/NetLink.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "ui/TcbImage.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuTalk.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

constexpr int32_t kMonsterId = 0x1a2b, kNpcId = 0x2c, kPlayerId = 0x3d, kPlayerNumber = 555, kItemId = 0x4e;

enum class Kind { kMonster, kNpc, kPlayer, kTeamMate, kItem };

class MapActionsTest : public HeroOnMapFixture {
protected:
    Person* Spawn(int index, Kind kind, int cx, int cy) {
        Person* p = SceneObjects().persons.Make(index);
        p->iFlag = 2;
        p->maxframe = 8;
        switch (kind) {
            case Kind::kMonster: p->id = kMonsterId + index; break;
            case Kind::kNpc:
                p->id = kNpcId;
                p->cType = 128;
                p->hair = 3001;
                break;
            case Kind::kPlayer:
                p->id = kPlayerId;
                p->is_player = 1;
                p->real_id = kPlayerNumber;
                break;
            case Kind::kTeamMate:
                p->id = kPlayerId + 1;
                p->is_player = 2;
                p->real_id = kPlayerNumber + 1;
                break;
            case Kind::kItem:
                p->id = kItemId;
                p->iFlag = 3;
                p->x = p->end_x = cx;
                p->y = p->end_y = cy;
                map->AddToCell(cx, cy, p, 2);
                return p;
        }
        p->PlaceAt(cx, cy);
        return p;
    }
};

TEST_F(MapActionsTest, PlainClickOnEachKind) {
    std::string err;
    picture_test::MemoryPack talkPack(
        "menu/talk.dat",
        {{"menu/talk/npcpic/3001.tcb", BuildTcb(picture_test::MakeFrame(8, 8, 1), false, 0, 0, &err)}});
    struct Case {
        const char* name;
        Kind kind;
        Lines expected;
    };
    const Case cases[] = {
        {"monster", Kind::kMonster, {"look 1a2c#\r\n"}},
        {"npc", Kind::kNpc, {"look 2c#\r\n"}},
        {"player", Kind::kPlayer, {"look 555\r\n"}},
        {"team mate", Kind::kTeamMate, {"look 556\r\n"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* p = Spawn(1, k.kind, 23, 20);
        cursor->SetMode(0);
        EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
        EXPECT_EQ(Sent(), k.expected);
        EXPECT_EQ(g_selectedPerson, p);
        EXPECT_EQ(g_targetId, p->id);
        EXPECT_TRUE(IsTargetValid());
        p->Leave();
    }
    // Talking to the NPC made the dialogue with its portrait.
    ASSERT_TRUE(g_game->windows->talk);
    EXPECT_EQ(g_game->windows->talk->PortraitNumber(), 3001);
}

TEST_F(MapActionsTest, StallSignsAndTheDeadPlayer) {
    Person* seller = Spawn(1, Kind::kPlayer, 23, 20);
    seller->shopflag = 1;
    std::strcpy(seller->shopname, "abcd");
    // The sign: 14 + 25 pixels each side, from 128 to 105 above the feet.
    EXPECT_TRUE(g_game->ClickMap(U(23) + 38, T(20) - 110));
    EXPECT_EQ(Sent(), Lines{"list 555\r\n"});
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_EQ(Sent(), Lines{"look 555\r\n"});

    // No attack on a stall keeper, even attacking all: the attack cursor just ends.
    g_game->attack_mode = 3;
    cursor->SetMode(1);
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(cursor->mode, 54);
    cursor->SetMode(0);

    g_hero->shopflag = 1;
    std::strcpy(g_hero->shopname, "ab");
    EXPECT_TRUE(g_game->ClickMap(430, 302 - 110));
    EXPECT_EQ(Sent(), Lines{"store\r\n"});

    g_hero->shopflag = 0;
    g_hero->if_die = 1;
    EXPECT_TRUE(g_game->ClickMap(430, 280));
    EXPECT_EQ(Sent(), Lines{"desc me\r\n"});
}

// A sign the last frame raised over a nearer actor's name is clicked where it
// was drawn, anywhere on it, even far above its keeper; with the other players
// hidden the sign still opens the stall while their bodies let the click pass.
TEST_F(MapActionsTest, TheWholeDrawnSignOpensTheStall) {
    Person* seller = Spawn(1, Kind::kPlayer, 23, 20);
    seller->shopflag = 1;
    std::strcpy(seller->shopname, "abcd");
    // Drawn 60 pixels above its own place and wider than its name.
    const int vx = g_personScene.view_x, vy = g_personScene.view_y;
    LabelBox drawn;
    drawn.left = U(23) - 70 + vx;
    drawn.right = U(23) + 70 + vx;
    drawn.top = T(20) - 190 + vy;
    drawn.bottom = T(20) - 165 + vy;
    drawn.owner = seller->shopname;
    drawn.lift = 60;
    g_personPaint.NewLabelFrame();
    g_personPaint.PlaceLabel(drawn);
    struct Case {
        const char* name;
        int x, y;
        Lines sent;
    };
    const Case cases[] = {
        {"the middle", U(23), T(20) - 178, {"list 555\r\n"}},
        {"the left end", U(23) - 69, T(20) - 189, {"list 555\r\n"}},
        {"the right end", U(23) + 69, T(20) - 166, {"list 555\r\n"}},
        {"its own place below", U(23), T(20) - 110, {"list 555\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g_game->PersonAtPoint(c.x, c.y), seller);
        EXPECT_TRUE(g_game->ClickMap(c.x, c.y));
        EXPECT_EQ(Sent(), c.sent);
    }
    // Hidden players: the sign opens the stall, the body is passed through.
    g_clickPlayers = 0;
    EXPECT_TRUE(g_game->ClickMap(U(23), T(20) - 178));
    EXPECT_EQ(Sent(), Lines{"list 555\r\n"});
    g_game->ClickMap(BodyX(23), BodyY(20));
    EXPECT_EQ(Sent(), Lines{});
    g_clickPlayers = 1;
    g_personPaint.NewLabelFrame();
    g_personPaint.NewLabelFrame();
}

// An attack walks up to the target and stops beside it (never onto its cell,
// where the player's figure would hide it from the next click), and strikes
// from where the player stands when the target is beside already or on the
// player's own cell.
TEST_F(MapActionsTest, AttackWalksUpBesideAndStrikesWithinOneCell) {
    struct Case {
        const char* name;
        Kind kind;
        int cx;
        bool shift;
        Lines expected;
        int32_t follow_up;  // the driver's pending attack afterwards
        int attack_mode = WinGame::kPeacefulAttackMode;
    };
    const Case cases[] = {
        {"monster beside", Kind::kMonster, 21, false, {"kill 1a2c#\r\n"}, 0},
        {"monster beside, repeated", Kind::kMonster, 21, true, {"kill 1a2c#\r\n"}, kMonsterId + 1},
        {"monster on the player's cell", Kind::kMonster, 20, false, {"kill 1a2c#\r\n"}, 0},
        {"monster two cells away", Kind::kMonster, 22, false, {"go 20,20 1\r\n"}, kMonsterId + 1},
        {"player beside, attacking all", Kind::kPlayer, 21, false, {"kill 555\r\n"}, 0, 3},
        {"player beside, sparing the team", Kind::kPlayer, 21, false, {"kill 555\r\n"}, 0, 1},
        // Peaceful: a sword cursor left from a monster only selects and looks.
        {"player beside, peaceful", Kind::kPlayer, 21, false, {"look 555\r\n"}, 0},
        {"player two cells away, peaceful, Shift", Kind::kPlayer, 22, true, {"look 555\r\n"}, 0},
        {"npc without Shift", Kind::kNpc, 21, false, {}, 0},
        {"npc with Shift", Kind::kNpc, 21, true, {"kill 2c#\r\n"}, kNpcId},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* p = Spawn(1, k.kind, k.cx, 20);
        cursor->SetMode(mapact::kModeAttackEntry);
        g_game->attack_mode = k.attack_mode;
        mods.shift = k.shift;
        g_walker.walked = false;
        g_hero->begin = g_hero->end;
        g_hero->end_x = kHeroX;
        EXPECT_TRUE(g_game->ClickMap(BodyX(k.cx), BodyY(20)));
        EXPECT_EQ(Sent(), k.expected);
        EXPECT_EQ(g_walkDriver.attack_on, k.follow_up);
        g_walker.ClearFollowUps();
        p->Leave();
    }
}

TEST_F(MapActionsTest, AttackRefusals) {
    Person* monster = Spawn(1, Kind::kMonster, 22, 20);
    struct Case {
        const char* name;
        void (*setup)(Person& target);
        Lines expected;
        bool driver_walks_up = false;  // the per-step driver holds the target
    };
    const Case cases[] = {
        {"in place", [](Person&) { g_roleAttr->attack_on_click = 1; }, {"kill 1a2b#\r\n"}},
        {"stall open", [](Person&) { g_roleAttr->stall_open = 1; }, {}},
        {"target dead", [](Person& t) { t.if_die = 1; }, {}},
        {"player rushing", [](Person&) { g_hero->rush = 3; }, {}},
        // Just after a walk line: two cells off, a blow would not reach; the
        // per-step driver walks up and strikes once the next walk is due.
        {"walk throttled, two cells off",
         [](Person&) { g_walker.walked = true, g_walker.next_walk_time = g_fakeNow + 100; },
         {},
         true},
        {"walk throttled, beside",
         [](Person& t) {
             g_walker.walked = true, g_walker.next_walk_time = g_fakeNow + 100;
             t.end_x = kHeroX + 1;
         },
         {"kill 1a2b#\r\n"}},
        {"no body to strike with", [](Person&) { g_hero->maxframe = 2; }, {"go 20,20 1\r\n"}, true},
        // One's own pet: a sword cursor left from a monster aims no attack at it.
        {"own pet", [](Person& t) { g_roleAttr->pets[0][0] = t.id; }, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        monster->id = kMonsterId;
        monster->if_die = 0;
        g_roleAttr->attack_on_click = g_roleAttr->stall_open = 0;
        g_hero->rush = 0;
        g_hero->maxframe = 8;
        g_hero->begin = g_hero->end;
        g_hero->end_x = kHeroX;
        g_walker.walked = false;
        monster->end_x = 22;
        g_walkDriver.attack_on = 0;
        g_roleAttr->pets[0][0] = 0;
        k.setup(*monster);
        cursor->SetMode(mapact::kModeAttack);
        EXPECT_TRUE(g_game->ClickMap(BodyX(22), BodyY(20)));
        EXPECT_EQ(Sent(), k.expected);
        EXPECT_EQ(g_walkDriver.attack_on == kMonsterId, k.driver_walks_up);
    }
}

TEST_F(MapActionsTest, AWalkLineCarriesTheStepLimitAndKeepsNoRest) {
    Spawn(1, Kind::kMonster, 25, 20);
    std::strcpy(g_pendingPath, "x1111");
    g_pendingPathIndex = 1;
    cursor->SetMode(mapact::kModeAttack);
    EXPECT_TRUE(g_game->ClickMap(BodyX(25), BodyY(20)));
    EXPECT_EQ(Sent(), Lines{"go 20,20 11\r\n"});
    EXPECT_EQ(g_pendingPathIndex, 0);
    EXPECT_EQ(g_hero->end_x, 22);
    EXPECT_EQ(g_walkDriver.follow_person, g_persons[1]);
}

TEST_F(MapActionsTest, PendingCursorCommands) {
    struct Case {
        const char* name;
        int mode;
        const char* word;
        Kind kind;
        bool ctrl;
        Lines expected;
        int mode_after;
    };
    const Case cases[] = {
        {"skill on a monster", 2, "pf 1101", Kind::kMonster, false, {"pf 1101 1a2c#\r\n"}, 0},
        {"skill on a player", 2, "pf 1101", Kind::kPlayer, false, {"pf 1101 555\r\n"}, 0},
        {"character command, player", 5, "exchange", Kind::kPlayer, false, {"exchange 555\r\n"}, 68},
        {"character command, monster", 8, "tame", Kind::kMonster, false, {"tame 1a2c#\r\n"}, 56},
        {"cell command on an actor", 6, "throw", Kind::kMonster, false, {"throw 23,20\r\n"}, 0},
        {"team invitation", 4, "", Kind::kPlayer, false, {"team + 555\r\n"}, 0},
        {"team invitation entry", 57, "", Kind::kPlayer, false, {"team + 555\r\n"}, 0},
        {"team invitation of a monster", 4, "", Kind::kMonster, false, {}, 4},
        {"description with Ctrl", 29, "", Kind::kPlayer, true, {"desc user 555\r\n"}, 29},
        {"description entry with Ctrl", 51, "", Kind::kPlayer, true, {"desc user 555\r\n"}, 51},
        {"look mode without Ctrl", 29, "", Kind::kPlayer, false, {}, 52},
        {"carried item", 16, "", Kind::kMonster, false, {"look 1a2c#\r\n"}, 0},
        {"dead-self mode", 24, "", Kind::kMonster, false, {}, 24},
        {"talk mode on a monster", 25, "", Kind::kMonster, false, {}, 48},
        {"talk mode on an npc", 25, "", Kind::kNpc, false, {"look 2c#\r\n"}, 25},
        {"talk entry on an npc", 47, "", Kind::kNpc, false, {"look 2c#\r\n"}, 47},
        {"dead-self entry", 41, "", Kind::kPlayer, false, {}, 41},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* p = Spawn(1, k.kind, 23, 20);
        cursor->SetMode(k.mode, k.word);
        mods.ctrl = k.ctrl;
        EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
        EXPECT_EQ(Sent(), k.expected);
        EXPECT_EQ(cursor->mode, k.mode_after);
        p->Leave();
    }
}

TEST_F(MapActionsTest, CellCommandsAndPickUps) {
    struct Case {
        const char* name;
        int mode;
        bool alt;
        int cx, cy;
        bool item;
        Lines expected;
        int mode_after;
    };
    const Case cases[] = {
        {"cell command", 14, false, 23, 21, false, {"cast 23,21\r\n"}, 0},
        {"pick-up cursor in reach, no item", 7, false, 23, 23, false, {"get 23 23\r\n"}, 46},
        {"item in reach", 0, false, 22, 22, true, {"get 22 22\r\n"}, 46},
        {"alt on an item", 0, true, 22, 22, true, {"get 22 22\r\n"}, 0},
        {"item out of reach", 0, false, 25, 20, true, {"go 20,20 11\r\n"}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Person* item = k.item ? Spawn(1, Kind::kItem, k.cx, k.cy) : nullptr;
        cursor->SetMode(k.mode, "cast");
        mods.alt = k.alt;
        g_walker.walked = false;
        g_hero->begin = g_hero->end;
        g_hero->end_x = kHeroX;
        EXPECT_TRUE(g_game->ClickMap(U(k.cx), T(k.cy) - 4));
        EXPECT_EQ(Sent(), k.expected);
        EXPECT_EQ(cursor->mode, k.mode_after);
        if (item) item->Leave();
    }
    // The walk to the far item leaves the pick-up to the per-step driver.
    EXPECT_EQ(g_walkDriver.pickup_x, 25);
    EXPECT_EQ(g_walkDriver.pickup_y, 20);
}

TEST_F(MapActionsTest, EmptyGround) {
    // A plain press walks (the caller's part); a press ends a waiting command.
    EXPECT_FALSE(g_game->ClickMap(U(25), T(20)));
    cursor->SetMode(5, "exchange");
    EXPECT_FALSE(g_game->ClickMap(U(25), T(20)));
    EXPECT_EQ(cursor->mode, 68);
    // Shift turns the standing player toward the point instead.
    mods.shift = 1;
    g_hero->action = 1;
    EXPECT_TRUE(g_game->ClickMap(U(25), T(20)));
    EXPECT_EQ(Sent(), (Lines{"go >1\r\n", "act 11\r\n"}));
    EXPECT_TRUE(g_game->ClickMap(U(20), T(24)));
    EXPECT_EQ(Sent(), (Lines{"go >7\r\n", "act 11\r\n"}));
    g_hero->action = 3;
    EXPECT_TRUE(g_game->ClickMap(U(25), T(20)));
    EXPECT_EQ(Sent(), Lines{});
    // A dead player's press on the ground is taken without a walk.
    mods.shift = 0;
    g_hero->if_die = 1;
    EXPECT_TRUE(g_game->ClickMap(U(25), T(20)));
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MapActionsTest, TheDialogueOnlyCloses) {
    Spawn(1, Kind::kMonster, 23, 20);
    g_game->windows->talk = std::make_unique<MenuTalk>(nullptr, 0, 0, 0, 0);
    g_game->windows->talk->Show(true);
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_FALSE(g_game->windows->talk->IsShown());
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_EQ(Sent(), Lines{"look 1a2c#\r\n"});
}

TEST_F(MapActionsTest, GiveOpensTheWindowsForTheReceiver) {
    Person* player = Spawn(1, Kind::kPlayer, 23, 20);
    cursor->SetMode(3);
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    ASSERT_TRUE(g_game->windows->give);
    EXPECT_EQ(g_game->windows->give->receiver_id, kPlayerNumber);
    ASSERT_TRUE(g_game->windows->item_wnd);
    EXPECT_TRUE(g_game->windows->item_wnd->IsShown());
    EXPECT_EQ(cursor->mode, 70);
    // Not to the dead.
    g_game->windows->give->receiver_id = 0;
    player->if_die = 1;
    cursor->SetMode(3);
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_EQ(g_game->windows->give->receiver_id, 0);
    EXPECT_EQ(cursor->mode, 3);
}

TEST_F(MapActionsTest, HiddenActorsAndTheChatCommandMode) {
    // A figure the map does not draw is bare ground: the press walks there.
    Person* monster = Spawn(1, Kind::kMonster, 23, 20);
    monster->hidden2 = 1;
    EXPECT_FALSE(g_game->ClickMap(BodyX(23), BodyY(20)));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(g_selectedPerson, nullptr);
    // The player's own hidden figure takes the press and does nothing with it;
    // a menu command typed on the chat line ends, and its typing with it.
    g_hero->hidden2 = 1;
    g_game->chat_typing = 1;
    cursor->SetMode(28);
    EXPECT_TRUE(g_game->ClickMap(430, 280));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(g_game->chat_typing, 0);
    EXPECT_EQ(cursor->mode, 64);
}

TEST_F(MapActionsTest, WithClickPlayersOffPressesPassThroughPlayers) {
    Spawn(1, Kind::kPlayer, 22, 22);
    g_clickPlayers = 0;
    EXPECT_FALSE(g_game->ClickMap(BodyX(22), BodyY(22)));  // nothing else there: a walk
    Spawn(2, Kind::kItem, 22, 23);
    // The body's point lies in cell (22, 23), whose item is picked up.
    EXPECT_TRUE(g_game->ClickMap(BodyX(22), BodyY(22)));
    EXPECT_EQ(Sent(), Lines{"get 22 23\r\n"});
    g_clickPlayers = 1;
    cursor->SetMode(0);
    EXPECT_TRUE(g_game->ClickMap(BodyX(22), BodyY(22)));
    EXPECT_EQ(Sent(), Lines{"look 555\r\n"});
}

TEST_F(MapActionsTest, PersonAtPoint) {
    Person* monster = Spawn(1, Kind::kMonster, 23, 20);
    Person* npc = Spawn(2, Kind::kNpc, 17, 20);
    // Body boxes: 16 pixels each side and 65 up for most, 35 and 82 for NPC models.
    struct Case {
        const char* name;
        int x, y;
        Person* expected;
    };
    const Case cases[] = {
        {"monster left edge", U(23) - 16, T(20) - 1, monster},
        {"monster right edge", U(23) + 16, T(20) - 1, nullptr},
        {"monster top", U(23), T(20) - 65, monster},
        {"above the monster", U(23), T(20) - 66, nullptr},
        {"npc wide", U(17) - 35, T(20) - 81, npc},
        {"own figure", 430, 280, g_hero},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(g_game->PersonAtPoint(k.x, k.y), k.expected);
    }
    // An actor in action 3 is not taken by its body.
    monster->action = 3;
    EXPECT_EQ(g_game->PersonAtPoint(U(23), T(20) - 1), nullptr);
    // Alt: the own figure in the pressed column, even above its body.
    mods.alt = 1;
    EXPECT_EQ(g_game->PersonAtPoint(430, 302 - 70), g_hero);
    EXPECT_EQ(g_game->PersonAtPoint(430, 302 - 100), nullptr);
}

// A press on what is drawn of a figure finds it: here a tall one (120 pixels,
// its head far above the body box) standing, and walking between two cells
// (drawn off its cell by the step); beside and above the picture, nothing.
TEST_F(MapActionsTest, APressOnTheDrawnFigureFindsItAlsoWhileItWalks) {
    constexpr int kW = 40, kH = 120, kFeet = 115;
    picture_test::MemoryPack::Members sets;
    for (int a = 1; a <= 14; ++a) {
        RgbaImage figure(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) figure.Set(x, y, 0x806040, 255);
        std::string err;
        char name[40];
        std::snprintf(name, sizeof name, "char/c10001/99/%02d.tcp", a);
        sets[name] = BuildTcp(std::vector<RgbaImage>(8, figure), 8, 1, false, kW / 2, kFeet, &err);
    }
    picture_test::MemoryPack figures(sets);
    struct Case {
        const char* name;
        int deltax;  // the step's share still to walk, in pixels
    };
    for (const Case& k : {Case{"standing", 0}, Case{"walking", -24}}) {
        SCOPED_TRACE(k.name);
        Person* p = Spawn(1, Kind::kPlayer, 23, 20);
        p->cloth = 10001;
        p->weapon = 60;
        p->action = 1;
        p->LoadImages();
        p->deltax = k.deltax;
        const int u = U(23) - k.deltax, t = T(20);
        EXPECT_EQ(g_game->PersonAtPoint(u, t - 100), p) << "the head";
        EXPECT_EQ(g_game->PersonAtPoint(u + kW / 2 - 2, t - 40), p) << "the right side";
        EXPECT_EQ(g_game->PersonAtPoint(u, t - kFeet - 3), nullptr) << "above the picture";
        EXPECT_EQ(g_game->PersonAtPoint(u + kW / 2 + 3, t - 100), nullptr) << "beside the head";
        // The press on the head selects the figure; the player does not walk.
        cursor->SetMode(0);
        EXPECT_TRUE(g_game->ClickMap(u, t - 100));
        EXPECT_EQ(Sent(), Lines{"look 555\r\n"});
        EXPECT_EQ(g_selectedPerson, p);
        p->Leave();
    }
}

// A figure standing on the player's own cell is drawn behind the player's: a
// press on the player's body there finds it (whichever came onto the cell
// first), so that a monster there can be struck; another player only while
// presses reach players, and an actor in action 3 never.
TEST_F(MapActionsTest, AFigureOnThePlayersCellIsFoundUnderThePlayersBody) {
    struct Case {
        const char* name;
        Kind kind;
        bool hero_came_last;  // the player's figure entered the cell after it
        int click_players, action;
        bool found;
    };
    const Case cases[] = {
        {"monster", Kind::kMonster, false, 0, 1, true},
        {"monster, the player came onto its cell", Kind::kMonster, true, 0, 1, true},
        {"monster in action 3", Kind::kMonster, false, 0, 3, false},
        {"player, presses reach players", Kind::kPlayer, false, 1, 1, true},
        {"player, presses pass players", Kind::kPlayer, false, 0, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_clickPlayers = k.click_players;
        Person* p = Spawn(1, k.kind, kHeroX, kHeroY);
        p->action = k.action;
        if (k.hero_came_last) {
            map->RemoveFromCell(kHeroX, kHeroY, g_hero);
            g_hero->PlaceAt(kHeroX, kHeroY);
        }
        EXPECT_EQ(g_game->PersonAtPoint(430, 280), k.found ? p : g_hero);
        p->Leave();
    }
}

TEST_F(MapActionsTest, PickUpAroundReadsOnlyCellsInsideTheMap) {
    g_hero->Leave();
    g_hero->id = 1;
    g_hero->PlaceAt(1, 1);
    Spawn(1, Kind::kItem, 0, 0);
    Spawn(2, Kind::kItem, 3, 3);
    Spawn(3, Kind::kItem, 4, 1);  // the far column of the seven by seven cells
    Spawn(4, Kind::kItem, 1, 4);  // the far row
    Spawn(5, Kind::kItem, 5, 1);  // outside them
    Spawn(6, Kind::kItem, 1, 5);
    EXPECT_TRUE(g_game->PickUpAround());
    EXPECT_EQ(Sent(), (Lines{"get 0 0\r\n", "get 1 4\r\n", "get 3 3\r\n", "get 4 1\r\n"}));
    g_hero->Leave();
    g_hero->id = 1;
    g_hero->PlaceAt(40, 40);
    EXPECT_FALSE(g_game->PickUpAround());
}

TEST_F(MapActionsTest, AStaleTargetIsDropped) {
    Person* monster = Spawn(1, Kind::kMonster, 23, 20);
    EXPECT_TRUE(g_game->ClickMap(BodyX(23), BodyY(20)));
    Sent();
    ASSERT_TRUE(IsTargetValid());
    // The pool entry now holds another actor.
    monster->id = kMonsterId + 99;
    EXPECT_FALSE(IsTargetValid());
    EXPECT_EQ(g_targetPerson, nullptr);
    EXPECT_EQ(g_targetId, -1);
}

TEST_F(MapActionsTest, GroundItemIconsAreHitOnTheirPixels) {
    // An 8 x 8 icon anchored at (3, 6) whose left half is transparent.
    RgbaImage picture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) picture.Set(x, y, 0xFF0000);
    picture_test::MemoryPack pack("item.dat", {{"item/42.tcb", BuildTcb(picture, true, 3, 6)}});
    g_itemIcons[42] = std::make_unique<TcbImage>();
    ASSERT_EQ(g_itemIcons[42]->Load("item/42.tcb"), 0);
    Person* item = SceneObjects().persons.Make(1);
    item->id = kItemId;
    item->iFlag = 3;
    item->item_icon = 42;
    item->PlaceAt(23, 20);
    const int left = U(23) - 3, top = T(20) - 6;
    struct Case {
        const char* name;
        int x, y;
        Person* expected;
    };
    const Case cases[] = {
        {"opaque pixel", left + 5, top + 2, item},      {"transparent pixel", left + 1, top + 2, nullptr},
        {"last column", left + 7, top + 7, item},       {"left of the icon", left - 1, top + 2, nullptr},
        {"below the icon", left + 5, top + 8, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(g_game->PersonAtPoint(k.x, k.y), k.expected);
    }
    // An icon number outside the table (from another player's record) is no index.
    item->item_icon = 123456;
    EXPECT_EQ(g_game->PersonAtPoint(left + 5, top + 2), nullptr);
    g_itemIcons[42].reset();
}

}  // namespace
