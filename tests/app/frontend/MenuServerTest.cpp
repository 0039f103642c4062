// The server list screen headless: its own art in memory packs, server.lst and
// vd.ini in the test's program folder, clicks at screen coordinates, and the
// connection it starts reaching the scripted server. The screen's look is
// compared with tests/frontend/golden/server_list.png (regenerate with
// VD_UPDATE_GOLDEN=1, as the other golden tests).
#include "frontend/MenuServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "TestServer.h"
#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "app/WheelHandler.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "core/MissingData.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WPixel.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/ScriptedServerFixture.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "support/PictureFixtures.h"
#include "support/RecordBuilder.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/WheelScroll.h"

namespace {

constexpr int kWait = 5000;

RgbaImage Framed(int w, int h, uint32_t rgb, uint32_t frame = 0xFFFFFF) {
    RgbaImage img(w, h);
    img.Fill(rgb);
    for (int x = 0; x < w; ++x) {
        img.Set(x, 0, frame, 255);
        img.Set(x, h - 1, frame, 255);
    }
    for (int y = 0; y < h; ++y) {
        img.Set(0, y, frame, 255);
        img.Set(w - 1, y, frame, 255);
    }
    return img;
}

Bytes Button(int w, int h, uint32_t rgb) {
    std::vector<RgbaImage> frames;
    const uint32_t shades[] = {rgb, 0xF8FC00, 0xF80000, 0x808080};
    for (uint32_t s : shades) frames.push_back(Framed(w, h, s, 0x000000));
    return BuildTca(frames);
}

// The screen's art, drawn here: a background with the two list panels, thumbs,
// highlights, speed icons and the buttons.
picture_test::MemoryPack::Members ServerArt(int thumbH = 40) {
    RgbaImage back(800, 600);
    back.Fill(0x182030);
    for (int y = 160; y < 470; ++y) {
        for (int x = 105; x < 315; ++x) back.Set(x, y, 0x304060, 255);
        for (int x = 325; x < 660; ++x) back.Set(x, y, 0x304060, 255);
    }
    for (int y = 490; y < 520; ++y)
        for (int x = 330; x < 580; ++x) back.Set(x, y, 0x283850, 255);
    picture_test::MemoryPack::Members m;
    m["menu/server/back.tcb"] = BuildTcb(back);
    m["menu/server/listback.tcb"] = BuildTcb(Framed(200, 76, 0x202838));
    m["menu/server/bar.tcb"] = BuildTcb(Framed(14, thumbH, 0xC0A040));
    m["menu/server/bar2.tcb"] = BuildTcb(Framed(12, 20, 0xC0A040));
    m["menu/server/sel.tcb"] = BuildTcb(Framed(170, 20, 0x5070A0));
    m["menu/server/sel1.tcb"] = BuildTcb(Framed(250, 20, 0x5070A0));
    m["menu/server/sel2.tcb"] = BuildTcb(Framed(180, 18, 0x5070A0));
    const uint32_t speed[] = {0x808080, 0x00FC00, 0x80FC00, 0xF8FC00, 0xF88000, 0xF80000};
    for (int i = 0; i < 6; ++i)
        m["menu/server/speed" + std::to_string(i) + ".tcb"] = BuildTcb(Framed(12, 12, speed[i]));
    m["menu/server/up.tca"] = Button(16, 16, 0x40C0C0);
    m["menu/server/down.tca"] = Button(16, 16, 0x40C0C0);
    m["menu/server/login.tca"] = Button(64, 30, 0x40A040);
    m["menu/server/exit.tca"] = Button(64, 30, 0xA04040);
    return m;
}

using input_test::Point;

// Row centres.
int GroupRowY(int r) { return 181 + 24 * r + 10; }
int ServerRowY(int r) { return 174 + 22 * r + 10; }

class MenuServerTest : public ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        if (HasFatalFailure()) return;
        SetLaunch(1);
    }
    void TearDown() override {
        Objects().menu_server.Reset();
        pack_.reset();
        GlobalsFixture::TearDown();
    }
    void SetLaunch(int mode) { ScriptedServerTest::SetLaunch(mode, "/N:wanderer /V:ticket-7"); }
    // A list of three groups: the first has the scripted server, a server that
    // cannot be chosen and one without an address.
    std::string List() const {
        return "; test servers\n[East]\nping.east\nLocal 127.0.0.1 " + std::to_string(server_.Port()) +
               " 0 1\nClosed 127.0.0.1 7001 0 0\nNoAddress\n[West]\nping.west\nFar 10.0.0.9 7002 0 1\n"
               "[North]\nping.north\n[END]\n";
    }
    void Make(const std::string& list, const std::string& ini = "", int thumbH = 40) {
        pack_ = std::make_unique<picture_test::MemoryPack>("menu/server.dat", ServerArt(thumbH));
        if (!list.empty()) WriteFile("server.lst", list);
        if (!ini.empty()) WriteFile("vd.ini", ini);
        Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
        g_menuServer->Show(true);
    }
    MenuServer& S() { return *g_menuServer; }
    int Press(int x, int y) {
        int r = S().OnLButtonDown(0, Point(x, y));
        S().OnLButtonUp(0, Point(x, y));
        return r;
    }
    bool ServerSawConnect() { return server_.Accept(kWait); }

    std::unique_ptr<picture_test::MemoryPack> pack_;
};

