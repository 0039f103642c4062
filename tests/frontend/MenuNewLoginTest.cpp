// The character creation screen: the name rules in their order, the figure,
// face and hair choices, the busy state of a creation attempt, the mouse slots'
// results, the lines on the scripted server and a golden picture.
#include "frontend/MenuNewLogin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SelectionFixtures.h"
#include "app/ClientObjects.h"
#include "core/Config.h"
#include "engine/WCanvas.h"
#include "frontend/MenuSelPerson.h"
#include "net/BanFilter.h"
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

std::vector<uint8_t> Inverted(const std::string& s) {
    std::vector<uint8_t> out;
    for (char c : s) out.push_back(uint8_t(~uint8_t(c)));
    return out;
}

MemoryPack::Members CreationArt() {
    using button_test::Solid;
    using button_test::SolidTca;
    MemoryPack::Members m;
    RgbaImage back = Panel(800, 600, 0x203018, 0x405830, 245, 180, 370, 330);
    for (int y = 165; y < 330; ++y)
        for (int x = 445; x < 580; ++x) back.Set(x, y, 0, 0);  // the preview shows through
    m["menu/newlogin/back.tcb"] = BuildTcb(back);
    m["menu/newlogin/boy1.tcb"] = BuildTcb(Solid(60, 52, 0x305880));
    m["menu/newlogin/boy2.tcb"] = BuildTcb(Solid(60, 52, 0x50A0F8));
    m["menu/newlogin/girl1.tcb"] = BuildTcb(Solid(60, 52, 0x803058));
    m["menu/newlogin/girl2.tcb"] = BuildTcb(Solid(60, 52, 0xF850A0));
    for (int i = 1; i <= 5; ++i) {
        m["menu/newlogin/GG/GG" + std::to_string(i) + ".tcb"] = BuildTcb(Solid(64, 78, 0x202000 + 0x200000 * i));
        m["menu/newlogin/MM/MM" + std::to_string(i) + ".tcb"] = BuildTcb(Solid(64, 78, 0x200020 + 0x000020 * i));
    }
    for (const char* b : {"prestep", "create"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 72, 36);
    for (const char* b : {"left", "right"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 22, 20);
    for (const char* b : {"turnl", "turnr"}) m[std::string("menu/newlogin/") + b + ".tca"] = SolidTca(4, 20, 20);
    m["menu/newlogin/newlogin_banstr.dat"] = Inverted("bad*evil");
    return m;
}

using input_test::Point;

class MenuNewLoginTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        g_spriteSetCache.Clear();
        g_newModels = 0;
        g_game->frame_counter = 100;  // the frame loop's count, which the sprite cache reads
        g_systemCodePage = 0;
        Mount(CreationArt());
        // One "char.dat": the figure code opens and closes the packs it names itself.
        MemoryPack::Members figures = FigurePack(10001, 0x3058C8);
        figures.merge(FigurePack(11001, 0xC83058));
        Mount(figures);
    }
    void TearDown() override {
        g_systemCodePage = 0;
        g_spriteSetCache.Clear();
        FrontEndTest::TearDown();
    }
    MenuNewLogin& Make() {
        Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
        return *g_menuNewLogin;
    }
    static std::string Notice() { return g_game->notice_banner->text; }
};

TEST_F(MenuNewLoginTest, NameRulesInTheirOrder) {
    MenuNewLogin& s = Make();
    ASSERT_NE(s.ban_filter, nullptr);
    struct Case {
        const char* name;
        int rule;
    } cases[] = {
        {"", MenuNewLogin::kEmptyNameLine},
        {"abcdefghijkl", 0},                             // 12 letters pass
        {"abcdefghijklm", MenuNewLogin::kLongNameLine},  // 13 do not
        // Counted as the server counts: a Chinese character takes two.
        {"名字名字名字", 0},                              // 6 Chinese characters pass
        {"名字名字名字名", MenuNewLogin::kLongNameLine},  // 7 do not
        {"名字名字名a", 0},                               // 5 and a letter: 11
        {"名字名字名ab", 0},                              // 12
        {"名字名字名abc", MenuNewLogin::kLongNameLine},   // 13
        {"a b", MenuNewLogin::kBlankNameLine},
        {"bad man", MenuNewLogin::kBlankNameLine},  // the blank is checked first
        {"a\xE3\x80\x80"
         "b",
         MenuNewLogin::kSymbolRule},  // an ideographic space
        {"xbadx", MenuNewLogin::kBannedNameLine},
        {"Evil", 0},  // the list matches as written
        {"a*b", 0},   // stars of its own are no ban
        {"a*evil", MenuNewLogin::kBannedNameLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.CheckName(c.name), c.rule);
    }
}

