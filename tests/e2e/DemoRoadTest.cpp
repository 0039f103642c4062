// The whole road a player takes on the demo, end to end: the client's own
// start-up on the built demo data (a fresh copy of the pristine set the build
// makes in build/<preset>/demo-pristine, never the run folder a player plays
// in, whose vd.ini remembers the player's account), the demo
// server on loopback, and nothing but window messages - clicks at screen
// coordinates, keys and typed text - through the main window's input routing:
// server list, login, character list, creation of a new character, entering the
// world, a click on the ground and the hero walking there. Frames are stepped
// one by one on the fake clock; the only waits are for the server's answers.
//
// At each step the presented frame is compared with its golden picture in
// docs/screens/ (the README shows the same files), and the lines the server
// received are checked at the end, and so is the missing-data report: every
// data file the client failed to open or read on the way fails the test, named.
//
// Regenerate the pictures on purpose (after a change to a screen, the HUD or
// the demo art) with one command, then look at them before committing:
//   VD_UPDATE_GOLDEN=1 build/release/test_e2e
// (ctest passes the environment on too: VD_UPDATE_GOLDEN=1 ctest --preset
// release -R DemoRoad). A mismatch writes the drawn picture next to the build
// (build/<preset>/golden_<step>.actual.png) and names it in the failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DemoClientFixture.h"
#include "scene/GameMap.h"
#include "support/GlobalsFixture.h"
#include "ui/ScrollThumb.h"