TEST_F(MenuServerTest, ClicksChooseAGroupAndAServerAndConnect) {
    Make(List(), "[LOGIN]\nFirstLogin=0\n");
    EXPECT_EQ(S().group_count, 3);
    EXPECT_EQ(S().selected_group, -1);
    // A server row without a group is not taken.
    EXPECT_EQ(S().OnLButtonDown(0, Point(400, ServerRowY(0))), 0);

    EXPECT_EQ(Press(200, GroupRowY(0)), 1);
    EXPECT_EQ(S().selected_group, 0);
    EXPECT_EQ(Press(400, ServerRowY(0)), 1);
    EXPECT_EQ(S().selected_server, 0);
    EXPECT_EQ(S().selected_recent, -1);

    // Rows past the group's servers are not taken; a server with flag 0 is shown
    // but cannot be chosen.
    EXPECT_EQ(S().OnLButtonDown(0, Point(400, ServerRowY(5))), 0);
    EXPECT_EQ(Press(400, ServerRowY(1)), 1);
    EXPECT_EQ(S().selected_server, 0);

    // The login button connects (launch mode 1).
    MenuButton* login = S().login.get();
    EXPECT_EQ(S().OnLButtonDown(0, Point(login->geom.x + 5, login->geom.y + 5)), 1);
    EXPECT_TRUE(ServerSawConnect());
    EXPECT_STREQ(g_serverHost, "127.0.0.1");
    EXPECT_EQ(g_serverPort, server_.Port());
    EXPECT_STREQ(g_serverGroupName, "East");
    EXPECT_STREQ(g_serverName, "Local");
    EXPECT_EQ(login->state, 3);
    EXPECT_EQ(g_game->cursor->mode, MenuServer::kCursorWaitConnect);

    // The key exchange, then the server's greeting: the launcher line goes out.
    ASSERT_TRUE(server_.Handshake(1));
    server_.StartReader();
    Bytes greeting(3 + 32 + 4, 0);
    greeting[0] = 1;
    ASSERT_TRUE(server_.SendRecords(TestServer::ShortRecord(73, greeting)));
    std::vector<uint8_t> buf(NetLink::kMaxRecord);
    for (int tries = 0; tries < 50 && !server_.WaitLines(1, 0); ++tries) {
        g_net->WaitIncoming(100);
        if (g_net->Receive(buf.data()) > 0) HandleServerMsg(buf.data(), buf.size());
    }
    ASSERT_TRUE(server_.WaitLines(1, kWait));
    EXPECT_EQ(server_.Lines()[0], "LOGIN3 wanderer ticket-7\r\n");
}

TEST_F(MenuServerTest, DoubleClickOnAServerConnects) {
    Make(List(), "[LOGIN]\nServerGroup=1\nFirstLogin=0\n");
    EXPECT_EQ(S().selected_group, 0);
    g_doubleClick = 1;
    EXPECT_EQ(S().OnLButtonDown(0, Point(400, ServerRowY(0))), 1);
    EXPECT_TRUE(ServerSawConnect());
    g_doubleClick = 0;
}

TEST_F(MenuServerTest, LaunchModeZeroOpensTheLoginScreen) {
    SetLaunch(0);
    Make(List(), "[LOGIN]\nServerGroup=1\nFirstLogin=0\n");
    Press(400, ServerRowY(0));
    S().OnLogin();
    ASSERT_NE(g_menuLogin, nullptr);
    EXPECT_TRUE(g_menuLogin->IsShown());
    EXPECT_EQ(g_menuAgreement, nullptr);
    EXPECT_EQ(g_serverPort, server_.Port());
    EXPECT_FALSE(server_.Accept(200));  // the login screen connects itself
}

