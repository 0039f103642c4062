#include <gtest/gtest.h>

#include <string>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/PooledCanvas.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/DemoSet.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "windows/GameWindows.h"

namespace {

// A stored word list (every byte inverted) long enough to count as present.
std::string InvertedWordList() {
    std::string list;
    for (int i = 0; list.size() < 1200; ++i) list += "word" + std::to_string(i) + "\r\n";
    for (char& c : list) c = char(~static_cast<unsigned char>(c));
    return list;
}

class MainAppTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        SetMessageBoxHeadless(true);
    }
    MainApp* MakeApp() {
        Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        return g_app;
    }
};

// The two back canvases are blocks of the one canvas pool, which the ground
// canvases of the map render thread share; they go back to it with the app.
TEST_F(MainAppTest, TheBackCanvasesComeFromTheCanvasPool) {
    const size_t outBefore = g_canvasPool.BlockCount() - g_canvasPool.FreeCount();
    MainApp* app = MakeApp();
    EXPECT_EQ(g_canvasPool.BlockCount() - g_canvasPool.FreeCount(), outBefore + 2);
    for (auto& c : app->canvases) EXPECT_NE(dynamic_cast<PooledCanvas*>(c.get()), nullptr);
    const size_t outWithApp = g_canvasPool.BlockCount() - g_canvasPool.FreeCount();
    {
        PooledCanvas ground(8, 8);
        auto groundCanvas = std::make_unique<PooledCanvas>(8, 8);
        EXPECT_EQ(PooledCanvas::Stats().blocks - PooledCanvas::Stats().free, outWithApp + 1);
    }
    Objects().app.Reset();
    EXPECT_EQ(g_canvasPool.BlockCount() - g_canvasPool.FreeCount(), outBefore);
}

TEST_F(MainAppTest, ConstructionAndTeardown) {
    MainApp* app = MakeApp();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->canvases[0]->GetW(), 992);
    EXPECT_EQ(app->canvases[1]->GetH(), 728);
    EXPECT_EQ(app->CurrentCanvas(), app->canvases[0].get());
    EXPECT_EQ(app->windowed, 1);
    EXPECT_EQ(app->has_focus, 1);
    EXPECT_EQ(app->left_down, 0);
    EXPECT_NE(app->font_14, nullptr);
    EXPECT_NE(app->font_13_d, nullptr);
    EXPECT_EQ(g_charsetTable, app->charset_table.get());
    Objects().app.Reset();
    EXPECT_EQ(g_app, nullptr);
    EXPECT_EQ(g_charsetTable, nullptr);
}

