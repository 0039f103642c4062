// The character creation screen with the server's records: a creation attempt
// and its busy state, which the character list ends, and the version and
// creation lines on the scripted server.
#include "frontend/MenuNewLogin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ClientObjects.h"
#include "core/Config.h"
#include "engine/WCanvas.h"
#include "frontend/MenuNewLoginFixture.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/ScriptedServerFixture.h"
#include "frontend/SelectionFixtures.h"
#include "net/BanFilter.h"
#include "records/RecordFeed.h"
#include "scene/CharOrderTable.h"
#include "scene/Person.h"
#include "scene/PersonFigure.h"
#include "support/GoldenPicture.h"
#include "support/MousePoint.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

using namespace frontend_test;

namespace {

using input_test::Point;
using record_feed::Deliver;

class MenuNewLoginTest : public MenuNewLoginFixtureOn<GlobalsFixture> {};

TEST_F(MenuNewLoginTest, CreateShowsTheRuleOrStartsTheAttempt) {
    LoadTexts({{1937, "No blanks in a name"}});
    MenuNewLogin& s = Make();
    s.Show(true);
    struct Case {
        const char* name;
        std::string notice;
    } cases[] = {
        {"", "请输入角色名"},  // our own words where the table has no line
        {"a b", "No blanks in a name"},
        {"a\xE3\x80\x80"
         "b",
         MenuNewLogin::kSymbolNameNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.name_box->SetText(c.name);
        s.OnCreateButton();
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_EQ(s.busy, 0);
        EXPECT_EQ(g_screenShell->login_flag, 0);
    }
    s.name_box->SetText("Hero");
    s.OnCreateButton();
    EXPECT_EQ(s.busy, 1);
    EXPECT_EQ(g_screenShell->login_flag, 1);
    // While busy the create button is drawn disabled and does nothing.
    WCanvas canvas(800, 600);
    s.Draw(&canvas);
    EXPECT_EQ(s.create_button->state, 0);
    s.name_box->SetText("");
    s.OnCreateButton();
    EXPECT_NE(Notice(), "请输入角色名");
    // The login form opened again (status 17): empty box, create button back.
    s.name_box->SetText("Hero");
    Deliver(RecordBuilder::Short(255).U8(17).Build());
    EXPECT_EQ(s.busy, 0);
    EXPECT_STREQ(s.Name(), "");
    EXPECT_EQ(s.create_button->state, 1);
}

TEST_F(MenuNewLoginTest, CharacterListEndsTheAttempt) {
    MenuNewLogin& s = Make();
    s.Show(true);
    s.name_box->SetText("Hero");
    s.OnCreateButton();
    ASSERT_EQ(s.busy, 1);
    Deliver(FullRecord(SlotRecord{}));
    EXPECT_EQ(s.busy, 0);
    EXPECT_FALSE(s.IsShown());
    ASSERT_NE(g_menuSelPerson, nullptr);
    EXPECT_TRUE(g_menuSelPerson->IsShown());
}

TEST_F(MenuNewLoginTest, CreationSendsVersionAndTheCreationLine) {
    ScriptedServer server;
    ASSERT_TRUE(server.Start());
    Objects().net.Make();
    g_net->resync_pause_ms = 0;
    UseLauncherToken("tok-9");
    MenuNewLogin& s = Make();
    s.Show(true);
    s.target_slot = 4;
    s.ChooseSex(2);
    s.OnFaceNext();
    for (int i = 0; i < 3; ++i) s.OnHairNext();
    s.name_box->SetText("Hero");
    s.OnCreateButton();
    server.Greet();
    const auto lines = server.Lines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "version 1\r\n");
    EXPECT_EQ(lines[1], "LOGIN2 tok-9 Hero 2 1002 1004 4\r\n");
}

}  // namespace