TEST_F(MenuServerTest, AFirstLoginOpensTheAgreementInPlaceOfTheList) {
    SetLaunch(0);
    Make(List(), "[LOGIN]\nServerGroup=1\nFirstLogin=1\n");
    Press(400, ServerRowY(0));
    S().OnLogin();
    ASSERT_NE(g_menuAgreement, nullptr);
    EXPECT_TRUE(g_menuAgreement->IsShown());
    EXPECT_FALSE(S().IsShown());
    EXPECT_FALSE(g_menuLogin && g_menuLogin->IsShown());
    EXPECT_EQ(g_serverPort, server_.Port());  // the chosen server waits for the login screen
    EXPECT_FALSE(server_.Accept(200));
    Objects().menu_agreement.Reset();
}

// The launcher's logins (modes 1 and 2) skip the login screen, not the
// agreement: on a first login it comes first and its Agree connects.
TEST_F(MenuServerTest, ALauncherFirstLoginShowsTheAgreementAndAgreeConnects) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        SetLaunch(mode);
        Make(List(), "[LOGIN]\nServerGroup=1\nFirstLogin=1\n");
        Press(400, ServerRowY(0));
        S().OnLogin();
        ASSERT_NE(g_menuAgreement, nullptr);
        EXPECT_TRUE(g_menuAgreement->IsShown());
        EXPECT_FALSE(S().IsShown());
        EXPECT_FALSE(server_.Accept(200));
        g_menuAgreement->agree_button->state = 1;  // read to its end
        g_menuAgreement->OnAgree();
        EXPECT_FALSE(g_menuAgreement->IsShown());
        EXPECT_TRUE(S().IsShown());
        EXPECT_FALSE(g_menuLogin && g_menuLogin->IsShown());
        EXPECT_TRUE(ServerSawConnect());
        EXPECT_EQ(S().login->state, 3);
        Objects().menu_agreement.Reset();
        Objects().menu_server.Reset();
        g_net->Close();
        server_.CloseClient();
    }
}

TEST_F(MenuServerTest, ChangingTheGroupClearsTheServerAndEmptyTargetsAreRefused) {
    Make(List(), "[LOGIN]\nServerGroup=1\n");
    Press(400, ServerRowY(0));
    ASSERT_EQ(S().selected_server, 0);
    Press(200, GroupRowY(1));
    EXPECT_EQ(S().selected_group, 1);
    EXPECT_EQ(S().selected_server, -1);
    // The login button has no target now: nothing is connected.
    const int before = g_serverPort;
    S().OnLogin();
    EXPECT_EQ(g_serverPort, before);

    // A server line without address cannot be a target either.
    Press(200, GroupRowY(0));
    S().selected_server = 2;
    S().OnLogin();
    EXPECT_EQ(g_serverPort, before);
    EXPECT_FALSE(server_.Accept(200));
}

TEST_F(MenuServerTest, RecentEntryIsTheTargetWithoutAServer) {
    const std::string ini = "[DEFAULT SERVER]\n1=Gone Old 10.0.0.1 7000 1\n2=Old_Group Kept_One 127.0.0.1 " +
                            std::to_string(server_.Port()) + " 3\n[LOGIN]\nFirstLogin=0\n";
    Make(List(), ini);
    EXPECT_EQ(S().selected_recent, 1);
    EXPECT_EQ(S().recent_last, 1);
    S().OnLogin();
    EXPECT_TRUE(ServerSawConnect());
    EXPECT_STREQ(g_serverGroupName, "Old Group");
    EXPECT_STREQ(g_serverName, "Kept One");

    // The drop-down: the older entry is chosen from its second row.
    S().OnRecentToggle();
    EXPECT_EQ(Press(400, MenuServer::kRecentTop + MenuServer::kRecentRowHeight + 5), 1);
    EXPECT_EQ(S().selected_recent, 0);
    EXPECT_FALSE(S().recent_open);
}

