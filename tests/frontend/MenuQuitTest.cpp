// The quit dialog: placement, the close button and right clicks, the windows it
// hides, both leaving paths (the "quit" line, the channel setting, the end of the
// session, the program's end or the front-end screens), and a golden picture.
#include <gtest/gtest.h>

#include <string>

#include "FrontEndFixtures.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/NetLink.h"
#include "platform/Profile.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/WinGame.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "ui/MenuButton.h"
#include "windows/GameWindows.h"
#include "windows/info/WorldMap.h"

using namespace frontend_test;
using button_test::Solid;
using button_test::SolidTca;

namespace {

constexpr int kW = 320, kH = 170;
constexpr int kX = (800 - kW) / 2, kY = (550 - kH) / 2;

using input_test::Point;
LPARAM OnBack() { return Point(kX + 234 + 5, kY + 102 + 5); }
LPARAM OnQuit() { return Point(kX + 234 + 5, kY + 118 + 5); }
LPARAM OnClose() { return Point(kX + 234 + 5, kY + 134 + 5); }
LPARAM OnEmpty() { return Point(kX + 20, kY + 20); }

class PlainWindow : public MenuWindow {
public:
    PlainWindow() : MenuWindow(0, 0, 10, 10) {}
    bool IsShown() override { return shown; }
    void Show(bool flag) override { shown = flag; }
    bool shown = true;
};

class MenuQuitTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        LoadTexts({{380, "Close"}, {387, "Quit"}, {388, "Server list"}});
        packs.push_back(std::make_unique<MemoryPack>(
            "menu/quit.dat",
            MemoryPack::Members{{"menu/quit/back.tcb", BuildTcb(Panel(kW, kH, 0xC0C0C0, 0xE0E0E0, 10, 10, 300, 80))}}));
        packs.push_back(std::make_unique<MemoryPack>(
            "menu/share.dat", MemoryPack::Members{{"menu/share/share_button3.tca", SolidTca(4, 64, 14)}}));
        auto made = std::make_unique<MenuQuit>(nullptr, 0, 0, 0, 0);
        quit = made.get();
        g_game->windows->quit = std::move(made);
        g_game->Show(true);
        SceneObjects().net.Make();
        SceneObjects().hero.Make();
        g_hero->id = 7;
    }
    std::string Sent() {
        unsigned char cmd[NetLink::kCommandBufferSize];
        const int n = g_net->PopCommand(cmd);
        return n > 2 ? std::string(cmd + 2, cmd + n) : std::string();
    }
    MenuQuit* quit = nullptr;
};

TEST_F(MenuQuitTest, StartsHiddenAndCentredOnTheBackground) {
    EXPECT_FALSE(quit->IsShown());
    EXPECT_EQ(quit->w, kW);
    EXPECT_EQ(quit->h, kH);
    EXPECT_EQ(quit->x, kX);
    EXPECT_EQ(quit->y, kY);
}

TEST_F(MenuQuitTest, CloseButtonHidesAndPlayGoesOn) {
    quit->Show(true);
    EXPECT_EQ(quit->OnLButtonDown(0, OnClose()), 1);
    EXPECT_FALSE(quit->IsShown());
    EXPECT_TRUE(g_game->IsShown());
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(sessions_ended, 0);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(quit->close_button->state, 1);  // hiding puts the buttons back
}

TEST_F(MenuQuitTest, RightClickOutsideTheButtonsHides) {
    quit->Show(true);
    EXPECT_EQ(quit->OnRButtonDown(0, OnQuit()), 1);  // on a button: nothing
    EXPECT_TRUE(quit->IsShown());
    EXPECT_EQ(quit->OnRButtonDown(0, OnEmpty()), 0);  // elsewhere: hidden, not consumed
    EXPECT_FALSE(quit->IsShown());
}

TEST_F(MenuQuitTest, PressesOutsideTheButtonsAreNotConsumed) {
    quit->Show(true);
    EXPECT_EQ(quit->OnLButtonDown(0, OnEmpty()), 0);
    EXPECT_EQ(quit->OnLButtonUp(0, OnEmpty()), 0);
    EXPECT_EQ(quit->OnMouseMove(0, OnEmpty()), 0);
    EXPECT_EQ(quit->OnMouseMove(0, OnBack()), 1);
    EXPECT_EQ(g_hoverButton, static_cast<HoverButton*>(quit->back_button.get()));
}

TEST_F(MenuQuitTest, MovesEndTheCursorModesOutsideTheKeptList) {
    struct Case {
        int mode, after;
    };
    // Kept: item and command modes in progress. Others end by their leave step.
    const Case cases[] = {{3, 3}, {8, 8}, {55, 55}, {69, 69}, {1, 54}, {15, 50}, {24, 42}, {0, 0}};
    quit->Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_game->cursor->SetMode(c.mode);
        quit->OnMouseMove(0, OnEmpty());
        EXPECT_EQ(g_game->cursor->CursorMode(), c.after);
    }
}