TEST_F(MainAppTest, MessageMapHandlers) {
    MainApp* app = MakeApp();
    EXPECT_EQ(app->SendMessage(WM_USER + 1001, 0, 0), 1);
    EXPECT_EQ(app->SendMessage(WM_PAINT, 0, 0), 0);

    // On a front-end screen WM_CLOSE closes the program.
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    EXPECT_EQ(app->SendMessage(WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(app->IsQuitting());
    // During play it opens the quit dialog instead, made once.
    g_game->Show(true);
    EXPECT_EQ(app->SendMessage(WM_CLOSE, 0, 0), -1);
    ASSERT_NE(g_game->windows->quit, nullptr);
    EXPECT_TRUE(g_game->windows->quit->IsShown());
    HideableWindow* first = g_game->windows->quit.get();
    EXPECT_EQ(app->OnClose(0, 0), -1);
    EXPECT_EQ(g_game->windows->quit.get(), first);

    // Focus: losing it clears the flag; getting it back marks everything changed.
    app->focus_min = 1;
    EXPECT_EQ(app->SendMessage(WM_KILLFOCUS, 0, 0), 0);
    EXPECT_EQ(app->has_focus, 0);
    app->canvases[1]->all_change = 0;
    EXPECT_EQ(app->SendMessage(WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(app->has_focus, 1);
    EXPECT_EQ(app->canvases[1]->all_change, 1);
}

TEST_F(MainAppTest, AfterCreateNeedsTheWordList) {
    MainApp* app = MakeApp();
    EXPECT_FALSE(app->AfterCreate());
    EXPECT_TRUE(app->start_failed);
    EXPECT_EQ(g_hero, nullptr);

    // With the list: the player's figure, the settings, a new recording.
    Objects().app.Reset();
    WriteFile("menu/share/newmap.txt", InvertedWordList());
    WriteFile("record.txt", "old");
    WriteFile("vd.ini", "[LOGIN]\nPort=7777\n");
    app = MakeApp();
    EXPECT_TRUE(app->AfterCreate());
    ASSERT_NE(g_hero, nullptr);
    EXPECT_EQ(g_hero->iFlag, 1);
    EXPECT_EQ(g_hero->x, 9);
    EXPECT_EQ(g_hero->y, 8);
    EXPECT_EQ(g_serverPort, 7777);
    EXPECT_FALSE(Exists("record.txt"));

    // Big5 mode builds no word filter, so a missing list does not matter.
    Objects().app.Reset();
    std::remove((dir() + "/menu/share/newmap.txt").c_str());
    g_systemCodePage = 1;
    app = MakeApp();
    EXPECT_TRUE(app->AfterCreate());
}

TEST_F(MainAppTest, TitleForms) {
    MainApp* app = MakeApp();
    WriteFile("patch.ini", "[Net]\nDatVersion=7.1\n");
    ASSERT_TRUE(app->CreateMainWindow());
    EXPECT_EQ(app->MainWindow().Title(), "Morvanth - Selvaris.7.1");
    Objects().role_attr.Make();
    g_roleAttr->role_number = 4321;
    app->SetTitle();
    EXPECT_EQ(app->MainWindow().Title(), "Morvanth (4321)--version:2008.04.02.1.7.1");
    app->MainWindow().Destroy();
}

// The demo's title names the demo's game, as every screen of it does.
TEST_F(MainAppTest, TitleNamesTheDemosGame) {
    struct TableScope {
        ~TableScope() { FreeTextTable(); }
    } table;
    ASSERT_GT(LoadTextTable((kDemoDir + "/menu/vl.dat").c_str()), 0) << "the demo's text table";
    WriteFile("patch.ini", "[Net]\nDatVersion=demo\n");
    MainApp* app = MakeApp();
    ASSERT_TRUE(app->CreateMainWindow());
    EXPECT_EQ(app->MainWindow().Title(), "Greenvale Online.demo");
    Objects().role_attr.Make();
    g_roleAttr->role_number = 1003;
    app->SetTitle();
    EXPECT_EQ(app->MainWindow().Title(), "Greenvale Online (1003) - version 2008.04.02.1.demo");
    app->MainWindow().Destroy();
}

TEST_F(MainAppTest, FrameDrawsScreensInOrderAndRecordsTraffic) {
    g_writeLog = 1;
    MainApp* app = MakeApp();
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    Objects().menu_login.Make(nullptr, 0, 0, 0, 0);
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    g_menuServer->Show(true);
    g_menuLogin->Show(true);
    g_game->Show(true);
    Objects().net.Make();
    // A record whose first byte is 0 is neither recorded nor dispatched.
    const uint8_t empty[] = {0x00};
    const uint8_t record[] = {0x03, 0x10, 0x41, 0x00};
    g_net->PushIncoming(empty, sizeof empty);
    g_net->PushIncoming(record, sizeof record);
    ASSERT_TRUE(app->CreateMainWindow());
    app->Idle();
    EXPECT_EQ(WithoutMissingDataLines(ReadFile("log.txt")), "in Idle\nmenulogin draw\nmenuserver draw\ngame draw\n");
    std::string rec = ReadFile("record.txt");
    EXPECT_NE(rec.find(" 03_10_41_00_"), std::string::npos) << rec;
    EXPECT_EQ(rec.find("\n"), rec.rfind("\n"));  // one line only
    EXPECT_FALSE(g_net->HasIncoming());
    EXPECT_EQ(app->frame_count, 1);
    EXPECT_EQ(g_game->frame_counter, 4u + 1u);  // the frame stamp starts at 4
    app->MainWindow().Destroy();
    Objects().net.Reset();
}

// The frame loop times the player's frames: the first only notes the time, each
// later one adds its interval and counts it, so the actors' frame time (sum over
// count) follows the real frame rate.
TEST_F(MainAppTest, FrameStatisticsCountTheFramesTheyTime) {
    FakeClockScope clock(1000);
    MainApp* app = MakeApp();
    Objects().game.Make(nullptr, 0, 0, 800, 600);
    Person* hero = Objects().hero.Make();
    hero->id = 7;
    ASSERT_TRUE(app->CreateMainWindow());
    for (int i = 0; i < 4; ++i) {
        g_fakeNow += 30;
        app->Idle();
    }
    EXPECT_EQ(g_game->frame_count_zero, 3);
    EXPECT_GE(g_game->frame_sum, 90u);
    EXPECT_GE(g_game->frame_longest, 30u);
    app->MainWindow().Destroy();
}

}  // namespace
