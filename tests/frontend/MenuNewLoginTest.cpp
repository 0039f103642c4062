// The character creation screen: the name rules in their order, the figure,
// face and hair choices, the mouse slots' results and a golden picture (the
// busy state of a creation attempt as the records end it and the lines on the
// scripted server: tests/records/frontend/MenuNewLoginTest.cpp).
#include "frontend/MenuNewLogin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuNewLoginFixture.h"
#include "SelectionFixtures.h"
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

using input_test::Point;

class MenuNewLoginTest : public MenuNewLoginFixtureOn<FrontEndFixture> {};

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

TEST_F(MenuNewLoginTest, DeletingTheScreenDropsHoverAndFocus) {
    MenuNewLogin& s = Make();
    s.Show(true);
    EXPECT_EQ(g_focusEdit, s.name_box.get());
    g_hoverButton = s.create_button.get();
    FrontEndScreens().menu_new_login.Reset();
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