// The drop-down of remembered servers opens only when it has entries to list:
// without any, its toggle leaves it shut and nothing of it is drawn.
TEST_F(MenuServerTest, RecentDropDownOpensOnlyOverRememberedServers) {
    struct Case {
        const char* ini;
        bool opens;
    };
    const Case cases[] = {{"", false}, {"[DEFAULT SERVER]\n1=East Local 127.0.0.1 7000 1\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        Make(List(), c.ini);
        S().OnRecentToggle();
        EXPECT_EQ(S().recent_open, c.opens);
        S().OnRecentToggle();
        EXPECT_FALSE(S().recent_open);
    }
}

// The server accepts the login: the chosen server joins the recent list in
// vd.ini with the chosen group; a replay of recorded traffic saves nothing.
TEST_F(MenuServerTest, AcceptedLoginIsRemembered) {
    for (int play : {1, 0}) {
        SCOPED_TRACE(play);
        g_playMode = play;
        Make(List(), "[LOGIN]\nServerGroup=1\nFirstLogin=0\n");
        Press(400, ServerRowY(0));
        S().OnLogin();
        ASSERT_TRUE(ServerSawConnect());
        std::vector<uint8_t> accepted = RecordBuilder::Short(73).U8(2).Buffer(16);
        HandleServerMsg(accepted.data(), accepted.size());
        char value[100] = {};
        GetPrivateProfileStringA("DEFAULT SERVER", "1", "", value, sizeof value, g_iniFileName.c_str());
        EXPECT_EQ(std::string(value), play ? "" : "East Local 127.0.0.1 " + std::to_string(server_.Port()) + " 1");
        Objects().menu_server.Reset();
        pack_.reset();
    }
    g_playMode = 0;
}

TEST_F(MenuServerTest, ServerGroupSetting) {
    struct Case {
        const char* value;
        int group;
    } cases[] = {{"0", -1}, {"1", 0}, {"3", 2}, {"4", -1}, {"-5", -1}, {"99999999999", -1}, {"x", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Make(List(), std::string("[LOGIN]\nServerGroup=") + c.value + "\n");
        EXPECT_EQ(S().selected_group, c.group);
        Objects().menu_server.Reset();
        pack_.reset();
    }
}

// A status address the download would refuse (anything but https) is not
// fetched, and the log says so, naming the address; an https one is fetched.
TEST_F(MenuServerTest, AStatusAddressThatIsNotHttpsIsRefusedAndLogged) {
    struct Case {
        const char* url;
        bool refused;
    } cases[] = {{"http://status.example/status.txt", true}, {"HTTP://status.example/status.txt", true},
                 {"ftp://status.example/status.txt", true},  {"status.example/status.txt", true},
                 {"https://127.0.0.1:1/status.txt", false},  {"HTTPS://127.0.0.1:1/status.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WriteFile("log.txt", "");
        Make(List(), std::string("[LOGIN]\nFirstLogin=0\nStatusUrl=") + c.url + "\n");
        const std::string log = ReadFile("log.txt");
        const bool named =
            log.find(std::string("status file ") + c.url + " was not downloaded: only https") != std::string::npos;
        EXPECT_EQ(named, c.refused) << log;
        Objects().menu_server.Reset();
        pack_.reset();
    }
}

TEST_F(MenuServerTest, WithoutTheListTheFileIsNamedAndOnlyExitWorks) {
    std::vector<std::string> boxes;
    SetMessageBoxHeadless(false);
    SetMessageBoxDisplay(
        [&boxes](const char* text, const char*, uint32_t, const std::vector<MessageBoxButton>&, size_t) {
            boxes.emplace_back(text);
            return IDOK;
        });
    int quits = 0;
    g_frontEndHooks.quit = [&quits] { ++quits; };
    ClearMissingDataReport();
    Make("");
    SetMessageBoxDisplay(nullptr);
    SetMessageBoxHeadless(true);
    EXPECT_EQ(S().group_count, -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("server.lst"), std::string::npos) << boxes[0];
    EXPECT_NE(MissingDataReportText().find("server.lst"), std::string::npos) << MissingDataReportText();

    // Every other press is taken and does nothing; EXIT ends the program.
    EXPECT_EQ(Press(200, GroupRowY(0)), 1);
    EXPECT_EQ(S().selected_group, -1);
    EXPECT_EQ(Press(S().login->geom.x + 5, S().login->geom.y + 5), 1);
    EXPECT_EQ(quits, 0);
    MenuButton* exit = S().exit.get();
    EXPECT_EQ(Press(exit->geom.x + 5, exit->geom.y + 5), 1);
    EXPECT_EQ(quits, 1);
    WCanvas canvas(800, 600);
    S().Draw(&canvas);  // the background and buttons only
    g_frontEndHooks.quit = nullptr;
}

TEST_F(MenuServerTest, ThumbsAndScrollButtons) {
    std::string list;
    for (int i = 0; i < 40; ++i) list += "[g" + std::to_string(i) + "]\nh\nx 1.1.1.1 1 0 1\n";
    Make(list + "[END]\n", "[LOGIN]\nServerGroup=9\n");
    ASSERT_EQ(S().group_count, 40);
    ScrollBar& bar = *S().group_bar;
    // One line for each group a page of ten can start at.
    EXPECT_EQ(bar.GetLineCount(), 31);
    EXPECT_EQ(bar.travel, 245 - 40);
    for (int i = 0; i < 50; ++i) S().OnGroupDown();
    EXPECT_EQ(S().group_top, 30);
    EXPECT_EQ(bar.pos_y, bar.travel);
    S().OnGroupUp();
    EXPECT_EQ(S().group_top, 29);
    S().OnServerDown();
    S().OnServerDown();
    EXPECT_EQ(S().server_top, 0);  // a single server: it stays in the first row

    // Dragging the group thumb from the top: the rows follow the thumb.
    bar.SetLine(0);
    EXPECT_EQ(S().OnLButtonDown(MK_LBUTTON, Point(300, 190 + 5)), 1);
    EXPECT_EQ(bar.dragging, 1);
    EXPECT_EQ(S().OnMouseMove(MK_LBUTTON, Point(300, 190 + 5 + 41)), 1);
    EXPECT_EQ(bar.pos_y, 41);
    EXPECT_EQ(S().group_top, 41 * 30 / bar.travel);
    S().OnLButtonUp(0, Point(300, 300));
    EXPECT_EQ(bar.dragging, 0);
}

// Lists of more than a screen: 40 groups of 20 servers each, ten recent servers.
class MenuServerScrollTest : public MenuServerTest {
protected:
    void SetUp() override {
        MenuServerTest::SetUp();
        if (HasFatalFailure()) return;
        SetLaunch(0);
        InstallFakeClock(100000);
        ini_ = "[LOGIN]\nFirstLogin=0\n[DEFAULT SERVER]\n";
        for (int g = 0; g < 40; ++g) {
            list_ += "[g" + std::to_string(g) + "]\nh\n";
            for (int s = 0; s < 20; ++s)
                list_ += "s" + std::to_string(s) + " 10.0.0." + std::to_string(g) + " " + std::to_string(7000 + s) +
                         " 0 1\n";
        }
        list_ += "[END]\n";
        for (int r = 1; r <= 10; ++r)
            ini_ += std::to_string(r) + "=r" + std::to_string(r) + " old 10.1.0." + std::to_string(r) + " 7000 1\n";
        Make(list_, ini_);
        app = Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
    }
    void TearDown() override {
        Objects().menu_login.Reset();
        RemoveFakeClock();
        MenuServerTest::TearDown();
    }
    // A press and release as the player makes it, never a double click.
    void Click(int px, int py) {
        g_fakeNow += 1000;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(px, py));
        app->SendMessage(WM_LBUTTONUP, 0, Point(px, py));
    }
    void DoubleClick(int px, int py) {
        Click(px, py);
        g_fakeNow += 100;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(px, py));
        app->SendMessage(WM_LBUTTONUP, 0, Point(px, py));
    }
    void Drag(int px, int from, int to) {
        g_fakeNow += 1000;
        app->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(px, from));
        for (int py = from; py != to; py += (to > from ? 1 : -1))
            app->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(px, py));
        app->SendMessage(WM_LBUTTONUP, 0, Point(px, to));
    }
    // One notch of the wheel (a negative delta: towards the player).
    void WheelNotch(int delta, int px, int py) {
        app->SendMessage(WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(delta))) << 16), Point(px, py));
    }
    static constexpr int kGroupX = 200, kServerX = 400, kGroupBarX = 302, kServerBarX = 642;
    struct At {
        int x, y;
    };
    // The top of thumb k (0 groups, 1 servers, 2 recent servers) on the screen.
    int ThumbY(int k) {
        const ScrollBar& bar = k == 0 ? *S().group_bar : k == 1 ? *S().server_bar : *S().recent_bar;
        return (k == 2 ? MenuServer::kRecentTrackTop : 190) + bar.pos_y;
    }

    MainApp* app = nullptr;
    std::string list_, ini_;
};