namespace {

using namespace demo_client;

class DemoRoadTest : public DemoClientFixture {};

TEST_F(DemoRoadTest, ServerListLoginCharacterWorldAndWalk) {
    const std::string hidden(32, '*');  // the server's log masks the password field

    // 1. The server list: the group, then its one server.
    ASSERT_NE(g_menuServer, nullptr);
    ASSERT_TRUE(g_menuServer->IsShown());
    Frames(3);
    Click(173, 190);
    ASSERT_EQ(g_menuServer->selected_group, 0);
    Click(400, 184);
    ASSERT_EQ(g_menuServer->selected_server, 0);
    Screen("01_server_list");
    Click(731, 453);  // "Login"

    // 1b. The first login: the user agreement, read to its end, then Agree.
    ASSERT_NE(g_menuAgreement, nullptr) << "the demo's first login shows no agreement";
    ASSERT_TRUE(g_menuAgreement->IsShown());
    Frames(5);
    Screen("01b_agreement");
    ASSERT_NO_FATAL_FAILURE(Agree());
    ASSERT_NE(g_menuLogin, nullptr);
    ASSERT_TRUE(g_menuLogin->IsShown()) << "Agree did not open the login screen";

    // 2. Login: account and password typed into their boxes.
    Click(400, 160);
    Type("wanderer");
    Key(kVkTab, 0);
    Type("secret1");
    EXPECT_STREQ(g_menuLogin->Account(), "wanderer");
    Frames(5);
    Screen("02_login");
    size_t mark = Mark();
    Key(kVkReturn, '\r');
    // The greeting is answered with the login line; the server's whole answer
    // (accepted, two characters) is waited for before the frame that takes it.
    ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + hidden + "\n", 3));
    ASSERT_TRUE(FramesUntil([] { return g_menuSelPerson && g_menuSelPerson->IsShown(); }))
        << "no character list after the login; server log:\n"
        << server.Log();
    ASSERT_TRUE(FramesUntil([] { return g_menuSelPerson->FilledCount() == 2; })) << server.Log();
    EXPECT_FALSE(g_menuLogin && g_menuLogin->IsShown());

    // 3. The character list: two characters, the third slot empty.
    MenuSelPerson& sel = *g_menuSelPerson;
    EXPECT_STREQ(sel.figures[0]->charname, "Ayla");
    EXPECT_STREQ(sel.figures[1]->charname, "Bram");
    Frames(10);
    Screen("03_selection");

    // 4. A new character in the third slot.
    Click(575, 150);
    EXPECT_EQ(sel.selected, 2);
    Click(730, 432);  // "Create"
    ASSERT_NE(g_menuNewLogin, nullptr);
    ASSERT_TRUE(g_menuNewLogin->IsShown()) << "the create button did not open the creation screen";
    EXPECT_EQ(g_menuNewLogin->target_slot, 3);
    Click(370, 483);
    Type("Quill");
    // The preview shows the hair chosen: the next hair style is another picture
    // of the figure, drawn from its own hair layer.
    const auto preview = [this] { return Area(446, 196, 134, 130); };
    Frames(5);
    const std::vector<uint16_t> firstHair = preview();
    Click(318, 283);  // the next hair
    EXPECT_EQ(g_menuNewLogin->hair, 1);
    EXPECT_EQ(g_menuNewLogin->boy->hair, 2);
    EXPECT_TRUE(g_menuNewLogin->boy->LayerValid(5)) << "the preview figure has no hair layer";
    EXPECT_STREQ(g_menuNewLogin->Name(), "Quill");
    Frames(5);
    ASSERT_FALSE(firstHair.empty());
    EXPECT_TRUE(preview() != firstHair) << "another hair style left the preview figure as it was";
    Screen("04_creation");
    mark = Mark();
    Click(730, 449, 0);  // "Create"
    ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + hidden + " Quill 1 1 2 3\n", 4));
    ASSERT_TRUE(FramesUntil([&] { return sel.IsShown() && sel.FilledCount() == 3; }))
        << "the new character did not reach the list; server log:\n"
        << server.Log();
    EXPECT_FALSE(g_menuNewLogin && g_menuNewLogin->IsShown());
    EXPECT_STREQ(sel.figures[2]->charname, "Quill");
    EXPECT_EQ(sel.selected, 2) << "the new character is not the one chosen";

    // 5. The new character chosen; Enter enters the world with it.
    Click(575, 150);
    EXPECT_EQ(sel.selected, 2);
    Frames(10);
    Screen("05_new_character");
    mark = Mark();
    Key(kVkReturn, '\r');
    ASSERT_TRUE(AnswerOnNewConnection(mark, "<- LOGIN wanderer " + hidden + " 3\n", 0));
    ASSERT_TRUE(server.WaitForLog("state world\n", kAnswerTimeoutMs, 0, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([] { return g_game && g_game->IsShown() && g_hero && g_hero->id == 1003; }))
        << "the world did not open; server log:\n"
        << server.Log();
    ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && GroundSettled(); }));
    // The hero starts on Greenvale's plaza.
    EXPECT_EQ(g_hero->x, 55);
    EXPECT_EQ(g_hero->y, 39);
    Frames(15);
    Screen("06_world");

    // 6. A click on the ground three cells east of the hero: the walk lines go
    // out (two steps, then the last one) and the hero walks there.
    Click(432 + 3 * 48, 304);
    ASSERT_TRUE(server.WaitForLog("<- go 55,39 ", kAnswerTimeoutMs)) << "no walk line; server log:\n" << server.Log();
    EXPECT_TRUE(FramesUntil([] { return g_hero->x == 58 && g_hero->end_x == 58 && g_hero->QueuedCount() == 0; }, 1))
        << "the hero stands at (" << g_hero->x << ", " << g_hero->y << ") on the way to (" << g_hero->end_x << ", "
        << g_hero->end_y << ")";
    EXPECT_EQ(g_hero->y, 39);
    ASSERT_TRUE(FramesUntil([] { return !g_net->HasIncoming() && GroundSettled(); }));
    Frames(15);
    Screen("07_walk");

    // The townsfolk walk as well (the fixture's script leaves out the timed
    // walks, so the courier's walk record is handed to the dispatcher here): the
    // map drawing moves him along it, step by step.
    Person* courier = Person::Find(2001);
    ASSERT_NE(courier, nullptr);
    const int courier_x = courier->x, courier_y = courier->y;
    uint8_t walk[32] = {22, 71};
    const int32_t courier_id = 2001;
    std::memcpy(walk + 2, &courier_id, 4);
    const int16_t from[2] = {int16_t(courier_x), int16_t(courier_y)};
    std::memcpy(walk + 10, from, 4);
    walk[14] = 4;  // the goal: four cells east
    walk[16] = 1;
    std::memcpy(walk + 17, "1111", 4);
    DispatchServerMsg(walk, sizeof walk);
    Frames(8);
    EXPECT_TRUE(courier->deltax != 0 || courier->x != courier_x) << "the courier did not start walking";
    EXPECT_TRUE(FramesUntil([&] { return courier->x == courier_x + 4 && courier->QueuedCount() == 0; }, 1))
        << "the courier stands at (" << courier->x << ", " << courier->y << ")";
    EXPECT_EQ(courier->y, courier_y);

    // 7. A click on Old Mira opens her dialogue with her portrait; her first
    // option brings a task offer, and taking it fills the quest log and shows a tip.
    Person* mira = Person::Find(3001);
    ASSERT_NE(mira, nullptr);
    mark = Mark();
    ClickPerson(*mira);
    ASSERT_TRUE(server.WaitForLog("<- look bb9#\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    GameWindows& w = *g_game->windows;
    ASSERT_TRUE(FramesUntil([&] { return w.talk && w.talk->IsShown(); })) << server.Log();
    EXPECT_EQ(w.talk->option_count, 6);
    EXPECT_EQ(w.talk->PortraitNumber(), 53);
    const TextButton& work = *w.talk->options[0];
    mark = Mark();
    Click(w.talk->x + work.geom.x + 8, w.talk->y + work.geom.y + work.geom.h / 2);
    ASSERT_TRUE(server.WaitForLog("<- talk bb9# work\n", kAnswerTimeoutMs, 1, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.take_task && w.take_task->IsShown(); })) << server.Log();
    EXPECT_FALSE(w.talk->IsShown());
    const MenuButton& take = *w.take_task->take_button;
    mark = Mark();
    ClickButton(*w.take_task, take);
    ASSERT_TRUE(server.WaitForLog("<- task take 1\n", kAnswerTimeoutMs, 4, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.tips && w.tips->IsShown(); })) << server.Log();
    ASSERT_TRUE(w.quest);
    EXPECT_EQ(w.quest->entries[0].title, "Goblins in the meadow");
    EXPECT_EQ(w.quest->entries[1].title, "  Fell three goblins (0/3)");
    EXPECT_FALSE(w.take_task->IsShown());

    // The lines the server received, in the order of the road.
    g_net->Close();
    server.Stop();
    const std::string log = server.Log();
    const std::vector<std::string> lines = {
        "<- LOGIN wanderer " + hidden + "\n",
        "<- version 0\n<- LOGIN wanderer " + hidden + " Quill 1 1 2 3\n",
        "<- LOGIN wanderer " + hidden + " 3\n",
        "<- go 55,39 11 ",
        "<- go 57,39 1 ",
    };
    size_t at = 0;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << log;
        at = found + line.size();
    }
    // The password itself never reaches the server's log.
    EXPECT_EQ(log.find("secret1"), std::string::npos);
}