// The name box takes what a name may hold, counted as the server counts, and
// says the limit when a character would pass it.
TEST_F(MenuNewLoginTest, TheNameBoxStopsAtTheLimitAndSaysIt) {
    LoadTexts({{MenuNewLogin::kLongNameLine, "At most 12 letters or 6 Chinese characters"}});
    MenuNewLogin& s = Make();
    s.Show(true);
    struct Case {
        const char* typed;
        const char* kept;
        bool told;
    } cases[] = {
        {"名字名字名字", "名字名字名字", false},  {"名字名字名字名", "名字名字名字", true},
        {"abcdefghijklmn", "abcdefghijkl", true}, {"名字名字名ab", "名字名字名ab", false},
        {"名字名字名a字", "名字名字名a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s.name_box->SetText("");
        g_game->notice_banner->text.clear();
        for (const char* p = c.typed; *p; ++p) s.name_box->OnChar(uint8_t(*p), 0);
        EXPECT_STREQ(s.Name(), c.kept);
        EXPECT_EQ(Notice() == "At most 12 letters or 6 Chinese characters", c.told);
    }
}

TEST_F(MenuNewLoginTest, NoBannedNamesCheckInBig5Mode) {
    g_systemCodePage = 1;
    MenuNewLogin& s = Make();
    EXPECT_EQ(s.ban_filter, nullptr);
    EXPECT_EQ(s.CheckName("xbadx"), 0);
    EXPECT_EQ(s.CheckName("a b"), MenuNewLogin::kBlankNameLine);
}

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

TEST_F(MenuNewLoginTest, FaceAndHairWrap) {
    MenuNewLogin& s = Make();
    s.OnHairNext();  // nothing before the first Show
    s.OnFacePrevious();
    EXPECT_EQ(s.hair, 0);
    EXPECT_EQ(s.face, 0);
    s.Show(true);
    s.OnHairPrevious();
    EXPECT_EQ(s.hair, 7);
    EXPECT_EQ(s.boy->hair, 8);
    s.OnHairNext();
    EXPECT_EQ(s.hair, 0);
    EXPECT_EQ(s.boy->hair, 1);
    for (int i = 0; i < 4; ++i) s.OnFaceNext();
    EXPECT_EQ(s.face, 4);
    s.OnFaceNext();
    EXPECT_EQ(s.face, 0);
    s.OnFacePrevious();
    EXPECT_EQ(s.face, 4);
}

TEST_F(MenuNewLoginTest, ChoicesTurnsAndShow) {
    MenuNewLogin& s = Make();
    s.Show(true);
    EXPECT_EQ(s.sex, 1);
    s.OnHairNext();
    s.OnFaceNext();
    s.OnTurnLeft();
    EXPECT_EQ(s.boy->cur_dir, 1);
    // A press on the second choice picture chooses it; the slot still returns 0.
    EXPECT_EQ(s.OnLButtonDown(0, Point(338 + 10, 204 + 10)), 0);
    EXPECT_EQ(s.sex, 2);
    EXPECT_EQ(s.face, 0);
    EXPECT_EQ(s.hair, 0);
    EXPECT_EQ(s.girl->hair, 1001);
    EXPECT_EQ(s.girl->cur_dir, 0);  // each figure keeps its own direction
    s.OnTurnRight();
    EXPECT_EQ(s.girl->cur_dir, 7);
    EXPECT_EQ(s.boy->cur_dir, 1);
    // Choosing the same figure again resets face and hair too.
    s.OnHairNext();
    s.OnFaceNext();
    s.ChooseSex(2);
    EXPECT_EQ(s.hair, 0);
    EXPECT_EQ(s.face, 0);
    // Show keeps the figure and resets face and hair.
    s.OnHairNext();
    s.OnFaceNext();
    s.Show(false);
    s.Show(true);
    EXPECT_EQ(s.sex, 2);
    EXPECT_EQ(s.hair, 0);
    EXPECT_EQ(s.face, 0);
}

TEST_F(MenuNewLoginTest, MouseSlotsReturnZeroWhenNothingIsHit) {
    MenuNewLogin& s = Make();
    s.Show(true);
    EXPECT_EQ(s.OnLButtonDown(0, Point(5, 5)), 0);
    EXPECT_EQ(s.OnLButtonUp(0, Point(5, 5)), 0);
    EXPECT_EQ(s.OnMouseMove(0, Point(5, 5)), 0);
    const MenuButton& next = *s.face_next;
    const LPARAM on = Point(next.geom.x + 5, next.geom.y + 5);
    EXPECT_EQ(s.OnLButtonDown(0, on), 1);
    EXPECT_EQ(s.face, 1);
    EXPECT_EQ(s.OnLButtonUp(0, on), 1);
    EXPECT_EQ(s.OnMouseMove(0, on), 1);
    EXPECT_EQ(s.OnLButtonDown(0, Point(286 + 20, 473 + 10)), 1);  // the name box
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

TEST_F(MenuNewLoginTest, DeletingTheScreenDropsHoverAndFocus) {
    MenuNewLogin& s = Make();
    s.Show(true);
    EXPECT_EQ(g_focusEdit, s.name_box.get());
    g_hoverButton = s.create_button.get();
    Objects().menu_new_login.Reset();
    EXPECT_EQ(g_hoverButton, nullptr);
    EXPECT_EQ(g_focusEdit, nullptr);
}

TEST_F(MenuNewLoginTest, Golden) {
    if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    MenuNewLogin& s = Make();
    s.Show(true);
    s.name_box->SetText("Hero");
    WCanvas canvas(800, 600);
    canvas.Clear(0);
    s.Draw(&canvas);
    golden::Check(golden::FromCanvas(canvas), "creation_screen", "tests/frontend/golden");
}

}  // namespace