// Scrolling shows other rows; it never changes what the player chose, so the
// login button connects to the server the player picked.
TEST_F(MenuServerScrollTest, ScrollingLeavesTheChoice) {
    Click(kGroupX, GroupRowY(2));
    Click(kServerX, ServerRowY(3));
    ASSERT_EQ(S().selected_group, 2);
    ASSERT_EQ(S().selected_server, 3);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> moved;
    };
    auto groupMoved = [this] { return S().group_top > 0; };
    auto serverMoved = [this] { return S().server_top > 0; };
    auto home = [this] {
        S().group_bar->SetLine(0);
        S().server_bar->SetLine(0);
    };
    const Step steps[] = {
        {"the group thumb dragged down", [&] { Drag(kGroupBarX, ThumbY(0) + 5, 400); }, groupMoved},
        {"the group track pressed", [&] { Click(kGroupBarX, 420); }, groupMoved},
        {"the group down arrow",
         [&] {
             for (int i = 0; i < 6; ++i) Click(S().group_down->geom.x + 8, 446);
         },
         groupMoved},
        {"the group wheel",
         [&] {
             Click(kGroupBarX, ThumbY(0) + 5);  // a press on the thumb gives the list the wheel
             for (int i = 0; i < 6; ++i) WheelNotch(-120, kGroupX, GroupRowY(5));
         },
         groupMoved},
        {"the server thumb dragged down", [&] { Drag(kServerBarX, ThumbY(1) + 5, 400); }, serverMoved},
        {"the server track pressed", [&] { Click(kServerBarX, 420); }, serverMoved},
        {"the server down arrow",
         [&] {
             for (int i = 0; i < 6; ++i) Click(S().server_down->geom.x + 8, 446);
         },
         serverMoved},
        {"the server wheel",
         [&] {
             Click(kServerBarX, ThumbY(1) + 5);
             for (int i = 0; i < 6; ++i) WheelNotch(-120, kServerX, ServerRowY(5));
         },
         serverMoved},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        home();
        st.act();
        EXPECT_TRUE(st.moved()) << "the list did not scroll";
        EXPECT_EQ(S().selected_group, 2);
        EXPECT_EQ(S().selected_server, 3);
    }
    MenuButton* login = S().login.get();
    Click(login->geom.x + 10, login->geom.y + 10);
    ASSERT_NE(g_menuLogin, nullptr);
    EXPECT_STREQ(g_serverGroupName, "g2");
    EXPECT_STREQ(g_serverName, "s3");
}