// The trade and social windows the demo's NPCs and main bar open, one answer of
// the server each: Garrick's shop and repair, Old Mira's storage chest and the
// guild's member page, and the friend window's lists.
// The user agreement is met on the first login only: once agreed, the client
// started again in the same folder goes from the server list straight to the
// login screen.
TEST_F(DemoRoadTest, AfterAgreeTheNextStartGoesStraightToTheLoginScreen) {
    Frames(3);
    Click(173, 190);
    Click(400, 184);
    Click(731, 453);
    ASSERT_NO_FATAL_FAILURE(Agree());
    ASSERT_TRUE(g_menuLogin && g_menuLogin->IsShown());

    EndClient();
    started = false;
    WResetBackend();
    int exitCode = 0;
    ASSERT_TRUE(StartClient(nullptr, "", &exitCode)) << "the second start-up ended with " << exitCode;
    started = true;
    hand.app = nullptr;  // the new client has heard nothing from the mouse yet
    ASSERT_TRUE(g_app->AfterCreate());
    Frames(3);
    ASSERT_TRUE(g_menuServer && g_menuServer->IsShown());
    Click(173, 190);
    Click(400, 184);
    Click(731, 453);
    EXPECT_FALSE(g_menuAgreement && g_menuAgreement->IsShown()) << "the agreement came again after Agree";
    EXPECT_TRUE(g_menuLogin && g_menuLogin->IsShown());
}

