// A golden picture of the no-answer notice over the server list on the demo art,
// shown by the link's status record through the dispatcher. Skipped when the
// demo data was not built.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ClientObjects.h"
#include "engine/WCanvas.h"
#include "frontend/DemoArtFixture.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/GoldenPicture.h"
#include "ui/NoticeBanner.h"

namespace {

class DemoArtGoldenTest : public DemoArtFixtureOn<GlobalsFixture> {};

// A server that did not answer in time: the player is back at the server list
// and reads why in the demo's own language, on a notice that lies wholly on the
// screen, drawn over the list as the frame draws it (the notice first: the
// canvas is composed front to back).
TEST_F(DemoArtGoldenTest, NoAnswerNoticeOverTheServerList) {
    g_game->notice_banner = std::make_unique<NoticeBanner>();  // its picture from the demo packs
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    std::vector<uint8_t> status(256, 0);
    status[0] = 3;
    status[1] = 0xFF;
    status[2] = NetStatusNoAnswer;
    HandleServerMsg(status.data(), status.size());
    ASSERT_TRUE(g_menuServer && g_menuServer->IsShown());
    NoticeBanner& notice = *g_game->notice_banner;
    ASSERT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.text, "The server does not answer.");
    EXPECT_LE(notice.MeasureText(notice.text.c_str()), NoticeBanner::kOneLineWidth);  // one line, no word cut
    EXPECT_GE(notice.geom.y, 0);
    EXPECT_LE(notice.geom.x + notice.geom.w, 800);
    EXPECT_LE(notice.geom.y + notice.geom.h, 600);
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    notice.Draw(&canvas);
    g_menuServer->Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "no_answer_notice_demo", "tests/frontend/golden");
}

// The recent servers' drop-down holds its four rows: the fourth row's text and
// highlight bar end inside the list frame, which ends inside the window.
TEST_F(DemoArtGoldenTest, TheRecentServersDropDownHoldsItsFourRows) {
    Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
    MenuServer& s = *g_menuServer;
    for (const char* name : {"North_Gate", "South_Gate", "Meadow", "River", "Hills"})
        s.AddRecentServer("Greenvale", name, "127.0.0.1", 7000);
    s.OnRecentToggle();
    ASSERT_TRUE(s.recent_open);
    ASSERT_GT(s.list_frame.h, 0);
    const int frameBottom = MenuServer::kRecentTop + s.list_frame.h;
    EXPECT_GE(frameBottom, MenuServer::kRecentRowTop - 1 +
                               MenuServer::kRecentRowHeight * (MenuServer::kRecentRows - 1) + s.recent_highlight.h);
    EXPECT_LE(frameBottom, 600);
    EXPECT_EQ(s.list_frame.h, MenuServer::kRecentHeight) << "the drop-down takes presses where its frame is not drawn";
}

}  // namespace