// The recent server the player chose stays chosen when the accepted login
// moves it to the newest place: back on the list, the box names it and Login
// connects to it.
TEST_F(MenuServerScrollTest, TheChosenRecentServerFollowsItsEntry) {
    for (const int row : {2, 0}) {  // the drop-down row chosen (0: the newest)
        SCOPED_TRACE(row);
        Objects().menu_server.Reset();
        Objects().menu_login.Reset();
        Make(list_, ini_);
        Click(S().recent_toggle->geom.x + 5, S().recent_toggle->geom.y + 5);
        ASSERT_TRUE(S().recent_open);
        Click(400, MenuServer::kRecentTop + MenuServer::kRecentRowHeight * row + 9);
        ASSERT_FALSE(S().recent_open);
        const std::string chosen = S().Recent().At(S().selected_recent).group;
        MenuButton* login = S().login.get();
        Click(login->geom.x + 10, login->geom.y + 10);
        ASSERT_EQ(g_serverGroupName, chosen);
        ASSERT_NE(g_menuLogin, nullptr);
        std::vector<uint8_t> accepted = RecordBuilder::Short(73).U8(2).Buffer(16);
        HandleServerMsg(accepted.data(), accepted.size());
        g_menuLogin->OnReturnButton();
        ASSERT_TRUE(S().IsShown());
        ASSERT_EQ(S().selected_recent, S().Recent().Count() - 1) << "the server used is not the newest";
        EXPECT_EQ(S().Recent().At(S().selected_recent).group, chosen) << "the box names another server";
        g_serverGroupName[0] = 0;
        Click(login->geom.x + 10, login->geom.y + 10);
        EXPECT_EQ(g_serverGroupName, chosen) << "Login connects to another server";
    }
}