TEST_F(DemoRoadTest, NpcShopRepairStorageGuildAndFriends) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    GameWindows& w = *g_game->windows;

    // Garrick's wares: the shop window beside the bag, four goods.
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 2, "talk bba# wares", 5));
    // the answer's records may still be on their way when the server has sent them
    ASSERT_TRUE(FramesUntil([&] { return w.buy && w.buy->IsShown() && w.buy->goods_count == 4; })) << server.Log();
    ASSERT_EQ(w.buy->goods_count, 4);
    EXPECT_STREQ(w.buy->goods[0].name, "Short Sword");
    EXPECT_EQ(w.buy->goods[2].price, 15);
    EXPECT_EQ(w.buy->owner_id, 3002);
    // The goods' icons come from the item pack the game screen keeps open.
    const TcbImage* sword = FindItemIcon(2);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->HasPicture());
    Frames(10);
    Screen("08_shop");
    size_t mark = Mark();
    ClickButton(*w.buy, *w.buy->close_button);
    EXPECT_FALSE(w.buy->IsShown());
    ASSERT_TRUE(server.WaitForLog("<- buy close\n", kAnswerTimeoutMs, 0, mark)) << server.Log();

    // Garrick mends gear: the repair window for him.
    ASSERT_NO_FATAL_FAILURE(Talk(3002, "look bba#", 3, "talk bba# mend", 1));
    ASSERT_TRUE(FramesUntil([&] { return w.repair && w.repair->IsShown() && w.repair->smith_id == 3002; }))
        << server.Log();
    EXPECT_EQ(w.repair->smith_id, 3002);
    ClickButton(*w.repair, *w.repair->close_button);
    EXPECT_FALSE(w.repair->IsShown());

    // Old Mira's storage chest: the first of two pages, three entries.
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 2, "talk bb9# store", 4));
    ASSERT_TRUE(FramesUntil([&] { return w.pawn && w.pawn->IsShown() && w.pawn->entries[1].amount == 12; }))
        << server.Log();
    EXPECT_EQ(w.pawn->keeper_id, 3001);
    EXPECT_EQ(w.pawn->page_count, 2);
    EXPECT_STREQ(w.pawn->entries[1].name, "Healing Herb");
    EXPECT_EQ(w.pawn->entries[1].amount, 12);
    EXPECT_EQ(w.pawn->entries[3].number, 0);
    Frames(10);
    Screen("09_storage");
    ClickButton(*w.pawn, *w.pawn->close_button);
    EXPECT_FALSE(w.pawn->IsShown());

    // The guild's member page: the hero leads, two more members.
    ASSERT_NO_FATAL_FAILURE(Talk(3001, "look bb9#", 3, "talk bb9# guild", 5));
    ASSERT_TRUE(FramesUntil([&] { return w.org && w.org->IsShown() && w.org->FilledMembers() == 3; })) << server.Log();
    EXPECT_STREQ(w.org->org_name, "Lantern");
    EXPECT_EQ(w.org->manager_id, 3001u);
    EXPECT_EQ(w.org->FilledMembers(), 3);
    Frames(10);
    Screen("10_guild");
    ClickButton(*w.org, *w.org->close);
    EXPECT_FALSE(w.org->IsShown());

    // The main bar's friend button: the window asks for its lists.
    mark = Mark();
    Click(674 + 20, 560 + 20);
    ASSERT_TRUE(server.WaitForLog("<- friend refresh\n", kAnswerTimeoutMs, 6, mark)) << server.Log();
    ASSERT_TRUE(FramesUntil([&] { return w.friends && w.friends->friends.size() == 2; })) << server.Log();
    ASSERT_TRUE(w.friends->IsShown());
    EXPECT_STREQ(w.friends->friends[0]->name, "Tobin");
    EXPECT_EQ(w.friends->friends[1]->online, 1);
    ASSERT_EQ(w.friends->blacklist.size(), 1u);
    EXPECT_STREQ(w.friends->blacklist[0]->name, "Grimble");
    Frames(10);
    Screen("11_friends");
    ClickButton(*w.friends, *w.friends->close_button);
    EXPECT_FALSE(w.friends->IsShown());

    // The main bar's hero button: the character sheet, where the game area lies.
    Click(441, 579);
    ASSERT_TRUE(w.person && w.person->IsShown());
    Frames(10);
    Screen("12_sheet");

    // Alt+M: the world map over the whole game area.
    g_app->SendMessage(WM_SYSKEYDOWN, WPARAM('M'), LPARAM(0x20000001u));
    g_app->SendMessage(WM_SYSCHAR, WPARAM('m'), LPARAM(0x20000001u));
    g_app->SendMessage(WM_SYSKEYUP, WPARAM('M'), LPARAM(0xE0000001u));
    ASSERT_TRUE(w.world_map && w.world_map->IsShown());
    Frames(10);
    Screen("13_world_map");
}

}  // namespace