TEST_F(MenuQuitTest, ShowingHidesTheStackedWindows) {
    PlainWindow a, b;
    g_game->window_stack[0] = &a;
    g_game->window_stack[1] = &b;
    g_game->window_count = 2;
    quit->Show(true);
    EXPECT_TRUE(quit->IsShown());
    EXPECT_FALSE(a.shown);
    EXPECT_FALSE(b.shown);
    g_game->window_count = 0;
}

TEST_F(MenuQuitTest, QuitSendsQuitStoresTheChannelAndEndsTheProgram) {
    g_frontEndHooks.chat_channel = [] { return 4; };
    quit->Show(true);
    quit->OnLButtonDown(0, OnQuit());
    EXPECT_EQ(Sent(), "quit\r\n");
    EXPECT_NE(ReadFile("vd.ini").find("[channelsetting]\nchannelsetting=4"), std::string::npos) << ReadFile("vd.ini");
    EXPECT_EQ(paused, 900u);
    EXPECT_FALSE(g_game->IsShown());
    EXPECT_EQ(g_hero->id, 0);
    EXPECT_EQ(sessions_ended, 1);
    EXPECT_EQ(quits, 1);
}

// Back to the server list: the list is made; the login and creation screens
// are made only when they are opened, and a screen that still exists hides.
TEST_F(MenuQuitTest, BackToTheServerListKeepsTheProgramAndMakesOnlyTheList) {
    FrontEndScreens().menu_staff.Make(nullptr, 0, 0, 0, 0)->Show(true);
    quit->Show(true);
    g_dragWindow = quit;
    g_mouseDown = 1;
    quit->OnLButtonDown(0, OnBack());
    EXPECT_EQ(Sent(), "quit\r\n");
    EXPECT_EQ(paused, 800u);
    EXPECT_FALSE(quit->IsShown());
    ASSERT_NE(g_menuServer, nullptr);
    EXPECT_EQ(g_menuLogin, nullptr) << "the login screen was made before it was opened";
    EXPECT_EQ(g_menuNewLogin, nullptr) << "the creation screen was made before it was opened";
    ASSERT_NE(g_menuStaff, nullptr);
    EXPECT_FALSE(g_menuStaff->IsShown());
    EXPECT_EQ(g_hero->id, 0);
    EXPECT_EQ(g_dragWindow, nullptr);
    EXPECT_EQ(g_mouseDown, 0);
    EXPECT_EQ(sessions_ended, 1);  // the status that shows the server list
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(ReadFile("vd.ini"), "");
}

// Both leaving paths forget the actor under the pointer.
TEST_F(MenuQuitTest, LeavingForgetsTheHoveredActor) {
    for (LPARAM button : {OnQuit(), OnBack()}) {
        SCOPED_TRACE(button);
        SceneObjects().persons.Make(0);
        g_personScene.hover_person = g_persons[0];
        quit->Show(true);
        quit->OnLButtonDown(0, button);
        EXPECT_EQ(g_personScene.hover_person, nullptr);
    }
}

// The way back prepares the next session: the recent servers as the settings
// file holds them now, the mail asked for again, the team list closed and no
// world-map route left to walk.
TEST_F(MenuQuitTest, BackToTheServerListPreparesTheNextSession) {
    EnsureServerScreen();
    const int before = g_menuServer->Recent().Count();
    WritePrivateProfileStringA("DEFAULT SERVER", "1", "North Alpha 10.0.0.1 6000 3", g_iniFileName.c_str());
    g_game->mail_fetch_pending = 0;
    g_game->team_list_shown = 1;
    g_game->windows->world_map = std::make_unique<WorldMap>();
    WorldMap* map = g_game->windows->world_map.get();
    map->goal_map = 4;
    map->goal_x = map->goal_y = 9;
    map->route_active = 1;
    std::snprintf(map->coarse_path, sizeof map->coarse_path, "%s", "1234");
    std::snprintf(map->search_result, sizeof map->search_result, "%s", "5678");
    quit->Show(true);
    quit->OnLButtonDown(0, OnBack());
    EXPECT_EQ(g_menuServer->Recent().Count(), before + 1);
    EXPECT_EQ(g_game->mail_fetch_pending, 1);
    EXPECT_EQ(g_game->team_list_shown, 0);
    EXPECT_EQ(map->goal_map, -1);
    EXPECT_EQ(map->goal_x, -1);
    EXPECT_EQ(map->route_active, 0);
    EXPECT_STREQ(map->coarse_path, "");
    EXPECT_STREQ(map->search_result, "");
}

TEST_F(MenuQuitTest, GoldenQuitDialog) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    quit->Show(true);
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    quit->Draw(&canvas);
    // Only the dialog's own rectangle.
    RgbaImage whole = golden::FromCanvas(canvas);
    RgbaImage part(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) part.Set(x, y, whole.Rgb(kX + x, kY + y));
    golden::Check(part, "quit_dialog", "tests/frontend/golden");
}

}  // namespace