// Each list of the screen (groups, servers, recent servers) scrolls as every
// other view does, through the main window's routing: its end shows a whole
// page of its last rows whatever the input (arrows, thumb, wheel, track,
// PageDown), a press on the track turns a page (the rows shown), a wheel
// notch moves three rows, and the arrows one.
TEST_F(MenuServerScrollTest, EveryListEndsOnAFullPageAndPagesByTheRowsItShows) {
    Click(kGroupX, GroupRowY(0));  // a group of 20 servers
    struct List {
        const char* what;
        int rows, count;
        std::function<int()> first;  // the index of the first row shown
        int bar_x, track_top, track_len;
        std::function<int()> thumb_y;
        std::function<At()> down_arrow;  // {0, 0}: none
        std::function<At()> over_rows;
    };
    const List lists[] = {
        {"groups", MenuServer::kGroupRows, 40, [this] { return S().group_top; }, kGroupBarX, 190, 245,
         [this] { return ThumbY(0); },
         [this] {
             return At{S().group_down->geom.x + 8, 446};
         },
         [] {
             return At{kGroupX, GroupRowY(4)};
         }},
        {"servers", MenuServer::kServerRows, 20, [this] { return S().server_top; }, kServerBarX, 190, 245,
         [this] { return ThumbY(1); },
         [this] {
             return At{S().server_down->geom.x + 8, 446};
         },
         [] {
             return At{kServerX, ServerRowY(4)};
         }},
        {"recent servers", MenuServer::kRecentRows, 10, [this] { return S().Recent().Count() - 1 - S().recent_last; },
         524, MenuServer::kRecentTrackTop, MenuServer::kRecentTrackLength, [this] { return ThumbY(2); },
         [] {
             return At{0, 0};
         },
         [] {
             return At{400, MenuServer::kRecentTop + 18};
         }},
    };
    for (const List& l : lists) {
        SCOPED_TRACE(l.what);
        const int end = l.count - l.rows;
        auto home = [&] {
            for (int i = 0; i < 20; ++i) WheelNotch(120, l.over_rows().x, l.over_rows().y);
            ASSERT_EQ(l.first(), 0);
        };
        if (l.rows == MenuServer::kRecentRows && !S().recent_open) Click(S().recent_toggle->geom.x + 5, 505);
        home();
        // A notch moves three rows; a press below the thumb a page, above it back.
        WheelNotch(-120, l.over_rows().x, l.over_rows().y);
        EXPECT_EQ(l.first(), kWheelLines);
        home();
        Click(l.bar_x, l.track_top + l.track_len - 2);
        EXPECT_EQ(l.first(), std::min(l.rows, end)) << "a press on the track does not turn a page";
        Click(l.bar_x, l.track_top + 1);
        EXPECT_EQ(l.first(), 0);
        // Each way to the end ends on a full page.
        struct Way {
            const char* what;
            std::function<void()> act;
        };
        const Way ways[] = {
            {"the down arrow",
             [&] {
                 for (int i = 0; i < 60 && l.down_arrow().x; ++i) Click(l.down_arrow().x, l.down_arrow().y);
             }},
            {"the thumb dragged to the track's end", [&] { Drag(l.bar_x, l.thumb_y() + 3, l.track_top + 400); }},
            {"the wheel",
             [&] {
                 for (int i = 0; i < 30; ++i) WheelNotch(-120, l.over_rows().x, l.over_rows().y);
             }},
            {"the track",
             [&] {
                 for (int i = 0; i < 30; ++i) Click(l.bar_x, l.track_top + l.track_len - 2);
             }},
            {"PageDown",
             [&] {
                 app->SendMessage(WM_MOUSEMOVE, 0, Point(l.over_rows().x, l.over_rows().y));
                 for (int i = 0; i < 10; ++i) app->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
             }},
        };
        for (const Way& w : ways) {
            SCOPED_TRACE(w.what);
            if (!l.down_arrow().x && w.what[4] == 'd') continue;  // the drop-down has no arrows
            home();
            w.act();
            EXPECT_EQ(l.first(), end) << "its end shows " << l.count - l.first() << " of " << l.rows << " rows";
        }
    }
    // VD_WRITE_PICTURES=folder: the screen with every list at its end, to look at.
    if (const char* folder = std::getenv("VD_WRITE_PICTURES")) {
        WCanvas canvas(800, 600);
        S().Draw(&canvas);
        PngWriteFile(std::string(folder) + "/server_list_ends.png", golden::FromCanvas(canvas), nullptr);
    }
}

// Only the screen in front takes the wheel: the lists of the server list left
// shown behind the login screen (or behind the creation screen) stay still.
TEST_F(MenuServerScrollTest, TheWheelLeavesTheListBehindTheScreenInFront) {
    Click(kGroupX, GroupRowY(0));
    Click(kServerX, ServerRowY(0));
    Click(kGroupBarX, ThumbY(0) + 5);  // the group list took the wheel last
    MenuButton* login = S().login.get();
    Click(login->geom.x + 10, login->geom.y + 10);
    ASSERT_NE(g_menuLogin, nullptr);
    ASSERT_EQ(FrontScreen(), g_menuLogin);
    ASSERT_TRUE(S().IsShown()) << "the list is no longer behind the login screen";
    const int groupTop = S().group_top, serverTop = S().server_top, thumb = ThumbY(0);
    for (int i = 0; i < 3; ++i) {
        WheelNotch(-120, kGroupX, GroupRowY(4));
        WheelNotch(-120, kServerX, ServerRowY(4));
    }
    EXPECT_EQ(S().group_top, groupTop);
    EXPECT_EQ(ThumbY(0), thumb);
    EXPECT_EQ(S().server_top, serverTop);
}

// Only a drawn row can be chosen: a press (or a double click) below the last
// row a list draws chooses nothing and connects nowhere.
TEST_F(MenuServerScrollTest, APressBelowTheLastDrawnRowChoosesNothing) {
    Click(kGroupX, GroupRowY(2));
    Click(kServerX, ServerRowY(3));
    struct Case {
        const char* what;
        int x, y;  // below the last drawn row
        bool drop_down;
    };
    const Case cases[] = {
        {"the group list", kGroupX, 181 + 24 * MenuServer::kGroupRows + 4, false},
        {"the server list", kServerX, 174 + 22 * MenuServer::kServerRows + 4, false},
        {"the recent servers", 400, MenuServer::kRecentTop + MenuServer::kRecentRowHeight * MenuServer::kRecentRows + 4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.drop_down && !S().recent_open) S().OnRecentToggle();
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(twice ? "a double click" : "a press");
            if (twice)
                DoubleClick(c.x, c.y);
            else
                Click(c.x, c.y);
            EXPECT_EQ(S().selected_group, 2);
            EXPECT_EQ(S().selected_server, 3);
            EXPECT_EQ(S().selected_recent, -1);
            EXPECT_EQ(g_menuLogin, nullptr) << "a double click connected";
        }
    }
}