namespace {

// The bundled replay (scripts/run.sh --replay) played by the client: the hero
// enters the demo town on a walkable cell of the drawn town, and the ground
// the view shows is the ground a fresh login draws there.
class DemoReplayTest : public DemoClientFixture {
protected:
    void BeforeStart() override {
        WriteFile("record.txt", demo_test::SourceFile("data/demo/replay/record.txt"));
        std::string ini = ReadFile("vd.ini");
        const size_t login = ini.find("[LOGIN]");
        ASSERT_NE(login, std::string::npos);
        const size_t eol = ini.find('\n', login);
        ini.insert(eol == std::string::npos ? ini.size() : eol + 1, "PlayMode=1\r\n");
        WriteFile("vd.ini", ini);
    }
};

TEST_F(DemoReplayTest, TheBundledReplayPutsTheHeroOnTheDrawnTown) {
    ASSERT_TRUE(FramesUntil([] { return g_game && g_game->IsShown() && g_hero && g_hero->id != 0; }))
        << "the replay never entered the world";
    ASSERT_TRUE(FramesUntil([] { return GroundSettled(); }));
    Frames(60);
    ASSERT_TRUE(g_game->map);
    const GameMap& map = *g_game->map;
    EXPECT_TRUE(g_hero->x >= 0 && g_hero->y >= 0 && g_hero->x < map.walk_w && g_hero->y < map.walk_h)
        << "the hero at (" << g_hero->x << "," << g_hero->y << ") stands off the map";
    EXPECT_EQ(map.GetBlock(g_hero->x, g_hero->y), 0)
        << "the hero at (" << g_hero->x << "," << g_hero->y << ") stands on a blocked cell";
    const std::string differs = frame_checks::GroundAgainstFresh(*g_game);
    EXPECT_EQ(differs, "");
}

}  // namespace

// The agreement's bar dragged by a hand that overshoots: the thumb follows the
// pointer past the track, over the buttons below it, to the track's end, and
// the release there ends the drag (the pointer moved back leaves the text).
TEST_F(DemoRoadTest, TheAgreementsThumbFollowsADragOverTheButtonsAndLetsGoThere) {
    Frames(3);
    Click(173, 190);
    Click(400, 184);
    Click(731, 453);  // "Login"
    ASSERT_TRUE(g_menuAgreement && g_menuAgreement->IsShown()) << "the demo's first login shows no agreement";
    Frames(5);
    const MenuAgreement& a = *g_menuAgreement;
    const ScrollThumb& thumb = *a.scroll_thumb;
    ASSERT_GT(thumb.max, 0) << "the agreement's text fits without scrolling";
    Move(thumb.thumb_x + thumb.thumb_w / 2, thumb.thumb_y + thumb.thumb_h / 2);
    Button(WM_LBUTTONDOWN, MK_LBUTTON, true);
    Frames(1);
    ASSERT_TRUE(thumb.dragging) << "a press on the thumb started no drag";
    // Down past the track, over Agree, to the Decline button, and let go there.
    Move(thumb.thumb_x + thumb.thumb_w / 2, MenuAgreement::kDisagreeY + a.agree_button->geom.h / 2);
    Frames(1);
    EXPECT_EQ(thumb.value, thumb.max) << "the thumb stopped where the pointer left the track";
    EXPECT_NE(a.agree_button->state, 0) << "the text dragged to its end left Agree unusable";
    Button(WM_LBUTTONUP, MK_LBUTTON, false);
    Frames(1);
    EXPECT_FALSE(thumb.dragging) << "the release over a button did not end the drag";
    EXPECT_TRUE(g_menuAgreement->IsShown()) << "the release that ended a drag pressed a button";
    Move(MenuAgreement::kTrackX + MenuAgreement::kTrackW / 2, MenuAgreement::kTrackY + 20);
    Frames(1);
    EXPECT_EQ(thumb.value, thumb.max) << "the thumb followed a pointer whose button was up";
}