// The wheel turns each list as it turns every other view (towards the player:
// on down the list) and moves the list under the pointer on from where it
// stands, which is each list's own.
// The closed drop-down of recent servers is no list: the wheel over its box
// moves neither the realms nor the servers (the realms beside it are the
// nearest list); opened, its own rows scroll.
TEST_F(MenuServerScrollTest, TheWheelOverTheClosedDropDownMovesNoList) {
    Click(kGroupX, GroupRowY(0));
    ASSERT_FALSE(S().recent_open);
    for (const int px : {MenuServer::kRecentBoxX + 4, 400, MenuServer::kRecentBoxX + MenuServer::kRecentBoxW - 4}) {
        SCOPED_TRACE(px);
        WheelNotch(-120, px, 502);
        EXPECT_EQ(S().group_top, 0);
        EXPECT_EQ(S().server_top, 0);
    }
    S().OnRecentToggle();
    const int newest = S().recent_last;
    WheelNotch(-120, 400, MenuServer::kRecentTop + 18);
    EXPECT_EQ(S().recent_last, newest - kWheelLines);
}

TEST_F(MenuServerScrollTest, TheWheelMovesTheListUnderThePointerFromItsPlace) {
    Click(kGroupX, GroupRowY(0));
    WheelNotch(-120, kGroupX, GroupRowY(4));
    EXPECT_EQ(S().group_top, kWheelLines) << "the wheel towards the player did not move the list on";
    WheelNotch(120, kGroupX, GroupRowY(4));
    EXPECT_EQ(S().group_top, 0);

    // The thumb dragged since: the wheel goes on from where it was left.
    Drag(kGroupBarX, ThumbY(0) + 5, 300);
    const int dragged = S().group_top;
    ASSERT_GT(dragged, 0);
    WheelNotch(-120, kGroupX, GroupRowY(4));
    EXPECT_EQ(S().group_top, dragged + kWheelLines);

    // Over the servers the wheel moves their list, from its own place.
    WheelNotch(-120, kServerX, ServerRowY(4));
    EXPECT_EQ(S().server_top, kWheelLines);
    EXPECT_EQ(S().group_top, dragged + kWheelLines);

    // The recent drop-down (its newest entry on top): the wheel towards the
    // player shows older entries.
    S().OnRecentToggle();
    const int newest = S().recent_last;
    WheelNotch(-120, 400, MenuServer::kRecentTop + 18);
    EXPECT_EQ(S().recent_last, newest - kWheelLines);
    EXPECT_EQ(S().server_top, kWheelLines);
}

// A thumb as long as its track leaves it no room: nothing scrolls, no
// division by zero, and the rows are still chosen.
TEST_F(MenuServerTest, ThumbAsLongAsTheTrackLeavesNothingToScroll) {
    std::string list;
    for (int i = 0; i < 40; ++i) list += "[g" + std::to_string(i) + "]\nh\nx 1.1.1.1 1 0 1\n";
    Make(list + "[END]\n", "", 245);
    EXPECT_EQ(S().group_bar->travel, 0);
    EXPECT_EQ(Press(200, GroupRowY(0)), 1);
    EXPECT_EQ(S().selected_group, 0);
    S().OnGroupDown();
    EXPECT_EQ(S().group_top, 0);
    EXPECT_TRUE(WheelScrollablesOf(g_menuServer).empty());
}

TEST_F(MenuServerTest, GoldenPicture) {
    if (!std::filesystem::exists(FontFacePath(FallbackFontFace()))) GTEST_SKIP() << "font packages not installed";
    const std::string ini =
        "[LOGIN]\nServerGroup=1\n[DEFAULT SERVER]\n1=East Local 127.0.0.1 7000 1\n"
        "2=West Far 10.0.0.9 7002 2\n";
    Make(
        "[East]\nh\nLocal 127.0.0.1 7000 0 1\nSecond 127.0.0.2 7000 0 1\nClosed 1.1.1.1 1 0 0\n"
        "[West]\nh\nFar 10.0.0.9 7002 0 1\n[North]\nh\n[END]\n",
        ini);
    Press(400, ServerRowY(1));
    S().OnRecentToggle();
    WCanvas canvas(800, 600);
    S().Draw(&canvas);
    canvas.Clear(0x0000);
    golden::Check(golden::FromCanvas(canvas), "server_list", "tests/frontend/golden");
}

}  // namespace
